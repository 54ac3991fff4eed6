#!/usr/bin/env python3
"""Puts the demo bulk files of 엑셀일괄등록(VLX) into the program's
expexcel/data folder, where its open dialog starts: a clean registration file
(three new members, each with a free virtual account of the demo client),
a faulty one (a merged bank, an instalment without its total, no first month,
a virtual bank the client has not), a scheduled-amount change of two demo
members by external key, and a customer-information change. CP949, CR LF.
A file already there is left as it is (the user may have corrected it).

    tools/demo-vlx.py <program folder>
"""
import os
import sys

SEP = "[S]"


def registration(ext, name, bank="004", sale="1", total="0", month="2026-01", vbank="", vno="", unpaid="0",
                 branch="0", item="회비", qty="1", price="30000"):
    # Fields 0 to 41, then the demo client's blocks V (virtual account) and C (cash receipt).
    f = [""] * 42
    f[1], f[2], f[3], f[4], f[5], f[6] = ext, branch, "0", "홍길동", "1", sale
    f[7], f[8], f[9], f[10], f[11] = bank, "11122233344", name, "9001011", month
    f[12], f[13], f[14], f[16], f[17], f[18], f[19] = "25", "25", item, qty, price, total, unpaid
    f[20], f[21], f[27], f[29], f[33] = "0", "", name, "서울시 강남구", "010-5555-0001"
    return SEP.join(f + [vbank, vno, ""])


def write(folder, name, lines):
    path = os.path.join(folder, name)
    if os.path.exists(path):
        return
    with open(path, "wb") as out:
        out.write("".join(line + "\r\n" for line in lines).encode("cp949"))


def main():
    folder = os.path.join(sys.argv[1], "expexcel", "data")
    os.makedirs(folder, exist_ok=True)
    clean = [registration("V-101", "최유진", vbank="신한", vno="56201234567801"),
             registration("V-102", "한도윤", sale="3", total="360000", unpaid="20000", branch="1", vbank="신한",
                          vno="56201234567802"),
             registration("V-103", "오세린", unpaid="15000", item="", qty="2", price="12000", vbank="농협",
                          vno="79012345678901")]
    write(folder, "일괄등록_신규3명.vlx", ["[VeltoCMS 일괄등록 화일 Ver3.0]", "recCount=%d" % len(clean)] + clean)
    faulty = [registration("V-201", "문가람", bank="6"),
              registration("V-202", "배하준", sale="3", total="0", month=""),
              registration("V-203", "서다온", vbank="국민", vno="1234-5678")]
    write(folder, "일괄등록_오류포함.vlx", ["[VeltoCMS 일괄등록 화일 Ver3.0]", "recCount=%d" % len(faulty)] + faulty)
    change = [SEP.join(["A-001", "회비", "", "35000", "1", "35000", ""]),
              SEP.join(["A-002", "", "", "", "", "32000", ""])]
    write(folder, "매출액변경.vlx", ["[VeltoCMS 일괄변경 화일 Ver1.0]", "recCount=%d" % len(change), "expKey=0"] + change)
    info = [""] * 28
    info[1], info[3], info[11], info[18] = "3", "1", "강남상회(주)", "02-555-0303"
    info2 = [""] * 28
    info2[2], info2[3], info2[21] = "A-002", "2", "seoyeon@example.com"
    write(folder, "고객정보변경.vlx",
          ["[VeltoCMS 고객정보일괄변경 파일 Ver1.0]", "recCount=2", SEP.join(info), SEP.join(info2)])


if __name__ == "__main__":
    main()
