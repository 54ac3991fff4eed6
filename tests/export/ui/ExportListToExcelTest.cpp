/*
 * Drives the list-to-Excel export against a real test database, with recorders standing in for
 * message boxes, file dialogs and program starts. A fixture builds a ten-row list with three
 * ticked rows, and the tests queue the dialog answers before calling the export, because it asks
 * for them while it runs. ChoiceDriver answers the column choice from a timer during that call,
 * and Switch plays the screen that decides whether unticked rows are left out. The checks then
 * compare the messages, the files left in the folder and the CP949 text written. WriteListWorkbook
 * takes its columns as text, so the tests that call it directly need no ChoiceDriver.
 */
#include "export/ui/ExportListToExcel.h"

#include "platform/Cp949.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ui/CheckList.h"
#include "core/Recordset.h"
#include "export/HtmlTableXls.h"
#include "export/ListColumns.h"
#include "export/MemberColumns.h"
#include "export/ui/ColumnChoiceDialog.h"
#include "support/FailingDevice.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;
using exporting::ColumnChoiceDialog;
using velto::test::find;

namespace {

const QString kFailure = u"Excel파일 생성이 중단 또는 실패했습니다. 다시 시도해주십시오."_s;

// Answers the column choice dialog once the export shows it; records what it offered.
class ChoiceDriver final
{
public:
    // Must be constructed before the export is called: the dialog appears inside that call, so the
    // answer has to come from a timer event running there. With save false the dialog is closed
    // instead of confirmed.
    explicit ChoiceDriver(bool save = true)
    {
        m_timer.setInterval(5);
        // The lambda captures this, so the driver has to outlive the export call. The timer is
        // also the context object, so the connection ends with it.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, save] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<ColumnChoiceDialog*>(w);
                if (!d || !d->isVisible())
                    continue;
                // Stopped before the click, so that a later tick can neither append the titles
                // twice nor click again.
                m_timer.stop();
                // The titles are copied before the click, while the dialog is known to be open.
                for (int i = 0; i < d->list()->ListCount(); ++i)
                    offered.append(d->list()->List(i));
                if (save)
                    find<QPushButton>(*d, u"scrmenu_0"_s)->click();
                else
                    find<QToolButton>(*d, u"img2"_s)->click();
                return;
            }
        });
        m_timer.start();
    }
    QStringList offered;

private:
    QTimer m_timer;
};

// Row filter with a fixed answer and a count of how often it was asked. The count is mutable
// because the interface's method is const.
class Switch final : public exporting::ListExportRowFilter
{
public:
    bool onlyTickedRows() const override
    {
        ++asked;
        return on;
    }
    bool on = true;
    mutable int asked = 0;
};

class ExportListToExcelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_t.connected());
        m_t.session.CompanyIndex = test::TestDatabase::uniqueClientNumber();
        // Clears what an interrupted run may have left under this number, so the insert below
        // gives the company one row with known values.
        m_t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {inx()});
        // The permit is '0' for all tests here; the ledger case below expects no 계좌번호 among the
        // offered titles under it.
        m_t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, xls_acnt_permit) VALUES (?, '0')"_s, {inx()});
        m_folder = test::tempFolder();
        m_t.session.ExcelFolder = platform::joinPath(m_folder, u"dornsystem"_s);
        m_t.session.AppFolder = QDir::currentPath();

        // Seven columns with key as the last, so Cols() - 1 is 6, the column number the first test
        // hands to the export.
        const struct
        {
            QString title;
            int alignment;
        } columns[] = {{u"번호"_s, 1}, {u"고객명"_s, 0}, {u"은행코드"_s, 0}, {u"계좌번호"_s, 0},
                       {u"금액"_s, 2}, {u"지사"_s, 0},   {u"key"_s, 0}};
        for (const auto& c : columns)
            m_list.AddColumn(c.title, 1200, c.alignment);
        // Row r shows number r + 1, but its name, account and key end in r. The names hold angle
        // brackets and an ampersand so that the escaping in the HTML table can be checked.
        for (int r = 0; r < 10; ++r) {
            m_list.AddItem(QString::number(r + 1) + u"\t<회원>&"_s + QString::number(r) + u"\t004\t110-22-"_s
                           + QString::number(r) + u"\t"_s + QString::number(1000 * r) + u"\t본사\tk"_s
                           + QString::number(r));
        }
        // Three of ten rows are ticked. Row 4 is among them and row 0 is not, which lets the first
        // test tell a filtered file from a full one by two names.
        for (const int r : {1, 4, 8})
            m_list.setSelected(r, true);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when the assertion in SetUp failed, so the connection is
        // checked again before the delete.
        if (m_t.connected())
            m_t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {inx()});
    }

    QVariant inx() const { return QVariant::fromValue<qlonglong>(m_t.session.CompanyIndex); }
    // Decodes the CP949 bytes, so that expectations can be written as ordinary Unicode literals.
    QString written(const QString& path) const { return platform::Cp949::decode(test::readFileOrEmpty(path)); }
    // The title row is a <TR> too and is taken off: ten data rows give eleven tags. A file without
    // a table gives -1, which matches no expected count.
    static int dataRows(const QString& file) { return static_cast<int>(file.count(u"<TR>"_s)) - 1; }
    int opened() const { return static_cast<int>(m_t.starts.starts.size()); }

    test::TestDatabase m_t;
    platform::CheckList m_list;
    QString m_folder;
};

} // namespace

TEST_F(ExportListToExcelTest, WithdrawalTargetsWriteTheTickedRowsWhenTheScreenSaysSo)
{
    // The title selects the behaviour under test. With 출금대상내역 the ticked-rows answer counts and
    // support mode widens the choice from four titles to all seven; with 원장정보 all ten rows go out
    // although the switch says ticked only.
    const struct
    {
        const char* name;
        QString title;
        bool onlyTicked;
        bool support;
        QStringList offered;
        int rows;
        int askedScreen;
    } cases[] = {
        {"targets, ticked only", u"출금대상내역"_s, true, false, {u"번호"_s, u"고객명"_s, u"금액"_s, u"key"_s}, 3, 10},
        {"targets, every row", u"출금대상내역"_s, false, false, {u"번호"_s, u"고객명"_s, u"금액"_s, u"key"_s}, 10, 10},
        {"targets in support mode",
         u"출금대상내역"_s,
         true,
         true,
         {u"번호"_s, u"고객명"_s, u"은행코드"_s, u"계좌번호"_s, u"금액"_s, u"지사"_s, u"key"_s},
         3,
         10},
        {"ledger",
         u"원장정보"_s,
         true,
         false,
         {u"번호"_s, u"고객명"_s, u"은행코드"_s, u"금액"_s, u"지사"_s, u"key"_s},
         10,
         0},
    };
    for (const auto& c : cases) {
        // The recorders live as long as the fixture, so they are emptied to let the counts of one
        // message and one start hold for each case.
        m_t.messages.clear();
        m_t.starts.starts.clear();
        m_t.session.SupportMode = c.support;
        // A new switch per case starts asked at 0.
        Switch box;
        box.on = c.onlyTicked;
        // Each case writes to its own file, so the output of an earlier case cannot satisfy a
        // later one.
        const QString path = platform::joinPath(m_folder, QString::fromLatin1(c.name) + u".xls"_s);
        m_t.fileDialogs.answer(path);
        m_t.messages.answerYes();
        ChoiceDriver driver;
        exporting::ExportListToExcel(m_t.ctx, m_list, c.title, static_cast<int16_t>(m_list.Cols() - 1),
                                     u"CMS 출금파일 생성 / 월한도 <3>"_s, &box);

        EXPECT_EQ(driver.offered, c.offered) << c.name;
        // An assertion, because first() on an empty list would be invalid.
        ASSERT_EQ(m_t.messages.entries().size(), 1) << c.name;
        // The first number is the rows in the list and the second the rows written, so ticked-only
        // cases read 10 and 3.
        EXPECT_EQ(m_t.messages.entries().first().text, u"총 10건 중 "_s + QString::number(c.rows)
                                                           + u"건의 엑셀파일 생성을 완료했습니다.\r\n"_s
                                                           + u"엑셀파일을 열어보시겠습니까?"_s)
            << c.name;
        EXPECT_EQ(opened(), 1) << c.name;
        const QString file = written(path);
        EXPECT_EQ(dataRows(file), c.rows) << c.name;
        // The heading stands before the table, with its angle brackets escaped like cell text.
        EXPECT_TRUE(file.contains(u"class=xl27>\r\nCMS 출금파일 생성 / 월한도 &lt;3&gt;\r\n<table"_s)) << c.name;
        EXPECT_TRUE(file.contains(u"&lt;회원&gt;&amp;4"_s)) << c.name;
        // Row 0 is unticked, so its name may appear just when all ten rows were written.
        EXPECT_EQ(file.contains(u"&lt;회원&gt;&amp;0"_s), c.rows == 10) << c.name;
        // The screen is asked once per row, ten times for ten rows, even where its answer lets
        // every row through.
        EXPECT_EQ(box.asked, c.askedScreen) << c.name << ": only the targets' export asks their screen";
    }
}

