#include "documents/Bills.h"

#include "shared/ServerScript.h"
#include "support/Peers.h"
#include "BillSeed.h"
#include "documents/OperatorServices.h"

#include <gtest/gtest.h>

#include <array>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::documents;
using test::BillSeed;

namespace {

TEST(OperatorServices, KeysInOrderEveryValueEncodedOnItsHost)
{
    platform::InstallSettings install;
    install.mailBase = u"http://mail.test"_s;
    install.webBase = u"https://web.test"_s;
    const QString stamp = u"2026-05-20 10:00:00"_s;
    EXPECT_EQ(batchMailUrl(install, stamp, u"10001"_s),
              u"http://mail.test/cashmail/cashsendmail.php?rxx=0&cashyymm=2026%2D05%2D20+10%3A00%3A00&dbinx=10001"_s);
    EXPECT_EQ(billMailUrl(install, u"0000000012"_s, false, u"10001"_s),
              u"http://mail.test/cashmail/cashsendmail.php?rxx=0&cashcode=0000000012&dbinx=10001"_s);
    EXPECT_EQ(billMailUrl(install, u"0000000012"_s, true, u"10001"_s),
              u"http://mail.test/cashmail/cashsendmail.php?rxx=1&cashcode=0000000012&dbinx=10001"_s);
    EXPECT_EQ(billPreparationUrl(install, stamp, u"10001"_s),
              u"http://mail.test/cashmail/cashenv.php?crdate=2026%2D05%2D20+10%3A00%3A00&dbinx=10001"_s);
    EXPECT_EQ(billPageUrl(install, u"12"_s, u"10001"_s),
              u"https://web.test/dornkelt/cashmail/startopenset.php?cashcode=12&dbinx=10001"_s);
    // A value that would end its key elsewhere stays inside it.
    EXPECT_EQ(billPageUrl(install, u"1&dbinx=2"_s, u"3"_s),
              u"https://web.test/dornkelt/cashmail/startopenset.php?cashcode=1%26dbinx%3D2&dbinx=3"_s);
}

TEST(BillMailNotices, CountsOfTheScriptsAnswer)
{
    const auto answer = [](bool ok, const QString& text) {
        shared::ServerAnswer a;
        a.ok = ok;
        a.text = text;
        return a;
    };
    using platform::Icon;
    const QString failed = u"전송 실패 하였습니다."_s;
    struct Case
    {
        bool ok;
        QString text;
        QString batch;
        Icon batchIcon;
        QString one;
        Icon oneIcon;
    };
    const Case cases[] = {
        {false, u"4"_s, failed, Icon::Error, failed, Icon::Error}, // transport failure, whatever arrived
        {true, u""_s, failed, Icon::Error, failed, Icon::Error},
        {true, u"abc"_s, failed, Icon::Error, failed, Icon::Error},
        {true, u"-1"_s, failed, Icon::Error, failed, Icon::Error},
        {true, u"0"_s, u"4 건중 0건 을 정상 전송하였습니다."_s, Icon::Information, failed, Icon::Error},
        {true, u"3"_s, u"4 건중 3건 을 정상 전송하였습니다."_s, Icon::Information, u"정상 전송하였습니다."_s,
         Icon::Plain},
        {true, u"4"_s, u"4 건중 4건 을 정상 전송하였습니다."_s, Icon::Plain, u"정상 전송하였습니다."_s, Icon::Plain},
    };
    for (const Case& c : cases) {
        const MailNotice batch = batchMailNotice(4, answer(c.ok, c.text));
        EXPECT_EQ(batch.text, c.batch) << c.text.toStdString();
        EXPECT_EQ(batch.icon, c.batchIcon) << c.text.toStdString();
        const MailNotice one = billMailNotice(answer(c.ok, c.text));
        EXPECT_EQ(one.text, c.one) << c.text.toStdString();
        EXPECT_EQ(one.icon, c.oneIcon) << c.text.toStdString();
    }
}

TEST(BillMonths, OpeningRangeIsSixMonthsToTheFirstOfTheServersMonth)
{
    const MonthRange r = openingMonths(QDate(2026, 3, 31));
    EXPECT_EQ(r.to, QDate(2026, 3, 1));
    EXPECT_EQ(r.from, QDate(2025, 9, 1));
}

class BillsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_peer = test::Peer::startHttp().release(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(s_peer, nullptr);
        t.install.mailBase = s_peer->baseUrl();
    }
    QString client() const { return t.session.ClientNumber; }

