/*
 * Turns the texts of the report grids into print jobs: a template number, the company, a title
 * line and a body of sections. Each print function first refuses an empty grid, then writes a
 * totals section and, in nearly every case, a section with the grid's rows, caption row included.
 * Cells are found by position or by caption, so these functions depend on the column order and
 * captions of the grids they are given. A detail print also reads the current row of the upper
 * list for figures that the lower grid lacks.
 */
#include "reports/CollectionPrints.h"

#include "shared/CodeLists.h"

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

const QString kEnd = QString::fromUtf16(print::kCellEnd);

// Sum of the column's cell numbers over the data rows; a missing column adds nothing.
qint64 columnSum(const GridCells& grid, int col)
{
    // Starts at row 1 because row 0 holds the captions. Empty cells and texts that are not numbers
    // add 0.
    qint64 sum = 0;
    if (col < 0 || col >= grid.cols())
        return 0;
    for (int r = 1; r < grid.rows.size(); ++r)
        sum += cellNumber(grid.cell(r, col)).value_or(0);
    return sum;
}

// The same for the column that bears the caption (0 when there is none).
qint64 captionSum(const GridCells& grid, const QString& caption)
{
    // An absent caption gives index -1, which columnSum answers with 0; an empty grid ends the
    // same way because value(0) returns an empty row.
    return columnSum(grid, static_cast<int>(grid.rows.value(0).indexOf(caption)));
}

QStringList sums(const GridCells& grid, int firstCol, int lastCol)
{
    // Both ends are included, so columns 2 to 5 give four cells.
    QStringList out;
    for (int c = firstCol; c <= lastCol; ++c)
        out << formatTotal(columnSum(grid, c));
    return out;
}

QStringList captionSums(const GridCells& grid, const QStringList& captions)
{
    // Gives one cell per caption even when the grid lacks that column, so the totals stay under
    // their headings.
    QStringList out;
    for (const QString& caption : captions)
        out << formatTotal(captionSum(grid, caption));
    return out;
}

QStringList section(const QString& title, const QStringList& lines)
{
    return print::sectionLines(title, lines);
}

// The cells of a row from first to last, leaving one column out (-1: none).
QStringList cellsOf(const GridCells& grid, int row, int first, int last, int leaveOut = -1)
{
    QStringList out;
    for (int c = first; c <= last; ++c) {
        if (c != leaveOut)
            out << grid.cell(row, c);
    }
    return out;
}

// Rows 0 to the last: every column up to `last` but leaveOut, the cell of
// `last` open-ended (-1: the grid's last column).
QStringList openRows(const GridCells& grid, int leaveOut, int last = -1)
{
    QStringList lines;
    // A negative `last` means the whole width, measured on the caption row.
    if (last < 0)
        last = grid.cols() - 1;
    for (int r = 0; r < grid.rows.size(); ++r)
        lines << print::joinCells(cellsOf(grid, r, 0, last, leaveOut), true);
    return lines;
}

QString totalsHeading(const QStringList& captions)
{
    return print::joinCells(captions);
}

// The totals of a detail print that repeats its list row: the detail's row
// count, then the list row's columns 1 to 5 as number text, then two empty cells.
QStringList rowTotalsSection(const GridCells& list, int row, const GridCells& detail, const QStringList& captions)
{
    // The first cell counts the detail's rows, while the next five come from the list row. The six
    // captions that callers pass must name them in that order.
    QStringList totals{QString::number(detail.dataRows())};
    for (int c = 1; c <= 5; ++c)
        totals << formatCellAmount(list.cell(row, c));
    totals << QString() << QString();
    return section(u"합계"_s, {totalsHeading(captions + QStringList{QString()}), print::joinCells(totals)});
}

// Rows 0 to the last: columns 0 to last leaving one out, then empty cells.
QStringList paddedRows(const GridCells& grid, int last, int leaveOut, int empties)
{
    QStringList lines;
    // QStringList(empties) builds that many empty strings, which joinCells turns into empty cells.
    // In braces the number would be taken as an element instead.
    for (int r = 0; r < grid.rows.size(); ++r)
        lines << print::joinCells(cellsOf(grid, r, 0, last, leaveOut) + QStringList(empties));
    return lines;
}

