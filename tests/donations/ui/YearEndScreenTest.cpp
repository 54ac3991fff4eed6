/*
 * Tests the year-end screen from opening a run to writing the workbook. openRun checks the run's
 * receipt code and loads its donors into a tick list; exclusions and the number filter then take
 * ticks away, the summary follows the ticks, and makeFile exports what is still ticked. Loading
 * hands control back to the event loop on the way, so the screen has to refuse commands until the
 * list is complete. Each case has its own database object and seed, but the regulation catalogue
 * is shared, so rows added there are taken out again.
 */
#include "donations/ui/YearEndScreen.h"

#include "platform/Cp949.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ui/CheckList.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "support/ColumnChoiceDriver.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/TestEnvironment.h"
#include "../yearend/YearEndSeed.h"
#include "donations/yearend/YearEndDonors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::donations;
using test::find;

namespace {

class YearEndScreenTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(t.connected()); }

    // Ten donors of run 31 with receipt code 40; donor k gives k × 100.
    void tenDonors(const QString& code = u"40"_s)
    {
        // The ten gifts of 100 to 1,000 add up to 5,500, from which the summaries in the cases
        // below can be worked out.
        seed.run(31, u"20241231"_s, code);
        for (int k = 1; k <= 10; ++k) {
            test::YearEndSeed::Donor d;
            d.memberKey = k;
            d.name = u"기부자"_s + QString::number(k);
            // Odd donors get thirteen plain digits, for instance 8001011234501 for donor 1. Even
            // donors get a hyphenated number, which the number filter treats differently.
            d.jumin = k % 2 ? u"80010112345%1"_s.arg(k, 2, 10, QChar(u'0')) : u"800101-12345"_s;
            // k % 9 + 1 stays between 1 and 9, so the fixed zero before it gives a valid month:
            // donor 8 falls in month 9, donor 9 in month 1.
            d.gifts = {{u"24-0%1-01"_s.arg(k % 9 + 1), k * 100}};
            seed.donor(31, d);
        }
    }
    platform::CheckList* list(YearEndScreen& s) { return find<platform::CheckList>(s, u"pv1"_s); }
    QString summary(YearEndScreen& s) { return find<QLabel>(s, u"spp5"_s)->text(); }

    test::TestDatabase t;
    // The seed is built on the database, so the database has to be declared first.
    test::YearEndSeed seed{t};
};

TEST_F(YearEndScreenTest, OpeningTakesOnlyTheSupportedCodes)
{
    struct Case
    {
        QString code;
        bool opens;
    };
    // The trailing blank decides the first case: 10 without it is an accepted code, and the code
    // is not trimmed before the comparison.
    const QList<Case> cases = {{u"10 "_s, false}, {u"50"_s, false}, {u"30"_s, true}, {u"31"_s, true}};
    qlonglong run = 40;
    for (const Case& c : cases) {
        seed.run(++run, u"20240315"_s, c.code);
        // The last argument moves with the run, 410 for run 41 and 420 for run 42, to keep the
        // donors of the runs apart.
        seed.manyDonors(run, 3, run * 10);
        YearEndScreen screen(t.ctx);
        screen.show();
        // The message log runs on through the loop, so each turn compares with the count it
        // started from.
        const int before = static_cast<int>(t.messages.entries().size());
        screen.openRun(u"00000000"_s + QString::number(run));
        // The screen was shown before openRun, so a refused code must have hidden it again.
        EXPECT_EQ(screen.isVisible(), c.opens) << c.code.toStdString();
        if (c.opens) {
            EXPECT_EQ(t.messages.entries().size(), before);
            EXPECT_EQ(list(screen)->ListCount(), 3);
            auto* date = find<QDateEdit>(screen, u"DT1"_s);
            // Minimum and maximum are both the run's own day, which leaves the date box a single
            // possible value.
            EXPECT_EQ(date->minimumDate(), QDate(2024, 3, 15));
            EXPECT_EQ(date->maximumDate(), QDate(2024, 3, 15));
            date->setDate(QDate(2024, 4, 1));
            EXPECT_EQ(date->date(), QDate(2024, 3, 15)) << "the file date never leaves rep_day";
            // The three gifts are 1,000, 1,001 and 1,002, which make 3,003.
            EXPECT_EQ(summary(screen), u"신청금액 : ( 3,003 원)  / 신청건수 : ( 3 건)"_s);
        } else {
            ASSERT_EQ(t.messages.entries().size(), before + 1);
            EXPECT_EQ(t.messages.entries().last().text, QString::fromUtf16(kYearEndCodeRefused));
            EXPECT_EQ(t.messages.entries().last().title, platform::MessageBox::programTitle());
        }
    }
}

