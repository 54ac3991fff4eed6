#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::channels {

// What the dialog hands the apply after a read without error.
struct Gr15ApplyInput
{
    QString fileDate;              // YYMMDD, the six characters after "GR15"
    QList<QStringList> rows;       // the grid's data rows in the order it shows them, twelve cells each
    std::array<QString, 5> totals; // the trailer's figures as the totals boxes show them
};

// The progress panel: the bar's value and maximum and the step's text. The
// dialog shows them and lets the window repaint.
using Gr15Progress = std::function<void(int value, int maximum, const QString& step)>;

// Lines go to the server this many to a statement.
inline constexpr int kGr15LinesPerStatement = 30;

inline constexpr char16_t kGr15Busy[] = u"다른 컴퓨터에서 GR15 파일을 적용하고 있습니다. 잠시 후 다시 하십시오.";

// Stores the lines, links them to the giro members by their inquiry number,
// marks the numbers of no member, lowers the members' receivables, posts one
// collection per member and records the file with its log line: all of it in
// one transaction, under the client's gr15 lock, or nothing. The later steps
// work on the lines this apply stored, never on earlier ones of the same
// date. A file recorded meanwhile is answered kGr15Applied with nothing
// written; a lock still held by another PC after lockWaitSeconds, kGr15Busy.
core::Result<void> ApplyGr15File(core::Database& db, const Gr15ApplyInput& input, const Gr15Progress& progress = {},
                                 int lockWaitSeconds = 10);

} // namespace velto::channels
