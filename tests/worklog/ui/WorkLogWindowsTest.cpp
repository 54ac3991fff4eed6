/*
 * Drives the work-log screens as a user would, by filling their boxes, clicking their buttons and
 * reading their grids, over a seeded test database. The same panel is tested in three settings:
 * alone as the card's front, inside its own window, and as a page of the customer card. The
 * schedule search window is tested next to it, since its rows open a member's work log and its
 * filter texts end up in the card's printout. Clock, message boxes, program starts and wheel hook
 * come from the test context, so the date must be set before a screen is built and an answer
 * before the click that asks.
 */
#include "platform/Cp949.h"
#include "platform/Paths.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "shared/WorkTables.h"
#include "support/Files.h"
#include "support/TestDatabase.h"
#include "../../members/card/CardSeed.h"
#include "../WorkLogSeed.h"
#include "members/card/ui/CustomerCardWindow.h"
#include "worklog/ui/ScheduleSearchWindow.h"
#include "worklog/ui/WorkLogPanel.h"
#include "worklog/ui/WorkLogWindow.h"
#include "worklog/ui/WorklogScreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::worklog;

namespace {

// Returns the texts in display order, so a comparison also catches a wrong order or a doubled
// item.
QStringList entries(const QComboBox* combo)
{
    QStringList l;
    for (int i = 0; i < combo->count(); ++i)
        l.append(combo->itemText(i));
    return l;
}

// Choosing a row from code is not a mouse click, so the signal is raised by hand afterwards; it
// tells the panel to load the entry into its boxes.
void selectRow(platform::CheckList* list, int row)
{
    list->setListIndex(row);
    Q_EMIT list->itemClicked(list->topLevelItem(row), 0);
}

TEST(WorkLogPanel, CardFrontAddsChangesDeletesAndSavesExtraFields)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    // Fixed before the panel is built, because both the default period and the time stamped on a
    // new entry come from this clock.
    t.clock.set(QDateTime(QDate(2024, 3, 20), QTime(9, 30)));
    seed.entry(1, u"2024-03-01 10:00"_s, u"3"_s, u"회원상태변경"_s, u"정상->해지"_s);
    WorkLogPanel panel(t.ctx, Front::Card);
    panel.frontStartUp(t.clock.pcNow());
    EXPECT_EQ(panel.ILDT1(1)->date(), QDate(2024, 3, 20)) << "the card ends today";
    // Button 3 lists the entries. Without a member it has to do nothing, although member 1 already
    // has an entry in the table.
    panel.ILBTN(3)->click();
    EXPECT_EQ(panel.PV2()->ListCount(), 0) << "no member shown: the list does nothing";
    panel.showMember(u"1"_s, QString());
    panel.ILBTN(3)->click();
    EXPECT_EQ(panel.ILUsrInfo()->text(), u"◆ 고객명 : 김민준, 납부자번호 : 0000000001 (A1)"_s);
    ASSERT_EQ(panel.PV2()->ListCount(), 1);

