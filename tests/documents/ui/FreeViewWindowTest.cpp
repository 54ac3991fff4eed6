/*
 * Checks the window for the four free lines of a client's bill: what it shows on opening, how it
 * cleans and stores the lines, which lengths it refuses and where its preview opens. Text goes
 * from the boxes through a cleaning step either into a new cash_title row or into the preview
 * address, and the preview stores nothing. A window opened later reads the client's newest row, or
 * the defaults if there is none. The table lies in the central schema and not in the client
 * database, so the fixture removes its client's rows before and after each test.
 */
#include "documents/ui/FreeViewWindow.h"

#include "platform/InstallSettings.h"
#include "core/Recordset.h"
#include "shared/OperatorPages.h"
#include "shared/ServerScript.h"
#include "shared/TitleDialogs.h"
#include "support/Find.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/WindowLook.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using velto::test::find;

namespace {

// The bill lines window (the four lines every bill of the client carries).
class FreeViewWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"dornsystem.sql"_s);
        t.createClientDatabase();
        company = t.session.CompanyIndex;
        t.db.ExecuteSql(u"DELETE FROM dornsystem.cash_title WHERE prg_code = ?"_s, {company});
    }
    void TearDown() override
    {
        // gtest calls TearDown() even after a failed assert in SetUp(), so the connection is
        // checked again before the delete.
        if (t.connected())
            t.db.ExecuteSql(u"DELETE FROM dornsystem.cash_title WHERE prg_code = ?"_s, {company});
    }

    int billRows()
    {
        return t.db.QueryValue(u"SELECT COUNT(*) FROM dornsystem.cash_title WHERE prg_code = ?"_s, {company}).toInt();
    }
    // Applying adds a row and leaves the older ones, so the highest inx is the row that counts.
    QStringList newestRow()
    {
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT title1, title2, title3, title4 FROM dornsystem.cash_title WHERE prg_code = ?"
                           u" ORDER BY inx DESC LIMIT 1"_s,
                           {company}, rs);
        return {rs.text(0), rs.text(1), rs.text(2), rs.text(3)};
    }

    static QStringList boxes(const documents::FreeViewWindow& w)
    {
        QStringList out;
        for (int i = 0; i < 4; ++i)
            out << w.lineBox(i)->toPlainText();
        return out;
    }

    test::TestDatabase t;
    int company = 0;
};

TEST_F(FreeViewWindowTest, BillLinesStartWithTheDefaults)
{
    documents::FreeViewWindow dialog(t.ctx);
    EXPECT_EQ(boxes(dialog), shared::defaultBillLines());
    EXPECT_EQ(boxes(dialog).value(0), u"이용요금"_s);
    EXPECT_EQ(boxes(dialog).value(3), u""_s);
    // Showing the defaults writes nothing; a row comes only from applying.
    EXPECT_EQ(billRows(), 0);
}

TEST_F(FreeViewWindowTest, CaptionsBoxesAndButtonsStandApart)
{
    documents::FreeViewWindow dialog(t.ctx);
    dialog.show();
    // The names are joined into one string so that a failure prints which controls touch.
    EXPECT_EQ(test::touchingControls(dialog).join(u"; "_s).toStdString(), "");
}

