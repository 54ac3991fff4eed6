/*
 * Checks how a registration sheet is turned into the reading shown before a run. Tables of titles
 * and text rows are built in memory and passed to ReadRegistrationSheet with a SheetRules made
 * from the settings under test. A sheet lacking required columns yields only a message, while an
 * accepted one yields rows, header, widths and the run flag. In each result row cell 0 holds the
 * error list and the last cell the row number, so sheet column n appears at index n + 1. The
 * helpers fix the column order, and the tests break single cells of a valid row by index.
 */
#include "bulkmembers/sheet/SheetReading.h"

#include "platform/SheetReader.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto::bulkmembers;
using velto::platform::SheetTable;

namespace {

// The order matters twice: tests address cells by these positions (2 is the sales kind, 4 the day,
// 5 the amount), and the refusal message lists the titles in the same order.
const QStringList kMinimum{u"고객명"_s,     u"수금방식"_s,   u"매출구분"_s,
                           u"이체개시월"_s, u"이체예정일"_s, u"매출예정액"_s};
// Appended to kMinimum, these take positions 6 to 9. The CMS refusal message names them in the
// reverse order.
const QStringList kCms{u"은행코드"_s, u"계좌번호"_s, u"예금주명"_s, u"예금주번호"_s};

SheetSettings settingsOf(const QString& transferMode = u"1"_s)
{
    SheetSettings s;
    s.transferMode = transferMode;
    s.cashReceiptUse = 1;
    // Settle methods and passbook titles are two parallel lists, names then codes matched by
    // position (신용카드결제 is third, so "5"). Receipt kinds below are name and code pairs instead.
    s.settleMethods = {{u"CMS"_s, u"무통장입금"_s, u"신용카드결제"_s}, {u"1"_s, u"2"_s, u"5"_s}};
    s.passbookTitles = {{u"벨토회비"_s}, {u"0"_s}};
    s.receiptKinds = {{u"미발행"_s, u"0"_s}, {u"현금영수증"_s, u"9"_s}};
    return s;
}

SheetTable tableOf(const QStringList& titles, const QList<QStringList>& rows)
{
    SheetTable t;
    t.titles = titles;
    for (QStringList row : rows) {
        // Pads a short row with empty cells, so a test can leave out trailing columns, and cuts
        // off values beyond the last title. The loop copies each row because of this resize.
        row.resize(titles.size());
        t.rows.append(row);
    }
    return t;
}

// The minimum columns and a clean CMS row's values for them.
QStringList cmsRow(const QString& name = u"홍길동"_s)
{
    // The name fills both the customer (0) and the account holder (8), so a name that fails its
    // check is reported under two titles.
    return {name, u"CMS"_s, u"월매출"_s, u"2024-03"_s, u"25"_s, u"10000"_s, u"4"_s, u"12345678"_s, name, u"8001011"_s};
}

} // namespace

