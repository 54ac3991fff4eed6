/*
 * Lists, deletes and mails the bills in cashrender, and holds the table definition and the rules
 * that keep two hand-overs of the same batch apart. Queries on bills mostly pass through
 * billScope, which narrows them to the members a login may reach. A mailing takes the batch's
 * lock, records its call in a short transaction, makes the web call and then settles the record
 * with the answer. The step names and keys in those records also drive the held marks in the
 * lists, so SQL and C++ must build them alike.
 */
#include "documents/Bills.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/LoginScope.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"
#include "documents/OperatorServices.h"

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

QString billTable(core::Database& db)
{
    return db.session().clientDatabase() + u".cashrender"_s;
}

// A branch or agency login reaches the bills of its own members only (cr0 is
// the member); outside asks for the other bills instead.
shared::ScopeTerms billScope(core::Database& db, bool outside = false)
{
    const core::SessionState& s = db.session();
    shared::ScopeTerms members = shared::loginScopeTerms(s, u"m."_s);
    // A login without restrictions gets empty terms for both forms, which means no condition at
    // all and not "no bills".
    if (members.sql.isEmpty())
        return members;
    // The text starts with AND, so it can only follow an existing WHERE condition. The bare cr0
    // inside the subquery refers to the bill row outside it.
    members.sql = (outside ? u" AND NOT EXISTS (SELECT 1 FROM "_s : u" AND EXISTS (SELECT 1 FROM "_s)
                  + s.clientDatabase() + u".member_user m WHERE m.member_inx = cr0"_s + members.sql + u')';
    return members;
}

// values, then the scope's values.
core::SqlValues scoped(core::SqlValues values, const shared::ScopeTerms& scope)
{
    // The scope's text goes last in the WHERE clause, so its values have to come last as well.
    values.append(scope.values);
    return values;
}

QString monthText(const QDate& date)
{
    return date.toString(u"yyyy-MM"_s);
}

// The answer as a count, or -1 when the call failed or the text is no whole number.
qint64 answeredCount(const shared::ServerAnswer& answer)
{
    if (!answer.ok || answer.text.isEmpty())
        return -1;
    // toLongLong alone would also accept a sign or surrounding blanks. Here 12 gives 12, while -3
    // and 12건 both give -1.
    for (const QChar c : answer.text) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    bool ok = false;
    const qint64 n = answer.text.toLongLong(&ok);
    // A row of digits too long for 64 bits fails the conversion and counts as no answer.
    return ok ? n : -1;
}

MailNotice mailFailed()
{
    return {u"전송 실패 하였습니다."_s, platform::Icon::Error};
}

// The steps of the recorded hand-overs besides the preparation.
const QString kBatchMailCall = u"billbatch"_s;
const QString kBillMailCall = u"billmail"_s;

// A bill's number as its record keeps it: ten digits, as the list shows it.
QString billKey(const QString& number)
{
    // Converting first drops any zeros already there, so 123 and 0000000123 both give 0000000123.
    // A text that is no number would become ten zeros, which is why mailBill checks for digits
    // beforehand.
    return QString::number(number.toLongLong()).rightJustified(10, u'0');
}

QString batchMailSubject(const QString& stamp)
{
    return u"청구서 ("_s + stamp + u"일자) 메일발송"_s;
}

QString billMailSubject(const QString& name)
{
    return name + u" 회원의 청구서 메일발송"_s;
}

// Whether a recorded hand-over holds the batch of the row (crdate), or its bill (crinx).
QString batchHeldSql(const core::SessionState& s, const QString& stampColumn)
{
    return u"EXISTS (SELECT 1 FROM "_s + shared::scriptCallTable(s) + u" sc WHERE sc.script IN ('"_s
           + preparationCallStep() + u"', '"_s + kBatchMailCall + u"') AND sc.callkey = "_s + stampColumn + u')';
}

QString billHeldSql(const core::SessionState& s, const QString& numberColumn)
{
    // The padding must give the same ten digits as billKey, or a recorded mailing would not be
    // found.
    return u"EXISTS (SELECT 1 FROM "_s + shared::scriptCallTable(s) + u" sc WHERE sc.script = '"_s + kBillMailCall
           + u"' AND sc.callkey = LPAD("_s + numberColumn + u", 10, '0'))"_s;
}

