/*
 * Checks the column sets that list screens save: which columns a screen may offer, how a saved set
 * such as "2/41/63" becomes SQL, titles, widths and alignments, and how a set is written back. The
 * fixture first creates a client database and fills the session's column arrays, because the
 * expected texts are looked up there by column number. Sets are rows of the comboload table under
 * a key of form and variant, such as "frmDoc41_VIR". One test runs the resulting SQL on the
 * server, and the last one parses sets without a database.
 */
#include "export/ListColumns.h"

#include "core/Recordset.h"
#include "export/MemberColumns.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using exporting::allowedListColumns;
using exporting::savedColumnsText;

namespace {

const QStringList kListDivs{u"L_sql"_s, u"L_ttl"_s, u"L_wth"_s, u"L_aln"_s, u"L_xyz"_s, QString()};

// gtest skips the test body after a fatal failure in SetUp, so no test runs without a connection
// or with a catalogue that could not be built.
class ListColumns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.createClientDatabase();
        core::SessionState& s = t.session;
        s.RecentMonths = {u"26-03"_s, u"26-02"_s, u"26-01"_s};
        s.CodeCaseSql = {
            u"(CASE branch_inx WHEN 0 THEN '본사' END)"_s,         u"(CASE agency_inx WHEN 0 THEN '지사' END)"_s,
            u"(CASE settle_accounts WHEN 1 THEN 'CMS' END)"_s,     u"(CASE cms_status WHEN 3 THEN '등록' END)"_s,
            u"(CASE account_divide WHEN 1 THEN '월매출' END)"_s,   u"(CASE p_tax WHEN 0 THEN '미발행' END)"_s,
            u"(CASE LEFT(bank_code, 3) WHEN 4 THEN '국민' END)"_s,
        };
        exporting::MemberColumnSources src;
        // A client's caption that ends in a backslash and holds an apostrophe.
        src.infoCaptions = {u"회원'구분\\"_s, u"지역"_s, u"관리(C)"_s};
        // Has to follow the assignments above. The tests then index the session's column arrays by
        // column number.
        ASSERT_TRUE(exporting::BuildMemberColumns(s, src).ok());
        table = s.clientDatabase() + u".comboload"_s;
        // The one member that the server test reads back. jumin is stored without an apostrophe,
        // which matters for column 14.
        t.db.ExecuteSql(u"INSERT INTO "_s + s.clientDatabase()
                        + u".member_user (member_inx, jumin, branch_inx, month_max) "
                          u"VALUES (1, '8001011234567', 0, 3)"_s);
    }

    // Inserts without looking for an existing row, so two calls with the same key leave two rows,
    // which the tests below rely on. combodata stays empty here, whereas saveColumnSet puts the
    // number of columns there.
    void saveRow(const QString& divide, const QString& text)
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + table + u" (combodivide, combotext, combodata) VALUES (?, ?, '')"_s,
                        {divide, text});
    }

    test::TestDatabase t;
    QString table;
};

TEST_F(ListColumns, AllowedColumnsFollowTheScreenAndTheReportKind)
{
    // Each list is checked by its size, its first four numbers, whether it holds 72 and its
    // ascending order. An unknown variant such as "XX" and an unknown form such as frmDoc99 still
    // get a list.
    const struct
    {
        QString form;
        QString variant;
        int count;
        QList<int> head;
        bool has72;
    } cases[] = {
        {u"frmDoc44"_s, u"ALL"_s, 32, {8, 9, 10, 12}, true}, {u"frmDoc31"_s, u"CMS"_s, 32, {2, 3, 5, 6}, true},
        {u"frmDoc32"_s, u"CMS"_s, 31, {2, 3, 5, 6}, false},  {u"frmDoc33"_s, u"CMS"_s, 31, {2, 3, 5, 6}, false},
        {u"frmDoc41"_s, u"CMS"_s, 30, {2, 3, 5, 6}, true},   {u"frmDoc41"_s, u"VIR"_s, 33, {5, 6, 7, 8}, true},
        {u"frmDoc41"_s, u"CD"_s, 31, {2, 3, 5, 6}, true},    {u"frmDoc41"_s, u"XX"_s, 31, {2, 3, 5, 6}, true},
        {u"frmDoc42"_s, u"ALL"_s, 37, {2, 3, 8, 9}, true},   {u"frmDoc45"_s, u"ALL"_s, 30, {2, 3, 5, 6}, true},
        {u"frmDoc46"_s, u"X"_s, 43, {1, 2, 3, 4}, true},     {u"frmDoc99"_s, u"ALL"_s, 45, {0, 1, 2, 3}, false},
    };
    for (const auto& c : cases) {
        const QList<int> allowed = allowedListColumns(c.form, c.variant);
        const QString name = c.form + u'/' + c.variant;
        EXPECT_EQ(allowed.size(), c.count) << name.toStdString();
        EXPECT_EQ(allowed.mid(0, 4), c.head) << name.toStdString();
        EXPECT_EQ(allowed.contains(72), c.has72) << name.toStdString();
        EXPECT_TRUE(std::is_sorted(allowed.begin(), allowed.end())) << name.toStdString();
    }
    // Within one form the variant alone changes the list.
    EXPECT_FALSE(allowedListColumns(u"frmDoc41"_s, u"CMS"_s).contains(33));
    EXPECT_TRUE(allowedListColumns(u"frmDoc41"_s, u"VIR"_s).contains(18));
    EXPECT_TRUE(allowedListColumns(u"frmDoc42"_s, u"ALL"_s).contains(66));
}

