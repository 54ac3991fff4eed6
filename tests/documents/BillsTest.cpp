/*
 * Checks how bills are listed, counted, mailed and deleted. The first tests call functions for
 * addresses, notices and months that need no database; the rest run against a test database and
 * HTTP peers that answer as the mail script does. Both fixtures own a TestDatabase with a BillSeed
 * on it, while the peers are started once per suite and shared, so their call counts are compared
 * as differences. A mailing test seeds bills, points install.mailBase at a peer, mails, then
 * compares the answer or notice with mailcnt and the list columns.
 */
#include "documents/Bills.h"

#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"
#include "support/Peers.h"
#include "AnswerFaults.h"
#include "BillSeed.h"
#include "documents/OperatorServices.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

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
    // The expected text fixes the form encoding: in 2026-05-20 10:00:00 a hyphen becomes %2D, a
    // colon %3A and the space a plus sign. The stamp goes under cashyymm here but under crdate for
    // the preparation script.
    EXPECT_EQ(batchMailUrl(install, stamp, u"10001"_s),
              u"http://mail.test/cashmail/cashsendmail.php?rxx=0&cashyymm=2026%2D05%2D20+10%3A00%3A00&dbinx=10001"_s);
    EXPECT_EQ(billMailUrl(install, u"0000000012"_s, false, u"10001"_s),
              u"http://mail.test/cashmail/cashsendmail.php?rxx=0&cashcode=0000000012&dbinx=10001"_s);
    EXPECT_EQ(billMailUrl(install, u"0000000012"_s, true, u"10001"_s),
              u"http://mail.test/cashmail/cashsendmail.php?rxx=1&cashcode=0000000012&dbinx=10001"_s);
    EXPECT_EQ(billPreparationUrl(install, stamp, u"10001"_s),
              u"http://mail.test/cashmail/cashenv.php?crdate=2026%2D05%2D20+10%3A00%3A00&dbinx=10001"_s);
    // The page is built on webBase, unlike the mail addresses above, so mixing up the two settings
    // shows here.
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
    // The batch notice is given 4 bills. Counts of 0 and 3 are still a report, with the
    // Information icon, and 4 of 4 is Plain. For one bill a count above 0 is success and 0 a
    // failure, so the same answer "0" gives two different notices. Text that is empty, negative or
    // not a number fails both.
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
    // 31 March gives 1 March as the end, and six months back from there is 1 September 2025. As
    // both end months count in a range, seven months are listed.
    const MonthRange r = openingMonths(QDate(2026, 3, 31));
    EXPECT_EQ(r.to, QDate(2026, 3, 1));
    EXPECT_EQ(r.from, QDate(2025, 9, 1));
}