    // Kind of spaces: the message, nothing saved.
    panel.ilCombo()->setEditText(u"  "_s);
    // Button 0 saves. The blank kind is refused before anything is written, so the count below
    // stays at one.
    panel.ILBTN(0)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"작업구분을 입력하십시오."_s});
    EXPECT_EQ(panel.PV2()->ListCount(), 1);

    // Add: no question on the card.
    panel.ilCombo()->setEditText(u"방문"_s);
    panel.ILtxt()->setText(u"O'Brien 방문"_s);
    // The options count from 0 and the stored states from 1: option 1 saves state 2, shown as 처리중,
    // and an entry with state 3 checks option 2 further down.
    panel.ILOPT(1)->click();
    panel.ILBTN(0)->click();
    ASSERT_EQ(panel.PV2()->ListCount(), 2);
    // The new entry carries the clock's time and, being later than 03-01, comes first in the list.
    EXPECT_EQ(panel.PV2()->Cell(0, 0), u"2024-03-20 09:30"_s);
    EXPECT_EQ(panel.PV2()->Cell(0, 1), u"처리중"_s);
    EXPECT_EQ(panel.PV2()->Cell(0, 3), u"O'Brien 방문"_s);
    EXPECT_TRUE(panel.ILtxt()->text().isEmpty());
    EXPECT_EQ(entries(panel.ILSeCbo()).value(0), u"전체"_s);

    // Change the history entry.
    selectRow(panel.PV2(), 1);
    // Clicking a row switches the panel from adding to changing; the next press of the save button
    // updates that entry.
    EXPECT_EQ(panel.mode(), u"변경"_s);
    EXPECT_EQ(panel.Shape1(135)->palette().color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_TRUE(panel.ILOPT(2)->isChecked());
    panel.ILtxt()->setText(u"확인함"_s);
    panel.ILBTN(0)->click();
    // A successful change drops back to adding, so a second press cannot overwrite the same entry.
    EXPECT_EQ(panel.mode(), u"등록"_s);
    EXPECT_EQ(panel.Shape1(137)->palette().color(QPalette::Window), QColor(239, 243, 247));
    EXPECT_EQ(panel.PV2()->Cell(1, 3), u"확인함"_s);

    // After a reload in 변경 without a selection, save changes nothing and says why; the text stays.
    selectRow(panel.PV2(), 1);
    // The reload clears the selection but leaves the mode on 변경. The save therefore has to check
    // for a selected row itself, not just the mode.
    panel.ILBTN(3)->click();
    panel.ILtxt()->setText(u"바뀌면 안 됨"_s);
    // Drops the earlier message about the kind, so the comparison below sees just the one from
    // this save.
    t.messages.clear();
    panel.ILBTN(0)->click();
    EXPECT_EQ(panel.PV2()->Cell(1, 3), u"확인함"_s);
    EXPECT_EQ(t.messages.texts(), QStringList{u"변경할 일정을 선택 하십시오."_s});
    EXPECT_EQ(panel.ILtxt()->text(), u"바뀌면 안 됨"_s);

    // Delete: No keeps it, Yes deletes.
    selectRow(panel.PV2(), 0);
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    t.messages.answerNo();
    panel.ILBTN(2)->click();
    EXPECT_EQ(panel.PV2()->ListCount(), 2);
    selectRow(panel.PV2(), 0);
    t.messages.answerYes();
    panel.ILBTN(2)->click();
    EXPECT_EQ(panel.PV2()->ListCount(), 1);

    // Extra fields: insert, then the saved values print while the screen holds edits.
    panel.ExtTitle(0)->setText(u"등급"_s);
    panel.ExtCbo1(0)->setEditText(u"VIP"_s);
    panel.ExtText(0)->setText(u"서울"_s);
    t.messages.answerYes();
    panel.ILBTN(4)->click();
    EXPECT_EQ(panel.ExtCbo1(0)->currentText(), u"VIP"_s);
    EXPECT_EQ(entries(panel.ExtCbo1(0)), QStringList{u"VIP"_s});
    // Typed after the save and left unsaved; the snapshot must not pick up either text.
    panel.ExtText(0)->setText(u"저장 안 함"_s);
    panel.ExtTitle(1)->setText(u"저장 안 한 제목"_s);
    const WorkLogSnapshot s = panel.snapshot();
    // The four choices come first in the snapshot, so the first text box is value 4.
    EXPECT_EQ(s.values[4], u"서울"_s);
    EXPECT_EQ(s.titles[0], u"등급"_s);
    // The second title was never saved, so the caption from the table's title row is reported.
    EXPECT_EQ(s.titles[1], u"정보-2"_s);
    EXPECT_EQ(s.entries.size(), 1);
}

