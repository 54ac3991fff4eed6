/*
 * Exercises the writer that turns a ListTable into an HTML workbook, and the two rules around it:
 * which rows are exported and which columns are offered. Most tests feed the same four-row sample
 * through writeList, which takes a device, the chosen columns, a heading and two optional
 * callbacks, one to keep or drop a row and one told about rows as they go out. It answers the
 * number of rows kept, or nothing when the device fails. The output is compared with a stored
 * file, with single cells and with the row texts converted to CP949.
 */
#include "export/ListExport.h"

#include "platform/Cp949.h"
#include "export/HtmlTableXls.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace velto::exporting;

namespace {

// Centre, left, left (heading with an apostrophe), right, an odd code, the key.
ListTable sampleList()
{
    ListTable t;
    t.headings = {u"번호"_s, u"고객명"_s, u"'CMS상태"_s, u"금액"_s, u"'"_s, u"key"_s};
    // One code per heading: 1 is centred text, 2 a right-aligned number, and 0 or an unlisted code
    // such as 5 plain text.
    t.alignments = {1, 0, 0, 2, 5, 0};
    // The texts cover what a cell has to survive: markup characters, a line break inside a text, a
    // leading apostrophe, empty texts, and a word in the number column, which is shown as 0.
    t.cells = {
        {u"1"_s, u"<주>&홍"_s, u"x"_s, u"1,234,000"_s, u"a\r\nb"_s, u"k1"_s},
        {u"2"_s, u""_s, u""_s, u"0"_s, u"'둘"_s, u"k2"_s},
        {u"3"_s, u"김"_s, u"y"_s, u"abc"_s, u""_s, u"k3"_s},
        {u""_s, u"이"_s, u"z"_s, u"-12.5"_s, u"c"_s, u"k4"_s},
    };
    // Rows 1 and 3 are ticked, so an export limited to ticked rows keeps 2 of the 4.
    t.ticked = {false, true, false, true};
    return t;
}

// Counts the writes that reach it.
class CountingBuffer final : public QBuffer
{
public:
    int writes = 0;

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        // QIODevice::write ends in this virtual, so the count shows how the writer groups its
        // output, which the finished bytes alone could not tell.
        ++writes;
        return QBuffer::writeData(data, len);
    }
};

// A row filter with a fixed answer that also counts how often it is asked, so a test can tell
// "asked and refused" from "not asked at all".
class Switch final : public ListExportRowFilter
{
public:
    explicit Switch(bool on) : m_on(on) {}
    bool onlyTickedRows() const override
    {
        ++asked;
        return m_on;
    }
    // Mutable because the question is a const method and still has to be counted.
    mutable int asked = 0;

private:
    bool m_on;
};

// Flattens the columns to "8:금액" texts, so one list comparison checks index, title and order
// together.
QStringList offered(const QList<OfferedColumn>& columns)
{
    QStringList out;
    for (const OfferedColumn& c : columns)
        out.append(QString::number(c.column) + u':' + c.title);
    return out;
}

} // namespace

TEST(ListExportTest, WritesTheListWorkbookByteForByteOneWritePerRow)
{
    CountingBuffer out;
    out.open(QIODevice::WriteOnly);
    QList<int> told;
    // Columns 0 to 4 leave out the key in column 5. The empty row filter keeps all rows, and the
    // last callback records the row numbers in the order they are written.
    const std::optional<int> kept =
        HtmlTableXls::writeList(out, sampleList(), parseColumnChoice(u"0,1,2,3,4"_s),
                                u"CMS 출금파일 생성 / 한도 <1&2>"_s, {}, [&](int row) { told.append(row); });
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, 4);
    EXPECT_EQ(told, (QList<int>{0, 1, 2, 3}));
    // For the four rows that makes six writes: 1 head, 4 rows, 1 closing. Writing cell by cell
    // would give the same bytes but fail here.
    EXPECT_EQ(out.writes, 4 + 2) << "the head at once, one write per row, the closing lines";

    const QByteArray expected = velto::test::readFile(velto::test::fixture(u"export/list_export.xls"_s));
    const QByteArray got = out.data();
    EXPECT_EQ(got.size(), expected.size());
    // Compared as a plain truth value so that a failure prints the offset of the first difference
    // instead of two whole workbooks. The four-iterator mismatch stops at the shorter side, so a
    // truncated file is reported at its end.
    EXPECT_TRUE(got == expected) << "first difference at byte "
                                 << std::distance(
                                        got.begin(),
                                        std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first);
}

