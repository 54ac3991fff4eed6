/*
 * Drives the bulk window by clicking its widgets, while the test environment answers file dialogs,
 * collects messages and program starts, and supplies a database and a clock. A sheet or a folder
 * is read into the grid, and the apply button turns rows without an error into uploaded files and
 * a changed status in the member table. An answer has to be queued before the click that asks for
 * it. Results are checked on the grid, in the messages, in the table and in the folder served by
 * the FTP peer.
 */
#include "members/registration/ui/AgreementBulkWindow.h"

#include "platform/InstallSettings.h"
#include "platform/Paths.h"
#include "platform/ui/FlexGrid.h"
#include "core/Database.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/Peers.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/TestSecrets.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::members;
using platform::joinPath;
using test::find;

namespace {

class AgreementBulkWindowTest : public ::testing::Test
{
protected:
    // All three members start with cms_agree_status 0, so a 1 read back later comes from the run
    // under test. The head office id is also a folder name in the path where uploaded files are
    // expected.
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.createClientDatabase();
        t.session.HeadOfficeId = u"dorn01"_s;
        t.runScript(u"INSERT INTO "_s + t.session.clientDatabase()
                    + u".member_user (member_inx, ext_key, username, bank_code, account_no, settle_accounts, "
                      u"`remove`, cms_status, cms_agree_status) VALUES "
                      u"(11, 'K1', '가', '0040000', '111', '1', '1', '0', '0'),"
                      u"(12, 'K2', '나', '0880000', '222', '1', '1', '0', '0'),"
                      u"(1234, 'K3', '다', '0200000', '333', '1', '1', '0', '0')"_s);
        window = std::make_unique<AgreementBulkWindow>(t.ctx);
        window->resize(1000, 600);
        grid = find<platform::FlexGrid>(*window, u"MSH1"_s);
        apply = find<QPushButton>(*window, u"scrmenu_0"_s);
        path = find<QLineEdit>(*window, u"inidta_0"_s);
        files = test::tempFolder();
    }
    // The bytes are no real picture or sound; the folder tests depend on the name, the extension
    // and the size.
    QString file(const QString& name, int size)
    {
        const QString p = joinPath(files, name);
        test::writeFile(p, QByteArray(size, 'x'));
        return p;
    }
    // Folder mode has to be chosen first, because the same button opens a sheet in the other mode.
    void listFolder()
    {
        find<QRadioButton>(*window, u"Option1_1"_s)->click();
        t.fileDialogs.answer(files);
        find<QPushButton>(*window, u"vlxopen"_s)->click();
    }
    // Reads the table itself, so a test sees what was stored and not what the grid shows.
    QString agree(int member)
    {
        return t.db
            .QueryValue(u"SELECT cms_agree_status FROM "_s + t.session.clientDatabase()
                            + u".member_user WHERE member_inx = ?"_s,
                        {member})
            .toString();
    }

    // Declared before the window and so destroyed after it, since the window is built on t.ctx.
    test::TestDatabase t;
    std::unique_ptr<AgreementBulkWindow> window;
    // This pointer and the two below refer to widgets of the window and are valid only while it
    // lives.
    platform::FlexGrid* grid = nullptr;
    QPushButton* apply = nullptr;
    QLineEdit* path = nullptr;
    QString files;
};

TEST_F(AgreementBulkWindowTest, OpensInSheetModeAndModeSwitchesEmptyTheScreen)
{
    EXPECT_EQ(window->objectName(), u"frmDoc21_1"_s);
    EXPECT_TRUE(find<QRadioButton>(*window, u"Option1_0"_s)->isChecked());
    EXPECT_EQ(find<QLabel>(*window, u"Label1"_s)->text(), u"▶ 회원관리 > 동의자료 일괄설정 [엑셀설정]"_s);
    EXPECT_EQ(find<QPushButton>(*window, u"vlxopen"_s)->text(), u"XLS 열기"_s);
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->Cols(), 7);
    EXPECT_TRUE(apply->isEnabled());

    file(u"a.jpg"_s, 200);
    listFolder();
    // One listed file gives two rows, the same count as the empty screen, so only the column count
    // (12 against 7) shows that the folder was read.
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->Cols(), 12);
    find<QRadioButton>(*window, u"Option1_0"_s)->click();
    EXPECT_EQ(grid->Cols(), 7);
    EXPECT_TRUE(path->text().isEmpty());
    find<QRadioButton>(*window, u"Option1_1"_s)->click();
    EXPECT_EQ(find<QLabel>(*window, u"Label4_4"_s)->text(), u"폴더 경로"_s);
    EXPECT_EQ(find<QPushButton>(*window, u"vlxopen"_s)->text(), u"폴더 선택"_s);
}