// The note box takes more Hangul than its TEXT column holds: one syllable past
// the column is refused with the field named and stays in the box, on adding
// and on changing; the longest that fits is saved whole.
TEST(WorkLogPanel, ANotePastItsColumnIsRefusedAndStaysInTheBox)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    t.clock.set(QDateTime(QDate(2024, 3, 20), QTime(9, 30)));
    seed.entry(1, u"2024-03-01 10:00"_s, u"1"_s, u"방문"_s, u"처음"_s);
    WorkLogPanel panel(t.ctx, Front::Card);
    panel.frontStartUp(t.clock.pcNow());
    panel.showMember(u"1"_s, QString());
    panel.ILBTN(3)->click();
    ASSERT_EQ(panel.PV2()->ListCount(), 1);
    const QString refusal = u"상세내역은(는) 65535Byte(한글 21845자, 영문 65535자)까지 입력할 수 있습니다."_s;
    const QString tooLong(21846, u'가');
    const QString longest(21845, u'가');
    // With a lower limit the box would cut the text before the save sees it, and the refusal could
    // not be tested.
    ASSERT_GE(panel.ILtxt()->maxLength(), tooLong.size()) << "the box takes more than the column";

    // Adding has to run first: its accepted entry of 03-20 takes row 0 and pushes the older one to
    // row 1, where the change expects it.
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "change" : "add");
        // Adding lists the new entry first; the change takes the older one below it.
        const int row = change ? 1 : 0;
        if (change)
            selectRow(panel.PV2(), row);
        ASSERT_EQ(panel.mode(), change ? u"변경"_s : u"등록"_s);
        // Count and note are remembered before the refused save, to show that neither a new row
        // nor a changed one came of it.
        const int listed = panel.PV2()->ListCount();
        const QString shown = panel.PV2()->Cell(row, 3);
        panel.ilCombo()->setEditText(u"전화"_s);
        panel.ILtxt()->setText(tooLong);
        t.messages.clear();
        panel.ILBTN(0)->click();
        EXPECT_EQ(t.messages.texts(), QStringList{refusal});
        EXPECT_EQ(panel.ILtxt()->text(), tooLong) << "the typed text stays";
        EXPECT_EQ(panel.mode(), change ? u"변경"_s : u"등록"_s);
        EXPECT_EQ(panel.PV2()->ListCount(), listed);
        EXPECT_EQ(panel.PV2()->Cell(row, 3), shown);

        // One syllable fewer is exactly 65,535 bytes. Kind and mode are still set from the refused
        // attempt, so correcting the text is enough to save.
        panel.ILtxt()->setText(longest);
        t.messages.clear();
        panel.ILBTN(0)->click();
        EXPECT_TRUE(t.messages.texts().isEmpty());
        // Adding makes the list one longer, changing leaves its length alone.
        EXPECT_EQ(panel.PV2()->ListCount(), listed + (change ? 0 : 1));
        EXPECT_EQ(panel.PV2()->Cell(row, 3), longest) << "saved whole";
        EXPECT_TRUE(panel.ILtxt()->text().isEmpty());
    }
}

TEST(WorkLogWindow, AsksBeforeSavingAndListsFromTheDayBefore)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    t.clock.set(QDateTime(QDate(2024, 3, 20), QTime(9, 30)));
    seed.entry(1, u"2024-03-09 10:00"_s, u"1"_s, u"방문"_s);
    seed.entry(1, u"2024-03-08 10:00"_s, u"1"_s, u"방문"_s);
    WorkLogOpening opening;
    opening.member = u"1"_s;
    // The window moves the start back one day, so the entry of 03-09 is listed and that of 03-08
    // is not. No button is pressed: opening the window already lists.
    opening.period = std::make_pair(QDate(2024, 3, 10), QDate(2024, 3, 20));
    WorkLogWindow window(t.ctx, opening);
    WorkLogPanel* panel = window.panel();
    ASSERT_EQ(panel->PV2()->ListCount(), 1);
    EXPECT_EQ(panel->PV2()->Cell(0, 0), u"2024-03-09 10:00"_s);

    panel->ilCombo()->setEditText(u"전화"_s);
    t.messages.answerNo();
    // Unlike the card, the window asks before adding. After No the typed kind stays in its box,
    // and the second click saves it without typing again.
    panel->ILBTN(0)->click();
    EXPECT_EQ(t.messages.entries().last().text, u"일정을 등록  하시겠습니까?"_s);
    EXPECT_EQ(panel->PV2()->ListCount(), 1);
    t.messages.answerYes();
    panel->ILBTN(0)->click();
    EXPECT_EQ(panel->PV2()->ListCount(), 2);

    WorkLogOpening whole;
    whole.member = u"1"_s;
    whole.byDetail = true;
    WorkLogWindow all(t.ctx, whole);
    // Detail mode has no period, so 03-08 appears along with 03-09 and the entry just added.
    EXPECT_EQ(all.panel()->PV2()->ListCount(), 3) << "from the member view: the whole log";
    EXPECT_EQ(all.panel()->ILDT1(1)->date(), QDate(2024, 3, 21)) << "the window ends tomorrow";
}