TEST(ListExportTest, CellsFollowTheListsAlignmentCodes)
{
    // Code 2 reads the text as a number: 1234.5 rounds to 1,235, and a text that is no number, or
    // is empty, becomes 0. The other codes keep the text, drop a leading apostrophe and line
    // breaks, and escape markup; the unlisted code 9 behaves like 0.
    const struct
    {
        QString text;
        int alignment;
        QString shown;
    } cases[] = {
        {u"0"_s, 2, u">0 </TD>"_s},          {u"abc"_s, 2, u">0 </TD>"_s},      {u""_s, 2, u">0 </TD>"_s},
        {u"1234.5"_s, 2, u">1,235 </TD>"_s}, {u"'a<b"_s, 1, u">a&lt;b</TD>"_s}, {u"a\nb"_s, 0, u">ab</TD>"_s},
        {u"a\nb"_s, 9, u">ab</TD>"_s},
    };
    // Just the end of the cell is compared, so the opening tag with its class and attributes is
    // left to the byte comparison above.
    for (const auto& c : cases)
        EXPECT_TRUE(HtmlTableXls::listCell(c.text, c.alignment).endsWith(c.shown))
            << c.text.toStdString() << " " << c.alignment << ": "
            << HtmlTableXls::listCell(c.text, c.alignment).toStdString();
    EXPECT_EQ(HtmlTableXls::listHeaderCell(u"'금액"_s), u"<TD  class=xl25 >금액</TD>"_s);
    // A heading without text still puts one space into its cell.
    EXPECT_EQ(HtmlTableXls::listHeaderCell(QString()), u"<TD  class=xl25 > </TD>"_s);
}

TEST(ListExportTest, AnEmptyHeadingGivesAnEmptyLine)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(HtmlTableXls::writeList(out, sampleList(), {0}, QString()).has_value());
    // The heading's line stays in place when there is no heading, which shows as two line breaks
    // in a row before the table.
    EXPECT_TRUE(out.data().contains("class=xl27>\r\n\r\n<table x:str"));
}

TEST(ListExportTest, WithdrawalTargetsKeepToTickedRowsWhenTheirScreenSaysSo)
{
    const ListTable table = sampleList();
    const struct
    {
        const char* name;
        QString title;
        std::optional<bool> onlyTicked; // nothing: no screen handed in
        int kept;
        // How often the screen is asked over the whole run: once for each of the four rows under
        // its own title, otherwise not at all.
        int asked;
    } cases[] = {
        {"targets, box on", u"출금대상내역"_s, true, 2, 4},
        {"targets, box off", u"출금대상내역"_s, false, 4, 4},
        {"ledger with a screen's box on", u"원장정보"_s, true, 4, 0},
        {"targets without the screen", u"출금대상내역"_s, std::nullopt, 4, 0},
    };
    for (const auto& c : cases) {
        // The box exists in every case, but the filter pointer is null when no screen is handed
        // in. Its counter must then stay at 0.
        Switch box(c.onlyTicked.value_or(false));
        const ListExportRowFilter* filter = c.onlyTicked ? &box : nullptr;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        const std::optional<int> kept = HtmlTableXls::writeList(
            out, table, {1}, {}, [&](int r) { return listRowExported(table, r, c.title, filter); });
        ASSERT_TRUE(kept.has_value()) << c.name;
        EXPECT_EQ(*kept, c.kept) << c.name;
        // The heading row is a <TR> too, hence the one taken off.
        EXPECT_EQ(out.data().count("<TR>") - 1, c.kept) << c.name;
        EXPECT_EQ(box.asked, c.asked) << c.name << ": the screen is asked only under its own title";
    }
    EXPECT_EQ(listExportDoneQuestion(10, 3),
              u"총 10건 중 3건의 엑셀파일 생성을 완료했습니다.\r\n엑셀파일을 열어보시겠습니까?"_s);
}

