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

--company <n> answers only the rows of client number n (a_com_inx; for the
file runs filerun.cominx and agreefilerun.cominx).

File runs (--files): every --file-every seconds, or once with --once, one
step for each ravo.filerun row at stat 1, 2, 5, 6, 7 or 10 (of --org <code>
only, when given):

    1 -> the records are checked (below); a fault gives 3 with the faults in
         err_msg; else the row's fate: 2 (ok), 3, 4 or 9 (with err_msg), or it
         stays at 1 (hold) or the row is deleted (delete)
    2 -> 5 (recvdate kept, or the next day at 12 when empty) -> 6 -> 7 -> 10 -> 11

    --file-rule <filename>=<fate>   e.g. 13250315=3, 21250317=hold; * for every file
    --file-default <fate>           ok, 3, 4, 9, hold or delete; default ok

The check reads the records in d_inx order and counts their CP949 bytes with
iconv: S, H, D..., T; S and T 243 bytes, H and D 182 (13) or 243 (21); the
institution code in bytes 2-11 of every record; the kind, "A" and the file
date of S; the count of H against the D records; the D records in ascending
u_seq; u_rtn of 35 and c_rtn of 61 spaces and u_end the record's own d_inx
in 10 characters with CR LF. The S record's passwords are never printed:
faults name positions, never record text.

ravo.agreefilerun rows at '1' move on the same way, without the check. A
running service moves on only the files it took from 1 itself.

Card file runs (--cards): in the same steps, each quelo.filerun row (of
--merchant <id> only, when given) at stat 1, 2, 5, 7 or 10:

    1 -> the records are checked: 288 CP949 bytes each (by iconv); S, H, D...,
         T in d_inx order; u_rtn 35 spaces and u_end the own d_inx in 10
         characters with CR LF; the count of H (and T) against the D records,
         and for a PAY file the sum at 17-31 against the D amounts; T equal to
         H but for its first letter. A fault gives 3; else the fate as above
         (--card-rule, --card-default), 2 for ok.
    2 -> 5 (recvdate kept, or the next day at 15) -> 7 -> 10 -> the result
         applied (below) -> 11

The result application stands in for the operator's server: the file's
header goes to pross_stat '9', the lines get their results (--card-refuse
<payer> refuses that payer's lines with 'N'), approval numbers on accepted
sales, the members their states (CMEM: 1 -> 3, 12 -> 13, refused 1 -> 2; CPAY:
6 -> 7 or 8, cancellations card_cancel_status 3), the approved sales
collections of their members in the ledger (each with the receivable it
leaves), the accepted cancellations their sales' collections back (a
collection of minus the amount, the receivable up again) and the members'
totals, the header its counts, money and a fee of
3 %, then pross_stat '1'. The client database is --card-db,
or kelt_ + the inx of the admin_company whose credit_id is the row's id.

