/*
 * Takes the bill-creation screen through search, creation and the preparation request that
 * follows, with a local HTTP peer in place of the mail server and a fake host in place of the main
 * window. A case opens the screen, searches, queues its answers to the coming questions and
 * presses the create button. It then compares messages, stored bills and calls to the host. Server
 * address, session and saved settings have to be in place before open(). Success, a refused
 * connection and a missing answer must each leave the bills stored, but only success reloads the
 * list and closes the screen.
 */
#include "documents/ui/BillCreationScreen.h"

#include "platform/ui/FlexGrid.h"
#include "core/Registry.h"
#include "core/ui/ScreenRoles.h"
#include "support/Find.h"
#include "support/Peers.h"
#include "../BillCreationSeed.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

// The issued-bill screen as the creation sees it: its reload.
struct FakeBills final : QWidget, core::BillListRole
{
    void reloadBatches() override { ++reloads; }
    int reloads = 0;
};

// Offers the screen nothing but an open issued-bill list and records which screens it asks to
// close, so a case can tell a return to the list from staying put.
struct FakeHost final : core::ScreenOpener
{
    QWidget* load(core::ScreenId) override { return nullptr; }
    QWidget* show(core::ScreenId) override { return nullptr; }
    QWidget* findOpen(core::ScreenId id) override { return id == core::ScreenId::Bills ? &bills : nullptr; }
    bool close(core::ScreenId id) override
    {
        closed.append(id);
        return true;
    }
    FakeBills bills;
    QList<core::ScreenId> closed;
};

