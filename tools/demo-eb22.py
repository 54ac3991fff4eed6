#!/usr/bin/env python3
"""Puts the EB22 result of the demo's withdrawal file EB21261215 into the demo
login's work folder, once per demo data root (tools/run.sh --fresh starts
over): three records, one withdrawn, one refused, one partly withdrawn.
Byte-exact CP949, 150-byte records.

    tools/demo-eb22.py <data root>
"""
import os
import sys

ORG = "9900000001"
NAME = "EB221215"
DAY = "261215"


def rec(text):
    data = text.encode("cp949")
    assert len(data) <= 150, text
    return data + b" " * (150 - len(data))


def data(seq, bank, account, amount, flag, code):
    return rec("R%08d" % seq + ORG + bank + account.ljust(16) + "%013d" % amount + " " * 13 + flag + code)


def main():
    root = sys.argv[1]
    folder = os.path.join(root, "morvacms", "demo", "EB22")
    marker = os.path.join(root, ".demo-eb22")
    if os.path.exists(marker):
        return
    os.makedirs(folder, exist_ok=True)
    records = [
        rec("H00000000" + ORG + NAME + DAY),
        data(1, "0040001", "40011122233", 30000, " ", "0000"),
        data(2, "0880001", "11044455566", 20000, "N", "0012"),
        data(3, "0200001", "1002007778889", 20000, "P", "0000"),
        rec("T99999999" + ORG + "EB220000" + "%08d" % 3),
    ]
    with open(os.path.join(folder, NAME), "wb") as f:
        f.write(b"".join(records))
    open(marker, "w").close()


if __name__ == "__main__":
    main()
