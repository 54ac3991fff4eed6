#include "shared/ScriptCalls.h"

#include "core/SessionState.h"
#include "shared/WorkTables.h"

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

const QString kCallTable = u"script_call"_s;

QString callTable(const core::SessionState& s)
{
    return s.clientDatabase() + u'.' + kCallTable;
}

QString markers(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << u"?"_s;
    return marks.join(u", "_s);
}

} // namespace

void ensureScriptCallRecords(core::Database& db)
{
    CreateClientTableIfMissing(
        db, kCallTable, u"script VARCHAR(20) NOT NULL, callkey BIGINT NOT NULL, PRIMARY KEY (script, callkey)"_s);
}

bool recordScriptCall(core::Database& db, const QString& script, int64_t key)
{
    return db.ExecuteSql(u"INSERT IGNORE INTO "_s + callTable(db.session()) + u" (script, callkey) VALUES (?, ?)"_s,
                         {script, qlonglong(key)})
           == 1;
}

void endScriptCall(core::Database& db, const QString& script, int64_t key)
{
    db.ExecuteSql(u"DELETE FROM "_s + callTable(db.session()) + u" WHERE script = ? AND callkey = ?"_s,
                  {script, qlonglong(key)});
}

bool scriptCallStands(core::Database& db, const QStringList& scripts, int64_t key)
{
    const StandingCallKeys keys = standingCallKeys(db.session(), scripts);
    QString sql = u"SELECT 1 FROM ("_s + keys.sql + u") calls"_s;
    core::SqlValues values = keys.values;
    if (key != kAnyCallKey) {
        sql += u" WHERE calls.callkey = ?"_s;
        values.append(qlonglong(key));
    }
    return db.QueryValue(sql + u" LIMIT 1"_s, values).isValid();
}

StandingCallKeys standingCallKeys(const core::SessionState& s, const QStringList& scripts)
{
    StandingCallKeys keys;
    keys.sql = u"SELECT callkey FROM "_s + callTable(s) + u" WHERE script IN ("_s + markers(scripts.size()) + u')';
    for (const QString& script : scripts)
        keys.values.append(script);
    return keys;
}

QString unknownOutcomeText(const QString& work)
{
    return u"서버의 응답이 없어 "_s + work
           + u" 작업의 결과를 확인할 수 없습니다.\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
}

QString unknownOutcomeLogText(const QString& what)
{
    return what + u" 확인 필요 : 서버 처리 결과 미확인"_s;
}

} // namespace velto::shared
