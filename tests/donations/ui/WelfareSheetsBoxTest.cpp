/*
 * Tests the box that exports donations and sponsors as workbooks. A button click fills a hidden
 * grid from the database, offers its columns in a modal dialog, and then asks for a file name and
 * writes the file. Since the click does not return until the export is over, the column choice,
 * the file name and the message answers must be set up beforehand. The connection and the seeded
 * members and payments belong to the suite; the clock, the recorded requests and the box are reset
 * for each case.
 */
#include "donations/ui/WelfareSheetsBox.h"

#include "platform/Cp949.h"
#include "platform/Paths.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "export/ui/ColumnChoiceDialog.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/Grids.h"
#include "support/ModalDriver.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "donations/DonationsClient.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using exporting::ColumnChoiceDialog;
using test::find;

namespace {

// Answers the export's column choice: records the columns offered, then acts.
struct ColumnChoice
{
    // Lists the columns before the action runs, because the action closes the dialog. The handler
    // keeps the address of this object, so the object must stay where it was built for as long as
    // the driver can fire.
    explicit ColumnChoice(std::function<void(ColumnChoiceDialog&)> action)
        : driver([this, action](ColumnChoiceDialog& d) {
              for (int i = 0; i < d.list()->ListCount(); ++i)
                  offered << d.list()->List(i);
              action(d);
          })
    {
    }
    // Declared ahead of the driver whose handler appends to it, so it exists before the driver
    // does and outlives it.
    QStringList offered;
    test::ModalDriver<ColumnChoiceDialog> driver;
};

class WelfareSheetsBoxTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        t = test::openDonationsClient(client);
        ASSERT_TRUE(t->connected());
        // Shows up again in the proposed file name, as in 2024_Donation_Hangil_.
        t->session.CompanyName = u"Hangil"_s;
        // This table lies in the shared database, and a run that broke off may have left its row
        // there. Deleting first keeps the insert from meeting it.
        t->db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t->session.CompanyIndex});
        t->db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, account_code, xls_acnt_permit) "
                         u"VALUES (?, '1002345678901', '0')"_s,
                         {t->session.CompanyIndex});
        // Payments 10 and 11 belong to members 1 and 2 and fall in March and April 2024, so a
        // sheet of one month can be told from a sheet of the year.
        t->runScript(u"INSERT INTO "_s + client
                     + u".member_user (member_inx, ext_key, client_manager, username, jumin, `remove`) VALUES "
                       u"(1, 'E1', '정기|일반후원|후원금', '김후원', '8001011234567', '1'),"
                       u"(2, 'E2', '결연', '이후원', '2148612345', '1');\n"_s
                     + u"INSERT INTO "_s + client
                     + u".pay_pross (pay_inx, userlink_inx, paystat, input_pay, signdate, settle_title) VALUES "
                       u"(10, 1, '1', 20000, '24-03-05', 'CMS'), (11, 2, '1', 10000, '24-04-02', '통장입금');\n"_s);
    }
    static void TearDownTestSuite()
    {
        // The shared row must go while the connection and the session's company index still exist,
        // hence before the reset.
        if (t && t->connected())
            t->db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t->session.CompanyIndex});
        t.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(t && t->connected());
        // The connection is the suite's: what an earlier case's export asked is not this case's.
        t->messages.clear();
        t->fileDialogs.requests.clear();
        // Set before the box is built, because the box takes its list of years and the preselected
        // year from this date: 2025 is the last entry.
        t->clock.set(QDateTime(QDate(2025, 2, 10), QTime(9, 0)));
        box = std::make_unique<donations::WelfareSheetsBox>(t->ctx, nullptr);
    }

    QComboBox* combo(const QString& name) const { return find<QComboBox>(*box, name); }
    platform::FlexGrid& grid() const { return *find<platform::FlexGrid>(*box, u"MSH3"_s); }

    static std::unique_ptr<test::TestDatabase> t;
    static QString client;
    std::unique_ptr<donations::WelfareSheetsBox> box;
};

std::unique_ptr<test::TestDatabase> WelfareSheetsBoxTest::t;
QString WelfareSheetsBoxTest::client;

