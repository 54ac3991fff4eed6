/*
 * Selects the members due a bill, writes one bill for each into cashrender and asks the operator's
 * server to prepare the batch. billSelection joins the eligibility rules with the user's filters,
 * and both the grid query and the INSERT run on that selection, with the same SQL for the amounts.
 * createBillBatch takes the batch's lock, lets CreateBills write the bills and the call record in
 * one transaction, and only then makes the web call. The creation stamp ties these steps together:
 * it is the bills' crdate, the record's key and part of the lock's name.
 */
#include "documents/BillCreation.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/MemberCodes.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"
#include "channels/Gr15Lists.h"
#include "documents/Bills.h"
#include "documents/OperatorServices.h"

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

// What cr1 and cr9 hold.
constexpr int kBillTextWidth = 32;
// How many members the box after a creation names one by one.
constexpr int kNamedAtMost = 20;

// 상호(고객명): the company, or the member's own name without a business number.
const QString kName = u"IF(IFNULL(company_number, '') = '', username, client_company)"_s;
// 사업자(주민)번호 without hyphens.
const QString kNumber = u"IF(IFNULL(company_number, '') = '', REPLACE(IFNULL(jumin, ''), '-', ''), "
                        u"REPLACE(company_number, '-', ''))"_s;
// An instalment member whose agreed number is reached owes nothing more this month: with
// pay_agreement 12 and pay_prossagreement 12 the amount is 0, with 11 it is still
// pay_monthdefault.
const QString kThisMonth = u"IF(account_divide = "_s + shared::sqlCode(shared::SalesKind::Instalment)
                           + u" AND pay_agreement <= pay_prossagreement, 0, IFNULL(pay_monthdefault, 0))"_s;
// Shows the bank and the grouped account number: 12345678901234 becomes 1234-5678-901234.
// Characters after the fourteenth are not shown.
const QString kVirtualAccount =
    u"IF(IFNULL(virtual_no, '') = '', '없음', CONCAT(IFNULL(virtual_bank, ''), ' ', SUBSTRING(virtual_no, 1, 4), "
    u"'-', SUBSTRING(virtual_no, 5, 4), '-', SUBSTRING(virtual_no, 9, 6)))"_s;

QString billTable(const core::SessionState& s)
{
    return s.clientDatabase() + u".cashrender"_s;
}

// This month's sales of the member, 0 without a receivable; one "?": the sales month's LIKE pattern.
QString salesSql(const core::SessionState& s)
{
    return u"(SELECT IFNULL(SUM(p.input_pay), 0) FROM "_s + s.clientDatabase()
           + u".pay_pross p WHERE p.userlink_inx = member_inx AND p.paystat = "_s
           + shared::sqlCode(shared::PostingKind::Sale) + u" AND p.signdate LIKE ?)"_s;
}

// 전월미납: the receivable less this month's sales, never below 0; one "?".
QString carriedSql(const core::SessionState& s)
{
    // With a receivable of 50000 and sales of 30000 this month, 20000 is carried over. With sales
    // of 60000 the difference is negative and GREATEST makes it 0.
    return u"IF(pay_nonpayment > 0, GREATEST(pay_nonpayment - "_s + salesSql(s) + u", 0), 0)"_s;
}

QString salesPattern(const BillSelection& selection)
{
    return selection.months.salesMonth + u'%';
}

// The derived values of a bill, in grid and bill order from the name on:
// name, number, carried over, this month, total, then what follows them.
QString amountItems(const core::SessionState& s)
{
    // The carried amount appears twice, alone and inside the total, and each time brings its own
    // "?". The value lists of both statements therefore hold the sales pattern twice; change them
    // together.
    const QString carried = carriedSql(s);
    return carried + u", "_s + kThisMonth + u", "_s + carried + u" + "_s + kThisMonth;
}

