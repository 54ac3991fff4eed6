#pragma once

#include "core/ColumnLimit.h"
#include "core/Result.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// Reads and writes of the item-name dialog and the bill-lines dialog.

// The longest item name a ledger posting holds (pay_pross.item_name).
inline constexpr int kItemNameMaxLength = 60;

// The message for an item name (trimmed) that the posting cannot hold, or empty text.
QString itemNameProblem(const QString& text);

// Stores the trimmed text as the item name of the posting payInx of the
// client's ledger and answers that text. An empty text stores an empty name.
// Only a posting of the member memberKey changes, and for a branch or agency
// login only when that member is its own. Without a usable client nothing is
// run and the failure is answered.
core::Result<QString> SaveItemName(core::Database& db, const QString& payInx, const QString& memberKey,
                                   const QString& text);

// Each bill line, as cleaned, goes into a TEXT column (dornsystem.cash_title.title1..4).
inline constexpr core::ColumnLimit kBillLineColumn = core::kTextColumn;

// The four bill lines (bill name, two message lines, notice) shown when the
// client has stored none yet.
QStringList defaultBillLines();

// A box text as it is stored and sent: an empty text becomes one blank;
// otherwise quotes and "&" become their full-width look-alikes and every line
// break becomes the marker "[줄넘김]".
QString cleanBillText(const QString& text);

// The client's newest stored lines, as the dialog shows them: lines 0 to 2 as
// stored, the notice (line 3) with its markers turned back into line breaks.
// Nothing when the client has no row.
std::optional<QStringList> ReadBillLines(core::Database& db, int32_t companyIndex);

// Adds a new row of the four lines (already cleaned) for the client; earlier rows stay.
void SaveBillLines(core::Database& db, int32_t companyIndex, const QStringList& cleanedLines);

} // namespace velto::shared
