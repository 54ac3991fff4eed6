/*
 * Drives the bulk change filter screen through its own widgets, found by object name, against a
 * test database that holds a fixed set of members. The database and the seed belong to the whole
 * suite, so SetUp puts the session fields that steer a search back before a test starts. A test
 * sets filters, clicks the search button and then reads the found count, the grid and the
 * selection kept from that search. The later tests hand that selection on to the SMS, Excel,
 * changer and grid editor steps. Modal dialogs are looked at from timers, because the click that
 * opens one is still running while it is shown.
 */
#include "bulkmembers/bulkchange/ui/BulkChangeWindow.h"

#include "platform/Cp949.h"
#include "platform/Paths.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "core/Registry.h"
#include "core/ui/ScreenRegistry.h"
#include "export/ui/ColumnChoiceDialog.h"
#include "sms/SmsSender.h"
#include "mainwin/ui/MainWindow.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/TestEnvironment.h"
#include "../../../members/search/MemberSeed.h"
#include "bulkmembers/bulkchange/ui/BulkChangeScreens.h"
#include "bulkmembers/bulkchange/ui/GridEditWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkmembers;
using velto::test::find;

namespace {

QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

// Starting at FixedRows() keeps the header and totals rows out of the result: with 2 fixed rows
// and 5 rows in the grid it returns the texts of rows 2, 3 and 4.
QStringList column(const platform::FlexGrid& g, int col)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out.append(g.TextMatrix(r, col));
    return out;
}

// Runs check on the modal window the next step shows, then closes it.
void onModal(QObject* context, const std::function<void(QWidget*)>& check)
{
    // The timer has to be armed before the click that opens the dialog. The dialog runs its own
    // event loop inside that click, and the zero timeout fires there. The check is copied into the
    // lambda, but what it captured by reference must still exist when it runs.
    QTimer::singleShot(0, context, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        check(modal);
        // Without a modal window the check gets null and has to cope with it. With one, the close
        // lets the click that opened it return; otherwise the test would hang.
        if (modal)
            modal->close();
    });
}

// One client with the member search's standard members for the whole suite;
// the tests that write put the members back.
class BulkChangeWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        t = std::make_unique<test::TestDatabase>();
        // A failed connection returns here with no seed made. SetUp repeats the check, so the
        // tests stop there too instead of running on an empty database.
        ASSERT_TRUE(t->connected());
        seed = std::make_unique<test::MemberSeed>(*t);
        seed->addStandardMembers();
    }
    static void TearDownTestSuite()
    {
        // The seed was built on the database object, so it is destroyed first.
        seed.reset();
        t.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(t && t->connected());
        // The session outlives a single test, and one test logs in as branch 2. These values put
        // the head office back, whose searches cover the members of all branches.
        t->session.BranchIndex = 0;
        t->session.AgencyIndex = 0;
        t->session.SupportMode = false;
        t->session.FixedGridColumns = 2;
    }

    static QComboBox* cbo(const QWidget& w, int i) { return find<QComboBox>(w, u"cbo1_"_s + QString::number(i)); }
    static platform::FlexGrid* grid(const QWidget& w) { return find<platform::FlexGrid>(w, u"MSH1"_s); }
    static void click(const QWidget& w, const QString& name) { find<QAbstractButton>(w, name)->click(); }
    static QString setting(int list)
    {
        const auto& key = core::UserSettingKeys::BulkChangeComboKey;
        // The list number is appended to the key text, so each combo has a setting of its own:
        // list 12 is stored under the key ending in "12".
        return t->userSettings.get(QString::fromUtf16(key.app), QString::fromUtf16(key.section),
                                   QString::fromUtf16(key.key) + QString::number(list));
    }
    // Every member but the deleted one.
    static void searchAll(BulkChangeWindow& w)
    {
        // The screen opens with these two lists on a narrower choice. Position 0 lifts both
        // filters, which takes a head-office search from 3 members to 6.
        cbo(w, 0)->setCurrentIndex(0);
        cbo(w, 4)->setCurrentIndex(0);
        click(w, u"scrBTN_0"_s);
    }

    static std::unique_ptr<test::TestDatabase> t;
    static std::unique_ptr<test::MemberSeed> seed;
};