class BillCreationScreenTest : public ::testing::Test
{
protected:
    // One peer serves the whole suite. The static pointer takes over ownership here and is deleted
    // at tear-down, so cases must not delete it.
    static void SetUpTestSuite() { s_peer = test::Peer::startHttp().release(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no case goes on without a
        // server.
        ASSERT_NE(s_peer, nullptr);
        t.install.mailBase = s_peer->baseUrl();
    }
    void open()
    {
        screen = std::make_unique<documents::BillCreationScreen>(t.ctx);
        screen->setScreenOpener(&host);
        grid = find<platform::FlexGrid>(*screen, u"MSH1"_s);
    }
    QComboBox* list(int i) { return find<QComboBox>(*screen, u"cbo1_"_s + QString::number(i)); }
    QPushButton* button(int i) { return find<QPushButton>(*screen, u"scrBTN_"_s + QString::number(i)); }
    QString count() { return find<QLabel>(*screen, u"rtnSearch"_s)->text(); }
    qint64 bills(const QString& where = u"1"_s)
    {
        return seed.value(u"SELECT COUNT(*) FROM @C.cashrender WHERE "_s + where);
    }
    QString setting(const char16_t* key, int list)
    {
        return t.userSettings.get(u"VeltoCMS"_s, u"Settings"_s, QString::fromUtf16(key) + QString::number(list),
                                  QString());
    }

    static test::Peer* s_peer;
    test::TestDatabase t;
    test::BillCreationSeed seed{t};
    // Declared before the screen, so the host outlives the screen that holds a pointer to it.
    FakeHost host;
    std::unique_ptr<documents::BillCreationScreen> screen;
    platform::FlexGrid* grid = nullptr;
};

test::Peer* BillCreationScreenTest::s_peer = nullptr;

TEST_F(BillCreationScreenTest, OpensOnTheMonthWithTheListsAndTheMemberSearchsBranch)
{
    // The screen starts from the branch saved by the member search (ComboKey1), but on closing it
    // saves its own choices under ComboKeyExt and leaves the other key as it was.
    t.userSettings.save(u"VeltoCMS"_s, u"Settings"_s, u"ComboKey1"_s, u"2"_s);
    t.userSettings.save(u"VeltoCMS"_s, u"Settings"_s, u"ComboKeyExt4"_s, u"2"_s);
    open();
    EXPECT_EQ(find<QLabel>(*screen, u"lblCashTitle"_s)->text(), u"2026년 05월분"_s);
    EXPECT_EQ(list(0)->currentText(), u"정상"_s);
    EXPECT_EQ(list(0)->count(), 3);
    EXPECT_EQ(list(11)->count(), 3);
    EXPECT_EQ(list(1)->currentIndex(), 2);
    EXPECT_EQ(list(4)->currentIndex(), 1); // the first method, whatever ComboKeyExt4 says
    EXPECT_EQ(list(2)->itemText(1), u"지사"_s);
    // 영수처리방식 without 미발행; 매출/이체일 the sales days.
    EXPECT_EQ(list(10)->count(), 2);
    EXPECT_EQ(list(10)->itemText(1), u"영수증"_s);
    EXPECT_EQ(list(7)->findText(u"25"_s), 2);
    EXPECT_EQ(list(7)->findText(u"20"_s), -1);
    // Creation works on a search result, so it stays disabled until a search has found something.
    EXPECT_FALSE(button(1)->isEnabled());
    // The field list leaves out what a list chooses.
    auto* field = find<QComboBox>(*screen, u"Combo1"_s);
    EXPECT_EQ(field->itemText(0), u"납부자번호"_s);
    for (int i = 0; i < field->count(); ++i)
        EXPECT_NE(field->itemData(i).toInt(), 2) << "지사";

    list(1)->setCurrentIndex(0);
    list(5)->setCurrentIndex(3);
    screen->close();
    EXPECT_EQ(setting(u"ComboKeyExt", 1), u"0"_s);
    EXPECT_EQ(setting(u"ComboKeyExt", 5), u"3"_s);
    EXPECT_EQ(setting(u"ComboKey", 1), u"2"_s); // the member search's own stays
}

TEST_F(BillCreationScreenTest, ABranchLoginsListsAreLocked)
{
    // Set before open(), because the screen fills and locks its lists from the session as it is
    // built.
    t.session.BranchIndex = 1;
    t.session.AgencyIndex = 11;
    open();
    EXPECT_FALSE(list(1)->isEnabled());
    EXPECT_EQ(list(1)->currentText(), u"강남"_s);
    EXPECT_FALSE(list(2)->isEnabled());
    EXPECT_EQ(list(2)->currentText(), u"역삼"_s);
    list(0)->setCurrentIndex(0);
    button(0)->click();
    EXPECT_EQ(count(), u"0 건"_s); // 121 is under no agency
}

TEST_F(BillCreationScreenTest, CreatesPreparesAndReturnsToTheIssuedBills)
{
    open();
    list(0)->setCurrentIndex(0);
    button(0)->click();
    EXPECT_EQ(count(), u"14 건"_s);
    EXPECT_EQ(grid->TextMatrix(1, 0), u"121"_s);
    EXPECT_TRUE(button(1)->isEnabled());

    // The click runs through both questions before it returns, so the answers are queued
    // beforehand and used in order.
    t.messages.answerYes(); // 처리하시겠습니까?
    t.messages.answerYes(); // 이전화면으로 돌아가시겠습니까?
    button(1)->click();
    const QStringList texts = t.messages.texts();
    // Three messages for two answers: the middle one is a notice about member 118, whose name it
    // cuts to 32 characters.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], u"조회된 회원을 대상으로 청구서를 발행합니다. 처리하시겠습니까?"_s);
    EXPECT_TRUE(texts[1].contains(QString(u"118 "_s + test::longName().left(32)))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], u"14건이 처리되었습니다. 이전화면으로 돌아가시겠습니까?"_s);
    EXPECT_EQ(bills(u"crdate = '2026-05-20 14:00:00'"_s), 14);
    EXPECT_EQ(host.bills.reloads, 1);
    EXPECT_EQ(host.closed, QList<core::ScreenId>{core::ScreenId::BillCreation});
    // The peer collects the requests of the whole suite, so only the last one is looked at. The
    // batch time is URL-encoded, with hyphens as %2D, colons as %3A and the blank as a plus sign.
    const QStringList asked = s_peer->requests();
    EXPECT_TRUE(asked.last().startsWith(u"/cashmail/cashenv.php?crdate=2026%2D05%2D20+14%3A00%3A00&dbinx="_s
                                        + t.session.ClientNumber + u"&real="_s))
        << asked.last().toStdString();
}