TEST_F(ListColumns, LoadListStrTurnsTheSavedSetIntoTheScreensTexts)
{
    const core::SessionState& s = t.session;
    // Columns 2 and 63 use their ready SQL followed by the title as alias. Column 41 is an amount:
    // its raw SQL is wrapped in format(..., 0), which groups the thousands and drops the decimals,
    // and its piece ends in a line break.
    const QString sql2_41_63 = u","_s + s.MemberColumnSql[2] + u" '지사'"_s + u", format("_s
                               + s.MemberColumnRawSql[41].trimmed() + u",0) '매출예정액'\r\n"_s + u","_s
                               + s.MemberColumnSql[63] + u" '월청구제한'"_s;
    const struct
    {
        const char* name;
        QString saved; // null: no row
        QString divide;
        // Every item in these texts has a comma before it, the first one too, so the SQL can be
        // put straight after a column already selected.
        QString sql, titles, widths, aligns;
    } cases[] = {
        {"no row", {}, u"frmDoc44_ALL"_s, {}, {}, {}, {}},
        {"empty set", u""_s, u"frmDoc44_ALL"_s, {}, {}, {}, {}},
        {"2/41/63", u"2/41/63"_s, u"frmDoc32_CMS"_s, sql2_41_63, u",지사,매출예정액,월청구제한"_s, u",1200,1500,1800"_s,
         u",1,7,1"_s},
        {"14 keeps text", u"14"_s, u"frmDoc32_CMS"_s,
         u", concat('''',"_s + s.MemberColumnRawSql[14].trimmed() + u") '주민/법인번호'\r\n"_s, u",주민/법인번호"_s,
         u","_s + s.MemberColumnWidth[14], u","_s + s.MemberColumnAlign[14]},
        {"99 and x skipped", u"99/x/2/-1/"_s, u"frmDoc32_CMS"_s, u","_s + s.MemberColumnSql[2] + u" '지사'"_s,
         u",지사"_s, u",1200"_s, u",1"_s},
    };
    for (const auto& c : cases) {
        // Rows of the previous case would otherwise still be found under the same key.
        t.db.ExecuteSql(u"DELETE FROM "_s + table);
        // Tests for null, not for empty: the "empty set" case does save a row, and must give the
        // same empty texts as having none.
        if (!c.saved.isNull())
            saveRow(c.divide, c.saved);
        // "frmDoc32_CMS" splits at the underscore into the form "frmDoc32" and the variant "CMS".
        const QString form = c.divide.section(u'_', 0, 0);
        const QString variant = c.divide.section(u'_', 1);
        EXPECT_EQ(savedColumnsText(t.db, form, u"L_sql"_s, variant), c.sql) << c.name;
        EXPECT_EQ(savedColumnsText(t.db, form, u"L_ttl"_s, variant), c.titles) << c.name;
        EXPECT_EQ(savedColumnsText(t.db, form, u"L_wth"_s, variant), c.widths) << c.name;
        EXPECT_EQ(savedColumnsText(t.db, form, u"L_aln"_s, variant), c.aligns) << c.name;
        // An unknown kind of text gives nothing rather than one of the four others.
        EXPECT_EQ(savedColumnsText(t.db, form, u"L_xyz"_s, variant), QString()) << c.name;
        EXPECT_EQ(savedColumnsText(t.db, form, u"L_sql"_s, u"OTHER"_s), QString()) << c.name << ": other variant";
    }
}

TEST_F(ListColumns, TheLastSavedRowHolds)
{
    saveRow(u"frmDoc44_ALL"_s, u"8"_s);
    saveRow(u"frmDoc44_ALL"_s, u"9/10"_s);
    // With two rows under one key, only "9/10" counts; the titles are not merged with the earlier
    // "8".
    EXPECT_EQ(savedColumnsText(t.db, u"frmDoc44"_s, u"L_ttl"_s, u"ALL"_s),
              u","_s + t.session.MemberColumnTitles[9] + u","_s + t.session.MemberColumnTitles[10]);
}

