#!/usr/bin/env python3
"""Puts the demo head office's OCR giro statement GR15261215 under the data
root, where the statement dialog opens, once per demo data root
(tools/run.sh --fresh starts over): normal lines of the giro members 4 and
2701, a rejected line and a number of no member. Byte-exact, 120-byte records.

    tools/demo-gr15.py <data root>
"""
import os
import sys

ACCOUNT = "990000001"
DAY = "261215"


def rec(text):
    data = text.encode("cp949")
    assert len(data) <= 120, text
    return data + b" " * (120 - len(data))


def line(seq, number, amount, fee, processing=" "):
    day = "20" + DAY
    return rec("22%07d" % seq + day + day + "0880012" + "0880013" + "%012d" % seq + "%019d" % number + " "
               + "%013d" % amount + " " + "%04d" % fee + processing)


def main():
    root = sys.argv[1]
    marker = os.path.join(root, ".demo-gr15")
    if os.path.exists(marker):
        return
    os.makedirs(root, exist_ok=True)
    lines = [
        line(1, 1700001, 15000, 150),
        line(2, 1700002, 20000, 150),
        line(3, 1700002, 5000, 150, "R"),
        line(4, 9999999, 3000, 150),
    ]
    total = 43000
    fee = 600
    records = [rec("11" + ACCOUNT + " " * 8 + DAY)] + lines + [
        rec("33" + "%07d" % len(lines) + " " * 7 + "%014d" % total + "%014d" % fee + "%014d" % (total - fee)
            + "%014d" % total)
    ]
    with open(os.path.join(root, "GR15" + DAY), "wb") as f:
        f.write(b"".join(records))
    open(marker, "w").close()


if __name__ == "__main__":
    main()
