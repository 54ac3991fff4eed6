/*
 * One seeded set of February postings is read as a day list, as the detail of one day and as that
 * day's summary by branch or agency, and the prints of the list and the detail are checked against
 * fixtures. The day list groups by date and settle code; the code in its hidden last column is
 * what the detail and the summary are then asked for. The seed holds a deleted member and a
 * posting without a member because the list leaves both out while the detail and summary count
 * them.
 */
#include "reports/DailyReport.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"
#include "ReportSeed.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

const reports::ReportPeriod kFebruary{QDate(2026, 2, 1), QDate(2026, 2, 28)};

class DailyReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ReportSeed::Member m;
        m.inx = 1;
        m.name = u"홍길동"_s;
        m.manager = u"김'철수"_s;
        m.company = u"길동상회"_s;
        // 10:00 at UTC+9 is 01:00 UTC, so the date is 5 January in either zone.
        m.signdate = QDateTime(QDate(2026, 1, 5), QTime(10, 0), QTimeZone(9 * 3600)).toSecsSinceEpoch();
        seed.member(m);
        m = {};
        m.inx = 2;
        m.name = u"이영희"_s;
        m.branch = 1;
        m.agency = 1;
        seed.member(m);
        m = {};
        m.inx = 3;
        m.name = u"삭제회원"_s;
        m.remove = u"4"_s;
        seed.member(m);
        seed.posting(1, u"26-02-10"_s, u"0"_s, 1234500, u"1"_s, u"CMS"_s);
        seed.posting(1, u"26-02-10"_s, u"1"_s, 1000000, u"1"_s, u"CMS"_s);
        // Cash taken for a CMS member: collected under another title.
        seed.posting(2, u"26-02-10"_s, u"1"_s, 200000, u"1"_s, u"현금"_s);
        // A code the client's list does not name.
        seed.posting(2, u"26-02-10"_s, u"1"_s, 50000, u"7"_s, u"기타"_s);
        seed.posting(3, u"26-02-10"_s, u"1"_s, 999, u"1"_s, u"CMS"_s);
        // No member 99 is seeded, so this posting has nothing to join to.
        seed.posting(99, u"26-02-10"_s, u"1"_s, 777, u"1"_s, u"CMS"_s);
        seed.posting(2, u"26-02-12"_s, u"0"_s, 30000, u"2"_s, u"현금"_s);
        seed.posting(2, u"26-03-01"_s, u"0"_s, 5, u"2"_s, u"현금"_s);
    }

    QList<QStringList> rows(const reports::ReportGrid& g) { return core::gridTexts(g.rs, g.columns); }

    // seed keeps working on t, so t has to be declared, and thereby built, first.
    test::TestDatabase t;
    test::ReportSeed seed{t};
};

TEST_F(DailyReportTest, DayListSplitsCollectionsAndLeavesDeletedAndOrphanPostingsOut)
{
    // Two postings of member 1 and three of member 2. The deleted member's, the orphan's and the
    // one of 1 March are not counted.
    EXPECT_EQ(reports::CountDayPostings(t.db, {}, kFebruary), 5);
    const reports::ReportGrid list = reports::LoadDayList(t.db, {}, kFebruary);
    ASSERT_EQ(list.columns.size(), 7);
    // The settle code stays in the grid for later lookups but is hidden by its zero width.
    EXPECT_EQ(list.columns[6].width, 0);
    // Newest day first, then by code. In the CMS row 1,000,000 was collected under the method's
    // own title and 200,000 under another, which gives 1,200,000. Code 7 has no name in the
    // client's list, so its 50,000 appears in the sum alone and neither split column shows it.
    EXPECT_EQ(rows(list),
              (QList<QStringList>{
                  {u"26-02-12"_s, u"현금"_s, u"30,000"_s, u"0"_s, u"0"_s, u"0"_s, u"2"_s},
                  {u"26-02-10"_s, u"CMS"_s, u"1,234,500"_s, u"1,000,000"_s, u"200,000"_s, u"1,200,000"_s, u"1"_s},
                  {u"26-02-10"_s, QString(), u"0"_s, u"0"_s, u"0"_s, u"50,000"_s, u"7"_s},
              }));

    // The filters: the branch of 이영희 and the posting's own settle code.
    reports::ReportFilters f;
    f.branch = 1;
    f.settle = u"2"_s;
    EXPECT_EQ(rows(reports::LoadDayList(t.db, f, kFebruary)).size(), 1);
    // A manager name with an apostrophe is a bound value like any other.
    f = {};
    f.manager = u"김'철수"_s;
    // The sale and the collection of member 1.
    EXPECT_EQ(reports::CountDayPostings(t.db, f, kFebruary), 2);
    // A start after the end finds nothing.
    EXPECT_EQ(reports::CountDayPostings(t.db, {}, {QDate(2026, 2, 28), QDate(2026, 2, 1)}), 0);
}

