/*
 * Drives the CMEM screens, the rollback window and the relay dialog against a test database, with
 * the clock set by hand. Each test seeds its rows and session values first, because a screen reads
 * them while it is being built, then finds widgets by object name and compares cell texts,
 * messages and stored fields. Answers to questions are queued before the click that asks them.
 * Calls to other screens end in a fake opener that records ids. The relay tests advance the
 * dialog's wait by hand and write the polled status straight into the queue table.
 */
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "core/SessionState.h"
#include "core/ui/ScreenRoles.h"
#include "shared/ui/RollbackPasswordDialog.h"
#include "shared/ui/RollbackWindow.h"
#include "support/Find.h"
#include "support/SharedRows.h"
#include "support/TestSecrets.h"
#include "../CardFileSeed.h"
#include "card/CmemList.h"
#include "card/ui/CardRelayDialog.h"
#include "card/ui/CmemCreateScreen.h"
#include "card/ui/CmemScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::CardFileSeed;
using test::find;
using test::koreanTime;

namespace {

// Plays the open file list. It is a QWidget because findOpen hands out a QWidget pointer, so a
// screen has to get from that pointer to the role before it can ask for a reload; the counter
// shows that it did.
struct FakeCardFiles final : QWidget, core::CardMemberFilesRole
{
    void reloadList() override { ++reloads; }
    int reloads = 0;
};

// Records what a screen asks to be shown or run and opens nothing. show returns null even for a
// recorded id, while run reports success, so the code after a run continues as if the window had
// done its work.
struct FakeHost final : core::ScreenOpener
{
    QWidget* load(core::ScreenId) override { return nullptr; }
    QWidget* show(core::ScreenId id) override
    {
        shown.append(id);
        return nullptr;
    }
    // The member file list is the one screen reported as open; for other ids the answer is null,
    // the same as for a closed screen.
    QWidget* findOpen(core::ScreenId id) override
    {
        return id == core::ScreenId::CardMemberRequests ? &files : nullptr;
    }
    bool run(core::ScreenId id) override
    {
        runs.append(id);
        return true;
    }
    FakeCardFiles files;
    QList<core::ScreenId> shown;
    QList<core::ScreenId> runs;
};

class CardScreensTest : public ::testing::Test
{
protected:
    // One minute before noon, so that the creation test can cross the noon limit by moving the
    // clock two minutes.
    void SetUp() override { seed.at(koreanTime(2024, 6, 12, 11, 59)); }

    // The defaults make a new member that is due for a file: remove 1 with status 0. A closing
    // member is seeded as remove 2 with status 11. Writing a file moves these statuses one up, to
    // 1 and 12.
    void member(qlonglong inx, const QString& remove = u"1"_s, const QString& status = u"0"_s)
    {
        CardFileSeed::Member m;
        m.inx = inx;
        m.remove = remove;
        m.cmsStatus = status;
        seed.member(m);
    }

