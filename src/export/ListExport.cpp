/*
 * Answers the questions a list export asks about its table: which columns to offer, whether a row
 * is written, what a cell holds and how the closing question reads.
 */
#include "export/ListExport.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::exporting {

QString ListTable::text(int row, int col) const
{
    if (row < 0 || row >= rows())
        return {};
    return cells[row].value(col);
}

bool isWithheldFromWithdrawalTargets(const QString& heading)
{
    const QString t = heading.trimmed();
    return t == u"은행코드"_s || t == u"완전부분"_s || t == u"CMS상태코드"_s || t == u"지사"_s || t == u"대리점"_s;
}

QList<OfferedColumn> listColumnsToOffer(const ListTable& table, int16_t lastCol, const QString& title,
                                        const QString& permit, bool supportMode)
{
    // With 10 columns, lastCol 0 gives 8, so column 9 is left out, while lastCol 12 is cut to 9. A
    // table without headings gives -2, and the loop does not run.
    int last = lastCol == 0 ? table.cols() - 2 : lastCol;
    last = std::min(last, table.cols() - 1);
    const bool hidePrivacy = !privacyColumnsAllowed(permit, supportMode);
    const bool withdrawalTargets = !supportMode && title == kWithdrawalTargetsTitle;
    QList<OfferedColumn> out;
    for (int c = 0; c <= last; ++c) {
        const QString heading = table.headings.value(c);
        if (hidePrivacy && isPrivacyHeader(heading))
            continue;
        if (withdrawalTargets && isWithheldFromWithdrawalTargets(heading))
            continue;
        // The column keeps its index in the table, so leaving out earlier columns does not shift
        // it.
        out.append({c, heading.trimmed()});
    }
    return out;
}

bool listRowExported(const ListTable& table, int row, const QString& title, const ListExportRowFilter* filter)
{
    // Without a filter every row is written, ticked or not.
    if (!filter || !title.contains(kWithdrawalTargetsTitle))
        return true;
    return !filter->onlyTickedRows() || table.isTicked(row);
}

QString listExportDoneQuestion(int rowCount, int exportedCount)
{
    return u"총 "_s + QString::number(rowCount) + u"건 중 "_s + QString::number(exportedCount)
           + u"건의 엑셀파일 생성을 완료했습니다."_s + u"\r\n"_s + u"엑셀파일을 열어보시겠습니까?"_s;
}

} // namespace velto::exporting
