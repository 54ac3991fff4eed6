/*
 * Carries out a bulk collection as a few set-based SQL statements instead of a loop over members.
 * modeSql turns the chosen mode into expressions over member_user, and BulkCollectionRun splices
 * these into the ledger insert, the result insert and the update of the totals, so the three agree
 * on who is collected and how much. The run reserves a key first, writes inside one transaction
 * and reads the normal and failed counts back after the commit. bulkCollectionRefusal checks the
 * typed item name separately, and BulkCollectionRun does not repeat that check.
 */
#include "bulkpost/BulkCollectionRun.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/MemberCodes.h"
#include "shared/ProcessLog.h"
#include "shared/RunKey.h"
#include "bulkpost/BulkSalesRun.h"

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

namespace {

// The expressions of one mode over the member row (member_user).
struct ModeSql
{
    // SQL for the sum collected from one member; it is used for the posting, the result row and
    // the new totals alike.
    QString amount;
    QString collected; // the members that get a posting and new totals
    QString listed;    // the members that get a result row
    QString error;     // the result text, '' for a normal row
    QString receivableAfter;
    QString logText;
};

// The fields have to stay in step. Whoever matches collected must also match listed and give an
// empty error text, because a posting is later linked to its result row and the counts come from
// the error code. The expressions name the alias member_user, so they work only in statements that
// use that alias.
ModeSql modeSql(CollectionMode mode)
{
    // A missing receivable counts as 0, so the comparisons and subtractions below do not turn into
    // NULL.
    const QString owed = u"IFNULL(member_user.pay_nonpayment, 0)"_s;
    if (mode == CollectionMode::WholeReceivable)
        return {owed,   owed + u" > 0"_s,          u"1 = 1"_s, u"IF("_s + owed + u" < 1, '미수금 없음', '')"_s,
                u"0"_s, u" 미수금전액 일괄수금 "_s};
    const QString month = u"IFNULL(member_user.pay_monthdefault, 0)"_s;
    // With 50000 owed, a scheduled 30000 is collected and leaves 20000. A scheduled 900 gets a
    // result row with the first error text, and 60000 one with the second; neither is posted. A
    // scheduled 0 gets no row. Exactly 1000 is collected if at least that much is owed.
    return {month,
            month + u" >= 1000 AND "_s + month + u" <= "_s + owed,
            month + u" > 0"_s,
            u"IF("_s + month + u" < 1000, '매출예정액 1000원이하', IF("_s + month + u" > "_s + owed
                + u", '미수금이 매출예정액보다 적음', ''))"_s,
            owed + u" - "_s + month,
            u" 매출예정액 일괄수금 "_s};
}

} // namespace

QString bulkCollectionRefusal(const BulkCollectionChoice& choice)
{
    // Blanks alone count as no name, but the length below is taken from the text as typed, outer
    // blanks included: 60 characters pass and 61 are refused.
    if (choice.itemName.trimmed().isEmpty())
        return QString::fromUtf16(kNoItemName);
    if (choice.itemName.size() > kItemNameLength)
        return QString::fromUtf16(kItemNameTooLong);
    return {};
}