TEST_F(YearEndScreenTest, MissingRunRowLeavesAnEmptyScreenThatCancelReloads)
{
    // Seeds donors for a run that has no row of its own.
    seed.manyDonors(77, 2);
    YearEndScreen screen(t.ctx);
    screen.show();
    screen.openRun(u"0000000077"_s);
    EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(kYearEndNoRun));
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(list(screen)->ListCount(), 0);
    // The single entry is the prompt; opening stopped before the legal basis codes were read.
    EXPECT_EQ(find<QComboBox>(screen, u"Combo_ordinance"_s)->count(), 1) << "the codes are not loaded";
    EXPECT_EQ(summary(screen), QString::fromUtf16(kYearEndSummaryBlank));
    // The run number was kept although its row is missing, so the donors can still be read by it.
    screen.loadDonors();
    EXPECT_EQ(list(screen)->ListCount(), 2);
}

// Each menu button and its key run their own step: 파일 생성 (F1) the file's checks, 취소 (F5) a new read of the
// donors, 이전화면 (F6) the close.
TEST_F(YearEndScreenTest, EachMenuButtonAndItsKeyRunTheirStep)
{
    const auto press = [](YearEndScreen& screen, int button, Qt::Key key, bool byKey) {
        if (byKey) {
            // The keys reach a screen that holds the focus.
            screen.setFocus();
            QTest::keyClick(&screen, key);
        } else {
            find<QPushButton>(screen, u"scrmenu_"_s + QString::number(button))->click();
        }
    };
    seed.run(77, u"20241231"_s, u"40"_s);
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "keys" : "buttons");
        // Both turns add to the same run: the first lists two donors and adds one, the second
        // starts with five. The offsets differ so that each call brings new donors, and the count
        // is taken from the list instead of being written down.
        seed.manyDonors(77, 2, byKey ? 100 : 0);
        YearEndScreen screen(t.ctx);
        screen.show();
        screen.activateWindow();
        // Key events depend on the focus, and a widget gets that only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        screen.openRun(u"0000000077"_s);
        const qsizetype listed = list(screen)->ListCount();

        // Unticks every row, so that making the file ends at its refusal instead of going on to a
        // confirmation and a file dialog.
        find<QCheckBox>(screen, u"Check1"_s)->click();
        ASSERT_EQ(screen.tickedCount(), 0);
        t.messages.clear();
        press(screen, 0, Qt::Key_F1, byKey);
        EXPECT_EQ(t.messages.texts(), QStringList{QString::fromUtf16(kYearEndNoneTicked)});

        // Added after the list was loaded, so the donor can appear only if the step really reads
        // the table again.
        seed.manyDonors(77, 1, byKey ? 300 : 200);
        press(screen, 1, Qt::Key_F5, byKey);
        EXPECT_EQ(list(screen)->ListCount(), listed + 1);
        EXPECT_TRUE(screen.isVisible());

        press(screen, 2, Qt::Key_F6, byKey);
        EXPECT_FALSE(screen.isVisible());
    }
}

TEST_F(YearEndScreenTest, ALoadThatFailsSaysSoBeforeTheProgramEnds)
{
    tenDonors();
    YearEndScreen screen(t.ctx);
    screen.show();
    screen.openRun(u"0000000031"_s);
    ASSERT_EQ(list(screen)->ListCount(), 10);
    const QString client = t.session.clientDatabase();
    // Renaming makes the donor query fail and, unlike dropping, allows the table to be put back
    // with its rows.
    t.db.ExecuteSql(u"RENAME TABLE "_s + client + u".giftsubbill TO "_s + client + u".giftsubbill_gone"_s);
    EXPECT_PROGRAM_ENDS(screen.loadDonors());
    // Put back before the assertions, since a fatal one would leave the case and the table under
    // its other name.
    t.db.ExecuteSql(u"RENAME TABLE "_s + client + u".giftsubbill_gone TO "_s + client + u".giftsubbill"_s);
    const QStringList texts = t.messages.texts();
    ASSERT_GE(texts.size(), 2);
    // The database layer reports the failed query first, then the screen adds its own message, so
    // this is the last but one.
    EXPECT_TRUE(texts[texts.size() - 2].startsWith(u"데이타베이스 연결에 실패 하였습니다."_s));
    EXPECT_EQ(texts.last(),
              u"데이터 로드에 실패 하였습니다.(인터넷연결 상태를 확인하여 주십시오.)\r\n\r\n프로그램을 종료 합니다."_s);
}