// Claims the hand-over in its own unit, unless a recorded one holds the batch
// or the bill: then the box that says so.
QString handOver(core::Database& db, const QString& stamp, const QString& number, const QString& step,
                 const QString& key, const QString& subject)
{
    // The check and the new record share one transaction. An empty result means that the caller
    // now owns the hand-over. The commit comes before any web call, so the record already stands
    // if the program ends during the call.
    core::Transaction tx(db);
    QString held = billHandOverHold(db, stamp, number);
    // An existing hold is reported as it is, and no record is attempted. A refused record is
    // answered with the held text of the caller's own subject.
    if (held.isEmpty() && !shared::recordScriptCall(db, step, key))
        held = shared::heldCallText(subject);
    if (!held.isEmpty()) {
        tx.rollback();
        return held;
    }
    tx.commit();
    return {};
}

} // namespace

// An existing table is left as it is, so a column changed here reaches new tables only. The 32
// characters of cr1 and cr9 are the limit that the bill creation cuts and checks against, and cr2
// takes the longest number it lets through, 13 characters.
QString cashRenderDdl(const QString& clientDatabase)
{
    return u"CREATE TABLE if not exists "_s + clientDatabase
           + u".cashrender ("
             u"crinx int(10) unsigned zerofill NOT NULL AUTO_INCREMENT, "
             u"cryymm varchar(10) DEFAULT '', "
             u"crdate varchar(30) DEFAULT '', "
             u"mailcnt int(10) DEFAULT 0, "
             u"cr0 bigint(10) DEFAULT 0, "
             u"cr1 varchar(32) DEFAULT '', "
             u"cr2 varchar(13) DEFAULT '', "
             u"cr3 bigint(20) DEFAULT 0, "
             u"cr4 bigint(20) DEFAULT 0, "
             u"cr5 bigint(20) DEFAULT 0, "
             u"cr6 varchar(32) DEFAULT '', "
             u"cr7 varchar(32) DEFAULT '', "
             u"cr8 varchar(32) DEFAULT '', "
             u"cr9 varchar(32) DEFAULT '', "
             u"cr10 varchar(32) DEFAULT '', "
             u"cashtitle_code int(10) DEFAULT 0, "
             u"PRIMARY KEY (crinx)"
             u") ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci"_s;
}

void EnsureCashRenderTable(core::Database& db)
{
    db.ExecuteSql(cashRenderDdl(db.session().clientDatabase()));
    shared::ensureScriptCallRecords(db);
}

// This text is stored with the call and compared in the queries here. The creation has to record
// its call under the same step, or mailing would not see that the batch is still being prepared.
QString preparationCallStep()
{
    return u"billprep"_s;
}

QString preparationSubject(const QString& creationStamp)
{
    return u"청구서 ("_s + creationStamp + u"일자) 생성"_s;
}

QString billBatchLockName(const core::SessionState& s, const QString& creationStamp)
{
    // The name carries the client number and the stamp, so work on one batch does not block
    // another batch.
    return core::NamedLock::forTable(s.ClientNumber, u"cashrender"_s) + u'.' + creationStamp;
}

// Returns the text for a hand-over that is still recorded, or an empty text when the way is free.
// Without a bill number the whole batch is meant, and the mailing of any one of its bills holds
// it. With a number, only that bill's own mailing counts, besides the two batch steps.
QString billHandOverHold(core::Database& db, const QString& creationStamp, const QString& billNumber)
{
    const core::SessionState& s = db.session();
    // Every bill of the batch counts, whoever's: the batch's mail mails them all.
    const QString bills =
        billNumber.isEmpty() ? u"SELECT LPAD(crinx, 10, '0') FROM "_s + billTable(db) + u" WHERE crdate = ?"_s : u"?"_s;
    core::Recordset rs;
    // Both forms of the inner part contain exactly one "?", so the five values fit either way.
    // When several records stand, the order by name puts the batch mailing first, then a bill's
    // mailing, then the preparation.
    db.OpenRecordset(u"SELECT script, callkey FROM "_s + shared::scriptCallTable(s)
                         + u" WHERE (script IN (?, ?) AND "
                           u"callkey = ?) OR (script = ? AND callkey IN ("_s
                         + bills + u")) ORDER BY script LIMIT 1"_s,
                     {preparationCallStep(), kBatchMailCall, creationStamp, kBillMailCall,
                      billNumber.isEmpty() ? creationStamp : billKey(billNumber)},
                     rs);
    if (rs.EOF_())
        return {};
    const QString step = rs.text(0);
    if (step == preparationCallStep())
        return shared::heldCallText(preparationSubject(creationStamp));
    if (step == kBatchMailCall)
        return shared::heldCallText(batchMailSubject(creationStamp));
    // The record keeps the padded key, which is turned back into a number to look up the bill. If
    // the bill is gone, the name is empty.
    const QString name =
        db.QueryValue(u"SELECT cr1 FROM "_s + billTable(db) + u" WHERE crinx = ?"_s, {rs.text(1).toLongLong()})
            .toString();
    return shared::heldCallText(billMailSubject(name));
}