TEST_F(AgreementBulkWindowTest, SheetPickRefusesOtherNamesAndReadsTheSheet)
{
    auto* open = find<QPushButton>(*window, u"vlxopen"_s);
    // The file is never created, so the refusal rests on the name alone.
    t.fileDialogs.answer(joinPath(files, u"book.xlsx"_s));
    open->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"VeltoCMS 신규신청 엑셀파일(*.XLS)을 선택 하십시오."_s});
    EXPECT_TRUE(path->text().isEmpty());
    t.fileDialogs.cancel();
    open->click();
    EXPECT_EQ(grid->Cols(), 7);

    // The list is compared as a whole below, so the refusal from the first pick has to go.
    t.messages.clear();
    t.fileDialogs.answer(test::fixture(u"evidence/agree_member.xls"_s));
    open->click();
    EXPECT_EQ(t.fileDialogs.requests.last().filter, u"Excel 파일(*.xls)|*.xls"_s);
    EXPECT_EQ(t.messages.texts(), QStringList{u"데이터 없음 (1건)"_s});
    // Row 0 holds the captions, which leaves four rows below it.
    ASSERT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(0, 11), u"처리순번"_s);
    EXPECT_EQ(grid->TextMatrix(1, 1), u"1234"_s);
    // Column 0 collects a row's errors, separated by commas. Row 1 has only the file path error
    // and still counts as read without error, while row 2 holds two errors in one cell.
    EXPECT_EQ(grid->TextMatrix(1, 0), u"동의자료 경로확인 불가,"_s);
    EXPECT_EQ(grid->TextMatrix(2, 0), u"신규상태인 납부자번호 확인 불가,미지원 동의자료()"_s);
    EXPECT_EQ(grid->ColWidth(0), 2500);
    EXPECT_EQ(grid->ColWidth(9), 1600);
    EXPECT_TRUE(apply->isEnabled()) << "one row read without error, before the file check";
}

TEST_F(AgreementBulkWindowTest, FolderRowsAreAppliedThroughTheStore)
{
    const QString root = test::tempFolder();
    // Only the path down to ea_file exists beforehand; the office folder and those below it have
    // to be created by the upload.
    QDir().mkpath(joinPath(root, u"html/veltocmskr/web_velto/data/ea_file"_s));
    std::unique_ptr<test::Peer> peer = test::Peer::startFtp(root, u"evid"_s, test::kTestEvidencePassword);
    ASSERT_NE(peer, nullptr);
    t.install.evidenceHost = u"127.0.0.1"_s;
    t.install.evidencePort = peer->port();
    t.install.evidenceUser = u"evid"_s;
    t.install.evidencePassword = test::kTestEvidencePassword;
    // The fixed day ends up in the stored file name as 20260402.
    t.clock.set(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));

    // The names carry no member number: files and members are paired in order, a.jpg with 11,
    // b.WMA with 12 and c.pdf with 1234. The third has exactly 300,000 bytes, which is already too
    // large.
    file(u"a.jpg"_s, 200);
    file(u"b.WMA"_s, 300);
    file(u"c.pdf"_s, 300000);
    listFolder();
    ASSERT_EQ(grid->Rows(), 4);
    // The kind follows from the extension, whatever its case: WMA gives 4_녹취.
    EXPECT_EQ(grid->TextMatrix(2, 9), u"4_녹취"_s);
    EXPECT_EQ(grid->TextMatrix(3, 0), u"동의자료 용량초과(300,000byte)"_s);
    EXPECT_EQ(grid->ColWidth(9), 2000);

    // Sorted by member number, descending: the apply keeps that order.
    grid->Sort(1, false);
    // The refused row moves from row 3 to row 1, so the run must skip it by its own error and
    // still reach the two rows after it.
    EXPECT_EQ(grid->TextMatrix(1, 1), u"1234"_s);
    t.messages.answerYes();
    apply->click();
    EXPECT_EQ(t.messages.texts().last(), u"동의자료 일괄설정이 2건 완료 되었습니다."_s);
    EXPECT_EQ(t.messages.entries().last().title, u"VeltoCMS"_s);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(agree(11), u"1"_s);
    EXPECT_EQ(agree(12), u"1"_s);
    EXPECT_EQ(agree(1234), u"0"_s);
    // Built from member 12, the first three digits of bank code 0880000, account 222, the day,
    // kind 4 and the extension of b.WMA in lower case.
    EXPECT_TRUE(QFileInfo::exists(
        joinPath(root, u"html/veltocmskr/web_velto/data/ea_file/dorn01/ei13/agreefile/12_088_222_20260402_4.wma"_s)));

    // The export after the run does nothing.
    const int boxes = static_cast<int>(t.messages.entries().size());
    find<QToolButton>(*window, u"imgSubmnu_0"_s)->click();
    EXPECT_EQ(t.messages.entries().size(), boxes);
}

