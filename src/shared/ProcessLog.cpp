#include "shared/ProcessLog.h"

#include "core/Database.h"
#include "core/SessionState.h"

#include <QLoggingCategory>

namespace velto::shared {

namespace {
Q_LOGGING_CATEGORY(lcProcessLog, "velto.shared.processlog")
}

void WriteProcessLog(core::Database& db, const QString& text, int kind, std::source_location where)
{
    const QString clientDb = db.session().clientDatabase();
    if (clientDb.isEmpty()) {
        qCWarning(lcProcessLog).nospace() << "process log entry of kind " << kind << " dropped: no client signed in ("
                                          << where.file_name() << ':' << where.line() << ')';
        return;
    }
    db.ExecuteSql(core::Database::processLogInsertSql(clientDb),
                  {qlonglong{kind}, core::Database::processLogText(text)}, where);
}

} // namespace velto::shared