TEST_F(YearEndScreenTest, MakeFileRefusesAndConfirmsTheTickedCount)
{
    tenDonors();
    // Remembers the highest key so that the cleanup removes only rows added after it, even if
    // others carry the same codes. COALESCE turns the NULL of an empty table into 0.
    const int first =
        t.db.QueryValue(u"SELECT COALESCE(MAX(dr_inx), 0) FROM dornsystem.donation_regulations"_s).toInt();
    t.db.ExecuteSql(u"INSERT INTO dornsystem.donation_regulations (dr_law_code, dr_lawtxt) VALUES "
                    u"('YEA', '첫 법령'), ('YEB', '둘째 법령')"_s);
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.clientDb
                    + u".comboload (combodivide, combotext, combodata) VALUES ('lawcode', 'YEB | 둘째 법령', '0')"_s);
    YearEndScreen screen(t.ctx);
    screen.openRun(u"0000000031"_s);
    // The screen has copied the codes into its list by now. Deleting here, ahead of the checks,
    // clears the shared table whatever they find.
    t.db.ExecuteSql(u"DELETE FROM dornsystem.donation_regulations WHERE dr_inx > ? AND dr_law_code IN ('YEA', 'YEB')"_s,
                    {first});
    auto* code = find<QComboBox>(screen, u"Combo_ordinance"_s);
    EXPECT_EQ(code->currentText(), u"YEB"_s) << "the client's stored code";
    auto* kind = find<QComboBox>(screen, u"Combo_mkdiv"_s);

    // Entry 0 carries no code, and the file kind still preselected needs one.
    code->setCurrentIndex(0);
    screen.makeFile();
    EXPECT_EQ(t.messages.lastText(), yearEndNoCodeText());

    // The keep-copy list goes on without a code; three ticked rows are announced as three.
    kind->setCurrentIndex(2);
    find<QCheckBox>(screen, u"Check1"_s)->setChecked(false);
    EXPECT_EQ(summary(screen), u"신청금액 : ( 0 원)  / 신청건수 : ( 0 건)"_s);
    screen.makeFile();
    EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(kYearEndNoneTicked));
    // The list runs by payer number downwards, so rows 0, 4 and 9 are donors 10, 6 and 1: 1,000 +
    // 600 + 100 = 1,700.
    for (int r : {0, 4, 9})
        list(screen)->setSelected(r, true);
    EXPECT_EQ(summary(screen), u"신청금액 : ( 1,700 원)  / 신청건수 : ( 3 건)"_s);
    // Declining ends the command at the confirmation, so no column choice or file name has to be
    // prepared.
    t.messages.answerNo();
    screen.makeFile();
    EXPECT_EQ(t.messages.lastText(), yearEndConfirmText(YearEndFileKind::KeepCopy, 3));
}

TEST_F(YearEndScreenTest, ExclusionsAndTheNumberFilterDriveTheSummary)
{
    tenDonors();
    YearEndScreen screen(t.ctx);
    // The run number is accepted without leading zeros too.
    screen.openRun(u"31"_s);
    ASSERT_EQ(list(screen)->ListCount(), 10);
    auto* criterion = find<QComboBox>(screen, u"cbo1_0"_s);
    auto* search = find<QLineEdit>(screen, u"search"_s);
    EXPECT_EQ(criterion->currentText(), u"제외않함"_s);

    criterion->setCurrentIndex(YearEndAmountAtLeast);
    // Not a plain number, so the exclusion is refused and all ten ticks stay.
    search->setText(u"1만"_s);
    find<QPushButton>(screen, u"btnUnCheck"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"잘못된 제외금액입니다."_s);
    EXPECT_EQ(screen.tickedCount(), 10);

    // The limit is cut to 800, which unticks 800, 900 and 1,000: 5,500 - 2,700 = 2,800 with seven
    // rows left. Without the cut, donor 8 would have kept its tick.
    search->setText(u"800.5"_s);
    find<QPushButton>(screen, u"btnUnCheck"_s)->click();
    EXPECT_EQ(summary(screen), u"신청금액 : ( 2,800 원)  / 신청건수 : ( 7 건)"_s);

    // Works on the ticks the exclusion left. Donors 2, 4 and 6 lose theirs, and 100 + 300 + 500 +
    // 700 = 1,600 remains.
    find<QRadioButton>(screen, u"Option2_2"_s)->click();
    EXPECT_EQ(summary(screen), u"신청금액 : ( 1,600 원)  / 신청건수 : ( 4 건)"_s) << "hyphenated numbers unticked";
    find<QRadioButton>(screen, u"Option2_0"_s)->click();
    EXPECT_EQ(screen.tickedCount(), 4) << "전체 ticks nothing again";
    screen.loadDonors();
    EXPECT_EQ(screen.tickedCount(), 10) << "취소 ticks every row again";
}

