#!/usr/bin/env python3
"""Puts a bank-lodged application file (EB11) of the day before into the demo login's
work folder, for the demo's institution code and members, once per demo data
root (tools/run.sh --fresh starts over). Byte-exact CP949, 120-byte records.
Also an EB11 file for the bank-receipt login (demobank) and an EA11 test file
(100-byte records) for the test-account login (demotest).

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


def bank_receipt(root):
    """demobank: a new member, an existing member cancelled, a cancelled one
    re-activated, a reserved payer number refused."""
    org = "9900000002"
    folder = os.path.join(root, "morvacms", "demobank", "EB11")
    marker = os.path.join(root, ".demo-eb11-bank")
    if os.path.exists(marker):
        return
    os.makedirs(folder, exist_ok=True)
    today = datetime.date.today()
    day = today.strftime("%y%m%d")
    name = "EB11" + today.strftime("%m%d")

    def row(seq, kind, payer, bank, account, holder):
        return rec("R%08d" % seq + org + day + kind + payer.ljust(20) + bank + "0001" + account.ljust(16)
                   + holder.ljust(16) + "    " + "01" + " " * 6 + "01012345678 " + "1")

    records = [
        rec("H00000000" + org + name + day),
        row(1, "1", "0000000101", "088", "10120230344", "910101"),
        row(2, "3", "0000000001", "004", "11122233344", "850101"),
        row(3, "1", "0000000002", "020", "77788899900", "900202"),
        row(4, "1", "9000000001", "088", "12121212121", "800808"),
        rec("T99999999" + org + name + "00000004" + "00000003" + "00000000" + "00000001" + "00000000"
            + " " * 43 + "DEMOMAC002"),
    ]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(b"".join(records))
    open(marker, "w").close()


def test_account(root):
    """demotest: KFTC's EA11 test file, three registrations and two cancellations."""
    org = "9900000003"
    folder = os.path.join(root, "morvacms", "demotest", "EA11")
    marker = os.path.join(root, ".demo-ea11")
    if os.path.exists(marker):
        return
    os.makedirs(folder, exist_ok=True)
    today = datetime.date.today()
    day = today.strftime("%y%m%d")
    name = "EA11" + today.strftime("%m%d")

    def rec100(text):
        data = text.encode("cp949")
        return data + b" " * (100 - len(data))

    rows = [rec100("R%07d" % (i + 1) + org + day + kind + ("%d" % (201 + i)).rjust(20, "0") + "088 01"
                   + ("3003%03d" % (i + 1)).ljust(16) + "800101".ljust(16) + "000000")
            for i, kind in enumerate("13131")]
    records = [rec100("H" + "0" * 7 + org + name + day)] + rows + [
        rec100("T9999999" + org + name + "%07d" % 5 + "%07d" % 3 + "0" * 7 + "%07d" % 2 + "0" * 7)]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(b"".join(records))
    open(marker, "w").close()


def main():
    root = sys.argv[1]
    bank_receipt(root)
    test_account(root)
    folder = os.path.join(root, "morvacms", "demo", "EB11")
    marker = os.path.join(root, ".demo-eb11")
    if os.path.exists(marker):
        return
    os.makedirs(folder, exist_ok=True)
    # Dated the day before: the simulated centre publishes an EB11 of today under
    # the name EB11 + today's MMDD, which must not meet this one.
    yesterday = datetime.date.today() - datetime.timedelta(days=1)
    day = yesterday.strftime("%y%m%d")
    name = "EB11" + yesterday.strftime("%m%d")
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