// The six eligibility rules that stand in front of the filters.
shared::MemberConditions eligibility(const core::SessionState& s, int memberState, const BillMonths& months)
{
    shared::MemberConditions rules;
    // Only the "all" choice needs this rule, which narrows it to normal and cancelled members.
    // With a particular state chosen, nothing about the state is added here.
    if (memberState == shared::AllStates)
        rules.add(u"`remove` IN ("_s + shared::sqlCodes({shared::MemberState::Normal, shared::MemberState::Cancelled})
                  + u")"_s);
    rules.add(u"(pay_nonpayment > 0 OR pay_monthdefault > 0)"_s);
    rules.add(u"p_tax > 0"_s);
    rules.add(u"start_date <= ?"_s, {months.billMonth});
    // The length is taken after the hyphens are removed, so 123-45-67890 counts as 10. A member
    // without a number has length 0 and drops out.
    rules.add(u"CHAR_LENGTH("_s + kNumber + u") IN (10, 13)"_s);
    // This keeps a member from being billed twice in a month. The NULL test matters: a single NULL
    // in the list would make NOT IN true for nobody, and the search would come back empty.
    rules.add(u"member_inx NOT IN (SELECT cr0 FROM "_s + billTable(s) + u" WHERE cryymm = ? AND cr0 IS NOT NULL)"_s,
              {months.billMonth});
    return rules;
}

} // namespace

BillMonths billMonthsOf(const QDateTime& serverTime)
{
    const QString month = serverTime.date().toString(u"yyyy-MM"_s);
    // Cuts off the century: 2024-05 gives the sales month 24-05.
    return {month, month.mid(2)};
}

QString billMonthTitle(const QDateTime& serverTime)
{
    return serverTime.date().toString(u"yyyy년 MM월분"_s);
}

