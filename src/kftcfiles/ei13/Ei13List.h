#pragma once

#include "core/GridColumn.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// The creation dates the EI13 list shows, both ends included.
struct Ei13Period
{
    QDate from;
    QDate to;
};

// The opening range of a server date: the first day of the month three months
// back to the last day of the current month.
Ei13Period ei13OpeningPeriod(const QDate& today);

// New CMS members whose evidence is set but in no EI13 file yet.
qint64 pendingEvidenceCount(core::Database& db);

// The evidence files waiting in a local folder, by the kinds an EI13 file takes.
int localEvidenceCount(const QString& folder);

// The columns of the EI13 file list.
namespace Ei13Column {
enum : int {
    FileName, // 파일명
    Total,    // 전체건수
    State,    // 처리상태
    MadeAt,   // 생성일자
    SendStat, // hidden: the file's send_stat
    Count,
};
// What the list's export writes, in this order.
inline constexpr int kExported[] = {FileName, Total, State, MadeAt};
// Left out of the export: the hidden send_stat is a code the screen's steps
// read; 처리상태 shows the file's state in words.
inline constexpr int kLeftOut[] = {SendStat};
} // namespace Ei13Column

// The file list: columns and rows of the period, unsent files first, newest first.
QList<core::GridColumn> ei13FileColumns();
QList<QStringList> ei13FileRows(core::Database& db, const Ei13Period& period);
qint64 ei13FileCount(core::Database& db, const Ei13Period& period);

// The lines of one EI13 file with their members, the latest first; a line
// whose member is gone keeps empty member columns.
QList<core::GridColumn> ei13DetailColumns();
QList<QStringList> ei13DetailRows(core::Database& db, const QString& fileName);

// "EI13송신" of a relay client: the day's unsent file (ei13 send_stat '0')
// and its queue rows (ravo.agreefilerun stat '0') are released together.
// Answers the message the screen shows; pcHour is the PC clock's hour.
QString releaseEi13(core::Database& db, const QDate& ei13Date, int pcHour);

} // namespace velto::kftcfiles