// The title is one value, mended as a cell is: a branch, agency or manager
// text cannot split the line or open a section.
PrintJob job(int templateNumber, const QString& company, const QString& title, const QStringList& body)
{
    // Takes the body as finished lines; only the title is treated as a cell here.
    return {templateNumber, {company, print::cellText(title), body}};
}

QString dateText(const QDate& date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

// Looked up by text in the summary grid, so they must equal the captions set there. A renamed
// caption would print 0 without any error, and so do the fee captions when the transfer mode has
// no fee columns.
const QStringList kSummaryCaptions{u"청구금액"_s, u"정상출금"_s,   u"부분출금"_s,   u"총출금액"_s,
                                   u"불능금액"_s, u"출금수수료"_s, u"불능수수료"_s, u"실입금액"_s};

} // namespace

std::optional<qint64> cellNumber(const QString& cell)
{
    // Commas are dropped wherever they stand, so "1,234,500" is read as 1234500. The copy keeps
    // the caller's text unchanged.
    QString t = cell;
    t.remove(u',');
    return shared::codeNumber(t);
}

QString scopePart(const ScopeTexts& s)
{
    return u" (지:"_s + s.branch + u" / 대:"_s + s.agency + u" / 담:"_s + s.manager + u')';
}

std::optional<PrintJob> collectionListPrint(CollectionKind kind, const QString& company, const QDate& from,
                                            const QDate& to, const ScopeTexts& scope, const GridCells& list)
{
    // cell() returns an empty text for a missing row, so this one test covers an empty grid, a
    // grid with captions only and a blank first cell.
    if (list.cell(1, 0).isEmpty())
        return std::nullopt;
    const QString rowCount = QString::number(list.dataRows());
    const int last = list.cols() - 1;
    const QString period = dateText(from) + u" ∼ "_s + dateText(to) + scopePart(scope);
    switch (kind) {
    case CollectionKind::Cms: {
        // Columns 2 to 11 run from 청구건수 to 실입금액 in CmsFileColumn. With the row count in front they
        // make eleven cells, one for each caption below.
        const QString totals = print::joinCells(QStringList{rowCount} + sums(list, 2, 11));
        QStringList body = section(
            u"합계"_s,
            {totalsHeading({u"파일건수"_s, u"청구건수"_s, u"청구금액"_s, u"출금건수"_s, u"출금액"_s, u"불능건수"_s,
                            u"불능금액"_s, u"출금수수료"_s, u"불능수수료"_s, u"수수료합계"_s, u"실입금액"_s}),
             totals});
        body += section(u"EB22 파일처리 정보"_s, openRows(list, -1));
        return job(0, company, u"조회기간 : "_s + period, body);
    }
    case CollectionKind::VirtualAccount: {
        const QString totals = print::joinCells(QStringList{rowCount} + sums(list, 2, 5) + QStringList{{}, {}});
        QStringList body =
            section(u"합계"_s,
                    {totalsHeading({u"조회건수"_s, u"수금액"_s, u"건수"_s, u"수수료"_s, u"입금액계"_s, {}}), totals});
        QStringList lines;
        // Column 0 is cut to its first ten characters, the length of a yyyy-MM-dd date; the other
        // columns go out as they are. The cut also applies to the caption row.
        for (int r = 0; r < list.rows.size(); ++r)
            lines << print::joinCells(QStringList{list.cell(r, 0).left(10)} + cellsOf(list, r, 1, last)
                                      + QStringList{{}, {}});
        body += section(u"가상계좌 수금정보"_s, lines);
        return job(3, company, u"조회기간(월) : "_s + period, body);
    }
    case CollectionKind::Card: {
        // Summed by caption: the list under a scope lacks some of them, which print 0.
        // Each value closed by its marker, then three empty cells, as the card list's lines end.
        const QString totals =
            print::joinCells(QStringList{rowCount}
                             + captionSums(list, {u"청구건수"_s, u"청구금액"_s, u"취소건수"_s, u"취소금액"_s,
                                                  u"출금액"_s, u"출금불능금액"_s, u"취소성공금액"_s, u"취소불능금액"_s,
                                                  u"출금수수료"_s, u"실입금액"_s})
                             + QStringList{{}, {}, {}});
        QStringList body = section(
            u"합계"_s,
            {totalsHeading({u"처리파일"_s, u"청구건수"_s, u"청구금액"_s, u"취소건수"_s, u"취소금액"_s, u"출금액"_s,
                            u"출금불능금액"_s, u"취소성공금액"_s, u"취소불능금액"_s, u"수수료"_s, u"실입금액"_s}),
             totals});
        QStringList lines;
        // Columns 0 and 1 stay text and the rest pass through formatCellAmount. Row 0 goes the
        // same way, so the captions depend on how that function treats a text that is not a
        // number.
        for (int r = 0; r < list.rows.size(); ++r) {
            QStringList values = cellsOf(list, r, 0, 1);
            for (int c = 2; c <= last; ++c)
                values << formatCellAmount(list.cell(r, c));
            lines << print::joinCells(values, true) + kEnd + kEnd + kEnd;
        }
        body += section(u"카드이체 파일처리 정보"_s, lines);
        return job(10, company, u"조회기간 : "_s + period, body);
    }
    }
    // Each kind returns inside the switch, so this is reached only by a value outside the enum.
    return std::nullopt;
}

