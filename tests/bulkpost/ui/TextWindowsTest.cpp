/*
 * Drives the text import and batch list windows through their own widgets, against a test database
 * and a local HTTP peer. A chosen text file becomes pending rows of txtadd, is previewed, and is
 * then applied or cancelled by a batch dialog that calls a server script. The fixture shares the
 * database, the client schema's name and a temporary directory among its helpers. A modal dialog
 * holds up the click that opens it, so choose and driveBatchDialog queue their answers on a zero
 * timer before that click.
 */
#include "platform/Cp949.h"
#include "platform/ui/FlexGrid.h"
#include "core/LoginIni.h"
#include "shared/WorkTables.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/Grids.h"
#include "support/Peers.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "bulkpost/TextStaging.h"
#include "bulkpost/ui/TextBatchesWindow.h"
#include "bulkpost/ui/TextDialogs.h"
#include "bulkpost/ui/TextImportWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkpost;
using velto::test::column;
using velto::test::find;

namespace {

class TextWindowsTest : public ::testing::Test
{
protected:
    // The staging table is made here so that tests can count its rows even before a window opens.
    // admin_company lies outside the client schema, so a row with the same inx is deleted before
    // the insert. Its account_title, 벨토회비, is the title the preview later shows for lines that
    // give none.
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        client = u"kelt_"_s + t.createClientDatabase();
        ASSERT_TRUE(shared::EnsureWorkTable(t.db, shared::WorkTableKind::TextImport).ok());
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
        t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, account_title) VALUES (?, '벨토회비')"_s,
                        {t.session.CompanyIndex});
        // Payer numbers 105 and 106 are the ones the sample files may use; another number, such as
        // 999, is reported as unregistered.
        t.runScript(u"INSERT INTO "_s + client
                    + u".member_user (member_inx, ext_key, `remove`) VALUES (105, 'K1', '1'), (106, 'K2', '1');"_s);
    }
    void TearDown() override
    {
        // googletest runs TearDown even when an assertion in SetUp failed, so the connection is
        // checked again before the delete.
        if (t.connected())
            t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
    }
    // Writes the text as CP949 bytes, not UTF-8. The name matters as much as the content, because
    // the import screen names the batch after it, up to the first dot: 9월분.2026.txt becomes 9월분.
    QString file(const QString& name, const QString& text)
    {
        const QString path = dir.filePath(name);
        test::writeFile(path, platform::Cp949::encode(text));
        return path;
    }
    // Chooses path in the import screen, answering the key-kind dialog with option (or cancelling it: -1).
    void choose(TextImportWindow& w, const QString& path, int option)
    {
        t.fileDialogs.answer(path);
        // The click at the end does not return while the key-kind dialog is open, so the answer
        // has to be queued first; it then fires inside the dialog's own event loop. This suits
        // reads that get as far as that dialog: the assertion fails if another modal widget, or
        // none, is active when the timer fires.
        QTimer::singleShot(0, &w, [option] {
            auto* dialog = qobject_cast<KeyKindDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            if (option < 0) {
                find<QPushButton>(dialog, u"scrBTN_1"_s)->click();
                return;
            }
            // Option 0 reads the second field as a payer number and leaves Y in the login ini;
            // option 1 leaves N.
            find<QRadioButton>(dialog, u"Option1_"_s + QString::number(option))->click();
            find<QPushButton>(dialog, u"scrBTN_0"_s)->click();
        });
        find<QToolButton>(w, u"txtopen"_s)->click();
    }
    // Drives the next batch dialog: ticks 1 to 3 call nothing, the fourth calls once.
    void driveBatchDialog(QWidget& owner, test::Peer& peer)
    {
        // Taken now and captured by value, because the peer may already hold requests: when the
        // first test cancels its batch, the apply has left one there. The peer itself is captured
        // by reference and must outlive the dialog.
        const qsizetype before = peer.requests().size();
        QTimer::singleShot(0, &owner, [&peer, before] {
            auto* dialog = qobject_cast<TextBatchDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            for (int i = 0; i < 3; ++i)
                dialog->tick();
            EXPECT_EQ(peer.requests().size(), before);
            dialog->tick();
            // A fifth tick, after the call, must not call again; the tests check the total number
            // of requests once the dialog has closed.
            dialog->tick();
        });
    }
    // The condition is pasted into the statement as it stands, so "1" counts the whole table.
    qlonglong count(const QString& where)
    {
        return t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + client + u".txtadd WHERE "_s + where).toLongLong();
    }

    test::TestDatabase t;
    QString client;
    QTemporaryDir dir;
};

} // namespace