class BillsTest : public ::testing::Test
{
protected:
    // release() hands the peer over to a raw static pointer, so TearDownTestSuite has to delete
    // it.
    static void SetUpTestSuite() { s_peer = test::Peer::startHttp().release(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    void SetUp() override
    {
        // An ASSERT in SetUp ends it here, so a peer that failed to start is not dereferenced
        // below and the test body does not run.
        ASSERT_NE(s_peer, nullptr);
        t.install.mailBase = s_peer->baseUrl();
    }
    QString client() const { return t.session.ClientNumber; }

    static test::Peer* s_peer;
    // Must stand before seed: members are built in declaration order, and seed keeps a reference
    // to this object.
    test::TestDatabase t;
    BillSeed seed{t};
};

test::Peer* BillsTest::s_peer = nullptr;

TEST_F(BillsTest, BatchesOfTheRangeNewestFirstWithTheirBills)
{
    // Five bills make four batches, because a batch is the bills of one crdate and two of them
    // share 2026-05-02 09:00:00.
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
    // The sum takes in the unpaid part: 2,000 + 1,500,000 + 5,000 = 1,507,000. The mailed column
    // counts bills mailed at least once, not mailings, so the one bill with mailcnt 2 shows as 1
    // 건.
    EXPECT_EQ(rows[1], (QStringList{u"2026-05"_s, u"2026-05-02 09:00:00"_s, u"2"_s, u"1 건"_s, u"1,507,000"_s, u""_s}));
    // Both months count, only year and month.
    EXPECT_EQ(countBillBatches(t.db, {QDate(2026, 4, 30), QDate(2026, 6, 1)}), 4);
    EXPECT_EQ(countBillBatches(t.db, {QDate(2026, 7, 1), QDate(2026, 12, 1)}), 0);

    const channels::Listing bills = ListBillsOfDate(t.db, u"2026-05-02 09:00:00"_s);
    const QList<QStringList> lines = core::gridTexts(bills.rs, bills.columns);
    ASSERT_EQ(lines.size(), 2);
    // The higher bill number comes first, hence the bill of 1,500,000 that was seeded second. The
    // unpaid 5000 has no thousands separator, while amount and total do.
    EXPECT_EQ(lines[0].mid(3), (QStringList{u"가나상사"_s, u"1234567890"_s, u"5000"_s, u"1,500,000"_s, u"1,505,000"_s,
                                            u"0 회"_s, u"a@example.com"_s}));
    EXPECT_EQ(lines[1][8], u"2 회"_s);
    EXPECT_EQ(lines[0][0].size(), 10); // the zero-filled number the list shows
    EXPECT_GT(lines[0][0].toLongLong(), lines[1][0].toLongLong());
    // A null stamp gives an empty list, not the bills of every date.
    EXPECT_EQ(ListBillsOfDate(t.db, QString()).count(), 0);
    EXPECT_EQ(billMailCount(t.db, QString::number(newest)), 1);

    deleteBill(t.db, lines[0][0]);
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender WHERE crdate = '2026-05-02 09:00:00'"_s), 1);
    // A batch goes whatever its bills' issue months.
    t.db.ExecuteSql(u"UPDATE "_s + seed.client + u".cashrender SET cryymm = '2026-01' WHERE crinx = ?"_s, {newest});
    seed.bill({.month = u"2026-05"_s, .stamp = u"2026-05-20 11:00:00"_s});
    deleteBillsOfDate(t.db, u"2026-05-20 11:00:00"_s);
    // Five bills were seeded and one deleted; one more joined the batch of 11:00, which then went
    // with both its bills: 5 - 1 + 1 - 2 = 3.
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
    // Three bills share the stamp, two with an address and one without; the fourth, a day later,
    // shows whether the script keeps to the batch it was asked for. Starting from mailcnt 0, 1, 0,
    // 0, mailing the batch leaves 1, 2, 0, 0.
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

    // Mails the first bill a second time, which takes its mailcnt from 1 to 2. The script accepts
    // the zero-filled number here and the plain one for noMail below.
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
    // A second batch holding one bill of member 2. Neither agency login reaches it, so they count
    // 1 batch in May where the head office and branch 1 count 2.
    seed.bill({.stamp = branchOnly, .member = 2});
    const MonthRange may{QDate(2026, 5, 1), QDate(2026, 5, 1)};
    struct Case
    {
        int branch, agency;
        QList<qint64> own;
        qint64 batches;
    };
    // Branch and agency both 0 mean the head office. Branch 1 also reaches member 5, whose agency
    // 11 is under it. The last case has branch 0 with agency 5, so code that looked at the branch
    // number alone would take it for the head office.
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
        // True as soon as the batch has a bill out of the login's reach: branch 1 owns 2 of the 5,
        // the head office 5 of 5.
        EXPECT_EQ(batchHoldsOthersBills(t.db, mixed), c.own.size() < members.size());
        // These bills were seeded with mailcnt 1, so a 0 here means that the login does not reach
        // the bill.
        for (const auto& m : members)
            EXPECT_EQ(billMailCount(t.db, QString::number(billOf[m[0]])), c.own.contains(m[0]) ? 1 : 0) << m[0];
    }
    // Deleting: the branch's own bills go, one and the batch, and no other.
    t.session.BranchIndex = 1;
    t.session.AgencyIndex = 0;
    // Member 3 is in branch 2, so this call deletes nothing; the next one removes the bill of
    // member 5.
    deleteBill(t.db, QString::number(billOf[3]));
    deleteBill(t.db, QString::number(billOf[5]));
    // With an empty separator the remaining member numbers run together in order, and value()
    // reads them as one number: members 1, 2, 3 and 4 give 1234.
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

using test::AnswerFault;

class BillMailFaultTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_peers = std::make_unique<test::AnswerFaultPeers>(u"cashsendmail.php"_s, u"메일 오류: 발송 실패"_s, 0);
    }
    static void TearDownTestSuite() { s_peers.reset(); }
    void SetUp() override { ASSERT_TRUE(s_peers->started()); }
    qint64 mailed(qint64 bill)
    {
        return seed.value(u"SELECT mailcnt FROM @C.cashrender WHERE crinx = "_s + QString::number(bill));
    }
    // 비고 of the batch in the list of May.
    QString remark(const QString& stamp)
    {
        const channels::Listing list = ListBillDates(t.db, {QDate(2026, 5, 1), QDate(2026, 5, 1)});
        for (const QStringList& row : core::gridTexts(list.rs, list.columns)) {
            if (row[1] == stamp)
                return row[5];
        }
        // Differs from the empty remark, so a batch missing from the list cannot pass for one with
        // nothing to check.
        return u"<no batch>"_s;
    }
    // 메일송신 of the bill in its batch's list.
    QString mailColumn(const QString& stamp, const QString& number)
    {
        const channels::Listing list = ListBillsOfDate(t.db, stamp);
        for (const QStringList& row : core::gridTexts(list.rs, list.columns)) {
            // The list shows numbers zero-filled, so the caller has to pass one padded to ten
            // digits.
            if (row[0] == number)
                return row[8];
        }
        return u"<no bill>"_s;
    }

