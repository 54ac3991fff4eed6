#include "shared/PayerNumbers.h"

#include "shared/WorkTables.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

QString str(const char16_t* text)
{
    return QString::fromUtf16(text);
}

class PayerNumbersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        client = u"kelt_"_s + t.createClientDatabase();
        ASSERT_TRUE(shared::EnsureWorkTable(t.db, shared::WorkTableKind::PayerNumberMap).ok());
        setStyle(u"N-10"_s, 10);
    }

    void setStyle(const QString& style, int16_t length)
    {
        t.session.PayerNumberStyle = style;
        t.session.PayerNumberLength = length;
    }
    void map(qlonglong member, const QString& code)
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + client + u".cmsinx_list (cl_meminx, cl_cmsinx) VALUES (?, ?)"_s,
                        {member, code});
    }
    QString convert(const QString& value, const QString& direction)
    {
        const auto r = shared::ConvertPayerNumber(t.db, value, direction);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.valueOr(u"<refused>"_s);
    }

    test::TestDatabase t;
    QString client;
};

struct Case
{
    const char16_t* style;
    int16_t length;
    const char16_t* value;
    const char16_t* direction;
    const char16_t* expected;
};

TEST_F(PayerNumbersTest, MakeAndApplyWithAndWithoutTheMap)
{
    // Member 57 has a twelve-character code; member 99 a row without one.
    map(57, u"AB0000000057"_s);
    map(99, u""_s);
    const Case cases[] = {
        {u"N-10", 10, u"57", u"make", u"0000000057"},
        {u"N-10", 10, u"0000000057", u"make", u"0000000057"},
        {u"N-10", 10, u"000000000057", u"make", u"0000000057"}, // only zeros are cut
        {u"N-10", 10, u"57", u"apply", u"0000000057"},
        {u"N-10", 10, u"", u"make", u"0000000000"},
        // Eight characters and no row: the ten-digit member number loses two leading zeros.
        {u"C-8", 8, u"0000000088", u"make", u"00000088"},
        {u"C-8", 8, u"00000088", u"apply", u"00000088"},
        // Twelve characters and a row.
        {u"C-12", 12, u"57", u"make", u"AB0000000057"},
        {u"C-12", 12, u"0000000057", u"make", u"AB0000000057"},
        {u"C-12", 12, u"AB0000000057", u"apply", u"000000000057"},
        {u"C-12", 12, u"ab0000000057", u"apply", u"000000000057"}, // compared as the server compares
        {u"C-12", 12, u"57", u"other", u"000000000057"},           // no lookup, only padding
        {u"C-12", 12, u"AB0000000057", u"", u"AB0000000057"},
        // A row without a code gives the member no code of its own.
        {u"C-12", 12, u"99", u"make", u"000000000099"},
        // An empty key matches nothing, not the row whose code is empty.
        {u"C-12", 12, u"", u"apply", u"000000000000"},
        {u"C-12", 12, u"  ", u"apply", u"0000000000  "},
        // Text that is no member number is not compared as the number 0.
        {u"C-12", 12, u"ZZ", u"make", u"0000000000ZZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(str(c.style) + u' ' + str(c.value) + u' ' + str(c.direction)).toStdString());
        setStyle(str(c.style), c.length);
        EXPECT_EQ(convert(str(c.value), str(c.direction)), str(c.expected));
    }
}

TEST_F(PayerNumbersTest, WithoutAUsableClientNumberTheMapIsNotGuessed)
{
    map(57, u"AB0000000057"_s);
    setStyle(u"C-12"_s, 12);
    const QString own = t.session.ClientNumber;
    for (const QString& unusable : {QString(), u"12a"_s, u"1 OR 1"_s}) {
        t.session.ClientNumber = unusable;
        for (const QString& direction : {u"make"_s, u"apply"_s}) {
            const qlonglong before = t.statementsSent();
            const core::Result<QString> converted = shared::ConvertPayerNumber(t.db, u"57"_s, direction);
            EXPECT_EQ(t.statementsSent(), before) << unusable.toStdString();
            EXPECT_FALSE(converted.ok()) << direction.toStdString();
            EXPECT_EQ(converted.error(), u"고객 데이터베이스가 정해지지 않았습니다."_s);
        }
        // What needs no map still converts.
        EXPECT_EQ(convert(u"57"_s, u"other"_s), u"000000000057"_s);
        EXPECT_EQ(convert(u""_s, u"apply"_s), u"000000000000"_s);
    }
    t.session.ClientNumber = own;
    EXPECT_EQ(convert(u"57"_s, u"make"_s), u"AB0000000057"_s);
}

TEST_F(PayerNumbersTest, SeveralRowsForOneCodeTakeTheFirstStored)
{
    setStyle(u"C-6"_s, 6);
    map(12, u"K00001"_s);
    map(34, u"K00001"_s);
    EXPECT_EQ(convert(u"K00001"_s, u"apply"_s), u"000012"_s);
}

TEST_F(PayerNumbersTest, NumberLongerThanTheSystemIsRefusedNotCut)
{
    map(57, u"AB0000000057"_s);
    struct Long
    {
        const char16_t* style;
        int16_t length;
        const char16_t* value;
        const char16_t* direction;
        const char16_t* lengthText;
    };
    const Long cases[] = {
        {u"N-10", 10, u"12345678901", u"make", u"(10 자리)"},
        {u"N-10", 10, u"AB0000000057", u"apply", u"(10 자리)"}, // N-10 never looks up
        {u"C-8", 8, u"57", u"make", u"(8 자리)"},               // the mapped code has twelve characters
        {u"C-8", 8, u"123456789", u"apply", u"(8 자리)"},       // no row: the value itself is too long
    };
    for (const Long& c : cases) {
        SCOPED_TRACE(QString(str(c.style) + u' ' + str(c.value)).toStdString());
        setStyle(str(c.style), c.length);
        const auto r = shared::ConvertPayerNumber(t.db, str(c.value), str(c.direction));
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().startsWith(u"납부자번호("_s)) << r.error().toStdString();
        EXPECT_TRUE(r.error().contains(str(c.lengthText))) << r.error().toStdString();
    }
}

} // namespace