std::unique_ptr<test::TestDatabase> BulkChangeWindowTest::t;
std::unique_ptr<test::MemberSeed> BulkChangeWindowTest::seed;

TEST_F(BulkChangeWindowTest, OpensOnItsDefaultsWithTheHeaderOnly)
{
    BulkChangeWindow w(t->ctx);
    EXPECT_EQ(find<QLabel>(w, u"Label1"_s)->text(), u"▶ 부가서비스 > 개별수정/일괄변경"_s);
    EXPECT_EQ(cbo(w, 0)->currentText(), u"정상"_s);
    EXPECT_EQ(cbo(w, 4)->currentText(), u"CMS출금"_s);
    // Lists 0 and 4 are missing here because they open on a chosen entry, as checked above.
    for (const int i : {1, 2, 3, 5, 7, 9, 10, 11, 12, 13, 14})
        EXPECT_EQ(cbo(w, i)->currentIndex(), 0) << i;
    EXPECT_EQ(items(cbo(w, 7)), (QStringList{u"전체"_s, u"없음"_s, u"5"_s, u"10"_s, u"25"_s}))
        << "the withdrawal days in use";
    EXPECT_EQ(items(cbo(w, 3)), (QStringList{u"전체"_s, u"없음"_s, u"김"_s, u"박"_s, u"이"_s}));
    EXPECT_EQ(find<QLabel>(w, u"info_0"_s)->text(), u"회비구분"_s);
    EXPECT_EQ(items(find<QComboBox>(w, u"Combo1"_s)), (QStringList{u"납부자번호"_s, u"외부참조키"_s, u"상호"_s}));
    EXPECT_EQ(find<QLabel>(w, u"rtnSearch"_s)->text(), u"0 건"_s);
    EXPECT_TRUE(w.sendWhere().isEmpty());
    // The two rows are the header and the totals row; member rows are added below them by a
    // search.
    EXPECT_EQ(grid(w)->Rows(), 2);
    EXPECT_EQ(grid(w)->Cols(), 21);
    EXPECT_EQ(grid(w)->TextMatrix(0, 19), u"할부잔액"_s);
    // Column 20 holds the member key that the tests read back. Its width of 0 hides it from the
    // user.
    EXPECT_EQ(grid(w)->ColWidth(20), 0);

    // Nothing found yet: every action refuses with its own text.
    click(w, u"scrBTN_2"_s);
    click(w, u"scrBTN_3"_s);
    click(w, u"imgSubmnu_1"_s);
    // The message recorder is shared by the suite, so the last three entries are compared and not
    // the whole list.
    EXPECT_EQ(t->messages.texts().mid(t->messages.texts().size() - 3),
              (QStringList{u"조회된 회원이 없습니다. 재 조회후 일괄변경을 선택하여 주십시오."_s,
                           u"조회된 회원이 없습니다. 재 조회후 일괄변경을 선택하여 주십시오."_s,
                           u"조회결과가 없습니다. "_s}));
}