It reaches the database through the mariadb client with the login of
--db-settings (default $VELTO_INSTALL_SETTINGS).
"""
import argparse
import binascii
import configparser
import os
import subprocess
import sys
import time

from peer_start import end_after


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


FATES = ("ok", "3", "4", "9", "hold", "delete")
NEXT = {2: 5, 5: 6, 6: 7, 7: 10, 10: 11}
FATE_TEXT = {"3": "송신오류: 파일을 받지 못했습니다.", "4": "", "9": "처리불가: 이용기관 확인이 필요합니다."}


def cp949_lengths(texts):
    """The CP949 byte count of each text, by iconv."""
    if not texts:
        return []
    out = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP949"], input="\n".join(texts).encode("utf-8"),
                         capture_output=True)
    if out.returncode != 0:
        return [-1] * len(texts)
    parts = out.stdout.split(b"\n")
    return [len(p) for p in parts] if len(parts) == len(texts) else [-1] * len(texts)


def cp949(text):
    out = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP949"], input=text.encode("utf-8"), capture_output=True)
    return out.stdout


def cp949_all(texts):
    """The CP949 bytes of each text, by one iconv run; None for a text iconv refuses."""
    if not texts:
        return []
    out = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP949"], input="\n".join(texts).encode("utf-8"),
                         capture_output=True)
    parts = out.stdout.split(b"\n")
    if out.returncode != 0 or len(parts) != len(texts):
        return [None] * len(texts)
    return parts


def unhex(value):
    return binascii.unhexlify(value).decode("utf-8") if value and value != "NULL" else ""


def check_records(run, inx, filename, filediv, org):
    """The faults of a queued file's records, as texts without record content."""
    rows = run("SELECT d_inx, HEX(u_seq), HEX(u_detail), HEX(u_rtn), HEX(c_rtn), HEX(u_end) FROM ravo.filedetail "
               "WHERE u_inx = %d ORDER BY d_inx" % inx) or []
    recs = [(int(r[0]), unhex(r[1]), unhex(r[2]), unhex(r[3]), unhex(r[4]), unhex(r[5])) for r in rows]
    faults = []
    if len(recs) < 3:
        return ["기록이 %d건뿐입니다" % len(recs)]
    kinds = "".join(r[2][:1] for r in recs)
    if kinds[0] != "S" or kinds[1] != "H" or kinds[-1] != "T" or set(kinds[2:-1]) - {"D"}:
        faults.append("기록 순서 오류")
    lengths = cp949_lengths([r[2] for r in recs])
    body = 182 if filediv == "13" else 243
    org10 = org.ljust(10)[:10]
    for i, (d_inx, seq, detail, rtn, crtn, end) in enumerate(recs):
        want = 243 if i == 0 or i == len(recs) - 1 else body
        if lengths[i] != want:
            faults.append("%d번째 기록 길이 %d (%d바이트여야 함)" % (i + 1, lengths[i], want))
        if detail[1:11] != org10:
            faults.append("%d번째 기록 기관코드 오류" % (i + 1))
        if rtn != " " * 35 or crtn != " " * 61 or end != str(d_inx).ljust(10) + "\r\n":
            faults.append("%d번째 기록 마감 오류" % (i + 1))
    start = cp949(recs[0][2])
    kind = b"MEM" if filediv == "13" else b"PAY"
    if start[41:44] != kind or start[44:45] != b"A" or start[45:53] != ("20" + filename[2:8]).encode():
        faults.append("S 기록 42-53 오류")
    header = cp949(recs[1][2])
    count = header[11:17].strip()
    details = recs[2:-1]
    if not count.isdigit() or int(count) != len(details):
        faults.append("H 건수와 D 기록 수가 다릅니다")
    seqs = [r[1].strip() for r in details]
    if any(not q.isdigit() for q in seqs) or [int(q) for q in seqs] != sorted(int(q) for q in seqs):
        faults.append("D 기록 순서 오류")
    return faults


def file_step(run, rules, default, org, company, taken=None):
    """One step of every queued file (and evidence file) of the filter. With
    taken (a running service), only the files it took from 1 itself move on:
    rows the demo data left at later states keep them."""
    where = ""
    if org:
        where += " AND id = '%s'" % org.replace("'", "")
    if company.isdigit():
        where += " AND cominx = '%s'" % company
    rows = run("SELECT inx, filename, filediv, id, stat FROM ravo.filerun WHERE stat IN (1, 2, 5, 6, 7, 10)"
               + where + " ORDER BY inx") or []
    for inx, filename, filediv, rid, stat in rows:
        inx, stat = int(inx), int(stat)
        if stat != 1 and taken is not None and inx not in taken:
            continue
        if stat != 1:
            if stat == 2:
                run("UPDATE ravo.filerun SET stat = 5, recvdate = IF(recvdate = '', "
                    "DATE_FORMAT(NOW() + INTERVAL 1 DAY, '%%y%%m%%d12'), recvdate) WHERE inx = %d AND stat = 2" % inx)
            else:
                run("UPDATE ravo.filerun SET stat = %d WHERE inx = %d AND stat = %d" % (NEXT[stat], inx, stat))
            continue
        fate = rules.get(filename, rules.get("*", default))
        if fate == "hold":
            continue
        if fate == "delete":
            run("DELETE FROM ravo.filerun WHERE inx = %d" % inx)
            continue
        faults = check_records(run, inx, filename, filediv, rid)
        if faults:
            for f in faults:
                sys.stdout.write("relay_sim: %s: %s\n" % (filename, f))
            sys.stdout.flush()
            stat, msg = 3, "; ".join(faults)[:255]
        elif fate in FATE_TEXT:
            stat, msg = int(fate), FATE_TEXT[fate]
        else:
            stat, msg = 2, ""
        if taken is not None:
            taken.add(inx)
        run("UPDATE ravo.filerun SET stat = %d, err_msg = '%s' WHERE inx = %d AND stat = 1"
            % (stat, msg.replace("'", ""), inx))
    evidence = run("SELECT inx, stat FROM ravo.agreefilerun WHERE stat IN ('1', '2', '5', '6', '7', '10')"
                   + where + " ORDER BY inx") or []
    for inx, stat in evidence:
        if not inx.isdigit() or not stat.isdigit():
            continue
        if stat != "1" and taken is not None and ("e", inx) not in taken:
            continue
        if taken is not None:
            taken.add(("e", inx))
        to = 2 if stat == "1" else NEXT[int(stat)]
        run("UPDATE ravo.agreefilerun SET stat = '%d' WHERE inx = %s AND stat = '%s'" % (to, inx, stat))


