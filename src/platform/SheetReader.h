#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace velto::platform {

// The worksheet "sheet1" of an Excel 97-2003 workbook, as texts: the first
// row's titles exactly as written, then every further row, each as long as the
// title row. Columns end at the last one holding a non-empty cell; rows end at
// the last row holding one (formatted but empty rows after it are no rows;
// empty rows between data rows stay).
struct SheetTable
{
    QStringList titles;
    QList<QStringList> rows;
};

// Reads the first worksheet named "sheet1" in any letter case. Cells read as
// texts: an empty cell "", a whole number in decimal ("4", "123456789012"),
// another number with at most 15 significant digits and no exponent below
// 1e15 ("1.5"), a date as "yyyy-mm-dd", a date-time at midnight as its date,
// a formula as its cached result (a number, a text, "1"/"0" for a boolean, ""
// for an error). Nothing when the file is no unprotected BIFF8 workbook or has
// no such worksheet.
// FreeXL crashes on some malformed workbooks, so the workbook is read by the
// program velto-sheet-reader in a process of its own; a read that crashes,
// fails or takes longer than timeLimit gives nothing, as an unreadable
// workbook does. The default limit is ample for a full sheet (tests shorten it).
inline constexpr std::chrono::milliseconds kSheetReadTimeLimit{120'000};
std::optional<SheetTable> readSheet1(const QString& path, std::chrono::milliseconds timeLimit = kSheetReadTimeLimit);

// A number cell's text as described above.
QString sheetNumberText(double value);

} // namespace velto::platform