TEST_F(DailyReportTest, BranchLoginSeesItsOwnMembersWhateverTheListsSay)
{
    t.session.BranchIndex = 1;
    // Member 2 is the one live member of branch 1 and has three postings in February.
    EXPECT_EQ(reports::CountDayPostings(t.db, {}, kFebruary), 3);
    reports::ReportFilters headOffice;
    headOffice.branch = 0;
    // The login's branch is added to the filter and does not give way to it. No member is in
    // branch 0 and branch 1 at once, so nothing is found.
    EXPECT_EQ(reports::CountDayPostings(t.db, headOffice, kFebruary), 0);
}

TEST_F(DailyReportTest, DetailAndSummaryOfADayTakeTheRowsSettleCodeAndCountDeletedMembers)
{
    const QList<QStringList> detail = rows(reports::LoadDayDetail(t.db, {}, u"26-02-10"_s, u"1"_s));
    // One row each for members 1, 2 and 3 and for the orphan 99; member 2's posting under code 7
    // is left out.
    ASSERT_EQ(detail.size(), 4);
    EXPECT_EQ(detail[0].mid(0, 9), (QStringList{u"0000000001"_s, u"CMS"_s, u"'EX1"_s, u"길동상회"_s, u"홍길동"_s,
                                                u"1,234,500"_s, u"1,000,000"_s, u"0"_s, u"1,000,000"_s}));
    EXPECT_EQ(detail[0][12], u"김'철수"_s);
    EXPECT_EQ(detail[0][13], u"영수증"_s);
    EXPECT_EQ(detail[1].mid(5, 4), (QStringList{u"0"_s, u"0"_s, u"200,000"_s, u"200,000"_s}));
    // The deleted member counts here, unlike in the day list.
    EXPECT_EQ(detail[2][4], u"삭제회원"_s);
    EXPECT_EQ(detail[3][0], u"0000000099"_s);

    // An empty or unreadable settle cell sets no settle condition.
    EXPECT_EQ(rows(reports::LoadDayDetail(t.db, {}, u"26-02-10"_s, QString())).size(), 5);
    EXPECT_EQ(rows(reports::LoadDayDetail(t.db, {}, u"26-02-10"_s, u"7"_s)).size(), 1);

    const QList<QStringList> byBranch =
        rows(reports::LoadDaySummary(t.db, {}, u"26-02-10"_s, u"1"_s, reports::DayGrouping::Branch));
    ASSERT_EQ(byBranch.size(), 3); // the orphan posting's empty group, 본사, 서울지사
    // 1,000,000 from member 1 and 999 from the deleted member, who belongs to the head office as
    // well.
    EXPECT_EQ(byBranch[1], (QStringList{u"본사"_s, u"1,234,500"_s, u"1,000,999"_s, u"0"_s, u"1,000,999"_s}));
    EXPECT_EQ(byBranch[2], (QStringList{u"서울지사"_s, u"0"_s, u"0"_s, u"200,000"_s, u"200,000"_s}));
    const QList<QStringList> byAgency =
        rows(reports::LoadDaySummary(t.db, {}, u"26-02-12"_s, u"2"_s, reports::DayGrouping::Agency));
    EXPECT_EQ(byAgency, (QList<QStringList>{{u"강남대리점"_s, u"30,000"_s, u"0"_s, u"0"_s, u"0"_s}}));

    reports::ReportFilters f;
    // A grouping is offered for each of branch, agency and manager that the filter leaves open.
    EXPECT_EQ(reports::openGroupings(f).size(), 3);
    f.branch = 0;
    f.agency = 0;
    EXPECT_EQ(reports::openGroupings(f), QList<reports::DayGrouping>{reports::DayGrouping::Manager});
    // An empty manager name is still a chosen value, meaning members without a manager, and
    // differs from an unset filter.
    f.manager = QString();
    EXPECT_TRUE(reports::openGroupings(f).isEmpty());
}

TEST_F(DailyReportTest, DetailTitlesAreTheClientsLabelsAndSavedColumnsReadTheMembersDate)
{
    reports::ReportGrid detail = reports::LoadDayDetail(t.db, {}, u"26-02-10"_s, u"1"_s);
    EXPECT_EQ(detail.columns[9].title, u"관리(A)"_s);
    EXPECT_EQ(detail.columns[11].title, u"관리(C)"_s);

    // The doubled apostrophe is SQL quoting; the stored label has one.
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                    + u".comboload (combodivide, combotext, combodata) VALUES ('c_info', '고객''s 구분', '1')"_s);
    // The labels are part of the session's prepared fragments, so a new combo row shows up after a
    // rebuild.
    seed.rebuild();
    seed.columnSet(u"frmDoc43"_s, u"26/5"_s);
    detail = reports::LoadDayDetail(t.db, {}, u"26-02-10"_s, u"1"_s);
    // The two saved entries become columns 14 and 15, behind the receipt column at 13.
    ASSERT_EQ(detail.columns.size(), 16);
    // The label's space is dropped and its apostrophe survives.
    EXPECT_EQ(detail.columns[9].title, u"고객's구분"_s);
    EXPECT_EQ(detail.columns[15].title, u"고객's구분"_s);
    const QList<QStringList> cells = rows(detail);
    // The member's own signdate, not the posting's 26-02-10.
    EXPECT_EQ(cells[0][14], u"26-01-05"_s);
}