MonthRange openingMonths(const QDate& serverToday)
{
    const QDate first(serverToday.year(), serverToday.month(), 1);
    // Both ends are the first of a month: for 17 May 2024 the range runs from 1 November 2023 to 1
    // May 2024, seven months counting both.
    return {first.addMonths(-6), first};
}

qint64 countBillBatches(core::Database& db, const MonthRange& months)
{
    const shared::ScopeTerms scope = billScope(db);
    // Months are compared as text, which works because yyyy-MM sorts in date order. A batch counts
    // once if at least one of its bills is in the login's scope.
    return db
        .QueryValue(u"SELECT COUNT(DISTINCT crdate) FROM "_s + billTable(db) + u" WHERE cryymm BETWEEN ? AND ?"_s
                        + scope.sql,
                    scoped({monthText(months.from), monthText(months.to)}, scope))
        .toLongLong();
}

QList<core::GridColumn> batchColumns()
{
    return channels::gridColumns({u"발행년월"_s, u"작성일자"_s, u"건수"_s, u"메일송신"_s, u"발행총액"_s, u"비고"_s},
                                 u"1000,2200,1200,1200,1600,3400"_s, u"4,4,7,7,7,1"_s);
}

QList<core::GridColumn> billColumns()
{
    return channels::gridColumns({u"번호"_s, u"발행년월"_s, u"작성일자"_s, u"상호(고객명)"_s, u"사업자(주민)번호"_s,
                                  u"전월미납"_s, u"당월요금"_s, u"총 청구금액"_s, u"메일송신"_s, u"이메일"_s},
                                 u"0,1000,2200,1600,1600,1500,1500,1600,1000,2600"_s, u"7,4,4,1,1,7,7,7,7,1"_s);
}

channels::Listing ListBillDates(core::Database& db, const MonthRange& months)
{
    channels::Listing list;
    list.columns = batchColumns();
    const shared::ScopeTerms scope = billScope(db);
    const core::SessionState& s = db.session();
    // One row per stamp, with counts and sums over the login's own bills only. The mail column
    // counts bills mailed at least once, not mails sent: counts of 0, 1 and 3 show as 2. MAX over
    // the per-bill test marks the batch as soon as one of its bills is held. The mark's "?" stands
    // in the select list, so its value comes before the months.
    db.OpenRecordset(u"SELECT MAX(cryymm), crdate, FORMAT(COUNT(*), 0), "
                     u"CONCAT(FORMAT(SUM(mailcnt > 0), 0), ' 건'), FORMAT(SUM(cr5), 0), IF("_s
                         + batchHeldSql(s, u"crdate"_s) + u" OR MAX("_s + billHeldSql(s, u"crinx"_s)
                         + u"), ?, '') FROM "_s + billTable(db) + u" WHERE cryymm BETWEEN ? AND ?"_s + scope.sql
                         + u" GROUP BY crdate ORDER BY crdate DESC"_s,
                     scoped({shared::heldMark(), monthText(months.from), monthText(months.to)}, scope), list.rs);
    return list;
}

channels::Listing ListBillsOfDate(core::Database& db, const QString& creationStamp)
{
    channels::Listing list;
    list.columns = billColumns();
    // Without a stamp the grid still gets its headings, but no query runs.
    if (creationStamp.isEmpty())
        return list;
    const shared::ScopeTerms scope = billScope(db);
    const core::SessionState& s = db.session();
    // A bill is marked when its own mailing or a step of its whole batch is recorded; the mark
    // then takes the place of the mail count.
    db.OpenRecordset(u"SELECT LPAD(crinx, 10, '0'), cryymm, crdate, cr1, cr2, cr3, FORMAT(cr4, 0), FORMAT(cr5, 0), "
                     u"IF("_s
                         + billHeldSql(s, u"crinx"_s) + u" OR "_s + batchHeldSql(s, u"crdate"_s)
                         + u", ?, CONCAT(mailcnt, ' 회')), cr9 FROM "_s + billTable(db) + u" WHERE crdate = ?"_s
                         + scope.sql + u" ORDER BY crinx DESC"_s,
                     scoped({shared::heldMark(), creationStamp}, scope), list.rs);
    return list;
}

