/*
 * Postings from October to December are read as a month list per collection method, then as one
 * month's detail and its summary by branch. The list leaves out deleted members and postings
 * without a member, whereas detail and summary include them, so their figures differ for the same
 * month. Changing the signed-in user between calls shows how the login narrows each result.
 */
#include "reports/MonthlyReport.h"

#include "core/SessionState.h"
#include "CollectionSeed.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// Compares cells as the grid displays them, with separators and formatted dates, and not as raw
// database values.
QList<QStringList> rowsOf(const channels::Listing& list)
{
    return core::gridTexts(list.rs, list.columns);
}

class MonthlyReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        seed.member(401, u"월일"_s, 1, 0, u"김담당"_s);
        seed.member(402, u"월이"_s, 0, 0, u""_s);
        seed.member(403, u"삭제됨"_s, 1, 0, u""_s, u"4"_s);
        seed.posting(401, u"26-12-05"_s, u"0"_s, 50000, u"1"_s, u"CMS출금"_s);
        seed.posting(401, u"26-12-10"_s, u"1"_s, 30000, u"1"_s, u"CMS출금"_s);
        seed.posting(401, u"26-12-11"_s, u"1"_s, 10000, u"1"_s, u"자동이체"_s); // a renamed method title
        seed.posting(401, u"26-12-12"_s, u"1"_s, 7000, u"7"_s, u"기타"_s);      // a code the list lacks
        seed.posting(402, u"26-12-15"_s, u"1"_s, 20000, u"3"_s, u"OCR지로"_s);
        seed.posting(403, u"26-12-20"_s, u"1"_s, 9000, u"1"_s, u"CMS출금"_s);
        // No member 999 exists.
        seed.posting(999, u"26-12-21"_s, u"1"_s, 4000, u"1"_s, u"CMS출금"_s);
        seed.posting(401, u"26-11-03"_s, u"1"_s, 15000, u"1"_s, u"CMS출금"_s);
        // The last day before the first month asked for; its 99,000 would stand out in any sum.
        seed.posting(401, u"26-10-31"_s, u"1"_s, 99000, u"1"_s, u"CMS출금"_s);
    }

    test::TestDatabase t;
    test::CollectionSeed seed{t};
};

TEST_F(MonthlyReportTest, MonthsPerMethodWithCollectionsUnderTheirOwnAndAnotherTitle)
{
    const channels::Listing months = reports::ListMonths(t.db, u"26-11"_s, u"26-12"_s, {}, std::nullopt);
    // December's CMS출금 row has 30,000 under its own title and 10,000 under the renamed one, so
    // 40,000 in all. The 9,000 and 4,000 of the deleted and the missing member are absent. The
    // 7,000 under code 7 reaches the sum column alone.
    EXPECT_EQ(rowsOf(months),
              (QList<QStringList>{
                  {u"26-12"_s, u"CMS출금"_s, u"50,000"_s, u"30,000"_s, u"10,000"_s, u"40,000"_s, u"1"_s},
                  {u"26-12"_s, u"OCR지로"_s, u"0"_s, u"20,000"_s, u"0"_s, u"20,000"_s, u"3"_s},
                  {u"26-12"_s, u""_s, u"0"_s, u"0"_s, u"0"_s, u"7,000"_s, u"7"_s},
                  {u"26-11"_s, u"CMS출금"_s, u"0"_s, u"15,000"_s, u"0"_s, u"15,000"_s, u"1"_s},
              }));
    EXPECT_EQ(months.columns[reports::kMonthCodeColumn].width, 0);
    EXPECT_EQ(reports::ListMonths(t.db, u"26-11"_s, u"26-12"_s, {}, 3).count(), 1);
    // A reversed range gives a listing without even columns, unlike a search that finds no rows.
    EXPECT_TRUE(reports::ListMonths(t.db, u"26-12"_s, u"26-11"_s, {}, std::nullopt).columns.isEmpty());
    seed.signInAs(0, 0);
    // Branch 0 is a real filter value for the head office and leaves member 402's single row.
    EXPECT_EQ(reports::ListMonths(t.db, u"26-11"_s, u"26-12"_s, {0, {}, {}}, std::nullopt).count(), 1);
    seed.signInAs(1, 0);
    // Member 401 has codes 1 and 7 in December and code 1 in November; the OCR지로 row belongs to
    // the head office.
    EXPECT_EQ(reports::ListMonths(t.db, u"26-11"_s, u"26-12"_s, {}, std::nullopt).count(), 3);
}

