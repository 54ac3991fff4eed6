/*
 * Exercises the storing, reading, checking and listing of a legal basis, a law code and its text
 * kept as one string in the client's comboload table. One database serves the whole suite, and its
 * client schema name is kept in a static string that is spliced into the SQL. Comboload is emptied
 * before each test, so no test sees rows written by another. The splitting and refusal rules run
 * through tables of cases without touching rows, while the storing tests write through the
 * donations functions and read the table back with plain SQL.
 */
#include "donations/LegalBasis.h"

#include "platform/InstallSettings.h"
#include "core/Recordset.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using donations::LegalBasisChoice;

namespace {

class LegalBasisTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        t = std::make_unique<test::TestDatabase>();
        // A failed ASSERT returns from this function and leaves client empty, so SetUp checks the
        // connection again before a test body may run.
        ASSERT_TRUE(t->connected());
        t->loadSchemaFile(u"dornsystem.sql"_s);
        client = u"kelt_"_s + t->createClientDatabase();
    }
    static void TearDownTestSuite() { t.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(t && t->connected());
        // Clears the whole table and not just the lawcode rows, because one test also inserts a
        // tallysheet row.
        t->db.ExecuteSql(u"DELETE FROM "_s + client + u".comboload"_s);
    }

    // Joins combotext and combodata with a slash so that one list comparison covers both columns
    // and the number of rows. A row holding 'X | 하나' and '5' comes out as "X | 하나/5". The order by
    // cboinx keeps the result stable when several rows match.
    static QStringList lawcodeRows()
    {
        core::Recordset rs;
        t->db.OpenRecordset(u"SELECT combotext, combodata FROM "_s + client
                                + u".comboload WHERE combodivide = 'lawcode' ORDER BY cboinx"_s,
                            {}, rs);
        QStringList rows;
        for (; !rs.EOF_(); rs.MoveNext())
            rows << rs.text(0) + u'/' + rs.text(1);
        return rows;
    }

    static std::unique_ptr<test::TestDatabase> t;
    static QString client;
};

std::unique_ptr<test::TestDatabase> LegalBasisTest::t;
QString LegalBasisTest::client;

TEST_F(LegalBasisTest, StoredValueSplitsAtTheFirstSeparator)
{
    struct Case
    {
        QString value;
        std::optional<LegalBasisChoice> expected;
    };
    // The separator is a bar with a blank on both sides, so "AAA|붙여씀" yields no choice. Anything
    // from a second separator on is dropped: "AAA | 가 | 나" gives the text 가. Trailing blanks
    // belong to the text and are kept.
    const Case cases[] = {
        {u"AAA | 「법인세법」 제24조"_s, LegalBasisChoice{u"AAA"_s, u"「법인세법」 제24조"_s}},
        {u"AAA | 가 | 나"_s, LegalBasisChoice{u"AAA"_s, u"가"_s}},
        {u"AAA | 끝에 공백  "_s, LegalBasisChoice{u"AAA"_s, u"끝에 공백  "_s}},
        {u"AAA|붙여씀"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = donations::splitLegalBasis(c.value);
        // Must be fatal: the comparisons below dereference c.expected once got holds a value,
        // which is valid only when both agree.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.value.toStdString();
        if (got) {
            EXPECT_EQ(got->code, c.expected->code);
            EXPECT_EQ(got->text, c.expected->text);
        }
    }
}

TEST_F(LegalBasisTest, FirstStoreInsertsAndTheNextUpdatesTheSameRow)
{
    // With no lawcode row in the table the read reports no choice instead of an empty one.
    EXPECT_FALSE(donations::ReadLegalBasis(t->db));

    donations::SaveLegalBasis(t->db, {u"AAB"_s, u"「사회복지사업법」 제2조"_s});
    EXPECT_EQ(lawcodeRows(), QStringList{u"AAB | 「사회복지사업법」 제2조/0"_s});

    // Trailing blanks stay in the stored value.
    donations::SaveLegalBasis(t->db, {u"AAC"_s, u"「민법」 제32조  "_s});
    // A list of exactly one row shows that the second store replaced the first; an insert would
    // have left AAB and AAC side by side.
    EXPECT_EQ(lawcodeRows(), QStringList{u"AAC | 「민법」 제32조  /0"_s});
    const auto read = donations::ReadLegalBasis(t->db);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->code, u"AAC"_s);
    EXPECT_EQ(read->text, u"「민법」 제32조  "_s);
}

