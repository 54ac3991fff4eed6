/*
 * Drives the bulk file window and the amount workbook dialog through their widgets, against a real
 * client database and a local HTTP peer. The fixture prepares the session, builds the window and
 * keeps its grid. The tests queue an answer for the file dialog, click the open button, inspect
 * the state and grid, then click the apply button. File dialogs, messages and program starts are
 * recorded by the test context, so the tests read from there what the user would have seen.
 */
#include "bulkmembers/bulkfile/ui/BulkFileWindow.h"

#include "platform/Paths.h"
#include "platform/ui/FlexGrid.h"
#include "core/Database.h"
#include "support/Find.h"
#include "support/Peers.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "bulkmembers/bulkfile/VlxBulkFile.h"
#include "bulkmembers/bulkfile/ui/VlxLoadWindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkmembers;
using platform::joinPath;
using test::find;

namespace {

// Builds a registration line of 42 fields that passes the checks when the bank is "004"; "x" gives
// a bank code finding. Field 0 stays empty because that is where findings stand when the file is
// written back.
QStringList registration(const QString& ext, const QString& bank)
{
    QStringList f(42);
    f[1] = ext, f[5] = u"1"_s, f[6] = u"1"_s, f[7] = bank, f[8] = u"123"_s, f[9] = u"홍"_s, f[11] = u"2024-05"_s;
    f[12] = u"5"_s, f[13] = u"5"_s, f[16] = u"1"_s, f[17] = u"1000"_s, f[27] = u"홍"_s;
    return f;
}

class BulkFileWindowTest : public ::testing::Test
{
protected:
    // A failed connection ends the set-up, and the test body is then not run, so the tests may
    // rely on window and grid being set. The session is filled before the window is built, so its
    // constructor already sees these values.
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        clientDb = u"kelt_"_s + t.createClientDatabase();
        t.session.TransferMode = u"1"_s;
        t.session.CompanyName = u"벨토시험"_s;
        t.session.CashReceiptUse = u"0"_s;
        t.session.AppFolder = t.folder;
        window = std::make_unique<BulkFileWindow>(t.ctx);
        window->resize(1000, 600);
        grid = find<platform::FlexGrid>(*window, u"MSH1"_s);
    }

    // Writes the lines in the file's own encoding to the temporary folder and returns the path,
    // ready to be queued as a file dialog answer.
    QString vlx(const QString& name, const QStringList& lines)
    {
        const QString path = QDir(test::tempFolder()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(encodeVlxLines(lines));
        return path;
    }

    // Declared before the window and therefore destroyed after it, since the window is built on
    // this context. The grid pointer is borrowed from the window and is valid only as long as the
    // window lives.
    test::TestDatabase t;
    QString clientDb;
    std::unique_ptr<BulkFileWindow> window;
    platform::FlexGrid* grid = nullptr;
};

} // namespace

TEST_F(BulkFileWindowTest, ReadsShowsFindingsFirstAndWritesThemBack)
{
    const auto peer = test::Peer::startHttp();
    // Set after the fixture has built the window, so the address has to be taken from the context
    // when a request is made.
    t.install.webBase = peer->baseUrl();
    // isVisibleTo judges the button relative to its window, which itself is never shown in this
    // test.
    EXPECT_FALSE(find<QPushButton>(*window, u"scrmenu_3"_s)->isVisibleTo(window.get()));

    // A name with another extension is refused with a message. The recorded request also shows the
    // folder and title the dialog was opened with.
    t.fileDialogs.answer(u"/tmp/members.txt"_s);
    find<QPushButton>(*window, u"vlxopen"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"VeltoCMS 일괄등록/변경 파일(*.VLX)을 선택 하십시오."_s);
    ASSERT_EQ(t.fileDialogs.requests.size(), 1);
    EXPECT_EQ(t.fileDialogs.requests[0].folder, joinPath(t.folder, u"expexcel/data"_s));
    EXPECT_EQ(t.fileDialogs.requests[0].title, u"VeltoCMS 일괄등록/변경 파일 열기"_s);

    const QString path = vlx(u"reg.VLX"_s, {vlxHeader(VlxKind::Registration), u"recCount=2"_s,
                                            registration(u"GOOD"_s, u"004"_s).join(u"[S]"_s),
                                            registration(u"BAD"_s, u"x"_s).join(u"[S]"_s)});
    t.fileDialogs.answer(path);
    find<QPushButton>(*window, u"vlxopen"_s)->click();
    ASSERT_EQ(window->state().recordCount, 2) << t.messages.lastText().toStdString();
    EXPECT_EQ(find<QLineEdit>(*window, u"inidta_0"_s)->text(), path);
    // One title row plus the two records.
    ASSERT_EQ(grid->Rows(), 3);
    const int check = registrationGridCheckColumn(window->state().switches);
    EXPECT_EQ(grid->TextMatrix(0, check), u"검증결과"_s);
    // BAD is the second record of the file but stands in the first data row: records with findings
    // are shown first.
    EXPECT_EQ(grid->TextMatrix(1, 0), u"BAD"_s);
    EXPECT_EQ(grid->TextMatrix(1, check), u"은행코드오류,"_s);
    EXPECT_EQ(window->state().errorCount, 1);
    EXPECT_EQ(peer->requests().size(), 1);

    // A header click sorts ascending, the next one descending.
    window->sortByHeader(0);
    EXPECT_EQ(grid->TextMatrix(1, 0), u"BAD"_s);
    // BAD was on top before any sorting, so only this second click, which brings GOOD up, proves
    // that the order really changes.
    window->sortByHeader(0);
    EXPECT_EQ(grid->TextMatrix(1, 0), u"GOOD"_s);

    // Taken before the click, because the check at the end needs the name of the staging table
    // after the run has dropped it.
    const QString staging = window->state().stagingId;
    find<QPushButton>(*window, u"scrmenu_0"_s)->click();
    EXPECT_EQ(t.messages.lastText(),
              path + u"에 오류정보를 저장 하였습니다.\r\n\r\n엑셀 일괄등록은 오류가 있을경우 처리 하지 않습니다. "_s);
    const auto lines = readVlxLines(path);
    ASSERT_TRUE(lines.ok());
    // Two heading lines and two records. The file keeps its own order, GOOD before BAD, whatever
    // the grid shows, and each finding stands in front of its record.
    ASSERT_EQ(lines->size(), 4);
    EXPECT_TRUE(lines->at(2).startsWith(u"[S]GOOD[S]"_s));
    EXPECT_TRUE(lines->at(3).startsWith(u"은행코드오류,[S]BAD[S]"_s));
    EXPECT_EQ(grid->Cols(), 7);
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_NAME = ?"_s,
                              {QString(u"back_"_s + staging)})
                  .toInt(),
              0);
    // Spent: a second click does nothing.
    const auto shown = t.messages.entries().size();
    find<QPushButton>(*window, u"scrmenu_0"_s)->click();
    EXPECT_EQ(t.messages.entries().size(), shown);
}

