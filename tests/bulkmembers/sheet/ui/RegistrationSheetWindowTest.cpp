/*
 * Drives the registration sheet window through its own buttons against a client database made for
 * the test, with file dialogs, message boxes and program starts answered or recorded by the test
 * environment. SetUp seeds the database and session before it builds the window, then looks up the
 * grid and the execute button for the tests. A test queues the answers a click will need, clicks,
 * and reads the grid, the recorded messages or the database. The export's column choice appears
 * while a click is still running, so a timer has to press its button.
 */
#include "bulkmembers/sheet/ui/RegistrationSheetWindow.h"

#include "platform/Cp949.h"
#include "platform/InstallSettings.h"
#include "platform/Paths.h"
#include "platform/ui/FlexGrid.h"
#include "core/Database.h"
#include "export/ui/ColumnChoiceDialog.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkmembers;
using platform::joinPath;
using test::find;

namespace {

// Saves with every offered column once the exporter shows its column choice.
class ChoiceDriver final
{
public:
    // The choice is shown inside the click that starts the export, where the test's own code
    // cannot act. The timer polls every 5 ms from the event loop that runs meanwhile.
    ChoiceDriver()
    {
        m_timer.setInterval(5);
        // The timer is also the context object, so the connection ends with it and the captured
        // this cannot outlive the driver.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<exporting::ColumnChoiceDialog*>(w);
                if (!d || !d->isVisible())
                    continue;
                // Stop before the click: handling it may run events, and another tick would press
                // the button again. The return then leaves the loop, whose remaining pointers the
                // click may have made stale.
                m_timer.stop();
                find<QPushButton>(d, u"scrmenu_0"_s)->click();
                return;
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

class RegistrationSheetWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        clientDb = u"kelt_"_s + t.createClientDatabase();
        t.session.TransferMode = u"1"_s;
        t.session.LoginId = u"demo"_s;
        t.install.applicationKindLogins = {u"demo"_s};
        t.install.makerSiteUrl = u"https://maker.example"_s;
        // The company row lies outside the client database created above, so one left by a test
        // that broke off has to go before the insert.
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
        t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, account_title, xls_acnt_permit)"
                        u" VALUES (?, '회비', '0')"_s,
                        {t.session.CompanyIndex});
        t.runScript(u"INSERT INTO "_s + clientDb
                    + u".comboload (combodivide, combotext, combodata) VALUES ('settleacnt', 'CMS', '1')"_s);
        t.runScript(u"INSERT INTO "_s + clientDb
                    + u".member_user (member_inx, username, account_no, account_name, account_jumin, cms_status)"
                      u" VALUES (500, '사아', '999', '사아', '800199', '3')"_s);
        // The window is built last, when the session, the install settings and the seeded rows are
        // complete.
        window = std::make_unique<RegistrationSheetWindow>(t.ctx);
        window->resize(1000, 600);
        grid = find<platform::FlexGrid>(*window, u"MSH1"_s);
        execute = find<QPushButton>(*window, u"scrmenu_0"_s);
    }
    void TearDown() override
    {
        window.reset();
        // gtest calls TearDown even when SetUp stopped at its connection check, so the delete
        // needs a check of its own.
        if (t.connected())
            t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
    }
    void open(const QString& path)
    {
        // The answer is queued first because the click asks for the path before it returns.
        t.fileDialogs.answer(path);
        find<QPushButton>(*window, u"vlxopen"_s)->click();
    }
    // Row 0 holds the titles, so a grid of 5 rows gives 4 cells.
    QStringList column(int col) const
    {
        QStringList cells;
        for (int r = 1; r < grid->Rows(); ++r)
            cells.append(grid->TextMatrix(r, col));
        return cells;
    }
    // Emits the header's signal directly, which needs neither a shown window nor a mouse position.
    void clickHeader(int col) { Q_EMIT grid->horizontalHeader()->sectionClicked(col); }

    test::TestDatabase t;
    QString clientDb;
    std::unique_ptr<RegistrationSheetWindow> window;
    // Both pointers lead into the window's widgets and are stale once TearDown has reset it.
    platform::FlexGrid* grid = nullptr;
    QPushButton* execute = nullptr;
};

} // namespace