TEST(ScheduleSearchWindow, CombosByLoginSearchAndHandOver)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    seed.branchAndAgencies();
    // The default period is derived from this date: from the first day of the previous month,
    // 2024-01-01, to the last day of the current one, 2024-02-29.
    t.clock.set(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
    seed.entry(3, u"2024-02-03 10:00"_s, u"2"_s, u"방문"_s);

    struct Login
    {
        int32_t branch, agency;
        QString branchText, agencyText;
        bool branchEnabled, agencyEnabled;
    };
    // A combo is locked where the login already decides it. A branch login may still choose among
    // agencies; an agency login may choose neither, also when its agency stands directly under the
    // head office (0, 6).
    const QList<Login> logins = {
        {0, 0, u"전체"_s, u"전체"_s, true, true},
        {2, 0, u"강남지사"_s, u"전체"_s, false, true},
        {2, 5, u"강남지사"_s, u"역삼대리점"_s, false, false},
        {0, 6, u"본사"_s, u"본사직영"_s, false, false},
    };
    for (const Login& l : logins) {
        t.session.BranchIndex = l.branch;
        t.session.AgencyIndex = l.agency;
        // A new window for each login, built after the session is set, so its combos start out
        // from that login.
        ScheduleSearchWindow w(t.ctx);
        EXPECT_EQ(w.branchFilterText(), l.branchText) << l.branch << l.agency;
        EXPECT_EQ(w.agencyFilterText(), l.agencyText) << l.branch << l.agency;
        EXPECT_EQ(w.emp(1)->isEnabled(), l.branchEnabled) << l.branch << l.agency;
        EXPECT_EQ(w.emp(2)->isEnabled(), l.agencyEnabled) << l.branch << l.agency;
        // The full lists are checked for the head office login alone, since it is not tied to a
        // branch or an agency.
        if (l.branch == 0 && l.agency == 0) {
            EXPECT_EQ(entries(w.emp(1)), (QStringList{u"전체"_s, u"본사"_s, u"강남지사"_s}))
                << "another client's branch with the same number is never listed";
            EXPECT_EQ(entries(w.emp(2)), (QStringList{u"전체"_s, u"없음"_s, u"역삼대리점"_s, u"본사직영"_s}));
        }
    }

    t.session.BranchIndex = 0;
    t.session.AgencyIndex = 0;
    ScheduleSearchWindow w(t.ctx);
    std::optional<WorkLogOpening> opened;
    // The opener is replaced by one that notes the request, so the test sees what is handed over
    // without a second window.
    w.setWorkLogOpener([&opened](const WorkLogOpening& o) { opened = o; });
    EXPECT_EQ(w.DT1(2)->date(), QDate(2024, 1, 1));
    EXPECT_EQ(w.DT1(1)->date(), QDate(2024, 2, 29));
    w.openRowWorkLog();
    EXPECT_FALSE(opened) << "before the first search nothing opens";
    w.search();
    EXPECT_EQ(w.rtnSearch()->text(), u"1 건"_s);
    EXPECT_EQ(w.MSH1()->Cols(), 24);
    // Row 0 is the header; the first result is row 1.
    w.MSH1()->setRow(1);
    w.openRowWorkLog();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->member, u"3"_s);
    EXPECT_FALSE(opened->byDetail);
    // A row of the schedule view hands on the searched months, so the work log opens on the same
    // period.
    EXPECT_EQ(opened->period, std::make_pair(QDate(2024, 1, 1), QDate(2024, 2, 29)));

    // The member view, then a switch back without searching: the row still opens its member.
    w.Option1(0)->click();
    // Index 0 is 전체. Any other member state would leave out some of the three members, whose
    // states are 1 and 2.
    w.cmscbo1(0)->setCurrentIndex(0);
    w.search();
    EXPECT_EQ(w.rtnSearch()->text(), u"3 건"_s);
    EXPECT_EQ(w.MSH1()->Cols(), 22);
    // The option now says schedule view while the grid still holds the member view. The member
    // number is in column 2 there and in column 3 in the other, so the row has to be read by the
    // view that was searched last.
    w.Option1(1)->click();
    w.MSH1()->setRow(1);
    opened.reset();
    w.openRowWorkLog();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->member, u"3"_s);
    // The member view has no period to hand on, so the whole log is asked for.
    EXPECT_TRUE(opened->byDetail);

    // Nothing found: "0 건" and one empty row that opens nothing.
    w.ILSearch()->setText(u"없는 이름"_s);
    w.search();
    EXPECT_EQ(w.rtnSearch()->text(), u"0 건"_s);
    // Two rows are the header and one blank line; the blank line has no member number, so opening
    // it must do nothing.
    EXPECT_EQ(w.MSH1()->Rows(), 2);
    opened.reset();
    w.MSH1()->setRow(1);
    w.openRowWorkLog();
    EXPECT_FALSE(opened);

    // Header sort: ascending, then descending.
    w.ILSearch()->clear();
    w.Option1(0)->click();
    w.search();
    // Calling the sort again on the same column reverses it: member 1 comes first, then member 3.
    w.sortByColumn(2);
    EXPECT_EQ(w.MSH1()->TextMatrix(1, 2).toInt(), 1);
    w.sortByColumn(2);
    EXPECT_EQ(w.MSH1()->TextMatrix(1, 2).toInt(), 3);

    // The CMS state turns the member state: 13 to 해지, 3 back to 정상, 15 leaves it.
    const auto chooseCms = [&w](int code) {
        // An item carrying the wanted code is added and chosen. Qt emits activated for a user's
        // choice but not for setCurrentIndex, so the signal is raised by hand to trigger the
        // coupling.
        QComboBox* cms = w.cmscbo1(1);
        cms->addItem(u"코드"_s + QString::number(code), code);
        cms->setCurrentIndex(cms->count() - 1);
        Q_EMIT cms->activated(cms->currentIndex());
        return w.cmscbo1(0)->currentText();
    };
    // Index 1 is 정상 and index 2 is 해지, the same numbers the state coupling works with.
    w.cmscbo1(0)->setCurrentIndex(1);
    EXPECT_EQ(chooseCms(13), u"해지"_s);
    EXPECT_EQ(chooseCms(3), u"정상"_s);
    w.cmscbo1(0)->setCurrentIndex(2);
    EXPECT_EQ(chooseCms(15), u"해지"_s);
    // 전체 means no filter by member state, and a CMS code must not turn it into one.
    w.cmscbo1(0)->setCurrentIndex(0);
    EXPECT_EQ(chooseCms(13), u"전체"_s) << "with the member state at 전체 nothing changes";
}

} // namespace

