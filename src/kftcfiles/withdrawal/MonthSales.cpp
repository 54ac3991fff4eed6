/*
 * Raises a month's sales in bulk for the members due, so that a withdrawal request can bill them.
 * RaiseMonthSales takes the run key, refuses to start while an earlier posting is unsettled, then
 * corrects the ledger's receivables and stages payadd rows in one transaction. Only after that
 * commit does it call the posting script over HTTP. The run key ties together the staged rows, the
 * record of the call and the script's work. Whatever the answer, recordSalesPosting must follow
 * the call, because a record left standing blocks later runs.
 */
#include "kftcfiles/withdrawal/MonthSales.h"

#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/MemberCodes.h"
#include "shared/ProcessLog.h"
#include "shared/RunKey.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"
#include "ledger/RunCancel.h"

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

const QString kPostingFailed =
    u"매출을 발생하던 중 오류가 발생 하였습니다.\r\n\r\n안전한 파일 생성을 위해 출금의뢰 창을 종료합니다.\r\n"
    u"약 5~10분 후 파일 생성 작업을\r\n다시 실행해 주시기 바랍니다.\r\n\r\n파일 생성 후에는 금액과 건수가 맞게 "
    u"생성되었는지\r\n반드시 확인 해보시기 바랍니다.\r\n\r\n이 오류가 자주 발생할 경우\r\n도른CMS(1600-0000)로 "
    u"문의주시기 바랍니다."_s;

// The members due for the month's sales (alias m), with their bound values.
struct Targets
{
    // Holds "?" placeholders whose order must match values; whoever embeds the text binds the
    // values at the same place.
    QString where;
    core::SqlValues values;
};

Targets targetsOf(const QString& client, const MonthSalesChoice& c, const QString& ym)
{
    Targets t;
    // A payday of 0 keeps a member out, and so does a monthly amount of 999 or less. The subquery
    // opened here sums the member's sales of the month, compared by the first five characters of
    // signdate, such as "26-11".
    t.where = u"member_user.`remove` = "_s + shared::sqlCode(shared::MemberState::Normal)
              + u" AND member_user.payday <> 0 AND member_user.payday <= ? "
                u"AND member_user.pay_monthdefault > 999 AND member_user.settle_accounts = ? "
                u"AND COALESCE((SELECT SUM(p.input_pay) FROM "_s
              + client + u".pay_pross p WHERE p.userlink_inx = member_user.member_inx AND p.paystat = "_s
              + shared::sqlCode(shared::PostingKind::Sale) + u" AND LEFT(p.signdate, 5) = ?"_s;
    t.values = {c.transferDay, c.settleAccounts, ym};
    // With "Y", a member who has only a directly entered sale of 10,000 in the month sums to 0 and
    // is still billed; otherwise that sale keeps the member out. The two memo values are appended
    // last because their placeholders come last.
    if (c.ignoreNonpay == u"Y") {
        // Only the month's bulk or automatic sales count: direct ledger sales are ignored.
        const QString month = c.transferMonth.toString(u"yy년 MM월 "_s);
        t.where += u" AND ((p.memo = ? AND p.addmuskey <> 0) OR p.memo = ?)"_s;
        t.values << QString(month + u"일괄매출"_s) << QString(month + u"자동매출"_s);
    }
    // Closes the subquery. No matching sale gives NULL, which COALESCE turns into 0, so the member
    // is due.
    t.where += u"), 0) < 1"_s;
    return t;
}

