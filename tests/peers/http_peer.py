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
  /dornkelt/dorn_board/member_board.php  with --demo: the list of the board named by "act"
  /web_velto/agree_img_compressor_vb.php the image-size page of the agreement evidence
  /html/af_viewer.html                 the evidence viewer: its title names the query's
                                       "comid" and "afn", decoded from UTF-8
  /upgrade/xlsbundleform.xls           with --demo: the registration sheet's template (db/demo)
  any other path                       a script answering by its query:
      say=<text, CP949-encoded>  the answer (default "처리완료")
      status=<n>                 the HTTP status (default 200)
      repeat=<n>                 the answer n times over
      delay=<seconds>            wait before answering
      cut=1                      promise more bytes than are sent, then hang up

  --drop-after N   every text answer stops after its first N bytes (the full
      length announced) and the connection is dropped, as a server that goes
      away in the middle of a transfer; a script's work is done before it answers.

  /dornkelt/cs_load/updatevlx8_EBver_upg1.php  the EB14 script: reads the staged
      failed lines (kelt_<n>.file_ea13_run) and the work table back_<dboldid>,
      fills the results of the file_ea13 lines of fileday, the counts of the
      ea13 row and the members' states, and answers "" (--eb14 ok); or answers
      --eb14-text (--eb14 fail), status 500 (--eb14 status500), or hangs up
      without an answer (--eb14 silent). It reaches the database through the
      mariadb client with the login of --db-settings (default
      $VELTO_INSTALL_SETTINGS).

  /dornkelt/cs_load/updatevlx32.php  the bulk-collection cancel script: among the
      rows of run tablekey still coded "0" it marks those of the members in
      --vlx32-keep (comma-separated member numbers) "2", and for every other such
      row it takes the row's collection posting back out of its member's totals;
      answers "처리완료" (--vlx32 ok), nothing (--vlx32 empty), status 500
      (--vlx32 status500) or hangs up without an answer (--vlx32 silent); with
      --vlx32 late it does its work and then stays silent for --vlx32-late
      seconds (default 5) before it answers, past a caller's short time-out.

  /dornkelt/cs_load/updatevlx31.php  the bulk-sales cancel script (ours, not the
      operator's rules): among the rows of run tablekey in kelt_<n>.payadd still
      coded "0" it marks those of the members in --vlx31-keep (comma-separated
      member numbers) "2"; answers "처리완료".

  /dornkelt/cs_load/updatevlx20.php  the bulk-sales receivable clean-up (ours):
      records the call and answers "처리완료"; the members are left as they are.

  /dornkelt/cs_load/updatevlx9_EBver_upg1.php  the EB22 script (ours, not the
      operator's rules): checks the work table back_<dboldid>, copies the staged
      results of kelt_<n>.file_ea21_run onto the file_ea21 lines of fileday,
      posts the withdrawn amounts as collections (pay_pross, the members'
      receivable and paid totals), and moves the members to '7' (withdrawn) or
      '8' (not withdrawn); answers "처리완료".

  /dornkelt/cs_load/updatevlx21_upg.php  the withdrawal-targets script (ours): puts
      the sales of --vlx21-rows ("member:yy-mm-dd:amount:sequence", comma-
      separated) into kelt_<n>.newpay and answers "처리완료"; without them and with
      --demo it puts one row per registered, normal CMS member who owes money
      (the receivable, the latest sale's date, the count of sales).

  /dornkelt/cs_load/updatevlx39.php  the card withdrawal-targets script (ours, a
      stand-in through the mariadb client): checks loginuserid (kelt_ and digits)
      and setmonth (yy-mm), puts the sales of --vlx39-rows (as --vlx21-rows) into
      kelt_<n>.newpay and answers "처리완료"; without them and with --demo it puts
      one row per unpaid sale of each registered or withdrawn card member who
      owes money (settle_accounts 5). --answer updatevlx39.php=... sets another
      answer.

  /dornkelt/cs_load/updatevlx30.php  the bulk-sales posting script (ours, not the
      operator's rules): posts the rows of run tablekey in kelt_<n>.payadd that
      passed their checks (add_errcode "0") as sales in the ledger, dated in the
      month of dt1 (a day past its end on its last day), and adds them to the
      members' receivables and sales totals; answers "처리완료".

  /dornkelt/cs_load/updatevlx40.php and updatevlx41.php  the text-batch apply and
      cancel scripts (ours, not the operator's rules): the apply posts the pending
      rows of run runfilecode in kelt_<dbname>.txtadd, in file order, as sales and
      collections in the ledger (addkey = bcmkey) with the members' totals, and
      marks them "1" and "2"; the cancel takes those postings and totals back and
      deletes the run's rows. Both answer "처리완료".

  /dornkelt/cs_load/updatevlx1_upg.php  the bulk-registration staging check (ours,
      a stand-in): appends a finding to vlxerror of every staged row of
      back_<dboldid> above maxcount whose branch, bank (when sqlb is given),
      settle method, sale kind, receipt kind or agency code is not in its list
      (sqla to sqlf, codes separated by ","; an empty list checks nothing);
      answers "" ("실패" through --answer).

  /dornkelt/cs_load/updatevlx2.php  the scheduled-amount change (ours, a
      stand-in): for each staged row of back_<dboldid> without a finding, the
      normal or held members of kelt_<n> with its payer number (dbsw 1) or its
      external key (dbsw 2; an empty key matches nobody) get its amount and its
      one item in place of theirs; answers "업데이트 완료".

  /dornkelt/cs_load/selectvlx0.php  the per-customer monthly table script (ours, a
      stand-in of the operator's): refills kelt_<n>.monthdiv of loginuserid for the
      year searchyear ("yy") from the ledger, through the mariadb client: one row per
      member with a posting in that year, sg1-sg12 the month's sales and st1-st12 its
      collections by the postings' dates; answers "처리완료".

  /cashmail/cashsendmail.php  the bill mail script (ours, not the operator's
      rules): keys rxx (0 or 1), then cashyymm (a creation stamp) or cashcode
      (a bill number), dbinx, real, in that order; "mails" the bills of the batch
      or the one bill that have an e-mail address (cr9), raises their mailcnt
      and answers how many it mailed. Keys out of order: "잘못된 요청입니다.".

  /cashmail/cashenv.php  the bill preparation script (ours): keys crdate, dbinx,
      real in that order; answers "정상" followed by the number of bills of that
      creation stamp (--answer cashenv.php=<text> for a failure text).

  /dornkelt/cashmail/startopenset.php  the bill page: with the keys cashcode and
      dbinx (in that order) one bill of kelt_<dbinx>.cashrender under the
      client's newest bill layout (dornsystem.cash_title); with mycode and
      msg1 to msg5 the layout editor's preview of the four lines.

  /dornkelt/cs_load/bill_exp00_sumpay.php  the donation receipt service (ours, a
      stand-in through the mariadb client): checks the twelve keys and real in
      their order (n2 with plain parentheses, savetxt as code, second digit, "]"
      and name); with n1 "1" it first takes back the runs of the same period;
      then it makes one run of the period's unmarked collections of members in
      the asked states, marks them '6' and answers "기부금영수증이 <n>건
      생성되었습니다." (0 when nothing was taken: nothing written).
  /dornkelt/etc_load/gifttax_ordinance_all.htm  the legal-basis help page.

  --answer <script>=<text> (repeatable) overrides the answer of a script named by
      its file name: the text as it stands, or "status500" for an error page and
      "silent" for hanging up without an answer. Nothing else of the script runs.

  --fault <script>=<fault> (repeatable) breaks the answer of the first call of a
      script named by its file name; the calls after it are answered as usual.
      The faults (tests/peers/peer_faults.py): reset (nothing done, the
      connection reset before the first byte), drop (the work done, then the
      connection reset in the middle of the answer), cut (the work done, the
      full length announced and half the body sent), timeout (the work done,
      then silence for --fault-silence seconds, default 30), status500 (the
      work done, then an error page with status 500) and error (nothing done,
      a complete answer of the script's own failure text). With --fault-log
      FILE each faulted call writes "<script> <fault>" there once its work is
      over (or was never begun), before its broken answer goes out.

  --after-work <script>=<fault> (repeatable): as --fault, for every call of the
      script: it does its work and then, in place of its answer, sends an error
      page ("status500"), hangs up without an answer ("silent") or sends half
      the answer it announced ("cut").

  POST /veltocmskr/web_velto/vb_login.php  the web edition's sign-in: answers a
      small page and a session cookie (VELTOSESS) for the posted login_id.
      With usepage "vb_law_print" the print page of receipt run rep_inx of the
      login's client, limited by search_field and search_text (CP949) when given.
  POST /veltocmskr/web_velto/logout.php  the web edition's sign-out: answers a
      small page and ends the session cookie.

With --request-log every request's path, query as received, goes to that file
as one line before the answer. A POST is logged as "POST <path> keys=<the body's
keys in order> cookie=<the Cookie header>" (the body's values are not logged).
"""
import argparse
import calendar
import configparser
import os
import re
import subprocess
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import peer_faults
from peer_start import announce_port, end_after


def query_of(path):
    return path.split("?", 1)[1] if "?" in path else ""


def values(query, encoding):
    return urllib.parse.parse_qs(query, keep_blank_values=True, encoding=encoding)


# The formats of the fields the scripts check.
CLIENT_DB = r"kelt_\d+"
CRDATE = r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d"


def ordered_fields(query):
    """The keys of a UTF-8 query in their order, and its fields by key."""
    pairs = urllib.parse.parse_qsl(query, keep_blank_values=True, encoding="utf-8")
    return [k for k, _ in pairs], dict(pairs)


def fields_match(fields, **formats):
    """Whether each named field is there and matches its format as a whole."""
    return all(k in fields and re.fullmatch(f, fields[k]) for k, f in formats.items())


def script_fields(v, **formats):
    """The first value of each named field of a script's query, or None when
    one is missing or does not match its format as a whole."""
    fields = {k: v.get(k, [""])[0] for k in formats}
    return fields if fields_match(fields, **formats) else None


# With --demo the notices and boards carry the demo data's texts, so that a
# user trying the program sees pages like the operator's.
DEMO_NOTICES = {
    "1": ("벨토CMS 데모 서버를 열었습니다.",
          "데모 서버에서 회원 등록, 청구, 자동이체 파일 작성을 자유롭게 시험해 보십시오. "
          "데모 자료는 tools/run.sh --fresh 로 처음 상태로 돌아갑니다."),
    "2": ("설 연휴 출금 일정 안내",
          "설 연휴 기간에는 출금이 처리되지 않습니다. 연휴 전 마지막 출금일은 2월 13일입니다."),
    "3": ("3월 정기 점검 안내",
          "3월 15일 02:00부터 04:00까지 서버 점검이 있습니다. 점검 중에는 접속할 수 없습니다."),
}
DEMO_BOARDS = {
    "dornboard1": ("공지사항", [(no, t[0], "2026-0%s-0%s" % (no, no)) for no, t in sorted(DEMO_NOTICES.items())]),
    "dornboard5": ("FAQ", [("1", "출금 결과는 언제 확인할 수 있나요?", "2026-01-10"),
                           ("2", "회원의 계좌를 바꾸려면 어떻게 하나요?", "2026-01-12")]),
    "dornboard2": ("게시판", [("1", "데모 게시판입니다.", "2026-01-06")]),
    "dornboard3": ("자료실", [("1", "CMS 출금동의서 양식 (HWP)", "2026-01-07"),
                             ("2", "일괄등록 엑셀 양식", "2026-01-08")]),
}

ORDINANCE_HELP_PAGE = (
    "<html><head><meta charset=\"euc-kr\"><title>기부금단체 근거법령 안내</title></head>"
    "<body style=\"font-family: sans-serif\"><h2>기부금공제대상 기부금단체 근거법령 안내</h2>"
    "<table border=\"1\" cellpadding=\"4\" style=\"border-collapse: collapse\">"
    "<tr><th>코드</th><th>근거법령</th></tr>"
    "<tr><td>AAA</td><td>「소득세법」 제34조제2항제1호</td></tr>"
    "<tr><td>BBB</td><td>「법인세법」 제24조제2항제1호 ~ 제4호</td></tr>"
    "<tr><td>CCC</td><td>「소득세법 시행령」 제80조제1항제5호</td></tr>"
    "</table><p>여러 법령에 쓰이는 코드는 [~] 부분을 알맞은 법령으로 바꾸어 적으십시오.</p></body></html>")


def html_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


DEMO_SITES = {"productsite": "벨토CMS 홈페이지", "taxservice": "국세청 홈택스", "kftccms": "금융결제원 CMS",
              "hyosungedi": "효성 EDI", "cardgateway": "카드 승인내역 조회"}


def demo_page(title, body):
    return ("<html><head><meta charset=\"euc-kr\"><title>%s</title></head>"
            "<body style=\"font-family: sans-serif\"><h2>%s</h2>%s</body></html>"
            % (html_escape(title), html_escape(title), body))


class Database:
    """The test or demo server, through the mariadb client."""

    def __init__(self, settings):
        self.settings = settings

    def run(self, sql):
        ini = configparser.ConfigParser(interpolation=None)
        ini.read(self.settings)
        db = ini["database"]
        env = dict(os.environ, MYSQL_PWD=db.get("password", ""))
        out = subprocess.run(["mariadb", "--no-defaults", "--protocol=TCP", "-h", db.get("server", "127.0.0.1"),
                              "-P", db.get("port", "3306"), "-u", db.get("user", "velto"), "-N", "-B",
                              "--default-character-set=utf8mb4", "-e", sql],
                             env=env, capture_output=True, text=True)
        if out.returncode != 0:
            raise RuntimeError(out.stderr.strip())
        return [line.split("\t") for line in out.stdout.splitlines()]


# What a script answers when it fails, as each writes it (the fault "error").
FAILURE_TEXTS = {
    "updatevlx1_upg.php": "실패",
    "cashsendmail.php": "메일 오류: 요청을 처리하지 못했습니다.",
    "cashenv.php": "청구서 준비 오류: 요청을 처리하지 못했습니다.",
    "bill_exp00_sumpay.php": "기부금영수증 발행 오류: 요청을 처리하지 못했습니다.",
}
APPLY_FAILURE = "적용 오류: 요청을 처리하지 못했습니다."


def apply_eb14(database, client_db, work_id, day):
    """What the operator's script does with one staged EB14 file."""
    database.run("SELECT COUNT(*) FROM dornsystem.back_%s" % work_id)
    f = client_db + ".file_ea13"
    database.run(";".join([
        "UPDATE %s SET result = '', result_code = '0000' WHERE reg_date = '%s'" % (f, day),
        "UPDATE %s f JOIN %s.file_ea13_run r ON f.seq_num = r.seq_num SET f.result = r.result, "
        "f.result_code = r.result_code WHERE f.reg_date = '%s'" % (f, client_db, day),
        "UPDATE %s.member_user m JOIN %s f ON m.member_inx = f.user_no SET m.cms_status = CASE "
        "WHEN f.reg_kind = '1' AND f.result = '' THEN '3' WHEN f.reg_kind = '1' THEN '2' "
        "WHEN f.result = '' THEN '13' ELSE '14' END WHERE f.reg_date = '%s'" % (client_db, f, day),
        "UPDATE %s.ea13 SET createok_cnt = (SELECT COUNT(*) FROM %s WHERE reg_date = '%s' AND reg_kind = '1' "
        "AND result = ''), deleteok_cnt = (SELECT COUNT(*) FROM %s WHERE reg_date = '%s' AND reg_kind = '3' "
        "AND result = ''), false_cnt = (SELECT COUNT(*) FROM %s WHERE reg_date = '%s' AND result = 'N'), "
        "pross_stat = '1' WHERE filename = 'EB13%s' AND pross_stat = '9'"
        % (client_db, f, day, f, day, f, day, day),
    ]))


def apply_vlx32(database, client_db, run_key, keep):
    """What the operator's script does before the program cancels a bulk collection."""
    p = client_db + ".paymus"
    statements = []
    if keep:
        statements.append("UPDATE %s SET add_errcode = '2' WHERE add_runkey = %s AND add_errcode = '0' "
                          "AND add_usrnum IN (%s)" % (p, run_key, ",".join(str(int(k)) for k in keep)))
    # The totals of the members whose collections go: the receivable back up, the
    # collections (and an instalment's collected amount) back down.
    statements.append(
        "UPDATE %s.member_user m JOIN (SELECT pp.userlink_inx AS member, SUM(pp.input_pay) AS amount "
        "FROM %s.pay_pross pp JOIN %s r ON r.payadd_inx = pp.addkey WHERE pp.addmuskey = %s AND r.add_runkey = %s "
        "AND r.add_errcode = '0' GROUP BY pp.userlink_inx) x ON x.member = m.member_inx "
        "SET m.pay_nonpayment = m.pay_nonpayment + x.amount, m.total_payment = m.total_payment - x.amount, "
        "m.pay_prossagreement = m.pay_prossagreement - IF(m.account_divide = '3', x.amount, 0)"
        % (client_db, client_db, p, run_key, run_key))
    database.run(";".join(statements))


def apply_vlx31(database, client_db, run_key, keep):
    """A small stand-in of what the operator's script does before the program cancels a bulk-sales run."""
    if keep:
        database.run("UPDATE %s.payadd SET add_errcode = '2' WHERE add_runkey = %s AND add_errcode = '0' "
                     "AND add_usrnum IN (%s)" % (client_db, run_key, ",".join(str(int(k)) for k in keep)))


def method_title(client_db, code):
    """The collection method's name that the client's code list gives code, as the program
    titles its own postings ('' for a code the list does not name)."""
    return ("IFNULL((SELECT LEFT(c.combotext, 20) FROM %s.comboload c WHERE c.combodivide = 'settleacnt' "
            "AND c.combodata = %s ORDER BY c.cboinx LIMIT 1), '')" % (client_db, code))


def apply_eb22(database, client_db, work_id, day):
    """A small stand-in of what the operator's script does with one staged EB22 file."""
    database.run("SELECT COUNT(*) FROM dornsystem.back_%s" % work_id)
    f = client_db + ".file_ea21"
    withdrawn = "IF(f.result = 'P', f.div_amount, f.amount)"
    lines = "FROM %s f WHERE f.reg_date = '%s' AND IFNULL(f.result, '') <> 'N'" % (f, day)
    database.run(";".join([
        "UPDATE %s f JOIN %s.file_ea21_run r ON f.seq_num = r.seq_num SET f.result = r.result, "
        "f.result_code = r.result_code, f.div_amount = r.div_amount WHERE f.reg_date = '%s'" % (f, client_db, day),
        # The withdrawn amounts become collections of their members, under the member's
        # collection method (code and name), each with the receivable it leaves (the member's
        # lines in file order), as the program's own postings are written.
        "INSERT INTO %s.pay_pross (userlink_inx, paystat, input_pay, pros_nonpayment, signdate, item_name, "
        "settle_code, settle_title, regdate) SELECT CAST(f.user_no AS UNSIGNED), '1', %s, "
        "COALESCE(m.pay_nonpayment, 0) - SUM(%s) OVER (PARTITION BY f.user_no ORDER BY f.seq_num), "
        "DATE_FORMAT(NOW(), '%%y-%%m-%%d'), 'CMS출금', IFNULL(m.settle_accounts, ''), %s, UNIX_TIMESTAMP() "
        "FROM %s f LEFT JOIN %s.member_user m ON m.member_inx = CAST(f.user_no AS UNSIGNED) "
        "WHERE f.reg_date = '%s' AND IFNULL(f.result, '') <> 'N' ORDER BY f.seq_num"
        % (client_db, withdrawn, withdrawn, method_title(client_db, "m.settle_accounts"), f, client_db, day),
        "UPDATE %s.member_user m JOIN (SELECT CAST(f.user_no AS UNSIGNED) AS member, SUM(%s) AS amount %s "
        "GROUP BY member) x ON m.member_inx = x.member SET m.pay_nonpayment = m.pay_nonpayment - x.amount, "
        "m.total_payment = m.total_payment + x.amount" % (client_db, withdrawn, lines),
        "UPDATE %s.member_user m JOIN %s f ON m.member_inx = f.user_no SET m.cms_status = "
        "IF(f.result = 'N', '8', '7') WHERE f.reg_date = '%s' AND m.cms_status = '6'" % (client_db, f, day),
    ]))


VLX1_CHECKS = [("sqla", "branch_inx", "지사코드오류,"), ("sqlb", "LEFT(bank_code, 3)", "은행코드오류,"),
               ("sqlc", "settle_accounts", "수금방식코드오류,"), ("sqld", "account_divide", "매출구분코드오류,"),
               ("sqle", "p_tax", "영수처리방식오류,"), ("sqlf", "agency_inx", "대리점코드오류,")]


def apply_vlx1(database, work_id, max_count, lists):
    """The staging check of one bulk registration: findings for codes outside the lists."""
    statements = []
    for key, column, finding in VLX1_CHECKS:
        codes = [c.strip() for c in lists.get(key, "").split(",") if c.strip()]
        if not codes:
            continue
        if not all(re.fullmatch(r"\d+", c) for c in codes):
            raise ValueError("code list %s" % key)
        allowed = ",".join("'%s'" % c for c in codes)
        statements.append("UPDATE dornsystem.back_%s SET vlxerror = LEFT(CONCAT(vlxerror, '%s'), 255) "
                          "WHERE member_inx > %d AND CAST(%s AS CHAR) NOT IN (%s)"
                          % (work_id, finding, max_count, column, allowed))
    database.run(";".join(statements))


def apply_vlx2(database, client_db, work_id, by_payer):
    """The scheduled-amount change of one staged file."""
    back = "dornsystem.back_%s" % work_id
    if by_payer:
        match = "m.member_inx = t.member_inx AND t.member_inx > 0"
    else:
        match = "m.ext_key = t.ext_key AND t.ext_key <> ''"
    rows = "%s t JOIN %s.member_user m ON %s AND m.`remove` IN ('1','3') AND t.vlxerror = ''" % (back, client_db, match)
    database.run(";".join([
        "USE %s" % client_db,  # the deleting join names its table by alias
        "UPDATE %s SET m.pay_monthdefault = t.pay_monthdefault" % rows,
        "DELETE i FROM %s.user_item i JOIN (SELECT m.member_inx FROM %s) s ON s.member_inx = i.ui_perinx"
        % (client_db, rows),
        "INSERT INTO %s.user_item (ui_perinx, ui_name, ui_stan, ui_cnt, ui_pay, ui_payment) "
        "SELECT m.member_inx, t.ui_name, t.ui_stan, t.ui_cnt, t.ui_pay, t.pay_monthdefault FROM %s "
        "ORDER BY t.sortlimits" % (client_db, rows),
    ]))


def sql_text(value):
    return "'" + value.replace("\\", "\\\\").replace("'", "\\'") + "'"


GIFT_KEYS = ["loginid", "loginno", "billcode", "rundate", "savedate", "savetxt", "n0", "n1", "n2", "n3", "n5",
             "n4", "real"]


def apply_gift_run(database, client_db, first, last, written, savetxt, states):
    """Our stand-in of the receipt service: one run of the period's unmarked
    collections of members in the asked states, one donor row per member with
    up to twelve dated donations; the collections taken are marked '6'.
    Answers the number of donors (0: nothing written)."""
    rows = database.run(
        "SELECT p.pay_inx, p.userlink_inx, p.signdate, p.input_pay, IFNULL(m.company_number, ''), "
        "IFNULL(m.client_company, ''), IFNULL(m.jumin, ''), IFNULL(m.username, ''), IFNULL(m.zipcode, ''), "
        "TRIM(CONCAT(IFNULL(m.address, ''), ' ', IFNULL(m.addressDetail, ''))), IFNULL(m.ext_key, '') "
        "FROM %s.pay_pross p JOIN %s.member_user m ON m.member_inx = p.userlink_inx "
        "WHERE p.paystat = '1' AND p.bill_div = '0' AND p.signdate BETWEEN '%s' AND '%s' AND m.`remove` IN (%s) "
        "ORDER BY p.userlink_inx, p.signdate, p.pay_inx" % (client_db, client_db, first, last, states))
    if not rows:
        return 0
    donors = {}
    for r in rows:
        donors.setdefault(int(r[1]), []).append(r)
    later = {c for (c,) in database.run(
        "SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%s' AND TABLE_NAME = "
        "'giftsubbill' AND COLUMN_NAME IN ('out_zipcode', 'out_ext_key')" % client_db)}
    code, name = savetxt[:2], savetxt.split("]", 1)[-1]
    total = sum(int(r[3]) for r in rows)
    statements = [
        "INSERT INTO %s.giftbill (cre_day, rep_day, usercnt, proscnt, inputcnt, inputpay, a1, b1) "
        "VALUES ('%s ~ %s', '%s', %d, %d, %d, %d, %s, '%s')"
        % (client_db, first, last, written, len(donors), len(donors), len(rows), total, sql_text(name), code)]
    for member, lines in donors.items():
        m = lines[0]
        cols = ["rep_inx", "out_key", "out_no", "out_company", "out_jumin", "out_name", "out_address", "gift_cnt",
                "gift_sum"]
        vals = ["@run", str(member)] + [sql_text(x) for x in (m[4], m[5], m[6], m[7], m[9])]
        vals += [str(len(lines)), str(sum(int(x[3]) for x in lines))]
        if "out_zipcode" in later:
            cols.append("out_zipcode")
            vals.append(sql_text(m[8][:7]))
        if "out_ext_key" in later:
            cols.append("out_ext_key")
            vals.append(sql_text(m[10]))
        for i, line in enumerate(lines[:12], start=1):
            cols += ["c%d" % i, "d%d" % i]
            vals += [sql_text(line[2]), line[3]]
        statements.append("INSERT INTO %s.giftsubbill (%s) VALUES (%s)" % (client_db, ", ".join(cols), ", ".join(vals)))
    statements.insert(1, "SET @run = LAST_INSERT_ID()")
    statements.append("UPDATE %s.pay_pross SET bill_div = '6' WHERE pay_inx IN (%s)"
                      % (client_db, ",".join(r[0] for r in rows)))
    database.run(";".join(statements))
    return len(donors)


def fill_demo_targets(database, client_db):
    """Our demo stand-in of the targets script: one newpay row per registered,
    normal CMS member who owes money, carrying the whole receivable, dated by the
    member's latest sale and numbered by its count of sales."""
    database.run(
        "INSERT INTO %s.newpay (userinx, rep_day, firstpay, addcount) "
        "SELECT m.member_inx, MAX(p.signdate), m.pay_nonpayment, COUNT(*) FROM %s.member_user m "
        "JOIN %s.pay_pross p ON p.userlink_inx = m.member_inx AND p.paystat = '0' "
        "WHERE m.settle_accounts = '1' AND m.`remove` = '1' AND m.cms_status IN ('3', '7', '8') "
        "AND m.pay_nonpayment > 0 GROUP BY m.member_inx, m.pay_nonpayment" % (client_db, client_db, client_db))


def fill_demo_card_targets(database, client_db):
    """Our demo stand-in of the card targets script: the unpaid sales of each
    registered or withdrawn card member who owes money, newest first, as many
    as cover the receivable, each with its own date and its place in the count
    of the member's sales."""
    database.run(
        "INSERT INTO %s.newpay (userinx, rep_day, firstpay, addcount) "
        "SELECT m.member_inx, p.signdate, p.input_pay, "
        "(SELECT COUNT(*) FROM %s.pay_pross q WHERE q.userlink_inx = m.member_inx AND q.paystat = '0' "
        "AND q.pay_inx <= p.pay_inx) FROM %s.member_user m "
        "JOIN %s.pay_pross p ON p.userlink_inx = m.member_inx AND p.paystat = '0' "
        "WHERE m.settle_accounts = '5' AND m.`remove` = '1' AND m.cms_status IN ('3', '7', '8') "
        "AND m.pay_nonpayment > 0 AND (SELECT COALESCE(SUM(r.input_pay), 0) FROM %s.pay_pross r "
        "WHERE r.userlink_inx = m.member_inx AND r.paystat = '0' AND r.pay_inx > p.pay_inx) < m.pay_nonpayment"
        % (client_db, client_db, client_db, client_db, client_db))


def apply_vlx30(database, client_db, run_key, dt1):
    """A small stand-in of the operator's posting of one bulk-sales run."""
    yy, mm, _ = dt1.split("-")
    last_day = calendar.monthrange(2000 + int(yy), int(mm))[1]
    rows = database.run(
        "SELECT a.payadd_inx, a.add_usrnum, a.add_monthdefault, a.create_date, a.item_name, a.item_stan, a.item_cnt, "
        "COALESCE(m.pay_nonpayment, 0), IFNULL(m.settle_accounts, ''), %s FROM %s.payadd a JOIN %s.member_user m "
        "ON m.member_inx = a.add_usrnum WHERE a.add_runkey = %s AND a.add_errcode = '0' ORDER BY a.payadd_inx"
        % (method_title(client_db, "m.settle_accounts"), client_db, client_db, run_key))
    owed_before = {}
    receivable = {}
    postings = []
    for inx, member, amount, create_date, name, stan, cnt, owed, code, title in rows:
        owed_before.setdefault(member, int(owed))
        running = receivable.get(member, int(owed)) + int(amount)
        receivable[member] = running
        day = min(int(create_date[6:8] or "1"), last_day)
        postings.append("(%d, '0', %d, '%s-%s-%02d', %s, %s, %d, %d, UNIX_TIMESTAMP(), %s, %d, %s, %s, %s)" % (
            int(member), int(amount), yy, mm, day, sql_text(name), sql_text(stan), int(cnt), running,
            sql_text("%s년 %s월 일괄매출" % (yy, mm)), int(inx), run_key, sql_text(code), sql_text(title)))
    if not postings:
        return
    totals = ["UPDATE %s.member_user SET pay_nonpayment = %d, total_prosspay = total_prosspay + %d "
              "WHERE member_inx = %d" % (client_db, running, running - owed_before[member], int(member))
              for member, running in receivable.items()]
    database.run(";".join(["INSERT INTO %s.pay_pross (userlink_inx, paystat, input_pay, signdate, item_name, "
                           "item_stan, item_cnt, pros_nonpayment, regdate, memo, addkey, addmuskey, settle_code, "
                           "settle_title) VALUES %s" % (client_db, ",".join(postings))] + totals))


def apply_selectvlx0(database, client_db, yy):
    """A small stand-in of the operator's monthly table script: monthdiv refilled for one
    year from the postings, one row per member with a posting in that year."""
    sums = []
    for kind, paystat in (("sg", "0"), ("st", "1")):
        for m in range(1, 13):
            sums.append("SUM(IF(p.paystat = '%s' AND LEFT(p.signdate, 5) = '%s-%02d', p.input_pay, 0))"
                        % (paystat, yy, m))
    columns = ["sg%d" % m for m in range(1, 13)] + ["st%d" % m for m in range(1, 13)]
    database.run(";".join([
        "DELETE FROM %s.monthdiv" % client_db,
        "INSERT INTO %s.monthdiv (member_inx, %s) SELECT m.member_inx, %s FROM %s.member_user m "
        "JOIN %s.pay_pross p ON p.userlink_inx = m.member_inx WHERE p.signdate LIKE '%s-%%' "
        "GROUP BY m.member_inx" % (client_db, ", ".join(columns), ", ".join(sums), client_db, client_db, yy)]))


def apply_vlx40(database, client_db, stamp):
    """A small stand-in of the operator's posting of one text batch."""
    t = client_db + ".txtadd"
    rows = database.run(
        "SELECT t.bcmkey, t.bcm_stat, t.bcm_member_inx, t.bcm_pay, t.bcm_signdate, t.bcm_name, t.bcm_stan, "
        "t.bcm_cnt, t.bcm_memo, COALESCE(m.pay_nonpayment, 0) FROM %s t JOIN %s.member_user m "
        "ON m.member_inx = t.bcm_member_inx WHERE t.bcm_regdate = %s AND t.bcm_stat IN ('3','4') "
        "ORDER BY t.bcmkey" % (t, client_db, stamp))
    owed = {}
    sold = {}
    paid = {}
    postings = []
    for key, stat, member, amount, day, name, stan, cnt, memo, before in rows:
        member, amount = int(member), int(amount)
        sale = stat == "3"
        owed[member] = owed.get(member, int(before)) + (amount if sale else -amount)
        (sold if sale else paid)[member] = (sold if sale else paid).get(member, 0) + amount
        postings.append("(%d, '%s', %d, %s, %s, %s, %d, %d, UNIX_TIMESTAMP(), %s, %s, 0)" % (
            member, "0" if sale else "1", amount, sql_text(day), sql_text(name), sql_text(stan), int(cnt),
            owed[member], sql_text(memo), key))
    statements = []
    if postings:
        statements.append("INSERT INTO %s.pay_pross (userlink_inx, paystat, input_pay, signdate, item_name, "
                          "item_stan, item_cnt, pros_nonpayment, regdate, memo, addkey, addmuskey) VALUES %s"
                          % (client_db, ",".join(postings)))
    for member, balance in owed.items():
        statements.append("UPDATE %s.member_user SET pay_nonpayment = %d, total_prosspay = total_prosspay + %d, "
                          "total_payment = total_payment + %d WHERE member_inx = %d"
                          % (client_db, balance, sold.get(member, 0), paid.get(member, 0), member))
    statements.append("UPDATE %s SET bcm_stat = IF(bcm_stat = '3', '1', '2') WHERE bcm_regdate = %s "
                      "AND bcm_stat IN ('3','4')" % (t, stamp))
    database.run(";".join(statements))


def apply_vlx41(database, client_db, stamp):
    """A small stand-in of the operator's cancel of one applied text batch."""
    t = client_db + ".txtadd"
    joined = ("%s.pay_pross pp JOIN %s t ON pp.addmuskey = 0 AND pp.addkey = t.bcmkey AND pp.memo = t.bcm_memo "
              "AND pp.userlink_inx = t.bcm_member_inx WHERE t.bcm_regdate = %s AND t.bcm_stat IN ('1','2')"
              % (client_db, t, stamp))
    database.run(";".join([
        "USE %s" % client_db,  # the deleting join names its table by alias
        "UPDATE %s.member_user m JOIN (SELECT pp.userlink_inx AS member, "
        "SUM(IF(pp.paystat = '0', pp.input_pay, 0)) AS sold, SUM(IF(pp.paystat = '1', pp.input_pay, 0)) AS paid "
        "FROM %s GROUP BY pp.userlink_inx) x ON x.member = m.member_inx "
        "SET m.pay_nonpayment = m.pay_nonpayment - x.sold + x.paid, m.total_prosspay = m.total_prosspay - x.sold, "
        "m.total_payment = m.total_payment - x.paid" % (client_db, joined),
        "DELETE pp FROM %s" % joined,
        "DELETE FROM %s WHERE bcm_regdate = %s AND bcm_stat IN ('1','2')" % (t, stamp)]))


class Handler(BaseHTTPRequestHandler):
    public_ip = "127.0.0.1"
    demo = False
    request_log = None
    log_lock = threading.Lock()
    database = None
    eb14 = "ok"
    eb14_text = "적용 실패"
    vlx32 = "ok"
    vlx32_keep = []
    vlx31_keep = []
    answers = {}
    vlx21_rows = []
    vlx39_rows = []
    drop_after = None
    faults = peer_faults.Faults([])
    fault = None  # the fault of the call being answered

    def log_message(self, fmt, *args):
        pass

    def answer(self, body, status=200, cut=False, content_type="text/plain; charset=euc-kr"):
        data = body.encode("cp949")
        fault, self.fault = self.fault, None
        if fault:
            # The work is over: what the script did stands, whatever becomes of its answer.
            self.faults.note(self.script, fault)
            return peer_faults.broken_answer(self, fault, data, content_type, self.faults.silence)
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data) + (100 if cut else 0)))
        self.end_headers()
        if self.drop_after is not None:
            # The server goes away in the middle of the answer.
            self.wfile.write(data[:self.drop_after])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
            return
        self.wfile.write(data)
        self.wfile.flush()
        if cut:
            self.close_connection = True

    def do_POST(self):
        self.fault = None
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("latin-1") if length else ""
        fields = urllib.parse.parse_qsl(body, keep_blank_values=True, encoding="utf-8")
        if self.request_log:
            line = "POST %s keys=%s cookie=%s" % (
                self.path, ",".join(k for k, _ in fields), self.headers.get("Cookie", ""))
            with self.log_lock, open(self.request_log, "a", encoding="latin-1", errors="replace") as log:
                log.write(line + "\n")
        path = self.path.split("?", 1)[0]
        v = dict(fields)
        if (path == "/veltocmskr/web_velto/vb_login.php" and v.get("login_id") and v.get("login_pw")
                and v.get("usepage") == "vb_law_print"):
            search = dict(urllib.parse.parse_qsl(body, keep_blank_values=True, encoding="cp949"))
            self.send_page(self.gift_print_page(v["login_id"], v.get("rep_inx", ""), search.get("search_field", ""),
                                                search.get("search_text", "")),
                           "VELTOSESS=s%s; Path=/" % abs(hash(v["login_id"])))
            return
        if path == "/veltocmskr/web_velto/vb_login.php" and v.get("login_id") and v.get("login_pw"):
            data = demo_page("전자세금계산서", "<p>%s 전자세금계산서 발행(모듈)</p>" % html_escape(v["login_id"]))
            self.send_page(data, "VELTOSESS=s%s; Path=/" % abs(hash(v["login_id"])))
            return
        if path == "/veltocmskr/web_velto/logout.php":
            self.send_page(demo_page("로그아웃", "<p>로그아웃 되었습니다.</p>"), "VELTOSESS=; Path=/; Max-Age=0")
            return
        self.answer("", status=404)

    def send_page(self, html, cookie):
        data = html.encode("cp949")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=euc-kr")
        self.send_header("Set-Cookie", cookie)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.request_log:
            with self.log_lock, open(self.request_log, "a", encoding="latin-1") as log:
                log.write(self.path + "\n")
        path = self.path.split("?", 1)[0]
        query = query_of(self.path)
        self.script = path.rsplit("/", 1)[-1]
        self.fault = self.faults.take(self.script)
        if self.fault in peer_faults.BEFORE_WORK:
            fault, self.fault = self.fault, None
            self.faults.note(self.script, fault)
            if fault == "reset":
                return peer_faults.reset(self)
            return self.answer(FAILURE_TEXTS.get(self.script, APPLY_FAILURE))
        if path == "/web_velto/agree_img_compressor_vb.php":
            return self.answer(demo_page("이미지 크기 줄이기", "<p>사진을 올리면 300KB 미만으로 줄여 드립니다.</p>"),
                               content_type="text/html; charset=euc-kr")
        if path == "/html/af_viewer.html":
            v = values(query, "utf-8")
            comid, afn = v.get("comid", [""])[0], v.get("afn", [""])[0]
            return self.answer(demo_page("동의자료 보기 %s / %s" % (comid, afn), "<p>%s</p>" % html_escape(afn)),
                               content_type="text/html; charset=euc-kr")
        if path == "/dornkelt/cs_load/ipcheck.php":
            return self.answer(self.public_ip)
        # The outside sites of the demo (product site, tax service, KFTC, EDI, card gateway):
        # a local page of their own in place of the real one.
        site = path.split("/")[2] if path.startswith("/demo/") and path.count("/") >= 2 else ""
        if self.demo and (site in DEMO_SITES or path == "/cms2/checkCardInfo.tb"):
            title = DEMO_SITES.get(site, "카드 승인내역 조회")
            return self.answer(demo_page(title + " (데모)", "<p>데모에서는 이 사이트 대신 이 페이지가 열립니다.</p>"),
                               content_type="text/html; charset=euc-kr")
        if path == "/dornkelt/dorn_board/notice_vlx.php" and self.demo:
            no = values(query, "cp949").get("no", [""])[0]
            subject, text = DEMO_NOTICES.get(no, ("공지사항", "지운 공지입니다."))
            return self.answer(demo_page(subject, "<p>%s</p>" % html_escape(text)),
                               content_type="text/html; charset=euc-kr")
        if path == "/dornkelt/dorn_board/member_board.php" and self.demo:
            act = values(query, "cp949").get("act", [""])[0]
            title, rows = DEMO_BOARDS.get(act, ("게시판", []))
            cells = "".join("<tr><td>%s</td><td>%s</td><td>%s</td></tr>" % (no, html_escape(t), day)
                            for no, t, day in rows)
            table = ("<table border=\"1\" cellpadding=\"4\" style=\"border-collapse: collapse\">"
                     "<tr><th>번호</th><th>제목</th><th>등록일</th></tr>%s</table>" % cells)
            return self.answer(demo_page(title, table), content_type="text/html; charset=euc-kr")
        if path == "/upgrade/xlsbundleform.xls" and self.demo:
            template = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "db", "demo",
                                    "xlsbundleform.xls")
            with open(template, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/vnd.ms-excel")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            return None
        if path == "/dornkelt/dorn_board/notice_vlx.php":
            no = values(query, "cp949").get("no", [""])[0]
            page = "<html><body><h1>공지사항 %s</h1><p>공지 내용입니다.</p></body></html>" % no
            return self.answer(page, content_type="text/html; charset=euc-kr")
        script = self.script
        if script in self.answers:
            said = self.answers[script]
            if said == "silent":
                self.close_connection = True
                self.connection.shutdown(2)
                return None
            if said == "status500":
                return self.answer("Internal Server Error", status=500)
            return self.answer(said)
        if path == "/dornkelt/cs_load/bill_exp00_sumpay.php":
            return self.gift_run_script(query)
        if path == "/dornkelt/etc_load/gifttax_ordinance_all.htm":
            return self.answer(ORDINANCE_HELP_PAGE, content_type="text/html; charset=euc-kr")
        if path == "/cashmail/cashsendmail.php":
            return self.cashsendmail_script(query)
        if path == "/cashmail/cashenv.php":
            return self.cashenv_script(query)
        if path == "/dornkelt/cashmail/startopenset.php":
            return self.bill_page(query)
        if path == "/dornkelt/cs_load/updatevlx21_upg.php":
            return self.vlx21_script(values(query, "cp949"))
        if path == "/dornkelt/cs_load/updatevlx1_upg.php":
            return self.vlx1_script(values(query, "cp949"))
        if path == "/dornkelt/cs_load/updatevlx2.php":
            return self.vlx2_script(values(query, "cp949"))
        if path == "/dornkelt/cs_load/updatevlx9_EBver_upg1.php":
            return self.eb22_script(values(query, "cp949"))
        if path == "/dornkelt/cs_load/updatevlx39.php":
            return self.vlx39_script(values(query, "cp949"))
        if path == "/dornkelt/cs_load/updatevlx30.php":
            return self.vlx30_script(values(query, "cp949"))
        if path == "/dornkelt/cs_load/updatevlx8_EBver_upg1.php":
            return self.eb14_script(values(query, "cp949"))
        if path == "/dornkelt/cs_load/updatevlx32.php":
            return self.vlx32_script(values(query, "cp949"))
        if path == "/dornkelt/cs_load/updatevlx31.php":
            return self.vlx31_script(values(query, "cp949"))
        if path == "/dornkelt/cs_load/selectvlx0.php":
            return self.selectvlx0_script(values(query, "cp949"))
        if path in ("/dornkelt/cs_load/updatevlx40.php", "/dornkelt/cs_load/updatevlx41.php"):
            return self.text_batch_script(path.endswith("40.php"), values(query, "cp949"))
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


    def gift_run_script(self, query):
        keys, v = ordered_fields(query)
        if (keys != GIFT_KEYS or "&n2=(" not in query
                or not fields_match(v, loginid=r"\d+", rundate=r"(\d\d-\d\d-\d\d){2}", savedate=r"\d{8}",
                                    savetxt=r"(\d)(\d)\2\].+", n0=r"[01]", n1=r"[01]", n5=r"[01]",
                                    n2=r"\([123](,[123])*\)", real=r"\d{12}")):
            return self.answer("잘못된 요청입니다.")
        savetxt = v["savetxt"]
        client_db = "kelt_%d" % int(v["loginid"])
        first, last = v["rundate"][:8], v["rundate"][8:]
        try:
            if v["n1"] == "1":
                self.database.run(
                    "UPDATE %s.pay_pross SET bill_div = '0' WHERE bill_div = '6' AND signdate BETWEEN '%s' AND '%s';"
                    "DELETE s FROM %s.giftsubbill s JOIN %s.giftbill b ON s.rep_inx = b.giftinx "
                    "WHERE b.cre_day = '%s ~ %s'; DELETE FROM %s.giftbill WHERE cre_day = '%s ~ %s'"
                    % (client_db, first, last, client_db, client_db, first, last, client_db, first, last))
            made = apply_gift_run(self.database, client_db, first, last, v["savedate"], savetxt, v["n2"][1:-1])
        except Exception as e:  # the service's failure text
            return self.answer("기부금영수증 발행 오류: %s" % e)
        return self.answer("기부금영수증이 %d건 생성되었습니다." % made)

    def gift_print_page(self, login_id, run, field, text):
        if not re.fullmatch(r"\d+", run) or not re.fullmatch(r"[0-9A-Za-z_.-]+", login_id):
            return demo_page("기부금영수증", "<p>잘못된 요청입니다.</p>")
        where = "rep_inx = %d" % int(run)
        if field in ("out_company", "out_name", "out_no", "out_jumin", "out_address") and text:
            where += " AND %s LIKE %s" % (field, sql_text("%" + text + "%"))
        elif field == "out_key" and text:
            where += " AND out_key = %s" % sql_text(text)
        try:
            client = self.database.run("SELECT inx FROM dornsystem.admin_company WHERE id = '%s'" % login_id)
            rows = self.database.run("SELECT LPAD(subinx, 10, '0'), IFNULL(out_name, ''), IFNULL(out_company, ''), "
                                     "gift_cnt, FORMAT(gift_sum, 0), IFNULL(in_ordinance, '') FROM "
                                     "kelt_%d.giftsubbill WHERE %s ORDER BY subinx"
                                     % (int(client[0][0]), where)) if client else []
        except Exception as e:
            return demo_page("기부금영수증", "<p>%s</p>" % html_escape(str(e)))
        cells = "".join("<tr>%s</tr>" % "".join("<td>%s</td>" % html_escape(x) for x in r) for r in rows)
        table = ("<table border=\"1\" cellpadding=\"4\" style=\"border-collapse: collapse\"><tr><th>관리번호</th>"
                 "<th>고객명</th><th>상호</th><th>건수</th><th>금액</th><th>근거법령</th></tr>%s</table>" % cells)
        return demo_page("기부금영수증 인쇄 (%s)" % run, table)

    def cashsendmail_script(self, query):
        keys, v = ordered_fields(query)
        if (keys not in (["rxx", "cashyymm", "dbinx", "real"], ["rxx", "cashcode", "dbinx", "real"])
                or not fields_match(v, rxx=r"[01]", dbinx=r"\d+", real=r"\d{12}")):
            return self.answer("잘못된 요청입니다.")
        table = "kelt_%d.cashrender" % int(v["dbinx"])
        if "cashyymm" in v:
            if not fields_match(v, cashyymm=CRDATE):
                return self.answer("잘못된 요청입니다.")
            which = "crdate = '%s'" % v["cashyymm"]
        else:
            if not fields_match(v, cashcode=r"\d+"):
                return self.answer("잘못된 요청입니다.")
            which = "crinx = %d" % int(v["cashcode"])
        try:
            rows = self.database.run("UPDATE %s SET mailcnt = mailcnt + 1 WHERE %s AND cr9 <> ''; SELECT ROW_COUNT()"
                                     % (table, which))
        except Exception as e:  # the script's failure text
            return self.answer("메일 오류: %s" % e)
        return self.answer(rows[-1][0] if rows else "0")

    def cashenv_script(self, query):
        keys, v = ordered_fields(query)
        if keys != ["crdate", "dbinx", "real"] or not fields_match(v, dbinx=r"\d+", crdate=CRDATE):
            return self.answer("잘못된 요청입니다.")
        try:
            rows = self.database.run("SELECT COUNT(*) FROM kelt_%d.cashrender WHERE crdate = '%s'"
                                     % (int(v["dbinx"]), v["crdate"]))
        except Exception as e:  # the script's failure text
            return self.answer("청구서 준비 오류: %s" % e)
        return self.answer("정상%s" % rows[0][0])

    def bill_page(self, query):
        keys, v = ordered_fields(query)
        html = "text/html; charset=euc-kr"
        if "mycode" in v:
            lines = "".join("<p>%s</p>" % html_escape(v.get("msg%d" % i, "").replace("[줄넘김]", " "))
                            for i in range(1, 6))
            return self.answer(demo_page("청구서 미리보기", lines), content_type=html)
        if keys[:2] != ["cashcode", "dbinx"] or not fields_match(v, cashcode=r"\d+", dbinx=r"\d+"):
            return self.answer(demo_page("청구서", "<p>잘못된 요청입니다.</p>"), content_type=html)
        client = int(v["dbinx"])
        try:
            bill = self.database.run("SELECT cryymm, cr1, cr2, cr3, cr4, cr5, cr6, cr7, cr9 FROM "
                                     "kelt_%d.cashrender WHERE crinx = %d" % (client, int(v["cashcode"])))
            title = self.database.run("SELECT title1, title2, title3, title4 FROM dornsystem.cash_title "
                                      "WHERE prg_code = %d ORDER BY inx DESC LIMIT 1" % client)
        except Exception as e:
            return self.answer(demo_page("청구서", "<p>%s</p>" % html_escape(str(e))), content_type=html)
        if not bill:
            return self.answer(demo_page("청구서", "<p>청구서가 없습니다.</p>"), content_type=html)
        b = bill[0]
        t = title[0] if title else ["청구서", "", "", ""]
        cells = [("발행년월", b[0]), ("상호(고객명)", b[1]), ("사업자(주민)번호", b[2]), ("전월미납", b[3]),
                 ("당월요금", b[4]), ("총 청구금액", b[5]), ("납부일", b[6]), ("입금계좌", b[7]), ("이메일", b[8])]
        rows = "".join("<tr><th>%s</th><td>%s</td></tr>" % (k, html_escape(x)) for k, x in cells)
        body = ("<p>%s</p><p>%s</p><table border=\"1\" cellpadding=\"4\" style=\"border-collapse: collapse\">"
                "%s</table><p>%s</p>" % (html_escape(t[1]), html_escape(t[2]), rows,
                                         html_escape(t[3]).replace("[줄넘김]", "<br>")))
        return self.answer(demo_page(t[0], body), content_type=html)

    def vlx1_script(self, v):
        work_id = v.get("dboldid", [""])[0]
        max_count = v.get("maxcount", [""])[0]
        if not (re.fullmatch(r"\d+", work_id) and re.fullmatch(r"\d+", max_count)):
            return self.answer("실패")
        try:
            apply_vlx1(self.database, work_id, int(max_count), {k: v.get(k, [""])[0] for k, _, _ in VLX1_CHECKS})
        except Exception:  # the script's failure answer
            return self.answer("실패")
        return self.answer("")

    def applied(self, step, done="처리완료"):
        """Runs an apply step as the operator's scripts answer it: the failure's text, or done."""
        try:
            step()
        except Exception as e:  # the script's failure text
            return self.answer("적용 오류: %s" % e)
        return self.answer(done)

    def vlx2_script(self, v):
        f = script_fields(v, loginuserid=CLIENT_DB, dboldid=r"\d+", dbsw=r"[12]")
        if not f:
            return self.answer("잘못된 요청입니다.")
        return self.applied(lambda: apply_vlx2(self.database, f["loginuserid"], f["dboldid"], f["dbsw"] == "1"),
                            "업데이트 완료")

    def newpay_script(self, v, rows, demo_fill, **formats):
        """The targets scripts: the given newpay rows (member:day:amount:count), or with none in the demo our
        stand-in's."""
        f = script_fields(v, loginuserid=CLIENT_DB, **formats)
        if not f:
            return self.answer("잘못된 요청입니다.")
        client_db = f["loginuserid"]
        values_sql = []
        for item in rows:
            member, day, amount, seq = item.split(":")
            values_sql.append("(%d, '%s', %d, %d)" % (int(member), re.sub(r"[^0-9-]", "", day), int(amount),
                                                      int(seq)))

        def step():
            if values_sql:
                self.database.run("INSERT INTO %s.newpay (userinx, rep_day, firstpay, addcount) VALUES %s"
                                  % (client_db, ",".join(values_sql)))
            elif self.demo:
                demo_fill(self.database, client_db)
        return self.applied(step)

    def vlx21_script(self, v):
        return self.newpay_script(v, self.vlx21_rows, fill_demo_targets)

    def vlx39_script(self, v):
        return self.newpay_script(v, self.vlx39_rows, fill_demo_card_targets, setmonth=r"\d\d-\d\d")

    def selectvlx0_script(self, v):
        f = script_fields(v, loginuserid=CLIENT_DB, searchyear=r"\d\d")
        if not f:
            return self.answer("잘못된 요청입니다.")
        return self.applied(lambda: apply_selectvlx0(self.database, f["loginuserid"], f["searchyear"]))

    def vlx30_script(self, v):
        f = script_fields(v, loginuserid=CLIENT_DB, tablekey=r"\d+", dt1=r"\d\d-\d\d-\d\d")
        if not f:
            return self.answer("잘못된 요청입니다.")
        return self.applied(lambda: apply_vlx30(self.database, f["loginuserid"], f["tablekey"], f["dt1"]))

    def vlx31_script(self, v):
        f = script_fields(v, loginuserid=CLIENT_DB, tablekey=r"\d+")
        if not f:
            return self.answer("잘못된 요청입니다.")
        return self.applied(lambda: apply_vlx31(self.database, f["loginuserid"], f["tablekey"], self.vlx31_keep))

    def file_script(self, v, apply, done):
        """The EB14 and EB22 apply scripts: one applied file of a day (yymmdd)."""
        f = script_fields(v, loginuserid=CLIENT_DB, dboldid=r"\d+", fileday=r"\d{6}")
        if not f:
            return self.answer("잘못된 요청입니다.")
        return self.applied(lambda: apply(self.database, f["loginuserid"], f["dboldid"], f["fileday"]), done)

    def eb22_script(self, v):
        return self.file_script(v, apply_eb22, "처리완료")

    def cut_short(self, mode):
        """The peer's failure plays: a dropped connection or a server error; None for neither."""
        if mode == "silent":
            self.close_connection = True
            self.connection.shutdown(2)
            return True
        if mode == "status500":
            self.answer("Internal Server Error", status=500)
            return True
        return None

    def vlx32_script(self, v):
        if self.cut_short(self.vlx32):
            return None
        f = script_fields(v, loginuserid=CLIENT_DB, tablekey=r"\d+")
        if not f:
            return self.answer("잘못된 요청입니다.")
        if self.vlx32 == "late":
            apply_vlx32(self.database, f["loginuserid"], f["tablekey"], self.vlx32_keep)
            time.sleep(self.vlx32_late)
            return self.answer("처리완료")
        return self.applied(lambda: apply_vlx32(self.database, f["loginuserid"], f["tablekey"], self.vlx32_keep),
                            "" if self.vlx32 == "empty" else "처리완료")

    def text_batch_script(self, apply, v):
        f = script_fields(v, dbname=r"\d+", runfilecode=r"\d+")
        if not f:
            return self.answer("잘못된 요청입니다.")
        return self.applied(lambda: (apply_vlx40 if apply else apply_vlx41)(
            self.database, "kelt_%d" % int(f["dbname"]), f["runfilecode"]))

    def eb14_script(self, v):
        if self.cut_short(self.eb14):
            return None
        if self.eb14 == "fail":
            return self.answer(self.eb14_text)
        return self.file_script(v, apply_eb14, "")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port-file")
    p.add_argument("--lifetime", type=float, default=120.0)
    p.add_argument("--public-ip", default="127.0.0.1")
    p.add_argument("--demo", action="store_true")
    p.add_argument("--request-log")
    p.add_argument("--db-settings", default=os.environ.get("VELTO_INSTALL_SETTINGS", ""))
    p.add_argument("--eb14", choices=["ok", "fail", "status500", "silent"], default="ok")
    p.add_argument("--eb14-text", default="적용 실패")
    p.add_argument("--vlx32", choices=["ok", "empty", "status500", "silent", "late"], default="ok")
    p.add_argument("--vlx32-late", type=float, default=5.0)
    p.add_argument("--vlx32-keep", default="")
    p.add_argument("--vlx31-keep", default="")
    p.add_argument("--answer", action="append", default=[])
    p.add_argument("--vlx21-rows", default="")
    p.add_argument("--vlx39-rows", default="")
    p.add_argument("--drop-after", type=int)
    p.add_argument("--fault", action="append", default=[])
    p.add_argument("--fault-silence", type=float, default=30.0)
    p.add_argument("--fault-log")
    p.add_argument("--after-work", action="append", default=[])
    a = p.parse_args()
    Handler.public_ip = a.public_ip
    Handler.demo = a.demo
    Handler.request_log = a.request_log
    Handler.database = Database(a.db_settings)
    Handler.eb14 = a.eb14
    Handler.eb14_text = a.eb14_text
    Handler.vlx32 = a.vlx32
    Handler.vlx32_late = a.vlx32_late
    Handler.vlx32_keep = [k for k in a.vlx32_keep.split(",") if k.strip()]
    Handler.vlx31_keep = [k for k in a.vlx31_keep.split(",") if k.strip()]
    Handler.answers = dict(item.split("=", 1) for item in a.answer)
    Handler.vlx21_rows = [r for r in a.vlx21_rows.split(",") if r.strip()]
    Handler.vlx39_rows = [r for r in a.vlx39_rows.split(",") if r.strip()]
    Handler.drop_after = a.drop_after
    after_work = [item.replace("=silent", "=hangup") for item in a.after_work]
    Handler.faults = peer_faults.Faults(a.fault, a.fault_silence, a.fault_log,
                                        [f for f in peer_faults.FAULTS if f != "refuse"], every_call=after_work)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    port = server.server_address[1]
    announce_port(port, a.port_file)
    end_after(a.lifetime)
    server.serve_forever(poll_interval=0.2)


if __name__ == "__main__":
    main()
