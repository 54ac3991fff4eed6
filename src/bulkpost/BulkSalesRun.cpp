/*
 * Drives a bulk sale through two server scripts: the first cleans up the targets' receivables, the
 * second posts the rows staged here under a run key. BulkSalesRun goes strictly in order: reserve
 * the key, check for unsettled earlier calls, clean up, stage, post, count. A step that fails ends
 * the run with its own outcome, and a call without a whole answer ends it as Unknown. The small
 * helpers build the script addresses, the dates and the closing question.
 */
#include "bulkpost/BulkSalesRun.h"

#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/ProcessLog.h"
#include "shared/RunKey.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"
#include "kftcfiles/withdrawal/MonthSales.h"

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

namespace {

// The receivable clean-up, as its call is recorded: one a client at a time, without a key.
const QString kCleanupScript = u"updatevlx20.php"_s;
// Names the work in the message shown when the outcome of the clean-up is unknown.
const QString kCleanupWork = u"미수금 정리"_s;

// A script answers for the run only with exactly "처리완료"; a transport failure never does.
bool done(const shared::ServerAnswer& answer)
{
    // The comparison is exact, so an answer with further text around the word counts as a failure.
    return answer.ok && answer.text == u"처리완료"_s;
}

// The address already holds its first query parameter, so callers append theirs with "&".
QString scriptUrl(core::AppContext& context, const QString& script, const QString& client)
{
    return context.install().webBase + u"/dornkelt/cs_load/"_s + script + u"?loginuserid="_s
           + shared::UrlEncodeAnsi(u"kelt_"_s + client);
}

} // namespace

// For a picker date of 2024-03-15, payday "5" gives "24-03-05", while the entry for every payday
// gives "24-03-15".
QString bulkSaleDate(const BulkSalesChoice& choice)
{
    if (choice.payday == QStringView(kAllEntries))
        return choice.saleDate.toString(u"yy-MM-dd"_s);
    return choice.saleDate.toString(u"yy-MM"_s) + u'-' + choice.payday.trimmed().rightJustified(2, u'0');
}

