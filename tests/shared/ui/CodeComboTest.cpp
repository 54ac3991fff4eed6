/*
 * Checks how combo boxes are filled with codes from a comboload table, and how an entry is then
 * selected by code or by text. The fill tests write rows to the client's table or to the central
 * one in dornsystem, call the fill function, and compare entries, current index and change
 * signals. The selection tests need no database and work on a list set up by hand. QComboBox is a
 * widget, so a QApplication must exist before any of them runs.
 */
#include "shared/ui/CodeCombo.h"

#include "support/TestDatabase.h"

#include <QComboBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace shared = velto::shared;

namespace {

// Joins text and code as text=code, so a single comparison covers order, wording and data of the
// whole list.
QStringList entries(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i) + u'=' + combo.itemData(i).toString();
    return out;
}

class CodeComboFill : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"dornsystem.sql"_s);
        clientDb = u"kelt_"_s + t.createClientDatabase();
        central = u"combotest"_s + t.session.ClientNumber; // a central list of this test alone
    }

    void addClientRow(const QString& divide, const QString& code, const QString& text)
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                            + u".comboload (combodivide, combodata, combotext) VALUES (?, ?, ?)"_s,
                        {divide, code, text});
    }

    velto::test::TestDatabase t;
    QString clientDb;
    QString central;
    QComboBox combo;
};

TEST_F(CodeComboFill, ClientListWithAllEntry)
{
    addClientRow(u"one"_s, u"4"_s, u"휴대폰"_s);
    combo.addItem(u"이전"_s, 99); // whatever was there goes

    ASSERT_TRUE(shared::FillClientCodeCombo(t.db, &combo, u"one"_s, true).ok());
    // One row plus "전체" makes two entries, which is enough for the first to be selected.
    EXPECT_EQ(entries(combo), (QStringList{u"전체=0"_s, u"휴대폰=4"_s}));
    EXPECT_EQ(combo.currentIndex(), 0);

    // An empty list leaves "전체" alone, unselected.
    ASSERT_TRUE(shared::FillClientCodeCombo(t.db, &combo, u"none"_s, true).ok());
    EXPECT_EQ(entries(combo), QStringList{u"전체=0"_s});
    // Qt selects the first item added to an empty combo box by itself, so the fill has to reset
    // the index to -1 on purpose.
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(CodeComboFill, WithoutAllEntryOnlyTwoOrMoreRowsSelect)
{
    addClientRow(u"one"_s, u"4"_s, u"휴대폰"_s);
    addClientRow(u"two"_s, u"10"_s, u"카드"_s);
    addClientRow(u"two"_s, u"3"_s, u"지로"_s);
    addClientRow(u"two"_s, u"1"_s, u"CMS"_s);
    // A row of another list, which must not turn up in either result below.
    addClientRow(u"other"_s, u"2"_s, u"다른목록"_s);

    ASSERT_TRUE(shared::FillClientCodeCombo(t.db, &combo, u"one"_s, false).ok());
    EXPECT_EQ(entries(combo), QStringList{u"휴대폰=4"_s});
    EXPECT_EQ(combo.currentIndex(), -1);

    ASSERT_TRUE(shared::FillClientCodeCombo(t.db, &combo, u"two"_s, false).ok());
    // Ordered by the code's value, not its text ("10" sorts after "3").
    EXPECT_EQ(entries(combo), (QStringList{u"CMS=1"_s, u"지로=3"_s, u"카드=10"_s}));
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(CodeComboFill, TheScreensHandlerRunsOnlyForTheFinalSelection)
{
    addClientRow(u"one"_s, u"4"_s, u"휴대폰"_s);
    addClientRow(u"two"_s, u"3"_s, u"지로"_s);
    addClientRow(u"two"_s, u"1"_s, u"CMS"_s);
    QList<int> seen;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, &combo, [&](int index) {
        // What the handler sees is the whole list, never a half-filled one.
        seen << index;
        // Two is the size of list "two", the one list here that ends with a selection. A smaller
        // count would mean that the handler ran during the fill.
        if (index >= 0) {
            EXPECT_EQ(combo.count(), 2);
        }
    });

    // A lone entry is never chosen, not even for a moment.
    ASSERT_TRUE(shared::FillClientCodeCombo(t.db, &combo, u"one"_s, false).ok());
    // The index is -1 before and after, but Qt's own selection of the first item would have been
    // heard if signals were not held back during the fill.
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(combo.currentIndex(), -1);

    ASSERT_TRUE(shared::FillClientCodeCombo(t.db, &combo, u"two"_s, false).ok());
    EXPECT_EQ(seen, QList<int>{0});
    EXPECT_EQ(combo.currentData().toInt(), 1);

    // Filling again announces the first entry again, once.
    seen.clear();
    ASSERT_TRUE(shared::FillClientCodeCombo(t.db, &combo, u"two"_s, false).ok());
    // The index is 0 before and after, which by itself causes no signal. Exactly one 0 is wanted,
    // and no -1 from emptying the list in between.
    EXPECT_EQ(seen, QList<int>{0});
}

TEST_F(CodeComboFill, CentralListWithOptionalFirstEntry)
{
    for (const auto& [code, text] : {std::pair{u"88"_s, u"신한"_s}, {u"4"_s, u"국민"_s}}) {
        t.db.ExecuteSql(u"INSERT INTO dornsystem.comboload (combodivide, combodata, combotext) VALUES (?, ?, ?)"_s,
                        {central, code, text});
    }
    shared::FillCentralCodeCombo(t.db, &combo, central, u"선택"_s);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), u"선택"_s);
    EXPECT_EQ(combo.itemData(0).toInt(), 0);
    EXPECT_EQ(combo.currentIndex(), 0);

    // An empty label means no extra first entry. The two rows remain, and the first of them is
    // selected.
    shared::FillCentralCodeCombo(t.db, &combo, central, QString());
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), 0);
}

