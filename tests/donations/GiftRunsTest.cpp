/*
 * Checks the donation receipt runs from the request that issues them to listing, printing and
 * deleting them. The first tests need neither database nor service: they take the request URL
 * apart and try the screen's rules on tables of cases. GiftRunsTest sends real requests to a local
 * service that works on the seeded tables, and does the steps around an issue one by one.
 * GiftIssueFaultTest goes through issueGiftRun instead, against peers whose answers break in a
 * chosen way, and counts the calls that reach them. Both fixtures set the database session to
 * 2025-01-15, which the expected years rest on.
 */
#include "donations/GiftRuns.h"

#include "platform/InstallSettings.h"
#include "core/Recordset.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"
#include "support/Peers.h"
#include "support/TestEnvironment.h"
#include "GiftSeed.h"
#include "documents/AnswerFaults.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::donations;

namespace {

// The keys of a request in their order, and their raw values.
QList<std::pair<QString, QString>> keysOf(const QString& url)
{
    // Everything behind the first '?' is split at '&', and each part at its first '=' only, so a
    // value that contains '=' stays whole. Nothing is decoded here.
    QList<std::pair<QString, QString>> out;
    for (const QString& part : url.section(u'?', 1).split(u'&'))
        out.append({part.section(u'=', 0, 0), part.section(u'=', 1)});
    return out;
}

QString keyValue(const QString& url, const QString& key)
{
    for (const auto& [k, v] : keysOf(url)) {
        if (k == key)
            return v;
    }
    // A marker instead of an empty text, so a missing key can be told from one sent without a
    // value.
    return u"<none>"_s;
}

// The member states keep their defaults, which are all on, as the n2 of (1,2,3) below shows. Entry
// 2 of the codes is 400]일반기부금; a run issued with it is stored with b1 '40'.
IssueChoices choices()
{
    IssueChoices c;
    c.from = QDate(2024, 1, 1);
    c.to = QDate(2024, 12, 31);
    c.written = QDate(2025, 1, 15);
    c.codeEntry = receiptCodes()[2].entry;
    c.legalBasis = u"「소득세법」 제34조"_s;
    return c;
}

TEST(GiftIssueRequest, KeysInOrderWithTheirForms)
{
    platform::InstallSettings install;
    install.webBase = u"https://script.test"_s;
    core::SessionState s;
    s.CompanyIndex = 77;
    s.CompanyNumber = u"1234567890"_s;
    IssueChoices c = choices();
    c.legalBasis = u"  제1줄\r\n제2줄 "_s;
    const QString url = giftIssueUrl(install, s, u"9"_s, c, QDateTime(QDate(2025, 1, 15), QTime(13, 5, 9)));

    ASSERT_TRUE(url.startsWith(u"https://script.test/dornkelt/cs_load/bill_exp00_sumpay.php?"_s));
    QStringList keys;
    for (const auto& [k, v] : keysOf(url))
        keys << k;
    // The order is part of the check: n5 goes out before n4.
    EXPECT_EQ(keys, (QStringList{u"loginid"_s, u"loginno"_s, u"billcode"_s, u"rundate"_s, u"savedate"_s, u"savetxt"_s,
                                 u"n0"_s, u"n1"_s, u"n2"_s, u"n3"_s, u"n5"_s, u"n4"_s}));
    EXPECT_EQ(keyValue(url, u"loginid"_s), u"77"_s);
    // Both dates as yy-MM-dd with nothing between them: 24-01-01 and 24-12-31 give 16 characters.
    EXPECT_EQ(keyValue(url, u"rundate"_s), u"24-01-0124-12-31"_s);
    EXPECT_EQ(keyValue(url, u"rundate"_s).size(), 16);
    EXPECT_EQ(keyValue(url, u"savedate"_s), u"20250115"_s);
    EXPECT_EQ(keyValue(url, u"n0"_s), u"1"_s);
    EXPECT_EQ(keyValue(url, u"n1"_s), u"0"_s);
    EXPECT_EQ(keyValue(url, u"n2"_s), u"(1,2,3)"_s);
    // The break is gone, the text sent as one line.
    EXPECT_EQ(keyValue(url, u"n3"_s), shared::UrlEncodeUtf8(u"제1줄제2줄"_s));
    // fromPercentEncoding leaves '+' alone, so the blanks sent as '+' are put back first. 13:05:09
    // becomes 오후 1:05:09, the hour without a leading zero.
    EXPECT_EQ(QUrl::fromPercentEncoding(keyValue(url, u"n4"_s).replace(u'+', u' ').toUtf8()),
              u"2025-01-15 오후 1:05:09"_s);
    // Half past midnight is hour 12 of the morning, not hour 0.
    EXPECT_EQ(workstationTime(QDateTime(QDate(2025, 1, 15), QTime(0, 30, 0))), u"2025-01-15 오전 12:30:00"_s);
}

TEST(GiftIssueRequest, MemberStatesAndReceiptCodes)
{
    struct States
    {
        bool normal, cancelled, held;
        QString n2;
    };
    // Normal stands for 1, cancelled for 2 and held for 3, joined in that order. Without a state
    // the text is empty, not a pair of brackets.
    for (const States& c : {States{false, true, false, u"(2)"_s}, States{true, false, true, u"(1,3)"_s},
                            States{true, true, true, u"(1,2,3)"_s}, States{false, false, false, u""_s}}) {
        IssueChoices i;
        i.normal = c.normal;
        i.cancelled = c.cancelled;
        i.held = c.held;
        EXPECT_EQ(memberStatesText(i), c.n2);
    }
    const QStringList decoded{u"100]특례기부금"_s,     u"200]정치자금기부금"_s,     u"400]일반기부금"_s,
                              u"411]종교단체기부금"_s, u"422]우리사주조합기부금"_s, u"500]공제제외"_s};
    // Stops the test on another size, because the loop below indexes both lists from 0 to 5.
    ASSERT_EQ(receiptCodes().size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(QUrl::fromPercentEncoding(savetxtOf(receiptCodes()[i].entry).toUtf8()), decoded[i]);
}

TEST(GiftScreenRules, OpeningDatesWelfareSwitchAndHandOver)
{
    // A day in January opens with the whole previous year. The March day opens with its own year
    // up to the end of the month before, here 29 February of a leap year.
    const IssueDates jan = openingDates(QDate(2025, 1, 15));
    EXPECT_EQ(jan.from, QDate(2024, 1, 1));
    EXPECT_EQ(jan.to, QDate(2024, 12, 31));
    EXPECT_EQ(jan.written, QDate(2025, 1, 15));
    const IssueDates mar = openingDates(QDate(2024, 3, 1));
    EXPECT_EQ(mar.from, QDate(2024, 1, 1));
    EXPECT_EQ(mar.to, QDate(2024, 2, 29));

    struct Welfare
    {
        QString permit;
        bool support;
        QString use;
        bool shown;
    };
    // One of the three is enough: permit 1, support, or use Y. Permit 0 or an unknown x offers
    // nothing by itself.
    for (const Welfare& w : {Welfare{u"0"_s, false, u"Y"_s, true}, Welfare{u"1"_s, false, u"N"_s, true},
                             Welfare{u"x"_s, false, u"N"_s, false}, Welfare{u"0"_s, false, u"N"_s, false},
                             Welfare{u"0"_s, true, u"N"_s, true}})
        EXPECT_EQ(welfareSheetsOffered(w.permit, w.support, w.use), w.shown) << w.permit.toStdString();

    struct HandOver
    {
        QString run;
        qint64 runs;
        QString written;
        QString code;
        YearEndCheck check;
    };
    // Each row meets one condition. An empty run number or the heading 번호 means that no run is
    // chosen; then come a count of 0 runs, a date before 2011-01-01 and an unsupported code 50.
    // The last two rows pass with codes 30 and 31, the first of them on the earliest date allowed.
    for (const HandOver& h : {HandOver{u""_s, 1, u"2025-01-15"_s, u"40"_s, YearEndCheck::Nothing},
                              HandOver{u"번호"_s, 1, u"2025-01-15"_s, u"40"_s, YearEndCheck::Nothing},
                              HandOver{u"0000000001"_s, 0, u"2025-01-15"_s, u"40"_s, YearEndCheck::NoRuns},
                              HandOver{u"0000000001"_s, 1, u"2010-12-31"_s, u"40"_s, YearEndCheck::Before2011},
                              HandOver{u"0000000001"_s, 1, u"2011-01-01"_s, u"50"_s, YearEndCheck::UnsupportedCode},
                              HandOver{u"0000000001"_s, 1, u"2011-01-01"_s, u"30"_s, YearEndCheck::Open},
                              HandOver{u"0000000001"_s, 1, u"2025-01-15"_s, u"31"_s, YearEndCheck::Open}})
        EXPECT_EQ(checkYearEndHandOver(h.run, h.runs, h.written, h.code), h.check) << h.code.toStdString();
}

class GiftRunsTest : public ::testing::Test
{
protected:
    // One peer serves the whole suite. The raw pointer owns it, so TearDownTestSuite has to delete
    // it.
    static void SetUpTestSuite() { s_peer = test::Peer::startHttp().release(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(s_peer, nullptr);
        t.install.webBase = s_peer->baseUrl();
        // Sets the session's NOW() to a fixed moment, so the lists by year give the same rows
        // whatever day the tests run.
        t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2025-01-15 10:00:00')"_s);
    }
    // Sends the bare request. What issueGiftRun does around it is left to the test, which can then
    // look at the state between the steps.
    shared::ServerAnswer issue(const IssueChoices& c)
    {
        return shared::HttpGetText(t.clock,
                                   giftIssueUrl(t.install, t.session, u"9"_s, c, QDateTime::currentDateTime()));
    }
    QStringList column(const channels::Listing& list, int col)
    {
        QStringList out;
        // The listing is const and walking moves the cursor, so the walk uses its own Recordset.
        core::Recordset rs = list.rs;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            out << rs.text(col);
        return out;
    }

    static test::Peer* s_peer;
    test::TestDatabase t;
    // Must stay declared after t: the seed keeps a reference to it and already works on its
    // database while being constructed.
    test::GiftSeed seed{t};
};

test::Peer* GiftRunsTest::s_peer = nullptr;

TEST_F(GiftRunsTest, IssueThroughTheServiceStampsOnlyTheNewRun)
{
    seed.member({.number = 1, .name = u"김하나"_s});
    seed.member({.number = 2, .name = u"이해지"_s, .remove = u"2"_s});
    seed.collection(1, u"24-03-05"_s, 10000);
    seed.collection(1, u"24-04-05"_s, 10000);
    seed.collection(2, u"24-05-05"_s, 5000);
    seed.collection(1, u"25-01-05"_s, 7000); // outside the period
    const qint64 older = seed.run({});

    // Only 정상 members: one donor, two collections marked.
    IssueChoices c = choices();
    // With only normal members left, the collection of member 2, whose remove is '2', is not
    // taken.
    c.cancelled = false;
    c.held = false;
    // Must be read before the request, because stampNewRun recognises the new run by comparing
    // with this number.
    qint64 before = highestRun(t.db);
    EXPECT_EQ(before, older);
    const shared::ServerAnswer made = issue(c);
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    EXPECT_EQ(made.text, u"기부금영수증이 1건 생성되었습니다."_s);
    EXPECT_TRUE(stampNewRun(t.db, before, issueLegalBasis(c.legalBasis)));
    const qint64 run = highestRun(t.db);
    EXPECT_EQ(seed.value(u"SELECT in_ordinance FROM @C.giftsubbill WHERE rep_inx = %1"_s.arg(run)).toString(),
              u"「소득세법」 제34조"_s);
    EXPECT_EQ(seed.value(u"SELECT b1 FROM @C.giftbill WHERE giftinx = %1"_s.arg(run)).toString(), u"40"_s);
    // Of the four collections only 24-03-05 and 24-04-05 belong to a normal member and lie in the
    // period; mark '6' shows that a run has taken them.
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.pay_pross WHERE bill_div = '6'"_s).toInt(), 2);

    // Nothing left to take: the zero answer; a failure text: neither stamps the older runs.
    before = highestRun(t.db);
    // Both matching collections are marked now, so the same request finds nothing and makes no
    // run. The highest number stays at before, and stampNewRun returns false without writing.
    EXPECT_EQ(issue(c).text, zeroRunsAnswer());
    EXPECT_FALSE(stampNewRun(t.db, before, u"다른 법령"_s));
    c.normal = false; // no state at all: the service refuses
    EXPECT_EQ(issue(c).text, u"잘못된 요청입니다."_s);
    EXPECT_FALSE(stampNewRun(t.db, before, u"다른 법령"_s));
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.giftsubbill WHERE in_ordinance = '다른 법령'"_s).toInt(), 0);
    EXPECT_TRUE(seed.value(u"SELECT in_ordinance FROM @C.giftsubbill WHERE rep_inx = %1"_s.arg(older)).isNull());
}

TEST_F(GiftRunsTest, RunsByYearAndDonorsByView)
{
    EXPECT_EQ(column(ListGiftRuns(t.db, 0), 0), QStringList());
    seed.run({.written = u"20140610"_s});
    seed.run({.written = u"20200110"_s});
    const qint64 current = seed.run({.written = u"20250110"_s});
    struct Year
    {
        int choice;
        int listed;
    };
    // The runs are from 2014, 2020 and 2025 and the session stands in 2025: choice 0 lists one, 5
    // and 6 list two, and 7 lists all three.
    for (const Year& y : {Year{0, 1}, Year{5, 2}, Year{6, 2}, Year{7, 3}})
        EXPECT_EQ(ListGiftRuns(t.db, y.choice).count(), y.listed) << y.choice;
    const channels::Listing runs = ListGiftRuns(t.db, 0);
    EXPECT_EQ(column(runs, kRunWritten), QStringList{u"2025-01-10"_s});
    // Run numbers are shown with ten digits, and the functions for donors, printing and deleting
    // take them back in this form.
    EXPECT_EQ(column(runs, kRunNumber), QStringList{QString::number(current).rightJustified(10, u'0')});
    EXPECT_EQ(column(runs, 5), QStringList{u"12,000"_s});
    EXPECT_EQ(column(runs, 8), QStringList{u"금전"_s});
    EXPECT_EQ(countGiftRuns(t.db), 3);

    const QString run = QString::number(current).rightJustified(10, u'0');
    // The three donors differ where the views and searches look: one has no address, two share 산업
    // in the company, and member 123 is the beginning of member 1234.
    seed.donor(current, {.name = u"오닐"_s, .company = u"ONeil 산업"_s, .member = 123});
    seed.donor(current, {.name = u"무주소"_s, .company = u"한국산업"_s, .address = u""_s, .member = 124});
    seed.donor(current, {.name = u"박상호"_s, .company = u"가나다"_s, .member = 1234});

    const channels::Listing all = ListGiftDonors(t.db, run, DonorView::All, {});
    EXPECT_EQ(all.count(), 3);
    EXPECT_EQ(column(all, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(column(all, 8).first(), u"1,234,567"_s);
    EXPECT_EQ(all.columns.size(), 10);
    const channels::Listing labels = ListGiftDonors(t.db, run, DonorView::Labels, {});
    // A label needs an address, so 무주소 is left out.
    EXPECT_EQ(column(labels, 6), (QStringList{u"오닐"_s, u"박상호"_s}));
    EXPECT_EQ(labels.columns.size(), 12);
    EXPECT_EQ(column(labels, 10).first(), u"04524"_s);
    // The last label column has width 0; the export leaves it out, as donorExportLastColumn shows
    // further down.
    EXPECT_EQ(labels.columns[11].width, 0);

    struct Search
    {
        int field;
        QString typed;
        QStringList names;
    };
    // Field 0 looks for a part of the company, while field 5 wants the whole member number: 123
    // does not find 1234. Quotes are removed before the search, so O'Neil finds ONeil. The
    // underscore stays and stands for any one character, so 한_산 finds 한국산업.
    for (const Search& s : {Search{0, u"산업"_s, {u"오닐"_s, u"무주소"_s}}, Search{0, u"O'Neil"_s, {u"오닐"_s}},
                            Search{5, u"123"_s, {u"오닐"_s}}, Search{0, u"한_산"_s, {u"무주소"_s}},
                            Search{1, u"\"박\""_s, {u"박상호"_s}}}) {
        const DonorSearch search{s.field, cleanDonorSearchText(s.typed)};
        EXPECT_EQ(column(ListGiftDonors(t.db, run, DonorView::Search, search), 6), s.names) << s.typed.toStdString();
    }
    EXPECT_EQ(cleanDonorSearchText(u" O'Neil "_s), u"ONeil"_s);
    // An empty run number lists no donors rather than those of every run.
    EXPECT_EQ(ListGiftDonors(t.db, u""_s, DonorView::All, {}).count(), 0);
}

TEST_F(GiftRunsTest, DeleteUnmarksThePeriodInOneTransaction)
{
    seed.collection(1, u"24-01-10"_s, 1000, u"6"_s);
    seed.collection(1, u"24-06-10"_s, 1000, u"6"_s); // also taken by the overlapping run
    seed.collection(1, u"24-09-10"_s, 1000, u"6"_s);
    const qint64 first = seed.run({.period = u"24-01-01 ~ 24-06-30"_s});
    const qint64 overlapping = seed.run({.period = u"24-06-01 ~ 24-12-31"_s});
    seed.donor(first, {});
    seed.donor(overlapping, {});

    // Counted as a difference, because seeding has sent statements already. The bound also shows
    // that collections are not released one by one.
    const qint64 sentBefore = t.statementsSent();
    DeleteGiftRun(t.db, QString::number(first).rightJustified(10, u'0'), u"24-01-01 ~ 24-06-30"_s);
    // The three statements and the transaction's own.
    EXPECT_LE(t.statementsSent() - sentBefore, 6);
    // Marks are released by period, not by run: 24-01-10 and 24-06-10 lie between 24-01-01 and
    // 24-06-30 and go back to 0, while 24-09-10 keeps its 6.
    EXPECT_EQ(seed.value(u"SELECT GROUP_CONCAT(bill_div ORDER BY signdate) FROM @C.pay_pross"_s).toString(),
              u"0,0,6"_s);
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.giftbill"_s).toInt(), 1);
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.giftsubbill"_s).toInt(), 1);

    // A failure after the first statement leaves everything as it was.
    t.runScript(u"ALTER TABLE "_s + seed.client + u".giftsubbill RENAME TO "_s + seed.client + u".giftsub_gone"_s);
    // With giftsubbill renamed away the deletion cannot finish, and a failing statement ends the
    // program; the macro expects just that.
    EXPECT_PROGRAM_ENDS(
        DeleteGiftRun(t.db, QString::number(overlapping).rightJustified(10, u'0'), u"24-06-01 ~ 24-12-31"_s));
    t.messages.clear();
    t.runScript(u"ALTER TABLE "_s + seed.client + u".giftsub_gone RENAME TO "_s + seed.client + u".giftsubbill"_s);
    // The period of this run covers 24-09-10, so a release that was kept would read 0,0,0. The 6
    // shows that it was rolled back together with the rest.
    EXPECT_EQ(seed.value(u"SELECT GROUP_CONCAT(bill_div ORDER BY signdate) FROM @C.pay_pross"_s).toString(),
              u"0,0,6"_s);
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.giftbill"_s).toInt(), 1);
}

TEST(GiftPrint, FieldsWithAndWithoutSearch)
{
    const auto plain = printFields(u"0000000007"_s, {});
    // Without a search only the run number is sent. A search adds the column name, with even its
    // underscore encoded, and the text encoded in the ANSI code page.
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0].second, "0000000007");
    const auto searched = printFields(u"0000000007"_s, {0, u"산업"_s});
    ASSERT_EQ(searched.size(), 3);
    EXPECT_EQ(searched[1].second, "out%5Fcompany");
    EXPECT_EQ(searched[2].second, shared::UrlEncodeAnsi(u"산업"_s).toLatin1());
    // An index, not a count: 9 is the last of ten columns. Labels stop at 10 of the indexes 0 to
    // 11, which leaves out the column of width 0.
    EXPECT_EQ(donorExportLastColumn(10, DonorView::All), 9);
    EXPECT_EQ(donorExportLastColumn(12, DonorView::Labels), 10);
}

using test::AnswerFault;

// The peers serve the whole suite, with a base URL and a call counter for each fault, while the
// database is new for each test. The seed leaves one normal member with two free collections, so a
// successful issue makes one run and marks two.
class GiftIssueFaultTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_peers = std::make_unique<test::AnswerFaultPeers>(u"bill_exp00_sumpay.php"_s,
                                                           u"기부금영수증 발행 오류: 서버 점검"_s, 3);
    }
    static void TearDownTestSuite() { s_peers.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_peers->started());
        t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2025-01-15 10:00:00')"_s);
        seed.member({.number = 1, .name = u"김하나"_s});
        seed.collection(1, u"24-03-05"_s, 10000);
        seed.collection(1, u"24-04-05"_s, 10000);
    }
    int value(const QString& sql) { return seed.value(sql).toInt(); }