std::optional<PrintJob> collectionDetailPrint(const DetailPrintInput& in, const QString& company,
                                              const ScopeTexts& scope, const GridCells& list, const GridCells& detail)
{
    // The caller's row count decides, not the size of the detail grid.
    if (in.detailRowCount < 1)
        return std::nullopt;
    // This row belongs to the upper list; its column 1 holds the file name.
    const int row = in.currentRow;
    const QString fileName = list.cell(row, 1);
    const QString detailLine = u"파일명 : "_s + fileName + u" / 조회대상 : "_s + in.resultFilter + scopePart(scope);
    const QString summaryLine = u"파일명 : "_s + fileName + u" / "_s + in.grouping + u"요약정보"_s + scopePart(scope);
    const int lastCol = detail.cols() - 1;

    // Handled before the summary test, so in.summary has no effect for this kind.
    if (in.kind == CollectionKind::VirtualAccount) {
        QStringList body = rowTotalsSection(
            list, row, detail, {u"처리건수"_s, u"수금방식"_s, u"수금액"_s, u"건수"_s, u"수수료"_s, u"입금액"_s});
        // Leaves out column 3 and the last two columns and adds four empty cells. A grid of ten
        // columns gives columns 0 to 7 without 3, seven cells, and eleven with the padding.
        const QStringList lines = paddedRows(detail, lastCol - 2, 3, 4);
        body += section(u"매출/수금 상세정보"_s, lines);
        return job(4, company, u"매출/수금 : "_s + list.cell(row, 0) + scopePart(scope), body);
    }

    if (in.summary) {
        QStringList body = section(
            u"합계"_s, {totalsHeading(kSummaryCaptions), print::joinCells(captionSums(detail, kSummaryCaptions))});
        // Only the CMS summary carries its rows; a card summary consists of the totals alone.
        // Column 2, 청구금액 in the grid of ListCmsSummary, is missing from the lines but still summed
        // by caption above.
        if (in.kind == CollectionKind::Cms)
            body += section(u"파일처리 상세정보"_s, openRows(detail, 2));
        return job(9, company, summaryLine, body);
    }

    // The items: the result is the hidden last column of both details.
    const auto result = [&detail, lastCol](int r) { return detail.cell(r, lastCol); };
    QStringList totals{list.cell(row, 0)};
    if (in.kind == CollectionKind::Cms) {
        qint64 normal = 0, partial = 0, failed = 0;
        // Any result other than 'N' or 'P' counts as normal, an empty one included. Rows with '',
        // 'P', 'N' and '' print as 2 normal, 1 partial and 1 failed.
        for (int r = 1; r < detail.rows.size(); ++r) {
            const QString res = result(r);
            if (res == u"N"_s)
                ++failed;
            else if (res == u"P"_s)
                ++partial;
            else
                ++normal;
        }
        // The counts and columns 5 to 7 (청구금액, 출금액, 불능금액) come from the loaded items and so follow
        // the result filter. The fee total and paid-in money are taken from columns 10 and 11 of
        // the list row, so they do not shrink when only failed items are shown.
        totals << QString::number(normal) << QString::number(partial) << QString::number(failed) << sums(detail, 5, 7)
               << formatTotal(cellNumber(list.cell(row, 10)).value_or(0))
               << formatTotal(cellNumber(list.cell(row, 11)).value_or(0));
        QStringList body =
            section(u"합계"_s, {totalsHeading({u"생성일자"_s, u"정상"_s, u"부분"_s, u"불능"_s, u"청구금액"_s,
                                               u"출금액"_s, u"불능금액"_s, u"수수료"_s, u"실입금액"_s}),
                                print::joinCells(totals)});
        // The CMS items go whole to the print program, their result column last.
        body += section(u"파일처리 상세정보"_s, openRows(detail, 2));
        return job(2, company, detailLine, body);
    }
    qint64 sale = 0, saleFailed = 0, cancel = 0, cancelFailed = 0;
    // Column 15 tells a withdrawal from a cancellation, and the result then picks the counter. A
    // row with any other text there is counted nowhere, though its amounts still enter the sums
    // below.
    for (int r = 1; r < detail.rows.size(); ++r) {
        const QString kind = detail.cell(r, 15);
        const bool failed = result(r) == u"N"_s;
        if (kind == u"출금"_s)
            ++(failed ? saleFailed : sale);
        else if (kind == u"출금취소"_s)
            ++(failed ? cancelFailed : cancel);
    }
    // The twelve cells are the date, four counts, the six sums of columns 5 to 10, and the paid-in
    // money. The last is read from the list's final column because a card list under a scope has
    // fewer columns, so a fixed index would not hold.
    totals << QString::number(sale) << QString::number(saleFailed) << QString::number(cancel)
           << QString::number(cancelFailed) << sums(detail, 5, 10)
           << formatTotal(cellNumber(list.cell(row, list.cols() - 1)).value_or(0));
    QStringList body = section(u"합계"_s, {totalsHeading({u"생성일자"_s, u"정상"_s, u"불능"_s, u"취소"_s, u"취소불능"_s,
                                                          u"청구금액"_s, u"취소금액"_s, u"출금액"_s, u"불능금액"_s,
                                                          u"취소성공금액"_s, u"취소불능금액"_s, u"실입금액"_s}),
                                           print::joinCells(totals)});
    // The card items' result column is this program's own: it only counts, and the
    // file carries the columns the screen shows.
    body += section(u"파일처리 상세정보"_s, openRows(detail, 2, lastCol - 1));
    return job(11, company, detailLine, body);
}