TEST_F(BillCreationScreenTest, AFailedPreparationKeepsTheBillsAndSearchesAgain)
{
    // Nothing listens on this port, so the connection fails at once, unlike the next case, where
    // the request arrives but is not answered.
    t.install.mailBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
    open();
    button(0)->click();
    ASSERT_EQ(count(), u"13 건"_s);
    t.messages.answerYes();
    button(1)->click();
    ASSERT_GE(t.messages.entries().size(), 3);
    const auto& error = t.messages.entries().last();
    EXPECT_EQ(error.text, u"처리중 오류가 발생 하였습니다. (전산실 문의 요망)"_s);
    EXPECT_EQ(error.icon, platform::Icon::Error);
    EXPECT_EQ(bills(u"crdate = '2026-05-20 14:00:00'"_s), 13);
    // The repeated search finds nobody, because the bills just stored already count for this
    // month. That also disables the button, so the batch cannot be created twice.
    EXPECT_EQ(count(), u"0 건"_s);
    EXPECT_FALSE(button(1)->isEnabled());
    EXPECT_EQ(host.bills.reloads, 0);
}

// The preparation's request goes out and no answer comes: the bills stay, the
// screen says the outcome is unknown, and the batch is held for support.
TEST_F(BillCreationScreenTest, APreparationWithoutAnAnswerHoldsTheBatch)
{
    // A peer of its own that stays silent for cashenv.php, so the shared one keeps answering the
    // other cases.
    const std::unique_ptr<test::Peer> silent = test::Peer::startHttp({u"--answer"_s, u"cashenv.php=silent"_s});
    ASSERT_NE(silent, nullptr);
    t.install.mailBase = silent->baseUrl();
    open();
    button(0)->click();
    ASSERT_EQ(count(), u"13 건"_s);
    t.messages.answerYes();
    button(1)->click();
    EXPECT_EQ(t.messages.lastText(),
              u"서버의 응답이 없어 청구서 (2026-05-20 14:00:00일자) 생성 작업의 결과를 확인할 수 "
              u"없습니다.\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
    // The request must go out exactly once: without an answer the server may still have done the
    // work, so it is not repeated.
    EXPECT_EQ(silent->requests().filter(u"/cashmail/cashenv.php?"_s).size(), 1);
    EXPECT_EQ(bills(u"crdate = '2026-05-20 14:00:00'"_s), 13);
    EXPECT_EQ(count(), u"0 건"_s);
    EXPECT_EQ(host.bills.reloads, 0);
    EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.script_call WHERE script = 'billprep' "
                         u"AND callkey = '2026-05-20 14:00:00'"_s),
              1);
}

TEST_F(BillCreationScreenTest, ANewMonthSinceTheSearchIsRefusedAndSearchedAgain)
{
    seed.setServerTime(u"2026-05-31 23:59:50"_s);
    open();
    button(0)->click();
    ASSERT_EQ(count(), u"13 건"_s);
    // Moves the server's clock into June between search and creation. The found members belong to
    // May, so the click has to be refused.
    seed.setServerTime(u"2026-06-01 00:00:10"_s);
    button(1)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"청구월이 바뀌었습니다. 다시 조회합니다."_s});
    // No answer is queued because no question may come, and storing the 13 found bills would have
    // taken the count well past 2.
    EXPECT_EQ(bills(), 2);
    // June's search: 110 starts this month, last month's bills no longer count.
    EXPECT_EQ(count(), u"15 건"_s);
    EXPECT_EQ(grid->TextMatrix(1, 0), u"121"_s);
}

TEST_F(BillCreationScreenTest, EnterSearchesOnlyWithText)
{
    open();
    auto* search = find<QLineEdit>(*screen, u"search"_s);
    // With an empty field Enter must not search at all; a search under the default conditions
    // would have shown 13, not 0.
    QMetaObject::invokeMethod(search, "returnPressed");
    EXPECT_EQ(count(), u"0 건"_s);
    EXPECT_EQ(grid->TextMatrix(1, 0), QString());
    search->setText(u"112"_s);
    QMetaObject::invokeMethod(search, "returnPressed");
    EXPECT_EQ(count(), u"1 건"_s);
    EXPECT_EQ(grid->TextMatrix(1, 0), u"112"_s);
}

} // namespace