def card_check(run, inx, filediv):
    """The faults of a queued card file's records, as texts without record content."""
    rows = run("SELECT d_inx, HEX(u_seq), HEX(u_detail), HEX(u_rtn), HEX(u_end) FROM quelo.filedetail "
               "WHERE u_inx = %d ORDER BY d_inx" % inx) or []
    recs = [(int(r[0]), unhex(r[1]), unhex(r[2]), unhex(r[3]), unhex(r[4])) for r in rows]
    if len(recs) < 3:
        return ["기록이 %d건뿐입니다" % len(recs)]
    faults = []
    kinds = "".join(r[2][:1] for r in recs)
    if kinds[0] != "S" or kinds[1] != "H" or kinds[-1] != "T" or set(kinds[2:-1]) - {"D"}:
        faults.append("기록 순서 오류")
    encoded = cp949_all([r[2] for r in recs])
    for i, record in enumerate(encoded):
        if record is None or len(record) != 288:
            faults.append("%d번째 기록 길이 %d (288바이트여야 함)" % (i + 1, -1 if record is None else len(record)))
    for i, (d_inx, seq, detail, rtn, end) in enumerate(recs):
        if rtn != " " * 35 or end != str(d_inx).ljust(10) + "\r\n":
            faults.append("%d번째 기록 마감 오류" % (i + 1))
    if any(r is None for r in encoded):
        return faults
    header = encoded[1]
    trailer = encoded[-1]
    if header[1:] != trailer[1:]:
        faults.append("T 기록이 H 기록과 다릅니다")
    details = encoded[2:-1]
    count = header[10:16]
    if not count.isdigit() or int(count) != len(details):
        faults.append("H 건수와 D 기록 수가 다릅니다")
    if filediv == "PAY":
        total = header[16:31]
        amounts = [d[66:76].strip() for d in details]
        if not total.isdigit() or any(not a.isdigit() for a in amounts) or int(total) != sum(int(a) for a in amounts):
            faults.append("H 금액과 D 금액 합계가 다릅니다")
    return faults


def card_db(run, rid, given):
    if given:
        return given
    rows = run("SELECT inx FROM dornsystem.admin_company WHERE credit_id = '%s' LIMIT 1" % rid.replace("'", "")) or []
    return "kelt_%s" % rows[0][0] if rows and rows[0][0].isdigit() else ""


