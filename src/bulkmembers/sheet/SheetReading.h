#pragma once

#include "bulkmembers/sheet/SheetRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace velto::platform {
struct SheetTable;
} // namespace velto::platform

namespace velto::bulkmembers {

// Called after each row: done so far and the total.
using Progress = std::function<void(int done, int total)>;

// Where the import finds the sheet's columns, as the reading left them.
struct SheetColumns
{
    QStringList titles;              // the sheet's titles, in sheet order
    QList<int> catalogueIndex;       // per sheet column; -1 unrecognised or the honoured "신청구분"
    std::array<int, kKeyCount> keys; // sheet column of each key title (the later of two), -1 absent
    int applicationKindColumn = -1;  // "신청구분" when honoured
    int settleColumn = -1;           // the last column titled "수금방식" after trimming
    int receiptColumn = -1;          // the same for "영수처리방식"

    SheetColumns() { keys.fill(-1); }
};

// The sheet grid: row 0 titles ("오류내역", the sheet's titles, "처리순번"),
// then one row per sheet row: its error list, its cells, its number.
struct SheetReading
{
    QString message; // a refusal or failure to show; the grid is then reset
    bool refused = false;
    SheetColumns columns;
    QStringList header;
    QList<QStringList> rows;
    QList<int> widths;       // twips of every grid column but the last
    QList<bool> redTitles;   // per sheet column
    bool executable = false; // at least one row came through its cells without error
};

const QString& formatRefusedMessage(); // "EXCEL파일의 형식이 기준에 맞지 않습니다. "

// Checks every row of a sheet against the format and builds its grid.
SheetReading ReadRegistrationSheet(const platform::SheetTable& sheet, const SheetRules& rules,
                                   const Progress& progress = {}, const Progress& checking = {});
// The same from a workbook; a file that is no such workbook gives the format message.
SheetReading ReadRegistrationSheet(const QString& path, const SheetRules& rules, const Progress& progress = {},
                                   const Progress& checking = {});

// The file title of a chosen workbook: its name without folder and without
// its last four characters.
QString sheetFileTitle(const QString& path);

} // namespace velto::bulkmembers
