#include "shared/ScriptCalls.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/ProcessLog.h"
#include "shared/ServerScript.h"
#include "shared/WorkTables.h"

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

const QString kTable = u"script_call"_s;

} // namespace

void ensureScriptCalls(core::Database& db)
{
    CreateClientTableIfMissing(
        db, kTable, u"step VARCHAR(20) NOT NULL, callkey VARCHAR(40) NOT NULL, PRIMARY KEY (step, callkey)"_s);
}

QString scriptCallTable(const core::SessionState& s)
{
    return s.clientDatabase() + u'.' + kTable;
}

bool recordScriptCall(core::Database& db, const QString& step, const QString& key)
{
    // A row another unit holds makes this one wait for it and then claim nothing.
    return db.ExecuteSql(u"INSERT IGNORE INTO "_s + scriptCallTable(db.session()) + u" (step, callkey) VALUES (?, ?)"_s,
                         {step, key})
           == 1;
}

bool scriptCallStands(core::Database& db, const QString& step, const QString& key)
{
    return db
        .QueryValue(u"SELECT 1 FROM "_s + scriptCallTable(db.session()) + u" WHERE step = ? AND callkey = ?"_s,
                    {step, key})
        .isValid();
}

void settleScriptCall(core::Database& db, const QString& step, const QString& key, const QString& subject,
                      const ServerAnswer& answer, const std::function<void()>& alsoInUnit)
{
    core::Transaction tx(db);
    if (alsoInUnit)
        alsoInUnit();
    if (answer.unknown())
        (void)WriteProcessLog(db, subject + u' ' + heldMark(), LogSystem);
    else
        db.ExecuteSql(u"DELETE FROM "_s + scriptCallTable(db.session()) + u" WHERE step = ? AND callkey = ?"_s,
                      {step, key});
    tx.commit();
}

QString heldMark()
{
    return u"확인 필요"_s;
}

QString unknownOutcomeText(const QString& subject)
{
    return u"서버의 응답이 없어 "_s + subject
           + u"의 결과를 확인할 수 없습니다.\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
}

QString heldCallText(const QString& subject)
{
    return u"["_s + subject + u"]\r\n서버에 요청한 뒤 결과를 받지 못해 다시 요청하지 않습니다.\r\n\r\n"_s
           + u"※ 이중 처리를 막기 위해 확인될 때까지 그대로 둡니다.\r\n"_s
           + u"※ 도른고객센터(1600-0000)로 연락주시기 바랍니다."_s;
}

QString callBusyText(const QString& subject)
{
    return u"다른 PC에서 "_s + subject + u" 작업을 하고 있습니다. 잠시 후 다시 시도하십시오."_s;
}

} // namespace velto::shared
