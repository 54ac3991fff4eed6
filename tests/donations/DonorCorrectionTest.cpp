/*
 * Checks how one donor row of a receipt is loaded, checked and saved again. The fixture opens one
 * database for the whole suite and rewrites row 12 before each of its tests, so they share the
 * connection but not each other's changes. A test loads the fields, edits a copy and hands both to
 * the save, which works from the difference between them; the table is then read directly to see
 * what was really stored. The DonorFieldChecks tests need no database, since the length check and
 * the row number work on texts alone.
 */
#include "donations/DonorCorrection.h"

#include "core/Recordset.h"
#include "shared/WorkTables.h"
#include "support/NumberValues.h"
#include "support/TestDatabase.h"
#include "donations/DonationsClient.h"
#include "donations/GiftTables.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using donations::DonorField;
using donations::DonorFields;
using donations::DonorSave;

namespace {

// The enum's value is the index into the fields. The caller's own object is changed and returned,
// so the call can stand inside another one, as the number walk does with cleanDonorFields.
DonorFields& set(DonorFields& fields, DonorField field, const QString& text)
{
    fields[static_cast<std::size_t>(field)] = text;
    return fields;
}

class DonorCorrectionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The call fills client, so the table name can be put together only after it.
        QString client;
        t = test::openDonationsClient(client);
        ASSERT_TRUE(t->connected());
        table = client + u".giftsubbill"_s;
        t->session.LoginId = u"giftmod"_s;
        // The upgrade adds columns to the receipt tables and so comes after the call that makes
        // sure they exist.
        ASSERT_TRUE(shared::EnsureWorkTable(t->db, shared::WorkTableKind::DonationReceipts).ok());
        donations::UpgradeGiftTables(t->db);
    }
    static void TearDownTestSuite() { t.reset(); }
    void SetUp() override
    {
        // The suite's setup can leave early on a failed assertion, so t is checked again before it
        // is used.
        ASSERT_TRUE(t && t->connected());
        // Earlier tests change or delete row 12; clearing the table first gives the fixed number
        // 12 back to exactly one fresh row.
        t->db.ExecuteSql(u"DELETE FROM "_s + table);
        // Row 12 as the service writes it: the later columns NULL, blanks and a broken line as they came.
        t->db.ExecuteSql(u"INSERT INTO "_s + table
                         + u" (subinx, rep_inx, out_key, out_no, out_company, out_jumin, out_name, out_address, "
                           u"in_ordinance) VALUES (12, 3, 7, '2148612345', ' 한빛상사 ', '800101-1234567', "
                           u"'정한빛', '서울 강남구', '「소득세법」\r\n제34조')"_s);
    }

    // Reads the stored value as it is, without the clean-up LoadDonorEdit does, so NULL, blanks
    // and line breaks stay visible. The name becomes part of the SQL and must be a plain column
    // name.
    static QVariant column(const QString& name)
    {
        return t->db.QueryValue(u"SELECT "_s + name + u" FROM "_s + table + u" WHERE subinx = 12"_s);
    }

    static std::unique_ptr<test::TestDatabase> t;
    static QString table;
};

std::unique_ptr<test::TestDatabase> DonorCorrectionTest::t;
QString DonorCorrectionTest::table;

TEST_F(DonorCorrectionTest, LoadReadsNullAsEmptyAndCleansTheTexts)
{
    const auto loaded = donations::LoadDonorEdit(t->db, 12);
    ASSERT_TRUE(loaded);
    // The texts stand in DonorField order. The two empty ones are out_ext_key and out_zipcode,
    // NULL in the row. The blanks around 한빛상사 go, and the line break is dropped with nothing in
    // its place, so 제34조 follows the bracket directly.
    EXPECT_EQ(*loaded, (DonorFields{u""_s, u"2148612345"_s, u"한빛상사"_s, u"800101-1234567"_s, u"정한빛"_s, u""_s,
                                    u"서울 강남구"_s, u"「소득세법」제34조"_s}));
    // A missing row gives no value at all, which differs from a row whose fields are empty.
    EXPECT_FALSE(donations::LoadDonorEdit(t->db, 13));
}

