#pragma once

#include "export/GridExport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace velto::exporting {

// The title under which the withdrawal-target screen exports its list: it
// withholds the screen's code columns and may export its ticked rows only.
inline const QString kWithdrawalTargetsTitle = QStringLiteral("출금대상내역");

// A check-box list as the exporter reads it: column headings (the list has no
// header row of its own), alignment codes (0 left, 1 centre, 2 right), cell
// texts by row and column, and each row's tick.
struct ListTable
{
    QStringList headings;
    QList<int> alignments;
    QList<QStringList> cells;
    QList<bool> ticked;

    int rows() const { return static_cast<int>(cells.size()); }
    int cols() const { return static_cast<int>(headings.size()); }
    QString text(int row, int col) const;
    int alignment(int col) const { return alignments.value(col, 0); }
    bool isTicked(int row) const { return ticked.value(row, false); }
};

// What the withdrawal-target screen tells the export of its list: whether its
// box "선택항목만 변환" is on, so that only ticked rows are written. Asked only
// for an export under kWithdrawalTargetsTitle; the other list exports never
// reach that screen.
class ListExportRowFilter
{
public:
    virtual ~ListExportRowFilter() = default;
    virtual bool onlyTickedRows() const = 0;
};

// A column the withdrawal-target export never offers outside support mode:
// its heading, trimmed, is "은행코드", "완전부분", "CMS상태코드", "지사" or "대리점".
bool isWithheldFromWithdrawalTargets(const QString& heading);

// The columns the choice dialog offers for a list, 0 to lastCol in order
// (lastCol 0: all but the list's last column). Outside support mode privacy
// columns stay out when the permit is "0", and the withdrawal targets'
// withheld columns under that title.
QList<OfferedColumn> listColumnsToOffer(const ListTable& table, int16_t lastCol, const QString& title,
                                        const QString& permit, bool supportMode);

// Whether row r is written: every row, unless the title names the withdrawal
// targets and its screen asks for ticked rows only.
bool listRowExported(const ListTable& table, int row, const QString& title, const ListExportRowFilter* filter);

// The closing question after a list export.
QString listExportDoneQuestion(int rowCount, int exportedCount);

} // namespace velto::exporting