// A member's latest ledger row (in the order the update takes it) keeps
// the member's receivable. Only a member whose latest row differs is touched.
void tidyReceivables(core::Database& db, const QString& client, const Targets& targets, const MonthSalesHooks& hooks,
                     const std::function<void(const QString&)>& status)
{
    status(u"매출 발생 전 미수금 정리를 위해 데이터 조회 중입니다. 잠시만 기다려 주십시오."_s);
    core::Recordset rs;
    // The receivable on the member's own row is the value to keep, and the ledger row is corrected
    // to it. The join drops members without ledger rows, as their latest is NULL.
    db.OpenRecordset(u"SELECT t.member_inx, t.receivable, t.latest FROM (SELECT member_user.member_inx, "
                     u"COALESCE(member_user.pay_nonpayment, 0) AS receivable, (SELECT p.pay_inx FROM "_s
                         + client
                         + u".pay_pross p WHERE p.userlink_inx = member_user.member_inx ORDER BY p.regdate DESC, "
                           u"p.paystat DESC, p.pay_inx DESC LIMIT 1) AS latest FROM "_s
                         + client + u".member_user member_user WHERE "_s + targets.where + u") t JOIN "_s + client
                         + u".pay_pross l ON l.pay_inx = t.latest WHERE l.pros_nonpayment <> t.receivable "
                           u"ORDER BY t.member_inx DESC"_s,
                     targets.values, rs);
    const int total = rs.RecordCount();
    if (hooks.progressStarted)
        hooks.progressStarted(total);
    status(u"매출 발생 전 미수금 정리 중입니다. 잠시만 기다려 주십시오."_s);
    for (int i = 0; i < total; ++i) {
        rs.Move(i);
        // Column 1 is the member's receivable, column 2 the pay_inx of the latest ledger row.
        db.ExecuteSql(u"UPDATE "_s + client + u".pay_pross SET pros_nonpayment = ? WHERE pay_inx = ?"_s,
                      {rs.number(1), rs.number(2)});
        // This runs while the caller's transaction is still open, once for each corrected row.
        if (hooks.yield)
            hooks.yield();
        if (hooks.progress)
            hooks.progress(i + 1);
    }
}

} // namespace

QString monthSaleDate(const QDate& transferMonth, int transferDay)
{
    // Joined as text because a QDate cannot hold a day such as 31 November. Day 5 gives
    // "26-11-05".
    return transferMonth.toString(u"yy-MM"_s) + u'-' + QString::number(transferDay).rightJustified(2, u'0');
}

QString loadIgnoreNonpay(core::Database& db)
{
    return db
        .QueryValue(u"SELECT ignorenonpay_use FROM dornsystem.admin_company WHERE inx = ?"_s,
                    {db.session().CompanyIndex})
        .toString();
}

QString nonpayIgnoreWarning(const QDate& transferMonth)
{
    return u"※ 주의 : 이체월 ["_s + transferMonth.toString(u"yyyy-MM"_s)
           + u"]의 원장매출 직접 추가분을 『무시』하고\r\n　 일괄매출 발생되므로 『이중 청구』되지 않도록 주의 바랍니다."_s;
}