class CodeComboSelect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Duplicates are deliberate: code 12 is at positions 2 and 4, and the text "지로" at 3 and
        // 4, so the tests can tell which of two matches wins.
        for (const auto& [text, data] :
             {std::pair{u"전체"_s, 0}, {u"CMS"_s, 1}, {u"카드"_s, 12}, {u"지로"_s, 3}, {u"지로"_s, 12}})
            combo.addItem(text, data);
        combo.setCurrentIndex(1);
    }

    QComboBox combo;
};

TEST_F(CodeComboSelect, ByData)
{
    struct Case
    {
        QString code;
        int start;
        int expected;
    };
    // Each case is code, starting index and expected index. "12.9" is cut to 12, found at 2 and 4,
    // and ends on 4. "abc" stays at 2 and is not read as 0, which would select "전체". Blanks around
    // " 1 " do not matter.
    const Case cases[] = {
        {QString(), 2, 0},                    // empty: the first entry, even "전체"
        {u"3"_s, 0, 3},    {u"12.9"_s, 0, 4}, // whole part; of two entries the later one
        {u"12"_s, 0, 4},   {u"77"_s, 1, 1},   // nobody carries it: unchanged
        {u"abc"_s, 2, 2},  {u" 1 "_s, 0, 1},
    };
    for (const Case& c : cases) {
        combo.setCurrentIndex(c.start);
        shared::SelectComboByData(&combo, c.code);
        EXPECT_EQ(combo.currentIndex(), c.expected) << c.code.toStdString();
        // The Tag keeps the code exactly as given, even when no entry matches it or when it has a
        // fraction or blanks.
        if (!c.code.isEmpty()) {
            EXPECT_EQ(combo.property("Tag").toString(), c.code);
        }
    }
}

TEST_F(CodeComboSelect, EmptyCodeLeavesTheTag)
{
    combo.setProperty("Tag", u"7"_s);
    // An empty code moves the selection to the first entry but must not overwrite the Tag.
    shared::SelectComboByData(&combo, QString());
    EXPECT_EQ(combo.property("Tag").toString(), u"7"_s);
}

TEST_F(CodeComboSelect, ByTextExactly)
{
    shared::SelectComboByText(&combo, u"지로"_s);
    // Of the two entries with this text, at 3 and 4, the later one wins, as with codes.
    EXPECT_EQ(combo.currentIndex(), 4);
    EXPECT_EQ(combo.property("Tag").toString(), u"지로"_s);
    shared::SelectComboByText(&combo, u"cms"_s); // case matters
    EXPECT_EQ(combo.currentIndex(), 4);
    shared::SelectComboByText(&combo, QString());
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(CodeComboEmpty, SelectingInAnEmptyComboDoesNothing)
{
    QComboBox combo;
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    shared::SelectComboByData(&combo, u"1"_s);
    shared::SelectComboByText(&combo, u"CMS"_s);
    EXPECT_EQ(changed.count(), 0);
    // A property that was not set reads as an invalid QVariant, so even a non-empty code leaves no
    // Tag when the list has no entries.
    EXPECT_FALSE(combo.property("Tag").isValid());
}

} // namespace
