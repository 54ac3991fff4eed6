#pragma once

#include "core/GridColumn.h"
#include "core/Recordset.h"
#include "ledger/RunBook.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::ledger {

// The bulk-collection runs (paymus rows sharing one add_runkey) as the runs
// screen lists them. Every read and write here keeps to the login's members:
// a branch or agency login sees, counts and deletes only rows whose member is
// its own, whatever the screen shows.

// The detail's result filter: 전체, 정상 (codes "0" and "2"), 불능 (code "1").
enum class RunResultFilter : int { All = 0, Collected = 1, Failed = 2 };

// The default range of the list from the server's date: the first day of the
// month three months back to the last day of the current month.
struct RunRange
{
    QDate from;
    QDate to;
};
RunRange defaultRunRange(const QDate& today);

// "yy-mm-dd", the form create_date is stored in.
QString runDateText(const QDate& date);

// One row per run in the range, newest key first: key, date, collected sum,
// failed sum, total, members, rows, collected rows, failed rows.
void loadRuns(core::Database& db, const RunRange& range, core::Recordset& rs, const RunBook& book = collectionRuns());
QList<core::GridColumn> runColumns(const RunBook& book = collectionRuns());

// The rows of one run in the login's scope under the filter, by member
// descending then row key: date, member, external key, company, name, amount,
// collected, failed, result text.
void loadRunDetail(core::Database& db, int64_t runKey, RunResultFilter filter, core::Recordset& rs,
                   const RunBook& book = collectionRuns());
QList<core::GridColumn> runDetailColumns(const RunBook& book = collectionRuns());

// A run whose record may be deleted: none of its rows was collected, any login's member's included.
bool runHasNothingCollected(core::Database& db, int64_t runKey, const RunBook& book = collectionRuns());
// Deletes the run's failed rows in the login's scope; answers how many went.
int64_t deleteRunRecord(core::Database& db, int64_t runKey, const RunBook& book = collectionRuns());

} // namespace velto::ledger