TEST(SheetReading, MinimumColumnsRefuseTheSheet)
{
    const QString first =
        u"Excel 처리 최소정보가 부족합니다 \r\n\r\n[고객명,수금방식,매출구분,이체개시월,이체예정일,매출예정액]"_s;
    // Each case lacks at least one column its row needs: a minimum column, the holder phone in
    // mode 2 with phone use on, the bank code for a CMS row, the holder phone for a card row, and
    // the instalment total for a period sale. The message names the whole required group, not just
    // the absent title; the second case reuses the first text by chopping its closing bracket.
    const struct
    {
        QString transferMode;
        bool phoneUse;
        QStringList titles;
        QStringList row;
        QString message;
    } cases[] = {
        {u"1"_s, false, kMinimum.mid(0, 5), {u"가"_s, u"CMS"_s, u"월매출"_s, u"2024-03"_s, u"25"_s}, first},
        {u"2"_s,
         true,
         kMinimum,
         {u"가"_s, u"무통장입금"_s, u"월매출"_s, u"2024-03"_s, u"25"_s, u"1"_s},
         first.chopped(1) + u",계좌주휴대폰]"_s},
        {u"1"_s,
         false,
         kMinimum + kCms.mid(1),
         {u"가"_s, u"CMS"_s, u"월매출"_s, u"2024-03"_s, u"25"_s, u"1"_s},
         u"Excel 처리 CMS 최소정보가 부족합니다 \r\n\r\n[예금주번호,예금주명,계좌번호,은행코드]"_s},
        {u"1"_s,
         false,
         kMinimum + QStringList{u"카드번호"_s, u"명의자성명"_s, u"유효년월"_s},
         {u"가"_s, u"신용카드결제"_s, u"월매출"_s, u"2024-03"_s, u"25"_s, u"1"_s},
         u"Excel 처리 신용카드결제 최소정보가 부족합니다 \r\n\r\n[카드번호,명의자성명,유효년월,계좌주휴대폰]"_s},
        {u"1"_s,
         false,
         kMinimum,
         {u"가"_s, u"무통장입금"_s, u"기간매출"_s, u"2024-03"_s, u"25"_s, u"1"_s},
         u"할부/기간 매출정보가 부족합니다.\r\n\r\n[할부총액]"_s},
    };
    for (const auto& c : cases) {
        SheetSettings s = settingsOf(c.transferMode);
        s.accountPhoneUse = c.phoneUse;
        const SheetReading reading = ReadRegistrationSheet(tableOf(c.titles, {c.row}), SheetRules(s));
        EXPECT_EQ(reading.message, c.message);
        // A refused sheet must carry no rows and leave the run disabled, so nothing can be started
        // from a partial reading.
        EXPECT_TRUE(reading.rows.isEmpty());
        EXPECT_FALSE(reading.executable);
    }
    // A card-only sheet needs no bank columns, and a sheet without data rows says so.
    const SheetSettings s = settingsOf();
    const QStringList card = kMinimum + QStringList{u"카드번호"_s, u"명의자성명"_s, u"유효년월"_s, u"계좌주휴대폰"_s};
    const SheetReading cards =
        ReadRegistrationSheet(tableOf(card, {{u"가"_s, u"신용카드결제"_s, u"월매출"_s, u"2024-03"_s, u"25"_s, u"1"_s,
                                              u"1234"_s, u"가"_s, u"2712"_s, u"01012345678"_s}}),
                              SheetRules(s));
    EXPECT_TRUE(cards.message.isEmpty()) << qPrintable(cards.message);
    EXPECT_TRUE(cards.executable);
    EXPECT_EQ(ReadRegistrationSheet(tableOf(card, {}), SheetRules(s)).message, u"처리가능한 데이타가 없습니다."_s);
}

// Cell titles first, in sheet order, then the row marks; each row keeps its number.
TEST(SheetReading, ErrorListsAndRowRules)
{
    const SheetSettings s = settingsOf();
    // Twelve titles: 할부총액 lands at 10 and 이메일 at 11. Rows built from cmsRow() plus one value leave
    // the e-mail cell to be padded by tableOf.
    const QStringList titles = kMinimum + kCms + QStringList{u"할부총액"_s, u"이메일"_s};
    QStringList bad = cmsRow() + QStringList{u"0"_s};
    bad[4] = u"30"_s;   // 이체예정일
    bad[8] = QString(); // 예금주명
    // The total of 5000 is below the 10000 of a single transfer, which breaks the instalment rule
    // although both cells are valid on their own.
    QStringList instalment = cmsRow() + QStringList{u"5000"_s};
    instalment[2] = u"할부매출"_s;
    // A period sale with a total of 0 gets the period mark instead.
    QStringList period = cmsRow() + QStringList{u"0"_s};
    period[2] = u"기간매출"_s;
    QStringList wide = cmsRow(u"홍길동😀"_s) + QStringList{u"0"_s, u"x"_s.repeated(31)};
    const SheetReading reading = ReadRegistrationSheet(
        tableOf(titles, {cmsRow() + QStringList{u"0"_s}, bad, instalment, period, wide}), SheetRules(s));
    ASSERT_TRUE(reading.message.isEmpty()) << qPrintable(reading.message);
    ASSERT_EQ(reading.rows.size(), 5);
    EXPECT_EQ(reading.rows[0][0], u""_s);
    // Day 30 fails as a cell and is listed by title. The empty holder name passes its own cell
    // check and is caught only by the row rule for CMS, hence one title followed by one mark.
    EXPECT_EQ(reading.rows[1][0], u"이체예정일,CMS필수정보 오류,"_s);
    EXPECT_EQ(reading.rows[1][5], u"30"_s) << "a failed cell shows the text as read";
    EXPECT_EQ(reading.rows[2][0], u"할부총액 오류,"_s);
    EXPECT_EQ(reading.rows[3][0], u"할부기간 오류,"_s);
    EXPECT_EQ(reading.rows[4][0], u"고객명,예금주명,이메일,"_s) << "text outside the BMP and an overlong value";
    // Row numbers count from 1, and rows with errors are counted too.
    EXPECT_EQ(reading.rows[4].last(), u"5"_s);
    EXPECT_EQ(reading.header.first(), u"오류내역"_s);
    EXPECT_EQ(reading.header.last(), u"처리순번"_s);
    EXPECT_TRUE(reading.executable);
}