    // Declared before seed, which is built from it; members are initialised in the order of
    // declaration.
    test::TestDatabase t;
    CardFileSeed seed{t};
};

TEST_F(CardScreensTest, ListWithoutAMerchantIdStaysIdle)
{
    // Has to happen before the screen is built. Without the id both buttons stay disabled and the
    // first data row, below header row 0, is blank.
    t.session.CardMerchantId.clear();
    card::CmemScreen w(t.ctx);
    EXPECT_FALSE(find<QPushButton>(w, u"btnsearch"_s)->isEnabled());
    EXPECT_FALSE(find<QPushButton>(w, u"scrmenu_0"_s)->isEnabled());
    EXPECT_EQ(find<platform::FlexGrid>(w, u"MSH1"_s)->TextMatrix(1, 0), u""_s);
}

TEST_F(CardScreensTest, ListShowsFilesLinesAndRefusesSmsBeforeTheResult)
{
    member(1);
    seed.cdmem(u"CMEM240611"_s, u"0"_s, koreanTime(2024, 6, 11, 9).toSecsSinceEpoch());
    seed.cdmemLine(u"240611"_s, 1, 1, u"1"_s, u"0"_s);
    // The expected time of the result is what turns the state cell into a date: the digits 0612
    // inside 24061215 come out as 06/12.
    seed.relay(u"CMEM240611"_s, 5, u"24061215"_s);
    seed.cdmem(u"CMEM240610"_s, u"1"_s, koreanTime(2024, 6, 10, 9).toSecsSinceEpoch());
    card::CmemScreen w(t.ctx);
    // With the clock in June 2024 the range opens on the first day of the month three back and
    // ends on the last day of June, so both seeded files fall inside it.
    EXPECT_EQ(find<QDateEdit>(w, u"DT1_0"_s)->date(), QDate(2024, 3, 1));
    EXPECT_EQ(find<QDateEdit>(w, u"DT1_1"_s)->date(), QDate(2024, 6, 30));
    // isVisibleTo asks whether the button would show if the window did. The window is never shown
    // here, so isVisible would be false in either case and prove nothing.
    EXPECT_FALSE(find<QPushButton>(w, u"cmdrollCMEM"_s)->isVisibleTo(&w));
    EXPECT_EQ(w.dueCount(), 1);
    auto* files = find<platform::FlexGrid>(w, u"MSH1"_s);
    EXPECT_EQ(find<QLabel>(w, u"rtnSearch"_s)->text(), u"2 건 "_s);
    EXPECT_EQ(files->TextMatrix(0, card::CmemColumn::State), u"처리상태"_s);
    EXPECT_EQ(files->TextMatrix(1, card::CmemColumn::FileName), u"CMEM240611"_s);
    EXPECT_EQ(files->TextMatrix(1, card::CmemColumn::State), u"06/12 수신예정"_s);
    EXPECT_EQ(files->TextMatrix(2, card::CmemColumn::State), u"파일처리 완료"_s);
    // The newer file comes first and its lines are listed without a click, so the detail caption
    // already names CMEM240611.
    EXPECT_EQ(find<QLabel>(w, u"Label3"_s)->text(), u"[CMEM240611] 상세 내역"_s);
    EXPECT_EQ(find<QLabel>(w, u"rtnSearch2"_s)->text(), u"1 건 "_s);
    // The selected file still waits for its result, which is why the SMS button answers with a
    // refusal.
    find<QToolButton>(w, u"imgsms"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"신규해지파일은 신규신청완료, 해지신청완료만 SMS전송이 가능합니다."_s);
    // The option filters the lines of the same file: its single line does not match, and the count
    // drops from 1 to 0.
    find<QRadioButton>(w, u"Option1_2"_s)->click();
    EXPECT_EQ(find<QLabel>(w, u"rtnSearch2"_s)->text(), u"0 건 "_s);

    // No due member: the create button refuses.
    FakeHost host;
    w.setScreenOpener(&host);
    // Member 1 is still due at this point, so this click does open the creation screen.
    find<QPushButton>(w, u"scrmenu_0"_s)->click();
    EXPECT_EQ(host.shown, QList<core::ScreenId>{core::ScreenId::CardMemberCreate});
    // Changed behind the screen's back, so reloadList has to run before the due count and the
    // button can follow.
    t.db.ExecuteSql(u"UPDATE "_s + seed.client + u".member_user SET cms_status = '1'"_s);
    w.reloadList();
    EXPECT_FALSE(find<QPushButton>(w, u"scrmenu_0"_s)->isEnabled());
}

TEST_F(CardScreensTest, RollbackByTheSupportButtonOrCtrlF10WithThePassword)
{
    // Set before the constructor; the rollback button is shown on the strength of it.
    t.session.SupportMode = true;
    card::CmemScreen w(t.ctx);
    FakeHost host;
    w.setScreenOpener(&host);
    EXPECT_TRUE(find<QPushButton>(w, u"cmdrollCMEM"_s)->isVisibleTo(&w));
    t.install.rollbackPassword = test::kTestRollbackPassword;
    shared::RollbackPasswordDialog& password = shared::rollbackPasswordDialog(t.ctx);
    // An empty pause keeps the test from waiting after a failed password.
    password.setFailurePause({});
    w.show();
    QApplication::setActiveWindow(&w);
    // The password window blocks inside keyClick until it is closed. The zero timer is therefore
    // queued first and fires in that window's own event loop; set up after the key, it would never
    // run. Cancelling must leave the list of runs empty.
    QTimer::singleShot(0, &password, [&password] { find<QPushButton>(password, u"cmdCancel"_s)->click(); });
    QTest::keyClick(&w, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(host.runs.isEmpty());
    // The password window may have taken the activation, so the screen gets it back before the
    // second key.
    QApplication::setActiveWindow(&w);
    QTimer::singleShot(0, &password, [&password] {
        find<QLineEdit>(password, u"txtPassword"_s)->setText(test::kTestRollbackPassword);
        find<QPushButton>(password, u"cmdOK"_s)->click();
    });
    QTest::keyClick(&w, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(host.runs, QList<core::ScreenId>{core::ScreenId::CardMemberRollback});
    // No timer is waiting to answer a password window here: the button has to reach the rollback
    // directly, which makes the second run.
    find<QPushButton>(w, u"cmdrollCMEM"_s)->click();
    EXPECT_EQ(host.runs.size(), 2);
}

TEST_F(CardScreensTest, CreationDateRuleCreateCloseAndOfferTheSend)
{
    member(1);
    member(2, u"2"_s, u"11"_s);
    t.session.setOption(core::ProgramOption::OfferToSendNewFile, true);
    FakeHost host;
    {
        // The inner block destroys this screen before the branch part builds its own.
        card::CmemCreateScreen w(t.ctx);
        w.setScreenOpener(&host);
        w.show();
        auto* date = find<QDateEdit>(w, u"DT1"_s);
        EXPECT_EQ(date->date(), QDate(2024, 6, 12));
        EXPECT_EQ(date->maximumDate(), QDate(2024, 6, 12));
        // The box lifts the upper date limit from today to the last day of 9999; clicking it again
        // puts the limit back.
        find<QCheckBox>(w, u"Check2"_s)->click();
        EXPECT_EQ(date->maximumDate(), QDate(9999, 12, 31));
        find<QCheckBox>(w, u"Check2"_s)->click();
        EXPECT_EQ(find<QLabel>(w, u"rtnSearch"_s)->text(), u"2 건"_s);
        auto* grid = find<platform::FlexGrid>(w, u"MSH1"_s);
        EXPECT_EQ(grid->TextMatrix(0, 2), u"이체예정일"_s);
        EXPECT_EQ(grid->TextMatrix(2, 6), u"해지"_s);

        // Opened at 11:59, pressed at 12:01: refused once, the date moves on, the second press makes the file.
        seed.at(koreanTime(2024, 6, 12, 12, 1));
        find<QPushButton>(w, u"scrmenu_0"_s)->click();
        EXPECT_EQ(w.lastOutcome(), card::CmemOutcome::DateReset);
        EXPECT_EQ(date->date(), QDate(2024, 6, 13));
        EXPECT_EQ(date->minimumDate(), QDate(2024, 6, 13));
        // Queued ahead because the question is asked and answered inside the click.
        t.messages.answerYes();
        find<QPushButton>(w, u"scrmenu_0"_s)->click();
        EXPECT_EQ(w.lastOutcome(), card::CmemOutcome::Written);
        EXPECT_FALSE(w.isVisible()) << "CMSPROOPEN closes the screen first";
        EXPECT_EQ(host.files.reloads, 1) << "closing reloads the list through its role";
        EXPECT_TRUE(t.messages.lastText().endsWith(u"작성한 파일을 송신 하시겠습니까?"_s));
        EXPECT_EQ(host.runs, QList<core::ScreenId>{core::ScreenId::CardRelay});
    }
    // The file moved both members one status on: the new one from 0 to 1, the closing one from 11
    // to 12.
    EXPECT_EQ(seed.memberField(1, u"cms_status"_s), u"1"_s);
    EXPECT_EQ(seed.memberField(2, u"cms_status"_s), u"12"_s);

    // A branch login makes the file but may not send it.
    seed.at(koreanTime(2024, 6, 13, 10));
    // Members 1 and 2 are no longer due, so the second file needs a new one.
    member(3);
    t.session.BranchIndex = 1;
    card::CmemCreateScreen w(t.ctx);
    w.setScreenOpener(&host);
    // It is 10:00 on 13 June, before noon, so the screen proposes that same day, and the first
    // part already made its file. The duplicate is refused before anything is written.
    find<QPushButton>(w, u"scrmenu_0"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"선택한 일자로 이미 파일이 생성 되었습니다. 중복생성은 할 수 없습니다."_s);
    // Frees the upper limit; otherwise 14 June could not be entered on the 13th.
    find<QCheckBox>(w, u"Check2"_s)->click();
    find<QDateEdit>(w, u"DT1"_s)->setDate(QDate(2024, 6, 14));
    t.messages.answerYes();
    find<QPushButton>(w, u"scrmenu_0"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"지점/대리점인 경우 송신프로그램을 실행 할 수 없습니다."_s);
    // Still the one relay run from the first part, although the second file was written.
    EXPECT_EQ(host.runs.size(), 1);
    EXPECT_EQ(seed.count(u"@C@.cdmem"_s), 2);
}

// 취소 lists the targets again, 이전화면 closes the screen and so reloads the file list.
TEST_F(CardScreensTest, CreationMenuListsAgainAndCloses)
{
    member(1);
    FakeHost host;
    card::CmemCreateScreen w(t.ctx);
    w.setScreenOpener(&host);
    w.show();
    auto* count = find<QLabel>(w, u"rtnSearch"_s);
    EXPECT_EQ(count->text(), u"1 건"_s);
    // Added after the screen has listed its targets, so the count can reach 2 only through a new
    // read.
    member(2);
    find<QPushButton>(w, u"scrmenu_1"_s)->click();
    EXPECT_EQ(count->text(), u"2 건"_s);
    EXPECT_TRUE(w.isVisible());
    find<QPushButton>(w, u"scrmenu_2"_s)->click();
    EXPECT_FALSE(w.isVisible());
    // One reload after both buttons: listing again leaves the file list alone, closing reloads it.
    EXPECT_EQ(host.files.reloads, 1);
    EXPECT_EQ(seed.count(u"@C@.cdmem"_s), 0) << "neither makes a file";
}

TEST_F(CardScreensTest, CardRollbackWindowsNameTheFilesTheyCannotTake)
{
    // Status 1 means that the member is already in a file. The line seeded for CMEM240612 ties
    // member 1 to that file, so rolling it back has to return the status to 0.
    member(1, u"1"_s, u"1"_s);
    seed.cdmem(u"CMEM240612"_s, u"0"_s);
    seed.cdmemLine(u"240612"_s, 1, 1, u"1"_s, u"0"_s);
    seed.cdmem(u"CMEM240611"_s, u"0"_s);
    shared::RollbackWindow w(t.ctx, shared::RollbackKind::cmem());
    EXPECT_EQ(w.objectName(), u"frmCMEMroolback"_s);
    EXPECT_EQ(w.windowTitle(), u"신규해지(CMEM) 롤백"_s);
    auto* list = find<platform::CheckList>(w, u"pv1"_s);
    ASSERT_EQ(list->ListCount(), 2);
    // Applied on another PC after the list was loaded.
    t.db.ExecuteSql(u"UPDATE "_s + seed.client + u".cdmem SET pross_stat = '1' WHERE filename = 'CMEM240611'"_s);
    // Both files are ticked, but the second has changed since it was listed. The button has to
    // check the stored state again: CMEM240612 is rolled back, CMEM240611 is named in the message,
    // and the fresh list offers neither.
    list->setAllSelected(true);
    find<QPushButton>(w, u"Command1"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"[CMEM240611] 파일은 결과가 적용 중이거나 적용되어 롤백할 수 없습니다."_s);
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(seed.memberField(1, u"cms_status"_s), u"0"_s);

    shared::RollbackWindow pay(t.ctx, shared::RollbackKind::cpay());
    EXPECT_EQ(pay.objectName(), u"frmCPAYroolback"_s);
    EXPECT_EQ(pay.windowTitle(), u"출금파일(CPAY) 롤백"_s);
    // No CPAY file was seeded, so there is nothing to roll back and the button is disabled.
    EXPECT_FALSE(find<QPushButton>(pay, u"Command1"_s)->isEnabled());
}

} // namespace

namespace {

class CardRelayDialogTest : public CardScreensTest
{
protected:
    // Writes a file through MakeCmemFile without a screen. The ASSERT inside leaves just this
    // helper, so a failed write shows up again in the caller's own checks.
    void makeFile(const QDate& date)
    {
        card::CmemTargets targets;
        // Cell 7 differs by day, 700012 for the 12th and 700013 for the 13th, so files made in one
        // test do not share that value.
        targets.cells.append({u"회원"_s, u""_s, u"25"_s, u"9410123412341234"_s, u"홍길동"_s, u"2812"_s, u"신규"_s,
                              QString::number(700000 + date.day()), u""_s, u"0"_s, u"01012345678"_s, u""_s, u""_s});
        card::CmemHooks hooks;
        hooks.lockWaitSeconds = 0;
        t.messages.answerNo();
        ASSERT_EQ(card::MakeCmemFile(t.db, date, targets, hooks), card::CmemOutcome::Written);
    }
    // Takes the part of the relay by writing the status that the dialog polls.
    void setStat(qint64 inx, int stat)
    {
        t.db.ExecuteSql(u"UPDATE quelo.filerun SET stat = ? WHERE inx = ?"_s, {stat, inx});
    }
    // Ticks until the wait reads the row (the tick of the last picture reads nothing).
    static void tick(card::CardRelayDialog& d, int times = 2)
    {
        // Calls the tick directly, so the test does not depend on a running timer.
        for (int i = 0; i < times; ++i)
            d.waitTick();
    }
};

TEST_F(CardRelayDialogTest, SendsTheTickedFilesAndWaitsOnTheLastOne)
{
    seed.at(koreanTime(2024, 6, 12, 10));
    makeFile(QDate(2024, 6, 12));
    seed.at(koreanTime(2024, 6, 12, 10, 1));
    makeFile(QDate(2024, 6, 13));
    card::CardRelayDialog d(t.ctx);
    EXPECT_EQ(find<QLabel>(d, u"Label2"_s)->text(), u"신용카드 파일 업로드"_s);
    auto* lv1 = find<platform::CheckList>(d, u"LV1"_s);
    ASSERT_EQ(lv1->ListCount(), 2);
    EXPECT_TRUE(lv1->Selected(0) && lv1->Selected(1));
    // The later file is in row 0. Sending runs from the top down, which makes CMEM240612 the last
    // one queued and the one the dialog waits on.
    EXPECT_EQ(lv1->Cell(0, 0), u"CMEM240613"_s);
    EXPECT_EQ(lv1->Cell(0, 6), u"24061312"_s);
    auto* send = find<QPushButton>(d, u"scrBTN_0"_s);
    lv1->setAllSelected(false);
    // With nothing ticked the click must stop before the queue; the count of 0 shows that no row
    // was inserted.
    send->click();
    EXPECT_EQ(t.messages.lastText(), u"선택한 파일이 없습니다."_s);
    EXPECT_EQ(seed.count(u"quelo.filerun WHERE id = '"_s + t.session.CardMerchantId + u"'"_s), 0);

    lv1->setAllSelected(true);
    send->click();
    const qint64 second = t.db.QueryValue(u"SELECT inx FROM quelo.filerun WHERE filename = 'CMEM240612' AND id = ?"_s,
                                          {t.session.CardMerchantId})
                              .toLongLong();
    EXPECT_EQ(d.sendInx(), second) << "the wait watches the last file queued";
    EXPECT_TRUE(d.waiting());
    EXPECT_FALSE(find<QFrame>(d, u"Picture1"_s)->isEnabled());
    d.reject();
    EXPECT_TRUE(d.waiting()) << "img2 does nothing while it waits";
    // Eight ticks are enough for several reads of the row, so the wait is shown to survive status
    // 1 and not merely the ticks that read nothing.
    tick(d, 8);
    EXPECT_TRUE(d.waiting()) << "status 1 keeps it waiting";
    setStat(second, 5);
    tick(d);
    EXPECT_FALSE(d.waiting());
    EXPECT_EQ(t.messages.lastText(), u"파일전송을 완료 하였습니다."_s);
    // Both files have left the list, although only the watched one was given a final status.
    EXPECT_EQ(lv1->ListCount(), 0);
    EXPECT_TRUE(find<QFrame>(d, u"Picture1"_s)->isEnabled());
}

TEST_F(CardRelayDialogTest, TheWaitEndsOnEveryStatusButOneAndOnAVanishedRow)
{
    seed.at(koreanTime(2024, 6, 12, 10));
    const QString failure =
        u"파일전송을 실패 하였습니다. 처리불가능한 파일입니다.\r\n\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
    struct Case
    {
        int stat; // -1: the row is deleted while the dialog waits
        QString text;
    };
    // Statuses 2 and 5 count as sent. The remaining ones, and a row that has gone, end in the
    // failure text.
    const Case cases[] = {{2, u"파일전송을 완료 하였습니다."_s}, {3, failure}, {4, failure},
                          {5, u"파일전송을 완료 하였습니다."_s}, {9, failure}, {-1, failure}};
    // One date per case, taken in step through next, so a new case needs a new date here. The gap
    // after 14 is the weekend of 15 and 16 June 2024.
    const int days[] = {12, 13, 14, 17, 18, 19}; // business days
    int next = 0;
    for (const Case& c : cases) {
        const int day = days[next++];
        // Every pass starts without queue rows of this merchant, so a status from the case before
        // cannot reach the next dialog.
        velto::test::cleanShared(t, u"DELETE FROM quelo.filerun WHERE id = ?"_s, {t.session.CardMerchantId});
        makeFile(QDate(2024, 6, day));
        // Keeps just the file of this pass, so the dialog offers and sends a single one.
        t.db.ExecuteSql(u"DELETE FROM "_s + seed.client + u".cdmem WHERE filename <> ?"_s,
                        {QString(u"CMEM2406"_s + QString::number(day))});
        card::CardRelayDialog d(t.ctx);
        find<QPushButton>(d, u"scrBTN_0"_s)->click();
        ASSERT_TRUE(d.waiting());
        if (c.stat < 0)
            velto::test::cleanShared(t, u"DELETE FROM quelo.filerun WHERE inx = ?"_s, {d.sendInx()});
        else
            setStat(d.sendInx(), c.stat);
        tick(d);
        EXPECT_FALSE(d.waiting()) << c.stat;
        EXPECT_EQ(t.messages.lastText(), c.text) << c.stat;
        const int blocked = find<platform::CheckList>(d, u"LV2"_s)->ListCount();
        // A vanished row gives the failure text but blocks nothing: the file moves to the second
        // list on 3, 4 and 9, where a status was actually read.
        EXPECT_EQ(blocked, c.stat == 3 || c.stat == 4 || c.stat == 9 ? 1 : 0) << c.stat;
        if (c.stat == 4) {
            EXPECT_EQ(find<platform::CheckList>(d, u"LV2"_s)->Cell(0, 1), u"전송불가"_s);
        }
    }
}

} // namespace
