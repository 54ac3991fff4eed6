/*
 * Tests the no-sale list window against a real test database, from loading and totals to frozen
 * columns, export and sorting. The fixture pins the database clock to 15 December 2024 and
 * rebuilds the shared lookups, so month-dependent headers and sums come out the same on every run.
 * A test inserts members and sales first and builds the window afterwards, since the expectations
 * are read straight after construction with no reload. The export test also needs a helper that
 * answers the column dialog while the button click is still running.
 */
#include "mainwin/ui/NoSaleListWindow.h"

#include "platform/Cp949.h"
#include "platform/FileDialog.h"
#include "platform/Paths.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "shared/CodeLists.h"
#include "shared/ServerClock.h"
#include "export/MemberColumns.h"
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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using velto::test::find;

namespace {

// Saves with every offered column once the exporter shows its column choice.
class ChoiceDriver final
{
public:
    // The click that opens the dialog does not return until the export is over, so a timer polls
    // every 5 ms from inside that event loop. Create the driver before the click; afterwards it
    // would be too late to answer.
    ChoiceDriver()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<exporting::ColumnChoiceDialog*>(w);
                if (!d || !d->isVisible())
                    continue;
                // Stopped before the button is pressed, so a later tick cannot record the columns
                // a second time.
                m_timer.stop();
                // Each entry is the item key plus a mark for its initial state, for example TM0+
                // when ticked and TM0- when not.
                for (int i = 0; i < d->list()->ListCount(); ++i)
                    m_offered.append(d->list()->ItemKey(i) + (d->list()->Selected(i) ? u"+"_s : u"-"_s));
                find<QPushButton>(d, u"scrmenu_0"_s)->click();
                return;
            }
        });
        m_timer.start();
    }
    QStringList offered() const { return m_offered; }

private:
    QTimer m_timer;
    QStringList m_offered;
};

class NoSaleListWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        clientDb = u"kelt_"_s + t.createClientDatabase();
        // Fixes NOW() for this connection. The date puts the test in December, which the 12월매출액
        // header and the sale date in addSale rely on.
        t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2024-12-15 10:00:00')"_s);
        // Clears any row left by an interrupted run before inserting this test's own.
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
        t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, xls_acnt_permit) VALUES (?, '0')"_s,
                        {t.session.CompanyIndex});
        t.session.MonthDivide = true;
        ASSERT_TRUE(shared::BuildCodeCaseSql(t.db).ok());
        shared::ServerNow(t.db);
        ASSERT_TRUE(exporting::BuildMemberColumns(t.session, exporting::MemberColumnSources{}).ok());
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after SetUp fails an assertion, so without a connection
        // there is nothing to undo.
        if (!t.connected())
            return;
        t.runScript(u"SET timestamp = DEFAULT"_s);
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
    }

    // The name fills both username and client_company. The tests expect members with remove 1 to
    // be listed and those with 2 or 3 to be left out.
    void addMember(qlonglong inx, const QString& name, qlonglong monthly, const QString& remove = u"1"_s)
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                            + u".member_user (member_inx, username, client_company, pay_monthdefault, start_date,"
                              u" `remove`) VALUES (?, ?, ?, ?, '2024-06', ?)"_s,
                        {inx, name, name, monthly, remove});
    }
    // Links the sale to a member through member_inx and dates it 2 December, inside the pinned
    // month.
    void addSale(qlonglong inx, qlonglong amount)
    {
        t.db.ExecuteSql(
            u"INSERT INTO "_s + clientDb
                + u".pay_pross (userlink_inx, paystat, input_pay, signdate) VALUES (?, '0', ?, '24-12-02')"_s,
            {inx, amount});
    }

    test::TestDatabase t;
    QString clientDb;
    // Refers into t, so it must stay declared after it.
    test::ScriptedFileDialog& files = t.fileDialogs;
};

TEST_F(NoSaleListWindowTest, LoadsTheListTheCountAndBothTotals)
{
    addMember(1, u"매출완료"_s, 15000);
    addSale(1, 15000);
    addMember(2, u"<김>&이"_s, 1234000);
    addMember(3, u"해지"_s, 50000, u"2"_s);

    mainwin::NoSaleListWindow window(t.ctx);
    EXPECT_EQ(window.objectName(), u"popupNoneView"_s);
    // Member 3 is left out by its remove value, so two remain. The first total is 15,000 +
    // 1,234,000 = 1,249,000; the second drops the 15,000 already sold in December, leaving
    // 1,234,000.
    EXPECT_EQ(find<QLabel>(window, u"rtnSearch"_s)->text(), u"2 건"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"indata_0"_s)->text(), u"1,249,000"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"indata_1"_s)->text(), u"1,234,000"_s);

    platform::FlexGrid* grid = window.grid();
    EXPECT_EQ(grid->objectName(), u"MSH1"_s);
    EXPECT_EQ(grid->Cols(), 19);
    // One header row plus two members.
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->TextMatrix(0, 2), u"고객명"_s);
    EXPECT_EQ(grid->TextMatrix(0, 7), u"12월매출액"_s);
    EXPECT_EQ(grid->TextMatrix(1, 2), u"<김>&이"_s) << "newest member first";
    EXPECT_EQ(grid->TextMatrix(2, 7), u"15000"_s);
    EXPECT_EQ(grid->ColAlignment(6), 7);
    EXPECT_EQ(grid->ColWidth(2), 2000);
}

