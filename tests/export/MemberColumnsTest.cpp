/*
 * Checks the catalogue of member columns that BuildMemberColumns puts into the session as parallel
 * arrays: title, alignment, width, the SQL to show and the raw SQL. The builder merges two inputs,
 * the session (client number, recent months, code expressions, month division, support mode) and
 * the sources, which ReadMemberColumnSources reads from the company row and the client's code
 * list. Both must be filled before the build, and a later change takes effect only with another
 * build. The first tests look at the arrays alone; the fixture runs all expressions as one SELECT
 * over four members and compares the values.
 */
#include "export/MemberColumns.h"

#include "core/Recordset.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using exporting::BuildMemberColumns;
using exporting::MemberColumnSources;

namespace {

// Fills the session's code expressions, which some columns take over as they are. They are short
// but valid SQL on real fields, so the same set serves the tests that execute it.
void fakeCodeCases(core::SessionState& s)
{
    s.CodeCaseSql = {
        u"(CASE branch_inx WHEN 0 THEN '본사' END)"_s,         u"(CASE agency_inx WHEN 0 THEN '지사' END)"_s,
        u"(CASE settle_accounts WHEN 1 THEN 'CMS' END)"_s,     u"(CASE cms_status WHEN 3 THEN '등록' END)"_s,
        u"(CASE account_divide WHEN 1 THEN '월매출' END)"_s,   u"(CASE p_tax WHEN 0 THEN '미발행' END)"_s,
        u"(CASE LEFT(bank_code, 3) WHEN 4 THEN '국민' END)"_s,
    };
}

TEST(MemberColumnCatalogue, TitlesCarryTheMonthsAndTheClientsCaptions)
{
    core::SessionState s;
    s.ClientNumber = u"7"_s;
    // Newest month first. The month part goes into the titles: "26-01" becomes "01월매출액" in column
    // 48 and "25-12" becomes "12월매출액" in column 49.
    s.RecentMonths = {u"26-01"_s, u"25-12"_s, u"25-11"_s};
    fakeCodeCases(s);
    MemberColumnSources src;
    // Two captions for three columns: columns 5 and 6 take them, the first without brackets and
    // space, and column 7 falls back to its own title 관리(C).
    src.infoCaptions = {u"(회비) 구분"_s, u"지역"_s};
    ASSERT_TRUE(BuildMemberColumns(s, src).ok());

    // A gap in any slot would put an empty expression or an empty alias into the SELECT list and
    // break the whole statement.
    for (int i = 0; i < core::SessionState::kMemberColumns; ++i) {
        EXPECT_FALSE(s.MemberColumnTitles[i].isEmpty()) << i;
        EXPECT_FALSE(s.MemberColumnSql[i].isEmpty()) << i;
        EXPECT_FALSE(s.MemberColumnRawSql[i].isEmpty()) << i;
    }
    // Column, title, alignment code and width; the last two are kept as texts in the session.
    const std::tuple<int, QString, QString, QString> spots[] = {
        {0, u"납부자번호"_s, u"1"_s, u"1200"_s},
        {5, u"회비구분"_s, u"1"_s, u"1500"_s},
        {6, u"지역"_s, u"1"_s, u"1500"_s},
        {7, u"관리(C)"_s, u"1"_s, u"1500"_s},
        {18, u"우편번호"_s, u"4"_s, u"900"_s},
        {42, u"미수금"_s, u"7"_s, u"1500"_s},
        {48, u"01월매출액"_s, u"7"_s, u"1500"_s},
        {49, u"12월매출액"_s, u"7"_s, u"1500"_s},
        {50, u"11월매출액"_s, u"7"_s, u"1500"_s},
        {51, u"01월수금액"_s, u"7"_s, u"1500"_s},
        {55, u"할부잔액"_s, u"7"_s, u"1300"_s},
        {67, u"출금취소상태(CARD)"_s, u"4"_s, u"2000"_s},
        {73, u"동의자료설정상태"_s, u"1"_s, u"1600"_s},
    };
    for (const auto& [column, title, align, width] : spots) {
        EXPECT_EQ(s.MemberColumnTitles[column], title) << column;
        EXPECT_EQ(s.MemberColumnAlign[column], align) << column;
        EXPECT_EQ(s.MemberColumnWidth[column], width) << column;
    }
    // The shown expression translates the code to a word, while the raw one is the bare field.
    EXPECT_EQ(s.MemberColumnSql[2], s.CodeCaseSql[0]);
    EXPECT_EQ(s.MemberColumnRawSql[2], u"branch_inx"_s);
    EXPECT_EQ(s.MemberColumnRawSql[42], u"pay_nonpayment"_s);
}

TEST(MemberColumnCatalogue, WithoutAUsableClientNumberTheCatalogueStaysAsItWas)
{
    // The ledger sums would name ".pay_pross": no catalogue is built at all.
    for (const QString& unusable : {QString(), u"7a"_s, u"1 OR 1"_s, u"12345678901"_s}) {
        // A new session for each value, so that what is found in the arrays can come from this
        // build alone. Refused are an empty number, one with a letter, one with further SQL text
        // and one of eleven digits, since the number becomes part of the database name inside the
        // expressions.
        core::SessionState s;
        s.ClientNumber = unusable;
        s.RecentMonths = {u"26-01"_s, u"25-12"_s, u"25-11"_s};
        fakeCodeCases(s);
        const core::Result<void> built = BuildMemberColumns(s, MemberColumnSources{});
        EXPECT_FALSE(built.ok()) << unusable.toStdString();
        EXPECT_EQ(built.error(), u"고객 데이터베이스가 정해지지 않았습니다."_s);
        // The refusal has to come before the first slot is filled; a half-built catalogue would
        // look usable to its readers.
        for (int i = 0; i < core::SessionState::kMemberColumns; ++i) {
            EXPECT_TRUE(s.MemberColumnSql[i].isEmpty()) << i;
            EXPECT_TRUE(s.MemberColumnRawSql[i].isEmpty()) << i;
            EXPECT_TRUE(s.MemberColumnTitles[i].isEmpty()) << i;
        }
    }
}

TEST(MemberColumnCatalogue, PassbookTitlesAreNormalisedAsTheBankPrintsThem)
{
    // Titles are eight full-width characters, so a text of three is filled with five ideographic
    // spaces.
    const QString wide = QString(5, QChar(0x3000));
    EXPECT_EQ(exporting::normalisePassbookTitle(u"가나다"_s), u"가나다"_s + wide);
    EXPECT_EQ(exporting::normalisePassbookTitle(u" abc "_s), u"ＡＢＣ"_s + wide);
    // Nine characters are cut to eight after widening, which loses the final 7.
    EXPECT_EQ(exporting::normalisePassbookTitle(u"회비1234567"_s), u"회비１２３４５６"_s);
    // The withdrawal targets keep the text's case.
    EXPECT_EQ(exporting::normalisePassbookTitle(u" abC "_s, exporting::PassbookCase::AsWritten), u"ａｂＣ"_s + wide);
    // The default title comes first, then the comma-separated further ones. The comma at the end
    // of "Ab," adds no empty title.
    EXPECT_EQ(exporting::passbookTitles(u"dorn"_s, u"Ab,"_s, exporting::PassbookCase::AsWritten),
              (QStringList{u"ｄｏｒｎ"_s + QString(4, QChar(0x3000)), u"Ａｂ"_s + QString(6, QChar(0x3000))}));
}

// The expressions run against a real client database.
class MemberColumnsSql : public ::testing::Test
{
protected:
    // Creates a client database and fills it with four members and their postings. The amounts are
    // chosen so that the month columns differ from member to member.
    void SetUp() override
    {
        t.loadSchemaFile(u"dornsystem.sql"_s);
        t.createClientDatabase();
        s.ClientNumber = t.session.ClientNumber;
        s.CompanyIndex = t.session.CompanyIndex;
        // These months fit the dates of the postings below: March is the current month, February
        // the one before, and January lies outside the two months used for splitting the debt.
        s.RecentMonths = {u"26-03"_s, u"26-02"_s, u"26-01"_s};
        fakeCodeCases(s);
        const QString db = t.session.clientDatabase();
        // member, settle_accounts, account_jumin, pay_nonpayment, cms_printkey
        const std::tuple<int, QString, QString, int, QString> members[] = {
            {1, u"1"_s, u"8001011234567"_s, 500, u"2"_s}, // sales in both months
            {2, u"1"_s, u"1234567890"_s, 500, u"7"_s},    // no sales
            {3, u"5"_s, u"2812"_s, -100, u"1"_s},         // overpaid card member
            {4, u"5"_s, u"2812"_s, 0, u"0"_s},            // card member, first title
        };
        // Two months at 15,000 are the same for all members and give the text "2 개월치 (30,000)" in
        // column 63.
        for (const auto& [inx, settle, jumin, due, key] : members) {
            // A database name cannot be bound as a parameter, so it is joined into the text while
            // the values are bound. The join date is stored as Unix time, whereas the postings
            // below keep theirs as text.
            t.db.ExecuteSql(u"INSERT INTO "_s + db
                                + u".member_user (member_inx, settle_accounts, account_jumin, pay_nonpayment, "
                                  u"cms_printkey, signdate, month_max, pay_monthdefault) "
                                  u"VALUES (?, ?, ?, ?, ?, UNIX_TIMESTAMP('2026-03-05 10:00:00'), 2, 15000)"_s,
                            {inx, settle, jumin, due, key});
        }
        // member, paystat, amount, signdate
        const std::tuple<int, QString, int, QString> postings[] = {
            {1, u"0"_s, 300, u"26-03-02"_s}, {1, u"0"_s, 300, u"26-02-02"_s}, {1, u"1"_s, 100, u"26-03-20"_s},
            {1, u"0"_s, 999, u"26-01-31"_s}, {3, u"0"_s, 50, u"26-03-02"_s},
        };
        // Paystat 0 counts as a sale and 1 as money received: for member 1 in March that is 300 in
        // column 48 and 100 in column 51.
        for (const auto& [member, paystat, amount, date] : postings) {
            t.db.ExecuteSql(u"INSERT INTO "_s + db
                                + u".pay_pross (userlink_inx, paystat, input_pay, signdate) VALUES (?, ?, ?, ?)"_s,
                            {member, paystat, amount, date});
        }
    }

