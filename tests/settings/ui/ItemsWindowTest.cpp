/*
 * Checks the items window, from the arithmetic between unit price, tax and total to adding,
 * changing, removing and searching items. The fixture fills the code list and two items in a fresh
 * client database; the tests then work the controls by name and compare the panel, the grid and
 * the stored row. A grid row that is double-clicked loads into the edit panel, and saving writes
 * the panel back to the item whose number it holds. The last test repeats loading and saving with
 * a branch login, which may look but not write.
 */
#include "settings/ui/ItemsWindow.h"

#include "platform/ui/FlexGrid.h"
#include "shared/CodeLists.h"
#include "support/Find.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

// Item 1 carries tax and item 2 does not, and the tests find items by these numbers, so new items
// are expected to start at 3.
class ItemsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        client = u"kelt_"_s + t.createClientDatabase();
        // combodata is the code kept in an item row and combotext what the combo box shows: item 1
        // has settle_accounts 2 and p_tax 999, read back later as 무통장입금 and 현금영수증.
        t.runScript(u"INSERT INTO "_s + client
                    + u".comboload (combodivide, combotext, combodata) VALUES ('settleacnt', 'CMS출금', '1'),"
                      " ('settleacnt', '무통장입금', '2'), ('tallysheet', '미발행', '0'),"
                      " ('tallysheet', '현금영수증', '999')"_s);
        ASSERT_TRUE(shared::BuildCodeCaseSql(t.db).ok());
        t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".item (item_inx, item_name, item_stan, item_pay, item_tax, item_agreement, item_saleday, "
                          u"item_collday, item_memo, account_divide, settle_accounts, p_tax) VALUES "
                          u"(1, '교재', '권', 1009, 100, 0, '10', '25', '', '2', '2', '999'), "
                          u"(2, '연간 관리비', '12개월', 50000, 0, 12, '1', '5', '기간', '4', '1', '0')"_s);
    }
    // Joins the checked columns into one text, ending in the removal mark N or Y. CONCAT_WS leaves
    // out NULL values, so a NULL column would shorten the text and fail the comparison.
    QString item(qlonglong inx)
    {
        return t.db
            .QueryValue(u"SELECT CONCAT_WS('|', item_name, item_pay, item_tax, item_agreement, item_saleday, "
                        u"item_collday, account_divide, settle_accounts, p_tax, remove_item) FROM "_s
                            + client + u".item WHERE item_inx = ?"_s,
                        {inx})
            .toString();
    }
    static QLineEdit* box(QWidget& w, int i) { return find<QLineEdit>(w, u"indata_"_s + QString::number(i)); }
    // The order is unit price, tax, total. The typed box keeps its text as entered, while computed
    // values have thousands separators.
    static QStringList amounts(QWidget& w) { return {box(w, 4)->text(), box(w, 5)->text(), box(w, 6)->text()}; }

    test::TestDatabase t;
    QString client;
};