TEST_F(DonorCorrectionTest, OnlyTheChangedColumnIsWritten)
{
    // Dereferenced unchecked, because SetUp has just inserted row 12.
    const DonorFields loaded = *donations::LoadDonorEdit(t->db, 12);
    // Another PC changes the name meanwhile; this save must not undo it.
    t->db.ExecuteSql(u"UPDATE "_s + table + u" SET out_name = '정한빛B' WHERE subinx = 12"_s);
    DonorFields edited = loaded;
    set(edited, DonorField::Address, u"부산 해운대구 우동 1"_s);
    // Only the address differs between loaded and edited. Writing the other fields too would put
    // 정한빛 back over the other PC's 정한빛B.
    EXPECT_EQ(donations::SaveDonorEdit(t->db, 12, loaded, edited), DonorSave::Saved);
    EXPECT_EQ(column(u"out_address"_s).toString(), u"부산 해운대구 우동 1"_s);
    EXPECT_EQ(column(u"out_name"_s).toString(), u"정한빛B"_s);
    // Untouched NULL columns stay NULL, untouched texts keep their blanks and line break.
    EXPECT_TRUE(column(u"out_zipcode"_s).isNull());
    // NULL was loaded as an empty text; writing that back would turn NULL into ''.
    EXPECT_TRUE(column(u"out_ext_key"_s).isNull());
    // The loaded text is already trimmed, so the blanks survive only if this column is left out of
    // the update.
    EXPECT_EQ(column(u"out_company"_s).toString(), u" 한빛상사 "_s);
    EXPECT_EQ(column(u"in_ordinance"_s).toString(), u"「소득세법」\r\n제34조"_s);

    // A second save of the same edit writes again.
    EXPECT_EQ(donations::SaveDonorEdit(t->db, 12, loaded, edited), DonorSave::Saved);
}

TEST_F(DonorCorrectionTest, BlankOnlyChangeAndLineBreaksAreNoChange)
{
    const DonorFields loaded = *donations::LoadDonorEdit(t->db, 12);
    DonorFields edited = loaded;
    set(edited, DonorField::Company, u"  한빛상사\t"_s);
    set(edited, DonorField::Ordinance, u"「소득세법」\n제34조 "_s);
    // Cleaning turns both edits back into the loaded texts: the blanks and the tab go, and the
    // lone \n is dropped like \r\n. With no difference left nothing is written, and the stored
    // blanks stay.
    EXPECT_EQ(donations::SaveDonorEdit(t->db, 12, loaded, donations::cleanDonorFields(edited)), DonorSave::Unchanged);
    EXPECT_EQ(column(u"out_company"_s).toString(), u" 한빛상사 "_s);

    // A legal basis typed over two lines is stored as one.
    set(edited, DonorField::Ordinance, u"「법인세법」\r\n제24조"_s);
    // edited still holds the company with its extra blanks; cleaning makes it equal to the loaded
    // one again, so only the legal basis is written.
    EXPECT_EQ(donations::SaveDonorEdit(t->db, 12, loaded, donations::cleanDonorFields(edited)), DonorSave::Saved);
    EXPECT_EQ(column(u"in_ordinance"_s).toString(), u"「법인세법」제24조"_s);
    EXPECT_EQ(column(u"out_company"_s).toString(), u" 한빛상사 "_s);
}

TEST_F(DonorCorrectionTest, AVanishedRowIsToldApart)
{
    const DonorFields loaded = *donations::LoadDonorEdit(t->db, 12);
    t->db.ExecuteSql(u"DELETE FROM "_s + table + u" WHERE subinx = 12"_s);
    DonorFields edited = loaded;
    set(edited, DonorField::Username, u"정한별"_s);
    // The edit differs from the loaded state, but there is no row to take it. The save reports
    // that and does not insert the row anew, as the count of 0 shows.
    EXPECT_EQ(donations::SaveDonorEdit(t->db, 12, loaded, edited), DonorSave::Vanished);
    EXPECT_EQ(t->db.QueryValue(u"SELECT COUNT(*) FROM "_s + table).toLongLong(), 0);
}