bool hasBillLayout(core::Database& db)
{
    return db.QueryValue(u"SELECT COUNT(*) FROM dornsystem.cash_title WHERE prg_code = ?"_s,
                         {qint64(db.session().CompanyIndex)})
               .toLongLong()
           > 0;
}

QString noBillLayoutText()
{
    return u"청구서를 설정하셔야 합니다. [청구서설정] 버튼을 클릭하여 적용하십시요."_s;
}

qint64 billMailCount(core::Database& db, const QString& billNumber)
{
    // A bill that is missing or outside the scope also gives 0, the same as one not mailed yet.
    const shared::ScopeTerms scope = billScope(db);
    return db
        .QueryValue(u"SELECT mailcnt FROM "_s + billTable(db) + u" WHERE crinx = ?"_s + scope.sql,
                    scoped({billNumber}, scope))
        .toLongLong();
}

bool batchHoldsOthersBills(core::Database& db, const QString& creationStamp)
{
    const shared::ScopeTerms outside = billScope(db, true);
    // Empty terms mean a login that reaches every bill, so no bill can belong to others.
    if (outside.sql.isEmpty())
        return false;
    return db.QueryValue(u"SELECT COUNT(*) FROM "_s + billTable(db) + u" WHERE crdate = ?"_s + outside.sql,
                         scoped({creationStamp}, outside))
               .toLongLong()
           > 0;
}

void deleteBillsOfDate(core::Database& db, const QString& creationStamp)
{
    // Deletes only the login's part of the batch; bills of other members keep the stamp and stay.
    const shared::ScopeTerms scope = billScope(db);
    db.ExecuteSql(u"DELETE FROM "_s + billTable(db) + u" WHERE crdate = ?"_s + scope.sql,
                  scoped({creationStamp}, scope));
}

void deleteBill(core::Database& db, const QString& billNumber)
{
    const shared::ScopeTerms scope = billScope(db);
    db.ExecuteSql(u"DELETE FROM "_s + billTable(db) + u" WHERE crinx = ?"_s + scope.sql, scoped({billNumber}, scope));
}

MailNotice batchMailNotice(int billsListed, const shared::ServerAnswer& answer)
{
    // With 10 bills listed, an answer of 10 gives the plain icon and 8 the information icon with
    // both numbers in the text. An answer that is no count is shown as a failure.
    const qint64 sent = answeredCount(answer);
    if (sent < 0)
        return mailFailed();
    return {QString::number(billsListed) + u" 건중 "_s + answer.text + u"건 을 정상 전송하였습니다."_s,
            sent == billsListed ? platform::Icon::Plain : platform::Icon::Information};
}

MailNotice billMailNotice(const shared::ServerAnswer& answer)
{
    // For a single bill, 0 sent is a failure just like an unreadable answer.
    if (answeredCount(answer) > 0)
        return {u"정상 전송하였습니다."_s, platform::Icon::Plain};
    return mailFailed();
}