TEST_F(RegistrationSheetWindowTest, ReadsTheSheetIntoTheGrid)
{
    EXPECT_FALSE(execute->isEnabled());
    open(test::fixture(u"sheet/신규0315.xls"_s));
    EXPECT_TRUE(t.messages.entries().isEmpty()) << qPrintable(t.messages.lastText());
    // One title row and four members. Column 0 takes the findings and column 13 the row number,
    // which leaves columns 1 to 12 between them.
    ASSERT_EQ(grid->Rows(), 5);
    ASSERT_EQ(grid->Cols(), 14);
    EXPECT_EQ(grid->TextMatrix(0, 0), u"오류내역"_s);
    EXPECT_EQ(grid->TextMatrix(0, 13), u"처리순번"_s);
    EXPECT_EQ(column(0), (QStringList{u""_s, u"이체예정일,"_s, u""_s, u""_s}));
    EXPECT_EQ(column(13), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(grid->CellForeColor(0, 12), QColor(Qt::red)) << "메모 is no catalogue title";
    EXPECT_EQ(grid->model()->headerData(12, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red))
        << "the header shows it";
    // SetUp puts the same login, demo, into the session and into applicationKindLogins; that pair
    // is what this title depends on.
    EXPECT_FALSE(grid->CellForeColor(0, 11) == QColor(Qt::red)) << "신청구분 is honoured for this login";
    EXPECT_EQ(grid->ColWidth(0), 2500);
    EXPECT_EQ(grid->ColWidth(1), 1000);
    EXPECT_TRUE(execute->isEnabled());
    EXPECT_EQ(find<QLineEdit>(*window, u"inidta_0"_s)->text(), test::fixture(u"sheet/신규0315.xls"_s));
    EXPECT_EQ(window->sheetFileTitle(), u"신규0315"_s);

    // Another name is refused and empties the screen; so does a workbook of another format.
    open(u"/tmp/members.xlsx"_s);
    EXPECT_EQ(t.messages.lastText(), u"VeltoCMS 신규신청 엑셀파일(*.XLS)을 선택 하십시오."_s);
    EXPECT_EQ(grid->Cols(), 7);
    EXPECT_FALSE(execute->isEnabled());
    // The file name passes this time and the content is refused, hence the different message. The
    // grid already stood at 7 columns, so this checks that it stays emptied.
    open(test::fixture(u"sheet/html_export.xls"_s));
    EXPECT_EQ(t.messages.lastText(), u"EXCEL파일의 형식이 기준에 맞지 않습니다. "_s);
    EXPECT_EQ(grid->Cols(), 7);
    EXPECT_FALSE(execute->isEnabled());
}

// Ascending, descending, ascending on one header; another header starts ascending.
// The export puts the rows back in sheet order and writes them so.
TEST_F(RegistrationSheetWindowTest, HeaderSortAndExportInSheetOrder)
{
    open(test::fixture(u"sheet/신규0315.xls"_s));
    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{u"가나"_s, u"다라"_s, u"마바"_s, u"사아"_s}));
    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{u"사아"_s, u"마바"_s, u"다라"_s, u"가나"_s}));
    clickHeader(1);
    EXPECT_EQ(column(1).first(), u"가나"_s);
    clickHeader(6);
    EXPECT_EQ(column(6), (QStringList{u"10000"_s, u"20000"_s, u"30000"_s, u"30000"_s}));
    // Column 6 was sorted last, so column 1 starts ascending again and the second click turns it
    // descending. The export therefore begins with the rows out of sheet order.
    clickHeader(1);
    clickHeader(1);
    ASSERT_EQ(column(1).first(), u"사아"_s);

    const QString folder = test::tempFolder();
    t.session.ExcelFolder = joinPath(folder, u"excel"_s);
    t.session.AppFolder = QDir::currentPath();
    const QString saved = joinPath(folder, u"rtn.xls"_s);
    t.fileDialogs.answer(saved);
    t.messages.answerNo(); // do not open the file afterwards
    {
        // The driver must be running before the click, which returns only when the export is
        // finished; the block ends its timer straight after.
        ChoiceDriver driver;
        find<QToolButton>(*window, u"imgSubmnu_0"_s)->click();
    }
    EXPECT_EQ(column(13), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    // One request came from opening the sheet, the other from saving the export.
    ASSERT_EQ(t.fileDialogs.requests.size(), 2);
    EXPECT_TRUE(t.fileDialogs.requests.last().fileName.startsWith(u"RTN-신규0315_"_s))
        << qPrintable(t.fileDialogs.requests.last().fileName);
    const QString text = platform::Cp949::decode(test::readFile(saved));
    // indexOf gives -1 for a missing name, which the check on first rules out. Rows written in the
    // descending order on screen would put 사아 first.
    const qsizetype first = text.indexOf(u"가나"_s);
    const qsizetype last = text.indexOf(u"사아"_s);
    EXPECT_TRUE(first > 0 && last > first) << "rows in sheet order";
    EXPECT_FALSE(text.contains(u"처리순번"_s)) << "the row number is not exported";
}

TEST_F(RegistrationSheetWindowTest, ExecuteRegistersAndTerminates)
{
    open(test::fixture(u"sheet/신규0315.xls"_s));
    t.messages.answerYes();
    execute->click();
    EXPECT_EQ(t.messages.entries().first().text, u"오류내역이 없는 회원은 정상 처리합니다. 진행 하시겠습니까?"_s);
    EXPECT_EQ(t.messages.lastText(), u"처리가 완료 되었습니다."_s);
    EXPECT_FALSE(execute->isEnabled());
    // Only two of the four rows arrive as new members: one row carries a finding, and 사아 is
    // already there as member 500 from SetUp.
    EXPECT_EQ(t.db.QueryValue(u"SELECT GROUP_CONCAT(username ORDER BY member_inx) FROM "_s + clientDb
                              + u".member_user WHERE cms_status = '0'"_s)
                  .toString(),
              u"가나,마바"_s);
    // SetUp stored cms_status 3 for this member, so a text ending in 1 shows that the run changed
    // it.
    EXPECT_EQ(t.db.QueryValue(u"SELECT CONCAT(`remove`, cms_status) FROM "_s + clientDb
                              + u".member_user WHERE member_inx = 500"_s)
                  .toString(),
              u"211"_s);

    // The export is offered only while the run may start.
    const qsizetype before = t.fileDialogs.requests.size();
    find<QToolButton>(*window, u"imgSubmnu_0"_s)->click();
    EXPECT_EQ(t.fileDialogs.requests.size(), before);
}

TEST_F(RegistrationSheetWindowTest, TemplateGoesToTheDefaultProgramAsOneArgument)
{
    // No sheet is opened here, so the template does not depend on one. The expected argument is
    // SetUp's makerSiteUrl followed by a fixed path.
    find<QPushButton>(*window, u"FormDown"_s)->click();
    ASSERT_EQ(t.starts.starts.size(), 1);
    EXPECT_EQ(t.starts.starts[0].args, QStringList{u"https://maker.example/upgrade/xlsbundleform.xls"_s});
}