// An amount past 64 bits is refused and still counts as the largest in the
// instalment rule, never as whatever a cast of it gives.
TEST(SheetReading, AmountsPast64BitsInTheRowRules)
{
    const SheetSettings s = settingsOf();
    const QStringList titles = kMinimum + kCms + QStringList{u"할부총액"_s};
    QStringList instalment = cmsRow() + QStringList{u"5000"_s};
    instalment[2] = u"할부매출"_s;
    instalment[5] = u"1e300"_s;
    QStringList period = cmsRow() + QStringList{u"1e300"_s};
    period[2] = u"기간매출"_s;
    const SheetReading reading = ReadRegistrationSheet(tableOf(titles, {instalment, period}), SheetRules(s));
    ASSERT_EQ(reading.rows.size(), 2);
    // The refused amount still takes part in the comparison: 1e300 exceeds the total of 5000, so
    // the row mark follows the cell title.
    EXPECT_EQ(reading.rows[0][0], u"매출예정액,할부총액 오류,"_s);
    // Here the oversized value is the total itself. It counts as non-zero, so the period mark
    // given for a total of 0 is absent.
    EXPECT_EQ(reading.rows[1][0], u"할부총액,"_s);
}

// Rows that fail only the row rules still enable the run; the run skips them.
TEST(SheetReading, RowRulesLeaveTheRunEnabled)
{
    const SheetSettings s = settingsOf();
    QStringList row = cmsRow();
    row[6] = QString(); // 은행코드: "0"
    const SheetReading reading = ReadRegistrationSheet(tableOf(kMinimum + kCms, {row}), SheetRules(s));
    // The empty bank code is shown as "0", not as a failed cell; only the CMS row rule objects to
    // it. Sheet column 6 is read at index 7.
    EXPECT_EQ(reading.rows[0][7], u"0"_s);
    EXPECT_EQ(reading.rows[0][0], u"CMS필수정보 오류,"_s);
    EXPECT_TRUE(reading.executable);
}

TEST(SheetReading, TitlesApplicationKindAndWidths)
{
    // The second 고객명 has a trailing space. Titles must match exactly, so column 7 is unknown and
    // red under both settings, while 신청구분 in column 6 depends on the setting.
    const QStringList titles = kMinimum + QStringList{u"신청구분"_s, u"고객명 "_s, u"비고"_s};
    const QList<QStringList> rows{
        {u"가"_s, u"무통장입금"_s, u"월매출"_s, u"2024-03"_s, u"25"_s, u"1"_s, u"해지"_s, u"x"_s, u"x"_s.repeated(25)}};
    SheetSettings s = settingsOf();
    const SheetReading other = ReadRegistrationSheet(tableOf(titles, rows), SheetRules(s));
    EXPECT_EQ(other.columns.applicationKindColumn, -1);
    EXPECT_EQ(other.redTitles, (QList<bool>{false, false, false, false, false, false, true, true, false}));
    s.applicationKindHonoured = true;
    const SheetReading honoured = ReadRegistrationSheet(tableOf(titles, rows), SheetRules(s));
    EXPECT_EQ(honoured.columns.applicationKindColumn, 6);
    // Even when honoured, the application kind is found through its own column index and has no
    // catalogue entry, so -1 here does not by itself mean a red title.
    EXPECT_EQ(honoured.columns.catalogueIndex[6], -1);
    EXPECT_FALSE(honoured.redTitles[6]);
    EXPECT_TRUE(honoured.redTitles[7]);
    // 2500 for the error list; 1000 up to 9 bytes; 100 twips a byte above.
    EXPECT_EQ(honoured.widths.size(), titles.size() + 1);
    EXPECT_EQ(honoured.widths[0], 2500);
    EXPECT_EQ(honoured.widths[1], 1000);
    EXPECT_EQ(honoured.widths[5], 1000);
    EXPECT_EQ(honoured.widths[9], 2500);
}