MailNotice mailBillBatch(core::Database& db, const QString& creationStamp, int billsListed)
{
    const core::SessionState& s = db.session();
    core::AppContext& context = db.context();
    const QString subject = batchMailSubject(creationStamp);
    shared::ensureScriptCallRecords(db);
    const core::NamedLock lock(db, billBatchLockName(s, creationStamp));
    if (!lock.acquired())
        return {shared::callBusyText(subject)};
    // The claim is recorded before the first mail goes out. From here on, each path that gets an
    // answer leads to settleScriptCall.
    if (const QString held = handOver(db, creationStamp, {}, kBatchMailCall, creationStamp, subject); !held.isEmpty())
        return {held};

    shared::ServerAnswer answer;
    if (batchHoldsOthersBills(db, creationStamp)) {
        // The batch script would mail other branches' bills too: the login's own go one by one.
        const shared::ScopeTerms scope = billScope(db);
        core::Recordset rs;
        // Bills without an e-mail address are passed over, so the number sent can be lower than
        // the number listed.
        db.OpenRecordset(u"SELECT LPAD(crinx, 10, '0'), mailcnt FROM "_s + billTable(db)
                             + u" WHERE crdate = ? AND cr9 <> ''"_s + scope.sql + u" ORDER BY crinx DESC"_s,
                         scoped({creationStamp}, scope), rs);
        qint64 sent = 0;
        answer.ok = true;
        for (; !rs.EOF_(); rs.MoveNext()) {
            // The third argument tells the script that this is a repeat: it is true once the bill
            // has been mailed before.
            shared::ServerAnswer one = shared::HttpGetText(
                context.clock(), billMailUrl(context.install(), rs.text(0), rs.number(1) > 0, s.ClientNumber));
            // After an unknown outcome the loop stops, and that answer stands for the whole batch,
            // even if earlier bills went out. A clear failure only leaves its bill out of the
            // count, and the loop goes on.
            if (one.requireText().unknown()) {
                answer = one;
                break;
            }
            if (billMailNotice(one).icon == platform::Icon::Plain)
                ++sent;
        }
        // The own count is written as text, so that batchMailNotice reads it like the answer of
        // the batch script.
        if (answer.ok)
            answer.text = QString::number(sent);
    } else {
        answer = shared::HttpGetText(context.clock(), batchMailUrl(context.install(), creationStamp, s.ClientNumber));
        answer.requireText();
    }
    // Runs while the lock is still held, so the record is settled before the next hand-over of
    // this batch can look at it.
    shared::settleScriptCall(db, kBatchMailCall, creationStamp, subject, answer);
    if (answer.unknown())
        return {shared::unknownOutcomeText(subject)};
    return batchMailNotice(billsListed, answer);
}

MailNotice mailBill(core::Database& db, const QString& billNumber, bool resend)
{
    if (billNumber.isEmpty() || !shared::IsDigits(billNumber))
        return mailFailed();
    const core::SessionState& s = db.session();
    core::AppContext& context = db.context();
    const QString key = billKey(billNumber);
    core::Recordset bill;
    const shared::ScopeTerms scope = billScope(db);
    // The bill's stamp is needed for the lock and the hold check, its name for the texts shown to
    // the user.
    db.OpenRecordset(u"SELECT crdate, cr1 FROM "_s + billTable(db) + u" WHERE crinx = ?"_s + scope.sql,
                     scoped({billNumber.toLongLong()}, scope), bill);
    const QString stamp = bill.EOF_() ? QString() : bill.text(0);
    const QString subject = billMailSubject(bill.EOF_() ? QString() : bill.text(1));
    shared::ensureScriptCallRecords(db);
    // The lock is that of the whole batch and not of the bill, so a single mailing also keeps
    // apart from the batch's creation and its batch mailing.
    const core::NamedLock lock(db, billBatchLockName(s, stamp));
    if (!lock.acquired())
        return {shared::callBusyText(subject)};
    if (const QString held = handOver(db, stamp, billNumber, kBillMailCall, key, subject); !held.isEmpty())
        return {held};

    shared::ServerAnswer answer =
        shared::HttpGetText(context.clock(), billMailUrl(context.install(), billNumber, resend, s.ClientNumber));
    answer.requireText();
    shared::settleScriptCall(db, kBillMailCall, key, subject, answer);
    if (answer.unknown())
        return {shared::unknownOutcomeText(subject)};
    return billMailNotice(answer);
}

QString batchMailQuestion(const QString& creationStamp)
{
    return u"청구서 ("_s + creationStamp + u"일자)를 메일발송하시겠습니까?"_s;
}

QString billMailQuestion(const QString& name, bool resend)
{
    // The repeat question does not mention the member, so name is used only for a first mailing.
    if (resend)
        return u"이메일을 이미 발송한 청구서 입니다. 재전송 하시겠습니까?"_s;
    return name + u" 회원의 청구서 메일을 발송하시겠습니까?"_s;
}

QString batchDeleteQuestion(const QString& creationStamp)
{
    return u"작성일 : "_s + creationStamp + u" 인 청구서를 모두 삭제 하시겠습니까?"_s;
}

QString billDeleteQuestion(const QString& name)
{
    return name + u"회원님의 청구서를 삭제하시겠습니까?"_s;
}

} // namespace velto::documents
