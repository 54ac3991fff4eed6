/*
 * Tests the dialog in which a user picks the extra columns of a report screen. It is driven
 * through its real buttons, the double-click signal and F5, against a comboload table in a test
 * client database. preLoad fills a hidden and a shown list from the saved set; the buttons move
 * columns between them, and saving writes the shown numbers back as slash-separated text with
 * their count. The tests read both lists as number strings in list order, so order is checked as
 * well as content.
 */
#include "export/ui/SetViewListDialog.h"

#include "platform/ui/CheckList.h"
#include "core/Recordset.h"
#include "export/ListColumns.h"
#include "support/Find.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using exporting::SetViewListDialog;
using velto::test::find;

namespace {

class SetViewListDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.createClientDatabase();
        // Each title carries its column number, so a title in a list shows which column it belongs
        // to.
        for (int i = 0; i < core::SessionState::kMemberColumns; ++i)
            t.session.MemberColumnTitles[i] = u"항목"_s + QString::number(i);
        table = t.session.clientDatabase() + u".comboload"_s;
        dialog = std::make_unique<SetViewListDialog>(t.ctx);
    }

    // The count column is left empty, so a count read back later must have been written by the
    // dialog.
    void saveRow(const QString& divide, const QString& text)
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + table + u" (combodivide, combotext, combodata) VALUES (?, ?, '')"_s,
                        {divide, text});
    }
    // Returns each row as text, a bar and the count, for instance 73/72/63|3, and an empty list
    // when the screen has no row.
    QStringList rows(const QString& divide)
    {
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT combotext, combodata FROM "_s + table + u" WHERE combodivide = ?"_s, {divide}, rs);
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext())
            out.append(rs.text(0) + u'|' + rs.text(1));
        return out;
    }
    QStringList hidden() const { return SetViewListDialog::numbersOf(*dialog->hiddenList()); }
    QStringList shown() const { return SetViewListDialog::numbersOf(*dialog->shownList()); }
    // As the tests use them, 4 moves a shown column up and 5 down, 6 shows the selected hidden
    // one, 7 shows all, 8 hides the selected shown one and 9 hides all that may be hidden.
    void click(int button) { find<QToolButton>(*dialog, u"scrBTN_"_s + QString::number(button))->click(); }
    // Shows the columns of a frmDoc46 set, the one list that offers column 1.
    void showSet(const QString& set)
    {
        // Empties the table first, so the set just saved is the one that preLoad finds.
        t.db.ExecuteSql(u"DELETE FROM "_s + table);
        saveRow(u"frmDoc46_SMS"_s, set);
        dialog->preLoad(u"frmDoc46"_s, u"SMS"_s);
    }
    // Emits the signal itself, so no mouse event and no visible window are needed.
    static void doubleClick(platform::CheckList* list, int row)
    {
        Q_EMIT list->itemDoubleClicked(list->topLevelItem(row), 1);
    }

    test::TestDatabase t;
    QString table;
    // Declared after t and therefore destroyed before it, so the context given to the dialog
    // outlives it.
    std::unique_ptr<SetViewListDialog> dialog;
};

