#include "shared/ProcessLog.h"

#include "session/Database.h"
#include "session/SessionState.h"

#include <QLoggingCategory>

namespace velto::shared {

namespace {
Q_LOGGING_CATEGORY(lcProcessLog, "velto.shared.processlog")
}

void WriteProcessLog(session::Database& db, const QString& text, int kind, std::source_location where)
{
    const QString clientDb = db.session().clientDatabase();
    if (clientDb.isEmpty()) {
        qCWarning(lcProcessLog).nospace() << "process log entry of kind " << kind << " dropped: no client signed in ("
                                          << where.file_name() << ':' << where.line() << ')';
        return;
    }
    db.ExecuteSql(session::Database::processLogInsertSql(clientDb),
                  {qlonglong{kind}, session::Database::processLogText(text)}, where);
}

} // namespace velto::shared