def card_apply(run, db, filename, refused):
    """The operator's server applying the card partner's result to one file."""
    date = filename[4:10]
    refuse = ",".join(str(int(p)) for p in refused) or "-1"
    if filename.startswith("CMEM"):
        run("UPDATE {d}.cdmem SET pross_stat = '9' WHERE filename = '{f}' AND pross_stat = '0'".format(d=db, f=filename))
        run("UPDATE {d}.cdmem_detail SET result = IF(user_no IN ({r}), 'N', ''), result_code = IF(user_no IN ({r}), "
            "'0101', '0000'), rp_err = IF(user_no IN ({r}), '카드번호오류', IF(reg_kind = '1', '신규완료', '해지완료')) "
            "WHERE reg_date = '{t}'".format(d=db, r=refuse, t=date))
        run("UPDATE {d}.member_user m JOIN {d}.cdmem_detail l ON l.user_no = m.member_inx AND l.reg_date = '{t}' "
            "SET m.cms_status = CASE WHEN l.result = 'N' AND m.cms_status = '1' THEN '2' WHEN m.cms_status = '1' "
            "THEN '3' WHEN m.cms_status = '12' THEN '13' ELSE m.cms_status END".format(d=db, t=date))
        run("UPDATE {d}.cdmem SET createok_cnt = (SELECT COUNT(*) FROM {d}.cdmem_detail WHERE reg_date = '{t}' AND "
            "reg_kind = '1' AND result = ''), deleteok_cnt = (SELECT COUNT(*) FROM {d}.cdmem_detail WHERE reg_date = "
            "'{t}' AND reg_kind = '3' AND result = ''), false_cnt = (SELECT COUNT(*) FROM {d}.cdmem_detail WHERE "
            "reg_date = '{t}' AND result = 'N'), pross_stat = '1' WHERE filename = '{f}' AND pross_stat = '9'"
            .format(d=db, t=date, f=filename))
        return
    run("UPDATE {d}.cdpay SET pross_stat = '9' WHERE filename = '{f}' AND pross_stat = '0'".format(d=db, f=filename))
    run("UPDATE {d}.cdpay_detail SET result = IF(user_no IN ({r}), 'N', ''), result_code = IF(user_no IN ({r}), "
        "'0201', '0000'), rp_err = IF(user_no IN ({r}), '한도초과', '정상승인'), approval_no = IF(purchase_kind = '0' "
        "AND user_no NOT IN ({r}), LPAD(cdp_inx, 8, '0'), approval_no) WHERE reg_date = '{t}'"
        .format(d=db, r=refuse, t=date))
    run("UPDATE {d}.member_user m JOIN {d}.cdpay_detail l ON l.user_no = m.member_inx AND l.reg_date = '{t}' "
        "SET m.cms_status = IF(l.purchase_kind = '0' AND m.cms_status = '6', IF(l.result = 'N', '8', '7'), "
        "m.cms_status), m.card_cancel_status = IF(l.purchase_kind = '1' AND m.card_cancel_status = '1', "
        "IF(l.result = 'N', '2', '3'), m.card_cancel_status)".format(d=db, t=date))
    # The approved sales become collections of their members, under the member's collection
    # method, each with the receivable it leaves, and the members' totals follow: the next
    # withdrawal file no longer finds them unpaid. A cancellation the partner carried out
    # gives its sale's collection back the same way, as a collection of minus its amount:
    # the member owes it again. Only while the file is being applied ('9').
    claimed = ("EXISTS (SELECT 1 FROM {d}.cdpay WHERE filename = '{f}' AND pross_stat = '9')"
               .format(d=db, f=filename))
    for kind, sign, item in (("0", 1, "카드승인"), ("1", -1, "카드승인취소")):
        lines = ("FROM {d}.cdpay_detail l WHERE l.reg_date = '{t}' AND l.purchase_kind = '{k}' AND l.result = ''"
                 .format(d=db, t=date, k=kind))
        run("INSERT INTO {d}.pay_pross (userlink_inx, paystat, input_pay, pros_nonpayment, signdate, item_name, "
            "settle_code, settle_title, regdate) SELECT l.user_no, '1', {n} * l.amount, COALESCE(m.pay_nonpayment, 0) "
            "- {n} * SUM(l.amount) OVER (PARTITION BY l.user_no ORDER BY l.seq_num), DATE_FORMAT(NOW(), '%y-%m-%d'), "
            "'{i}', IFNULL(m.settle_accounts, ''), IFNULL((SELECT LEFT(c.combotext, 20) FROM {d}.comboload c WHERE "
            "c.combodivide = 'settleacnt' AND c.combodata = m.settle_accounts ORDER BY c.cboinx LIMIT 1), ''), "
            "UNIX_TIMESTAMP() FROM {d}.cdpay_detail l LEFT JOIN {d}.member_user m ON m.member_inx = l.user_no "
            "WHERE l.reg_date = '{t}' AND l.purchase_kind = '{k}' AND l.result = '' AND {c} ORDER BY l.seq_num"
            .format(d=db, t=date, k=kind, n=sign, i=item, c=claimed))
        run("UPDATE {d}.member_user m JOIN (SELECT l.user_no AS member, SUM(l.amount) AS amount {a} GROUP BY "
            "l.user_no) x ON x.member = m.member_inx SET m.pay_nonpayment = m.pay_nonpayment - {n} * x.amount, "
            "m.total_payment = m.total_payment + {n} * x.amount WHERE {c}".format(d=db, a=lines, n=sign, c=claimed))
    sums = ("(SELECT IFNULL(SUM(amount), 0) FROM {d}.cdpay_detail WHERE reg_date = '{t}' AND purchase_kind = '%s' "
            "AND result %s)").format(d=db, t=date)
    run("UPDATE {d}.cdpay SET rtnok_money = {ok}, rtnfalse_money = {no}, cancel_rtnok_money = {cok}, "
        "cancel_rtnfalse_money = {cno}, commission = ROUND({ok} * 0.03), pross_stat = '1' WHERE filename = '{f}' "
        "AND pross_stat = '9'".format(d=db, f=filename, ok=sums % ("0", "= ''"), no=sums % ("0", "= 'N'"),
                                      cok=sums % ("1", "= ''"), cno=sums % ("1", "= 'N'")))