TEST_F(ExportListToExcelTest, NothingIsWrittenOrSaidWithoutRowsChoiceOrPath)
{
    // The cases stop the export at three successive points: before the column choice, in it, and
    // at the save dialog after it.
    const struct
    {
        const char* name;
        bool empty;
        bool closeChoice;
        bool dialogShown;
    } cases[] = {
        {"no rows", true, false, false},
        {"column choice closed", false, true, true},
        {"save dialog cancelled", false, false, true},
    };
    for (const auto& c : cases) {
        platform::CheckList list;
        list.AddColumn(u"번호"_s);
        list.AddColumn(u"key"_s);
        if (!c.empty)
            list.AddItem(u"1\tk"_s);
        // The cancel answer is queued just for the case that gets as far as the save dialog.
        if (!c.empty && !c.closeChoice)
            m_t.fileDialogs.cancel();
        ChoiceDriver driver(!c.closeChoice);
        exporting::ExportListToExcel(m_t.ctx, list, u"원장정보"_s, 0, QString());
        QApplication::processEvents();
        // The driver fills offered when it finds a visible dialog, so an empty list means none was
        // shown.
        EXPECT_EQ(!driver.offered.isEmpty(), c.dialogShown) << c.name;
        EXPECT_TRUE(m_t.messages.entries().isEmpty()) << c.name;
        EXPECT_TRUE(QDir(platform::joinPath(m_folder)).entryList(QStringList{u"*.xls"_s}, QDir::Files).isEmpty())
            << c.name;
        // The running flag must be down again whichever way the export ended early.
        EXPECT_FALSE(m_t.session.ExportRunning) << c.name;
    }
}

