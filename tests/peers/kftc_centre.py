#!/usr/bin/env python3
"""The simulated KFTC centre behind our module link (tests and tools/run.sh).

Listens on 127.0.0.1 only; prints its port as the first line of standard
output (and writes it to --port-file), stops by itself after --lifetime
seconds. Every module routine is one POST /cp/<routine> with the form fields
session and a1..an (the routine's inputs in argument order, UTF-8) and, for a
send, file (base64); the answer is JSON {result, error, out[], file, session}.

  --state DIR        where the sent and result files are kept (inspection only)
  --scenario FILE    institutions, accounts, EB11 applications, notices (JSON)
  --auto N           process what is due every N seconds
  --today YYYYMMDD   the centre's date at start (default: the PC's)
  --demo             answer a sent file at the next processing whatever its
                     processing date (an EB22 before its withdrawal date),
                     its result dated the day it was answered
  --drop-after N     answer a routine with only the first N bytes of its answer
                     (the full length announced), then drop the connection
  --drop-for NAME    only that routine is cut so (every routine without it)
  --fault ROUTINE=FAULT  (repeatable) breaks the answer of the routine's first
                     call; the calls after it are answered as usual. The faults
                     of tests/peers/peer_faults.py: reset, drop, cut, timeout,
                     status500 (the routine's work done or not, as there),
                     error (the centre's refusal 30, nothing done) and refuse
                     (status 400, nothing done). Every faulted call counts in
                     the state's calls.
  --fault-silence S  how long the fault timeout stays silent (default 30)
  --fault-log FILE   a line "<routine> <fault>" for each faulted call once its
                     work is over, before its broken answer

Control: POST /control/process (process what is due), POST /control/clock
(field date=YYYYMMDD), GET /control/state (the state, no password in it).
The centre's own codes and the fields it fills where the module's contract
leaves them open are listed in tests/peers/README.
"""
import argparse
import base64
import datetime
import json
import os
import re
import secrets
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs

import peer_faults
from peer_start import announce_port, end_after

ENC = "cp949"

# Result codes of the centre (tests/peers/README).
OK = 0
ALREADY_SENT = 8
BAD_INSTITUTION = 11
BAD_PASSWORD = 12
BAD_PARTNER = 13
NO_SESSION = 15
UNKNOWN_FILE = 21
NOT_CANCELLABLE = 22
NOT_RECEIVABLE = 23
NOT_EB22 = 24
BAD_REQUEST = 30
EVIDENCE_REFUSED = 31
UNKNOWN_REQUEST = 32

TEXTS = {
    BAD_INSTITUTION: "등록되지 않은 이용기관입니다.",
    BAD_PASSWORD: "이용기관 비밀번호가 일치하지 않습니다.",
    BAD_PARTNER: "제휴사 식별자가 올바르지 않습니다.",
    NO_SESSION: "세션이 종료되었습니다. 다시 접속하여 주십시오.",
    UNKNOWN_FILE: "해당 파일의 송수신 내역이 없습니다.",
    NOT_CANCELLABLE: "처리된 파일은 송신취소할 수 없습니다.",
    NOT_RECEIVABLE: "수신할 수 없는 파일입니다.",
    NOT_EB22: "출금결과 파일이 아닙니다.",
    BAD_REQUEST: "요청 형식이 올바르지 않습니다.",
    EVIDENCE_REFUSED: "동의자료를 접수할 수 없습니다.",
    UNKNOWN_REQUEST: "요청 내역이 없습니다.",
}

# A bank's answer to a line whose bank code or account number is no account at all.
INVALID_ACCOUNT = "0011"
# The demo's answer to a line it fails by its rule: funds short.
FUNDS_SHORT = "0014"
# Refused lines with these codes carry no failure fee (the file list counts them the same way).
NO_FEE_CODES = {"A012", "0011", "0096", "0061", "0062", "0068", "0075", "0081", "0087", "0088", "0089", "0090",
                "0098", "9999"}