// The number walk through the panel's number boxes (external key, business
// number, registration number, postcode): each value is saved and reads back
// as the panel keeps it (trimmed), or it is refused with a message naming the
// field and the row keeps its value. Never a program end.
TEST_F(DonorCorrectionTest, NumberWalkOfTheNumberBoxes)
{
    // Both counters only feed the summary printed at the end; no expectation depends on them.
    int readBack = 0;
    int refused = 0;
    for (const DonorField field : {DonorField::ExtKey, DonorField::ComNo, DonorField::Jumin, DonorField::Zipcode}) {
        const donations::DonorFieldSpec& spec = donations::donorFieldSpec(field);
        for (const test::NumberValue& v : test::numberValues()) {
            SCOPED_TRACE(QString::fromUtf16(spec.label).toStdString() + " " + v.name);
            // Loaded anew for each value, because the step before may have saved another one into
            // the same row.
            const DonorFields loaded = *donations::LoadDonorEdit(t->db, 12);
            DonorFields edited = loaded;
            // set changes edited in place and hands it on; the cleaned copy then replaces it, as
            // the check and the save expect cleaned texts.
            edited = donations::cleanDonorFields(set(edited, field, v.text));
            const QString before = column(QString::fromUtf16(spec.column)).toString();
            if (const auto refusal = donations::checkDonorFields(edited)) {
                ++refused;
                EXPECT_EQ(refusal->field, field);
                EXPECT_TRUE(refusal->message.contains(QString::fromUtf16(spec.label)))
                    << refusal->message.toStdString();
                EXPECT_EQ(column(QString::fromUtf16(spec.column)).toString(), before);
                continue;
            }
            ++readBack;
            // Unchanged is a good result too, when the cleaned value is what the row already
            // holds.
            EXPECT_NE(donations::SaveDonorEdit(t->db, 12, loaded, edited), DonorSave::Vanished);
            EXPECT_EQ(donations::LoadDonorEdit(t->db, 12)->at(static_cast<std::size_t>(field)), v.text.trimmed());
        }
    }
    std::fprintf(stderr, "donor correction number walk: %d read back, %d refused\n", readBack, refused);
}

TEST(DonorFieldChecks, OverLongTextsAreRefusedNamingTheField)
{
    struct Case
    {
        DonorField field;
        QString text;
        QString message; // empty: fits
    };
    // Several fields are tried at the limit and one above it: 7 and 8 for the postcode, 80 and 81
    // for the address, 16 and 17 for the registration number. Characters count, not bytes: 80
    // Hangul syllables pass although they take 240 bytes in UTF-8.
    const Case cases[] = {
        {DonorField::Zipcode, u"12345678"_s, u"우편번호는 7자 이내로 입력하십시오."_s},
        {DonorField::Zipcode, u"1234567"_s, {}},
        {DonorField::Username, QString(33, u'가'), u"고객명은 32자 이내로 입력하십시오."_s},
        {DonorField::ComNo, QString(14, u'1'), u"사업자번호는 13자 이내로 입력하십시오."_s},
        {DonorField::Address, QString(81, u'가'), u"주소는 80자 이내로 입력하십시오."_s},
        {DonorField::Address, QString(80, u'가'), {}},
        {DonorField::Jumin, QString(17, u'1'), u"주민/법인번호는 16자 이내로 입력하십시오."_s},
        // The year-end form's scratch column holds 16.
        {DonorField::Jumin, u"123456-1234567"_s, {}},
        {DonorField::Jumin, QString(16, u'1'), {}},
        {DonorField::Ordinance, QString(61, u'가'), u"근거법령은 60자 이내로 입력하십시오."_s},
    };
    for (const Case& c : cases) {
        // The other fields stay empty, which the check accepts, so a refusal can only come from
        // the one field set here.
        DonorFields fields;
        set(fields, c.field, c.text);
        const auto refusal = donations::checkDonorFields(fields);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(refusal) << c.text.toStdString();
        } else {
            // Has to stop the test, since the next lines dereference refusal.
            ASSERT_TRUE(refusal) << c.text.toStdString();
            EXPECT_EQ(refusal->field, c.field);
            EXPECT_EQ(refusal->message, c.message);
        }
    }
}

TEST(DonorFieldChecks, RowNumbers)
{
    EXPECT_EQ(donations::donorRowNumber(u"0000000012"_s), 12);
    EXPECT_EQ(donations::donorRowNumber(u" 7 "_s), 7);
    // The whole text must be a number: a column heading, a sign, a fraction or a trailing letter
    // gives no row number, and 12a is not read as 12.
    for (const QString& text : {u""_s, u"관리번호"_s, u"-3"_s, u"1.5"_s, u"12a"_s})
        EXPECT_FALSE(donations::donorRowNumber(text)) << text.toStdString();
}

} // namespace
