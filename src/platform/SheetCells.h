#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <freexl.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace velto::platform {

// The worksheet the sheet reader program (velto-sheet-reader) reads: its
// dimensions and cells as FreeXL gives them, the cached formula results beside
// them, and where the answer goes. In the program FreeXL stands behind it; a
// fuzz target gives cells of its own, so that this code runs in its process.
struct SheetCellSource
{
    unsigned int rows = 0;
    unsigned short cols = 0;
    // One cell's value (its texts live as long as the source); false when it
    // cannot be read.
    std::function<bool(unsigned int row, unsigned short col, FreeXL_CellValue& cell)> cell;
    // The cached results of the formula cells, by formulaKey; asked once, at
    // the first empty cell; nothing when the workbook cannot be read so.
    std::function<std::optional<QHash<uint64_t, QString>>()> formulas;
    // Writes bytes of the answer; false when they could not be written.
    std::function<bool(QByteArrayView bytes)> write;
};

// Writes the sheet as a sheet answer (platform/SheetAnswer.h), row by row as
// the cells are read: every row keeps the sheet's width (the reader drops the
// empty columns at the end), empty rows after the last row with a value are
// no rows. The program's exit code: 0, or kSheetUnreadableExit when a cell or
// the formula results cannot be read or the answer cannot be written.
int writeSheetCells(const SheetCellSource& source);

} // namespace velto::platform