// Follows one file from reading to cancelling. The list window is opened before the import so that
// it is first seen empty, with its cancel button disabled.
TEST_F(TextWindowsTest, AFileIsReadPreviewedAppliedAndListed)
{
    const auto peer = test::Peer::startHttp();
    t.install.webBase = peer->baseUrl();
    TextBatchesWindow batches(t.ctx);
    EXPECT_EQ(find<QLabel>(batches, u"rtnSearch"_s)->text(), u"0 건 "_s);
    EXPECT_FALSE(find<QPushButton>(batches, u"scrmenu_1"_s)->isEnabled());

    TextImportWindow w(t.ctx);
    EXPECT_EQ(w.KeyDiv, TextKeyKind::PayerNumber);
    // The blank first line is skipped, and the dates use three separators and two year lengths.
    // The kind may be a word or a digit: 3 is shown as 매출 and 4 as 수금. The last field multiplies
    // the amount, so the third line gives 500 x 2 = 1,000 and the fourth 1000 x 0 = 0. A line that
    // stops after the date counts once and takes the company's title.
    choose(w,
           file(u"9월분.2026.txt"_s,
                u"\r\n매출,105,500,26-09-20\r\n수금,105,300,2026/09/25\r\n3,106,500,26.10.01,10월이용료,,2\r\n"
                u"4,106,1000,2026-10-05,10월이용료,A4,0\r\n"_s),
           0);
    EXPECT_TRUE(t.messages.texts().isEmpty()) << t.messages.lastText().toStdString();
    EXPECT_EQ(w.SaveFileName, u"9월분"_s);
    EXPECT_FALSE(w.SetSavetime.isEmpty());
    EXPECT_EQ(t.ctx.loginIni().read(core::LoginIniKeys::TextKeyDiv), u"Y"_s);
    auto* preview = find<platform::FlexGrid>(w, u"MSH1"_s);
    EXPECT_EQ(column(*preview, 0), (QStringList{u"정상"_s, u"정상"_s, u"정상"_s, u"정상"_s}));
    EXPECT_EQ(column(*preview, 1), (QStringList{u"매출"_s, u"수금"_s, u"매출"_s, u"수금"_s}));
    EXPECT_EQ(column(*preview, 3), (QStringList{u"500"_s, u"300"_s, u"500"_s, QString()}));
    EXPECT_EQ(column(*preview, 5), (QStringList{u"500"_s, u"300"_s, u"1,000"_s, u"0"_s}));
    EXPECT_EQ(column(*preview, 7), (QStringList{u"벨토회비"_s, u"벨토회비"_s, u"10월이용료"_s, u"10월이용료"_s}));
    EXPECT_EQ(find<QLabel>(w, u"Label8"_s)->text(), u"전체 4건중 0오류 "_s);
    EXPECT_EQ(find<QLabel>(w, u"rtnSearch"_s)->text(), u"4 건"_s);
    EXPECT_FALSE(find<QLabel>(w, u"Label9"_s)->isVisibleTo(&w));
    ASSERT_TRUE(find<QPushButton>(w, u"scrmenu"_s)->isEnabled());

    const QString stamp = w.SetSavetime;
    driveBatchDialog(w, *peer);
    find<QPushButton>(w, u"scrmenu"_s)->click();
    ASSERT_EQ(peer->requests().size(), 1);
    // The stamp ties the request to the rows of this run; what follows "real=" is left open.
    EXPECT_TRUE(peer->requests()[0].startsWith(u"/dornkelt/cs_load/updatevlx40.php?dbname="_s
                                               + QString::number(t.session.CompanyIndex) + u"&runfilecode="_s + stamp
                                               + u"&real="_s));
    EXPECT_EQ(t.messages.texts(), QStringList{u"정상 처리 되었습니다."_s});
    // Pending rows carry status 3 or 4 and applied ones 1 or 2, so a count of four means that no
    // line was left pending.
    EXPECT_EQ(count(u"bcm_stat IN ('1','2')"_s), 4);

    // The list was read while it was still empty and has to be loaded again to show the new batch.
    batches.ListdataLoad();
    EXPECT_EQ(find<QLabel>(batches, u"rtnSearch"_s)->text(), u"1 건 "_s);
    auto* list = find<platform::FlexGrid>(batches, u"MSH1"_s);
    EXPECT_EQ(list->TextMatrix(1, 0), u"9월분"_s);
    // Two sales make 500 + 1,000 = 1,500, and the collections make 300 + 0 = 300.
    EXPECT_EQ(list->TextMatrix(1, 2), u"2"_s);
    EXPECT_EQ(list->TextMatrix(1, 3), u"1,500"_s);
    EXPECT_EQ(list->TextMatrix(1, 5), u"300"_s);
    auto* detail = find<platform::FlexGrid>(batches, u"MSH2"_s);
    EXPECT_EQ(column(*detail, 0), (QStringList{u"매출"_s, u"수금"_s, u"매출"_s, u"수금"_s}));
    find<QRadioButton>(batches, u"Option1_1"_s)->click();
    EXPECT_EQ(column(*detail, 4), (QStringList{u"500"_s, u"1,000"_s}));
    EXPECT_EQ(find<QLabel>(batches, u"rtnSearch2"_s)->text(), u"2 건 "_s);

    // The cancel: No calls nothing; Yes calls the cancel script once, and the list is read again.
    t.messages.clear();
    t.messages.answerNo();
    find<QPushButton>(batches, u"scrmenu_1"_s)->click();
    EXPECT_EQ(peer->requests().size(), 1);
    t.messages.answerYes();
    // The driver is queued only for the Yes answer. After No no dialog opens, and a driver left
    // waiting would fail its assertion.
    driveBatchDialog(batches, *peer);
    find<QPushButton>(batches, u"scrmenu_1"_s)->click();
    ASSERT_EQ(peer->requests().size(), 2);
    EXPECT_TRUE(peer->requests()[1].startsWith(u"/dornkelt/cs_load/updatevlx41.php?"_s));
    EXPECT_EQ(t.messages.texts().first(), u"9월분 파일을 취소 하시겠습니까?"_s);
    EXPECT_EQ(find<QLabel>(batches, u"rtnSearch"_s)->text(), u"0 건 "_s);
}