TEST_F(ListColumns, SavedColumnsRunOnTheServerNamedByTheirTitles)
{
    // 5: the client's caption "회원'구분\"; 14: the apostrophe form; 41: an amount.
    saveRow(u"frmDoc32_CMS"_s, u"2/5/14/41"_s);
    const QString items = savedColumnsText(t.db, u"frmDoc32"_s, u"L_sql"_s, u"CMS"_s);
    core::Recordset rs;
    t.db.OpenRecordset(u"SELECT member_inx"_s + items + u" FROM "_s + t.session.clientDatabase()
                           + u".member_user member_user"_s,
                       {}, rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    // member_inx and the four saved columns.
    ASSERT_EQ(rs.fieldCount(), 5);
    EXPECT_EQ(rs.fieldName(1), u"지사"_s);
    // The caption stands between apostrophes in the SQL, so its own apostrophe and the final
    // backslash need escaping; otherwise the backslash would take the closing apostrophe with it.
    // The server returning the exact name shows that both got through.
    EXPECT_EQ(rs.fieldName(2), u"회원'구분\\"_s);
    EXPECT_EQ(rs.fieldName(3), u"주민/법인번호"_s);
    EXPECT_EQ(rs.fieldName(4), u"매출예정액"_s);
    // The leading apostrophe comes from the query's concat, not from the stored value.
    EXPECT_EQ(rs.text(3), u"'8001011234567"_s);
}

TEST_F(ListColumns, SavingUpdatesEveryRowOfTheScreenOrInsertsOne)
{
    // Gives each row under a key as "combotext|combodata", in cboinx order, so the number of rows
    // is checked along with their content.
    const auto rows = [&](const QString& divide) {
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT combotext, combodata FROM "_s + table + u" WHERE combodivide = ? ORDER BY cboinx"_s,
                           {divide}, rs);
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext())
            out.append(rs.text(0) + u'|' + rs.text(1));
        return out;
    };
    ASSERT_TRUE(exporting::saveColumnSet(t.db, u"frmDoc41"_s, u"VIR"_s, {u"5"_s, u"18"_s, u"7"_s}).ok());
    // With no row yet, one is inserted. The numbers keep the order given, 5/18/7, and are not
    // sorted; the 3 is their count.
    EXPECT_EQ(rows(u"frmDoc41_VIR"_s), QStringList{u"5/18/7|3"_s});

    saveRow(u"frmDoc41_VIR"_s, u"9"_s);
    saveRow(u"frmDoc41_CMS"_s, u"2"_s);
    ASSERT_TRUE(exporting::saveColumnSet(t.db, u"frmDoc41"_s, u"VIR"_s, {}).ok());
    // Both rows of the key, the saved one and the one added by hand, now hold the empty set with
    // count 0, and no third row appears.
    EXPECT_EQ(rows(u"frmDoc41_VIR"_s), (QStringList{u"|0"_s, u"|0"_s}));
    EXPECT_EQ(rows(u"frmDoc41_CMS"_s), QStringList{u"2|"_s}) << "another variant is left alone";

    // A client number that is not a plain number must make both calls fail. Reading then gives no
    // value at all, which a caller can tell from an empty set.
    t.session.ClientNumber = u"1 OR 1"_s;
    EXPECT_FALSE(exporting::saveColumnSet(t.db, u"frmDoc41"_s, u"VIR"_s, {u"5"_s}).ok());
    EXPECT_FALSE(exporting::readColumnSet(t.db, u"frmDoc41"_s, u"VIR"_s).has_value());
}

TEST(ListColumnNumbers, NumbersOutsideTheCatalogueAreSkipped)
{
    EXPECT_EQ(exporting::columnSetNumbers(u"2/41/63"_s), (QList<int>{2, 41, 63}));
    // 73 is the last number accepted. Spaces around a number are ignored, while empty, non-numeric
    // and negative parts are skipped without ending the list, so the final 0 still counts.
    EXPECT_EQ(exporting::columnSetNumbers(u" 3 /73/74/99/x//nan/-1/0"_s), (QList<int>{3, 73, 0}));
    // A fraction is cut off, not rounded: 12.7 gives 12.
    EXPECT_EQ(exporting::columnSetNumbers(u"12.7"_s), QList<int>{12});
    EXPECT_TRUE(exporting::columnSetNumbers(QString()).isEmpty());
}

} // namespace