    static std::unique_ptr<test::AnswerFaultPeers> s_peers;
    test::TestDatabase t;
    BillSeed seed{t};
};

std::unique_ptr<test::AnswerFaultPeers> BillMailFaultTest::s_peers;

// Every way the answer breaks, for the batch's mail and one bill's, then the
// user's second press to a server that answers: a call that went out and came
// back incomplete is never made again, nothing is mailed twice, and the lists
// say the batch and its bill wait to be checked.
TEST_F(BillMailFaultTest, AnAnswerThatBreaksHoldsTheMailAndTheSecondPressMailsNothing)
{
    struct Case
    {
        AnswerFault fault;
        bool unknown;     // the request went out without a complete answer
        qint64 mailedNow; // what the script did before its answer broke
    };
    // DroppedMidAnswer is the one fault where the script has already mailed when the answer
    // breaks. NotReached and ErrorAnswer leave no doubt that nothing was mailed, so they put no
    // hold on the batch and the second press may mail. The other four do hold it.
    const Case cases[] = {
        {AnswerFault::NotReached, false, 0},      {AnswerFault::SilentBeforeTheAnswer, true, 0},
        {AnswerFault::DroppedMidAnswer, true, 1}, {AnswerFault::Status500, true, 0},
        {AnswerFault::EmptyAnswer, true, 0},      {AnswerFault::ErrorAnswer, false, 0},
    };
    int day = 1;
    for (const bool wholeBatch : {true, false}) {
        for (const Case& c : cases) {
            // day runs on through both loops, so the twelve cases get stamps from 2026-05-01 to
            // 2026-05-12. A hold left by one case then does not touch the next, and the batches
            // stay within May, the month that remark() lists.
            const QString stamp = u"2026-05-%1 10:00:00"_s.arg(day++, 2, 10, QChar(u'0'));
            SCOPED_TRACE(testing::Message() << (wholeBatch ? "batch " : "one bill ") << int(c.fault));
            const qint64 bill = seed.bill({.stamp = stamp});
            seed.bill({.stamp = stamp, .email = u""_s}); // listed, never mailed
            const QString number = QString::number(bill).rightJustified(10, u'0');
            const QString batchSubject = u"청구서 ("_s + stamp + u"일자) 메일발송"_s;
            const QString billSubject = u"가나상사 회원의 청구서 메일발송"_s;
            const QString subject = wholeBatch ? batchSubject : billSubject;
            const auto press = [&] {
                return wholeBatch ? mailBillBatch(t.db, stamp, 2) : mailBill(t.db, number, false);
            };
            const int faultyBefore = s_peers->calls(c.fault);

            t.install.mailBase = s_peers->baseUrl(c.fault);
            const MailNotice first = press();
            EXPECT_EQ(first.text, c.unknown ? shared::unknownOutcomeText(subject) : u"전송 실패 하였습니다."_s);
            EXPECT_EQ(mailed(bill), c.mailedNow);
            // Both lists show the mark even when the press was for one bill, because the batch of
            // that bill is held as well.
            EXPECT_EQ(remark(stamp), c.unknown ? u"확인 필요"_s : QString());
            EXPECT_EQ(mailColumn(stamp, number), c.unknown ? u"확인 필요"_s : u"0 회"_s);

            t.install.mailBase = s_peers->baseUrl(AnswerFault::None);
            const int healthyBefore = s_peers->calls(AnswerFault::None);
            const MailNotice second = press();
            if (c.unknown) {
                EXPECT_EQ(second.text, shared::heldCallText(subject));
                // Nor does the other way of mailing the bill reach the script.
                const MailNotice other = wholeBatch ? mailBill(t.db, number, false) : mailBillBatch(t.db, stamp, 2);
                EXPECT_EQ(other.text, shared::heldCallText(subject));
                // Held calls are turned away before a request is sent, so neither the peer's count
                // nor mailcnt moves.
                EXPECT_EQ(s_peers->calls(AnswerFault::None), healthyBefore);
                EXPECT_EQ(mailed(bill), c.mailedNow);
            } else {
                // The batch has 2 bills and one lacks an address, so the retry mails 1 of 2.
                EXPECT_EQ(second.text,
                          wholeBatch ? u"2 건중 1건 을 정상 전송하였습니다."_s : u"정상 전송하였습니다."_s);
                EXPECT_EQ(s_peers->calls(AnswerFault::None), healthyBefore + 1);
                EXPECT_EQ(mailed(bill), 1);
                EXPECT_EQ(remark(stamp), QString());
            }
            // NotReached never gets to a peer and adds no call. The other faults add exactly one,
            // which also shows that the program does not repeat a broken request by itself.
            EXPECT_EQ(s_peers->calls(c.fault), faultyBefore + (c.fault == AnswerFault::NotReached ? 0 : 1));
        }
    }
}