TEST_F(FreeViewWindowTest, AppliedLinesAreStoredCleanedAndComeBack)
{
    {
        documents::FreeViewWindow dialog(t.ctx);
        dialog.lineBox(0)->setPlainText(u"관리비\n청구"_s);
        // Straight quotes and the ampersand are replaced by look-alike characters: ' by ’, " by ”
        // and & by ＆. Nothing turns them back on reading, so the second window shows the replaced
        // ones.
        dialog.lineBox(1)->setPlainText(u"고객's \"VIP\" & 가족"_s);
        dialog.lineBox(2)->setPlainText(u"감사합니다."_s);
        dialog.lineBox(3)->setPlainText(u"점검일: 3월 5일\n문의: 1600-0000"_s);
        find<QPushButton>(dialog, u"scrBTN_1"_s)->click();
        EXPECT_EQ(t.messages.texts(), QStringList{u"정상 적용하였습니다."_s});
        EXPECT_EQ(t.messages.entries().value(0).title, u"확인"_s);
    }
    EXPECT_EQ(billRows(), 1);
    EXPECT_EQ(newestRow(), (QStringList{u"관리비[줄넘김]청구"_s, u"고객’s ”VIP” ＆ 가족"_s, u"감사합니다."_s,
                                        u"점검일: 3월 5일[줄넘김]문의: 1600-0000"_s}));

    // Opened again: the notice comes back as two lines, a break in the other boxes as the marker.
    documents::FreeViewWindow again(t.ctx);
    EXPECT_EQ(boxes(again), (QStringList{u"관리비[줄넘김]청구"_s, u"고객’s ”VIP” ＆ 가족"_s, u"감사합니다."_s,
                                         u"점검일: 3월 5일\n문의: 1600-0000"_s}));
}

// Each line goes into a TEXT column of 65,535 bytes, counted as stored: a
// line break takes the marker's bytes. A line past it is refused naming its
// box, nothing is stored and every box keeps its text; the longest that fits is stored whole.
TEST_F(FreeViewWindowTest, ALinePastItsColumnAsStoredIsRefusedNamingItsBox)
{
    const QString tail = u"[줄넘김]"_s;
    struct Case
    {
        const char* name;
        int box;
        QString text;
        QString refusal; // empty: stored
        // Filled in for the accepted cases only; a refused case is compared with the row count and
        // box texts from before the click.
        QString stored = QString();
    };
    const QString bytes = u"은(는) 65535Byte(한글 21845자, 영문 65535자)까지 입력할 수 있습니다."_s;
    // A Hangul syllable takes 3 bytes in UTF-8 and the marker 11, two brackets and three
    // syllables. 21,846 syllables make 65,538 bytes, too many. 21,842 and a break make 65,526 + 11
    // = 65,537, also too many, though with a one-byte break they would fit. 21,845 make exactly
    // 65,535, and so do 21,841 with a break and one letter: 65,523 + 11 + 1.
    const Case cases[] = {
        {"21,846 Hangul", 1, QString(21846, u'가'), u"② 적용문구"_s + bytes},
        {"a break that the marker takes past the column", 3, QString(21842, u'가') + u"\n"_s, u"④ 공지사항"_s + bytes},
        {"21,845 Hangul", 0, QString(21845, u'가'), {}, QString(21845, u'가')},
        {"a break with its marker at the column",
         3,
         QString(21841, u'가') + u"\n"_s + u"a"_s,
         {},
         QString(21841, u'가') + tail + u"a"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        documents::FreeViewWindow dialog(t.ctx);
        dialog.lineBox(c.box)->setPlainText(c.text);
        // Read back from the boxes and not taken from c.text, so all four are compared after a
        // refusal, the untouched ones too.
        const QStringList typed = boxes(dialog);
        const int rows = billRows();
        t.messages.clear();
        find<QPushButton>(dialog, u"scrBTN_1"_s)->click();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(t.messages.texts(), QStringList{u"정상 적용하였습니다."_s});
            EXPECT_EQ(newestRow().value(c.box), c.stored);
            continue;
        }
        EXPECT_EQ(t.messages.texts(), QStringList{c.refusal});
        EXPECT_EQ(billRows(), rows);
        EXPECT_EQ(boxes(dialog), typed);
    }
}

