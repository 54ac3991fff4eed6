/*
 * Postings of one month are grouped into a row per member and settle code, and the resulting list
 * is then checked in its printed form. The first test seeds a database and reads the grid back;
 * the second needs no database and feeds ready-made cell texts to the print function, comparing
 * the encoded result with a stored fixture.
 */
#include "reports/CustomerReport.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"
#include "ReportSeed.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

TEST(CustomerReportTest, OneRowPerMemberAndSettleCodeWithItsOwnSubstituteRule)
{
    test::TestDatabase t;
    test::ReportSeed seed(t);
    test::ReportSeed::Member m;
    m.inx = 1;
    m.name = u"홍길동"_s;
    m.branch = 1;
    m.agency = 1;
    m.manager = u"박담당"_s;
    seed.member(m);
    // Clears the branch, agency and manager of the member before, which would otherwise carry
    // over.
    m = {};
    m.inx = 2;
    m.name = u"삭제회원"_s;
    m.remove = u"4"_s;
    seed.member(m);
    m = {};
    m.inx = 3;
    m.name = u"무거래"_s;
    seed.member(m);
    // Together with the postings of 26-02-28 this shows that both ends of the period count.
    seed.posting(1, u"26-02-01"_s, u"0"_s, 1234000, u"1"_s, u"CMS"_s);
    seed.posting(1, u"26-02-28"_s, u"1"_s, 1000, u"1"_s, u"CMS"_s);
    seed.posting(1, u"26-02-28"_s, u"1"_s, 500, u"1"_s, u"대체수금"_s);
    // Cash under the member's CMS code but not titled 대체수금: here it is 수금액.
    seed.posting(1, u"26-02-15"_s, u"1"_s, 70, u"1"_s, u"현금"_s);
    seed.posting(1, u"26-02-15"_s, u"0"_s, 300, u"2"_s, u"현금"_s);
    seed.posting(1, u"26-03-01"_s, u"0"_s, 9, u"1"_s, u"CMS"_s);
    seed.posting(2, u"26-02-10"_s, u"0"_s, 5000, u"1"_s, u"CMS"_s);

    const reports::ReportPeriod feb{QDate(2026, 2, 1), QDate(2026, 2, 28)};
    const reports::ReportGrid grid = reports::LoadCustomerList(t.db, {}, feb);
    ASSERT_EQ(grid.columns.size(), 16);
    EXPECT_EQ(grid.columns[12].title, u"관리(A)"_s);
    const QList<QStringList> rows = core::gridTexts(grid.rs, grid.columns);
    // Both rows are member 1's, for codes 1 and 2. Member 3 has no posting and gets no row, and
    // member 2 is deleted.
    ASSERT_EQ(rows.size(), 2);
    // Collected is 1,000 + 70 = 1,070, the substitute amount is the 500 titled 대체수금, and the sum
    // is 1,570. The 9 posted on 1 March stays out of the sales.
    EXPECT_EQ(rows[0].mid(0, 12),
              (QStringList{u"0000000001"_s, u"'EX1"_s, QString(), u"홍길동"_s, rows[0][4], u"서울지사"_s,
                           u"강남대리점"_s, u"박담당"_s, u"1,234,000"_s, u"1,070"_s, u"500"_s, u"1,570"_s}));
    EXPECT_EQ(rows[1][8], u"300"_s);

    reports::ReportFilters f;
    f.settle = u"2"_s;
    EXPECT_EQ(core::gridTexts(reports::LoadCustomerList(t.db, f, feb).rs, grid.columns).size(), 1);
}

TEST(CustomerReportPrint, TheListsTotalsAndItsEightPrintedColumns)
{
    // The first row holds the titles, as in the cells taken from a list, and is not counted as a
    // record.
    QList<QStringList> cells{{u"납부자번호"_s, u"외부참조키"_s, u"상호"_s, u"고객명"_s, u"수금방식"_s, u"지사"_s,
                              u"대리점"_s, u"담당자"_s, u"매출액"_s, u"수금액"_s, u"대체수금"_s, u"수금액계"_s,
                              u"관리(A)"_s}};
    for (int i = 1; i <= 2; ++i)
        cells.append({u"000000000"_s + QString::number(i), u"'EX"_s, u"상호"_s, u"고객"_s, u"CMS"_s, u"본사"_s,
                      u"지사"_s, QString(), u"1,234,000"_s, u"1,000"_s, u"0"_s, u"1,000"_s, u"A"_s});
    const reports::CustomerPrintHeader h{
        u"벨토상사"_s, {QDate(2026, 2, 1), QDate(2026, 2, 28)}, u"전체"_s, u"없음"_s, u"전체"_s};
    const print::HandOff file = reports::customerHandOff(h, cells);
    EXPECT_EQ(file.title, u"조회기간 : 2026-02-01 ∼ 2026-02-28 (지:전체 / 대:없음 / 담:전체)"_s);
    // Two records, with sales of 2 × 1,234,000 = 2,468,000 and the other amounts added up the same
    // way.
    EXPECT_EQ(file.body[2], u"2[S]2,468,000[S]2,000[S]0[S]2,000[S][S][S][S]"_s);
    // 수금방식, 지사, 대리점, 담당자 and 관리(A) are in the list but not on paper.
    EXPECT_EQ(file.body[5], u"납부자번호[S]외부참조키[S]상호[S]고객명[S]매출액[S]수금액[S]대체수금[S]수금액계[S][S]"_s);
    EXPECT_EQ(file.body.size(), 9);
    EXPECT_EQ(print::encodeHandOff(file), test::readFile(test::fixture(u"reports/customer.prn"_s)));
}

} // namespace
