#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;

namespace velto::exporting {

// An Excel 97-2003 workbook (BIFF8 in a compound file with one "Workbook"
// stream) of a single worksheet "Sheet1" on which every cell, written or not,
// has the built-in text format "@" (49): each text goes in as it stands, so
// "01" or a number with leading zeros stays a text; an empty text leaves its
// cell empty (in the text format). Text row r, column c
// (counted from 0) lands on sheet row firstRow + r and column firstCol + c,
// also counted from 0.
struct TextSheet
{
    QList<QStringList> rows;
    int firstRow = 0;
    int firstCol = 0;
};

// Writes the whole file; progress is told each row index once its cells are
// laid out. False when the rows do not fit one sheet (65536 rows, 256 columns)
// or the device refused a write.
bool writeTextWorkbook(QIODevice& out, const TextSheet& sheet, const std::function<void(int)>& progress = {});

// Puts a device between the writer and the file (tests put one that fails).
using WorkbookWriteThrough = std::function<std::unique_ptr<QIODevice>(QIODevice& file)>;

// Writes the workbook under a temporary name beside path and puts it in the
// place of any old file only when it is complete; on false an old file of that
// name stays as it was.
bool saveTextWorkbook(const QString& path, const TextSheet& sheet, const std::function<void(int)>& progress = {},
                      const WorkbookWriteThrough& through = {});

} // namespace velto::exporting