TEST_F(ItemsWindowTest, AmountsFollowTheModeAndTheVatChoice)
{
    settings::ItemsWindow w(t.ctx);
    // Ten percent of 1009 is 100.9; the fraction is dropped, giving a tax of 100 and a total of
    // 1,109.
    box(w, 4)->setText(u"1009"_s);
    EXPECT_EQ(amounts(w), (QStringList{u"1009"_s, u"100"_s, u"1,109"_s}));
    box(w, 4)->setText(u"1009x"_s);
    EXPECT_EQ(amounts(w), (QStringList{u"1009x"_s, u"100"_s, u""_s})) << "letters empty the other box";
    box(w, 4)->setText(u"10,000"_s);
    find<QRadioButton>(w, u"Option1_1"_s)->click();
    EXPECT_EQ(amounts(w), (QStringList{u"10,000"_s, u""_s, u"10,000"_s})) << "tax empty right after the switch";
    box(w, 4)->setText(u"20000"_s);
    EXPECT_EQ(box(w, 5)->text(), u"0"_s) << "and 0 while typing";
    find<QRadioButton>(w, u"Option1_0"_s)->click();

    find<QRadioButton>(w, u"Option2_1"_s)->click();
    EXPECT_EQ(amounts(w), (QStringList{u""_s, u""_s, u""_s})) << "a mode switch empties all three";
    EXPECT_TRUE(box(w, 4)->isReadOnly());
    EXPECT_FALSE(box(w, 6)->isReadOnly());
    // Now the total is typed and split: 1099 / 1.1 is 999.09, so the price is 999 and the
    // remaining 100 is tax.
    box(w, 6)->setText(u"1099"_s);
    EXPECT_EQ(amounts(w), (QStringList{u"999"_s, u"100"_s, u"1099"_s}));
    box(w, 1)->setText(u"과자"_s);
    // The limit applies to the unit price: 999 is refused although the total of 1099 lies above
    // 1000. The count of 2 confirms that nothing was inserted.
    find<QPushButton>(w, u"scrBTN_1"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"단가가 잘못되었습니다.(1000원이상)"_s);
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + client + u".item"_s).toInt(), 2);

    // The sales kind and the days.
    auto* kind = find<QComboBox>(w, u"cbo1_2"_s);
    // Index 3 enables the period box under the instalment label; going back to index 0 empties and
    // disables it, so no old period is left behind.
    kind->setCurrentIndex(3);
    EXPECT_EQ(find<QLabel>(w, u"Label4_11"_s)->text(), u"할 부 기 간"_s);
    EXPECT_TRUE(box(w, 7)->isEnabled());
    box(w, 7)->setText(u"12"_s);
    kind->setCurrentIndex(0);
    EXPECT_TRUE(box(w, 7)->text().isEmpty());
    EXPECT_FALSE(box(w, 7)->isEnabled());
    // Enter moves on as Tab; in the instalment box it goes back to the name.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    box(w, 1)->setFocus();
    QTest::keyClick(box(w, 1), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box(w, 2));
    // Index 2 also enables the period box, which is needed because a disabled widget cannot take
    // the focus.
    kind->setCurrentIndex(2);
    box(w, 7)->setFocus();
    QTest::keyClick(box(w, 7), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box(w, 1));
    // The days are linked in one direction: choosing cbo1_3 sets cbo1_4 as well, while a later
    // change of cbo1_4 leaves cbo1_3 alone.
    find<QComboBox>(w, u"cbo1_3"_s)->setCurrentText(u"10"_s);
    EXPECT_EQ(find<QComboBox>(w, u"cbo1_4"_s)->currentText(), u"10"_s);
    find<QComboBox>(w, u"cbo1_4"_s)->setCurrentText(u"25"_s);
    EXPECT_EQ(find<QComboBox>(w, u"cbo1_3"_s)->currentText(), u"10"_s);
}

