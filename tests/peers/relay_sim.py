#!/usr/bin/env python3
"""The relay service for tests and the demo: one simulator for the bank and
card relays, working on the relay tables of the test or demo server.

Prints a line with its process id when it is ready; stops by itself after
--lifetime seconds.

Authentication queries (ravo.rsch_auth): every row still at a_stat "1" is
answered --delay seconds after it was first seen, by the rule of its payer
number (a_user_inx without leading zeros) or the default rule:

    --rule <payer>=<stat>:<letter>   e.g. 7=9:F, 8=11: (a failure), 9=1: (never answered)
    --default <stat>:<letter>        default 9:Y

An answer sets a_stat, a_rtn (the letter, padded to 35 characters) and
a_recvtime. A rule with stat 1 leaves the row unanswered.

--company <n> answers only the rows of client number n (a_com_inx).

It reaches the database through the mariadb client with the login of
--db-settings (default $VELTO_INSTALL_SETTINGS).
"""
import argparse
import configparser
import os
import subprocess
import sys
import threading
import time


def client(settings):
    ini = configparser.ConfigParser(interpolation=None)
    ini.read(settings)
    db = ini["database"]
    env = dict(os.environ, MYSQL_PWD=db.get("password", ""))
    args = ["mariadb", "--no-defaults", "--protocol=TCP", "-h", db.get("server", "127.0.0.1"),
            "-P", db.get("port", "3306"), "-u", db.get("user", "velto"), "-N", "-B",
            "--default-character-set=utf8mb4"]

    def run(sql):
        out = subprocess.run(args + ["-e", sql], env=env, capture_output=True, text=True)
        if out.returncode != 0:
            return None
        return [line.split("\t") for line in out.stdout.splitlines()]
    return run


def parse_answer(text):
    stat, _, letter = text.partition(":")
    return int(stat), letter[:1]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--db-settings", default=os.environ.get("VELTO_INSTALL_SETTINGS", ""))
    p.add_argument("--lifetime", type=float, default=120.0)
    p.add_argument("--delay", type=float, default=0.5)
    p.add_argument("--poll", type=float, default=0.2)
    p.add_argument("--rule", action="append", default=[])
    p.add_argument("--default", default="9:Y")
    p.add_argument("--company", default="")
    a = p.parse_args()
    rules = {}
    for r in a.rule:
        payer, _, answer = r.partition("=")
        rules[payer.lstrip("0") or "0"] = parse_answer(answer)
    default = parse_answer(a.default)
    run = client(a.db_settings)

    timer = threading.Timer(a.lifetime, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
    sys.stdout.write("%d\n" % os.getpid())
    sys.stdout.flush()

    seen = {}
    while True:
        only = " AND a_com_inx = '%s'" % a.company if a.company.isdigit() else ""
        rows = run("SELECT auth_inx, a_user_inx FROM ravo.rsch_auth WHERE a_stat = '1'" + only) or []
        now = time.monotonic()
        for key, payer in rows:
            first = seen.setdefault(key, now)
            if now - first < a.delay:
                continue
            stat, letter = rules.get(payer.strip().lstrip("0") or "0", default)
            if stat == 1:
                continue
            if not key.isdigit():
                continue
            run("UPDATE ravo.rsch_auth SET a_stat = '%d', a_rtn = RPAD('%s', 35, ' '), "
                "a_recvtime = DATE_FORMAT(NOW(), '%%Y%%m%%d%%H%%i%%s') WHERE auth_inx = %s AND a_stat = '1'"
                % (stat, letter if letter.isalpha() else "", key))
        time.sleep(a.poll)


if __name__ == "__main__":
    main()