BulkCollectionResult BulkCollectionRun(core::Database& db, const TargetFilter& filter,
                                       const BulkCollectionChoice& choice)
{
    BulkCollectionResult result;
    const core::SessionState& s = db.session();
    const QString client = s.clientDatabase();
    const shared::RunKey key(db);
    // The result still has its default outcome, Refused, and run key 0, so the caller can tell
    // that nothing was written.
    if (!key.taken()) {
        db.context().messages().show(key.refusal());
        return result;
    }
    result.runKey = key.value();
    const qlonglong runKey = key.value();
    const ModeSql m = modeSql(choice.mode);
    // Ends inside the WHERE clause, so the statements below can append their own condition with
    // AND.
    const QString members = client + u".member_user member_user WHERE "_s + filter.where;
    // Without a CASE expression for the settlement codes, NULL keeps the insert valid, and the
    // IFNULL around it then gives an empty title.
    const QString title =
        s.CodeCaseSql[shared::SettleAccountsCase].isEmpty() ? u"NULL"_s : s.CodeCaseSql[shared::SettleAccountsCase];
    const QString day = choice.date.toString(u"yy-MM-dd"_s);
    const QString instalment = u"member_user.account_divide = "_s + shared::sqlCode(shared::SalesKind::Instalment);
    const QString collection = shared::sqlCode(shared::PostingKind::Collection);

    // Both inserts work out their amounts from the receivable as it stands, so they come before
    // the update of member_user. After that update a whole receivable would read 0 and the inserts
    // would find nobody to collect from.
    core::Transaction unit(db);
    // Bound in the order of the question marks: run key, date, memo and item name stand in the
    // select list, the filter's values follow in the WHERE clause.
    core::SqlValues values{runKey, day, choice.date.toString(u"yy년 MM월 일괄수금"_s), choice.itemName};
    values << filter.values;
    db.ExecuteSql(u"INSERT INTO "_s + client
                      + u".pay_pross (userlink_inx, input_pay, pros_nonpayment, pay_prossag, paystat, addmuskey, "
                        u"settle_title, settle_code, signdate, regdate, memo, item_name, item_stan, item_cnt) "
                        u"SELECT member_user.member_inx, "_s
                      + m.amount + u", "_s + m.receivableAfter + u", IF("_s + instalment
                      + u", IFNULL(member_user.pay_prossagreement, 0) + "_s + m.amount + u", 0), "_s + collection
                      + u", ?, IF(member_user.settle_accounts REGEXP '^0*[0-9]$', '대체수금', IFNULL("_s + title
                      + u", '')), member_user.settle_accounts, ?, UNIX_TIMESTAMP(), ?, ?, '', 1 FROM "_s + members
                      + u" AND "_s + m.collected + u" ORDER BY member_user.member_inx DESC"_s,
                  values);
    // The filter's values are bound again from the start because this insert has two leading
    // placeholders of its own, date and run key.
    values = {day, runKey};
    values << filter.values;
    db.ExecuteSql(u"INSERT INTO "_s + client
                      + u".paymus (add_usrnum, create_date, add_runkey, add_accountdivide, add_monthdefault, add_err, "
                        u"add_errcode) SELECT member_user.member_inx, ?, ?, IFNULL(member_user.account_divide, ''), "_s
                      + m.amount + u", "_s + m.error + u", IF("_s + m.error + u" = '', '0', '1') FROM "_s + members
                      + u" AND "_s + m.listed + u" ORDER BY member_user.member_inx DESC"_s,
                  values);
    // The assignments run left to right: every one reads the row as it was, so the receivable goes last.
    db.ExecuteSql(u"UPDATE "_s + client
                      + u".member_user member_user SET member_user.total_payment = "
                        u"IFNULL(member_user.total_payment, 0) + "_s
                      + m.amount + u", member_user.pay_prossagreement = IF("_s + instalment
                      + u", IFNULL(member_user.pay_prossagreement, 0) + "_s + m.amount
                      + u", 0), member_user.pay_nonpayment = "_s + m.receivableAfter + u" WHERE "_s + filter.where
                      + u" AND "_s + m.collected,
                  filter.values);
    // Needs both inserts done: the run key and the member together find the result row whose
    // number the posting takes as addkey.
    db.ExecuteSql(u"UPDATE "_s + client + u".pay_pross pp JOIN "_s + client
                      + u".paymus p ON p.add_runkey = pp.addmuskey AND p.add_usrnum = pp.userlink_inx "
                        u"SET pp.addkey = p.payadd_inx WHERE pp.addmuskey = ? AND pp.paystat = "_s
                      + collection,
                  {runKey});
    (void)shared::WriteProcessLog(db, shortDate(choice.date) + m.logText, shared::LogLedger);
    unit.commit();

    // The counts come from the stored result rows of this key. Members outside the listed
    // condition are in neither count, and a run without result rows gives 0 and 0.
    core::Recordset rs;
    db.OpenRecordset(u"SELECT IFNULL(SUM(add_errcode = '0'), 0), IFNULL(SUM(add_errcode = '1'), 0) FROM "_s + client
                         + u".paymus WHERE add_runkey = ?"_s,
                     {runKey}, rs);
    if (!rs.EOF_()) {
        result.normal = rs.number(0);
        result.failed = rs.number(1);
    }
    result.outcome = BulkCollectionOutcome::Posted;
    return result;
}

QString bulkCollectionQuestion(const QDate& date)
{
    return shortDate(date) + u"일자로 일괄수금을 발생 하시겠습니까?"_s;
}

QString bulkCollectionDoneQuestion(const QDate& date, const BulkCollectionResult& result)
{
    return shortDate(date) + u"일자로 일괄수금(정상: "_s + QString::number(result.normal) + u" 건/불능: "_s
           + QString::number(result.failed) + u" 건) 을 완료 하였습니다.\r\n\r\n 결과화면으로 이동 하시겠습니까?"_s;
}

} // namespace velto::bulkpost