TEST_F(FreeViewWindowTest, ApplyingTwiceKeepsBothRowsAndTheLaterCounts)
{
    documents::FreeViewWindow dialog(t.ctx);
    dialog.show();
    // The first apply stores the defaults unchanged, which gives the second one an older row to
    // win against.
    dialog.apply();
    dialog.lineBox(0)->setPlainText(u"회비"_s);
    dialog.lineBox(3)->clear(); // an empty box is stored as one blank
    dialog.apply();
    EXPECT_TRUE(dialog.isVisible()); // applying does not close the dialog
    EXPECT_EQ(t.messages.texts().size(), 2);
    EXPECT_EQ(billRows(), 2);
    EXPECT_EQ(newestRow().value(0), u"회비"_s);
    EXPECT_EQ(newestRow().value(3), u" "_s);

    // Another client's lines are never shown.
    t.db.ExecuteSql(u"INSERT INTO dornsystem.cash_title (prg_code, title1, title2, title3, title4)"
                    u" VALUES (?, '남의 것', ' ', ' ', ' ')"_s,
                    {company + 1000000});
    documents::FreeViewWindow again(t.ctx);
    EXPECT_EQ(again.lineBox(0)->toPlainText(), u"회비"_s);
    // TearDown() deletes the rows of the test's own client only, so this one has to be removed
    // here.
    t.db.ExecuteSql(u"DELETE FROM dornsystem.cash_title WHERE prg_code = ?"_s, {company + 1000000});
}

TEST_F(FreeViewWindowTest, PreviewSendsTheCleanedLinesAndStoresNothing)
{
    t.install.webBase = u"https://web.test"_s;
    // One minute before December: a date moved forward even slightly would put the wrong month
    // into the address.
    t.clock.set(QDateTime(QDate(2025, 11, 30), QTime(23, 59)));

    // The main window's browser shows the preview.
    QWebEngineView browser;
    documents::FreeViewWindow dialog(t.ctx, &browser);
    dialog.show();
    dialog.lineBox(1)->setPlainText(u"A'B \"C\" & D"_s);
    dialog.lineBox(3)->setPlainText(u"1줄\n2줄"_s);
    // The spy records only what is emitted after its creation, so it has to exist before the
    // click. value(0).value(0) below is the first argument of the first signal.
    QSignalSpy opened(&dialog, &documents::FreeViewWindow::previewOpened);
    find<QPushButton>(dialog, u"scrBTN_0"_s)->click();

    ASSERT_EQ(opened.count(), 1);
    // Boxes 0 and 2 were not touched and send their defaults; boxes 1 and 3 go out cleaned just as
    // they would be stored, with the break as the marker.
    const QStringList sent = {u"이용요금"_s, u"A’B ”C” ＆ D"_s, shared::defaultBillLines().value(2),
                              u"1줄[줄넘김]2줄"_s};
    EXPECT_EQ(opened.value(0).value(0).toString(),
              shared::billPreviewUrl(t.install, company, QDate(2025, 11, 30), sent));
    EXPECT_TRUE(opened.value(0).value(0).toString().contains(shared::UrlEncodeUtf8(u"2025년 11월"_s)))
        << "the month of the PC's date";
    EXPECT_EQ(browser.url(), QUrl(opened.value(0).value(0).toString()));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(billRows(), 0);
    EXPECT_TRUE(t.messages.entries().isEmpty());
}

TEST_F(FreeViewWindowTest, WithoutTheMainWindowsBrowserThePreviewOpensInTheDefaultOne)
{
    documents::FreeViewWindow dialog(t.ctx);
    dialog.show();
    find<QPushButton>(dialog, u"scrBTN_0"_s)->click();
    // With no browser given, the page goes to xdg-open through the recorded program starts, so no
    // real browser is launched.
    ASSERT_EQ(t.starts.starts.size(), 1);
    EXPECT_EQ(t.starts.starts[0].program, u"xdg-open"_s);
    const QString url = t.starts.starts[0].args.value(0);
    EXPECT_TRUE(url.contains(u"/bill"_s) || url.startsWith(t.install.webBase)) << url.toStdString();
    EXPECT_TRUE(t.messages.entries().isEmpty());

    // A desktop with no program for pages: the user hears it, the page named.
    t.starts.answer = platform::StartResult::Failed;
    find<QPushButton>(dialog, u"scrBTN_0"_s)->click();
    ASSERT_EQ(t.messages.entries().size(), 1);
    EXPECT_EQ(t.messages.lastText(), u"이 파일이나 주소를 열 프로그램을 찾지 못했습니다.\n"_s + url);
}

} // namespace