// The cash-receipt number is checked against the receipt kind of its row.
TEST(SheetReading, CashReceiptLengths)
{
    const QStringList titles = kMinimum + QStringList{u"영수처리방식"_s, u"현금영수증발행정보"_s};
    // Builds a one-row sheet and returns its error list. Only the transfer mode, the cash receipt
    // switch, the receipt kind and the number vary, so a difference in result comes from those
    // four.
    auto errorsOf = [&](const QString& transferMode, int cashUse, const QString& kind, const QString& number) {
        SheetSettings s = settingsOf(transferMode);
        s.cashReceiptUse = cashUse;
        const SheetReading r = ReadRegistrationSheet(
            tableOf(titles, {{u"가"_s, u"무통장입금"_s, u"월매출"_s, u"2024-03"_s, u"25"_s, u"1"_s, kind, number}}),
            SheetRules(s));
        return r.rows.value(0).value(0);
    };
    const QString e = u"현금영수증발행정보,"_s;
    EXPECT_EQ(errorsOf(u"1"_s, 1, u"현금영수증"_s, u"0101234567"_s), u""_s);
    EXPECT_EQ(errorsOf(u"1"_s, 1, u"현금영수증"_s, u"010-1234-5678"_s), u""_s);
    // Sixteen digits are refused in mode 1 but accepted in mode 2. An empty number fails for a
    // cash receipt, while the 미발행 kind accepts even three digits.
    EXPECT_EQ(errorsOf(u"1"_s, 1, u"현금영수증"_s, u"1234567890123456"_s), e);
    EXPECT_EQ(errorsOf(u"2"_s, 1, u"현금영수증"_s, u"1234567890123456"_s), u""_s);
    EXPECT_EQ(errorsOf(u"1"_s, 1, u"현금영수증"_s, u""_s), e);
    EXPECT_EQ(errorsOf(u"1"_s, 1, u"미발행"_s, u"123"_s), u""_s);
    EXPECT_EQ(errorsOf(u"1"_s, 0, u"미발행"_s, u""_s), e) << "without cash receipts every cell of the column fails";
}

// Two columns of one title: both are checked and shown, the keys use the later one.
TEST(SheetReading, TwoColumnsOfOneTitle)
{
    const SheetSettings s = settingsOf();
    const QStringList titles = kMinimum + QStringList{u"수금방식"_s};
    const SheetReading reading = ReadRegistrationSheet(
        tableOf(titles, {{u"가"_s, u"카드"_s, u"월매출"_s, u"2024-03"_s, u"25"_s, u"1"_s, u"무통장입금"_s}}),
        SheetRules(s));
    // 수금방식 stands at 1 and 6, and the later position wins the key.
    EXPECT_EQ(reading.columns.keys[KeySettle], 6);
    // The error comes from 카드 in column 1, although the key column holds a valid method.
    EXPECT_EQ(reading.rows[0][0], u"수금방식,"_s);
}

TEST(SheetReading, AWorkbookThatIsNoneGivesTheFormatMessage)
{
    // The reader is given a workbook fixture here rather than a built table, so a failure to open
    // it as a workbook must surface as a message too.
    const SheetSettings s = settingsOf();
    EXPECT_EQ(ReadRegistrationSheet(velto::test::fixture(u"sheet/html_export.xls"_s), SheetRules(s)).message,
              u"EXCEL파일의 형식이 기준에 맞지 않습니다. "_s);
    EXPECT_EQ(sheetFileTitle(u"/home/x/신규0315.xls"_s), u"신규0315"_s);
}
