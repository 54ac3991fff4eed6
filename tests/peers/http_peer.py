#!/usr/bin/env python3
"""The operator's web server for tests, on 127.0.0.1.

Prints its port as the first line of standard output (and writes it to
--port-file when given); stops by itself after --lifetime seconds. Answers
are CP949 text, as the operator's scripts send them.

  /dornkelt/cs_load/ipcheck.php        the caller's public address (--public-ip)
  /dornkelt/dorn_board/notice_vlx.php  a notice page for the query's "no"
  /dornkelt/cs_load/echo.php           the raw query string it received
  /dornkelt/cs_load/value.php          the query's "value" decoded from CP949
  /dornkelt/cs_load/value_utf8.php     the query's "value" decoded from UTF-8
  any other path                       a script answering by its query:
      say=<text, CP949-encoded>  the answer (default "처리완료")
      status=<n>                 the HTTP status (default 200)
      repeat=<n>                 the answer n times over
      delay=<seconds>            wait before answering
      cut=1                      promise more bytes than are sent, then hang up
"""
import argparse
import os
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def query_of(path):
    return path.split("?", 1)[1] if "?" in path else ""


def values(query, encoding):
    return urllib.parse.parse_qs(query, keep_blank_values=True, encoding=encoding)


class Handler(BaseHTTPRequestHandler):
    public_ip = "127.0.0.1"

    def log_message(self, fmt, *args):
        pass

    def answer(self, body, status=200, cut=False, content_type="text/plain; charset=euc-kr"):
        data = body.encode("cp949")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data) + (100 if cut else 0)))
        self.end_headers()
        self.wfile.write(data)
        self.wfile.flush()
        if cut:
            self.close_connection = True

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        query = query_of(self.path)
        if path == "/dornkelt/cs_load/ipcheck.php":
            return self.answer(self.public_ip)
        if path == "/dornkelt/dorn_board/notice_vlx.php":
            no = values(query, "cp949").get("no", [""])[0]
            page = "<html><body><h1>공지사항 %s</h1><p>공지 내용입니다.</p></body></html>" % no
            return self.answer(page, content_type="text/html; charset=euc-kr")
        if path == "/dornkelt/cs_load/echo.php":
            return self.answer(query)
        if path == "/dornkelt/cs_load/value.php":
            return self.answer(values(query, "cp949").get("value", [""])[0])
        if path == "/dornkelt/cs_load/value_utf8.php":
            return self.answer(values(query, "utf-8").get("value", [""])[0])
        v = values(query, "cp949")
        say = v.get("say", ["처리완료"])[0]
        say = say * int(v.get("repeat", ["1"])[0])
        delay = float(v.get("delay", ["0"])[0])
        if delay > 0:
            time.sleep(delay)
        return self.answer(say, status=int(v.get("status", ["200"])[0]), cut=v.get("cut", ["0"])[0] == "1")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port-file")
    p.add_argument("--lifetime", type=float, default=120.0)
    p.add_argument("--public-ip", default="127.0.0.1")
    a = p.parse_args()
    Handler.public_ip = a.public_ip

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    port = server.server_address[1]
    if a.port_file:
        with open(a.port_file + ".tmp", "w") as f:
            f.write("%d\n" % port)
        os.replace(a.port_file + ".tmp", a.port_file)
    sys.stdout.write("%d\n" % port)
    sys.stdout.flush()

    timer = threading.Timer(a.lifetime, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
    server.serve_forever(poll_interval=0.2)


if __name__ == "__main__":
    main()