TEST_F(TextWindowsTest, RefusedAndDiscardedReadsLeaveNoRows)
{
    TextImportWindow w(t.ctx);
    auto* path = find<QLineEdit>(w, u"inidta_0"_s);
    // a name that is no text file
    t.fileDialogs.answer(dir.filePath(u"a.csv"_s));
    find<QToolButton>(w, u"txtopen"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"VeltoCMS 일괄등록/변경 파일(*.txt)을 선택 하십시오."_s);

    // the key-kind dialog cancelled: no path, no run, the stored kind kept
    t.messages.clear();
    // 999 belongs to no member. That is an error of content: the line is still staged and
    // previewed with its reason, but the run cannot be applied.
    const QString good = file(u"a.txt"_s, u"매출,105,500,26-09-20\r\n수금,999,-5,26-09-20\r\n"_s);
    choose(w, good, -1);
    EXPECT_TRUE(path->text().isEmpty());
    EXPECT_TRUE(w.SetSavetime.isEmpty());
    EXPECT_EQ(count(u"1"_s), 0);

    // a run with errors cannot be applied
    choose(w, good, 0);
    EXPECT_EQ(find<QLabel>(w, u"Label8"_s)->text(), u"전체 2건중 1오류 "_s);
    EXPECT_TRUE(find<QLabel>(w, u"Label9"_s)->isVisibleTo(&w));
    EXPECT_FALSE(find<QPushButton>(w, u"scrmenu"_s)->isEnabled());
    EXPECT_EQ(column(*find<platform::FlexGrid>(w, u"MSH1"_s), 0), (QStringList{u"정상"_s, u"미등록 납부자번호"_s}));

    // another file: the first run's pending rows go first; a refused file leaves nothing
    choose(w, file(u"b.txt"_s, u"매출,105,500,26-09-20\r\n매출,1x5,500,26-09-20\r\n"_s), 0);
    // 1x5 is an error of form under the payer-number kind, so the whole file is refused. The
    // message quotes the line with its defaults filled in: after the four given fields come the
    // title, an empty field and 1.
    EXPECT_EQ(t.messages.lastText(),
              u"파일내용중 형식에 맞지 않는 데이타가 있습니다.\n\nLine:2) =>매출,1x5,500,26-09-20,벨토회비,,1"
              u"\n\n납부자번호 항목에 숫자가 아닌 값 확인됩니다.\n외부참조키를 선택해주세요."_s);
    EXPECT_EQ(count(u"1"_s), 0);
    EXPECT_TRUE(path->text().isEmpty());

    // an applied name is refused; pending rows of another run of the name are offered for deletion
    t.runScript(u"INSERT INTO "_s + client
                + u".txtadd (bcm_filename, bcm_regdate, bcm_stat) VALUES ('c', 1, '1'), ('d', 2, '3');"_s);
    // Status 1 makes c an applied name. The row of d has status 3 and stamp 2, so it counts as
    // pending from another run.
    choose(w, file(u"c.txt"_s, u"매출,105,500,26-09-20\r\n"_s), 0);
    EXPECT_EQ(t.messages.lastText(), u"기처리된 파일입니다.\n\n동일한 파일명을 재사용 하실 수 없습니다."_s);
    t.messages.answerNo();
    choose(w, file(u"d.txt"_s, u"매출,105,500,26-09-20\r\n"_s), 0);
    // After No the old row of d stays and the new file adds none.
    EXPECT_EQ(count(u"bcm_filename = 'd'"_s), 1);
    t.messages.answerYes();
    choose(w, file(u"d.txt"_s, u"매출,105,500,26-09-20\r\n"_s), 1);
    // After Yes the row of run 2 is gone and a single row of the new run has taken its place.
    EXPECT_EQ(count(u"bcm_filename = 'd' AND bcm_regdate = 2"_s), 0);
    EXPECT_EQ(count(u"bcm_filename = 'd'"_s), 1);
    EXPECT_TRUE(find<QLabel>(w, u"Label10"_s)->isVisibleTo(&w));
    EXPECT_EQ(t.ctx.loginIni().read(core::LoginIniKeys::TextKeyDiv), u"N"_s);

    // leaving the screen deletes the run's pending rows, not the applied ones
    w.close();
    // The pending row of d went with the window; what is left is the applied row of c.
    EXPECT_EQ(count(u"1"_s), 1);
    EXPECT_EQ(count(u"bcm_filename = 'c'"_s), 1);
}