TEST_F(BulkChangeWindowTest, SearchListsTotalsAndKeepsTheSelectionUntilTheNextSearch)
{
    BulkChangeWindow w(t->ctx);
    click(w, u"scrBTN_0"_s);
    // 정상 and the first settle method.
    EXPECT_EQ(w.foundCount(), 3);
    EXPECT_EQ(find<QLabel>(w, u"rtnSearch"_s)->text(), u"3 건"_s);
    platform::FlexGrid* g = grid(w);
    EXPECT_EQ(g->FixedRows(), 2);
    EXPECT_EQ(g->FixedCols(), 2);
    EXPECT_EQ(g->TextMatrix(1, 0), u"3"_s) << "the totals row counts the members";
    EXPECT_EQ(column(*g, 20), (QStringList{u"1000"_s, u"2"_s, u"1"_s})) << "newest first";
    // A copy, so the comparison below is against the condition of this search whatever the screen
    // does to its own selection later.
    const MemberSelection kept = w.sendWhere();
    ASSERT_FALSE(kept.isEmpty());

    // A filter changed without a search: the selection stays.
    cbo(w, 0)->setCurrentIndex(3);
    EXPECT_EQ(w.sendWhere().where.sql(), kept.where.sql());

    // A payer number with a letter: the message, the list as it was, nothing found.
    cbo(w, 0)->setCurrentIndex(1);
    find<QLineEdit>(w, u"search"_s)->setText(u"12a"_s);
    click(w, u"scrBTN_0"_s);
    EXPECT_EQ(t->messages.lastText(), u"잘못된 납부자 번호 입니다."_s);
    // The refused input sets the count to 0 but leaves the grid at 5 rows, 2 fixed and 3 members,
    // and keeps the earlier selection.
    EXPECT_EQ(w.foundCount(), 0);
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_FALSE(w.sendWhere().isEmpty());

    // Enter searches with every filter; the header sort keeps the totals row.
    auto* box = find<QLineEdit>(w, u"search"_s);
    box->setText(u"1"_s);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(column(*g, 20), QStringList{u"1"_s});
    box->clear();
    searchAll(w);
    EXPECT_EQ(w.foundCount(), 6);
    // The signal stands for a click on the header: the first sorts upwards, the second downwards.
    // The order is numeric, since as text "1000" would come right after "1".
    Q_EMIT g->headerColumnClicked(0);
    EXPECT_EQ(column(*g, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"5"_s, u"999"_s, u"1000"_s}));
    Q_EMIT g->headerColumnClicked(0);
    EXPECT_EQ(column(*g, 0).first(), u"1000"_s);
    EXPECT_EQ(g->TextMatrix(1, 0), u"6"_s);

    // Nothing found: "0 건", no selection.
    box->setText(u"77"_s);
    // Position 0 searches by payer number. 77 is a well-formed number that no member has, so this
    // search runs and clears the selection, unlike "12a" above.
    find<QComboBox>(w, u"Combo1"_s)->setCurrentIndex(0);
    click(w, u"scrBTN_0"_s);
    EXPECT_EQ(find<QLabel>(w, u"rtnSearch"_s)->text(), u"0 건"_s);
    EXPECT_TRUE(w.sendWhere().isEmpty());

    // The reset: defaults again, the list cleared.
    click(w, u"scrBTN_1"_s);
    EXPECT_EQ(cbo(w, 0)->currentText(), u"정상"_s);
    EXPECT_EQ(cbo(w, 4)->currentIndex(), 1);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(g->Rows(), 2);
}

TEST_F(BulkChangeWindowTest, SmsHandsTheMembersWithAMobileNumberToTheSendScreen)
{
    sms::SmsModule module(t->ctx);
    BulkChangeWindow w(t->ctx, &module);
    // 정상 members 1000, 2 ("---") and 1.
    click(w, u"scrBTN_0"_s);
    ASSERT_EQ(w.foundCount(), 3);
    // The list now disagrees with the search that filled the grid. The send screen must still get
    // the searched members: 1000 and 1, with 2 dropped because "---" has no digit.
    cbo(w, 0)->setCurrentIndex(3); // changed, not searched
    QString shown;
    QStringList keys;
    QList<int> widths;
    // Runs inside the click on the SMS button below. What is needed is copied out of the window
    // here, because it is closed right after; if none opens, the variables stay empty and the
    // expectations fail.
    onModal(&w, [&](QWidget* send) {
        if (!send)
            return;
        shown = send->objectName();
        if (auto* g = send->findChild<platform::FlexGrid*>(u"MSH1"_s)) {
            keys = column(*g, 4);
            for (int c = 0; c < g->Cols(); ++c)
                widths.append(g->ColWidth(c));
        }
    });
    click(w, u"imgSubmnu_1"_s);
    EXPECT_EQ(shown, u"frmLMS"_s);
    EXPECT_EQ(keys, (QStringList{u"1000"_s, u"1"_s}));
    EXPECT_EQ(widths, (QList<int>{500, 1200, 7300, 1200, 1200, 1400, 1200, 1200, 800}));

    // Members without a digit in their number only.
    find<QLineEdit>(w, u"search"_s)->setText(u"2"_s);
    cbo(w, 0)->setCurrentIndex(1);
    click(w, u"scrBTN_0"_s);
    ASSERT_EQ(w.foundCount(), 1);
    click(w, u"imgSubmnu_1"_s);
    EXPECT_EQ(t->messages.lastText(), u"조회된회원중 핸드폰이 등록된 회원이 없습니다."_s);
}