TEST_F(WelfareSheetsBoxTest, PeriodChoosersAndTheHiddenGrid)
{
    EXPECT_EQ(test::entries(combo(u"Combo_Year"_s)),
              (QStringList{u"2020"_s, u"2021"_s, u"2022"_s, u"2023"_s, u"2024"_s, u"2025"_s}));
    EXPECT_EQ(combo(u"Combo_Year"_s)->currentText(), u"2025"_s);
    // The twelve months and 전체 for the whole year.
    EXPECT_EQ(test::entries(combo(u"Combo_Month"_s)).size(), 13);
    EXPECT_EQ(combo(u"Combo_Month"_s)->currentText(), u"전체"_s);
    // The box itself is not shown in this case, so isVisible would be false for any child.
    // isHidden tells whether the grid was hidden explicitly.
    EXPECT_TRUE(grid().isHidden());
}

TEST_F(WelfareSheetsBoxTest, DonationSheetOfAMonthGoesToTheWorkbook)
{
    combo(u"Combo_Year"_s)->setCurrentText(u"2024"_s);
    combo(u"Combo_Month"_s)->setCurrentText(u"3"_s);
    const QString folder = test::tempFolder();
    t->session.ExcelFolder = platform::joinPath(folder, u"dornsystem"_s);
    const QString path = platform::joinPath(folder, u"donation.xls"_s);
    // Both answers wait in their queues until the export asks for them during the click.
    t->fileDialogs.answer(path);
    t->messages.answerNo();
    // Presses the dialog's first menu button without touching the ticks, so the export goes on
    // with the columns as offered.
    ColumnChoice choice([](ColumnChoiceDialog& d) { find<QPushButton>(d, u"scrmenu_0"_s)->click(); });

    find<QPushButton>(*box, u"Btn_Donation"_s)->click();

    EXPECT_EQ(choice.offered.size(), 12) << "every column is offered";
    ASSERT_EQ(t->fileDialogs.requests.size(), 1);
    EXPECT_TRUE(t->fileDialogs.requests[0].fileName.startsWith(u"2024_Donation_Hangil_"_s))
        << t->fileDialogs.requests[0].fileName.toStdString();
    // One heading row and the March payment; the April one is left out by the month.
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(grid().Cols(), 12);
    EXPECT_EQ(grid().TextMatrix(0, 2), u"계좌번호('-'제외)"_s);
    // The stored date 24-03-05 is written with a four-digit year and no hyphens.
    EXPECT_EQ(grid().TextMatrix(1, 0), u"20240305"_s);
    EXPECT_EQ(grid().ColWidth(6), 1600);
    // The workbook is HTML table text in code page 949, so it must be decoded before Korean or
    // markup can be searched for.
    const QString file = platform::Cp949::decode(test::readFileOrEmpty(path));
    EXPECT_TRUE(file.contains(u">04</TD>"_s)) << "the code stays text with its leading zero";
    // The amount is also given as a plain number, which lets Excel calculate with the cell.
    EXPECT_TRUE(file.contains(u"x:num=\"20000\""_s));
}

TEST_F(WelfareSheetsBoxTest, SponsorSheetOffersItsThirtyFourColumns)
{
    // Cancels at the column choice. The grid can still be checked afterwards because it was filled
    // before the dialog came up.
    ColumnChoice choice([](ColumnChoiceDialog& d) { d.reject(); });
    find<QPushButton>(*box, u"Btn_Sponsor"_s)->click();
    EXPECT_EQ(choice.offered.size(), 34);
    EXPECT_EQ(choice.offered.value(10), u"주민(사업자)번호('-'제외)"_s);
    EXPECT_EQ(grid().TextMatrix(0, 2), u"후원자명"_s);
    // The choosers stand on 2025 and both payments are from 2024, yet both members are listed, so
    // this sheet does not need a payment in the chosen period.
    EXPECT_EQ(test::column(grid(), 2), (QStringList{u"김후원"_s, u"이후원"_s}));
    EXPECT_EQ(test::column(grid(), 9), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_TRUE(t->messages.entries().isEmpty());
    // Cancelling ends the export before a file name is asked for.
    EXPECT_TRUE(t->fileDialogs.requests.isEmpty());
}

} // namespace
