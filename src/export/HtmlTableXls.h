#pragma once

#include "export/GridExport.h"
#include "export/ListExport.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace velto::exporting {

// The Office HTML table that Excel opens as a sheet: CR LF lines in CP949.
class HtmlTableXls final
{
public:
    // Lines 1 to 174, each ended by CR LF.
    static QString head();
    static QString tableOpen();
    // "<TR>" + one cell per chosen column + "</TR>", without a line end.
    static QString row(const ExportTable& table, int row, const QList<int>& columns);
    static QString cell(const QString& text, bool headerRow, int alignment);
    static QString closing();

    // Writes the whole file; progress is told each row index once it is written.
    static bool write(QIODevice& out, const ExportTable& table, const QList<int>& columns,
                      const std::function<void(int)>& progress = {});

    // The list variant: a heading line above the table, a header row made of
    // the list's column headings ("'" dropped, class without its trailing
    // blank) and cells by the list's codes 0 left, 1 centre, 2 right (zero and
    // non-numbers as "0 "); other codes are written as left cells.
    static QString listHeading(const QString& heading);
    static QString listHeaderCell(const QString& heading);
    static QString listCell(const QString& text, int alignment);
    static QString listHeaderRow(const ListTable& table, const QList<int>& columns);
    static QString listRow(const ListTable& table, int row, const QList<int>& columns);

    // Writes a whole list file, one write per row, leaving out the rows that
    // include turns down; progress is told each row index before it is
    // written. Answers the number of rows kept (the list's rows less those
    // left out), or nothing when the device refused a write.
    static std::optional<int> writeList(QIODevice& out, const ListTable& table, const QList<int>& columns,
                                        const QString& heading, const std::function<bool(int)>& include = {},
                                        const std::function<void(int)>& progress = {});

    // A right-aligned cell read as a whole number: optional sign, digits with
    // commas, optional decimals, rounded half away from zero. False for a text
    // that is not a number; digits are given without separators or leading zeros.
    static bool wholeNumber(const QString& text, QString* digits, bool* negative);
};

} // namespace velto::exporting