namespace {

TEST(WorkLogPanel, FillsTheCustomerCardsWorkLogPage)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::CardSeed seed(t);
    seed.addMember({{u"member_inx"_s, 1}, {u"username"_s, u"김씨엠"_s}, {u"ext_key"_s, u"K1"_s}});
    t.clock.set(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    // The card's seed is a different one, so the work-log tables are created here before an entry
    // can be inserted.
    ASSERT_TRUE(shared::EnsureScheduleTables(t.db).ok());
    t.db.ExecuteSql(
        u"INSERT INTO "_s + seed.clientDb
        + u".iltable (illinkinx, ildate, ilcombo, ilsang, ilstat) VALUES (1, '2026-11-02 10:00', '방문', '', '2')"_s);
    members::CardServices services;
    // The card gets its work-log page from this function, so it has to be set before the card is
    // built.
    services.workLog = &makeCardWorkLog;
    members::CustomerCardWindow card(t.ctx, services);
    // The card hands out its page as a general type; the cast gives null if some other page stands
    // there, and the check below stops the test.
    auto* panel = dynamic_cast<WorkLogPanel*>(card.workLogPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(card.workLog(), nullptr) << "no stand-in page beside the panel";
    EXPECT_NE(card.panels()->indexOf(panel), -1);
    // The card's period starts three months before today, so the entry of 2026-11-02 falls inside
    // it.
    EXPECT_EQ(panel->ILDT1(0)->date(), QDate(2026, 9, 20));
    // Loading a member into the card must reach the panel as well; the list button below is of use
    // only then.
    card.loadMember(u"0000000001"_s);
    panel->ILBTN(3)->click();
    EXPECT_EQ(panel->ILUsrInfo()->text(), u"◆ 고객명 : 김씨엠, 납부자번호 : 0000000001 (K1)"_s);
    ASSERT_EQ(panel->PV2()->ListCount(), 1);
    EXPECT_EQ(panel->PV2()->Cell(0, 2), u"방문"_s);
}

// The card comes back to the front after another screen (the main window's
// host calls cameBackToFront). Untouched, the work log is listed again and
// keeps its tab and its chosen entry; with an entry's text or an extra field
// being typed nothing is read again, and the save saves what was typed.
TEST(WorkLogPanel, TheCardsReturnToTheFrontKeepsTheChosenEntryAndWhatIsTyped)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::CardSeed seed(t);
    seed.addMember({{u"member_inx"_s, 1}, {u"username"_s, u"김씨엠"_s}});
    t.clock.set(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    ASSERT_TRUE(shared::EnsureScheduleTables(t.db).ok());
    // Writes past the panel, as another screen or PC would. The panel can learn of such a row only
    // by reading again, so the list's length shows whether it did.
    const auto addEntry = [&](const QString& when, const QString& detail) {
        t.db.ExecuteSql(u"INSERT INTO "_s + seed.clientDb
                            + u".iltable (illinkinx, ildate, ilcombo, ilsang, ilstat) VALUES (1, ?, '방문', ?, '1')"_s,
                        {when, detail});
    };
    const auto detailOf = [&](const QString& key) {
        return t.db.QueryValue(u"SELECT ilsang FROM "_s + seed.clientDb + u".iltable WHERE ilkey = ?"_s, {key})
            .toString();
    };
    addEntry(u"2026-12-02 10:00"_s, u"첫 방문"_s);
    addEntry(u"2026-11-02 10:00"_s, u"전화"_s);
    members::CardServices services;
    services.workLog = &makeCardWorkLog;
    members::CustomerCardWindow card(t.ctx, services);
    auto* panel = dynamic_cast<WorkLogPanel*>(card.workLogPanel());
    ASSERT_NE(panel, nullptr);
    card.loadMember(u"1"_s);
    // Opening the page lists the entries by itself; no button is pressed.
    card.openPanel(2);
    ASSERT_EQ(panel->PV2()->ListCount(), 2);
    selectRow(panel->PV2(), 1);
    // The key identifies the entry after a reload, when its row number may have changed.
    const QString key = panel->PV2()->Cell(1, 4);

    // Untouched: another PC rewrote the chosen entry; the return shows it, still chosen.
    t.db.ExecuteSql(u"UPDATE "_s + seed.clientDb + u".iltable SET ilsang = '다른 PC에서 고침' WHERE ilkey = ?"_s,
                    {key});
    // Nothing has been typed since the entry was chosen, so reading again loses nothing. The entry
    // must be found again by its key and its new text put into the box.
    card.cameBackToFront();
    EXPECT_EQ(card.panels()->currentIndex(), 2);
    ASSERT_EQ(panel->PV2()->ListIndex(), 1);
    EXPECT_EQ(panel->PV2()->Cell(1, 4), key);
    EXPECT_EQ(panel->PV2()->Cell(1, 3), u"다른 PC에서 고침"_s);
    EXPECT_EQ(panel->mode(), u"변경"_s);
    EXPECT_EQ(panel->ILtxt()->text(), u"다른 PC에서 고침"_s);

    // The entry's text typed: nothing is read again, and 변경 saves it.
    panel->ILtxt()->setText(u"통화 후 재방문"_s);
    addEntry(u"2026-12-10 10:00"_s, u"다른 화면에서"_s);
    card.cameBackToFront();
    EXPECT_EQ(panel->PV2()->ListCount(), 2) << "nothing read again";
    EXPECT_EQ(panel->PV2()->ListIndex(), 1);
    EXPECT_EQ(panel->ILtxt()->text(), u"통화 후 재방문"_s);
    // The save goes to the entry chosen before the return and lists again afterwards, so the row
    // added meanwhile appears and the count rises from 2 to 3.
    panel->ILBTN(0)->click();
    EXPECT_TRUE(t.messages.texts().isEmpty()) << t.messages.texts().join(u'|').toStdString();
    EXPECT_EQ(detailOf(key), u"통화 후 재방문"_s);
    ASSERT_EQ(panel->PV2()->ListCount(), 3);

    // An extra field typed: the same, and its save stores it.
    panel->ExtText(0)->setText(u"서울"_s);
    // The table now holds four entries while the list stays at three: an unsaved extra field holds
    // back the reading just as an entry's text does.
    addEntry(u"2026-12-11 10:00"_s, u"또 다른 화면에서"_s);
    card.cameBackToFront();
    EXPECT_EQ(panel->PV2()->ListCount(), 3) << "nothing read again";
    EXPECT_EQ(panel->ExtText(0)->text(), u"서울"_s);
    t.messages.answerYes();
    panel->ILBTN(4)->click();
    EXPECT_EQ(t.db.QueryValue(u"SELECT ext1 FROM "_s + seed.clientDb
                              + u".iltable_ext WHERE extlinkinx = 1 ORDER BY extkey LIMIT 1"_s)
                  .toString(),
              u"서울"_s);
}

// The main window's host as far as the card asks it: which screen is open.
class OpenScreens final : public core::ScreenOpener
{
public:
    // Neither load nor show can produce a screen here, so a card that tried to open the schedule
    // screen for its texts would get nothing.
    QWidget* load(core::ScreenId) override { return nullptr; }
    QWidget* show(core::ScreenId) override { return nullptr; }
    QWidget* findOpen(core::ScreenId id) override { return id == core::ScreenId::Schedule ? schedule : nullptr; }
    // Null means the screen is closed. The test sets it to a window of its own; the pointer does
    // not own it.
    QWidget* schedule = nullptr;
};

TEST(WorkLogPanel, TheCardsPrintTakesTheOpenScheduleScreensFilterTexts)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::CardSeed seed(t);
    seed.addMember({{u"member_inx"_s, 1}, {u"username"_s, u"김씨엠"_s}});
    t.session.AppFolder = t.folder;
    t.clock.set(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    members::CardServices services;
    services.workLog = &makeCardWorkLog;
    members::CustomerCardWindow card(t.ctx, services);
    OpenScreens screens;
    card.setScreenOpener(&screens);
    card.loadMember(u"0000000001"_s);
    card.openPanel(2);
    const auto memberCells = [&t] {
        // The file is CP949 text with CR LF line ends. Its fifth line holds the member cells,
        // split by [S], and cells 9 and 10 are branch and agency.
        const QStringList lines =
            platform::Cp949::decode(test::readFile(platform::joinPath(t.folder, u"prnlist.prn"_s))).split(u"\r\n"_s);
        return lines.value(4).split(u"[S]"_s);
    };

    // The schedule screen is not open: the login's own texts, and it is not loaded for them.
    card.printIcon()->click();
    EXPECT_EQ(memberCells().mid(9, 2), (QStringList{u"전체"_s, u"전체"_s}));

    // Open, with its filters narrowed: the texts it shows.
    ScheduleSearchWindow schedule(t.ctx);
    // Choosing from code does not emit activated, so it is raised by hand for the branch, before
    // the agency is picked. Index 1 is 본사 in the first combo and 없음 in the second.
    schedule.emp(1)->setCurrentIndex(1);
    Q_EMIT schedule.emp(1)->activated(1);
    schedule.emp(2)->setCurrentIndex(1);
    screens.schedule = &schedule;
    card.printIcon()->click();
    EXPECT_EQ(memberCells().mid(9, 2), (QStringList{u"본사"_s, u"없음"_s}));
    // One start per click, so the closed schedule screen did not keep the first printout from
    // being made.
    EXPECT_EQ(t.starts.starts.size(), 2);
}

TEST(ScheduleSearchWindow, TheWheelHookAndTheHeaderPointerFollowTheSetting)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    for (const bool hooked : {false, true}) {
        // The session setting and the hook object are switched together, and before the window is
        // built, so the header's pointer can follow them.
        t.session.WheelHookEnabled = hooked;
        t.wheelHook.setEnabled(hooked);
        ScheduleSearchWindow w(t.ctx);
        w.show();
        EXPECT_EQ(w.MSH1()->horizontalHeader()->cursor().shape(), hooked ? Qt::PointingHandCursor : Qt::ArrowCursor);
        EXPECT_EQ(w.MSH1()->viewport()->cursor().shape(), Qt::ArrowCursor) << "the data rows keep the default";
        QEvent activate(QEvent::WindowActivate);
        // Sent directly, so the window's handling of activation is tested at once and without
        // waiting for the desktop to activate it.
        QCoreApplication::sendEvent(&w, &activate);
        EXPECT_EQ(t.wheelHook.hookedWindow(), hooked ? &w : nullptr) << hooked;
        // The focus starts in the search box, so finding it on the grid afterwards means the
        // pointer's entry moved it.
        w.ILSearch()->setFocus();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w.MSH1()->viewport(), &enter);
        // Compares focusWidget(), which names the focused child even when the window itself is not
        // the active one. With the setting off, the focus must stay in the search box.
        EXPECT_EQ(w.focusWidget() == w.MSH1(), hooked) << "the grid takes the focus under the pointer";
    }
}

} // namespace