TEST_F(ExportListToExcelTest, AWriteFailureSaysSoAndLeavesNoHalfFile)
{
    // One target does not exist yet and the other does, since a failure must neither create the
    // first nor damage the second.
    const QString fresh = platform::joinPath(m_folder, u"new.xls"_s);
    const QString older = platform::joinPath(m_folder, u"old.xls"_s);
    test::writeFile(older, "an older export");
    // The size of the whole file: the last budget fails within its closing lines.
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    const QString heading = u"매 출 / 수 금"_s;
    // The same table, columns and heading as in the failing runs below, so the measured size is
    // that of the file they try to write.
    ASSERT_TRUE(exporting::HtmlTableXls::writeList(whole, exporting::tableOf(m_list), {0, 1, 4}, heading));
    const qint64 size = whole.data().size();
    for (const QString& path : {fresh, older}) {
        // Budget 0 fails at the first byte, 2000 after part of the output, and size - 10 when just
        // ten bytes are missing.
        for (const qint64 budget : {qint64(0), qint64(2000), size - 10}) {
            m_t.messages.clear();
            m_t.fileDialogs.answer(path);
            // The last argument wraps the output file in a device that fails once the budget is
            // used up. The null before it means no row filter.
            const bool ok = exporting::WriteListWorkbook(
                m_t.ctx, m_list, u"원장정보"_s, heading, u"0,1,4"_s, nullptr,
                [budget](QIODevice& file) { return std::make_unique<velto::test::FailingDevice>(file, budget); });
            const std::string name = path.toStdString() + " after " + std::to_string(budget);
            EXPECT_FALSE(ok) << name;
            ASSERT_EQ(m_t.messages.entries().size(), 1) << name;
            EXPECT_EQ(m_t.messages.entries().first().text, kFailure) << name;
            EXPECT_EQ(m_t.messages.entries().first().title, platform::MessageBox::programTitle()) << name;
            // The older file keeps its old bytes; the new path reads as empty because nothing was
            // put there.
            EXPECT_EQ(test::readFileOrEmpty(path), path == older ? QByteArray("an older export") : QByteArray())
                << name;
            // The one file is old.xls. The count would also rise if new.xls or a temporary file
            // stayed behind.
            EXPECT_EQ(QDir(m_folder).entryList(QDir::Files).size(), 1) << name << ": no temporary file left";
        }
    }
    // The recorder is not cleared in the loops, so this covers all six failing runs.
    EXPECT_EQ(opened(), 0);
}

TEST_F(ExportListToExcelTest, ASuccessfulExportReplacesAnExistingFileWithoutAsking)
{
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    const QString heading = u"매 출 / 수 금"_s;
    // The expected bytes come from the list writer itself with all ten rows, which is also what an
    // export without a row filter must contain.
    ASSERT_TRUE(exporting::HtmlTableXls::writeList(expected, exporting::tableOf(m_list), {0, 1, 4}, heading));
    const QString path = platform::joinPath(m_folder, u"원장정보.xls"_s);
    // Longer than the new file, so that a tail of it would show.
    test::writeFile(path, QByteArray(expected.data().size() + 1000, 'x'));
    m_t.fileDialogs.answer(path);
    // Answers the closing question, so the file is written but no program is started.
    m_t.messages.answerNo();

    EXPECT_TRUE(exporting::WriteListWorkbook(m_t.ctx, m_list, u"원장정보"_s, heading, u"0,1,4"_s));
    EXPECT_EQ(m_t.messages.texts(), QStringList{u"총 10건 중 10건의 엑셀파일 생성을 완료했습니다.\r\n"_s
                                                u"엑셀파일을 열어보시겠습니까?"_s})
        << "the closing question only: nothing asks before the file is replaced";
    // Compared byte for byte, so neither a leftover tail nor a missing end can pass.
    EXPECT_EQ(test::readFileOrEmpty(path), expected.data());
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files), QStringList{u"원장정보.xls"_s}) << "no temporary file left";
    EXPECT_EQ(opened(), 0);
}

