/*
 * Takes the tax invoice Excel screen through its choices of source, method, branch and dates, and
 * checks grids, labels and the exported workbook. The fixture seeds two members and three postings
 * under a fixed clock. In the first test a search fills the upper grid with collections, one of
 * its rows is loaded into the lower grid, and the toolbar button writes that grid to an .xls file,
 * which is read back with freexl. The second test covers scheduled amounts, where the lower grid
 * is filled directly, and a client without the receipt code the screen looks for.
 */
#include "documents/ui/EtaxExcelScreen.h"

#include "platform/ui/FlexGrid.h"
#include "core/SessionState.h"
#include "export/MemberColumns.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/Grids.h"
#include "support/TestEnvironment.h"
#include "../etax/EtaxSeed.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>

#include <gtest/gtest.h>

#include <freexl.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

class EtaxExcelScreenTest : public ::testing::Test
{
protected:
    // The member columns are built into the session before any test opens a screen. The check is
    // an EXPECT because gtest's ASSERT macros return from the function, which a constructor does
    // not allow.
    EtaxExcelScreenTest()
    {
        t.clock.set(QDateTime(QDate(2026, 3, 20), QTime(14, 30, 5)));
        exporting::MemberColumnSources src;
        src.accountTitle = u"벨토관리비"_s;
        EXPECT_TRUE(exporting::BuildMemberColumns(t.session, src).ok());
        seed.member({.inx = 1});
        // The company number begins with a zero, which would be lost if any step from grid to
        // workbook treated it as a number.
        seed.member({.inx = 2, .branch = 1, .companyNumber = u"0123456789"_s});
        seed.posting(1, u"1"_s, 11000, u"26-03-05"_s);
        seed.posting(1, u"1"_s, 2000, u"26-03-05"_s, u"3"_s, u"카드"_s);
        seed.posting(2, u"1"_s, 10000, u"26-03-06"_s);
    }

    // Shows the screen as well as creating it: Qt reports each child of an unshown window as not
    // visible, so the check for a hidden grid would otherwise pass for nothing.
    std::unique_ptr<documents::EtaxExcelScreen> open()
    {
        auto screen = std::make_unique<documents::EtaxExcelScreen>(t.ctx);
        screen->show();
        return screen;
    }
    QComboBox* combo(QWidget* w, const char* name) { return find<QComboBox>(w, QString::fromLatin1(name)); }

    test::TestDatabase t;
    test::EtaxSeed seed{t};
};

