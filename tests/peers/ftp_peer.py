#!/usr/bin/env python3
"""The update server for tests: an FTP server on 127.0.0.1 serving a folder.

Prints the port it listens on as the first line of standard output (and
writes it to --port-file when given), then serves until --lifetime seconds
have passed or it is terminated. Knobs that make it misbehave the way a real
server can:
  --bad-size NAME    answer SIZE for that file with a size 7 bytes too large
  --no-size          refuse SIZE altogether
  --fake-listing A,B answer every name listing with these names instead
  --drop-after N     send only the first N bytes of a downloaded file, then
                     drop both connections without a transfer answer (as a
                     server that goes away in the middle of a transfer)
  --drop-for NAME    only that file is cut so (every file without it)
"""
import argparse
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

from peer_start import announce_port, end_after


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", default="update")
    p.add_argument("--password", default="secret")
    # The password from the environment variable named here, so that it never
    # shows on a command line (visible to every user in ps).
    p.add_argument("--password-env")
    p.add_argument("--port-file")
    p.add_argument("--lifetime", type=float, default=120.0)
    p.add_argument("--bad-size", action="append", default=[])
    p.add_argument("--no-size", action="store_true")
    p.add_argument("--no-size-for", action="append", default=[])
    p.add_argument("--fake-listing")
    p.add_argument("--drop-after", type=int)
    p.add_argument("--drop-for", action="append", default=[])
    # Every command line the peer receives, one per line, for tests that
    # assert on what reached the server; a password is written masked, as a
    # server's log would.
    p.add_argument("--command-log")
    a = p.parse_args()
    if a.password_env:
        a.password = os.environ[a.password_env]

    bad_sizes = set(a.bad_size)
    fake = a.fake_listing.split(",") if a.fake_listing is not None else None

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            if a.command_log:
                logged = "PASS ***" if cmd == "PASS" else line
                with open(a.command_log, "a", encoding="utf-8", errors="replace") as f:
                    f.write(logged.replace("\r", "\\r").replace("\n", "\\n") + "\n")
            return FTPHandler.pre_process_command(self, line, cmd, arg)

        def ftp_SIZE(self, path):
            if a.no_size or os.path.basename(path) in a.no_size_for:
                self.respond("502 SIZE not implemented.")
                return
            if os.path.basename(path) in bad_sizes and os.path.isfile(path):
                self.respond("213 %d" % (os.path.getsize(path) + 7))
                return
            return FTPHandler.ftp_SIZE(self, path)

        def ftp_RETR(self, file):
            if a.drop_after is None or (a.drop_for and os.path.basename(file) not in a.drop_for):
                return FTPHandler.ftp_RETR(self, file)
            try:
                with open(file, "rb") as f:
                    data = f.read(a.drop_after)
            except OSError as err:
                self.respond("550 %s." % err.strerror)
                return
            self.dropping = True
            self.push_dtp_data(data, cmd="RETR")
            return file

        def respond(self, resp, *args, **kwargs):
            # The end of a cut transfer: no answer, the control connection goes too.
            if getattr(self, "dropping", False) and resp.startswith("226"):
                self.dropping = False
                self.close()
                return
            return FTPHandler.respond(self, resp, *args, **kwargs)

        def ftp_NLST(self, path):
            if fake is None:
                return FTPHandler.ftp_NLST(self, path)
            data = "".join(n + "\r\n" for n in fake if n)
            self.push_dtp_data(data.encode("utf8"), cmd="NLST")
            return path

    auth = DummyAuthorizer()
    auth.add_user(a.user, a.password, os.path.abspath(a.root), perm="elradfmwMT")
    Handler.authorizer = auth
    Handler.passive_ports = None
    Handler.banner = "update peer ready"

    import logging
    logging.basicConfig(level=logging.ERROR)

    server = FTPServer(("127.0.0.1", 0), Handler)
    port = server.socket.getsockname()[1]
    announce_port(port, a.port_file)
    end_after(a.lifetime)
    server.serve_forever(timeout=0.2, blocking=True, handle_exit=True)


if __name__ == "__main__":
    main()
