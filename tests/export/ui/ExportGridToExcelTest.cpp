/*
 * Runs the whole export of a grid from start to end: column choice, save dialog, writing the file,
 * the closing question and opening the result. ExportGridToExcel blocks in the column dialog, so
 * each test first prepares its answers, meaning the file path, the reply to the question and a
 * DialogDriver that operates the dialog from a timer. Afterwards it checks what was offered,
 * asked, written and started. The fixture supplies a company row without permit, a temporary
 * folder and a small grid with a private and a hidden column.
 */
#include "export/ui/ExportGridToExcel.h"

#include "platform/Cp949.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/Paths.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "core/LoginIni.h"
#include "export/ui/ColumnChoiceDialog.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/MessageRecorder.h"
#include "support/ScriptedFileDialog.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;
using exporting::ColumnChoiceDialog;
using velto::test::find;

namespace {

// One text for several causes: a cancelled save dialog, a folder that cannot be made and a file
// that cannot be created.
const QString kFailure = u"Excel파일 생성이 중단 또는 실패했습니다. 다시 시도해주십시오."_s;

// Acts on the column choice dialog once the exporter shows it modally.
class DialogDriver final
{
public:
    // Must be created before the export starts, since the export does not return while the dialog
    // is open. The timer goes on firing in the dialog's event loop and looks for it every 5 ms.
    // Its callback holds this object's address, so the driver has to outlive the call and stay
    // where it is.
    explicit DialogDriver(std::function<void(ColumnChoiceDialog&)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<ColumnChoiceDialog*>(w);
                if (d && d->isVisible()) {
                    // Stopped before acting: if the action runs an event loop itself, another tick
                    // would act on the same dialog twice.
                    m_timer.stop();
                    m_seen = true;
                    // Recorded before the action, which may change ticks or close the dialog. An
                    // entry reads like "TM3:금액+", with + for ticked and - for not.
                    for (int i = 0; i < d->list()->ListCount(); ++i)
                        m_offered.append(d->list()->ItemKey(i) + u':' + d->list()->List(i)
                                         + (d->list()->Selected(i) ? u"+"_s : u"-"_s));
                    // Connected before the action because saving emits the signal during it. The
                    // timer as context ends the connection together with the driver.
                    QObject::connect(d, &ColumnChoiceDialog::columnsChosen, &m_timer,
                                     [this](const QString& choice) { m_chosen = choice; });
                    m_action(*d);
                    // Leaves the loop at once, as the action may have destroyed widgets that the
                    // list still points to.
                    return;
                }
            }
        });
        m_timer.start();
    }
    bool seen() const { return m_seen; }
    QStringList offered() const { return m_offered; }
    // The choice the dialog answered.
    QString chosen() const { return m_chosen; }

private:
    std::function<void(ColumnChoiceDialog&)> m_action;
    QTimer m_timer;
    bool m_seen = false;
    QStringList m_offered;
    QString m_chosen;
};

void save(ColumnChoiceDialog& d)
{
    find<QPushButton>(d, u"scrmenu_0"_s)->click();
}

class ExportGridToExcelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_t.connected());
        m_t.session.CompanyIndex = test::TestDatabase::uniqueClientNumber();
        m_t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {inx()});
        // Starts without the permit; tests that need it call setPermit.
        m_t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, xls_acnt_permit) VALUES (?, '0')"_s, {inx()});
        m_folder = test::tempFolder();
        // The folder dornsystem is not created here, so that a test can see the export make it.
        m_t.session.ExcelFolder = platform::joinPath(m_folder, u"dornsystem"_s);
        m_t.session.AppFolder = QDir::currentPath();

        // 번호 (centre) | 고객명 (left) | 계좌번호 (left) | 금액 (right) | hidden member key
        m_grid.setFixedCols(0);
        // Without fixed columns the number column counts as data and can be exported like the
        // rest.
        m_grid.setCols(5);
        m_grid.setRows(1);
        const QStringList headers{u"번호"_s, u"고객명"_s, u"계좌번호"_s, u"금액"_s, u"member_inx"_s};
        for (int c = 0; c < headers.size(); ++c)
            m_grid.setTextMatrix(0, c, headers[c]);
        const int alignments[] = {4, 1, 1, 7, 1};
        for (int c = 0; c < 5; ++c)
            m_grid.setColAlignment(c, alignments[c]);
        // A width of 0 hides the member key, and a hidden column is not offered.
        m_grid.setColWidth(4, 0);
        m_grid.AddItem(u"1\t홍길동\t110-123-456\t1,000\t77"_s);
        // The name needs escaping and the amount is negative, two things the written file is
        // checked for.
        m_grid.AddItem(u"2\t<김>&이\t220-000\t-25\t78"_s);
    }
    void TearDown() override
    {
        if (m_t.connected())
            m_t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {inx()});
    }

    QVariant inx() const { return QVariant::fromValue<qlonglong>(m_t.session.CompanyIndex); }
    void setPermit(const QString& permit)
    {
        m_t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET xls_acnt_permit = ? WHERE inx = ?"_s, {permit, inx()});
    }
    // A file that does not exist reads as empty text, so a "does not contain" check alone would
    // not prove that something was written.
    QString written(const QString& path) const { return platform::Cp949::decode(test::readFileOrEmpty(path)); }
    static bool progressWindowLeft()
    {
        // The progress window has no parent to search from, so it is looked up by name among all
        // top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmExcel"_s && w->isVisible())
                return true;
        return false;
    }

    // What was handed to the desktop to open.
    QStringList opened() const
    {
        QStringList out;
        // The file to open is the first argument of a recorded start; a start without arguments
        // gives an empty text instead of failing.
        for (const test::StartRecorder::Start& start : m_t.starts.starts)
            out.append(start.args.value(0));
        return out;
    }

    test::TestDatabase m_t;
    platform::FlexGrid m_grid;
    // A short name for the scripted file dialogs inside m_t, and so declared after it.
    test::ScriptedFileDialog& m_files = m_t.fileDialogs;
    QString m_folder;
};

} // namespace

TEST_F(ExportGridToExcelTest, WritesTheChosenColumnsAndOpensTheFileOnYes)
{
    const QString path = platform::joinPath(m_folder, u"회원정보.xls"_s);
    // The old content lets the test show that the file is replaced and not added to.
    test::writeFile(path, "an older export");
    // All answers are laid ready here, because the test gets no turn between the dialogs once the
    // export runs.
    m_files.answer(path);
    m_t.messages.answerYes();
    DialogDriver driver(save);

    // A last column of 0 sets no limit of its own, and true asks for masking, which keeps private
    // columns off the list for a company without permit.
    exporting::ExportGridToExcel(m_t.ctx, m_grid, u"회원정보"_s, 0, true);

    EXPECT_EQ(driver.offered(), (QStringList{u"TM0:번호+"_s, u"TM1:고객명+"_s, u"TM3:금액+"_s}))
        << "the key column and, for this company, the account column are not offered";
    EXPECT_EQ(driver.chosen(), u"0,1,3"_s);
    ASSERT_EQ(m_files.requests.size(), 1);
    const platform::FileDialogRequest& asked = m_files.requests.first();
    // The folder proposed to the user hangs off the system drive, while the folder checked for
    // further down is the session's own export folder. The two differ in this test.
    EXPECT_EQ(asked.folder, platform::joinPath(core::SystemDriveRoot(m_t.install), u"dornsystem"_s, u"excel"_s));
    // The title and the file name carry twelve digits that change from run to run, so they are
    // matched by pattern.
    EXPECT_TRUE(QRegularExpression(u"^회원정보_\\d{12} Excel 파일$"_s).match(asked.title).hasMatch())
        << asked.title.toStdString();
    EXPECT_TRUE(QRegularExpression(u"^회원정보_\\d{12}\\.xls$"_s).match(asked.fileName).hasMatch());
    EXPECT_EQ(asked.filter, u"Excel 파일(*.xls)|*.xls"_s);
    EXPECT_TRUE(QDir(platform::joinPath(m_t.session.ExcelFolder, u"excel"_s)).exists());

    ASSERT_EQ(m_t.messages.entries().size(), 1);
    EXPECT_EQ(m_t.messages.entries().first().text,
              u"총 2건 중 2건의 엑셀파일 생성을 완료했습니다.\r\n엑셀파일을 열어보시겠습니까?"_s);
    EXPECT_EQ(m_t.messages.entries().first().title, u"확인"_s);
    EXPECT_EQ(opened(), QStringList{path});

    const QString file = written(path);
    EXPECT_TRUE(file.startsWith(u" <html xmlns:o="_s));
    // The headings stand in the order of the choice, with 금액 right after 고객명 because column 2 is
    // left out.
    EXPECT_TRUE(file.contains(
        u"<TR><TD  class=xl25  >번호</TD><TD  class=xl25  >고객명</TD><TD  class=xl25  >금액</TD></TR>\r\n"_s));
    EXPECT_TRUE(file.contains(u"<TD  class=xl24  >&lt;김&gt;&amp;이</TD>"_s));
    // The number goes into an attribute as well as into the shown text, so the spreadsheet can
    // calculate with it.
    EXPECT_TRUE(file.contains(u"x:num=\"-25\""_s));
    EXPECT_FALSE(file.contains(u"110-123-456"_s)) << "no account number is written";
    EXPECT_FALSE(file.contains(u"an older export"_s));
    EXPECT_FALSE(progressWindowLeft());
}

