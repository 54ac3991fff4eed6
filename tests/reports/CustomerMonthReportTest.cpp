/*
 * Members and postings are seeded into a test database, the customer month table is loaded through
 * a script call answered by a local HTTP peer, and its columns, ratios, cells and totals are
 * checked in both column orders. The loader takes the HTTP call as a function, so the tests can
 * send it to the peer, to a dead port or to a stub that records whether it ran. An unreachable
 * server and a lock held elsewhere must each end in an error with its own text.
 */
#include "reports/CustomerMonthReport.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "support/Peers.h"
#include "ReportSeed.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

class CustomerMonthReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        peer = test::Peer::startHttp();
        ASSERT_TRUE(peer);
        // Has to be set before load() runs, since the script's address is built from it.
        t.install.webBase = peer->baseUrl();
        const auto add = [this](qlonglong inx, const QString& divide, qlonglong monthly, qlonglong owed,
                                qlonglong agreement, qlonglong paid, const QString& remove = u"1"_s) {
            test::ReportSeed::Member m;
            m.inx = inx;
            m.name = u"회원"_s + QString::number(inx);
            m.accountDivide = divide;
            m.monthDefault = monthly;
            m.nonPayment = owed;
            m.agreement = agreement;
            m.prossAgreement = paid;
            m.inday = 15;
            m.remove = remove;
            seed.member(m);
        };
        // Members 1 and 2 carry the same amounts and differ in accountDivide, so the ratio column
        // shows what that field changes. Member 4 has no monthly amount to divide by, and member 5
        // is the deleted one.
        add(1, u"3"_s, 100000, 200000, 1200000, 700000);
        add(2, u"1"_s, 100000, 200000, 1200000, 700000, u"2"_s);
        add(3, u"1"_s, 100000, 0, 0, 0, u"3"_s);
        add(4, u"3"_s, 0, 0, 500000, 0);
        add(5, u"1"_s, 100000, 0, 0, 0, u"4"_s);
        seed.posting(1, u"26-01-10"_s, u"0"_s, 100000, u"1"_s, u"CMS"_s);
        seed.posting(1, u"26-02-10"_s, u"1"_s, 1234500, u"1"_s, u"CMS"_s);
        seed.posting(2, u"26-01-11"_s, u"0"_s, 20000, u"1"_s, u"CMS"_s);
        // Falls in the year before the one loaded; with the deleted member's 3 below, it would
        // show up in January's 120,000 if either were counted.
        seed.posting(2, u"25-12-11"_s, u"0"_s, 7, u"1"_s, u"CMS"_s);
        seed.posting(5, u"26-01-11"_s, u"0"_s, 3, u"1"_s, u"CMS"_s);
    }

    core::Result<reports::MonthTable> load(bool grouped, const reports::ReportFilters& f = {})
    {
        return reports::LoadCustomerMonths(
            t.db, f, 2026, grouped, [this](const QString& url) { return shared::HttpGetText(t.ctx.clock(), url); });
    }

    // Declared first because seed is built from t; members are destroyed in reverse order, so t
    // also outlives seed and peer.
    test::TestDatabase t;
    test::ReportSeed seed{t};
    std::unique_ptr<test::Peer> peer;
};