TEST_F(AgreementBulkWindowTest, NoIsNothingAndAnEmptyFolderSaysSo)
{
    t.messages.answerNo();
    apply->click();
    // A finished run disables the button; a declined one leaves it ready for another try.
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(agree(11), u"0"_s);

    // No file was written in this test, so the folder exists but is empty, and the grid keeps its
    // seven columns.
    listFolder();
    EXPECT_EQ(t.messages.lastText(), u"처리가능한 데이타가 없습니다."_s);
    EXPECT_EQ(grid->Cols(), 7);

    // A folder that cannot be opened (here a loop of links) is no empty folder.
    ASSERT_TRUE(QFile::link(joinPath(files, u"b"_s), joinPath(files, u"a"_s)));
    ASSERT_TRUE(QFile::link(joinPath(files, u"a"_s), joinPath(files, u"b"_s)));
    // listFolder() answers the dialog with this member, so the next listing gets the link instead
    // of the folder.
    files = joinPath(files, u"a"_s);
    listFolder();
    EXPECT_EQ(t.messages.lastText(), u"선택한 폴더내 파일의 형식이 기준에 맞지 않습니다. "_s);
    EXPECT_EQ(grid->Cols(), 7);
}

TEST_F(AgreementBulkWindowTest, KindEditorPreviewAndTemplate)
{
    file(u"a.JPG"_s, 200);
    file(u"b.wav"_s, 200);
    listFolder();
    ASSERT_EQ(grid->Rows(), 3);
    auto* editor = find<QComboBox>(*window, u"Cmb_FileDiv"_s);
    // Moving to a cell of column 9 sets the editor to that row's kind; a.JPG was listed as 1_서면,
    // which is index 1.
    grid->setRow(1);
    grid->setCol(9);
    EXPECT_EQ(editor->currentIndex(), 1);
    // A picture takes kinds 1 and 3 only, so 2 is refused and the cell keeps its value.
    window->chooseKindFor(2);
    EXPECT_EQ(grid->TextMatrix(1, 9), u"1_서면"_s);
    EXPECT_EQ(t.messages.lastText(), u"동의자료 확장자와 맞는 동의구분값을 설정하시기 바랍니다.\r\n\r\n"
                                     u"설정가능한 구분 값 : 1_서면, 3_일반전자서명"_s);
    t.messages.clear();
    // chooseKindFor() works on the current row, so the row is set first. A wav file accepts 5.
    grid->setRow(2);
    window->chooseKindFor(5);
    EXPECT_EQ(grid->TextMatrix(2, 9), u"5_ARS"_s);
    EXPECT_TRUE(t.messages.texts().isEmpty());

    window->previewRow(1);
    ASSERT_EQ(t.starts.starts.size(), 1);
    EXPECT_EQ(t.starts.starts[0].args, QStringList{joinPath(files, u"a.JPG"_s)});
    // Column 10 holds the path the preview uses. Overwriting it gives an unsupported extension
    // first and no path after that; neither starts a program, so the count stays at 1.
    grid->setTextMatrix(2, 10, joinPath(files, u"x.hwp"_s));
    window->previewRow(2);
    EXPECT_EQ(t.messages.lastText(), u"미리보기를 지원하지 않는 파일입니다."_s);
    grid->setTextMatrix(2, 10, QString());
    window->previewRow(2);
    EXPECT_EQ(t.starts.starts.size(), 1);

    // Set after the window was built, so the address has to be read at the click.
    t.install.makerSiteUrl = u"https://maker.example"_s;
    find<QPushButton>(*window, u"FormDown"_s)->click();
    EXPECT_EQ(t.starts.starts.last().args, QStringList{u"https://maker.example/upgrade/xlsAgreeBatchForm.xls"_s});
}

} // namespace