TEST_F(ExportGridToExcelTest, PrivacyColumnsFollowPermitMaskAndSupportMode)
{
    const struct
    {
        const char* name;
        QString permit;
        bool support;
        bool mask;
        bool offered;
        // Offered and written are separate decisions. Without masking the account column appears
        // in the dialog, but Save still drops it when the company has no permit, as the first case
        // shows.
        bool written;
    } cases[] = {
        {"not permitted, unmasked: offered, not written", u"0"_s, false, false, true, false},
        {"permitted", u"1"_s, false, true, true, true},
        {"support mode", u"0"_s, true, true, true, true},
    };
    for (const auto& c : cases) {
        m_t.messages.clear();
        setPermit(c.permit);
        m_t.session.SupportMode = c.support;
        // The first six letters give each case its own file and avoid the colon and comma in the
        // longer name.
        const QString path = platform::joinPath(m_folder, QString::fromLatin1(c.name).left(6) + u".xls"_s);
        m_files.answer(path);
        // Declining leaves the finished file in place but starts no program, which is checked at
        // the end of the round.
        m_t.messages.answerNo();
        DialogDriver driver(save);
        exporting::ExportGridToExcel(m_t.ctx, m_grid, u"회원정보"_s, 0, c.mask);
        EXPECT_EQ(driver.offered().contains(u"TM2:계좌번호+"_s), c.offered) << c.name;
        EXPECT_EQ(written(path).contains(u"110-123-456"_s), c.written) << c.name;
        EXPECT_TRUE(opened().isEmpty()) << "No leaves the file closed";
    }
}

TEST_F(ExportGridToExcelTest, NothingHappensWithoutHeaderOrChoice)
{
    const struct
    {
        const char* name;
        std::function<void(platform::FlexGrid&)> prepare;
        // Whether the column dialog appears at all: a grid without a usable heading ends the
        // export before it, and closing the dialog ends it quietly after it.
        bool dialog;
    } cases[] = {
        {"empty top-left header", [](platform::FlexGrid& g) { g.setTextMatrix(0, 0, QString()); }, false},
        {"no fixed row", [](platform::FlexGrid& g) { g.setFixedRows(0); }, false},
        {"dialog closed", [](platform::FlexGrid&) {}, true},
    };
    for (const auto& c : cases) {
        platform::FlexGrid grid;
        grid.setCols(2);
        grid.setFixedCols(0);
        grid.setTextMatrix(0, 0, u"번호"_s);
        grid.setTextMatrix(1, 0, u"1"_s);
        // Applied last, so that each case spoils a grid that is otherwise ready for export.
        c.prepare(grid);
        DialogDriver driver([](ColumnChoiceDialog& d) { find<QToolButton>(d, u"img2"_s)->click(); });
        exporting::ExportGridToExcel(m_t.ctx, grid, u"목록"_s, 0, true);
        // Gives a dialog left open after the return a chance to be noticed by the driver.
        QApplication::processEvents();
        EXPECT_EQ(driver.seen(), c.dialog) << c.name;
        // Closing the column dialog is no failure: neither the save dialog nor a message follows.
        EXPECT_TRUE(m_files.requests.isEmpty()) << c.name;
        EXPECT_TRUE(m_t.messages.entries().isEmpty()) << c.name;
    }
}

