/*
 * Pins down how a grid becomes an HTML table saved as .xls, from the choice of columns to the
 * bytes written. columnsToOffer decides which columns a user may pick, columnChoiceFrom turns the
 * picked items into a text such as "0,3,10", and parseColumnChoice turns that into the indexes
 * HtmlTableXls::write takes. cell and wholeNumber are also tested on their own, as the fixture
 * comparison says little about why a byte differs. The privacy rule rests on a permit read from
 * the database, so the last test needs a connection.
 */
#include "export/GridExport.h"

#include "export/HtmlTableXls.h"
#include "support/Files.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto::exporting;

namespace {

// Six columns: centre, left, a privacy column, right, left, the hidden key.
ExportTable sampleTable()
{
    ExportTable t;
    t.fixedRows = 1;
    // One code per column: 4 is centre, 1 left and 7 right.
    t.alignments = {4, 1, 1, 7, 1, 1};
    // The rows gather the awkward input: leading apostrophes, markup characters, line breaks, a
    // padded title, empty cells, and a fraction and a non-number in the right-aligned column.
    t.cells = {
        {u"번호"_s, u"고객명"_s, u" 계좌번호 "_s, u"금액"_s, u"'비고\n<메모>"_s, u"key"_s},
        {u"1"_s, u"'0012 <주>"_s, u"110-123"_s, u"1,234,000"_s, u"A&B\r\nC"_s, u"k1"_s},
        {u"2"_s, u""_s, u""_s, u"abc"_s, u""_s, u"k2"_s},
        {u""_s, u"홍길동"_s, u"x"_s, u"-500"_s, u"'''둘"_s, u"k3"_s},
        {u"4\r\n5"_s, u"b"_s, u"y"_s, u"0.4"_s, u"z"_s, u""_s},
    };
    return t;
}

// Gives "index:title" for each column, so one comparison catches a wrong index, title or order.
QStringList titles(const QList<OfferedColumn>& columns)
{
    QStringList out;
    for (const OfferedColumn& c : columns)
        out.append(QString::number(c.column) + u':' + c.title);
    return out;
}

} // namespace