// A login that mails its own bills of a mixed batch one by one stops at the
// first call whose outcome is unknown, and the batch waits as a whole.
TEST_F(BillMailFaultTest, OneByOneStopsAtTheFirstUnknownOutcome)
{
    for (const auto& [member, branch] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 2}})
        t.db.ExecuteSql(u"INSERT INTO "_s + seed.client + u".member_user (member_inx, branch_inx) VALUES (?, ?)"_s,
                        {member, branch});
    const QString stamp = u"2026-05-20 10:00:00"_s;
    // Members 1 and 2 are in branch 1 and member 3 in branch 2, so the branch has 2 bills of its
    // own in the batch, the count passed below.
    for (const int member : {1, 2, 3})
        seed.bill({.stamp = stamp, .member = member});
    t.session.BranchIndex = 1;
    t.install.mailBase = s_peers->baseUrl(AnswerFault::DroppedMidAnswer);
    const int before = s_peers->calls(AnswerFault::DroppedMidAnswer);
    EXPECT_EQ(mailBillBatch(t.db, stamp, 2).text,
              shared::unknownOutcomeText(u"청구서 ("_s + stamp + u"일자) 메일발송"_s));
    // One call for two own bills: the first answer broke off, so the second bill was not
    // attempted. The sum of mailcnt is still 1 because the script had mailed the first bill by
    // then.
    EXPECT_EQ(s_peers->calls(AnswerFault::DroppedMidAnswer), before + 1);
    EXPECT_EQ(seed.value(u"SELECT SUM(mailcnt) FROM @C.cashrender"_s), 1);
    // The head office finds the batch held too: its script would mail the branch's bills again.
    t.session.BranchIndex = 0;
    t.install.mailBase = s_peers->baseUrl(AnswerFault::None);
    EXPECT_EQ(mailBillBatch(t.db, stamp, 3).text, shared::heldCallText(u"청구서 ("_s + stamp + u"일자) 메일발송"_s));
    EXPECT_EQ(seed.value(u"SELECT SUM(mailcnt) FROM @C.cashrender"_s), 1);
}

// Another PC hands the batch over meanwhile: it is under way, not held, and
// nothing is asked of the script or recorded here.
TEST_F(BillMailFaultTest, AnotherPcsHandOverOfTheBatchIsUnderWay)
{
    const QString stamp = u"2026-05-20 10:00:00"_s;
    const QString number = QString::number(seed.bill({.stamp = stamp})).rightJustified(10, u'0');
    test::TestDatabase other;
    other.session.ClientNumber = t.session.ClientNumber;
    // The name comes from the session and the stamp, the same lock that mailing this batch asks
    // for. held keeps it until the test ends, so both calls below run into it.
    const core::NamedLock held(other.db, billBatchLockName(t.session, stamp));
    ASSERT_TRUE(held.acquired());
    t.install.mailBase = s_peers->baseUrl(AnswerFault::None);
    const int before = s_peers->calls(AnswerFault::None);
    EXPECT_EQ(
        mailBillBatch(t.db, stamp, 1).text,
        u"다른 PC에서 청구서 (2026-05-20 10:00:00일자) 메일발송 작업을 하고 있습니다. 잠시 후 다시 시도하십시오."_s);
    // Mailing a single bill meets the lock of its whole batch, though the text names the bill's
    // own subject.
    EXPECT_EQ(mailBill(t.db, number, false).text,
              u"다른 PC에서 가나상사 회원의 청구서 메일발송 작업을 하고 있습니다. 잠시 후 다시 시도하십시오."_s);
    EXPECT_EQ(s_peers->calls(AnswerFault::None), before);
    // A busy batch is not an unknown outcome, so no hold is left behind for someone to check.
    EXPECT_EQ(billHandOverHold(t.db, stamp), QString());
    EXPECT_EQ(seed.value(u"SELECT mailcnt FROM @C.cashrender"_s), 0);
}

} // namespace
