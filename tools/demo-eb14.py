#!/usr/bin/env python3
"""Puts the EB14 answer to the demo's registration file EB13261210 into the demo
login's work folder, once per demo data root (tools/run.sh --fresh starts
over): four records, the third refused. Byte-exact CP949, 120-byte records.

    tools/demo-eb14.py <data root>
"""
import os
import sys

ORG = "9900000001"
NAME = "EB141210"
DAY = "261210"


def rec(text):
    data = text.encode("cp949")
    assert len(data) <= 120, text
    return data + b" " * (120 - len(data))


def data(seq, flag, code):
    return rec("R%08d" % seq + " " * 82 + flag + code)


def main():
    root = sys.argv[1]
    folder = os.path.join(root, "morvacms", "demo", "EB14")
    marker = os.path.join(root, ".demo-eb14")
    if os.path.exists(marker):
        return
    os.makedirs(folder, exist_ok=True)
    records = [
        rec("H00000000" + ORG + NAME + DAY),
        data(1, "Y", "0000"),
        data(2, "Y", "0000"),
        data(3, "N", "0011"),
        data(4, "Y", "0000"),
        rec("T99999999" + ORG + NAME + "00000004" + "00000003" + "00000001"),
    ]
    with open(os.path.join(folder, NAME), "wb") as f:
        f.write(b"".join(records))
    open(marker, "w").close()


if __name__ == "__main__":
    main()