TEST(GridExportTest, WritesTheWorkbookByteForByte)
{
    const ExportTable table = sampleTable();
    // Leaves out the privacy column 2 and the hidden key 5.
    const QList<int> columns = parseColumnChoice(u"0,1,3,4"_s);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QList<int> told;
    ASSERT_TRUE(HtmlTableXls::write(out, table, columns, [&](int row) { told.append(row); }));

    const QByteArray expected = velto::test::readFile(velto::test::fixture(u"export/grid_export.xls"_s));
    const QByteArray got = out.data();
    EXPECT_EQ(got.size(), expected.size());
    // mismatch gets both ends, so outputs of different length are compared without running past
    // the shorter one.
    EXPECT_TRUE(got == expected) << "first difference at byte "
                                 << std::distance(
                                        got.begin(),
                                        std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first);
    // Progress is told for every table row, the header row 0 included.
    EXPECT_EQ(told, (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(HtmlTableXls::head().count(u"\r\n"_s), 174);
}

TEST(GridExportTest, CellsFollowTheirColumnsAlignment)
{
    const QString num = u"style='mso-number-format:\"\\#\\,\\#\\#0_ \";' "_s;
    // A header keeps its text as it is, line breaks included. Left cells lose a leading apostrophe
    // and their line breaks; centred ones lose the apostrophe but keep the breaks; a data cell
    // left with no text gets one space. Right-aligned cells are rounded: 999.5 gives 1000 in x:num
    // and "1,000 " on show. A text that is no number, or rounds to zero as -0.4 does, shows a
    // plain 0 with no sign or trailing space.
    const struct
    {
        QString text;
        bool header;
        // In these cases 7 and 8 give the number cell, 1 and 9 the left one and 4 the centred one;
        // a header cell ignores it.
        int alignment;
        QString expected;
    } cases[] = {
        {u"'a\r\nb"_s, true, 7, u"<TD  class=xl25  >'a\r\nb</TD>"_s},
        {u""_s, true, 1, u"<TD  class=xl25  ></TD>"_s},
        {u"'0012"_s, false, 1, u"<TD  class=xl24  >0012</TD>"_s},
        {u"a\nb"_s, false, 1, u"<TD  class=xl24  >ab</TD>"_s},
        {u"'"_s, false, 1, u"<TD  class=xl24  > </TD>"_s},
        {u"'x\ny"_s, false, 4, u"<TD  class=xl25   >x\ny</TD>"_s},
        {u""_s, false, 4, u"<TD  class=xl25   > </TD>"_s},
        {u"1,234,000"_s, false, 7, u"<TD  class=xl26 x:num=\"1234000\" "_s + num + u" >1,234,000 </TD>"_s},
        {u"-15000"_s, false, 7, u"<TD  class=xl26 x:num=\"-15000\" "_s + num + u" >-15,000 </TD>"_s},
        {u"999.5"_s, false, 7, u"<TD  class=xl26 x:num=\"1000\" "_s + num + u" >1,000 </TD>"_s},
        {u""_s, false, 7, u"<TD  class=xl26 x:num=\"0\" "_s + num + u" >0</TD>"_s},
        {u"0.4"_s, false, 7, u"<TD  class=xl26 x:num=\"0\" "_s + num + u" >0</TD>"_s},
        {u"-0.4"_s, false, 7, u"<TD  class=xl26 x:num=\"0\" "_s + num + u" >0</TD>"_s},
        {u"12abc"_s, false, 7, u"<TD  class=xl26 x:num=\"0\" "_s + num + u" >0</TD>"_s},
        {u"<b>&"_s, false, 1, u"<TD  class=xl24  >&lt;b&gt;&amp;</TD>"_s},
        // Codes other than 1, 4 and 7 follow their horizontal part; general is text.
        {u"'7"_s, false, 9, u"<TD  class=xl24  >7</TD>"_s},
        {u"5"_s, false, 8, u"<TD  class=xl26 x:num=\"5\" "_s + num + u" >5 </TD>"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlTableXls::cell(c.text, c.header, c.alignment), c.expected) << c.text.toStdString();
}

TEST(GridExportTest, WholeNumbersRoundHalfAwayFromZeroWithoutWidthLimit)
{
    // Outer spaces, commas, a plus sign and leading zeros are dropped, and the minus comes back
    // apart from the digits: -2.5 gives "3" and true. The twenty nines carry into a 1 with twenty
    // zeros, which is beyond a 64-bit integer. A second point, a lone sign, an exponent or a
    // leading apostrophe makes the text no number.
    const struct
    {
        QString text;
        bool number;
        QString digits;
        bool negative;
    } cases[] = {
        {u" 1,234 "_s, true, u"1234"_s, false}, {u"+7"_s, true, u"7"_s, false},
        {u"-2.5"_s, true, u"3"_s, true},        {u"0099"_s, true, u"99"_s, false},
        {u".5"_s, true, u"1"_s, false},         {u"99999999999999999999.9"_s, true, u"100000000000000000000"_s, false},
        {u"1.2.3"_s, false, {}, false},         {u"-"_s, false, {}, false},
        {u"1e5"_s, false, {}, false},           {u"'100"_s, false, {}, false},
    };
    for (const auto& c : cases) {
        QString digits;
        bool negative = false;
        EXPECT_EQ(HtmlTableXls::wholeNumber(c.text, &digits, &negative), c.number) << c.text.toStdString();
        // For a rejected text the test does not fix what the outputs hold.
        if (c.number) {
            EXPECT_EQ(digits, c.digits) << c.text.toStdString();
            EXPECT_EQ(negative, c.negative) << c.text.toStdString();
        }
    }
}

TEST(GridExportTest, PrivacyColumnsAreOfferedByTheRule)
{
    const ExportTable table = sampleTable();
    // The offered title is trimmed, as column 2 shows, while an apostrophe or line break inside
    // the title stays. The hidden key in column 5 is not offered.
    const QStringList all{u"0:번호"_s, u"1:고객명"_s, u"2:계좌번호"_s, u"3:금액"_s, u"4:'비고\n<메모>"_s};
    const QStringList masked{u"0:번호"_s, u"1:고객명"_s, u"3:금액"_s, u"4:'비고\n<메모>"_s};
    // Column 2 goes missing only with permit "0", no support mode and masking on. Changing one of
    // the three brings it back.
    const struct
    {
        const char* name;
        QString permit;
        bool support;
        bool mask;
        QStringList expected;
    } cases[] = {
        {"not permitted, masked", u"0"_s, false, true, masked},
        {"not permitted, unmasked", u"0"_s, false, false, all},
        {"permitted", u"1"_s, false, true, all},
        {"support mode", u"0"_s, true, true, all},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titles(columnsToOffer(table, 0, c.permit, c.support, c.mask)), c.expected) << c.name;

    // 2 gives three columns, so the argument is the index of the last column and not a count. The
    // 0 used above stands for all but the final column.
    EXPECT_EQ(columnsToOffer(table, 2, u"1"_s, false, true).size(), 3);
    EXPECT_EQ(columnsToOffer(table, 40, u"1"_s, false, true).size(), 6) << "past the last column is cut";

    // A list's named columns are offered in their order, those past the grid left out, the privacy rule kept.
    const int named[] = {4, 2, 9, 0};
    // 9 is past the six columns and drops out, while 4, 2, 0 keep the order in which they were
    // named.
    EXPECT_EQ(titles(columnsToOffer(table, named, u"1"_s, false, true)),
              (QStringList{u"4:'비고\n<메모>"_s, u"2:계좌번호"_s, u"0:번호"_s}));
    EXPECT_EQ(titles(columnsToOffer(table, named, u"0"_s, false, true)),
              (QStringList{u"4:'비고\n<메모>"_s, u"0:번호"_s}));
    // Outer spaces do not matter, but the rest of the title does: with "(앞)" added it is an
    // ordinary column.
    EXPECT_TRUE(isPrivacyHeader(u" 주민번호 "_s));
    EXPECT_FALSE(isPrivacyHeader(u"주민번호(앞)"_s));
    EXPECT_TRUE(isPrivacyHeader(u"예금주번호"_s));
}

TEST(GridExportTest, ChoiceKeepsListOrderAndDropsPrivacyItemsWhenNotPermitted)
{
    const QList<ChoiceItem> items{
        {u"TM0"_s, u"고객명"_s, true},    {u"TM3"_s, u"주민번호"_s, true}, {u"TM5"_s, u"금액"_s, false},
        {u"TM10"_s, u"계좌번호"_s, true}, {u"TM12"_s, u"비고"_s, true},
    };
    // The number after "TM" is the column index. TM5 drops out because it is not chosen, TM3 and
    // TM10 because their titles are private; support mode or permit "1" keeps those two.
    EXPECT_EQ(columnChoiceFrom(items, u"0"_s, false), u"0,12"_s);
    EXPECT_EQ(columnChoiceFrom(items, u"0"_s, true), u"0,3,10,12"_s);
    EXPECT_EQ(columnChoiceFrom(items, u"1"_s, false), u"0,3,10,12"_s);
    EXPECT_EQ(columnChoiceFrom({{u"TM3"_s, u"주민번호"_s, true}}, u"0"_s, false), QString());
    EXPECT_EQ(parseColumnChoice(u"0,3,10"_s), (QList<int>{0, 3, 10}));
    // An empty choice must give no columns, not a list holding column 0.
    EXPECT_TRUE(parseColumnChoice(QString()).isEmpty());
}

TEST(GridExportTest, TimeStampIsTwoDigitPairs)
{
    // Twelve digits in the order year, month, day, hour, minute, second; the year 2009 below shows
    // that leading zeros stay.
    EXPECT_EQ(exportTimeStamp(QDateTime(QDate(2026, 2, 14), QTime(15, 30, 7))), u"260214153007"_s);
    EXPECT_EQ(exportTimeStamp(QDateTime(QDate(2009, 12, 1), QTime(0, 0, 0))), u"091201000000"_s);
}

TEST(GridExportTest, AFailingDeviceIsReported)
{
    QBuffer closed; // never opened: every write fails
    EXPECT_FALSE(HtmlTableXls::write(closed, sampleTable(), {0, 1}));
}

TEST(GridExportTest, PermitIsReadAfreshAndMissingReadsAsZero)
{
    velto::test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    // ReadExcelPermit is given only the connection, so the company comes from this session. A
    // number of its own keeps the test off other companies' rows.
    t.session.CompanyIndex = velto::test::TestDatabase::uniqueClientNumber();
    const QVariant inx = QVariant::fromValue<qlonglong>(t.session.CompanyIndex);
    t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {inx});
    EXPECT_EQ(ReadExcelPermit(t.db), u"0"_s) << "no company row";

    t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, xls_acnt_permit) VALUES (?, NULL)"_s, {inx});
    EXPECT_EQ(ReadExcelPermit(t.db), u"0"_s) << "null";
    // The same connection has already answered "0" twice, so a remembered value would fail here.
    t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET xls_acnt_permit = '1' WHERE inx = ?"_s, {inx});
    EXPECT_EQ(ReadExcelPermit(t.db), u"1"_s);
    // The EXPECT checks above do not end the test when they fail, so this row is removed even
    // then.
    t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {inx});
}