// "회원정보": the twenty columns up to the hidden key, none withheld for privacy.
TEST_F(BulkChangeWindowTest, ExcelWritesTheFoundMembersUnderItsTitle)
{
    const QString folder = test::tempFolder();
    t->session.ExcelFolder = platform::joinPath(folder, u"dornsystem"_s);
    t->session.AppFolder = QDir::currentPath();
    BulkChangeWindow w(t->ctx);
    click(w, u"scrBTN_0"_s);
    ASSERT_EQ(w.foundCount(), 3);
    const QString path = platform::joinPath(folder, u"members.xls"_s);
    t->fileDialogs.answer(path);
    // The closing message asks whether to open the file; the prepared answer declines, so no
    // program is started for it.
    t->messages.answerNo();
    QStringList offered;
    // A repeating poll, because the column dialog may appear after several passes of the event
    // loop, where a single zero timeout could fire too early.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<exporting::ColumnChoiceDialog*>(top);
            if (!d || !d->isVisible())
                continue;
            // Stopped before the click, so the poll can't fire again while the click is being
            // handled.
            poll.stop();
            for (int i = 0; i < d->list()->ListCount(); ++i)
                offered.append(d->list()->List(i));
            find<QPushButton>(*d, u"scrmenu_0"_s)->click();
            return;
        }
    });
    poll.start();
    click(w, u"imgSubmnu_0"_s);
    // The grid has 21 columns; without the hidden key column 20 the dialog offers 20, ending with
    // column 19.
    ASSERT_EQ(offered.size(), 20);
    EXPECT_EQ(offered.first(), u"납부자번호"_s);
    EXPECT_EQ(offered.last(), u"할부잔액"_s);
    EXPECT_TRUE(t->fileDialogs.requests.last().fileName.startsWith(u"회원정보_"_s));
    const QString file = platform::Cp949::decode(test::readFileOrEmpty(path));
    EXPECT_TRUE(file.contains(u"010-1111-2222"_s)) << "the mobile numbers as they stand";
    EXPECT_EQ(file.count(u"<TR>"_s), 4) << "the header and the members; the distinct-count row is none";
    EXPECT_EQ(t->messages.lastText(),
              u"총 3건 중 3건의 엑셀파일 생성을 완료했습니다.\r\n엑셀파일을 열어보시겠습니까?"_s);
}