    static std::unique_ptr<test::AnswerFaultPeers> s_peers;
    test::TestDatabase t;
    test::GiftSeed seed{t};
};

std::unique_ptr<test::AnswerFaultPeers> GiftIssueFaultTest::s_peers;

// Every way the service's answer breaks, then the user's second press to a
// service that answers: a request that went out without a complete answer is
// never sent again, no collection goes into two runs, and the run the
// service may have made is listed as waiting to be checked.
TEST_F(GiftIssueFaultTest, AnAnswerThatBreaksHoldsTheIssueAndTheSecondPressSendsNothing)
{
    struct Case
    {
        AnswerFault fault;
        bool unknown;
        int runsNow; // what the service did before its answer broke
    };
    // unknown marks the faults after which nobody can tell whether the service did its work. Only
    // the answer dropped halfway comes after the run was made. An unreached service and a complete
    // error answer both leave a clear end, so they allow another try.
    const Case cases[] = {
        {AnswerFault::NotReached, false, 0},      {AnswerFault::SilentBeforeTheAnswer, true, 0},
        {AnswerFault::DroppedMidAnswer, true, 1}, {AnswerFault::Status500, true, 0},
        {AnswerFault::EmptyAnswer, true, 0},      {AnswerFault::ErrorAnswer, false, 0},
    };
    const QString subject = u"기부금영수증 발행"_s;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fault " << int(c.fault));
        // Support has settled what the case before left, and the period is free again.
        for (const QString& table : {u"script_call"_s, u"giftsubbill"_s, u"giftbill"_s})
            t.runScript(u"DELETE FROM "_s + seed.client + u'.' + table);
        t.runScript(u"UPDATE "_s + seed.client + u".pay_pross SET bill_div = '0'"_s);
        const qint64 older = seed.run({.period = u"23-01-01 ~ 23-12-31"_s});
        // The counters go on across cases, so calls are compared with the number before.
        const int faultyBefore = s_peers->calls(c.fault);

        t.install.webBase = s_peers->baseUrl(c.fault);
        const IssueOutcome first = issueGiftRun(t.db, u"9"_s, choices());
        if (c.unknown)
            EXPECT_EQ(first.text, shared::unknownOutcomeText(subject));
        else if (c.fault == AnswerFault::NotReached)
            EXPECT_EQ(first.text, connectionFailedText());
        else
            EXPECT_EQ(first.text, u"기부금영수증 발행 오류: 서버 점검"_s);
        EXPECT_EQ(first.serviceAnswer, c.fault == AnswerFault::ErrorAnswer);
        // The list is read again once a request may have reached the service, even if its answer
        // was lost.
        EXPECT_EQ(first.reloadRuns, c.fault != AnswerFault::NotReached);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM @C.giftbill WHERE giftinx > %1"_s.arg(older)), c.runsNow);
        // Each run takes both seeded collections: a dropped answer leaves two marks, the other
        // faults none.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM @C.pay_pross WHERE bill_div = '6'"_s), 2 * c.runsNow);
        // Nothing is stamped on a run whose issue nobody knows the end of, nor on the older run.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM @C.giftsubbill WHERE in_ordinance IS NOT NULL"_s), 0);
        const channels::Listing runs = ListGiftRuns(t.db, 7);
        QStringList kinds;
        for (const QStringList& row : core::gridTexts(runs.rs, runs.columns))
            kinds << row[8];
        // The run whose end is unknown is listed first and asks to be checked; the older one keeps
        // its usual kind.
        EXPECT_EQ(kinds, c.runsNow ? (QStringList{u"확인 필요"_s, u"금전"_s}) : QStringList{u"금전"_s});

        t.install.webBase = s_peers->baseUrl(AnswerFault::None);
        const int healthyBefore = s_peers->calls(AnswerFault::None);
        const IssueOutcome second = issueGiftRun(t.db, u"9"_s, choices());
        // The unfinished call recorded by the first press holds back the second one even though
        // the service is healthy now, so its counter must not move. It stays held until the record
        // is settled, which the next case does by emptying script_call.
        if (c.unknown) {
            EXPECT_EQ(second.text, shared::heldCallText(subject));
            EXPECT_EQ(s_peers->calls(AnswerFault::None), healthyBefore);
            EXPECT_EQ(value(u"SELECT COUNT(*) FROM @C.giftbill WHERE giftinx > %1"_s.arg(older)), c.runsNow);
        } else {
            // After a clear end both collections are still free, so the second press makes the one
            // run and stamps its legal basis.
            EXPECT_EQ(second.text, u"기부금영수증이 1건 생성되었습니다."_s);
            EXPECT_EQ(s_peers->calls(AnswerFault::None), healthyBefore + 1);
            EXPECT_EQ(value(u"SELECT COUNT(*) FROM @C.giftbill WHERE giftinx > %1"_s.arg(older)), 1);
            EXPECT_EQ(value(u"SELECT COUNT(*) FROM @C.giftsubbill WHERE in_ordinance = '「소득세법」 제34조'"_s), 1);
        }
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM @C.pay_pross WHERE bill_div = '6'"_s), c.unknown ? 2 * c.runsNow : 2);
        // An unreached service counts no call. The other faults count exactly one, so the first
        // press did not repeat its request by itself.
        EXPECT_EQ(s_peers->calls(c.fault), faultyBefore + (c.fault == AnswerFault::NotReached ? 0 : 1));
    }
}

// Another PC issues meanwhile: the issue is under way there, nothing is sent from here.
TEST_F(GiftIssueFaultTest, AnotherPcsIssueIsUnderWay)
{
    test::TestDatabase other;
    // The lock's name is made from the client number, so the second PC must use the same one to
    // get in the way.
    other.session.ClientNumber = t.session.ClientNumber;
    // Declared after other, so the lock is released before its connection goes.
    const core::NamedLock held(other.db, core::NamedLock::forTable(t.session.ClientNumber, u"giftbill"_s));
    ASSERT_TRUE(held.acquired());
    t.install.webBase = s_peers->baseUrl(AnswerFault::None);
    const int before = s_peers->calls(AnswerFault::None);
    const IssueOutcome outcome = issueGiftRun(t.db, u"9"_s, choices());
    EXPECT_EQ(outcome.text, u"다른 PC에서 기부금영수증 발행 작업을 하고 있습니다. 잠시 후 다시 시도하십시오."_s);
    EXPECT_FALSE(outcome.reloadRuns);
    EXPECT_EQ(s_peers->calls(AnswerFault::None), before);
    // A refused press leaves no call record behind, which would otherwise hold back the next try.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM @C.script_call"_s), 0);
}

} // namespace