TEST_F(EtaxExcelScreenTest, SummaryThenRowsThenTheWorkbook)
{
    auto w = open();
    EXPECT_TRUE(t.messages.texts().isEmpty());
    EXPECT_EQ(find<QDateEdit>(w.get(), u"DT1_0"_s)->date(), QDate(2026, 3, 1));
    EXPECT_EQ(combo(w.get(), "Combo4")->currentText(), u"청구"_s);
    EXPECT_TRUE(
        find<QPlainTextEdit>(w.get(), u"Text3"_s)->toPlainText().startsWith(u"※ 사용방법 안내\n1. 엑셀을 이용하여"_s));
    combo(w.get(), "Combo1")->setCurrentIndex(1);
    find<QPushButton>(w.get(), u"scrBTN_0"_s)->click();
    auto* msh1 = find<platform::FlexGrid>(w.get(), u"MSH1"_s);
    auto* msh2 = find<platform::FlexGrid>(w.get(), u"MSH2"_s);
    EXPECT_EQ(find<QLabel>(w.get(), u"rtnSearch"_s)->text(), u"3 건"_s);
    // Newest day first, one row for each posting: the one of 6 March stands above the two of 5
    // March.
    EXPECT_EQ(test::column(*msh1, 0), (QStringList{u"26-03-06"_s, u"26-03-05"_s, u"26-03-05"_s}));

    // A change of method or dates keeps the grids; another branch clears them.
    combo(w.get(), "Combo3")->setCurrentIndex(1);
    find<QDateEdit>(w.get(), u"DT1_1"_s)->setDate(QDate(2026, 3, 10));
    // Still the heading and three rows, although the method and the end date have changed since
    // the search.
    EXPECT_EQ(msh1->Rows(), 4);

    // Row 1 is 6 March, which has a single posting, that of member 2. The detail count is
    // therefore 1, and row 1 of the lower grid carries that member's company number.
    msh1->setRow(1);
    w->loadIssuePaid(1);
    EXPECT_EQ(find<QLabel>(w.get(), u"Label8"_s)->text(), u"[26-03-06] 수금 상세내역"_s);
    EXPECT_EQ(find<QLabel>(w.get(), u"rtnSearch2"_s)->text(), u"1 건 "_s);
    EXPECT_EQ(msh2->Cols(), 59);
    EXPECT_EQ(msh2->TextMatrix(1, 10), u"0123456789"_s);
    // The box that held the usage notes now shows the query behind the detail list.
    EXPECT_TRUE(find<QPlainTextEdit>(w.get(), u"Text3"_s)->toPlainText().startsWith(u"SELECT '01' AS"_s));

    const QString path = test::tempFolder() + u"/upload.xls"_s;
    // Both answers must be ready before the click: the path for the save dialog, and no to opening
    // the finished file.
    t.fileDialogs.answer(path);
    t.messages.answerNo();
    find<QToolButton>(w.get(), u"imgSubmnu_2"_s)->click();
    EXPECT_EQ(t.messages.texts().value(0),
              u"총 1건 중 1건의 엑셀파일 생성을 완료했습니다.\r\n엑셀파일을 열어보시겠습니까?\r\n"_s);
    const void* xls = nullptr;
    ASSERT_EQ(freexl_open(QFile::encodeName(path).constData(), &xls), FREEXL_OK);
    ASSERT_EQ(freexl_select_active_worksheet(xls, 0), FREEXL_OK);
    FreeXL_CellValue v;
    // freexl counts rows and columns from 0, so the titles are in the sixth row of the sheet and
    // the first data row follows.
    ASSERT_EQ(freexl_get_cell_value(xls, 5, 0, &v), FREEXL_OK);
    EXPECT_EQ(QString::fromUtf8(v.value.text_value), u"전자세금계산서종류"_s);
    ASSERT_EQ(freexl_get_cell_value(xls, 6, 10, &v), FREEXL_OK);
    // A shared string cell, not a number, is what keeps the leading zero.
    EXPECT_EQ(v.type, FREEXL_CELL_SST_TEXT);
    EXPECT_EQ(QString::fromUtf8(v.value.text_value), u"0123456789"_s);
    freexl_close(xls);

    combo(w.get(), "cbo1_1")->setCurrentIndex(2); // 부산지사
    EXPECT_EQ(find<QLabel>(w.get(), u"rtnSearch"_s)->text(), u"건"_s);
    EXPECT_TRUE(msh1->TextMatrix(0, 0).isEmpty());

    // No titles: the export answers no workbook.
    t.messages.clear();
    find<QToolButton>(w.get(), u"imgSubmnu_2"_s)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"Excel파일 생성이 중단 또는 실패했습니다. 다시 시도해주십시오."_s});
}

TEST_F(EtaxExcelScreenTest, ScheduledAmountsAndTrusBillAndAMissingCode)
{
    auto w = open();
    combo(w.get(), "Combo1")->setCurrentIndex(2);
    EXPECT_EQ(combo(w.get(), "Combo5")->currentText(), u"정상"_s);
    EXPECT_EQ(find<QLabel>(w.get(), u"Label4_2"_s)->text(), u"발 행 대 상"_s);
    EXPECT_FALSE(find<platform::FlexGrid>(w.get(), u"MSH1"_s)->isVisible());
    combo(w.get(), "Combo2")->setCurrentIndex(1);
    find<QPushButton>(w.get(), u"scrBTN_0"_s)->click();
    auto* msh2 = find<platform::FlexGrid>(w.get(), u"MSH2"_s);
    // Scheduled amounts list members and not postings: two rows for the two seeded members,
    // although there are three postings.
    EXPECT_EQ(find<QLabel>(w.get(), u"rtnSearch"_s)->text(), u"2 건 "_s);
    EXPECT_EQ(msh2->TextMatrix(0, 0), u"과세유형"_s);
    EXPECT_EQ(msh2->TextMatrix(1, 22), u"C"_s);

    // Choosing another format clears the grid at once, titles included, so rows of the former
    // format cannot be taken for the new one.
    combo(w.get(), "Combo2")->setCurrentIndex(2);
    EXPECT_TRUE(msh2->TextMatrix(0, 0).isEmpty());
    find<QPushButton>(w.get(), u"scrBTN_0"_s)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"금결원_TrusBill은 준비중 입니다."_s});

    // The screen looks for this receipt code when it opens, so a second screen is needed to see
    // the warning. It stays usable, and its search finds no rows.
    t.db.ExecuteSql(u"DELETE FROM "_s + seed.client + u".comboload WHERE combotext = '세금계산서'"_s);
    t.messages.clear();
    auto again = open();
    EXPECT_EQ(t.messages.texts(), QStringList{u"영수처리방식에 \"세금계산서\" 이 없습니다."_s});
    combo(again.get(), "Combo1")->setCurrentIndex(2);
    find<QPushButton>(again.get(), u"scrBTN_0"_s)->click();
    EXPECT_EQ(find<QLabel>(again.get(), u"rtnSearch"_s)->text(), u"0 건 "_s);
}

} // namespace
