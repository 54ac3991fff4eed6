/*
 * Calls the server script that applies a staged text run or takes an applied one back, and judges
 * its reply. A call record keyed by the run's stamp is committed before the request leaves and is
 * ended only once the outcome is known, so a record left standing blocks both scripts for that
 * run. The wording for the user and the process log is also built here, with its own texts for an
 * unknown outcome.
 */
#include "bulkpost/TextBatchScripts.h"

#include "platform/InstallSettings.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/ProcessLog.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"
#include "bulkpost/TextStaging.h"

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

namespace {

// Only the text of a failed apply carries the script's answer, after "rtn:"; it is empty there
// when the call reached nobody.
QString logText(TextBatchAction action, bool done, const QString& run, const QString& file, const QString& answer)
{
    if (action == TextBatchAction::Apply) {
        if (done)
            return u"TEXT일괄 매출/수금 정상 처리 (&runfilecode:"_s + run + u")/파일명:["_s + file + u"]"_s;
        return u"TEXT일괄 매출/수금 처리 오류 (&runfilecode:"_s + run + u")/파일명:["_s + file + u"]/rtn:["_s + answer
               + u"]"_s;
    }
    if (done)
        return u"TEXT일괄 매출/수금 취소 정상 처리 (&runfilecode:"_s + run + u"/파일명:["_s + file + u"])"_s;
    return u"TEXT일괄 매출/수금 취소 처리 오류 (&runfilecode:"_s + run + u"/파일명:["_s + file + u"])"_s;
}

QString unknownLogText(TextBatchAction action, const QString& run, const QString& file)
{
    if (action == TextBatchAction::Apply)
        return shared::unknownOutcomeLogText(u"TEXT일괄 매출/수금"_s) + u" (&runfilecode:"_s + run + u")/파일명:["_s
               + file + u"]"_s;
    return shared::unknownOutcomeLogText(u"TEXT일괄 매출/수금 취소"_s) + u" (&runfilecode:"_s + run + u"/파일명:["_s
           + file + u"])"_s;
}

} // namespace

// ImportTextFile shows this text too, when a file name has rows of a held run.
QString textBatchUnknownText(TextBatchAction action)
{
    return shared::unknownOutcomeText(action == TextBatchAction::Apply ? u"TEXT일괄 매출/수금"_s
                                                                       : u"TEXT일괄 매출/수금 취소"_s);
}

QString textBatchFailureText()
{
    return u"TEXT일괄 매출/수금 처리 오류\n※ 도른CMS(1600-0000)로 문의 바랍니다."_s;
}

QString textStampSharedText()
{
    return u"같은 시각에 읽은 다른 파일이 있어 적용할 수 없습니다.\n\n파일을 다시 읽어 주십시오."_s;
}

TextBatchOutcome RunTextBatch(core::Database& db, TextBatchAction action, const QString& stamp, const QString& fileName)
{
    TextBatchOutcome outcome;
    // TextRunHeld does not make the call records itself, so they have to be ready before the first
    // look.
    shared::ensureScriptCallRecords(db);
    // An earlier call for the run may have posted it or taken it back: never again.
    if (TextRunHeld(db, stamp)) {
        outcome.result = TextBatchResult::Unknown;
        return outcome;
    }
    // The script is given the stamp and no file name. If a.txt and b.txt were read in the same
    // second, applying one would reach the pending rows of both.
    if (action == TextBatchAction::Apply && StampShared(db, fileName, stamp)) {
        outcome.result = TextBatchResult::StampShared;
        return outcome;
    }
    const QString script = action == TextBatchAction::Apply ? kTextApplyScript : kTextCancelScript;
    const int64_t key = stamp.toLongLong();
    {
        // The record is the claim another PC checks here: taken, or found standing.
        core::Transaction unit(db);
        // Another PC may have recorded a call since the first look, so the question is asked again
        // inside the transaction. The new record names one script, while TextRunHeld looks for
        // either.
        if (TextRunHeld(db, stamp) || !shared::recordScriptCall(db, script, key)) {
            unit.rollback();
            outcome.result = TextBatchResult::Unknown;
            return outcome;
        }
        // Committed before the request goes out, so that the record survives if the program stops
        // during the call.
        unit.commit();
    }
    core::AppContext& context = db.context();
    shared::ServerAnswer answer = shared::HttpGetText(
        context.clock(), context.install().webBase + u"/dornkelt/cs_load/"_s + script + u"?dbname="_s
                             + QString::number(db.session().CompanyIndex) + u"&runfilecode="_s + QString::number(key));
    // The scripts always answer: a whole answer without a word is no answer.
    answer.requireText();
    // A call that reached nobody is a failure, whatever body came with it.
    outcome.answer = answer.ok ? answer.text : QString();
    core::Transaction unit(db);
    if (answer.unknown()) {
        outcome.result = TextBatchResult::Unknown;
        (void)shared::WriteProcessLog(db, unknownLogText(action, stamp, fileName), shared::LogMember);
    } else {
        // The match is exact: the expected word with anything added to it counts as Failed.
        const bool done = answer.ok && outcome.answer == u"처리완료"_s;
        outcome.result = done ? TextBatchResult::Done : TextBatchResult::Failed;
        // The record is ended after a failure as well, which lets the user try the run again; only
        // the unknown branch leaves it standing.
        shared::endScriptCall(db, script, key);
        (void)shared::WriteProcessLog(db, logText(action, done, stamp, fileName, outcome.answer), shared::LogMember);
    }
    unit.commit();
    return outcome;
}

} // namespace velto::bulkpost
