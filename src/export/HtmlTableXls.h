#pragma once

#include "export/GridExport.h"

#include <QList>
#include <QString>

#include <functional>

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

    // A right-aligned cell read as a whole number: optional sign, digits with
    // commas, optional decimals, rounded half away from zero. False for a text
    // that is not a number; digits are given without separators or leading zeros.
    static bool wholeNumber(const QString& text, QString* digits, bool* negative);
};

} // namespace velto::exporting
