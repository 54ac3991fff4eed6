/*
 * Drives the dialog in which a user ticks the columns to export, using its named controls as a
 * user would. Save reads the company's permit from the database, takes privacy columns out of the
 * ticked ones and either emits columnsChosen with the column numbers or asks for at least one tick
 * and stays open. The fixture therefore gives each test its own company row, without permit at
 * first. Most tests show the dialog without blocking and watch the signal with a spy; the last one
 * runs it modally.
 */
#include "export/ui/ColumnChoiceDialog.h"

#include "platform/MessageBox.h"
#include "platform/ui/CheckList.h"
#include "support/Find.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using velto::exporting::ColumnChoiceDialog;
using velto::test::find;

namespace {

// Shown when nothing is left to export, whether nothing was ticked or the permit removed all that
// was.
const QString kTickOne = u"하나 이상의 항목을 체크 하십시오."_s;

// A company row of its own with the given permit, removed again at the end.
class ColumnChoiceDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_t.connected());
        m_t.session.CompanyIndex = velto::test::TestDatabase::uniqueClientNumber();
        // Clears a row that an earlier, broken-off run may have left under this number, since the
        // insert could otherwise collide with it.
        m_t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {inx()});
        m_t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, xls_acnt_permit) VALUES (?, '0')"_s, {inx()});
    }
    void TearDown() override
    {
        // TearDown also runs when the assertion in SetUp has failed, and without a connection
        // there is nothing to delete.
        if (m_t.connected())
            m_t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {inx()});
    }

    // Fixes the type of the bound value to a 64-bit integer, whatever integer type the session
    // uses.
    QVariant inx() const { return QVariant::fromValue<qlonglong>(m_t.session.CompanyIndex); }
    void setPermit(const char16_t* permit)
    {
        m_t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET xls_acnt_permit = ? WHERE inx = ?"_s,
                          {QString::fromUtf16(permit), inx()});
    }

    // An open dialog and what it answered.
    struct Shown
    {
        std::unique_ptr<ColumnChoiceDialog> dialog;
        // Declared after the dialog and so destroyed before it. Both sit behind pointers, which
        // keeps their addresses stable when the struct is returned or moved.
        std::unique_ptr<QSignalSpy> chosen;

        ColumnChoiceDialog* operator->() const { return dialog.get(); }
        ColumnChoiceDialog& operator*() const { return *dialog; }
        // The choice it was saved with last; empty text when it never was.
        QString answer() const { return chosen->isEmpty() ? QString() : chosen->last().value(0).toString(); }
    };

    static QList<velto::exporting::OfferedColumn> offered(const QList<std::pair<int, QString>>& columns)
    {
        QList<velto::exporting::OfferedColumn> out;
        for (const auto& [col, title] : columns)
            out.append({col, title});
        return out;
    }

    // A dialog offering the given columns, all ticked, as the exporter leaves it.
    Shown dialogWith(const QList<std::pair<int, QString>>& columns)
    {
        Shown shown;
        shown.dialog = std::make_unique<ColumnChoiceDialog>(m_t.ctx, offered(columns));
        shown.chosen = std::make_unique<QSignalSpy>(shown.dialog.get(), &ColumnChoiceDialog::columnsChosen);
        // show() returns at once, unlike exec(), so the test can go on clicking.
        shown.dialog->show();
        return shown;
    }

    static void clickSave(ColumnChoiceDialog& d) { find<QPushButton>(d, u"scrmenu_0"_s)->click(); }

    velto::test::TestDatabase m_t;
};

} // namespace

TEST_F(ColumnChoiceDialogTest, OpensWithEveryOfferedColumnTickedAndNamedControls)
{
    auto d = dialogWith({{0, u"고객명"_s}, {7, u"금액"_s}});
    EXPECT_EQ(d->objectName(), u"frmMSHtoExcel"_s);
    for (const char16_t* name :
         {u"Label7", u"Image1", u"scrmenu_0", u"Label10", u"img2", u"scrBTN_0", u"Label1", u"Check1", u"LV1"})
        EXPECT_NE(d->findChild<QWidget*>(QString::fromUtf16(name)), nullptr) << QString::fromUtf16(name).toStdString();
    EXPECT_TRUE(find<QCheckBox>(d.dialog.get(), u"Check1"_s)->isChecked());
    // The key is "TM" and the column's number in the grid, not its place in the list: the item at
    // place 1 stands for column 7.
    EXPECT_EQ(d->list()->ItemKey(1), u"TM7"_s);
    EXPECT_EQ(d->list()->List(1), u"금액"_s);
    EXPECT_TRUE(d->list()->Selected(0));
    EXPECT_TRUE(d->list()->Selected(1));
}

TEST_F(ColumnChoiceDialogTest, SaveDropsPrivacyColumnsForACompanyThatMayNotExportThem)
{
    auto d = dialogWith({{1, u"고객명"_s}, {3, u"주민번호"_s}, {4, u"비고"_s}});
    // Counted by place in the list: item 2 is column 4. With it unticked and column 3 held back by
    // the permit, just "1" remains.
    d->list()->setSelected(2, false);
    clickSave(*d);
    EXPECT_EQ(d.answer(), u"1"_s);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(m_t.messages.entries().isEmpty());
}

