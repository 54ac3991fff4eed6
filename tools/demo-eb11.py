#!/usr/bin/env python3
"""Puts a bank-lodged application file (EB11) of today into the demo login's
work folder, for the demo's institution code and members, once per demo data
root (tools/run.sh --fresh starts over). Byte-exact CP949, 120-byte records.

    tools/demo-eb11.py <data root>
"""
import datetime
import os
import sys

ORG = "9900000001"


def rec(text):
    data = text.encode("cp949")
    assert len(data) <= 120, text
    return data + b" " * (120 - len(data))


def data(seq, kind, payer, bank, account, holder, marker, channel, day):
    return rec("R%08d" % seq + ORG + day + kind + payer.ljust(20) + bank + "0001" + account.ljust(16)
               + holder.ljust(16) + marker.ljust(4) + "01" + " " * 6 + "01012345678 " + channel)


def main():
    root = sys.argv[1]
    folder = os.path.join(root, "morvacms", "demo", "EB11")
    marker = os.path.join(root, ".demo-eb11")
    if os.path.exists(marker):
        return
    os.makedirs(folder, exist_ok=True)
    today = datetime.date.today()
    day = today.strftime("%y%m%d")
    name = "EB11" + today.strftime("%m%d")
    records = [
        rec("H00000000" + ORG + name + day),
        # 김민준 changes his account at the bank: the old one cancelled, the new one registered.
        data(1, "3", "0000000001", "004", "12345678901", "8001011", "CHNG", "1", day),
        data(2, "1", "0000000001", "088", "99988877766", "8001011", "CHNG", "1", day),
        # 박지훈's cancellation names another account: refused, answered in EB12.
        data(3, "3", "0000000003", "020", "9999999999", "1234567890", "0123", "1", day),
        # 정우진 is cancelled already; payer 99 is no member.
        data(4, "7", "0000000005", "011", "30212345678", "7503031", "CNCL", "4", day),
        data(5, "1", "0000000099", "088", "12121212121", "9001011", "", "4", day),
        rec("T99999999" + ORG + name + "00000005" + "00000002" + "00000000" + "00000002" + "00000001"
            + " " * 43 + "DEMOMAC001"),
    ]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(b"".join(records))
    open(marker, "w").close()


if __name__ == "__main__":
    main()
