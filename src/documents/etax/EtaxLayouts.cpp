/*
 * Holds the column titles and widths of the e-tax upload sheets and of the summary grid. Constant
 * tables carry the fixed parts of each sheet, and a helper turns them into grid columns, adding a
 * line number to the titles of repeated item lines. The order of the tables and of the append
 * calls is the column order of the sheet.
 */
#include "documents/etax/EtaxLayouts.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

// Plain pointer and width, so the tables can be constexpr; the QString is made only when a column
// list is built.
struct Title
{
    const char16_t* title;
    int width;
};

// The three further item lines of the Hometax sheet, empty.
constexpr Title kHometaxItem[] = {{u"일자", 800},  {u"품목", 1500},     {u"규격", 800},  {u"수량", 800},
                                  {u"단가", 1400}, {u"공급가액", 1400}, {u"세액", 1200}, {u"품목비고", 1000}};
// Titles carry no number here; the builder adds 2 to 4. The first item line is already numbered at
// the end of the main table.
constexpr Title kHiworksItem[] = {{u"거래월", 800},    {u"거래일", 800}, {u"품목", 1500},
                                  {u"규격", 800},      {u"수량", 800},   {u"단가", 1400},
                                  {u"공급가액", 1400}, {u"세액", 1200},  {u"비고", 1000}};

constexpr Title kHometax[] = {
    {u"전자세금계산서종류", 1700},
    {u"작성일자", 1000},
    {u"공급자등록번호", 1400},
    {u"공급자종사업장번호", 1700},
    {u"공급자상호", 1700},
    {u"공급자성명", 1200},
    {u"공급자사업장주소", 2400},
    {u"공급자업태", 1200},
    {u"공급자종목", 1200},
    {u"공급자이메일", 1500},
    {u"공급받는자등록번호", 1700},
    {u"공급받는자종사업장번호", 2100},
    {u"공급받는자상호", 1700},
    {u"공급받는자성명", 1400},
    {u"공급받는자사업장주소", 2400},
    {u"공급받는자업태", 1400},
    {u"공급받는자종목", 1400},
    {u"공급받는자이메일1", 1900},
    {u"공급받는자이메일2", 1900},
    {u"공급가액", 1400},
    {u"세액", 1400},
    {u"비고", 800},
    {u"일자1", 800},
    {u"품목1", 1500},
    {u"규격1", 800},
    {u"수량1", 800},
    {u"단가1", 1400},
    {u"공급가액1", 1400},
    {u"세액1", 1200},
    {u"품목비고1", 1000},
};
constexpr Title kHometaxTail[] = {
    {u"현금", 800}, {u"수표", 800}, {u"어음", 800}, {u"외상미수금", 1000}, {u"영수청구구분", 1200}};

// Payment columns stand before the first item line here, so this sheet needs no tail table.
constexpr Title kHiworks[] = {
    {u"과세유형", 800},
    {u"작성일자_년", 1100},
    {u"작성일자_월", 1100},
    {u"작성일자_일", 1100},
    {u"공급받는자_등록번호", 1800},
    {u"공급받는자_종사업장번호", 2100},
    {u"공급받는자_상호", 1400},
    {u"공급받는자_대표자명", 1800},
    {u"공급받는자_주소", 2400},
    {u"공급받는자_업태", 1400},
    {u"공급받는자_종목", 1400},
    {u"공급받는자_담당자명", 1800},
    {u"공급받는자_연락처", 1600},
    {u"공급받는자_휴대폰", 1600},
    {u"공급받는자_이메일", 1600},
    {u"공급가액", 1200},
    {u"세액", 1100},
    {u"비고", 600},
    {u"현금", 500},
    {u"수표", 500},
    {u"어음", 500},
    {u"외상미수금", 1000},
    {u"청구영수", 800},
    {u"거래월1", 800},
    {u"거래일1", 800},
    {u"품목1", 1500},
    {u"규격1", 800},
    {u"수량1", 800},
    {u"단가1", 1400},
    {u"공급가액1", 1400},
    {u"세액1", 1200},
    {u"비고1", 1000},
};

// Adds to the end of out and keeps what is there. The suffix goes on every title of the range: 품목
// with "2" becomes 품목2. Without one the titles stay as written.
template<typename Range>
void append(QList<core::GridColumn>& out, const Range& titles, const QString& suffix = {})
{
    for (const Title& t : titles)
        out.append({QString::fromUtf16(t.title) + suffix, t.width, 1, -1, {}});
}

} // namespace

QList<core::GridColumn> etaxUploadColumns(EtaxService service)
{
    QList<core::GridColumn> out;
    switch (service) {
    // 30 main columns, 3 lines of 8 item columns and 5 tail columns make 59.
    case EtaxService::Hometax:
        append(out, kHometax);
        for (int line = 2; line <= 4; ++line)
            append(out, kHometaxItem, QString::number(line));
        append(out, kHometaxTail);
        break;
    // 32 main columns and 3 lines of 9 item columns make 59 as well, though the two sheets split
    // differently.
    case EtaxService::Hiworks:
        append(out, kHiworks);
        for (int line = 2; line <= 4; ++line)
            append(out, kHiworksItem, QString::number(line));
        break;
    // Yields an empty list, so a caller must be ready for a sheet without columns.
    case EtaxService::TrusBill:
        break;
    }
    return out;
}

// The method code column has width 0, which keeps it in the row data without showing it.
QList<core::GridColumn> etaxSummaryColumns()
{
    return {
        {u"처리일자"_s, 1200, 4, -1, {}}, {u"수금방식"_s, 1600, 1, -1, {}}, {u"매출액"_s, 1600, 7, -1, {}},
        {u"수금액"_s, 1600, 7, -1, {}},   {u"대체수금"_s, 1600, 7, -1, {}}, {u"수금액계"_s, 1700, 7, -1, {}},
        {u"매출건수"_s, 1200, 7, -1, {}}, {u"수금건수"_s, 1200, 7, -1, {}}, {u"settle_code"_s, 0, 1, -1, {}},
    };
}

} // namespace velto::documents