TEST_F(SetViewListDialogTest, PreLoadOffersTheScreensColumnsAndShowsTheSavedOnes)
{
    // Numbers that do not fit the screen are skipped and repeats count once: 12/99/8/x/2/12 shows
    // 12 and 8, and 30 of the 32 columns stay hidden. Which numbers fit depends on the variant: 33
    // is dropped for CMS but shown for VIR and CD.
    const struct
    {
        QString form, variant;
        QString saved; // null: no row
        int hiddenCount;
        QStringList shown;
    } cases[] = {
        {u"frmDoc44"_s, u"ALL"_s, {}, 32, {}},
        {u"frmDoc44"_s, u"ALL"_s, u" 12/99/8/x/2/12"_s, 30, {u"12"_s, u"8"_s}},
        {u"frmDoc41"_s, u"CMS"_s, u"33/34"_s, 29, {u"34"_s}},
        {u"frmDoc41"_s, u"VIR"_s, u"33/18"_s, 31, {u"33"_s, u"18"_s}},
        {u"frmDoc41"_s, u"CD"_s, u"33"_s, 30, {u"33"_s}},
        {u"frmDoc41"_s, u"ETC"_s, u""_s, 31, {}},
    };
    // One dialog serves all cases, so preLoad also has to clear what the case before left in both
    // lists.
    for (const auto& c : cases) {
        const std::string name = QString(c.form + u'_' + c.variant + u':' + c.saved).toStdString();
        t.db.ExecuteSql(u"DELETE FROM "_s + table);
        if (!c.saved.isNull())
            saveRow(exporting::columnSetKey(c.form, c.variant), c.saved);
        EXPECT_EQ(dialog->preLoad(c.form, c.variant), QString()) << name;
        EXPECT_EQ(hidden().size(), c.hiddenCount) << name;
        EXPECT_EQ(shown(), c.shown) << name;
    }
    // Items carry their key, number and title, and no tick.
    dialog->preLoad(u"frmDoc44"_s, u"ALL"_s);
    platform::CheckList* list = dialog->hiddenList();
    EXPECT_EQ(list->ItemKey(0), u"TM8"_s);
    EXPECT_EQ(list->Cell(0, 1), u"항목8"_s);
    // A null check state means that the item has no check box at all, not an unticked one.
    EXPECT_TRUE(list->topLevelItem(0)->data(0, Qt::CheckStateRole).isNull());
    EXPECT_EQ(list->ColTitle(0), u"inx"_s);
    EXPECT_EQ(list->ColTitle(1), u"항목"_s);
}

TEST_F(SetViewListDialogTest, ButtonsMoveTheSelectedColumns)
{
    showSet(u"5/2/8"_s);
    platform::CheckList* lv3 = dialog->shownList();
    platform::CheckList* lv2 = dialog->hiddenList();

    // The moves build on each other, so their order matters: 5,2,8 becomes 2,5,8, then 2,8,5, then
    // 2,5 and finally 2. Moving a column past either end changes nothing.
    const struct
    {
        const char* name;
        int list; // 2 or 3: which list's row is selected first
        int row;
        int button;
        QStringList shown;
        int selectedAfter; // in the list acted on (for 4 and 5: in 표시 항목)
    } moves[] = {
        {"up at the top", 3, 0, 4, {u"5"_s, u"2"_s, u"8"_s}, 0},
        {"down", 3, 0, 5, {u"2"_s, u"5"_s, u"8"_s}, 1},
        {"down at the bottom", 3, 2, 5, {u"2"_s, u"5"_s, u"8"_s}, 2},
        {"up", 3, 2, 4, {u"2"_s, u"8"_s, u"5"_s}, 1},
        {"hide the middle", 3, 1, 8, {u"2"_s, u"5"_s}, 1},
        {"hide the last", 3, 1, 8, {u"2"_s}, 0},
    };
    for (const auto& m : moves) {
        (m.list == 3 ? lv3 : lv2)->setListIndex(m.row);
        click(m.button);
        EXPECT_EQ(shown(), m.shown) << m.name;
        // The selection follows a moved column. After hiding, it keeps its row number, now held by
        // the next column, or falls back to the new last row.
        EXPECT_EQ(lv3->ListIndex(), m.selectedAfter) << m.name;
    }
    EXPECT_EQ(hidden().mid(hidden().size() - 2), (QStringList{u"8"_s, u"5"_s})) << "hidden ones go to the end";

    // Showing the last hidden column selects the new last one.
    const int last = lv2->ListCount() - 1;
    // Read before the click, because the row then leaves this list.
    const QString lastNumber = lv2->Cell(last, 0);
    lv2->setListIndex(last);
    click(6);
    EXPECT_EQ(shown().last(), lastNumber);
    EXPECT_EQ(lv2->ListIndex(), last - 1);
    lv2->setListIndex(0);
    const QString first = lv2->Cell(0, 0);
    click(6);
    EXPECT_EQ(shown().last(), first);
    // The selection stays on row 0, so repeated clicks show one column after another.
    EXPECT_EQ(lv2->ListIndex(), 0);

    // Nothing selected, nothing moves.
    lv3->setListIndex(-1);
    lv2->setListIndex(-1);
    const QStringList before = shown();
    // These four act on a selected row; 7 and 9 are left out because they work on a whole list.
    for (const int button : {4, 5, 6, 8})
        click(button);
    EXPECT_EQ(shown(), before);

    click(7);
    EXPECT_EQ(lv2->ListCount(), 0);
    // Nothing is lost in the moves above: all 43 columns that this screen offers end up shown.
    EXPECT_EQ(lv3->ListCount(), 43);
}