TEST_F(YearEndScreenTest, NoFileAndNoSecondLoadWhileTheListLoads)
{
    seed.run(31, u"20241231"_s, u"40"_s);
    // More than a hundred rows, because the loader yields after each full hundred and the timer
    // can fire only at such a point.
    seed.manyDonors(31, 250);
    YearEndScreen screen(t.ctx);
    int calls = 0;
    // Queued before openRun, so it fires inside the load. Both commands are therefore given while
    // rows are still being added.
    QTimer::singleShot(0, &screen, [&] {
        ++calls;
        EXPECT_TRUE(screen.loading());
        screen.makeFile();
        screen.loadDonors();
    });
    screen.openRun(u"31"_s);
    // openRun does not return to the event loop of its caller, so a call counted here can only
    // have come from within the load.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t.messages.entries().isEmpty()) << "the make-file command did not run on the half-filled list";
    // A second load let in halfway would have disturbed this count.
    EXPECT_EQ(list(screen)->ListCount(), 250);
}

TEST_F(YearEndScreenTest, TheYearEndWorkbookHoldsOnlyTheTickedDonors)
{
    tenDonors();
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.clientDb
                    + u".comboload (combodivide, combotext, combodata) VALUES ('lawcode', 'ZZZ | x', '0')"_s);
    const QString folder = test::tempFolder();
    t.session.ExcelFolder = platform::joinPath(folder, u"dornsystem"_s);
    t.session.AppFolder = QDir::currentPath();
    const QString saved = platform::joinPath(folder, u"yearend.xls"_s);

    YearEndScreen screen(t.ctx);
    screen.openRun(u"31"_s);
    auto* code = find<QComboBox>(screen, u"Combo_ordinance"_s);
    // Adds the code to the list by hand, so the case needs no row in the shared catalogue.
    code->addItem(u"ZZZ"_s, 0);
    code->setCurrentIndex(code->count() - 1);
    find<QComboBox>(screen, u"cbo1_0"_s)->setCurrentIndex(YearEndName);
    find<QLineEdit>(screen, u"search"_s)->setText(u"기부자1"_s); // 기부자1 and 기부자10
    find<QPushButton>(screen, u"btnUnCheck"_s)->click();
    // The name is matched as a part of the text, so 기부자1 takes out donors 1 and 10 and eight stay.
    ASSERT_EQ(screen.tickedCount(), 8);

    t.fileDialogs.answer(saved);
    // Answers are used in the order the questions come, so the confirmation has to be queued
    // first.
    t.messages.answerYes(); // the confirmation
    t.messages.answerNo();  // do not open the file
    test::ColumnChoiceDriver driver;
    screen.makeFile();
    EXPECT_TRUE(t.messages.texts().contains(yearEndConfirmText(YearEndFileKind::YearEndForm, 8)));
    EXPECT_EQ(screen.lastSheet().rows.size(), 8);
    const QString text = platform::Cp949::decode(test::readFile(saved));
    EXPECT_TRUE(text.contains(u"기부자2"_s));
    EXPECT_TRUE(text.contains(u"ZZZ"_s));
    // The opening bracket of the closing tag marks the end of the cell, so this looks for donor 1
    // exactly and not for any name that begins like it.
    EXPECT_FALSE(text.contains(u"기부자1<"_s));
    EXPECT_FALSE(text.contains(u"기부자10"_s));
}

} // namespace
