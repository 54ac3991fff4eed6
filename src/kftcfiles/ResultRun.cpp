#include "kftcfiles/ResultRun.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FileOps.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

QString resultGuardMessage(const QString& requestName)
{
    return u"["_s + requestName + u"] 파일이 적용 진행 중이므로 적용작업을 중단합니다.\r\n\r\n"_s
           + u"※ 다른 컴퓨터에서 적용 중인지 확인해보시기 바랍니다.\r\n"_s
           + u"※ 위의 경우 외에는 도른고객센터(1600-0000)로 연락주시기 바랍니다."_s;
}

QString resultGuardTitle(const QString& requestName)
{
    return u"["_s + requestName + u"] 파일 적용 처리불가"_s;
}

void ensureApplySteps(core::Database& db)
{
    db.ExecuteSql(u"CREATE TABLE IF NOT EXISTS "_s + db.session().clientDatabase()
                  + u".file_apply_step (filename VARCHAR(20) NOT NULL, step CHAR(1) NOT NULL DEFAULT '', "
                    u"holder BIGINT NOT NULL DEFAULT 0, PRIMARY KEY (filename)) "
                    u"ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci"_s);
}

RequestClaim findRequestClaim(core::Database& db, const QString& table, const QString& requestName)
{
    const QString clientDb = db.session().clientDatabase();
    core::Recordset rs;
    db.OpenRecordset(u"SELECT pross_stat FROM "_s + clientDb + u'.' + table + u" WHERE filename = ?"_s, {requestName},
                     rs);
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
    if (db.ExecuteSql(u"UPDATE "_s + clientDb + u'.' + table
                          + u" SET pross_stat = ? WHERE filename = ? AND pross_stat = ?"_s,
                      {u"9"_s, requestName, u"0"_s})
        != 1)
        return false;
    db.ExecuteSql(u"REPLACE INTO "_s + clientDb
                      + u".file_apply_step (filename, step, holder) VALUES (?, ?, CONNECTION_ID())"_s,
                  {requestName, u"S"_s});
    return true;
}

void markScriptCalled(core::Database& db, const QString& requestName)
{
    db.ExecuteSql(u"UPDATE "_s + db.session().clientDatabase() + u".file_apply_step SET step = ? WHERE filename = ?"_s,
                  {u"C"_s, requestName});
}

void forgetClaim(core::Database& db, const QString& requestName)
{
    db.ExecuteSql(u"DELETE FROM "_s + db.session().clientDatabase() + u".file_apply_step WHERE filename = ?"_s,
                  {requestName});
}

QString calledClaimMessage(const QString& requestName)
{
    return u"["_s + requestName + u"] 파일은 서버 적용을 요청한 뒤 결과를 받지 못해 다시 적용하지 않습니다.\r\n\r\n"_s
           + u"※ 이중 처리를 막기 위해 이 파일은 그대로 두고 다른 파일을 계속 적용합니다.\r\n"_s
           + u"※ 도른고객센터(1600-0000)로 연락주시기 바랍니다."_s;
}

QString resultTotalsText(const QString& kind, int succeeded, int failed)
{
    return kind + u"(승인의뢰결과) 파일을 모두 처리 하였습니다.\r\n\r\n처리결과 : 전체파일 "_s
           + QString::number(succeeded + failed) + u" 건중 ("_s + QString::number(succeeded) + u" 건 성공, "_s
           + QString::number(failed) + u" 건 실패)"_s;
}

int stageInBlocks(core::Database& db, const QString& head, const QString& rowMarkers,
                  const QList<core::SqlValues>& rows, int block)
{
    int statements = 0;
    for (qsizetype from = 0; from < rows.size(); from += block) {
        db.ExecuteBatch(head, rowMarkers, rows.mid(from, block));
        ++statements;
    }
    return statements;
}

core::Result<QStringList> checkResultFolder(core::Database& db, const QString& kind, ArchiveOperation archive,
                                            bool exactPrefix, const shared::YieldTurn& yield)
{
    const QString folder = shared::KftcWorkFolder(db.context(), kind);
    if (auto made = shared::MakeFolderIfMissing(folder); !made)
        return core::Failure{made.error()};
    const auto tidy = shared::tidyWorkFolder(db, kind, true);
    if (!tidy)
        return core::Failure{tidy.error()};
    const platform::MessageBox messages = db.context().messages();
    QString failure;
    for (auto it = tidy->crbegin(); it != tidy->crend(); ++it) {
        const QString& name = *it;
        if (exactPrefix && !name.startsWith(kind)) {
            if (auto aside = shared::rejectWorkFile(db, kind, name, u"파일 이름이 다름"_s); !aside)
                failure = aside.error();
            continue;
        }
        const auto key = shared::workFileKey(messages, shared::findEntry(folder, name));
        if (!key) {
            // A header date that cannot be read names no request file: the file is put aside.
            if (auto aside = shared::rejectWorkFile(db, kind, name, u"헤더의 일자를 읽을 수 없음"_s); !aside)
                failure = aside.error();
            continue;
        }
        if (auto archived = archive(db, *key, yield); !archived)
            failure = archived.error();
    }
    if (!failure.isEmpty())
        return core::Failure{failure};
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace velto::kftcfiles