TEST_F(ItemsWindowTest, AddChangeAndRemove)
{
    settings::ItemsWindow w(t.ctx);
    auto* list = find<platform::FlexGrid>(w, u"MSH1"_s);
    auto* save = find<QPushButton>(w, u"scrBTN_1"_s);
    // The header row plus two items.
    EXPECT_EQ(list->Rows(), 3);
    EXPECT_EQ(list->TextMatrix(1, 1), u"연간 관리비"_s) << "newest first";
    EXPECT_EQ(list->FixedCols(), 2);
    EXPECT_EQ(list->ColWidth(13), 0);

    // "삭제" right after the list proposes the newest item.
    t.messages.answerNo();
    find<QPushButton>(w, u"scrBTN_4"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"품목 [연간 관리비] 을 삭제 하시겠습니까?"_s);

    // A new item in unit-price mode.
    box(w, 1)->setText(u"회원증"_s);
    box(w, 4)->setText(u"5000"_s);
    find<QComboBox>(w, u"cbo1_1"_s)->setCurrentIndex(1);
    save->click();
    // The tax of 500 is ten percent of 5000, and settle code 2 comes from the second entry of
    // cbo1_1. The other values are those of a panel left untouched.
    EXPECT_EQ(item(3), u"회원증|5000|500|0|5|5|1|2|0|N"_s);
    EXPECT_EQ(list->TextMatrix(1, 1), u"회원증"_s);
    EXPECT_TRUE(box(w, 1)->text().isEmpty()) << "the panel is reset";

    // The 1,009 + 100 item loads with the total-mode split and saves it unedited.
    int row = 1;
    // Column 0 holds the item number. The row is searched for because the new item has moved the
    // others down; the loop relies on the item being listed.
    while (list->TextMatrix(row, 0) != u"1"_s)
        ++row;
    Q_EMIT list->rowDoubleClicked(row);
    EXPECT_EQ(save->text(), u"변경"_s);
    EXPECT_TRUE(find<QRadioButton>(w, u"Option2_1"_s)->isChecked());
    // The stored 1009 + 100 makes 1109, and 1109 / 1.1 is 1008.18, so the split comes out as 1,008
    // and 101. Saving without an edit therefore moves one won from price to tax.
    EXPECT_EQ(amounts(w), (QStringList{u"1,008"_s, u"101"_s, u"1109"_s}));
    EXPECT_EQ(box(w, 0)->text(), u"1"_s);
    EXPECT_EQ(find<QComboBox>(w, u"cbo1_1"_s)->currentText(), u"무통장입금"_s);
    EXPECT_EQ(find<QComboBox>(w, u"cbo1_0"_s)->currentText(), u"현금영수증"_s);
    EXPECT_EQ(find<QComboBox>(w, u"cbo1_3"_s)->currentText(), u"10"_s);
    EXPECT_EQ(find<QComboBox>(w, u"cbo1_4"_s)->currentText(), u"25"_s);
    save->click();
    EXPECT_EQ(item(1), u"교재|1008|101|0|10|25|2|2|999|N"_s);
    EXPECT_EQ(save->text(), u"추가"_s);

    // A period item loads its months as a bare number and saves again unedited.
    row = 1;
    while (list->TextMatrix(row, 0) != u"2"_s)
        ++row;
    Q_EMIT list->rowDoubleClicked(row);
    EXPECT_EQ(box(w, 7)->text(), u"12"_s);
    EXPECT_TRUE(find<QRadioButton>(w, u"Option1_1"_s)->isChecked());
    // Removed meanwhile: the change still updates the row, which stays removed.
    list->setRow(row);
    t.messages.answerYes();
    find<QPushButton>(w, u"scrBTN_4"_s)->click();
    EXPECT_EQ(box(w, 0)->text(), u"2"_s) << "removing keeps the edit panel";
    // The panel still holds number 2, so this save is an update of the removed row; the Y at the
    // end shows that it does not bring the item back.
    save->click();
    EXPECT_EQ(item(2), u"연간 관리비|50000|0|12|1|5|4|1|0|Y"_s);
    for (int r = 1; r < list->Rows(); ++r)
        EXPECT_NE(list->TextMatrix(r, 0), u"2"_s);
}

TEST_F(ItemsWindowTest, SearchAndReadOnlyLogins)
{
    t.session.BranchIndex = 3;
    settings::ItemsWindow w(t.ctx);
    for (const QString& name : {u"scrBTN_0"_s, u"scrBTN_1"_s, u"scrBTN_4"_s})
        EXPECT_FALSE(find<QPushButton>(w, name)->isEnabled()) << name.toStdString();
    auto* list = find<platform::FlexGrid>(w, u"MSH1"_s);
    Q_EMIT list->rowDoubleClicked(1);
    EXPECT_EQ(box(w, 1)->text(), u"연간 관리비"_s) << "a branch can load an item to look at";
    // Called directly because the disabled buttons ignore clicks: the methods themselves have to
    // refuse a branch login.
    w.saveItem();
    w.removeItem();
    EXPECT_EQ(item(2), u"연간 관리비|50000|0|12|1|5|4|1|0|N"_s);

    auto* search = find<QLineEdit>(w, u"search"_s);
    // Counting statements shows that no query was sent at all, which an unchanged list could not
    // prove.
    const qlonglong before = t.statementsSent();
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(t.statementsSent(), before) << "Enter in an empty search box does nothing";
    search->setText(u"교"_s);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(list->Rows(), 2);
    EXPECT_EQ(list->TextMatrix(1, 1), u"교재"_s);
    find<QComboBox>(w, u"Combo1"_s)->setCurrentIndex(4);
    search->setText(u"12a"_s);
    find<QPushButton>(w, u"scrBTN_3"_s)->click();
    // An empty result still leaves one blank row under the header, so the row count equals that of
    // a single hit and the cell text has to decide.
    EXPECT_EQ(list->Rows(), 2);
    EXPECT_TRUE(list->TextMatrix(1, 0).isEmpty()) << "a non-number for 단가 lists nothing";
}

} // namespace