RECORD_LENGTH = {"EB11": 120, "EB12": 120, "EB13": 120, "EB14": 120, "EB21": 150, "EB22": 150}
NAME = re.compile(r"^E[A-Z][0-9]{6}$")
PARTNER = re.compile(r"^[A-Z]{4}[0-9]{6}$")


def pad(text, width, fill=b" "):
    raw = text.encode(ENC) if isinstance(text, str) else text
    return raw[:width].ljust(width, fill)


def num(value, width):
    return str(int(value)).rjust(width, "0")[-width:].encode()


def field(record, start, length):
    return record[start - 1:start - 1 + length].decode(ENC, "replace")


class Centre:
    def __init__(self, scenario, state_dir, today, demo=False):
        self.lock = threading.RLock()
        self.state_dir = state_dir
        self.today = today
        self.demo = demo
        self.institutions = {i["code"]: i for i in scenario.get("institutions", [])}
        self.accounts = scenario.get("accounts", [])
        self.notices = scenario.get("notices", [])
        self.applications = scenario.get("eb11", [])
        self.holidays = set(scenario.get("holidays", []))
        # "today" in an application's date is the centre's date at start.
        for app in self.applications:
            if app.get("date") == "today":
                app["date"] = today
        self.sessions = {}
        self.sent = []     # request files handed over
        self.results = []  # result files waiting to be (or already) received
        self.calls = []    # routine names, in order
        self.evidence = [] # evidence files taken by the real-time services
        self.requests = {} # real-time requests by their key

    # -- bookkeeping -------------------------------------------------------
    def save(self, folder, name, date, data):
        if not self.state_dir:
            return
        path = os.path.join(self.state_dir, folder)
        os.makedirs(path, exist_ok=True)
        with open(os.path.join(path, "%s_%s" % (name, date)), "wb") as f:
            f.write(data)

    def now_stamp(self):
        return self.today + datetime.datetime.now().strftime("%H%M%S")

    @staticmethod
    def invalid_account(bank, account):
        """A bank field that is no bank's code ("0000000", not digits) or an account that is
        blank or not digits: no bank can withdraw from it or register it."""
        bank = bank.strip()
        account = account.strip()
        return (len(bank) != 7 or not bank.isdigit() or bank[:3] == "000"
                or not account or not account.isdigit())

    def next_business_day(self, date):
        """The first day after date (YYYYMMDD) that is neither a Saturday, a Sunday nor a
        holiday of the scenario, as the program counts business days."""
        day = datetime.date(int(date[:4]), int(date[4:6]), int(date[6:8]))
        while True:
            day += datetime.timedelta(days=1)
            if day.weekday() < 5 and day.strftime("%Y%m%d") not in self.holidays:
                return day.strftime("%Y%m%d")

    def withdrawal_outcome(self, seq, bank, account, amount):
        """What the bank answers a withdrawal line: the scenario's outcome of the account;
        in the demo, an account the scenario does not name by the line's number: the
        third, sixth ... line fails (funds short), the second, fifth ... is half withdrawn,
        the others in full."""
        if self.invalid_account(bank, account):
            return "N" + INVALID_ACCOUNT
        known = self.account(bank, account)
        if known or not self.demo:
            return known.get("withdrawal", "ok")
        if seq % 3 == 0:
            return "N" + FUNDS_SHORT
        # Half of the request; a request of one won goes in full.
        return "P%d" % (amount // 2) if seq % 3 == 2 and amount > 1 else "ok"

    def account(self, bank, account):
        bank = bank.strip()[:3]
        account = account.strip()
        for a in self.accounts:
            if a.get("bank", "")[:3] == bank and a.get("account", "").strip() == account:
                return a
        return {}

    def state(self):
        with self.lock:
            strip = lambda f: {k: v for k, v in f.items() if k != "data"}
            return {
                "today": self.today,
                "institutions": [{"code": i["code"], "partner": i.get("partner", ""),
                                  "monthLimit": i.get("monthLimit", 0)} for i in self.institutions.values()],
                "sessions": len(self.sessions),
                "sent": [strip(f) for f in self.sent],
                "results": [strip(f) for f in self.results],
                "calls": list(self.calls),
                "evidence": list(self.evidence),
                "requests": [dict(r, key=k) for k, r in self.requests.items()],
            }

    # -- checks of a request file -----------------------------------------
    def check(self, name, data, institution):
        kind = name[:4]
        size = RECORD_LENGTH.get(kind)
        if kind == "EI13":
            return "" if data else "빈 파일입니다."
        if size is None:
            return "송신할 수 없는 파일 종류입니다."
        if not data or len(data) % size:
            return "레코드 길이 오류입니다."
        records = [data[i:i + size] for i in range(0, len(data), size)]
        if records[0][:1] != b"H" or records[-1][:1] != b"T" or any(r[:1] != b"R" for r in records[1:-1]):
            return "레코드 구성 오류입니다."
        if field(records[0], 10, 10).strip() != institution:
            return "이용기관코드 불일치입니다."
        if field(records[0], 20, 8) != name:
            return "헤더의 파일명이 다릅니다."
        lines = records[1:-1]
        if not field(records[-1], 28, 8).isdigit() or int(field(records[-1], 28, 8)) != len(lines):
            return "트레일러 건수 불일치입니다."
        if kind == "EB21":
            total = sum(int(field(r, 43, 13) or 0) for r in lines if field(r, 43, 13).isdigit())
            if not field(records[-1], 44, 13).isdigit() or int(field(records[-1], 44, 13)) != total:
                return "트레일러 합계금액 불일치입니다."
        return ""

    def processing_date(self, name, data):
        # The header's YYMMDD; an EI13 (no such header) takes the centre's year.
        if name[:4] != "EI13" and len(data) >= 33:
            yymmdd = field(data, 28, 6)
            if yymmdd.isdigit():
                return "20" + yymmdd
        return self.today[:4] + name[4:8]

    # -- processing ----------------------------------------------------------
    def process(self):
        with self.lock:
            for f in self.sent:
                if f["state"] != "sent" or f["flag"] == "Y" or (f["date"] > self.today and not self.demo):
                    continue
                f["state"] = "processed"
                kind = f["name"][:4]
                if kind == "EB13":
                    self.publish("EB14", f, self.answer_eb13(f))
                elif kind == "EB21":
                    self.publish("EB22", f, self.answer_eb21(f))
                elif kind == "EB12":
                    for r in self.results:
                        if r["name"] == "EB11" + f["name"][4:8] and r["institution"] == f["institution"]:
                            r["answered"] = "완료"
            for app in self.applications:
                if app.get("published") or app.get("date", "99999999") > self.today:
                    continue
                app["published"] = True
                data = self.make_eb11(app)
                self.results.append({
                    "name": "EB11" + app["date"][4:8], "date": app["date"], "institution": app["institution"],
                    "status": "06", "data": data, "size": len(data), "total": len(app.get("records", [])),
                    "amount": 0, "partCount": 0, "partAmount": 0, "expiry": app.get("expiry", "99999999"),
                    "received": "", "sentTime": self.now_stamp(), "answered": ""})
            for r in self.results:
                if r["name"].startswith("EB11") and r["status"] == "06" and r["expiry"] < self.today:
                    r["status"] = "09"

    def publish(self, kind, request, data):
        records = self.records(data, RECORD_LENGTH[kind])
        lines = records[1:-1]
        failed = [r for r in lines if field(r, 69 if kind == "EB22" else 92, 1) == "N"]
        fee_failed = [r for r in failed if kind == "EB22" and field(r, 70, 4) not in NO_FEE_CODES]
        part = [r for r in lines if kind == "EB22" and field(r, 69, 1) == "P"]
        # A result's total is what its request asked for, as the file list and the deposit
        # notice count it; a partial line's amount is only the part withdrawn.
        asked = self.records(request["data"], RECORD_LENGTH["EB21"])[1:-1] if kind == "EB22" else []
        amount = sum(int(field(r, 43, 13)) for r in asked if field(r, 43, 13).isdigit())
        # In the demo a result answered before its date is dated the day it was answered,
        # so that it stands in the receive list of today.
        date = min(request["date"], self.today) if self.demo else request["date"]
        result = {
            "name": kind + request["name"][4:8], "date": date, "requestDate": request["date"],
            "institution": request["institution"],
            "status": "06", "data": data, "size": len(data), "total": len(lines), "amount": amount,
            "partCount": len(part), "partAmount": sum(int(field(r, 43, 13)) for r in part),
            "failed": len(failed), "feeFailed": len(fee_failed),
            "withdrawn": sum(int(field(r, 43, 13)) for r in lines if r not in failed) if kind == "EB22" else 0,
            "expiry": "99999999", "received": "", "sentTime": self.now_stamp(),
            "answered": ""}
        self.results.append(result)
        self.save("results", result["name"], result["date"], data)

    @staticmethod
    def records(data, size):
        return [data[i:i + size] for i in range(0, len(data), size)]

    @staticmethod
    def evidence_count(data):
        """The evidence files an EI13 holds, as its trailer block counts them (0 without one)."""
        trailer = data[-1024:] if len(data) >= 2048 and len(data) % 1024 == 0 else b""
        count = field(trailer, 36, 7) if trailer[:15] == b"AE1112339999999" else ""
        return int(count) if count.isdigit() else 0

    def answer_eb13(self, f):
        out = []
        for r in self.records(f["data"], 120):
            kind = r[:1]
            if kind == b"H" or kind == b"T":
                r = r[:19] + b"EB14" + r[23:]
            elif kind == b"R":
                bank, account = field(r, 47, 7), field(r, 54, 16)
                outcome = ("N" + INVALID_ACCOUNT if self.invalid_account(bank, account)
                           else self.account(bank, account).get("registration", "ok"))
                flag, code = (b"N", pad(outcome[1:], 4)) if outcome.startswith("N") else (b"Y", b"0000")
                r = r[:91] + flag + code + r[96:]
            out.append(r)
        return b"".join(out)

    def answer_eb21(self, f):
        out = []
        done_count = 0
        done_amount = 0
        for r in self.records(f["data"], 150):
            kind = r[:1]
            if kind == b"H":
                r = r[:19] + b"EB22" + r[23:]
            elif kind == b"R":
                seq = int(field(r, 2, 8)) if field(r, 2, 8).isdigit() else 0
                amount = int(field(r, 43, 13))
                outcome = self.withdrawal_outcome(seq, field(r, 20, 7), field(r, 27, 16), amount)
                if outcome.startswith("N"):
                    r = r[:68] + b"N" + pad(outcome[1:], 4) + r[73:]
                elif outcome.startswith("P"):
                    # A partial line carries the withdrawn part as its amount.
                    part = min(amount, int(outcome[1:] or 0))
                    r = r[:42] + num(part, 13) + r[55:68] + b"P" + b"0000" + r[73:]
                    done_count += 1
                    done_amount += part
                else:
                    r = r[:68] + b" " + b"0000" + r[73:]
                    done_count += 1
                    done_amount += amount
            elif kind == b"T":
                r = r[:19] + b"EB22" + r[23:56] + num(done_count, 8) + num(done_amount, 13) + r[77:]
            out.append(r)
        return b"".join(out)

    def make_eb11(self, app):
        org = app["institution"]
        date = app["date"]
        name = "EB11" + date[4:8]
        recs = [pad(b"H" + b"0" * 8 + pad(org, 10) + name.encode() + date[2:].encode(), 120)]
        for i, a in enumerate(app.get("records", []), 1):
            r = (b"R" + num(i, 8) + pad(org, 10) + date[2:].encode() + pad(a.get("kind", "1"), 1)
                 + pad(a.get("payer", ""), 20) + pad(a.get("bank", "")[:3] + "0000", 7) + pad(a.get("account", ""), 16)
                 + pad(a.get("holder", ""), 16) + pad(a.get("marker", ""), 4) + b"  " + b" " * 6
                 + pad(a.get("phone", ""), 12) + pad(a.get("channel", "1"), 1))
            recs.append(pad(r, 120))
        n = len(recs) - 1
        new = sum(1 for a in app.get("records", []) if a.get("kind", "1") == "1")
        trailer = (b"T" + b"9" * 8 + pad(org, 10) + name.encode() + num(n, 8) + num(new, 8) + num(0, 8)
                   + num(n - new, 8) + num(0, 8))
        trailer = pad(trailer, 110) + pad(app.get("mac", "MAC0000001"), 10)
        recs.append(trailer)
        return b"".join(recs)

    # -- routines ----------------------------------------------------------------
    def routine(self, name, form):
        a = lambda i: form.get("a%d" % i, [""])[0]
        with self.lock:
            self.calls.append(name)
            if name == "CP_CMSInit":
                inst = self.institutions.get(a(2).strip())
                if inst is None:
                    return self.fail(BAD_INSTITUTION)
                if a(3).strip() != inst.get("password", "").strip():
                    return self.fail(BAD_PASSWORD)
                if not PARTNER.match(a(5)) or (inst.get("partner") and a(5) != inst["partner"]):
                    return self.fail(BAD_PARTNER)
                token = secrets.token_hex(16)
                self.sessions[token] = inst["code"]
                return {"result": OK, "error": "", "out": [0, ""], "session": token}
            institution = self.sessions.get(form.get("session", [""])[0])
            if institution is None:
                return self.fail(NO_SESSION)
            if name == "CP_CMSLogout":
                self.sessions.pop(form.get("session", [""])[0], None)
                return self.ok([])
            handler = getattr(self, "r_" + name[3:], None)
            if handler is None:
                return self.fail(BAD_REQUEST)
            return handler(institution, a, form)

    @staticmethod
    def ok(out, **extra):
        answer = {"result": OK, "error": "", "out": out}
        answer.update(extra)
        return answer

    @staticmethod
    def fail(code, text=None):
        return {"result": code, "error": text or TEXTS.get(code, ""), "out": []}

    def month_used(self, institution):
        month = self.today[:6]
        return sum(f["amount"] for f in self.sent
                   if f["institution"] == institution and f["name"].startswith("EB21") and f["state"] != "cancelled"
                   and f["flag"] != "Y" and f["date"][:6] == month)

    def r_MonthLimitReq(self, institution, a, form):
        limit = int(self.institutions[institution].get("monthLimit", 0))
        return self.ok([str(limit), str(max(0, limit - self.month_used(institution)))])

    def r_CMSNotice(self, institution, a, form):
        fields = []
        for n in self.notices:
            fields += [n.get("date", ""), n.get("title", ""), n.get("body", ""), n.get("kind", "")]
        return self.ok([len(self.notices), 0, "|".join(fields)])

    def mine(self, files, institution, a):
        return [f for f in files if f["institution"] == institution and a(2) <= f["date"] <= a(3)]

    def r_GetCnfResultSendFile(self, institution, a, form):
        fields = []
        rows = self.mine(self.sent, institution, a)
        for f in rows:
            text = "취소처리" if f["state"] == "cancelled" else ("완료" if f["state"] == "processed" else "처리중")
            if f["flag"] == "Y":
                text = "재 전송요 (검증 오류)"
            fields += [f["name"], f["name"][:4], text, f["total"], f["amount"], f["total"], f["amount"], 0, 0,
                       f["flag"], f["message"], f["sentTime"]]
        return self.ok([len(rows), 0, "|".join(str(x) for x in fields)])

    def r_GetCancelFileCnf(self, institution, a, form):
        rows = [f for f in self.mine(self.sent, institution, a) if f["state"] == "sent" and f["flag"] != "Y"]
        fields = []
        for f in rows:
            fields += [f["name"], f["name"][:4] + "/" + f["name"], f["date"], f["size"], 1, f["total"], f["amount"],
                       f["total"], f["amount"], f["sentTime"]]
        return self.ok([len(rows), 0, "|".join(str(x) for x in fields)])

    def recv_fields(self, f, reverse):
        if reverse:
            return [f["name"], f["name"][:4] + "/" + f["name"], f["date"], f["size"], f["status"], f["total"],
                    f["amount"], f["total"] - f.get("failed", 0), f["amount"], f["sentTime"]]
        return [f["name"], f["name"][:4] + "/" + f["name"], f["date"], f["size"], f["status"], f["total"],
                f["amount"], f["partCount"], f["partAmount"], f["received"]]

    def r_GetRecvFileContents(self, institution, a, form):
        kind = a(4)
        rows = self.mine(self.results, institution, a)
        if kind == "M":
            rows = [f for f in rows if f["status"] == "06"]
        elif kind == "E":
            rows = [f for f in rows if f["status"] == "09"]
        fields = []
        for f in rows:
            fields += self.recv_fields(f, False)
        return self.ok([len(rows), 0, "|".join(str(x) for x in fields)])

    def r_GetReverseRecvFileCnf(self, institution, a, form):
        rows = [f for f in self.mine(self.results, institution, a) if f["status"] == "08"]
        fields = []
        for f in rows:
            fields += self.recv_fields(f, True)
        return self.ok([len(rows), 0, "|".join(str(x) for x in fields)])

    def r_SendCMSFile(self, institution, a, form):
        name = a(1)
        try:
            data = base64.b64decode(form.get("file", [""])[0], validate=True)
        except ValueError:
            return self.fail(BAD_REQUEST)
        if not NAME.match(name):
            return self.fail(BAD_REQUEST)
        date = self.processing_date(name, data)
        for f in self.sent:
            if f["institution"] == institution and f["name"] == name and f["date"] == date \
                    and f["state"] != "cancelled" and f["flag"] != "Y":
                if name.startswith("EB12") and f["state"] == "processed":
                    return self.fail(ALREADY_SENT, "분해 조립이 완료되었습니다.")
                return self.fail(ALREADY_SENT, "파일이 이미 송신되었습니다.")
        message = self.check(name, data, institution)
        lines = self.records(data, RECORD_LENGTH[name[:4]])[1:-1] if name[:4] in RECORD_LENGTH and not message else []
        amount = sum(int(field(r, 43, 13)) for r in lines) if name.startswith("EB21") else 0
        # An EI13 counts its evidence files, as the record files count their lines.
        total = self.evidence_count(data) if name.startswith("EI13") and not message else len(lines)
        self.sent.append({"name": name, "date": date, "institution": institution, "data": data, "size": len(data),
                          "state": "sent", "flag": "Y" if message else "N", "message": message,
                          "total": total, "amount": amount, "sentTime": self.now_stamp()})
        self.save("sent", name, date, data)
        return self.ok([""])

    def r_GetResultSendFile(self, institution, a, form):
        for f in reversed(self.sent):
            if f["institution"] == institution and f["name"] == a(3) and f["date"] == a(2):
                limit = int(self.institutions[institution].get("monthLimit", 0))
                remaining = max(0, limit - self.month_used(institution))
                text = "재 전송요 (검증 오류)" if f["flag"] == "Y" else (
                    "완료" if f["state"] == "processed" else "처리중")
                fields = [remaining, f["name"], f["name"][:4], text, f["total"], f["amount"], f["total"], f["amount"],
                          0, 0, f["flag"], f["message"], f["sentTime"]]
                return self.ok([0, "|".join(str(x) for x in fields)])
        return self.fail(UNKNOWN_FILE)

    def r_CancelSendFile(self, institution, a, form):
        for f in reversed(self.sent):
            if f["institution"] == institution and f["name"] == a(3) and f["date"] == a(2) \
                    and f["state"] != "cancelled":
                if f["state"] != "sent":
                    return self.fail(NOT_CANCELLABLE)
                f["state"] = "cancelled"
                return self.ok(["취소완료"])
        return self.fail(UNKNOWN_FILE)

    def result_file(self, institution, name, date):
        for f in self.results:
            if f["institution"] == institution and f["name"] == name and f["date"] == date:
                return f
        return None

    def hand_over(self, f):
        f["status"] = "08"
        f["received"] = self.now_stamp()
        return self.ok([f["size"], ""], file=base64.b64encode(f["data"]).decode())

    def r_GetCMSFile(self, institution, a, form):
        f = self.result_file(institution, a(1), a(2))
        if f is None:
            return self.fail(UNKNOWN_FILE)
        if f["status"] == "09":
            return self.fail(NOT_RECEIVABLE)
        return self.hand_over(f)

    def r_GetExpiredCMSFile(self, institution, a, form):
        f = self.result_file(institution, a(1), a(2))
        if f is None:
            return self.fail(UNKNOWN_FILE)
        if f["status"] != "09":
            return self.fail(NOT_RECEIVABLE)
        answer = self.hand_over(f)
        f["status"] = "09"
        return answer

    def r_GetReverseRecvFile(self, institution, a, form):
        f = self.result_file(institution, a(1), a(2))
        if f is None or f["status"] != "08":
            return self.fail(UNKNOWN_FILE if f is None else NOT_RECEIVABLE)
        return self.hand_over(f)

    def r_ReceiptInfoReq(self, institution, a, form):
        if not a(1).startswith("EB22"):
            return self.fail(NOT_EB22)
        for f in self.results:
            if f["institution"] == institution and f["name"] == a(1):
                inst = self.institutions[institution]
                request_date = f.get("requestDate", f["date"])
                billed = next((s for s in self.sent if s["institution"] == institution
                               and s["name"] == "EB21" + f["name"][4:8] and s["date"] == request_date), None)
                billed_count = billed["total"] if billed else f["total"]
                billed_amount = billed["amount"] if billed else f["amount"]
                done = f["total"] - f.get("failed", 0)
                fee = done * int(inst.get("fee", 0)) + f.get("feeFailed", 0) * int(inst.get("failureFee", 0))
                # The money withdrawn on the request's date is deposited the business day after.
                deposit = self.next_business_day(request_date)
                withdrawn = f.get("withdrawn", 0)
                return self.ok([inst.get("bankName", "은행"), deposit, billed_count, str(billed_amount), done,
                                str(withdrawn), str(fee), str(withdrawn - fee)])
        return self.fail(UNKNOWN_FILE)

    # -- real-time add-on services (kinds 50 name check, 51 registration, 52 cancellation) --
    @staticmethod
    def service_kind(text):
        return ord(text[0]) if text else 0

    def r_AdditionalServiceInfoReq(self, institution, a, form):
        kind = self.service_kind(a(1))
        rows = [r for r in self.requests.values()
                if r["institution"] == institution and r["kind"] == kind and r["code"]
                and a(2) <= r["date"] <= a(3)]
        fields = []
        for r in rows:
            fields += [r["date"], r["bank"], r["payer"], r["account"], r["holderId"], r["code"], r["key"]]
        return self.ok([len(rows), "|".join(fields)])

    def r_AdditionalServiceSendEimgFile(self, institution, a, form):
        if self.account(a(2), a(3)).get("evidence") == "refuse":
            return self.fail(EVIDENCE_REFUSED)
        data = form.get("file", [""])[0]
        try:
            size = len(base64.b64decode(data, validate=True)) if data else 0
        except ValueError:
            return self.fail(BAD_REQUEST)
        self.evidence.append({"institution": institution, "bank": a(2), "account": a(3), "payer": a(4),
                              "holderId": a(5), "agreed": a(6), "kind": a(7), "extension": a(8), "size": size})
        return self.ok(["접수완료"])

    def r_AdditionalServiceReq(self, institution, a, form):
        kind = self.service_kind(a(1))
        if kind not in (50, 51, 52) or not a(2) or not a(3):
            return self.fail(BAD_REQUEST)
        key = secrets.token_hex(6)
        self.requests[key] = {"key": key, "institution": institution, "kind": kind, "bank": a(2), "account": a(3),
                              "payer": a(4), "holderId": a(5), "date": self.today, "code": ""}
        return self.ok([key])

    def r_AdditionalServiceRes(self, institution, a, form):
        r = self.requests.get(a(2))
        if r is None or r["institution"] != institution or r["kind"] != self.service_kind(a(1)):
            return self.fail(UNKNOWN_REQUEST)
        account = self.account(r["bank"], r["account"])
        r["code"] = account.get("realtime", {}).get(str(r["kind"]), "0000")
        holder = account.get("holder", "") if r["kind"] == 50 else ""
        return self.ok([r["code"], holder])


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--port-file")
    p.add_argument("--lifetime", type=float, default=120.0)
    p.add_argument("--state")
    p.add_argument("--scenario")
    p.add_argument("--auto", type=float, default=0.0)
    p.add_argument("--today", default=datetime.date.today().strftime("%Y%m%d"))
    p.add_argument("--demo", action="store_true")
    p.add_argument("--drop-after", type=int)
    p.add_argument("--drop-for", action="append", default=[])
    p.add_argument("--fault", action="append", default=[])
    p.add_argument("--fault-silence", type=float, default=30.0)
    p.add_argument("--fault-log")
    a = p.parse_args()
    faults = peer_faults.Faults(a.fault, a.fault_silence, a.fault_log)

    scenario = {}
    if a.scenario:
        with open(a.scenario, encoding="utf-8") as f:
            scenario = json.load(f)
    centre = Centre(scenario, a.state, a.today, a.demo)

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass  # nothing of a request (a password included) is written anywhere

        def answer(self, status, body, routine=None):
            raw = json.dumps(body, ensure_ascii=False).encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", "application/json; charset=utf-8")
            self.send_header("Content-Length", str(len(raw)))
            self.end_headers()
            if routine is not None and a.drop_after is not None and (not a.drop_for or routine in a.drop_for):
                # The centre goes away in the middle of the answer.
                self.wfile.write(raw[:a.drop_after])
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(2)
                return
            self.wfile.write(raw)

        def call(self, routine, form):
            fault = faults.take(routine)
            if fault in peer_faults.BEFORE_WORK:
                with centre.lock:
                    centre.calls.append(routine)
                faults.note(routine, fault)
                if fault == "reset":
                    peer_faults.reset(self)
                elif fault == "refuse":
                    self.answer(400, {"error": "refused"})
                else:
                    self.answer(200, centre.fail(BAD_REQUEST))
                return
            answer = centre.routine(routine, form)
            if fault is None:
                self.answer(200, answer, routine)
                return
            faults.note(routine, fault)
            peer_faults.broken_answer(self, fault, json.dumps(answer, ensure_ascii=False).encode("utf-8"),
                                      "application/json; charset=utf-8", faults.silence)

        def do_GET(self):
            if self.path == "/control/state":
                self.answer(200, centre.state())
            else:
                self.answer(404, {"error": "not found"})

        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            form = parse_qs(self.rfile.read(length).decode("utf-8", "replace"), keep_blank_values=True)
            if self.path == "/control/process":
                centre.process()
                self.answer(200, {"result": 0})
            elif self.path == "/control/clock":
                date = form.get("date", [""])[0]
                if not re.match(r"^[0-9]{8}$", date):
                    self.answer(400, {"error": "date"})
                    return
                with centre.lock:
                    centre.today = date
                self.answer(200, {"result": 0})
            elif self.path.startswith("/cp/"):
                self.call(self.path[4:], form)
            else:
                self.answer(404, {"error": "not found"})

    server = ThreadingHTTPServer(("127.0.0.1", a.port), Handler)
    port = server.server_address[1]
    announce_port(port, a.port_file)
    end_after(a.lifetime)
    if a.auto > 0:
        def tick():
            centre.process()
            t = threading.Timer(a.auto, tick)
            t.daemon = True
            t.start()
        tick()
    server.serve_forever(poll_interval=0.2)


if __name__ == "__main__":
    main()