QString creationStamp(const QDateTime& serverTime)
{
    return serverTime.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QStringList billStateChoices()
{
    return {u"전체"_s, u"정상"_s, u"보류"_s};
}

QStringList billReceivableChoices()
{
    return {u"있음"_s, u"없음"_s};
}

// Translates between two lists of different order: position 2 here is 4 in the member search.
// Position 0, and any position outside the list, means no restriction.
int receivablePosition(int listPosition)
{
    // The member search's receivable list: 1 "있음" (above 0), 4 "없음" (below 1).
    switch (listPosition) {
    case 1:
        return 1;
    case 2:
        return 4;
    default:
        return 0;
    }
}

BuiltBillSelection billSelection(const core::SessionState& session, const shared::SearchFilters& filters,
                                 const std::optional<QString>& salesDay, const BillMonths& months)
{
    BuiltBillSelection out;
    bulkmembers::BuiltSelection built = bulkmembers::buildMemberSelection(session, filters);
    if (built.refused()) {
        out.refusal = built.refusal;
        return out;
    }
    // Days are numbers; "없음" is the member without one (day 0).
    if (salesDay && *salesDay == shared::noneEntry())
        built.selection.where.add(u"payday = 0"_s);
    else if (salesDay)
        built.selection.where.add(u"payday = ?"_s, {*salesDay});
    out.selection.members = built.selection.withInFront(eligibility(session, filters.memberState, months));
    out.selection.months = months;
    return out;
}

QList<core::GridColumn> billTargetColumns()
{
    return channels::gridColumns({u"납부자번호"_s, u"상호(고객명)"_s, u"사업자(주민)번호"_s, u"전월미납"_s,
                                  u"당월요금"_s, u"총 청구요금"_s, u"대체입급계좌"_s, u"이메일"_s, u"출금일"_s,
                                  QString()},
                                 u"1200,1600,1600,1200,1200,1400,2200,2400,0,0"_s, u"1,1,1,7,7,7,4,1,4,1"_s);
}

QString billTargetsSql(const core::SessionState& session, const BillSelection& selection)
{
    // The ten items stand in the order of billTargetColumns; moving one means moving its heading,
    // width and alignment too.
    return selection.members.selectSql(u"member_inx, "_s + kName + u", "_s + kNumber + u", "_s + amountItems(session)
                                       + u", "_s + kVirtualAccount + u", user_email, inday, start_date"_s);
}

core::SqlValues billTargetsValues(const BillSelection& selection)
{
    // The sales patterns come first because their "?" stand in the select list, ahead of those in
    // the WHERE clause.
    core::SqlValues values{salesPattern(selection), salesPattern(selection)};
    values.append(selection.members.values());
    return values;
}

BillTargets SearchBillTargets(core::Database& db, const BillSelection& selection)
{
    BillTargets found;
    if (selection.isEmpty())
        return found;
    found.count = db.QueryValue(selection.members.countSql(), selection.members.values()).toLongLong();
    // With nobody due, the costlier row query with its subqueries is skipped and rows stays empty.
    if (found.count > 0)
        db.OpenRecordset(billTargetsSql(db.session(), selection), billTargetsValues(selection), found.rows);
    return found;
}

qint64 billLayoutInForce(core::Database& db)
{
    // MAX over no rows gives NULL, which reads as 0 here; CreateBills takes that as having no
    // layout.
    return db
        .QueryValue(u"SELECT MAX(inx) FROM dornsystem.cash_title WHERE prg_code = ?"_s,
                    {qint64(db.session().CompanyIndex)})
        .toLongLong();
}

QString createBillsSql(const core::SessionState& session, const BillSelection& selection)
{
    // Works on a copy, so that the caller's selection keeps its order for the grid.
    bulkmembers::MemberSelection unordered = selection.members;
    unordered.order = shared::MemberOrder::None;
    const QString width = QString::number(kBillTextWidth);
    // The items must match the column list one by one: the three amounts go to cr3, cr4 and cr5,
    // payday to cr6 and the virtual account to cr7. A long name is cut to 32 characters, but an
    // e-mail of 33 is replaced by an empty text.
    return u"INSERT INTO "_s + billTable(session)
           + u" (cryymm, crdate, cr0, cr1, cr2, cr3, cr4, cr5, cr6, cr7, cr8, cr9, cashtitle_code) "_s
           + unordered.selectSql(u"?, ?, member_inx, LEFT("_s + kName + u", "_s + width + u"), "_s + kNumber + u", "_s
                                 + amountItems(session) + u", payday, "_s + kVirtualAccount
                                 + u", '', IF(CHAR_LENGTH(IFNULL(user_email, '')) > "_s + width
                                 + u", '', IFNULL(user_email, '')), ?"_s);
}

core::SqlValues createBillsValues(const BillSelection& selection, const QString& stamp, qint64 layout)
{
    // Follows the "?" from left to right: month, stamp, the two sales patterns, the layout, then
    // the values of the selection.
    core::SqlValues values{selection.months.billMonth, stamp, salesPattern(selection), salesPattern(selection), layout};
    values.append(selection.members.values());
    return values;
}

CreatedBills CreateBills(core::Database& db, const BillSelection& selection, const QString& stamp)
{
    CreatedBills created;
    // Read before anything is written, so a client without a layout gets neither bills nor a call
    // record.
    const qint64 layout = billLayoutInForce(db);
    if (layout <= 0) {
        created.noLayout = true;
        return created;
    }
    const core::SessionState& s = db.session();
    // Stands ahead of the transaction, because MySQL commits an open one implicitly when a table
    // is created.
    shared::ensureScriptCallRecords(db);
    core::Transaction tx(db);
    if (!selection.isEmpty()) {
        created.inserted = db.ExecuteSql(createBillsSql(s, selection), createBillsValues(selection, stamp, layout));
        // The e-mail of these members would not fit: cut, it would mail a stranger.
        core::Recordset rs;
        // An empty cr9 alone could also mean a member who has no e-mail. The length test on the
        // member's own address picks out those whose address was too long.
        db.OpenRecordset(
            u"SELECT c.cr0, c.cr1 FROM "_s + billTable(s) + u" c JOIN "_s + selection.members.table
                + u" m ON m.member_inx = c.cr0 WHERE c.crdate = ? AND c.cr9 = '' AND CHAR_LENGTH(m.user_email) > "_s
                + QString::number(kBillTextWidth) + u" ORDER BY c.cr0 DESC"_s,
            {stamp}, rs);
        for (; !rs.EOF_(); rs.MoveNext())
            created.withoutMail.append(rs.text(0) + u' ' + rs.text(1));
    }
    // The script must see the bills. A record standing for the stamp already
    // is another PC's batch of the same second, prepared by that PC.
    created.handedOver = shared::recordScriptCall(db, preparationCallStep(), stamp);
    // The bills and the record of their preparation become visible together, so the server is
    // asked about committed rows only.
    tx.commit();
    return created;
}

QString withoutMailText(const QStringList& members)
{
    QStringList lines{u"다음 회원은 이메일 주소가 32자를 넘어 이메일 없이 청구서가 발행되었습니다."_s};
    lines.append(members.mid(0, kNamedAtMost));
    // With 25 members, 20 are named and the last line counts the other 5.
    if (members.size() > kNamedAtMost)
        lines.append(u"외 "_s + QString::number(members.size() - kNamedAtMost) + u"명"_s);
    return lines.join(u"\r\n"_s);
}

PreparationOutcome preparationOutcome(const shared::ServerAnswer& answer)
{
    const QString text = answer.text.trimmed();
    // The prefix is two characters long and the rest is taken as the count: 정상15 yields a text
    // beginning with 15건.
    if (answer.ok && text.startsWith(u"정상"_s))
        return {true, text.mid(2) + u"건이 처리되었습니다. 이전화면으로 돌아가시겠습니까?"_s};
    return {false, u"처리중 오류가 발생 하였습니다. (전산실 문의 요망)"_s};
}

PreparationOutcome prepareBillBatch(core::Database& db, const QString& stamp)
{
    core::AppContext& context = db.context();
    const QString subject = preparationSubject(stamp);
    shared::ServerAnswer answer =
        shared::HttpGetText(context.clock(), billPreparationUrl(context.install(), stamp, db.session().ClientNumber));
    answer.requireText();
    // The answer is settled in the call record before it is turned into a text, whatever the
    // outcome was.
    shared::settleScriptCall(db, preparationCallStep(), stamp, subject, answer);
    if (answer.unknown())
        return {false, shared::unknownOutcomeText(subject), platform::Icon::Plain};
    return preparationOutcome(answer);
}

BillBatch createBillBatch(core::Database& db, const BillSelection& selection, const QString& stamp,
                          const std::function<void(const CreatedBills&)>& created)
{
    BillBatch batch;
    const QString subject = preparationSubject(stamp);
    // Held until the function returns, so it covers the insert, the callback and the web call. The
    // mail functions use the same lock name, and so cannot start on this batch in between.
    const core::NamedLock lock(db, billBatchLockName(db.session(), stamp));
    if (!lock.acquired()) {
        batch.prepared = {false, lock.refusal(shared::callBusyText(subject)), platform::Icon::Plain};
        return batch;
    }
    batch.created = CreateBills(db, selection, stamp);
    // Here prepared keeps its defaults, not ok and without text, so a caller has to look at
    // created.noLayout first.
    if (batch.created.noLayout)
        return batch;
    // The callback may be left empty. It runs after the commit, so a box that waits for the user
    // keeps no transaction open.
    if (created)
        created(batch.created);
    // Without a record of its own this call must not ask the server again; the bills are written
    // all the same, and the outcome says that the call is held.
    batch.prepared = batch.created.handedOver
                         ? prepareBillBatch(db, stamp)
                         : PreparationOutcome{false, shared::heldCallText(subject), platform::Icon::Plain};
    return batch;
}

QString createQuestion()
{
    return u"조회된 회원을 대상으로 청구서를 발행합니다. 처리하시겠습니까?"_s;
}

QString billMonthChangedText()
{
    return u"청구월이 바뀌었습니다. 다시 조회합니다."_s;
}

} // namespace velto::documents