    static test::Peer* s_peer;
    test::TestDatabase t;
    BillSeed seed{t};
};

test::Peer* BillsTest::s_peer = nullptr;

TEST_F(BillsTest, BatchesOfTheRangeNewestFirstWithTheirBills)
{
    seed.bill({.month = u"2026-04"_s, .stamp = u"2026-04-30 09:00:00"_s, .amount = 1000});
    seed.bill({.month = u"2026-05"_s, .stamp = u"2026-05-02 09:00:00"_s, .amount = 2000, .mailed = 2});
    seed.bill({.month = u"2026-05"_s, .stamp = u"2026-05-02 09:00:00"_s, .amount = 1500000, .unpaid = 5000});
    const qint64 newest =
        seed.bill({.month = u"2026-05"_s, .stamp = u"2026-05-20 11:00:00"_s, .name = u"다라"_s, .mailed = 1});
    seed.bill({.month = u"2026-06"_s, .stamp = u"2026-06-01 09:00:00"_s});

    const MonthRange may{QDate(2026, 5, 1), QDate(2026, 5, 1)};
    EXPECT_EQ(countBillBatches(t.db, may), 2);
    const channels::Listing batches = ListBillDates(t.db, may);
    const QList<QStringList> rows = core::gridTexts(batches.rs, batches.columns);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{u"2026-05"_s, u"2026-05-20 11:00:00"_s, u"1"_s, u"1 건"_s, u"10,000"_s, u""_s}));
    EXPECT_EQ(rows[1], (QStringList{u"2026-05"_s, u"2026-05-02 09:00:00"_s, u"2"_s, u"1 건"_s, u"1,507,000"_s, u""_s}));
    // Both months count, only year and month.
    EXPECT_EQ(countBillBatches(t.db, {QDate(2026, 4, 30), QDate(2026, 6, 1)}), 4);
    EXPECT_EQ(countBillBatches(t.db, {QDate(2026, 7, 1), QDate(2026, 12, 1)}), 0);

    const channels::Listing bills = ListBillsOfDate(t.db, u"2026-05-02 09:00:00"_s);
    const QList<QStringList> lines = core::gridTexts(bills.rs, bills.columns);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].mid(3), (QStringList{u"가나상사"_s, u"1234567890"_s, u"5000"_s, u"1,500,000"_s, u"1,505,000"_s,
                                            u"0 회"_s, u"a@example.com"_s}));
    EXPECT_EQ(lines[1][8], u"2 회"_s);
    EXPECT_EQ(lines[0][0].size(), 10); // the zero-filled number the list shows
    EXPECT_GT(lines[0][0].toLongLong(), lines[1][0].toLongLong());
    EXPECT_EQ(ListBillsOfDate(t.db, QString()).count(), 0);
    EXPECT_EQ(billMailCount(t.db, QString::number(newest)), 1);

    deleteBill(t.db, lines[0][0]);
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender WHERE crdate = '2026-05-02 09:00:00'"_s), 1);
    // A batch goes whatever its bills' issue months.
    t.db.ExecuteSql(u"UPDATE "_s + seed.client + u".cashrender SET cryymm = '2026-01' WHERE crinx = ?"_s, {newest});
    seed.bill({.month = u"2026-05"_s, .stamp = u"2026-05-20 11:00:00"_s});
    deleteBillsOfDate(t.db, u"2026-05-20 11:00:00"_s);
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender"_s), 3);
}

TEST_F(BillsTest, LayoutIsTheClientsOwn)
{
    EXPECT_FALSE(hasBillLayout(t.db));
    seed.layout();
    EXPECT_TRUE(hasBillLayout(t.db));
}