TEST_F(CustomerMonthReportTest, MembersWithRatiosMonthsAndTotalsInBothOrders)
{
    const core::Result<reports::MonthTable> grouped = load(true);
    ASSERT_TRUE(grouped.ok());
    // The year goes out with two digits and cbobrinx stays empty when no branch is filtered. The
    // text from "&real=" on is cut off before comparing.
    EXPECT_EQ(peer->requests().value(0).section(u"&real="_s, 0, 0).toStdString(),
              QString(u"/dornkelt/cs_load/selectvlx0.php?loginuserid=kelt%5F"_s + t.session.ClientNumber
                      + u"&cbobrinx=&searchyear=26"_s)
                  .toStdString());
    const QList<QStringList> rows = core::gridTexts(grouped->list.rs, grouped->list.columns);
    ASSERT_EQ(rows.size(), 4); // the deleted member never
    // Fifteen member columns come first, then two for each of the twelve months. Grouped order
    // puts the sales months at 15 to 26 and the collection months at 27 to 38.
    EXPECT_EQ(grouped->list.columns.size(), 15 + 24);
    EXPECT_EQ(grouped->list.columns[15].title, u"1월(매출)"_s);
    EXPECT_EQ(grouped->list.columns[27].title, u"1월(수금)"_s);
    EXPECT_EQ(rows[0][0], u"0000000001"_s);
    EXPECT_EQ(rows[0][3], u"정상"_s);
    EXPECT_EQ(rows[0][9], u"15"_s); // 이체예정일 is the member's inday
    // Owed against the monthly amount is 200,000 / 100,000 = 200 %, and the unpaid agreement is
    // (1,200,000 - 700,000) / 100,000 = 500 %. Member 2 shows the first figure alone.
    EXPECT_EQ(rows[0][14], u"200/500"_s);
    EXPECT_EQ(rows[1][3], u"해지"_s);
    EXPECT_EQ(rows[1][14], u"200"_s);
    EXPECT_EQ(rows[2][3], u"보류"_s);
    EXPECT_EQ(rows[2][14], u"0"_s);
    EXPECT_EQ(rows[3][14], QString()); // instalment without a monthly amount: no ratio
    EXPECT_EQ(rows[0][15], u"100,000"_s);
    EXPECT_EQ(rows[0][28], u"1,234,500"_s);
    // No posting this year: no monthdiv row, empty months.
    EXPECT_EQ(rows[2][15], QString());
    // One entry shorter than the columns, so a total sits one index before its column: totals[14]
    // belongs to column 15 and totals[27] to column 28.
    ASSERT_EQ(grouped->totals.size(), 14 + 24);
    EXPECT_EQ(grouped->totals[13], u"%"_s);
    // 100,000 from member 1 plus 20,000 from member 2.
    EXPECT_EQ(grouped->totals[14], u"120,000"_s);
    EXPECT_EQ(grouped->totals[27], u"1,234,500"_s);

    const core::Result<reports::MonthTable> byMonth = load(false);
    ASSERT_TRUE(byMonth.ok());
    EXPECT_EQ(byMonth->list.columns[16].title, u"1월(수금)"_s);
    EXPECT_EQ(byMonth->list.columns[17].title, u"2월(매출)"_s);
    EXPECT_EQ(byMonth->totals[14], u"120,000"_s);
    // With sales and collections alternating, February's collections move to column 18, hence
    // total 17.
    EXPECT_EQ(byMonth->totals[17], u"1,234,500"_s);

    // No seeded member is in branch 2. An empty result is still a success, but it has no totals
    // row at all.
    reports::ReportFilters nobody;
    nobody.branch = 2;
    const core::Result<reports::MonthTable> none = load(true, nobody);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none->list.rs.RecordCount(), 0);
    EXPECT_TRUE(none->totals.isEmpty());
}

TEST_F(CustomerMonthReportTest, AFailedCallOrAnotherUsersLockGivesAMessageAndNoList)
{
    peer.reset();
    t.install.webBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
    const core::Result<reports::MonthTable> down = load(true);
    ASSERT_FALSE(down.ok());
    EXPECT_EQ(down.error(), QString::fromUtf16(reports::kMonthScriptFailedText));

    test::TestDatabase other;
    // Taken through a second TestDatabase but under t's client number, so it is the same lock the
    // loader asks for.
    core::NamedLock held(other.db, core::NamedLock::forTable(t.session.ClientNumber, u"monthdiv"_s));
    ASSERT_TRUE(held.acquired());
    bool called = false;
    const core::Result<reports::MonthTable> busy =
        reports::LoadCustomerMonths(t.db, {}, 2026, true, [&called](const QString&) {
            called = true;
            return shared::ServerAnswer{true, 200, u"처리완료"_s, {}};
        });
    ASSERT_FALSE(busy.ok());
    EXPECT_EQ(busy.error(), QString::fromUtf16(reports::kMonthBusyText));
    // The lock is tried before the script is called, so a busy table costs no request.
    EXPECT_FALSE(called);
}

} // namespace