TEST(DailyReportPrint, DayListPrintLeavesTheSettleCodeOutAndTotalsTheSums)
{
    // The dates are passed as text and reach the title unchanged.
    reports::DayPrintHeader h{u"벨토상사"_s, u"26-02-01"_s, u"26-02-28"_s, u"전체"_s, u"전체"_s, u"전체"_s};
    const QList<QStringList> cells{
        {u"처리일자"_s, u"수금방식"_s, u"매출액"_s, u"수금액"_s, u"대체수금"_s, u"수금액계"_s, u"settle_code"_s},
        {u"26-02-12"_s, u"현금"_s, u"1,000"_s, u"0"_s, u"0"_s, u"0"_s, u"2"_s},
        {u"26-02-10"_s, u"CMS"_s, u"2,500"_s, u"1,000"_s, u"200"_s, u"1,200"_s, u"1"_s},
        {u"26-02-09"_s, QString(), u"0"_s, u"0"_s, u"0"_s, u"50"_s, u"7"_s},
    };
    const print::HandOff file = reports::dayListHandOff(h, cells);
    EXPECT_EQ(file.title, u"조회기간(일) : 26-02-01 ∼ 26-02-28 (지:전체 / 대:전체 / 담:전체)"_s);
    // Sales add up to 1,000 + 2,500 + 0 = 3,500. The last total is 0 + 1,200 + 50 = 1,250, taken
    // from its own column: adding 1,000 and 200 would lose the 50 of the unnamed method. The
    // trailing separators are part of the format, so a changed count breaks the comparison.
    EXPECT_EQ(file.body, (QStringList{
                             u"[M]합계"_s,
                             u"조회건수[S]매출액[S]수금액[S]대체수금액[S]수금액계[S][S]"_s,
                             u"3[S]3,500[S]1,000[S]200[S]1,250[S][S][S]"_s,
                             u"--[NEXT]--"_s,
                             u"[M]매출/수금 정보"_s,
                             u"처리일자[S]수금방식[S]매출액[S]수금액[S]대체수금[S]수금액계[S][S][S]"_s,
                             u"26-02-12[S]현금[S]1,000[S]0[S]0[S]0[S][S][S]"_s,
                             u"26-02-10[S]CMS[S]2,500[S]1,000[S]200[S]1,200[S][S][S]"_s,
                             u"26-02-09[S][S]0[S]0[S]0[S]50[S][S][S]"_s,
                             u"--[NEXT]--"_s,
                         }));
    EXPECT_EQ(print::encodeHandOff(file), test::readFile(test::fixture(u"reports/daylist.prn"_s)));

    const QList<QStringList> detail{
        {u"납부자번호"_s, u"수금방식"_s, u"외부참조키"_s, u"상호"_s, u"고객명"_s},
        {u"0000000001"_s, u"CMS"_s, u"'EX1"_s, u"길동상회"_s, u"홍길동"_s},
    };
    // The clicked list row supplies the date and amounts of the totals block, while the count of 1
    // comes from the detail rows. The 상호 column is not printed.
    const print::HandOff d = reports::dayDetailHandOff(u"벨토상사"_s, cells[2], detail);
    EXPECT_EQ(d.title, u"매출/수금 : 26-02-10"_s);
    EXPECT_EQ(d.body, (QStringList{
                          u"[M]합계"_s,
                          u"처리건수[S]수금방식[S]매출액[S]수금액[S]대체수금액[S]수금액계[S][S]"_s,
                          u"1[S]CMS[S]2,500[S]1,000[S]200[S]1,200[S][S][S]"_s,
                          u"--[NEXT]--"_s,
                          u"[M]매출/수금 상세정보"_s,
                          u"납부자번호[S]수금방식[S]외부참조키[S]고객명[S][S][S]"_s,
                          u"0000000001[S]CMS[S]'EX1[S]홍길동[S][S][S]"_s,
                          u"--[NEXT]--"_s,
                      }));
    EXPECT_EQ(print::encodeHandOff(d), test::readFile(test::fixture(u"reports/daydetail.prn"_s)));
}

} // namespace
