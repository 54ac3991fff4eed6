#pragma once

#include "print/HandOffFile.h"
#include "reports/ReportTotals.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velto::reports {

// A grid's cell texts as a print reads them: row 0 the captions.
struct GridCells
{
    QList<QStringList> rows;

    QString cell(int row, int col) const { return rows.value(row).value(col); }
    int dataRows() const { return rows.isEmpty() ? 0 : static_cast<int>(rows.size()) - 1; }
    int cols() const { return rows.isEmpty() ? 0 : static_cast<int>(rows.first().size()); }
};

// A cell read as a number: thousands separators allowed, cut to its whole
// part toward minus infinity; nothing for an empty cell or a text that does
// not read as a number, so it adds nothing to a sum.
std::optional<qint64> cellNumber(const QString& cell);
// Its "#,0" and a cell's number text are formatTotal and formatCellAmount (ReportTotals.h).

// The texts of the branch, agency and manager boxes, as the prints show them.
struct ScopeTexts
{
    QString branch;
    QString agency;
    QString manager;
};
// " (지:" + branch + " / 대:" + agency + " / 담:" + manager + ")"
QString scopePart(const ScopeTexts& scope);

// A print ready for the hand-off: the template and the file's lines.
struct PrintJob
{
    int templateNumber = 0;
    print::HandOff handOff;
};

inline constexpr char16_t kNothingToPrint[] = u"인쇄할 데이타가 없습니다.";

// The kinds of the per-file report (the kind box's entries).
enum class CollectionKind { Cms = 0, VirtualAccount = 1, Card = 2 };

// The upper grid's print of the per-file report; nothing when the list is
// empty (row 1, column 0).
std::optional<PrintJob> collectionListPrint(CollectionKind kind, const QString& company, const QDate& from,
                                            const QDate& to, const ScopeTexts& scope, const GridCells& list);

// What the lower grid's print of the per-file report reads of the screen.
struct DetailPrintInput
{
    CollectionKind kind = CollectionKind::Cms;
    bool summary = false; // 요약 chosen
    QString resultFilter; // the result filter's entry (조회대상)
    QString grouping;     // the grouping box's text
    int detailRowCount = 0;
    int currentRow = 1; // the list's current row
};
// The lower grid's print; nothing when no detail rows were loaded.
std::optional<PrintJob> collectionDetailPrint(const DetailPrintInput& in, const QString& company,
                                              const ScopeTexts& scope, const GridCells& list, const GridCells& detail);

// The monthly report's prints: the month list (periodFrom, periodTo "yy-mm"
// of the last search) and the detail of the current month row.
std::optional<PrintJob> monthListPrint(const QString& company, const QString& periodFrom, const QString& periodTo,
                                       const ScopeTexts& scope, const GridCells& list);
std::optional<PrintJob> monthDetailPrint(const QString& company, const ScopeTexts& scope, const GridCells& list,
                                         int currentRow, const GridCells& detail, int detailRowCount);

} // namespace velto::reports