TEST_F(BulkFileWindowTest, AmountWorkbookDialog)
{
    QDir().mkpath(joinPath(t.folder, u"expexcel"_s));
    {
        // The client has no members yet, so the dialog finds nothing to change and must not start
        // a program.
        VlxLoadWindow dialog(t.ctx);
        find<QPushButton>(dialog, u"scrBTN_0"_s)->click();
        EXPECT_EQ(t.messages.lastText(), u"변경대상을 찾을 수 없습니다."_s);
        EXPECT_TRUE(t.starts.starts.isEmpty());
    }
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb + u".member_user (member_inx, ext_key, username) VALUES (1, 'K', ?)"_s,
                    {u"가"_s});
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                    + u".user_item (ui_perinx, ui_name, ui_pay, ui_cnt) VALUES (1, 'i', 5, 1)"_s);
    const QString workbook = joinPath(t.folder, u"expexcel"_s, u"edituser.xls"_s);
    // Opening for writing creates an empty workbook, and the temporary object closes it again at
    // the end of the statement.
    QFile(workbook).open(QIODevice::WriteOnly);
    VlxLoadWindow dialog(t.ctx);
    // This choice leads to the list headed option=01, the one that carries only members with an
    // ext_key. Member 1 therefore needs its key 'K' to appear.
    find<QRadioButton>(dialog, u"Option2_1"_s)->setChecked(true);
    find<QPushButton>(dialog, u"scrBTN_0"_s)->click();
    ASSERT_EQ(t.starts.starts.size(), 1);
    EXPECT_EQ(t.starts.starts[0].args.last(), workbook);
    QFile setting2(joinPath(t.folder, u"expexcel"_s, u"setting2.ini"_s));
    ASSERT_TRUE(setting2.open(QIODevice::ReadOnly));
    // The bytes B0 A1 are 가 in CP949, so this also fixes the encoding of the member list.
    EXPECT_EQ(setting2.readAll(), QByteArray("[privatecode]\r\noption=01\r\n1[S]K[S]\xB0\xA1[S][S]i[S][S]5[S]1\r\n"));
}

// A change whose script answer broke after the request went out: the screen
// says the outcome is not known and forgets the file; the same file opened
// and applied again is told so once more, and the script is not asked again.
TEST_F(BulkFileWindowTest, AChangeWhoseAnswerBrokeIsHeld)
{
    const auto peer = test::Peer::startHttp({u"--drop-after"_s, u"3"_s});
    t.install.webBase = peer->baseUrl();
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                    + u".member_user (member_inx, ext_key, username, `remove`) VALUES (11, 'K1', '가', '1')"_s);
    // The record begins with 11, the member_inx inserted above.
    const QString path = vlx(
        u"change.vlx"_s, {vlxHeader(VlxKind::Change), u"recCount=1"_s, u"expKey=1"_s, u"11[S]품목[S]월[S]1[S]9[S]9"_s});
    const QString held = u"서버의 응답이 없어 일괄 변경 작업의 결과를 확인할 수 없습니다.\r\n\r\n"
                         u"이중 처리를 막기 위해 이 파일은 다시 적용하지 않습니다.\r\n"
                         u"도른Kelt 고객센터(1600-0000)으로 연락 바랍니다."_s;
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        // Queued again on each pass, since the screen has forgotten the file and the open button
        // asks for it anew.
        t.fileDialogs.answer(path);
        find<QPushButton>(*window, u"vlxopen"_s)->click();
        ASSERT_EQ(window->state().recordCount, 1) << t.messages.lastText().toStdString();
        find<QPushButton>(*window, u"scrmenu_0"_s)->click();
        EXPECT_EQ(t.messages.lastText(), held);
        EXPECT_TRUE(find<QLineEdit>(*window, u"inidta_0"_s)->text().isEmpty());
        EXPECT_EQ(grid->Cols(), 4);
        EXPECT_EQ(window->state().recordCount, 0);
        // The peer's list grows over both passes. One match after the first press shows the
        // request went out; still one after the second shows it was not repeated.
        EXPECT_EQ(peer->requests().filter(u"updatevlx2.php"_s).size(), 1);
    }
}
