#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::transfer {

// One section of the pending result files screen: its rows (cells in column
// order) and whether its apply button shows.
struct PendingSection
{
    QList<QStringList> rows;
    bool applyVisible = false;
};

inline const QString kPendingRemark = QStringLiteral("파일 미처리 상태 입니다. 조속한 처리 바랍니다.");

// The EB11 work files not applied: created, name, file date, new, cancelled,
// arbitrary cancelled, remark. The folder is tidied first (empty and misnamed
// files put aside, recorded ones archived).
PendingSection loadEb11Pending(core::Database& db);
// The EB13 files whose EB14 waits: created, name, expected receipt, new,
// cancelled, remark. today: the server's date of the overdue test.
PendingSection loadEb14Pending(core::Database& db, const QDate& today);
// The EB21 files whose EB22 waits: created, name, expected receipt, count,
// amount "#,0", remark.
PendingSection loadEb22Pending(core::Database& db, const QDate& today);

} // namespace velto::transfer