TEST(ListExportTest, OfferedColumnsLeaveOutWithheldAndPrivacyColumns)
{
    // The heading with spaces around it must be recognised and offered trimmed, as "1:은행코드".
    ListTable table;
    table.headings = {u"번호"_s, u" 은행코드 "_s, u"계좌번호"_s, u"완전부분"_s, u"CMS상태코드"_s,
                      u"지사"_s, u"대리점"_s,     u"주민번호"_s, u"금액"_s,     u"key"_s};
    // Under the withdrawal title columns 1 and 3 to 6 are withheld. Columns 2 and 7 are private
    // and need permit "1". Support mode lifts both rules. The last column counts as included, so 7
    // ends the list at column 7, while 0 means all columns but the final one, here 0 to 8. The
    // title must match exactly: with one more character the bank code is offered again.
    const struct
    {
        const char* name;
        QString title;
        QString permit;
        bool support;
        int16_t lastCol;
        QStringList offered;
    } cases[] = {
        {"targets", u"출금대상내역"_s, u"0"_s, false, 9, {u"0:번호"_s, u"8:금액"_s, u"9:key"_s}},
        {"targets, permitted",
         u"출금대상내역"_s,
         u"1"_s,
         false,
         9,
         {u"0:번호"_s, u"2:계좌번호"_s, u"7:주민번호"_s, u"8:금액"_s, u"9:key"_s}},
        {"targets, support mode",
         u"출금대상내역"_s,
         u"0"_s,
         true,
         7,
         {u"0:번호"_s, u"1:은행코드"_s, u"2:계좌번호"_s, u"3:완전부분"_s, u"4:CMS상태코드"_s, u"5:지사"_s,
          u"6:대리점"_s, u"7:주민번호"_s}},
        {"ledger, last col 0",
         u"원장정보"_s,
         u"0"_s,
         false,
         0,
         {u"0:번호"_s, u"1:은행코드"_s, u"3:완전부분"_s, u"4:CMS상태코드"_s, u"5:지사"_s, u"6:대리점"_s, u"8:금액"_s}},
        {"title containing the name", u"출금대상내역2"_s, u"1"_s, false, 1, {u"0:번호"_s, u"1:은행코드"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offered(listColumnsToOffer(table, c.lastCol, c.title, c.permit, c.support)), c.offered) << c.name;
}

TEST(ListExportTest, AFailingDeviceIsReported)
{
    QBuffer closed; // never opened: every write fails
    EXPECT_FALSE(HtmlTableXls::writeList(closed, sampleList(), {0, 1}, u"x"_s).has_value());
}

// The writer puts each row out as CP949 bytes without a text in between: the
// bytes must be those of the row texts converted, also for characters CP949
// lacks (one "?" each, one for a surrogate pair, also a pair that only meets
// once a line break is dropped) and for every kind of number.
TEST(ListExportTest, WrittenRowsAreTheRowTextsInCp949)
{
    // The two halves of one character outside the basic plane, kept apart so that the rows can
    // hold them joined, alone or with a line break between them.
    const QString high(QChar(0xD83D));
    const QString low(QChar(0xDE00));
    const QString pair = high + low;
    ListTable table;
    table.headings = {u"왼쪽"_s, u"가운데"_s, u"금액"_s};
    table.alignments = {0, 1, 2};
    // The second row's middle cell, for example, holds high, high, low, x, high and must give
    // three question marks: a lone half, a pair, a lone half. The number column has rounding that
    // adds a digit, spaces, a small negative, misplaced separators and more digits than a 64-bit
    // integer holds.
    table.cells = {
        {u"a\n"_s + high + u"\r\n"_s + low + u"b"_s, u"a\n"_s + high + u"\n"_s + low, u"999.5"_s},
        {pair + u"홍"_s, high + high + low + u"x"_s + high, u"-99999.9"_s},
        {low + u"\u0E01&<>"_s, u"\r\n'둘"_s, u" 1,234 "_s},
        {u"\r\n'x"_s, u"'"_s, u"-0.4"_s},
        {u"'"_s + pair, QString(), u"1,2.5,"_s},
        {u"k"_s, u"m"_s, u"000123456789012345678901234"_s},
        {u"k"_s}, // a row shorter than the columns
    };
    // Column 7 does not exist in this table, so a missing cell must come out alike on both paths,
    // as in the short last row.
    const QList<int> columns{0, 1, 2, 7};
    // Builds the expected workbook from the public text pieces in the order the writer puts them
    // out, each line closed by CR LF.
    QString text = HtmlTableXls::head() + HtmlTableXls::listHeading(u"목록"_s) + u"\r\n"_s + HtmlTableXls::tableOpen()
                   + u"\r\n"_s + HtmlTableXls::listHeaderRow(table, columns) + u"\r\n"_s;
    for (int r = 0; r < table.rows(); ++r)
        text += HtmlTableXls::listRow(table, r, columns) + u"\r\n"_s;
    text += HtmlTableXls::closing();
    // Makes sure the expected text itself is right where rounding carries into a new digit: 999.5
    // to 1,000 and -99999.9 to -100,000. Without this, the same error on both paths would go
    // unnoticed.
    ASSERT_TRUE(text.contains(u">1,000 </TD>"_s) && text.contains(u">-100,000 </TD>"_s)) << "the numbers as shown";

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The returned optional is compared directly, so a failed write, which answers nothing, fails
    // here as well.
    ASSERT_EQ(HtmlTableXls::writeList(out, table, columns, u"목록"_s), table.rows());
    const QByteArray expected = velto::platform::Cp949::encode(text);
    const QByteArray got = out.data();
    EXPECT_TRUE(got == expected) << "first difference at byte "
                                 << std::distance(
                                        got.begin(),
                                        std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first)
                                 << " of " << expected.size();
    EXPECT_EQ(got.count('?'), 10) << "the characters CP949 lacks";
}
