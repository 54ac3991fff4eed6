/*
 * Drives the bill screen against a seeded test database, with recorded messages, a recording
 * screen opener and a local HTTP peer in the place of the mail server. A test seeds bills, calls
 * open(), then presses buttons or calls the screen's methods, and reads the outcome from grids,
 * labels, messages, peer requests and tables. The batch grid has one row for each writing time,
 * and the bill grid holds the bills of one such time. The peer is shared by the whole suite, while
 * database, opener and screen are fresh for each test.
 */
#include "documents/ui/BillsScreen.h"

#include "platform/ui/FlexGrid.h"
#include "core/ui/ScreenRoles.h"
#include "support/Find.h"
#include "support/Peers.h"
#include "../BillSeed.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::BillSeed;
using test::find;

namespace {

// Opens no real screen: it notes the ids in the order of the calls, so a test can compare whole
// lists. The screen under test gets a null widget from show() and success from close().
struct FakeHost final : core::ScreenOpener
{
    QWidget* load(core::ScreenId) override { return nullptr; }
    QWidget* show(core::ScreenId id) override
    {
        shown.append(id);
        return nullptr;
    }
    bool close(core::ScreenId id) override
    {
        closed.append(id);
        return true;
    }
    QList<core::ScreenId> shown;
    QList<core::ScreenId> closed;
};

class BillsScreenTest : public ::testing::Test
{
protected:
    // release() hands the peer to a raw static pointer, so TearDownTestSuite() has to delete it.
    // Its request list grows from test to test; the tests therefore look at the last request or
    // compare the size before and after.
    static void SetUpTestSuite() { s_peer = test::Peer::startHttp().release(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    void SetUp() override
    {
        // A failed assert here makes gtest skip the test body, so baseUrl() is not called through
        // a null peer.
        ASSERT_NE(s_peer, nullptr);
        t.install.mailBase = s_peer->baseUrl();
        t.install.webBase = u"https://web.test"_s;
        // MySQL's timestamp session variable fixes NOW() for this connection. The expected opening
        // range is counted from that day: May 2026, and six months back to November 2025.
        t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-05-20 14:00:00')"_s);
    }
    // Call it after seeding and before any use of the grids. Both grid pointers are null until
    // then and point into the screen, so they are valid only as long as it lives.
    void open()
    {
        screen = std::make_unique<documents::BillsScreen>(t.ctx);
        screen->setScreenOpener(&host);
        batches = find<platform::FlexGrid>(*screen, u"MSH1"_s);
        bills = find<platform::FlexGrid>(*screen, u"MSH2"_s);
    }
    QPushButton* button(const QString& name) { return find<QPushButton>(*screen, name); }
    QString count(const QString& label) { return find<QLabel>(*screen, label)->text(); }
    // Two batches in May, one in April, the newest with three bills (one without e-mail).
    void seedBills()
    {
        seed.bill({.month = u"2026-04"_s, .stamp = u"2026-04-28 09:00:00"_s});
        seed.bill({.month = u"2026-05"_s, .stamp = u"2026-05-02 09:00:00"_s});
        // The three bills share one stamp to the second, which makes them one batch. They differ
        // in what mailing looks at: the first has not been mailed, 다라 has been mailed once and 마바
        // has an empty address.
        first = seed.bill({.stamp = u"2026-05-20 10:00:00"_s, .name = u"가나상사"_s});
        seed.bill({.stamp = u"2026-05-20 10:00:00"_s, .name = u"다라"_s, .mailed = 1});
        seed.bill({.stamp = u"2026-05-20 10:00:00"_s, .name = u"마바"_s, .email = u""_s});
    }
    // The bill list's row of that name.
    int billRow(const QString& name)
    {
        // Row 0 holds the headings, so the search starts at 1. A missing name fails the test but
        // still returns row 1, which lets the remaining checks run.
        for (int r = 1; r < bills->Rows(); ++r) {
            if (bills->TextMatrix(r, 3) == name)
                return r;
        }
        ADD_FAILURE() << "no bill of " << name.toStdString();
        return 1;
    }

    static test::Peer* s_peer;
    test::TestDatabase t;
    BillSeed seed{t};
    FakeHost host;
    // Declared after the database and the opener because members are destroyed in reverse order:
    // the screen goes first, while the context and host it was given still exist.
    std::unique_ptr<documents::BillsScreen> screen;
    platform::FlexGrid* batches = nullptr;
    platform::FlexGrid* bills = nullptr;
    qint64 first = 0;
};

test::Peer* BillsScreenTest::s_peer = nullptr;

TEST_F(BillsScreenTest, OpensOnSixMonthsAndListsOnSearch)
{
    seedBills();
    open();
    EXPECT_EQ(find<QDateEdit>(*screen, u"DT1_0"_s)->date(), QDate(2025, 11, 1));
    EXPECT_EQ(find<QDateEdit>(*screen, u"DT1_1"_s)->date(), QDate(2026, 5, 1));
    // Opening fills in the dates but lists nothing; the rows come with the search button or
    // reloadBatches().
    EXPECT_TRUE(batches->TextMatrix(1, 1).isEmpty());

    // Moving the start from November to May leaves out the April batch. Two stamps remain, so the
    // grid has three rows with its heading.
    find<QDateEdit>(*screen, u"DT1_0"_s)->setDate(QDate(2026, 5, 1));
    button(u"btn01_2"_s)->click();
    EXPECT_EQ(count(u"rtnSearch1"_s), u"2 건 "_s);
    EXPECT_EQ(batches->Rows(), 3);
    EXPECT_EQ(batches->TextMatrix(1, 1), u"2026-05-20 10:00:00"_s);
    EXPECT_EQ(batches->TextMatrix(2, 1), u"2026-05-02 09:00:00"_s);
    EXPECT_TRUE(button(u"btnClear_0"_s)->isEnabled());
    EXPECT_EQ(count(u"rtnSearch2"_s), u"3 건 "_s);
    // Bills are listed newest first, and ids follow the order of seeding. If first is 3, the third
    // bill of the batch is 5 and shows as 0000000005.
    EXPECT_EQ(bills->TextMatrix(1, 0), QString::number(first + 2).rightJustified(10, u'0'));

    // An empty range.
    find<QDateEdit>(*screen, u"DT1_0"_s)->setDate(QDate(2026, 6, 1));
    find<QDateEdit>(*screen, u"DT1_1"_s)->setDate(QDate(2026, 7, 1));
    screen->reloadBatches();
    EXPECT_EQ(count(u"rtnSearch1"_s), u"0 건 "_s);
    EXPECT_FALSE(button(u"btnClear_0"_s)->isEnabled());
    EXPECT_FALSE(button(u"btnClear_1"_s)->isEnabled());
    // An emptied grid can still be asked for row 1, which is blank. A method working on the
    // selected row must therefore check its text and not rely on the row count.
    EXPECT_TRUE(bills->TextMatrix(1, 0).isEmpty());
    screen->PreviewBill(); // the empty row opens nothing
    EXPECT_TRUE(t.starts.starts.isEmpty());
}

TEST_F(BillsScreenTest, MailsBatchAndBillsAndTellsTheCounts)
{
    seedBills();
    open();
    screen->reloadBatches();

    // The batch: two of its three bills have an address.
    t.messages.answerYes();
    // The answer is set before the press because the question is asked and answered inside
    // click().
    button(u"btnClear_2"_s)->click();
    ASSERT_EQ(t.messages.entries().size(), 2);
    EXPECT_EQ(t.messages.entries()[0].text, u"청구서 (2026-05-20 10:00:00일자)를 메일발송하시겠습니까?"_s);
    EXPECT_EQ(t.messages.entries()[1].text, u"3 건중 2건 을 정상 전송하였습니다."_s);
    EXPECT_EQ(t.messages.entries()[1].icon, platform::Icon::Information);
    EXPECT_EQ(bills->TextMatrix(billRow(u"가나상사"_s), 8), u"1 회"_s); // the list is read again

    // One bill: mailed before, so the resend question and rxx 1.
    t.messages.clear();
    // The grid was refilled after the batch was mailed, so the row is looked up again by name.
    bills->setRow(billRow(u"가나상사"_s));
    t.messages.answerYes();
    button(u"btnClear_3"_s)->click();
    EXPECT_EQ(t.messages.texts(),
              (QStringList{u"이메일을 이미 발송한 청구서 입니다. 재전송 하시겠습니까?"_s, u"정상 전송하였습니다."_s}));
    EXPECT_TRUE(s_peer->requests().last().contains(u"rxx=1&cashcode="_s));
    EXPECT_EQ(bills->TextMatrix(billRow(u"가나상사"_s), 8), u"2 회"_s);

    // No address: refused before any question.
    t.messages.clear();
    bills->setRow(billRow(u"마바"_s));
    screen->MailOneBill();
    EXPECT_EQ(t.messages.texts(), QStringList{u"송신가능 이메일 주소가 없습니다."_s});

    // The first time asks by name; the script out of reach is a failure with the error icon.
    t.db.ExecuteSql(u"UPDATE "_s + seed.client + u".cashrender SET mailcnt = 0"_s);
    // The UPDATE goes past the screen, whose grid keeps the old counts until the list is read
    // again.
    screen->ListBillsOfDate();
    // Nothing listens on this port, so the request never reaches a script. That is a plain failure
    // and leaves no hold: the batch mailing below is tried again and gives the same failure text.
    t.install.mailBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
    t.messages.clear();
    bills->setRow(billRow(u"다라"_s));
    t.messages.answerYes();
    screen->MailOneBill();
    EXPECT_EQ(t.messages.texts(),
              (QStringList{u"다라 회원의 청구서 메일을 발송하시겠습니까?"_s, u"전송 실패 하였습니다."_s}));
    EXPECT_EQ(t.messages.entries()[1].icon, platform::Icon::Error);
    t.messages.clear();
    t.messages.answerYes();
    screen->MailBillsOfDate();
    EXPECT_EQ(t.messages.lastText(), u"전송 실패 하였습니다."_s);
    EXPECT_EQ(t.messages.entries().last().icon, platform::Icon::Error);
}

TEST_F(BillsScreenTest, DeletesPreviewLayoutAndClose)
{
    seedBills();
    open();
    screen->reloadBatches();

    bills->setRow(billRow(u"다라"_s));
    screen->PreviewBill();
    ASSERT_EQ(t.starts.starts.size(), 1);
    // The address is built from the padded bill code in column 0 of the selected row and the
    // client number of the session.
    EXPECT_EQ(t.starts.starts[0].args,
              QStringList{u"https://web.test/dornkelt/cashmail/startopenset.php?cashcode="_s
                          + bills->TextMatrix(bills->Row(), 0) + u"&dbinx="_s + t.session.ClientNumber});

    t.messages.answerYes();
    button(u"btnClear_1"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"다라회원님의 청구서를 삭제하시겠습니까?"_s);
    // One of the five seeded bills is gone. Answering no then leaves four, and answering yes
    // removes the two left in the newest batch, so two remain.
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender WHERE cr1 = '다라'"_s), 0);
    t.messages.answerNo();
    button(u"btnClear_0"_s)->click();
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender"_s), 4);
    t.messages.answerYes();
    button(u"btnClear_0"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"작성일 : 2026-05-20 10:00:00 인 청구서를 모두 삭제 하시겠습니까?"_s);
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender"_s), 2);

    // Creation needs a layout.
    t.messages.clear();
    button(u"btn01_0"_s)->click();
    EXPECT_EQ(t.messages.texts(),
              QStringList{u"청구서를 설정하셔야 합니다. [청구서설정] 버튼을 클릭하여 적용하십시요."_s});
    EXPECT_TRUE(host.shown.isEmpty());
    seed.layout();
    // The same press goes through once a layout row exists, and the opener is asked for the
    // creation screen exactly once.
    button(u"btn01_0"_s)->click();
    EXPECT_EQ(host.shown, QList<core::ScreenId>{core::ScreenId::BillCreation});

    // Closing the bill screen also closes the creation screen it had opened.
    screen->close();
    EXPECT_EQ(host.closed, QList<core::ScreenId>{core::ScreenId::BillCreation});
}

// The mail script does its work and its answer breaks off: the screen says
// the outcome is unknown, and the same batch and its bills are mailed by no
// later press until the record is settled.
TEST_F(BillsScreenTest, AMailWhoseAnswerBreaksIsHeldAndNotSentAgain)
{
    const std::unique_ptr<test::Peer> dropping = test::Peer::startHttp({u"--drop-after"_s, u"0"_s});
    ASSERT_NE(dropping, nullptr);
    seedBills();
    open();
    screen->reloadBatches();
    t.install.mailBase = dropping->baseUrl();
    t.messages.answerYes();
    button(u"btnClear_2"_s)->click();
    EXPECT_EQ(t.messages.lastText(),
              u"서버의 응답이 없어 청구서 (2026-05-20 10:00:00일자) 메일발송 작업의 결과를 확인할 "
              u"수 없습니다.\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
    // 다라 starts at 1, and the batch adds one each for the two bills with an address: 1 + 2 = 3.
    // The script's work is in the table although its answer never arrived.
    EXPECT_EQ(seed.value(u"SELECT SUM(mailcnt) FROM @C.cashrender WHERE crdate = '2026-05-20 10:00:00'"_s), 3);
    EXPECT_EQ(bills->TextMatrix(billRow(u"가나상사"_s), 8), u"확인 필요"_s);

    // The server answers again: neither the batch nor one of its bills is mailed.
    t.install.mailBase = s_peer->baseUrl();
    // The peer may hold requests of earlier tests, so the size is taken now. An equal size after
    // both presses shows that neither sent anything.
    const qsizetype asked = s_peer->requests().size();
    const QString held = u"[청구서 (2026-05-20 10:00:00일자) 메일발송]\r\n서버에 요청한 뒤 결과를 받지 못해 다시 "
                         u"요청하지 않습니다.\r\n\r\n※ 이중 처리를 막기 위해 확인될 때까지 그대로 둡니다.\r\n"
                         u"※ 도른고객센터(1600-0000)로 연락주시기 바랍니다."_s;
    t.messages.clear();
    t.messages.answerYes();
    button(u"btnClear_2"_s)->click();
    EXPECT_EQ(t.messages.lastText(), held);
    // A single bill of the held batch is stopped too, and the message names the batch job, not the
    // bill.
    bills->setRow(billRow(u"가나상사"_s));
    t.messages.answerYes();
    button(u"btnClear_3"_s)->click();
    EXPECT_EQ(t.messages.lastText(), held);
    EXPECT_EQ(s_peer->requests().size(), asked);
    EXPECT_EQ(seed.value(u"SELECT SUM(mailcnt) FROM @C.cashrender WHERE crdate = '2026-05-20 10:00:00'"_s), 3);
    // Searching again shows the hold in the batch list as well, on the newest batch alone; the
    // batch of 2 May stays unmarked.
    button(u"btn01_2"_s)->click();
    EXPECT_EQ(batches->TextMatrix(1, 5), u"확인 필요"_s);
    EXPECT_EQ(batches->TextMatrix(2, 5), QString());
}

} // namespace