    // Column values of every member, in member order.
    QList<QStringList> select(const std::array<QString, core::SessionState::kMemberColumns>& exprs)
    {
        QString sql = u"SELECT "_s;
        // The SELECT list follows the catalogue, so a value's position in the row is its column
        // number.
        for (int i = 0; i < core::SessionState::kMemberColumns; ++i)
            sql += (i ? u", "_s : QString()) + exprs[i] + u" AS `"_s + s.MemberColumnTitles[i] + u'`';
        // Ordered by member number, which makes rows[0] member 1 and rows[3] member 4.
        sql += u" FROM "_s + t.session.clientDatabase() + u".member_user ORDER BY member_inx"_s;
        core::Recordset rs;
        t.db.OpenRecordset(sql, {}, rs);
        QList<QStringList> out;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList row;
            // NULL gets a text of its own, because the tests must tell it from an empty value.
            for (int i = 0; i < rs.fieldCount(); ++i)
                row.append(rs.isNull(i) ? u"NULL"_s : rs.text(i));
            out.append(row);
        }
        return out;
    }

    test::TestDatabase t;
    core::SessionState s;
};

TEST_F(MemberColumnsSql, EveryExpressionRunsAndGivesTheDocumentedValues)
{
    MemberColumnSources src;
    src.accountTitle = u"회비"_s;
    // The cms_printkey of a member picks from this list: 1 is 가나다, 2 is ABC. A key beyond it, such
    // as 7, falls back to the default title.
    src.cmsPrint = u"가나다,ABC,"_s;
    src.creditAccountTitle = u"카드회비"_s;
    src.xlsAcntPermit = u"0"_s;
    // With the switch off, column 43 holds the part of the debt that falls on last month: member 1
    // owes 500, 300 of it is this month's, 200 remains, which last month's sales of 300 cover.
    // Column 44 takes what goes beyond both months, here 0.
    s.MonthDivide = false;
    ASSERT_TRUE(BuildMemberColumns(s, src).ok());

    // Running all expressions in one statement also proves that each of them is valid SQL on this
    // schema.
    const QList<QStringList> rows = select(s.MemberColumnSql);
    ASSERT_EQ(rows.size(), 4);
    const QString wide = QString(5, QChar(0x3000));
    EXPECT_EQ(rows[0][26], u"26-03-05"_s);
    EXPECT_EQ(rows[0][30], u"800101*******"_s); // masked
    EXPECT_EQ(rows[1][30], u"1234567890"_s);    // ten digits stay whole
    EXPECT_EQ(rows[2][30], u""_s);              // not a CMS member
    EXPECT_EQ(rows[0][43], u"200"_s);           // 500 - this month's 300
    EXPECT_EQ(rows[0][44], u"0"_s);
    EXPECT_EQ(rows[1][43], u"0"_s); // no sales in the two months
    EXPECT_EQ(rows[1][44], u"500"_s);
    EXPECT_EQ(rows[0][48], u"300"_s);
    EXPECT_EQ(rows[0][49], u"300"_s);
    EXPECT_EQ(rows[0][50], u"999"_s);
    EXPECT_EQ(rows[0][51], u"100"_s);
    EXPECT_EQ(rows[1][48], u"0"_s);
    EXPECT_EQ(rows[0][63], u"2 개월치 (30,000)"_s);
    EXPECT_EQ(rows[0][64], u"ＡＢＣ"_s + wide);                    // key 2: the second further title
    EXPECT_EQ(rows[1][64], u"회비"_s + QString(6, QChar(0x3000))); // unknown key: the default title
    EXPECT_EQ(rows[2][64], u"NULL"_s);                             // card member, key 1
    EXPECT_EQ(rows[3][64], u"카드회비"_s);
    EXPECT_EQ(rows[0][73], u"미설정"_s);
    EXPECT_EQ(rows[2][73], u""_s);
    // The build hands the company's permit on to the session, where later steps can read it.
    EXPECT_EQ(s.ExcelIdPermit, u"0"_s);

    const QList<QStringList> raw = select(s.MemberColumnRawSql);
    EXPECT_EQ(raw[0][30], u"8001011234567"_s); // the raw column never masks
    EXPECT_EQ(raw[0][42], u"500"_s);
    EXPECT_EQ(raw[0][43], u"200"_s);

    // This month as the regular portion.
    s.MonthDivide = true;
    // The switch is worked into the SQL text, so the catalogue has to be built again and the new
    // expressions selected.
    ASSERT_TRUE(BuildMemberColumns(s, src).ok());
    const QList<QStringList> current = select(s.MemberColumnSql);
    // The same debt of 500 split the other way: this month's sales of 300 in column 43, the other
    // 200 in column 44.
    EXPECT_EQ(current[0][43], u"300"_s);
    EXPECT_EQ(current[0][44], u"200"_s);
    EXPECT_EQ(current[2][43], u"-100"_s); // overpaid: the whole negative amount
    EXPECT_EQ(current[2][44], u"0"_s);
    EXPECT_EQ(current[3][43], u"0"_s);
    EXPECT_EQ(current[3][44], u"0"_s);
}