CARD_NEXT = {2: 5, 5: 7, 7: 10}


def card_step(run, rules, default, merchant, given_db, refused):
    """One step of every queued card file of the filter."""
    where = " AND id = '%s'" % merchant.replace("'", "") if merchant else ""
    rows = run("SELECT inx, filename, filediv, id, stat FROM quelo.filerun WHERE stat IN (1, 2, 5, 7, 10)"
               + where + " ORDER BY inx") or []
    for inx, filename, filediv, rid, stat in rows:
        inx, stat = int(inx), int(stat)
        if stat == 2:
            run("UPDATE quelo.filerun SET stat = 5, recvdate = IF(recvdate = '', "
                "DATE_FORMAT(NOW() + INTERVAL 1 DAY, '%%y%%m%%d15'), recvdate) WHERE inx = %d AND stat = 2" % inx)
            continue
        if stat in CARD_NEXT:
            run("UPDATE quelo.filerun SET stat = %d WHERE inx = %d AND stat = %d" % (CARD_NEXT[stat], inx, stat))
            continue
        if stat == 10:
            db = card_db(run, rid, given_db)
            if db:
                card_apply(run, db, filename, refused)
            run("UPDATE quelo.filerun SET stat = 11 WHERE inx = %d AND stat = 10" % inx)
            continue
        fate = rules.get(filename, rules.get("*", default))
        if fate == "hold":
            continue
        if fate == "delete":
            run("DELETE FROM quelo.filerun WHERE inx = %d" % inx)
            continue
        faults = card_check(run, inx, filediv)
        if faults:
            for f in faults:
                sys.stdout.write("relay_sim: %s: %s\n" % (filename, f))
            sys.stdout.flush()
            stat, msg = 3, "; ".join(faults)[:255]
        elif fate in FATE_TEXT:
            stat, msg = int(fate), FATE_TEXT[fate]
        else:
            stat, msg = 2, ""
        run("UPDATE quelo.filerun SET stat = %d, err_msg = '%s' WHERE inx = %d AND stat = 1"
            % (stat, msg.replace("'", ""), inx))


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
    p.add_argument("--files", action="store_true")
    p.add_argument("--once", action="store_true")
    p.add_argument("--file-every", type=float, default=1.0)
    p.add_argument("--org", default="")
    p.add_argument("--file-rule", action="append", default=[])
    p.add_argument("--file-default", default="ok", choices=FATES)
    p.add_argument("--cards", action="store_true")
    p.add_argument("--merchant", default="")
    p.add_argument("--card-db", default="")
    p.add_argument("--card-rule", action="append", default=[])
    p.add_argument("--card-default", default="ok", choices=FATES)
    p.add_argument("--card-refuse", action="append", default=[])
    a = p.parse_args()
    card_rules = {}
    for r in a.card_rule:
        name, _, fate = r.partition("=")
        if fate in FATES:
            card_rules[name] = fate
    refused = [r for r in a.card_refuse if r.isdigit()]
    card_db_name = a.card_db if a.card_db.replace("_", "").isalnum() else ""
    file_rules = {}
    for r in a.file_rule:
        name, _, fate = r.partition("=")
        if fate in FATES:
            file_rules[name] = fate
    rules = {}
    for r in a.rule:
        payer, _, answer = r.partition("=")
        rules[payer.lstrip("0") or "0"] = parse_answer(answer)
    default = parse_answer(a.default)
    run = client(a.db_settings)
    if a.once:
        if a.files:
            file_step(run, file_rules, a.file_default, a.org, a.company)
        if a.cards:
            card_step(run, card_rules, a.card_default, a.merchant, card_db_name, refused)
        return

    end_after(a.lifetime)
    sys.stdout.write("%d\n" % os.getpid())
    sys.stdout.flush()

    seen = {}
    taken = set()
    next_files = 0.0
    next_cards = 0.0
    while True:
        if a.files and time.monotonic() >= next_files:
            next_files = time.monotonic() + a.file_every
            file_step(run, file_rules, a.file_default, a.org, a.company)
        if a.cards and time.monotonic() >= next_cards:
            next_cards = time.monotonic() + a.file_every
            card_step(run, card_rules, a.card_default, a.merchant, card_db_name, refused)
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