int64_t StageSalesRun(core::Database& db, const SalesStaging& staging, int64_t key)
{
    const QString client = db.session().clientDatabase();
    core::Transaction unit(db);
    // The date and the key are bound first, since their placeholders stand in the select list
    // ahead of the member condition.
    core::SqlValues values{staging.saleDate, qlonglong(key)};
    values << staging.memberValues;
    // An instalment member is billed no more than what is left of the agreement. With 100,000
    // agreed, 20,000 receivable and 60,000 already processed, 20,000 is left, so an item of 30,000
    // is staged as 20,000 and one of 15,000 stays 15,000. With the LEFT JOIN, a member without
    // items gets one row whose add_monthdefault is NULL, which the check below reports as an
    // amount error.
    const int64_t staged = db.ExecuteSql(
        u"INSERT INTO "_s + client
            + u".payadd (add_usrnum, create_date, add_runkey, add_startdate, add_accountdivide, add_monthdefault, "
              u"add_nonpayment, add_agreement, add_prossagreement, add_create, item_name, item_stan, item_cnt) "
              u"SELECT m.member_inx, ?, ?, COALESCE(m.start_date, ''), COALESCE(m.account_divide, ''), "
              u"IF(m.account_divide = "_s
            + shared::sqlCode(shared::SalesKind::Instalment)
            + u" AND i.ui_payment IS NOT NULL AND COALESCE(m.pay_agreement, 0) "
              u"- COALESCE(m.pay_nonpayment, 0) - COALESCE(m.pay_prossagreement, 0) < i.ui_payment, "
              u"COALESCE(m.pay_agreement, 0) - COALESCE(m.pay_nonpayment, 0) - COALESCE(m.pay_prossagreement, 0), "
              u"i.ui_payment), COALESCE(m.pay_nonpayment, 0), COALESCE(m.pay_agreement, 0), "
              u"COALESCE(m.pay_prossagreement, 0), UNIX_TIMESTAMP(), COALESCE(i.ui_name, ''), "
              u"COALESCE(i.ui_stan, ''), COALESCE(i.ui_cnt, 0) FROM (SELECT member_user.* FROM "_s
            + client + u".member_user member_user WHERE "_s + staging.memberWhere + u") m "_s
            + (staging.membersWithoutItems ? u"LEFT JOIN "_s : u"JOIN "_s) + client
            + u".user_item i ON i.ui_perinx = m.member_inx ORDER BY m.member_inx DESC, i.ui_inx"_s,
        values);
    // The assignments take effect from left to right, each seeing the text the one before left.
    db.ExecuteSql(u"UPDATE "_s + client
                      + u".payadd SET add_err = '', "
                        u"add_err = IF(SUBSTRING(add_startdate, 3, 5) > ?, CONCAT(?, add_startdate, ?), add_err), "
                        u"add_err = IF(add_monthdefault < 1000, CONCAT(add_err, ?), add_err), "
                        u"add_err = IF(add_monthdefault IS NULL, CONCAT(add_err, ?), add_err), "
                        u"add_err = IF(add_accountdivide = "_s
                      + shared::sqlCode(shared::SalesKind::Instalment)
                      + u" AND (add_agreement - add_prossagreement) "
                        u"- add_nonpayment < 1, CONCAT(add_err, ?), add_err) WHERE add_runkey = ?"_s,
                  {staging.month, u"이체개시월 ["_s, u"] 오류 / "_s, u"매출예정액 1000원 이하 / "_s,
                   u"매출예정액 오류 / "_s, u"할부완납 회원 / "_s, qlonglong(key)});
    // Must follow the update that writes add_err, since the code is derived from it. In a run for
    // "26-11", a start date of "2026-12-01" yields "26-12", which sorts after the month, so the
    // row has a message and gets "1".
    db.ExecuteSql(u"UPDATE "_s + client
                      + u".payadd SET add_errcode = IF(add_err = '', '0', '1') WHERE add_runkey = ?"_s,
                  {qlonglong(key)});
    // The run goes to the posting script next: the script must see the rows, and a
    // call whose outcome nobody learns must be found by the next run.
    shared::recordScriptCall(db, salesPostingScript(), key);
    unit.commit();
    // Rows coded "1" are part of this number too.
    return staged;
}

const QString& salesPostingScript()
{
    // Staging, the held check, the closing of the record and the URL all take the name from here,
    // so a recorded call is found again under the same name.
    return ledger::salesRuns().postingScript;
}

bool salesPostingHeld(core::Database& db)
{
    // No key is passed, so a standing call of any earlier run counts, not just one of the current
    // run.
    return shared::scriptCallStands(db, {salesPostingScript()});
}

void recordSalesPosting(core::Database& db, int64_t key, bool unknown, const QString& logText, int logKind)
{
    // The change to the call's record and its log line are committed together, so neither is kept
    // without the other.
    core::Transaction unit(db);
    if (unknown)
        ledger::holdRun(db, ledger::salesRuns(), key);
    else
        shared::endScriptCall(db, salesPostingScript(), key);
    if (!logText.isEmpty())
        (void)shared::WriteProcessLog(db, logText, logKind);
    unit.commit();
}