TEST_F(MemberColumnsSql, FullHolderNumbersOnlyWithPermissionOrInSupportMode)
{
    // Either the permit "1" or support mode is enough. An empty permit counts as none and leaves
    // the last seven digits masked.
    for (const auto& [permit, support, shown] :
         {std::tuple{u"1"_s, false, u"8001011234567"_s}, std::tuple{u"0"_s, true, u"8001011234567"_s},
          std::tuple{u""_s, false, u"800101*******"_s}}) {
        MemberColumnSources src;
        src.xlsAcntPermit = permit;
        s.SupportMode = support;
        // Masking is decided while the expression is built, so every round builds before it
        // selects.
        ASSERT_TRUE(BuildMemberColumns(s, src).ok());
        EXPECT_EQ(select(s.MemberColumnSql)[0][30], shown) << permit.toStdString() << support;
    }
}

TEST_F(MemberColumnsSql, SourcesComeFromTheCompanyRowAndTheClientsCodeList)
{
    t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, cms_print, account_title, credit_account_title, "
                    u"xls_acnt_permit) VALUES (?, ?, '가,', 'T0', 'CARD', '1')"_s,
                    {s.CompanyIndex, QString(u"mc"_s + s.ClientNumber)});
    const QString list = t.session.clientDatabase() + u".comboload"_s;
    // Stored in reverse order, so the list read back as 1, 2 shows that the captions are sorted by
    // their code and not by insertion.
    const std::pair<int, QString> captions[] = {{2, u"두번째"_s}, {1, u"(첫) 번째"_s}};
    for (const auto& [code, text] : captions) {
        t.db.ExecuteSql(u"INSERT INTO "_s + list + u" (combodivide, combotext, combodata) VALUES ('c_info', ?, ?)"_s,
                        {text, code});
    }
    s.Connection = &t.db;
    t.session.CompanyIndex = s.CompanyIndex;
    const MemberColumnSources src = exporting::ReadMemberColumnSources(t.db);
    // The row lives in the shared dornsystem database, not in the client's own. It is removed
    // before the checks so that a failing one cannot leave it behind; the values read are already
    // held in src.
    t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {s.CompanyIndex});
    EXPECT_EQ(src.cmsPrint, u"가,"_s);
    EXPECT_EQ(src.accountTitle, u"T0"_s);
    EXPECT_EQ(src.creditAccountTitle, u"CARD"_s);
    EXPECT_EQ(src.xlsAcntPermit, u"1"_s);
    EXPECT_EQ(src.infoCaptions, (QStringList{u"(첫) 번째"_s, u"두번째"_s}));
    ASSERT_TRUE(BuildMemberColumns(s, src).ok());
    // The caption was read with its brackets and space; the clean-up to 첫번째 happens in the build.
    EXPECT_EQ(s.MemberColumnTitles[5], u"첫번째"_s);
    EXPECT_EQ(s.ExcelIdPermit, u"1"_s);
}

} // namespace