TEST_F(SetViewListDialogTest, RemoveAllTakesTheShownColumnsLastToFirstAndKeepsColumnOne)
{
    // The shown list is emptied from its end, so 5/2/8 arrives as 8, 2, 5. Column 1 stays shown,
    // so 3/1/4 gives 4, 3 and keeps 1.
    const struct
    {
        QString set;
        QStringList appended;
        QStringList kept;
    } cases[] = {
        {u"5/2/8"_s, {u"8"_s, u"2"_s, u"5"_s}, {}},
        {u"3/1/4"_s, {u"4"_s, u"3"_s}, {u"1"_s}},
    };
    for (const auto& c : cases) {
        showSet(c.set);
        // Marks the old end of the hidden list, so that mid() returns just the columns appended by
        // the click.
        const qsizetype before = hidden().size();
        click(9);
        EXPECT_EQ(hidden().mid(before), c.appended) << c.set.toStdString();
        EXPECT_EQ(shown(), c.kept) << c.set.toStdString();
    }
}

TEST_F(SetViewListDialogTest, DoubleClicksMoveBetweenTheLists)
{
    showSet(u"5/2"_s);
    // Noted before the double click, since the item moves to the end of the shown list.
    const QString firstHidden = dialog->hiddenList()->Cell(0, 0);
    doubleClick(dialog->hiddenList(), 0);
    EXPECT_EQ(shown(), (QStringList{u"5"_s, u"2"_s, firstHidden}));
    doubleClick(dialog->shownList(), 0);
    EXPECT_EQ(shown(), (QStringList{u"2"_s, firstHidden}));
    EXPECT_EQ(hidden().last(), u"5"_s);
}

TEST_F(SetViewListDialogTest, SavingAsksWithTheCountAndStoresTheSet)
{
    dialog->preLoad(u"frmDoc44"_s, u"ALL"_s);
    // Takes the last hidden column three times, so the set is in the order of the clicks, 73, 72,
    // 63, and must be saved in that order.
    for (int i = 0; i < 3; ++i) {
        dialog->hiddenList()->setListIndex(dialog->hiddenList()->ListCount() - 1);
        click(6);
    }
    ASSERT_EQ(shown(), (QStringList{u"73"_s, u"72"_s, u"63"_s}));

    // The answer is queued before the click, because the question is asked while the click is
    // handled.
    t.messages.answerNo();
    find<QPushButton>(*dialog, u"scrmenu"_s)->click();
    EXPECT_TRUE(rows(u"frmDoc44_ALL"_s).isEmpty()) << "No saves nothing";

    t.messages.answerYes();
    find<QPushButton>(*dialog, u"scrmenu"_s)->click();
    EXPECT_EQ(rows(u"frmDoc44_ALL"_s), QStringList{u"73/72/63|3"_s}) << "no row: one is inserted";
    ASSERT_EQ(t.messages.entries().size(), 2);
    EXPECT_EQ(t.messages.entries().last().text, u"3건의 표시 항목을 적용하시겠습니까?"_s);
    EXPECT_EQ(t.messages.entries().last().title, u"확인"_s);
    EXPECT_EQ(t.messages.entries().last().buttons, platform::Buttons::YesNo);

    // Adds a second row under the same key, so the next save has two rows to update.
    saveRow(u"frmDoc44_ALL"_s, u"8"_s);
    click(9);
    t.messages.answerYes();
    // The dialog was not visible until now; without this the visibility checks below would prove
    // nothing.
    dialog->show();
    QTest::keyClick(dialog->shownList(), Qt::Key_F5);
    EXPECT_EQ(t.messages.lastText(), u"0건의 표시 항목을 적용하시겠습니까?"_s);
    EXPECT_EQ(rows(u"frmDoc44_ALL"_s), (QStringList{u"|0"_s, u"|0"_s})) << "every row of the screen is updated";
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    // An empty set must give an empty fragment, because a screen appends it directly to its query.
    EXPECT_EQ(exporting::savedColumnsText(t.db, u"frmDoc44"_s, u"L_sql"_s, u"ALL"_s), QString());

    find<QToolButton>(*dialog, u"img2"_s)->click();
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