// An apply whose call went out without an answer coming back says so; the
// screen's closing leaves the run's rows for the server, and the same file
// read again is refused with the same words, before any question.
TEST_F(TextWindowsTest, AnApplyWithoutAnAnswerKeepsItsRowsAndItsName)
{
    // The peer records the call but sends nothing back, so the request is counted although its
    // outcome stays unknown.
    const auto peer = test::Peer::startHttp({u"--answer"_s, u"updatevlx40.php=silent"_s});
    t.install.webBase = peer->baseUrl();
    const QString held = u"서버의 응답이 없어 TEXT일괄 매출/수금 작업의 결과를 확인할 수 없습니다.\r\n"
                         u"도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
    const QString path = file(u"a.txt"_s, u"매출,105,500,26-09-20\r\n수금,105,300,26-09-25\r\n"_s);
    {
        TextImportWindow w(t.ctx);
        choose(w, path, 0);
        ASSERT_TRUE(find<QPushButton>(w, u"scrmenu"_s)->isEnabled());
        driveBatchDialog(w, *peer);
        find<QPushButton>(w, u"scrmenu"_s)->click();
        EXPECT_EQ(t.messages.texts(), QStringList{held});
        w.close();
    }
    // Status 3 and 4 show the rows still pending. Closing normally deletes such rows, but here the
    // server may yet work on them.
    EXPECT_EQ(count(u"bcm_filename = 'a' AND bcm_stat IN ('3','4')"_s), 2);

    t.messages.clear();
    // A new window holds nothing of the first one, so the refusal has to come from a record kept
    // outside that window.
    TextImportWindow again(t.ctx);
    choose(again, path, 0);
    EXPECT_EQ(t.messages.texts(), QStringList{held});
    EXPECT_TRUE(again.SetSavetime.isEmpty());
    EXPECT_EQ(count(u"bcm_filename = 'a'"_s), 2);
    EXPECT_EQ(peer->requests().size(), 1);
}

