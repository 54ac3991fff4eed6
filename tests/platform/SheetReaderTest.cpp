#include "platform/SheetReader.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using velto::platform::readSheet1;
using velto::platform::sheetNumberText;
using velto::platform::SheetTable;

namespace {

QString sheetFixture(const QString& name)
{
    return velto::test::fixture(u"sheet/"_s + name);
}

} // namespace

// Every kind of cell as text, found on "SHEET1" behind another sheet; the
// formula cells give their cached results, which FreeXL alone reads as empty.
TEST(SheetReader, CellsReadAsTexts)
{
    const std::optional<SheetTable> table = readSheet1(sheetFixture(u"cells.xls"_s));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->titles.size(), 12);
    EXPECT_EQ(table->titles[0], u"숫자"_s);
    EXPECT_EQ(table->titles[11], u" 고객명 "_s) << "titles stay untrimmed";
    ASSERT_GE(table->rows.size(), 1);
    const QStringList expected{u"4"_s,          u"004"_s, u"123456789012"_s, u"1.5"_s, u"2024-03-15"_s,
                               u"2024-03-15"_s, u"3"_s,   u"합계abc"_s,      u"1"_s,   u""_s,
                               u"홍길동😀"_s,    u""_s};
    EXPECT_EQ(table->rows[0], expected);
}

// Rows end at the last row with a non-empty cell: the formatted empty rows
// after it are none, the empty row between stays.
TEST(SheetReader, RowsEndAtTheLastValue)
{
    const std::optional<SheetTable> table = readSheet1(sheetFixture(u"cells.xls"_s));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows.size(), 3);
    EXPECT_EQ(table->rows[1], QStringList(12));
    EXPECT_EQ(table->rows[2].value(0), u"-2.25"_s);
    for (const QStringList& row : table->rows)
        EXPECT_EQ(row.size(), table->titles.size());
}

TEST(SheetReader, WhatIsNoSheet1WorkbookIsRefused)
{
    for (const QString& name :
         {u"html_export.xls"_s, u"renamed_xlsx.xls"_s, u"othersheet.xls"_s, u"obfuscated.xls"_s, u"missing.xls"_s})
        EXPECT_FALSE(readSheet1(sheetFixture(name))) << qPrintable(name);
}

TEST(SheetReader, NumberTexts)
{
    const struct
    {
        double value;
        const char16_t* text;
    } cases[] = {
        {4.0, u"4"},
        {123456789012.0, u"123456789012"},
        {1.5, u"1.5"},
        {-500.0, u"-500"},
        {0.1 + 0.2, u"0.3"},
        {0.000001, u"0.000001"},
        {1e15, u"1e+15"},
        {999999999999999.0, u"999999999999999"},
        {2.5e-7, u"0.00000025"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sheetNumberText(c.value), QString::fromUtf16(c.text)) << c.value;
}
