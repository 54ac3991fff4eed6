#include "ledger/RunCancel.h"

#include "platform/InstallSettings.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/JsonBatch.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"
#include "shared/ProcessLog.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"

using namespace Qt::StringLiterals;

namespace velto::ledger {

namespace {

void say(const CancelSteps& steps, const QString& text)
{
    if (steps)
        steps(text);
}

// Rows set aside carry "3" before their own code; exactly that one character goes.
void restoreSetAside(core::Database& db, const QString& paymus, int64_t runKey)
{
    db.ExecuteSql(u"UPDATE "_s + paymus
                      + u" SET add_errcode = SUBSTRING(add_errcode, 2) WHERE add_runkey = ? "
                        u"AND LEFT(add_errcode, 1) = '3' AND CHAR_LENGTH(add_errcode) > 1"_s,
                  {qlonglong(runKey)});
}

// A branch or agency login never cancels rows that are not its own members'
// (nor rows whose member row is gone): they are set aside for the script and the deletes.
void setAsideOthers(core::Database& db, const QString& paymus, int64_t runKey)
{
    const core::SessionState& s = db.session();
    if (!shared::isScopedLogin(s))
        return;
    const shared::ScopeTerms own = shared::loginScopeTerms(s, u"m."_s);
    core::SqlValues values{qlonglong(runKey)};
    values.append(own.values);
    db.ExecuteSql(u"UPDATE "_s + paymus
                      + u" p SET p.add_errcode = CONCAT('3', p.add_errcode) "
                        u"WHERE p.add_runkey = ? AND NOT EXISTS (SELECT 1 FROM "_s
                      + s.clientDatabase() + u".member_user m WHERE m.member_inx = p.add_usrnum"_s + own.sql + u')',
                  values);
}

// The lock of one run, taken by its cancel and by the repair of its parked rows.
QString runLockName(const core::SessionState& s, const RunBook& book, int64_t runKey)
{
    return core::NamedLock::forTable(s.ClientNumber, book.table) + u'.' + QString::number(runKey);
}

// A run whose script call has an unknown outcome: its rows carry "4" before
// their code, or its cancel's or its posting's call still stands (its answer
// broke off, or the program or its connection ended during it, the lock with it).
bool runIsHeld(core::Database& db, const RunBook& book, int64_t runKey)
{
    const core::SessionState& s = db.session();
    const QString paymus = s.clientDatabase() + u'.' + book.table;
    if (db.QueryValue(u"SELECT 1 FROM "_s + paymus + u" WHERE add_runkey = ? AND LEFT(add_errcode, 1) = '4' LIMIT 1"_s,
                      {qlonglong(runKey)})
            .isValid())
        return true;
    QStringList scripts{book.script};
    if (!book.postingScript.isEmpty())
        scripts.append(book.postingScript);
    return shared::scriptCallStands(db, scripts, runKey);
}

QList<qlonglong> keysCodedTwo(core::Database& db, const QString& paymus, int64_t runKey)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT payadd_inx FROM "_s + paymus + u" WHERE add_runkey = ? AND add_errcode = '2'"_s,
                     {qlonglong(runKey)}, rs);
    QList<qlonglong> keys;
    for (; !rs.EOF_(); rs.MoveNext())
        keys.append(rs.number(0));
    return keys;
}

void recodeTwo(core::Database& db, const QString& paymus, const QList<qlonglong>& keys)
{
    // A run's keys may be more than the driver takes markers in one statement.
    QList<core::SqlValues> rows;
    rows.reserve(keys.size());
    for (const qlonglong key : keys)
        rows.append(core::SqlValues{key});
    core::ExecuteJsonUpdate(db, paymus, u"payadd_inx"_s, u"add_errcode = '2'"_s, rows, u"add_errcode = '0'"_s);
}

} // namespace

void restoreParkedRows(core::Database& db, const RunBook& book)
{
    const core::SessionState& s = db.session();
    const QString paymus = s.clientDatabase() + u'.' + book.table;
    shared::ensureScriptCallRecords(db);
    core::Recordset rs;
    db.OpenRecordset(u"SELECT DISTINCT add_runkey FROM "_s + paymus
                         + u" WHERE LEFT(add_errcode, 1) = '3' AND CHAR_LENGTH(add_errcode) > 1"_s,
                     {}, rs);
    QList<int64_t> runs;
    for (; !rs.EOF_(); rs.MoveNext())
        runs.append(rs.number(0));
    for (const int64_t runKey : runs) {
        // A cancel running on another PC holds the lock and its rows.
        const core::NamedLock lock(db, runLockName(s, book, runKey));
        if (!lock.acquired() || runIsHeld(db, book, runKey))
            continue;
        restoreSetAside(db, paymus, runKey);
    }
}

void holdRun(core::Database& db, const RunBook& book, int64_t runKey)
{
    db.ExecuteSql(u"UPDATE "_s + db.session().clientDatabase() + u'.' + book.table
                      + u" SET add_errcode = CONCAT('4', add_errcode) WHERE add_runkey = ? "
                        u"AND add_errcode IN ('0', '2')"_s,
                  {qlonglong(runKey)});
}

QString ownRunCode(const QString& column)
{
    return u"IF(CHAR_LENGTH("_s + column + u") > 1 AND LEFT("_s + column + u", 1) IN ('3', '4'), SUBSTRING("_s + column
           + u", 2), "_s + column + u')';
}