QString shortDate(const QDate& date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

BulkSalesResult BulkSalesRun(core::Database& db, const TargetFilter& filter, const BulkSalesChoice& choice,
                             const BulkSalesHooks& hooks)
{
    BulkSalesResult result;
    core::SessionState& s = db.session();
    core::AppContext& context = db.context();
    const platform::MessageBox messages = context.messages();
    // The hook is optional, and calling an empty std::function would throw, hence the test.
    const auto status = [&](const QString& text) {
        if (hooks.status)
            hooks.status(text);
    };
    // Shared exit for a call that may or may not have taken effect. It returns a copy of the
    // result as filled so far, so the run key is in it once the run has got as far as staging.
    const auto unknown = [&](const QString& work) {
        messages.show(shared::unknownOutcomeText(work));
        result.outcome = BulkSalesOutcome::Unknown;
        return result;
    };

    // Comes before the first look at the recorded calls further down.
    shared::ensureScriptCallRecords(db);
    // The key is held from here until the server has posted the run, so the
    // calls of the clean-up and the posting are recorded under it.
    const shared::RunKey key(db);
    if (!key.taken()) {
        messages.show(key.refusal());
        return result;
    }
    // A clean-up or a posting whose outcome is unknown may still change these members' receivables and sales.
    if (shared::scriptCallStands(db, {kCleanupScript}))
        return unknown(kCleanupWork);
    // Both checks stand before the first request, so a run stopped here has sent nothing and
    // staged nothing.
    if (kftcfiles::salesPostingHeld(db))
        return unknown(kftcfiles::kSalesPostingWork);

    status(u"미수금을 정리하고 있습니다."_s);
    {
        // Committed before the request goes out. If the program ends during the call, the record
        // is already stored and the next run stops at the check above.
        core::Transaction unit(db);
        shared::recordScriptCall(db, kCleanupScript, 0);
        unit.commit();
    }
    // The server gets the text form of the filter, since the bound form with its separate values
    // cannot travel in an address.
    shared::ServerAnswer cleanup =
        shared::HttpGetText(context.clock(), scriptUrl(context, kCleanupScript, s.ClientNumber) + u"&realWhere="_s
                                                 + shared::UrlEncodeAnsi(filter.realWhere));
    // The scripts always answer: a whole answer without a word is no answer.
    cleanup.requireText();
    {
        // Only an unknown outcome leaves the call recorded, with a log line beside it. A whole
        // answer ends the record even when it reports an error, so the user can start again.
        core::Transaction unit(db);
        if (cleanup.unknown()) {
            (void)shared::WriteProcessLog(
                db, shared::unknownOutcomeLogText(shortDate(choice.saleDate) + u" 일괄매출 미수금 정리"_s),
                shared::LogLedger);
        } else {
            shared::endScriptCall(db, kCleanupScript, 0);
        }
        unit.commit();
    }
    if (cleanup.unknown())
        return unknown(kCleanupWork);
    if (!done(cleanup)) {
        messages.show(QString::fromUtf16(kCleanupFailed));
        result.outcome = BulkSalesOutcome::CleanupFailed;
        return result;
    }
    status(u"미수금 정리완료 -> 일괄매출 발생중"_s);

    // From here on the result carries the key, so a posting that fails still tells the caller
    // which staged rows it concerns.
    result.runKey = key.value();
    kftcfiles::StageSalesRun(db, {filter.where, filter.values, bulkSaleDate(choice), s.RecentMonths[0], false},
                             result.runKey);

    // The script finds the staged rows by tablekey. The date sent as dt1 is the picker's own,
    // which can differ from the rows' sale date: with picker 2024-03-15 and payday "5" it is
    // "24-03-15" while the rows say "24-03-05".
    shared::ServerAnswer posting =
        shared::HttpGetText(context.clock(), scriptUrl(context, kftcfiles::salesPostingScript(), s.ClientNumber)
                                                 + u"&tablekey="_s + QString::number(result.runKey) + u"&dt1="_s
                                                 + shared::UrlEncodeAnsi(choice.saleDate.toString(u"yy-MM-dd"_s)));
    posting.requireText();
    if (posting.unknown()) {
        kftcfiles::recordSalesPosting(db, result.runKey, true,
                                      shared::unknownOutcomeLogText(shortDate(choice.saleDate) + u" 일괄매출"_s),
                                      shared::LogLedger);
        return unknown(kftcfiles::kSalesPostingWork);
    }
    // A whole answer with other text is a known failure: it is recorded as not unknown and with an
    // empty log text, unlike the two other endings.
    if (!done(posting)) {
        kftcfiles::recordSalesPosting(db, result.runKey, false, {}, shared::LogLedger);
        messages.show(QString::fromUtf16(kPostingFailed), platform::Buttons::Ok, u"오류"_s, platform::Icon::Error);
        result.outcome = BulkSalesOutcome::PostingFailed;
        return result;
    }

    // Read after the server's answer, so the counts show the error codes as they stand after
    // posting. The comparisons give 1 or 0 a row, and the sum of them is the count.
    core::Recordset rs;
    db.OpenRecordset(u"SELECT IFNULL(SUM(add_errcode = '0'), 0), IFNULL(SUM(add_errcode = '1'), 0) FROM "_s
                         + s.clientDatabase() + u".payadd WHERE add_runkey = ?"_s,
                     {qlonglong(result.runKey)}, rs);
    if (!rs.EOF_()) {
        result.normal = rs.number(0);
        result.failed = rs.number(1);
    }
    kftcfiles::recordSalesPosting(db, result.runKey, false, shortDate(choice.saleDate) + u" 일괄매출 "_s,
                                  shared::LogLedger);
    status(u"매출 처리 완료"_s);
    result.outcome = BulkSalesOutcome::Posted;
    return result;
}

bool leadsToWithdrawalFiles(const core::SessionState& s, const BulkSalesResult& result)
{
    // A run whose rows all failed goes to the results even when the option is on.
    return s.option(core::ProgramOption::WithdrawalFilesAfterBulkSales) && s.BranchIndex == 0 && result.normal > 0;
}

QString bulkSalesDoneQuestion(const QDate& saleDate, const BulkSalesResult& result, bool toWithdrawalFiles)
{
    return shortDate(saleDate) + u"일자로 일괄매출(정상: "_s + QString::number(result.normal) + u" 건/불능: "_s
           + QString::number(result.failed) + u" 건) 을 완료 하였습니다.\r\n\r\n"_s
           + (toWithdrawalFiles ? u" 출금파일 생성화면으로 이동 하시겠습니까?"_s
                                : u" 결과화면으로 이동 하시겠습니까?"_s);
}

} // namespace velto::bulkpost