TEST_F(NoSaleListWindowTest, FrozenColumnsOnlyWhenFewerThanTheGridHas)
{
    addMember(1, u"한명"_s, 1000);
    // The grid has 19 columns: 2 is below that and is applied, 19 would freeze them all and gives
    // 0, and 0 stays 0.
    for (const auto& [setting, frozen] : {std::pair{2, 2}, {19, 0}, {0, 0}}) {
        t.session.FixedGridColumns = static_cast<int16_t>(setting);
        mainwin::NoSaleListWindow window(t.ctx);
        EXPECT_EQ(window.grid()->FixedCols(), frozen) << setting;
    }
}

TEST_F(NoSaleListWindowTest, EmptyListKeepsOneBlankRowAndNoTotals)
{
    addMember(1, u"보류"_s, 10000, u"3"_s);
    mainwin::NoSaleListWindow window(t.ctx);
    EXPECT_EQ(find<QLabel>(window, u"rtnSearch"_s)->text(), u"0 건"_s);
    // The header plus one blank row; the total fields stay empty instead of showing 0.
    EXPECT_EQ(window.grid()->Rows(), 2);
    EXPECT_EQ(window.grid()->TextMatrix(0, 0), u"납부자번호"_s);
    for (int c = 0; c < window.grid()->Cols(); ++c)
        EXPECT_TRUE(window.grid()->TextMatrix(1, c).isEmpty()) << c;
    EXPECT_TRUE(find<QLineEdit>(window, u"indata_0"_s)->text().isEmpty());
    EXPECT_TRUE(find<QLineEdit>(window, u"indata_1"_s)->text().isEmpty());
}

TEST_F(NoSaleListWindowTest, ExportOffersEveryColumnAndEscapesCells)
{
    addMember(7, u"<김>&이"_s, 20000);
    const QString folder = test::tempFolder();
    t.session.ExcelFolder = platform::joinPath(folder, u"dornsystem"_s);
    t.session.AppFolder = QDir::currentPath();
    const QString saved = platform::joinPath(folder, u"당월미발생매출.xls"_s);
    // Queued before the click, because the export asks for the file name and finishes within it.
    files.answer(saved);
    t.messages.answerNo(); // do not open the file afterwards

    mainwin::NoSaleListWindow window(t.ctx);
    ChoiceDriver driver;
    find<QPushButton>(window, u"imgSubmnu_0"_s)->click();

    // Expects TM0+ to TM18+, all ticked, although SetUp stores xls_acnt_permit as 0 for this
    // company.
    QStringList all;
    for (int c = 0; c < 19; ++c)
        all << u"TM"_s + QString::number(c) + u'+';
    EXPECT_EQ(driver.offered(), all) << "no column of this list is withheld, the last one included";
    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_TRUE(files.requests[0].fileName.startsWith(u"당월미발생매출_"_s));

    // The .xls file is HTML table text in CP949, so it is decoded before comparison, and markup
    // characters in a name must arrive escaped.
    const QString text = platform::Cp949::decode(test::readFile(saved));
    EXPECT_TRUE(text.contains(u"&lt;김&gt;&amp;이"_s));
    EXPECT_FALSE(text.contains(u"<김>"_s));
    EXPECT_TRUE(text.contains(u">12월매출액</TD>"_s));
    EXPECT_TRUE(text.contains(u">할부수금액</TD>"_s));
    ASSERT_FALSE(t.messages.entries().isEmpty());
    EXPECT_EQ(t.messages.entries().last().text,
              u"총 1건 중 1건의 엑셀파일 생성을 완료했습니다.\r\n엑셀파일을 열어보시겠습니까?"_s);
}

TEST_F(NoSaleListWindowTest, HeaderClicksSortUpThenDown)
{
    addMember(1, u"가"_s, 3000);
    addMember(2, u"다"_s, 1000);
    addMember(3, u"나"_s, 2000);
    mainwin::NoSaleListWindow window(t.ctx);
    platform::FlexGrid* grid = window.grid();
    const auto names = [grid] {
        QStringList out;
        for (int r = 1; r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, 2);
        return out;
    };
    // Members load by descending number: 3, 2, 1. That order is neither ascending nor descending
    // by name, so both clicks below have to move rows.
    EXPECT_EQ(names(), (QStringList{u"나"_s, u"다"_s, u"가"_s}));
    // Emitting the header's signal stands in for a mouse click on the name column; repeating it on
    // the same column reverses the order.
    Q_EMIT grid->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(names(), (QStringList{u"가"_s, u"나"_s, u"다"_s}));
    Q_EMIT grid->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(names(), (QStringList{u"다"_s, u"나"_s, u"가"_s}));
}

} // namespace