TEST_F(BulkChangeWindowTest, TheBranchListsPositionIsKeptForTheNextOpening)
{
    {
        BulkChangeWindow w(t->ctx);
        // Choosing a branch refills the agency list beside it, so this has to come before that
        // list is read.
        cbo(w, 1)->setCurrentIndex(1); // 본사
        EXPECT_EQ(items(cbo(w, 2)), (QStringList{u"전체"_s, u"없음"_s, u"본사직영"_s}));
        cbo(w, 12)->setCurrentIndex(2);
        // Closing the screen saves the list positions, which are read back after this window is
        // gone.
        w.close();
    }
    EXPECT_EQ(setting(1), u"1"_s);
    EXPECT_EQ(setting(12), u"2"_s);
    EXPECT_EQ(setting(14), u"0"_s);
    BulkChangeWindow again(t->ctx);
    EXPECT_EQ(cbo(again, 1)->currentText(), u"본사"_s);
    EXPECT_EQ(items(cbo(again, 2)), (QStringList{u"전체"_s, u"없음"_s, u"본사직영"_s}));
    EXPECT_EQ(cbo(again, 12)->currentIndex(), 0) << "only the branch is read back";
    // The settings are kept for the whole suite, so the branch goes back to position 0 and is
    // saved by the close, or later windows would open on this branch.
    cbo(again, 1)->setCurrentIndex(0);
    again.close();

    // A branch login: its branch chosen and locked, the saved position not applied.
    t->session.BranchIndex = 2;
    BulkChangeWindow branch(t->ctx);
    EXPECT_EQ(cbo(branch, 1)->currentText(), u"부산"_s);
    EXPECT_FALSE(cbo(branch, 1)->isEnabled());
    searchAll(branch);
    EXPECT_EQ(column(*grid(branch), 20), (QStringList{u"999"_s, u"5"_s}));
}

// Made on its own, the screen opens the grid editor as a window beside it, which closes with it.
TEST_F(BulkChangeWindowTest, TheButtonsOpenTheChangerAndTheGridEditorWhichClosesWithTheScreen)
{
    // Held by pointer so that the test can destroy the screen itself and then look at what became
    // of the editor.
    auto w = std::make_unique<BulkChangeWindow>(t->ctx);
    click(*w, u"scrBTN_0"_s);
    ASSERT_EQ(w->foundCount(), 3);
    cbo(*w, 0)->setCurrentIndex(0); // changed, not searched
    click(*w, u"scrBTN_2"_s);
    // A QPointer turns null when the editor is deleted, so the checks below can tell a closed
    // editor from a destroyed one without touching freed memory.
    QPointer<QWidget> editor = w->gridEditor();
    // The changer opens modally over the screen.
    QString changer;
    onModal(w.get(), [&](QWidget* modal) { changer = modal ? modal->objectName() : QString(); });
    click(*w, u"scrBTN_3"_s);
    EXPECT_EQ(changer, u"frmChgStatUser"_s);
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    // The editor lists the three members of the last search, although the filter was changed
    // afterwards, with payer numbers filled up to ten digits: 2 shows as 0000000002.
    EXPECT_EQ(column(*find<platform::FlexGrid>(*editor, u"MSH1"_s), 0),
              (QStringList{u"0000001000"_s, u"0000000002"_s, u"0000000001"_s}));
    w->close();
    // Deletions put off with deleteLater wait for an event loop, and none is running in the test,
    // so they are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    w.reset();
    EXPECT_TRUE(editor.isNull());
}

TEST_F(BulkChangeWindowTest, TheMainWindowOpensItFromItsMenuEntry)
{
    t->session.LoginId = u"head01"_s;
    t->session.CompanyStatus = u"1"_s;
    core::ScreenRegistry registry;
    registerBulkChangeScreens(registry, nullptr);
    mainwin::MainWindow main(t->ctx, registry);
    main.openMenuEntry(50, 3);
    auto* screen = main.findChild<BulkChangeWindow*>(u"frmDoc51"_s);
    ASSERT_NE(screen, nullptr);
    searchAll(*screen);
    ASSERT_EQ(screen->foundCount(), 6);
    // The grid editor opens as a screen of the main window and closes with the filter screen.
    click(*screen, u"scrBTN_2"_s);
    auto* editor = main.findChild<GridEditWindow*>(u"frmDoc52"_s);
    ASSERT_NE(editor, nullptr);
    // The 6 members found and 1 heading row.
    EXPECT_EQ(find<platform::FlexGrid>(*editor, u"MSH1"_s)->Rows(), 7);
    QPointer<GridEditWindow> watched(editor);
    screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
}

} // namespace