std::optional<PrintJob> monthListPrint(const QString& company, const QString& periodFrom, const QString& periodTo,
                                       const ScopeTexts& scope, const GridCells& list)
{
    if (list.cell(1, 0).isEmpty())
        return std::nullopt;
    // One row count and the sums of columns 2 to 5; column 1 is not summed.
    const QString totals =
        print::joinCells(QStringList{QString::number(list.dataRows())} + sums(list, 2, 5) + QStringList{{}, {}});
    QStringList body =
        section(u"합계"_s,
                {totalsHeading({u"조회건수"_s, u"매출액"_s, u"수금액"_s, u"대체수금액"_s, u"수금액계"_s, {}}), totals});
    // The list's last column is dropped and two empty cells take its place.
    body += section(u"매출/수금 정보"_s, paddedRows(list, list.cols() - 2, -1, 2));
    // Template 3 also serves the virtual account list, and template 4 both detail prints of this
    // shape, so a change to the cells of one has to be weighed against the other.
    return job(3, company, u"조회기간(월) : "_s + periodFrom + u" ∼ "_s + periodTo + scopePart(scope), body);
}

std::optional<PrintJob> monthDetailPrint(const QString& company, const ScopeTexts& scope, const GridCells& list,
                                         int currentRow, const GridCells& detail, int detailRowCount)
{
    if (detailRowCount < 1)
        return std::nullopt;
    // Columns 1 to 5 of the month row supply the figures after the row count, so currentRow must
    // be the month whose detail is loaded.
    QStringList body =
        rowTotalsSection(list, currentRow, detail,
                         {u"처리건수"_s, u"수금방식"_s, u"매출액"_s, u"수금액"_s, u"대체수금액"_s, u"수금액계"_s});
    // Unlike the virtual account detail, this keeps the columns up to the last one; only column 3
    // is left out.
    const QStringList lines = paddedRows(detail, detail.cols() - 1, 3, 2);
    body += section(u"매출/수금 상세정보"_s, lines);
    return job(4, company, u"매출/수금 : "_s + list.cell(currentRow, 0) + scopePart(scope), body);
}

} // namespace velto::reports