TEST_F(MonthlyReportTest, DetailAndSummaryIncludeDeletedMembersAndReadTheMembersSigndate)
{
    // Adds a saved column, which the detail appends as its last one, at index 14.
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                    + u".comboload (combodivide, combotext, combodata) VALUES ('frmDoc42_ALL', '26', '1')"_s);
    const reports::ReportDetail detail = reports::ListMonthDetail(t.db, u"26-12"_s, 1, {});
    EXPECT_EQ(detail.heading, u"[26-12] 매출/수금 상세내역"_s);
    const QList<QStringList> rows = rowsOf(detail.list);
    // Members 401 and 403 and the orphan 999, all under code 1.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(detail.list.columns.size(), 15);
    EXPECT_EQ(detail.list.columns[9].title, u"구분"_s);
    EXPECT_EQ(rows[0][0], u"0000000401"_s);
    EXPECT_EQ(rows[0].mid(2, 7),
              (QStringList{u"'K401"_s, u"상회"_s, u"월일"_s, u"50,000"_s, u"30,000"_s, u"10,000"_s, u"40,000"_s}));
    EXPECT_EQ(rows[0][9], u"정회원"_s);
    EXPECT_TRUE(rows[0][14].endsWith(u"25-03-04"_s)) << rows[0][14].toStdString();
    EXPECT_EQ(rows[1].mid(4, 5), (QStringList{u"삭제됨"_s, u"0"_s, u"9,000"_s, u"0"_s, u"9,000"_s}));
    // Without a member row the method is still named, but key, company and name are blank.
    EXPECT_EQ(rows[2].mid(0, 5), (QStringList{u"0000000999"_s, u"CMS출금"_s, u""_s, u""_s, u""_s}));

    // Code 0: every method; 401 has two.
    EXPECT_EQ(reports::ListMonthDetail(t.db, u"26-12"_s, 0, {}).list.count(), 5);
    const QList<QStringList> byBranch =
        rowsOf(reports::ListMonthSummary(t.db, u"26-12"_s, 0, {}, reports::Grouping::Branch).list);
    // 강남지사 collected 30,000 + 9,000 = 39,000 under the method's title and 10,000 under another;
    // the 7,000 of code 7 brings the sum to 56,000. The orphan forms the group without a name.
    EXPECT_EQ(byBranch, (QList<QStringList>{
                            {u""_s, u"0"_s, u"4,000"_s, u"0"_s, u"4,000"_s},
                            {u"본사"_s, u"0"_s, u"20,000"_s, u"0"_s, u"20,000"_s},
                            {u"강남지사"_s, u"50,000"_s, u"39,000"_s, u"10,000"_s, u"56,000"_s},
                        }));
    seed.signInAs(1, 0);
    // Two rows for member 401 and one for 403. The orphan has no branch, so a branch login does
    // not see it.
    EXPECT_EQ(reports::ListMonthDetail(t.db, u"26-12"_s, 0, {}).list.count(), 3);
    // Postings have a signdate of their own, so the bare column name has to be tied to the member
    // table.
    EXPECT_EQ(reports::memberSigndate(u", FROM_UNIXTIME(`signdate`) x"_s),
              u", FROM_UNIXTIME(member_user.`signdate`) x"_s);
}

} // namespace