TEST_F(ExportGridToExcelTest, FailuresShowTheFailureMessageAndLeaveNoFile)
{
    const QString good = platform::joinPath(m_folder, u"out.xls"_s);
    const struct
    {
        const char* name;
        QString excelFolder;
        // An empty answer is what a cancelled save dialog returns.
        QString answer;
        // The file that must not exist afterwards, even when it was not the reason for the
        // failure.
        QString path;
    } cases[] = {
        {"save dialog cancelled", {}, u""_s, good},
        {"export folder cannot be made", u"/a-plain-file/x/dornsystem"_s, good, good},
        {"file cannot be created",
         {},
         platform::joinPath(m_folder, u"no/such/folder.xls"_s),
         platform::joinPath(m_folder, u"no/such/folder.xls"_s)},
    };
    // Nothing can be made below a plain file.
    QFile blocker(platform::joinPath(m_folder, u"a-plain-file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const auto& c : cases) {
        m_t.messages.clear();
        m_files.requests.clear();
        // The folder is always put below the temporary one. In the second case its path leads
        // through the plain file, so it cannot be created although the chosen target itself would
        // be writable.
        m_t.session.ExcelFolder =
            platform::joinPath(m_folder, c.excelFolder.isEmpty() ? u"dornsystem"_s : c.excelFolder);
        m_files.answer(c.answer);
        DialogDriver driver(save);
        exporting::ExportGridToExcel(m_t.ctx, m_grid, u"EB21LIST"_s, 0, true);
        EXPECT_EQ(m_files.requests.size(), 1) << c.name << ": the save dialog is shown all the same";
        ASSERT_EQ(m_t.messages.entries().size(), 1) << c.name;
        EXPECT_EQ(m_t.messages.entries().first().text, kFailure) << c.name;
        // Failures carry the program's title, while the question after a successful export is
        // headed 확인.
        EXPECT_EQ(m_t.messages.entries().first().title, platform::MessageBox::programTitle()) << c.name;
        EXPECT_FALSE(QFile::exists(c.path)) << c.name;
        EXPECT_FALSE(progressWindowLeft()) << c.name;
    }
}

TEST_F(ExportGridToExcelTest, HeaderOnlyGridCountsNoRows)
{
    // Takes away the two data rows and keeps the heading row, so the export has columns but no
    // rows.
    m_grid.setRows(1);
    const QString path = platform::joinPath(m_folder, u"empty.xls"_s);
    m_files.answer(path);
    m_t.messages.answerNo();
    DialogDriver driver(save);
    // A last column of 2 ends the list before 금액, and column 2 itself is private here, which
    // leaves two columns.
    exporting::ExportGridToExcel(m_t.ctx, m_grid, u"중복회원"_s, 2, true);
    EXPECT_EQ(driver.offered(), (QStringList{u"TM0:번호+"_s, u"TM1:고객명+"_s}));
    ASSERT_EQ(m_t.messages.entries().size(), 1);
    EXPECT_TRUE(m_t.messages.entries().first().text.startsWith(u"총 0건 중 0건의"_s));
    // The closing lines follow the heading row directly, so the file is still a complete workbook
    // without data.
    EXPECT_TRUE(written(path).contains(u"</TR>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n"_s));
}

TEST_F(ExportGridToExcelTest, OnlyOneExportRunsAtATime)
{
    // Another export button's run is still writing its file: this press does nothing.
    m_t.session.ExportRunning = true;
    {
        // Lives in its own block so that its timer is gone before the next run, where it would
        // otherwise press Save in the second dialog too.
        DialogDriver driver(save);
        exporting::ExportGridToExcel(m_t.ctx, m_grid, u"회원정보"_s, 0, true);
        QApplication::processEvents();
        EXPECT_FALSE(driver.seen());
    }
    EXPECT_TRUE(m_files.requests.isEmpty());
    EXPECT_TRUE(m_t.messages.entries().isEmpty());
    EXPECT_TRUE(m_t.session.ExportRunning) << "the running export keeps its mark";

    // An export marks itself while it runs and clears the mark at its end, a failed one too.
    m_t.session.ExportRunning = false;
    bool markedMeanwhile = false;
    DialogDriver driver([&](ColumnChoiceDialog& d) {
        // Read while the dialog is open, the one moment the test gets in the middle of an export.
        markedMeanwhile = m_t.session.ExportRunning;
        save(d);
    });
    m_files.cancel(); // the save dialog is cancelled
    exporting::ExportGridToExcel(m_t.ctx, m_grid, u"회원정보"_s, 0, true);
    EXPECT_TRUE(driver.seen());
    EXPECT_TRUE(markedMeanwhile);
    // The mark has to be cleared on the failing path as well, or no further export could start in
    // this session.
    EXPECT_FALSE(m_t.session.ExportRunning);
    EXPECT_EQ(m_t.messages.texts(), QStringList{kFailure});
}