TEST_F(LegalBasisTest, EveryLawcodeRowIsRewrittenAndOtherCodesAreLeftAlone)
{
    // Two lawcode rows with different combodata, 5 and 0, plus a row of another kind that has to
    // survive the store.
    t->db.ExecuteSql(u"INSERT INTO "_s + client
                     + u".comboload (combodivide, combotext, combodata) VALUES ('lawcode', 'X | 하나', '5'), "
                       u"('lawcode', 'Y | 둘', '0'), ('tallysheet', '기부금영수증', '7')"_s);
    donations::SaveLegalBasis(t->db, {u"ABA"_s, u"새 근거"_s});
    // Both rows stay and become identical, so duplicates are not merged, and the combodata of the
    // first goes from 5 to 0.
    EXPECT_EQ(lawcodeRows(), (QStringList{u"ABA | 새 근거/0"_s, u"ABA | 새 근거/0"_s}));
    EXPECT_EQ(t->db.QueryValue(u"SELECT combotext FROM "_s + client + u".comboload WHERE combodivide = 'tallysheet'"_s)
                  .toString(),
              u"기부금영수증"_s);
}

TEST_F(LegalBasisTest, RefusalsOfTheStore)
{
    const QString missing = u"설정하신 근거법령 정보가 부족하여 설정할 수 없습니다.\n"
                            u"선택하신 데이터를 다시한번 확인해주시기 바랍니다."_s;
    const QString multi = u"선택하신 근거 법령 코드는 여러 법령에서 사용되는 코드입니다.\n"
                          u"[~] 부분의 내용을 제거 후 알맞은 법령을 기입해주시기 바랍니다."_s;
    const QString tooLong = u"근거법령은 60자 이내로 입력하십시오."_s;
    struct Case
    {
        bool chosen;
        LegalBasisChoice choice;
        std::optional<QString> refusal;
    };
    // The first case has a filled code and text but nothing chosen, which is enough to refuse it.
    // A code or text of blanks counts as missing. The length limit is inclusive: 60 characters
    // pass and 61 do not. Blanks around a real text, as in " 법 ", are no reason to refuse.
    const Case cases[] = {
        {false, {u"AAA"_s, u"법"_s}, missing},
        {true, {u"AAA"_s, u"   "_s}, missing},
        {true, {u"  "_s, u"법"_s}, missing},
        {true, {u"AAA"_s, u"「소득세법」 제34조 [~]"_s}, multi},
        {true, {u"AAA"_s, QString(61, u'법')}, tooLong},
        {true, {u"AAA"_s, QString(60, u'법')}, std::nullopt},
        {true, {u"AAA"_s, u" 법 "_s}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(donations::checkLegalBasis(c.chosen, c.choice), c.refusal) << c.choice.text.toStdString();
    EXPECT_EQ(donations::legalBasisTooLongText(), tooLong);
}

TEST_F(LegalBasisTest, CatalogueEntriesJoinCodeAndTextInTheDatabaseOrder)
{
    // This table is in dornsystem, which SetUp does not empty, so the test removes its two codes
    // both before and after using them.
    t->db.ExecuteSql(u"DELETE FROM dornsystem.donation_regulations WHERE dr_law_code IN ('Q1A', 'Q1B')"_s);
    t->db.ExecuteSql(u"INSERT INTO dornsystem.donation_regulations (dr_law_code, dr_lawtxt) VALUES "
                     u"('Q1B', '「법인세법」 제24조'), ('Q1A', '「소득세법」 [~]')"_s);
    const QStringList entries = donations::ListLegalBasisCatalogue(t->db);
    const qsizetype b = entries.indexOf(u"Q1B | 「법인세법」 제24조"_s);
    const qsizetype a = entries.indexOf(u"Q1A | 「소득세법」 [~]"_s);
    // indexOf gives -1 for a missing entry, so b >= 0 together with a > b proves that both are
    // present. Q1B was inserted first and must come first, which an ordering by code would
    // reverse.
    EXPECT_GE(b, 0);
    EXPECT_GT(a, b);
    t->db.ExecuteSql(u"DELETE FROM dornsystem.donation_regulations WHERE dr_law_code IN ('Q1A', 'Q1B')"_s);

    platform::InstallSettings install;
    install.webBase = u"https://scripts.example"_s;
    EXPECT_EQ(donations::legalBasisHelpPageUrl(install),
              u"https://scripts.example/dornkelt/etc_load/gifttax_ordinance_all.htm"_s);
}

} // namespace
