/*
 * Records how far the run for a request file has come, in two places: pross_stat in the request's
 * own row, '0' for free and '9' for claimed, and one step row per file name, 'S' once staged and
 * 'C' once the script may have been called. A run goes through findRequestClaim, claimRequest,
 * markScriptCalled and markScriptAnswered, and ends in forgetClaim or releaseClaim. callInFlight
 * reads both places to find a call still under way. No function here opens a transaction; that is
 * left to the caller.
 */
#include "kftcfiles/steps/ApplySteps.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/ServerScript.h"
#include "shared/WorkTables.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

void ensureApplySteps(core::Database& db)
{
    const QString clientDb = db.session().clientDatabase();
    // A called_at of 0 stands for no call, which is also what older rows get from the added
    // column.
    db.ExecuteSql(u"CREATE TABLE IF NOT EXISTS "_s + clientDb
                  + u".file_apply_step (filename VARCHAR(20) NOT NULL, step CHAR(1) NOT NULL DEFAULT '', "
                    u"holder BIGINT NOT NULL DEFAULT 0, called_at BIGINT NOT NULL DEFAULT 0, PRIMARY KEY (filename)) "
                    u"ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci"_s);
    // Clients whose table is older than the time of the call; two PCs may
    // find the column missing at once.
    if (!shared::hasColumn(db, clientDb, u"file_apply_step"_s, u"called_at"_s))
        db.ExecuteSql(
            u"ALTER TABLE "_s + clientDb
            + u".file_apply_step ADD COLUMN IF NOT EXISTS called_at BIGINT NOT NULL DEFAULT 0 AFTER holder"_s);
}

// The time test compares seconds: a time-out of 90,000 ms would give 90, and a call made exactly
// 90 seconds ago would no longer count. A called_at of 0 does not pass it. With several in flight
// the lowest file name is answered.
QString callInFlight(core::Database& db, const QString& table, const QString& requestKind)
{
    const QString clientDb = db.session().clientDatabase();
    return db
        .QueryValue(
            u"SELECT s.filename FROM "_s + clientDb + u".file_apply_step s JOIN "_s + clientDb + u'.' + table
                + u" r ON r.filename = s.filename WHERE s.filename LIKE ? AND s.step = 'C' "
                  u"AND s.called_at > UNIX_TIMESTAMP(SYSDATE()) - ? AND r.pross_stat = '9' ORDER BY s.filename LIMIT 1"_s,
            {QString(requestKind + u'%'), qlonglong(shared::kScriptTimeoutMs / 1000)})
        .toString();
}

RequestClaim findRequestClaim(core::Database& db, const QString& table, const QString& requestName)
{
    const QString clientDb = db.session().clientDatabase();
    core::Recordset rs;
    db.OpenRecordset(u"SELECT pross_stat FROM "_s + clientDb + u'.' + table + u" WHERE filename = ?"_s, {requestName},
                     rs);
    // All rows are collected so that the comparison demands exactly one: no row, or '0' twice, is
    // refused.
    QStringList states;
    for (; !rs.EOF_(); rs.MoveNext())
        states << rs.value(0).toString();
    if (states == QStringList{u"0"_s})
        return RequestClaim::Open;
    if (states != QStringList{u"9"_s})
        return RequestClaim::Refused;
    // A '9' without a recorded step is treated as called: nothing says the script was not.
    const QString step =
        db.QueryValue(u"SELECT step FROM "_s + clientDb + u".file_apply_step WHERE filename = ?"_s, {requestName})
            .toString();
    return step == u"S" ? RequestClaim::Resume : RequestClaim::Called;
}

bool claimRequest(core::Database& db, const QString& table, const QString& requestName, RequestClaim found)
{
    const QString clientDb = db.session().clientDatabase();
    if (found == RequestClaim::Resume)
        return db.ExecuteSql(u"UPDATE "_s + clientDb
                                 + u".file_apply_step SET holder = CONNECTION_ID() WHERE filename = ? AND step = ?"_s,
                             {requestName, u"S"_s})
               == 1;
    if (found != RequestClaim::Open)
        return false;
    // The old state in the WHERE decides between two runs: the first changes one row, the second
    // none and gets false.
    if (db.ExecuteSql(u"UPDATE "_s + clientDb + u'.' + table
                          + u" SET pross_stat = ? WHERE filename = ? AND pross_stat = ?"_s,
                      {u"9"_s, requestName, u"0"_s})
        != 1)
        return false;
    // REPLACE also clears a row left under the same name, and called_at falls back to 0, so no
    // earlier call time is carried over.
    db.ExecuteSql(u"REPLACE INTO "_s + clientDb
                      + u".file_apply_step (filename, step, holder) VALUES (?, ?, CONNECTION_ID())"_s,
                  {requestName, u"S"_s});
    return true;
}

void markScriptCalled(core::Database& db, const QString& requestName)
{
    db.ExecuteSql(u"UPDATE "_s + db.session().clientDatabase()
                      + u".file_apply_step SET step = ?, called_at = UNIX_TIMESTAMP(SYSDATE()) WHERE filename = ?"_s,
                  {u"C"_s, requestName});
}

// The step stays 'C': callInFlight lets go of the file, but findRequestClaim still answers Called
// until the claim is forgotten or released.
void markScriptAnswered(core::Database& db, const QString& requestName)
{
    db.ExecuteSql(u"UPDATE "_s + db.session().clientDatabase()
                      + u".file_apply_step SET called_at = 0 WHERE filename = ?"_s,
                  {requestName});
}

// A row that has left '9' keeps its state, yet its step row is deleted all the same.
void releaseClaim(core::Database& db, const QString& table, const QString& requestName)
{
    db.ExecuteSql(u"UPDATE "_s + db.session().clientDatabase() + u'.' + table
                      + u" SET pross_stat = ? WHERE filename = ? AND pross_stat = ?"_s,
                  {u"0"_s, requestName, u"9"_s});
    forgetClaim(db, requestName);
}

void forgetClaim(core::Database& db, const QString& requestName)
{
    db.ExecuteSql(u"DELETE FROM "_s + db.session().clientDatabase() + u".file_apply_step WHERE filename = ?"_s,
                  {requestName});
}

} // namespace velto::kftcfiles