MonthSalesRun RaiseMonthSales(core::Database& db, const MonthSalesChoice& choice, const MonthSalesHooks& hooks)
{
    MonthSalesRun run;
    core::SessionState& s = db.session();
    core::AppContext& context = db.context();
    const platform::MessageBox messages = context.messages();
    const QString client = s.clientDatabase();
    const auto status = [&](const QString& text) {
        if (hooks.status)
            hooks.status(text);
        if (hooks.yield)
            hooks.yield();
    };

    // A day past the month's end moves the picker to the month's last day; the day stays as chosen.
    const int day = choice.transferDay;
    run.transferMonth = choice.transferMonth;
    // Day 31 with a picker date of 1 November moves the date to 30 November, while the sale date
    // still reads "26-11-31". A day that fits leaves the picker's date alone.
    if (day > run.transferMonth.daysInMonth()) {
        run.transferMonth = QDate(run.transferMonth.year(), run.transferMonth.month(), run.transferMonth.daysInMonth());
        if (hooks.monthMoved)
            hooks.monthMoved(run.transferMonth);
    }

    // Comes before the held check and before StageSalesRun records its call, and stays outside the
    // transaction below.
    shared::ensureScriptCallRecords(db);
    // The key is held from here until the server has answered for the run.
    const shared::RunKey key(db);
    // The outcome is still Refused from its default, so this return needs no assignment.
    if (!key.taken()) {
        messages.show(key.refusal());
        return run;
    }
    // A posting whose outcome is unknown may still bill the same members.
    if (salesPostingHeld(db)) {
        messages.show(shared::unknownOutcomeText(kSalesPostingWork));
        run.outcome = MonthSalesOutcome::Unknown;
        return run;
    }
    // Set only once both checks have passed, so a run that never started reports key 0.
    run.runKey = key.value();

    const QString ym = run.transferMonth.toString(u"yy-MM"_s);
    const QString saleDate = monthSaleDate(run.transferMonth, day);
    messages.show(QString::number(day)
                  + (choice.settleAccounts == u"5" ? u"일 이전인 신용카드 회원에 대하여 일괄매출을 발생합니다."_s
                                                   : u"일 이전인 회원에 대하여 일괄매출을 발생합니다."_s));
    (void)shared::WriteProcessLog(db,
                                  u"자동일괄매출 "_s + saleDate + u"일 이전인 회원을 "_s
                                      + choice.withdrawDate.toString(u"yyyy-MM-dd"_s) + u" 파일 생성"_s,
                                  choice.startLogKind);
    status(u"매출 발생전 미수금 정리 중입니다. 잠시만 기다려 주십시오."_s);

    // The correction, the staging and the checks are one unit, committed before the server is asked.
    {
        // The same targets serve both steps. The correction changes only pros_nonpayment, which
        // the condition does not read, so staging picks from the same members. If an exception
        // leaves this block before the commit, the server is never asked to post.
        core::Transaction unit(db);
        const Targets targets = targetsOf(client, choice, ym);
        tidyReceivables(db, client, targets, hooks, status);

        status(u"매출 발생중입니다. 잠시만 기다려 주십시오."_s);
        run.staged = StageSalesRun(db, {targets.where, targets.values, saleDate, ym, true}, run.runKey);
        unit.commit();
    }

    // This is the picker's date after any move, not the sale date: for day 15 and an unmoved
    // picker it is "26-11-01".
    const QString dt1 = run.transferMonth.toString(u"yy-MM-dd"_s);
    shared::ServerAnswer answer = shared::HttpGetText(
        context.clock(), context.install().webBase + u"/dornkelt/cs_load/"_s + salesPostingScript() + u"?loginuserid="_s
                             + shared::UrlEncodeAnsi(u"kelt_"_s + s.ClientNumber) + u"&tablekey="_s
                             + QString::number(run.runKey) + u"&dt1="_s + shared::UrlEncodeAnsi(dt1));
    // The script always answers: a whole answer without a word is no answer.
    answer.requireText();
    const QString url = u"/URL내용: &tablekey="_s + QString::number(run.runKey) + u"&dt1="_s + dt1 + u")"_s;
    // Tested before the text, because ending the call's record here would let a new run bill
    // members whom the server may already have posted.
    if (answer.unknown()) {
        recordSalesPosting(db, run.runKey, true, shared::unknownOutcomeLogText(u"자동일괄매출"_s) + url,
                           shared::LogKftcFile);
        messages.show(shared::unknownOutcomeText(kSalesPostingWork));
        run.outcome = MonthSalesOutcome::Unknown;
        return run;
    }
    // A call that reached nobody is a failure whatever text came with it.
    if (answer.ok && answer.text == u"처리완료") {
        // The text must match exactly, without trimming. The empty log text means that no log line
        // is written for a success.
        recordSalesPosting(db, run.runKey, false, {}, shared::LogKftcFile);
        status(u"매출발생완료 --> 파일생성화면으로 이동합니다. 잠시만 기다려 주십시오."_s);
        run.outcome = MonthSalesOutcome::Posted;
        return run;
    }
    // Ends the call's record, so a later run is not blocked by this one. The staged rows stay in
    // payadd, and the log keeps the server's text with the key and date sent.
    recordSalesPosting(db, run.runKey, false, u"매출발생중 오류발생 updatevlx30내용:"_s + answer.text.trimmed() + url,
                       shared::LogKftcFile);
    messages.show(kPostingFailed);
    run.outcome = MonthSalesOutcome::Failed;
    return run;
}

} // namespace velto::kftcfiles