QString cancelDoneText(const RunBook& book)
{
    return u"일괄"_s + book.noun + u"취소 작업이 완료 되었습니다."_s;
}

QString cancelFailedText(const RunBook& book)
{
    return u"일괄"_s + book.noun + u"취소 작업에 실패하였습니다."_s;
}

QString cancelBusyText(const RunBook& book)
{
    return u"다른 PC에서 같은 일괄"_s + book.noun + u"을 취소하고 있습니다. 잠시 후 다시 시도하십시오."_s;
}

QString cancelUnknownText(const RunBook& book)
{
    return shared::unknownOutcomeText(u"일괄"_s + book.noun + u"취소"_s);
}

QString cancelScriptUrl(const QString& webBase, const QString& clientNumber, int64_t runKey, const RunBook& book)
{
    return webBase + u"/dornkelt/cs_load/"_s + book.script + u"?loginuserid="_s
           + shared::UrlEncodeAnsi(u"kelt_"_s + clientNumber) + u"&tablekey="_s + QString::number(runKey);
}

CancelOutcome cancelRun(core::Database& db, const RunToCancel& run, const CancelSteps& steps, const RunBook& book)
{
    const core::SessionState& s = db.session();
    const QString& n = book.noun;
    const QString paymus = s.clientDatabase() + u'.' + book.table;
    shared::ensureScriptCallRecords(db);
    const core::NamedLock lock(db, runLockName(s, book, run.runKey));
    if (!lock.acquired())
        return CancelOutcome::Busy;
    // An earlier call of the script may have corrected the totals: never again.
    // The lock alone does not say so: it went with the connection of a
    // program that ended during its call.
    if (runIsHeld(db, book, run.runKey))
        return CancelOutcome::Unknown;

    say(steps, n + u"내역 정리중.."_s);
    QList<qlonglong> recoded;
    {
        core::Transaction tx(db);
        // The record of a call is the claim another PC checks here, whatever became of the lock.
        if (runIsHeld(db, book, run.runKey)) {
            tx.rollback();
            return CancelOutcome::Unknown;
        }
        // A cancel that broke off earlier may have left rows set aside.
        restoreSetAside(db, paymus, run.runKey);
        setAsideOthers(db, paymus, run.runKey);
        recoded = keysCodedTwo(db, paymus, run.runKey);
        db.ExecuteSql(u"UPDATE "_s + paymus + u" SET add_errcode = '0' WHERE add_runkey = ? AND add_errcode = '2'"_s,
                      {qlonglong(run.runKey)});
        shared::recordScriptCall(db, book.script, run.runKey);
        // The script must see the rows as they now are.
        tx.commit();
    }

    say(steps, n + u"취소불가능 정리중.."_s);
    core::AppContext& context = db.context();
    const QString url = cancelScriptUrl(context.install().webBase, s.ClientNumber, run.runKey, book);
    const shared::ServerAnswer answer = run.scriptTimeoutMs > 0
                                            ? shared::HttpGetText(context.clock(), url, run.scriptTimeoutMs)
                                            : shared::HttpGetText(context.clock(), url);
    if (answer.unknown()) {
        core::Transaction tx(db);
        holdRun(db, book, run.runKey);
        (void)shared::WriteProcessLog(db, shared::unknownOutcomeLogText(run.date + u" 일괄"_s + n + u" 취소"_s),
                                      shared::LogLedger);
        // The call stays recorded: it and the held rows say so until the support desk settles the run.
        tx.commit();
        return CancelOutcome::Unknown;
    }
    // Nothing reached the script: the rows go back as they were.
    if (answer.notReached()) {
        core::Transaction tx(db);
        recodeTwo(db, paymus, recoded);
        restoreSetAside(db, paymus, run.runKey);
        (void)shared::WriteProcessLog(db, run.date + u" 일괄"_s + n + u" 취소 실패 : 서버 응답 없음"_s,
                                      shared::LogLedger);
        shared::endScriptCall(db, book.script, run.runKey);
        tx.commit();
        return CancelOutcome::ScriptFailed;
    }

    if (!book.settledStep.isEmpty())
        say(steps, book.settledStep);
    {
        core::Transaction tx(db);
        const qlonglong key = run.runKey;
        db.ExecuteSql(u"DELETE pp FROM "_s + s.clientDatabase() + u".pay_pross pp JOIN "_s + paymus
                          + u" p ON p.payadd_inx = pp.addkey "
                            u"WHERE pp.addmuskey = ? AND p.add_runkey = ? AND p.add_errcode = '0'"_s,
                      {key, key});
        db.ExecuteSql(u"DELETE FROM "_s + paymus + u" WHERE add_runkey = ? AND add_errcode = '0'"_s, {key});
        restoreSetAside(db, paymus, run.runKey);
        (void)shared::WriteProcessLog(db, run.date + u" 일괄"_s + n + u" 취소"_s, shared::LogLedger);
        // A run with nothing collected left keeps no record.
        const qlonglong kept =
            db.QueryValue(u"SELECT COUNT(*) FROM "_s + paymus + u" WHERE add_runkey = ? AND add_errcode <> '1'"_s,
                          {key})
                .toLongLong();
        if (kept == 0)
            db.ExecuteSql(u"DELETE FROM "_s + paymus + u" WHERE add_runkey = ?"_s, {key});
        shared::endScriptCall(db, book.script, run.runKey);
        tx.commit();
    }
    say(steps, n + u"취소 완료"_s);
    return CancelOutcome::Done;
}

} // namespace velto::ledger