TEST_F(ColumnChoiceDialogTest, OnlyPrivacyColumnsTickedAsksForOneMore)
{
    auto d = dialogWith({{1, u"고객명"_s}, {3, u"주민번호"_s}, {5, u"계좌번호"_s}});
    // Leaves columns 3 and 5 ticked. Both are private, so Save ends up with an empty choice
    // although the user sees two ticks.
    d->list()->setSelected(0, false);
    clickSave(*d);
    EXPECT_EQ(m_t.messages.texts(), QStringList{kTickOne});
    EXPECT_EQ(m_t.messages.entries().first().title, u"확인"_s);
    EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
    EXPECT_TRUE(d->list()->Selected(1)) << "the user's ticks stay";
    // No signal at all, rather than one with an empty choice, so a receiver need not check for
    // that.
    EXPECT_TRUE(d.chosen->isEmpty());

    // The permit is read afresh at Save: once the company may, the same ticks pass.
    setPermit(u"1");
    clickSave(*d);
    EXPECT_EQ(d.answer(), u"3,5"_s);
}

TEST_F(ColumnChoiceDialogTest, SupportModeTakesEveryTickedItem)
{
    // The company row still says '0'; support mode alone lets the private columns through.
    m_t.session.SupportMode = true;
    auto d = dialogWith({{0, u"고객명"_s}, {3, u"주민번호"_s}, {10, u"예금주번호"_s}});
    // The key goes to the list, as the focus may be there when the user presses it. The order 0,
    // 3, 10 also shows that the numbers are not sorted as texts, which would give 0, 10, 3.
    QTest::keyClick(d->list(), Qt::Key_F5);
    EXPECT_EQ(d.answer(), u"0,3,10"_s) << "F5 saves like the button, in list order";
}

TEST_F(ColumnChoiceDialogTest, SelectAllTicksAndUnticksEveryItem)
{
    auto d = dialogWith({{0, u"고객명"_s}, {2, u"금액"_s}});
    auto* all = find<QCheckBox>(d.dialog.get(), u"Check1"_s);
    // The box starts ticked, so the first click clears it and the items with it.
    all->click();
    EXPECT_FALSE(d->list()->Selected(0));
    EXPECT_FALSE(d->list()->Selected(1));
    clickSave(*d);
    EXPECT_EQ(m_t.messages.texts(), QStringList{kTickOne});
    all->click();
    EXPECT_TRUE(d->list()->Selected(0));
    EXPECT_TRUE(d->list()->Selected(1));
}

TEST_F(ColumnChoiceDialogTest, CloseLeavesNoChoice)
{
    auto d = dialogWith({{0, u"고객명"_s}});
    find<QToolButton>(d.dialog.get(), u"img2"_s)->click();
    EXPECT_TRUE(d.chosen->isEmpty());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(d->isVisible());

    // A second dialog, because the first is already closed and would show the result of the
    // button.
    auto again = dialogWith({{0, u"고객명"_s}});
    QTest::keyClick(again.dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(again.chosen->isEmpty()) << "Escape closes like the close button";
    EXPECT_EQ(again->result(), QDialog::Rejected);
    EXPECT_FALSE(again->isVisible());
}

TEST_F(ColumnChoiceDialogTest, InformationButtonTellsWhomToAsk)
{
    auto d = dialogWith({{0, u"고객명"_s}});
    find<QToolButton>(d.dialog.get(), u"scrBTN_0"_s)->click();
    EXPECT_EQ(
        m_t.messages.texts(),
        QStringList{u"계좌정보 또는 주민번호 엑셀변환을 원하시는 경우\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s});
    // Asking for information is no answer: the dialog stays open and can still be saved.
    EXPECT_TRUE(d->isVisible());
}

TEST_F(ColumnChoiceDialogTest, ExecAnswersTheChoiceOrNothing)
{
    const struct
    {
        const char* way;
        std::function<void(ColumnChoiceDialog&)> act;
        // Nothing means closed without saving, which is kept apart from an empty text.
        std::optional<QString> expected;
    } cases[] = {
        {"saved", [](ColumnChoiceDialog& d) { d.findChild<QPushButton*>(u"scrmenu_0"_s)->click(); }, u"0,2"_s},
        {"closed", [](ColumnChoiceDialog& d) { d.findChild<QToolButton*>(u"img2"_s)->click(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        ColumnChoiceDialog d(m_t.ctx, offered({{0, u"고객명"_s}, {2, u"금액"_s}}));
        // Queued before the call, since execChoice blocks until the dialog is closed. The zero
        // timer fires inside the dialog's own event loop. The references it captures stay valid
        // because execChoice returns before this round of the loop ends.
        QTimer::singleShot(0, &d, [&] { c.act(d); });
        EXPECT_EQ(d.execChoice(), c.expected) << c.way;
    }
}
