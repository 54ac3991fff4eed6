#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace velto::platform {

// The cached results of the formula cells of worksheet "sheet1" (any letter
// case), read from the workbook stream of an Excel 97-2003 file, keyed by
// formulaKey(row, col): a number as sheetNumberText writes it, a text, "1" or
// "0" for a boolean, "" for an error or an empty text. FreeXL reads such cells
// as empty; the sheet reader fills them from here. Nothing when the file is no
// compound file with a workbook stream, or the stream has no such worksheet.
std::optional<QHash<uint64_t, QString>> readFormulaResults(const QString& path);

inline uint64_t formulaKey(uint32_t row, uint32_t col)
{
    return (static_cast<uint64_t>(row) << 16) | col;
}

} // namespace velto::platform