// A report screen as the later ones work: its fixed columns, the saved set
// appended to its query and its lists of widths and alignments, the rows in a
// check-box list, then exported.
TEST_F(ExportListToExcelTest, AScreenLoadsItsSavedColumnsIntoItsQueryAndExportsThem)
{
    m_t.createClientDatabase();
    core::SessionState& s = m_t.session;
    s.CompanyIndex = inx().toLongLong();
    s.RecentMonths = {u"26-03"_s, u"26-02"_s, u"26-01"_s};
    // Each code lookup gets the same CASE expression. Both members inserted below have branch_inx
    // 0, which it turns into 본사.
    s.CodeCaseSql.fill(u"(CASE branch_inx WHEN 0 THEN '본사' END)"_s);
    ASSERT_TRUE(exporting::BuildMemberColumns(s, {}).ok());
    const QString db = s.clientDatabase();
    // The second member covers the edges: a name that needs escaping, an empty number and an
    // amount of zero.
    m_t.db.ExecuteSql(u"INSERT INTO "_s + db
                      + u".member_user (member_inx, username, jumin, branch_inx, pay_monthdefault) VALUES "
                        u"(1, '김하나', '8001011234567', 0, 1234567), (2, '<이둘>', '', 0, 0)"_s);
    // The set is stored under form and variant as column numbers split by slashes, with their
    // count beside it.
    m_t.db.ExecuteSql(u"INSERT INTO "_s + db
                      + u".comboload (combodivide, combotext, combodata) VALUES ('frmDoc32_CMS', '2/14/41', '3')"_s);

    // Each fragment follows directly on the fixed part, so it has to bring its own leading comma.
    // Three saved columns after two fixed ones make five entries in the query, the widths and the
    // alignments alike.
    const auto load = [&](const QString& div) {
        return exporting::savedColumnsText(m_t.db, u"frmDoc32"_s, div, u"CMS"_s);
    };
    core::Recordset rs;
    m_t.db.OpenRecordset(u"SELECT member_user.member_inx AS `번호`, member_user.username AS `고객명`"_s
                             + load(u"L_sql"_s) + u" FROM "_s + db + u".member_user member_user ORDER BY member_inx"_s,
                         {}, rs);
    const QStringList widths = QString(u"600,1500"_s + load(u"L_wth"_s)).split(u',');
    const QStringList aligns = QString(u"4,1"_s + load(u"L_aln"_s)).split(u',');
    // The loop below indexes widths and aligns by field number, so all three counts have to agree
    // before it runs.
    ASSERT_EQ(rs.fieldCount(), 5);
    ASSERT_EQ(widths.size(), 5);
    ASSERT_EQ(aligns.size(), 5);
    platform::CheckList list;
    for (int c = 0; c < rs.fieldCount(); ++c) {
        // Turns grid alignment codes into the list's own: 7 becomes 2, 4 becomes 1 and anything
        // else 0. The fixed columns' 4 and 1 thus become 1 and 0.
        const int grid = aligns[c].toInt();
        list.AddColumn(rs.fieldName(c), widths[c].toInt(), grid == 7 ? 2 : grid == 4 ? 1 : 0);
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells.append(rs.text(c));
        // Cells are separated by tabs, so a tab inside a value would shift the cells after it.
        list.AddItem(cells.join(u'\t'));
    }

    const QString path = platform::joinPath(m_folder, u"report.xls"_s);
    m_t.fileDialogs.answer(path);
    m_t.messages.answerNo();
    ChoiceDriver driver;
    exporting::ExportListToExcel(m_t.ctx, list, u"원장정보"_s, static_cast<int16_t>(list.Cols() - 1), u"보고서"_s);
    // The titles travel from the query's column names through the list to the dialog, fixed ones
    // first and saved ones in the order of the set.
    EXPECT_EQ(driver.offered, (QStringList{u"번호"_s, u"고객명"_s, u"지사"_s, u"주민/법인번호"_s, u"매출예정액"_s}));
    const QString file = written(path);
    EXPECT_TRUE(file.contains(u"<TD  class=xl25 >주민/법인번호</TD><TD  class=xl25 >매출예정액</TD></TR>"_s));
    EXPECT_TRUE(file.contains(u"<TD  class=xl24  >8001011234567</TD>"_s)) << "the leading apostrophe is dropped";
    // The amount is the last column, so its cell closes the row; 1234567 gains thousands
    // separators and a trailing space.
    EXPECT_TRUE(file.contains(u" >1,234,567 </TD></TR>"_s));
    EXPECT_TRUE(file.contains(u"&lt;이둘&gt;"_s));
    // The second member's zero is written as 0 and not left blank.
    EXPECT_TRUE(file.contains(u" >0 </TD></TR>"_s));
}