TEST_F(BillsTest, MailScriptMailsTheBillsWithAnAddress)
{
    const QString stamp = u"2026-05-20 11:00:00"_s;
    const qint64 first = seed.bill({.stamp = stamp});
    seed.bill({.stamp = stamp, .mailed = 1});
    const qint64 noMail = seed.bill({.stamp = stamp, .email = u""_s});
    seed.bill({.stamp = u"2026-05-21 11:00:00"_s});

    const auto get = [this](const QString& url) { return shared::HttpGetText(t.clock, url, 20000); };
    const shared::ServerAnswer batch = get(batchMailUrl(t.install, stamp, client()));
    ASSERT_TRUE(batch.ok);
    EXPECT_EQ(batch.text, u"2"_s);
    EXPECT_EQ(batchMailNotice(3, batch).icon, platform::Icon::Information);
    EXPECT_EQ(t.db.QueryValue(u"SELECT GROUP_CONCAT(mailcnt ORDER BY crinx) FROM "_s + seed.client + u".cashrender"_s)
                  .toString(),
              u"1,2,0,0"_s);

    EXPECT_EQ(get(billMailUrl(t.install, QString::number(first).rightJustified(10, u'0'), true, client())).text,
              u"1"_s);
    EXPECT_EQ(billMailCount(t.db, QString::number(first)), 2);
    EXPECT_EQ(get(billMailUrl(t.install, QString::number(noMail), false, client())).text, u"0"_s);

    // The preparation script answers the batch's count after "정상".
    EXPECT_EQ(get(billPreparationUrl(t.install, stamp, client())).text, u"정상3"_s);
    // The stand-in holds the program to the key order.
    EXPECT_EQ(get(t.install.mailBase + u"/cashmail/cashsendmail.php?cashcode=1&rxx=0&dbinx="_s + client()).text,
              u"잘못된 요청입니다."_s);
}

// A branch or agency login, an agency directly under the head office among
// them, lists, counts, mails and deletes its own members' bills only; the head
// office every bill.
TEST_F(BillsTest, ABranchOrAgencyLoginReachesItsOwnMembersBillsOnly)
{
    // member: branch/agency
    const QList<std::array<int, 3>> members{{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 0, 5}, {5, 1, 11}};
    for (const auto& [member, branch, agency] : members)
        t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                            + u".member_user (member_inx, branch_inx, agency_inx) VALUES (?, ?, ?)"_s,
                        {member, branch, agency});
    const QString mixed = u"2026-05-20 10:00:00"_s;
    const QString branchOnly = u"2026-05-21 10:00:00"_s;
    QMap<qint64, qint64> billOf;
    for (const auto& m : members)
        billOf[m[0]] = seed.bill({.stamp = mixed, .mailed = 1, .member = m[0]});
    seed.bill({.stamp = branchOnly, .member = 2});
    const MonthRange may{QDate(2026, 5, 1), QDate(2026, 5, 1)};
    struct Case
    {
        int branch, agency;
        QList<qint64> own;
        qint64 batches;
    };
    const Case cases[] = {{0, 0, {1, 2, 3, 4, 5}, 2}, {1, 0, {2, 5}, 2}, {1, 11, {5}, 1}, {0, 5, {4}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "branch " << c.branch << " agency " << c.agency);
        t.session.BranchIndex = c.branch;
        t.session.AgencyIndex = c.agency;
        EXPECT_EQ(countBillBatches(t.db, may), c.batches);
        const channels::Listing batches = ListBillDates(t.db, may);
        EXPECT_EQ(batches.count(), c.batches);
        const channels::Listing bills = ListBillsOfDate(t.db, mixed);
        EXPECT_EQ(bills.count(), c.own.size());
        EXPECT_EQ(batchHoldsOthersBills(t.db, mixed), c.own.size() < members.size());
        for (const auto& m : members)
            EXPECT_EQ(billMailCount(t.db, QString::number(billOf[m[0]])), c.own.contains(m[0]) ? 1 : 0) << m[0];
    }
    // Deleting: the branch's own bills go, one and the batch, and no other.
    t.session.BranchIndex = 1;
    t.session.AgencyIndex = 0;
    deleteBill(t.db, QString::number(billOf[3]));
    deleteBill(t.db, QString::number(billOf[5]));
    EXPECT_EQ(seed.value(u"SELECT GROUP_CONCAT(cr0 ORDER BY cr0 SEPARATOR '') FROM @C.cashrender WHERE crdate = '"_s
                         + mixed + u"'"_s),
              1234);
    deleteBillsOfDate(t.db, mixed);
    EXPECT_EQ(seed.value(u"SELECT GROUP_CONCAT(cr0 ORDER BY cr0 SEPARATOR '') FROM @C.cashrender WHERE crdate = '"_s
                         + mixed + u"'"_s),
              134);
    t.session.BranchIndex = 0;
    EXPECT_FALSE(batchHoldsOthersBills(t.db, mixed));
    deleteBillsOfDate(t.db, mixed);
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender WHERE crdate = '"_s + mixed + u"'"_s), 0);
}

} // namespace
