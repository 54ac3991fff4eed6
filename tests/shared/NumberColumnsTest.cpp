/*
 * Checks that the ranges listed by numberColumns() match the column types of a client database
 * created for the test, and that 64-bit products and range checks behave at their edges. The first
 * test reads each column's type from information_schema, and rangeOf turns it into the least and
 * most values to compare. The second test needs no database.
 */
#include "shared/NumberColumns.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// The range of a server integer type, as information_schema names it.
std::pair<int64_t, int64_t> rangeOf(const QString& type, bool isUnsigned)
{
    struct Range
    {
        const char16_t* name;
        int64_t least, most;
    };
    static const Range ranges[] = {
        {u"tinyint", -128, 127},
        {u"smallint", -32768, 32767},
        {u"mediumint", -8388608, 8388607},
        {u"int", shared::kIntLeast, shared::kIntMost},
        {u"bigint", shared::kBigIntLeast, shared::kBigIntMost},
    };
    for (const Range& r : ranges) {
        // Unsigned limits come from the signed one: tinyint gives 127 * 2 + 1 = 255. For bigint
        // that sum would overflow int64_t, so the upper limit stays at the signed maximum.
        if (type == QStringView(r.name))
            return isUnsigned ? std::pair<int64_t, int64_t>{0, r.most == shared::kBigIntMost ? r.most : r.most * 2 + 1}
                              : std::pair<int64_t, int64_t>{r.least, r.most};
    }
    // Least above most marks a type missing from the list, so a column whose own range is in order
    // fails the comparison.
    return {1, 0};
}

// Each column of the table holds exactly the range the checks bound it by.
TEST(NumberColumnsTest, TheRangesAreThoseOfTheClientSchema)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    const QString client = u"kelt_"_s + t.createClientDatabase();
    for (const shared::NumberColumn& c : shared::numberColumns()) {
        const QString name = QString::fromUtf16(c.table) + u'.' + QString::fromUtf16(c.column);
        SCOPED_TRACE(name.toStdString());
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT DATA_TYPE, COLUMN_TYPE LIKE '%unsigned%' FROM information_schema.COLUMNS "
                           u"WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? AND COLUMN_NAME = ?"_s,
                           {client, QString::fromUtf16(c.table), QString::fromUtf16(c.column)}, rs);
        // A missing column ends the whole test here, because the reads below need a row.
        ASSERT_FALSE(rs.EOF_()) << "no such column";
        const auto [least, most] = rangeOf(rs.text(0).toLower(), rs.number(1) != 0);
        EXPECT_EQ(c.least, least) << rs.text(0).toStdString();
        EXPECT_EQ(c.most, most) << rs.text(0).toStdString();
    }
}

TEST(NumberColumnsTest, ProductsThatLeaveSixtyFourBitsAreNone)
{
    EXPECT_EQ(shared::checkedProduct(3000000000, 3000000000), 9000000000000000000);
    EXPECT_EQ(shared::checkedProduct(-1, shared::kBigIntMost), -shared::kBigIntMost);
    // The product would be 8.1e19, beyond the signed 64-bit limit of about 9.22e18.
    EXPECT_FALSE(shared::checkedProduct(9000000000000, 9000000));
    // The least value has no positive counterpart in 64 bits.
    EXPECT_FALSE(shared::checkedProduct(-1, shared::kBigIntLeast));
    EXPECT_TRUE(shared::columns::kItemCount.fits(2147483647));
    EXPECT_FALSE(shared::columns::kItemCount.fits(2147483648));
}

} // namespace