TEST_F(TextWindowsTest, BatchDialogsCallOnceAtTheFourthTickAndNeverWithoutAStamp)
{
    const auto peer = test::Peer::startHttp({u"--answer"_s, u"updatevlx40.php=오류"_s});
    t.install.webBase = peer->baseUrl();
    // An empty stamp names no run, so the timer is not started and run() gives up at once.
    TextBatchDialog none(t.ctx, TextBatchAction::Apply, QString(), u"a"_s);
    EXPECT_FALSE(none.run());
    EXPECT_FALSE(find<QTimer>(none, u"Timer1"_s)->isActive());

    TextBatchDialog dialog(t.ctx, TextBatchAction::Apply, u"123"_s, u"a"_s);
    EXPECT_TRUE(find<QTimer>(dialog, u"Timer1"_s)->isActive());
    // Six ticks instead of four show that the two after the call do nothing; the timer has been
    // stopped by then.
    for (int i = 0; i < 6; ++i)
        dialog.tick();
    EXPECT_EQ(peer->requests().size(), 1);
    EXPECT_FALSE(find<QTimer>(dialog, u"Timer1"_s)->isActive());
    // The peer did answer, with an error, which makes the result Failed. Unknown is kept for a
    // call that got no answer.
    EXPECT_EQ(dialog.result(), TextBatchResult::Failed);
    EXPECT_EQ(t.messages.texts(),
              QStringList{u"TEXT일괄 매출/수금 처리 오류\n※ 도른CMS(1600-0000)로 문의 바랍니다."_s});

    // A cancel whose answer never came says so, and the next one calls nothing.
    const QString unknown = u"서버의 응답이 없어 TEXT일괄 매출/수금 취소 작업의 결과를 확인할 수 없습니다.\r\n"
                            u"도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
    const auto silent = test::Peer::startHttp({u"--answer"_s, u"updatevlx41.php=silent"_s});
    t.install.webBase = silent->baseUrl();
    // Both dialogs carry stamp 124. The first sends the request and gets no answer; the second
    // reports the same unknown outcome without calling, which leaves one request in all.
    for (int press = 0; press < 2; ++press) {
        t.messages.clear();
        TextBatchDialog cancel(t.ctx, TextBatchAction::Cancel, u"124"_s, u"a"_s);
        for (int i = 0; i < 4; ++i)
            cancel.tick();
        EXPECT_EQ(cancel.result(), TextBatchResult::Unknown);
        EXPECT_EQ(t.messages.texts(), QStringList{unknown});
    }
    EXPECT_EQ(silent->requests().size(), 1);
}

// The run list makes the staging table on opening; the import window reached
// first makes it too, rather than end the program on a missing table.
TEST_F(TextWindowsTest, TheImportWindowReachedFirstMakesTheStagingTable)
{
    // Undoes what SetUp prepared. No file is chosen afterwards, so the window's constructor has to
    // make the table.
    t.db.ExecuteSql(u"DROP TABLE "_s + client + u".txtadd"_s);
    TextImportWindow w(t.ctx);
    EXPECT_EQ(count(u"1"_s), 0);
    EXPECT_TRUE(t.messages.texts().isEmpty()) << t.messages.lastText().toStdString();
}
