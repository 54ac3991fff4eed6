/*
 * Exercises label printing from a grid row to the finished hand-off file. Rows built for either
 * caller feed the checks of single label lines, and a form filled with a sheet's measures feeds
 * the checks of the user's input. For the hand-off the order matters: a form goes through
 * checkLabelPrint first, and its result is passed with the form and the rows to labelHandOff,
 * whose body lines or encoded bytes are then compared. Sheet geometry is tested on its own, from
 * constants and from database rows.
 */
#include "print/LabelPrint.h"

#include "support/Files.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::print;

namespace {

// A grid row of the caller's layout from the values by content.
LabelRow rowOf(LabelCaller caller, const QStringList& v)
{
    // Twelve cells reach the highest column in use, 11. The place in the column list is the index
    // in v and the number there is the grid column, so the values of both callers are given in the
    // same order. A -1 marks content without a column: that value is dropped.
    QStringList cells(12);
    const QList<int> columns =
        caller == LabelCaller::AddressLabels ? QList<int>{1, 2, 3, 4, 5, 6, 7} : QList<int>{2, 11, 4, 6, 9, -1, 10};
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i] >= 0)
            cells[columns[i]] = v.value(i);
    }
    return labelRowOf(caller, [&cells](int c) { return cells.value(c); });
}

TEST(LabelLines, CodeAndNameChoicesOfBothCallers)
{
    const auto m56 = LabelCaller::AddressLabels;
    const auto m53 = LabelCaller::DonationReceipts;
    const QStringList grid56{u"123"_s, u"'EXT-1"_s, u"가나상사"_s, u"홍길동"_s, u"서울 중구"_s, u"101호"_s, u"04524"_s};
    const QStringList grid53{u"123"_s, u"K7"_s, u"가나상사"_s, u"홍길동"_s, u"서울 중구"_s, u""_s, u"04524"_s};
    struct Case
    {
        LabelCaller caller;
        int code;
        int name;
        QString line;
    };
    // Code choice 0 gives the payer number padded to ten digits, 1 the other code without its
    // leading apostrophe, 2 both. Choice 3 leaves the piece empty but keeps its [S], while -1
    // drops piece and marker together, so the following pieces move forward.
    const Case cases[] = {
        {m56, 0, 0, u"0000000123[S]가나상사[S]서울 중구[S]101호[S]04524"_s},
        {m56, 1, 1, u"EXT-1[S]홍길동[S]서울 중구[S]101호[S]04524"_s},
        {m56, 2, 2, u"0000000123 (EXT-1)[S]가나상사(홍길동)[S]서울 중구[S]101호[S]04524"_s},
        {m56, 3, 0, u"[S]가나상사[S]서울 중구[S]101호[S]04524"_s},
        {m56, -1, -1, u"서울 중구[S]101호[S]04524"_s},
        {m53, 0, 1, u"0000000123[S]홍길동[S]서울 중구[S][S]04524"_s},
        {m53, 1, 0, u"K7[S]가나상사[S]서울 중구[S][S]04524"_s},
        {m53, 2, 2, u"0000000123 (K7)[S]가나상사(홍길동)[S]서울 중구[S][S]04524"_s},
        {m53, 3, -1, u"[S]서울 중구[S][S]04524"_s},
    };
    for (const Case& c : cases) {
        const LabelRow row = rowOf(c.caller, c.caller == m56 ? grid56 : grid53);
        EXPECT_EQ(labelLine(c.caller, row, c.code, c.name), c.line) << c.line.toStdString();
    }
    // A payer number that is no number is written as it stands; a typed line break or marker cannot split the label.
    QStringList odd = grid56;
    odd[0] = u"12a"_s;
    odd[2] = u"가나\r\n상사[S]"_s;
    // The line break pair becomes one space and the typed [S] becomes [ S], so the markers left in
    // the line are only those that part its pieces.
    EXPECT_EQ(labelLine(m56, rowOf(m56, odd), 0, 0), u"12a[S]가나 상사[ S][S]서울 중구[S]101호[S]04524"_s);
    EXPECT_EQ(labelCallerOf(u"frm53"_s), m53);
    EXPECT_FALSE(labelCallerOf(u"frm54"_s));
}

TEST(LabelSheets, CodesFromTheEntryTexts)
{
    EXPECT_EQ(labelSheetEntries().size(), 7);
    EXPECT_EQ(sheetCode(0), u"CL427"_s);
    EXPECT_EQ(sheetCode(5), u"LQ310"_s);
    // The hand-entered choice has no code to look up; its geometry starts as a paper size followed
    // by eight zeros.
    EXPECT_EQ(sheetCode(kHandEnteredSheet), QString());
    EXPECT_EQ(geometryLine(handEnteredGeometry()), u"210[S]296[S]0[S]0[S]0[S]0[S]0[S]0[S]0[S]0[S]"_s);
}

LabelPrintForm sheetForm(int rowCount)
{
    LabelPrintForm f;
    f.rowCount = rowCount;
    f.endRow = QString::number(rowCount);
    // The order is the one geometryLine writes: paper width and height, top and left margin,
    // columns, rows, label width and height, vertical and horizontal pitch. Two columns by seven
    // rows give 14 positions.
    f.fields = {u"100"_s, u"296"_s, u"10"_s, u"5"_s, u"2"_s, u"7"_s, u"99.1"_s, u"40"_s, u"0"_s, u"3"_s};
    // A copy of the fields as text: later changes to fields do not reach it until it is built
    // again.
    f.sheetLine = geometryLine(f.fields);
    return f;
}

TEST(LabelChecks, RefusalsInTheirOrder)
{
    struct Case
    {
        QString start, end, position, repeat;
        int sheet;
        QString width, height, columns;
        bool missingRow;
        QString refusal;
    };
    const QString rows = u"순번을 다시 입력하십시오."_s;
    // Limits are tried from both sides: position 14 of 2 x 7 passes and 15 is refused, width 59 is
    // refused and 60 goes on to the height check. An empty refusal means that the form may print.
    // Start, position and repeat texts that are no numbers are not refused.
    const Case cases[] = {
        {u"3"_s, u"2"_s, u"1"_s, u"1"_s, 0, u"99"_s, u"40"_s, u"2"_s, false, rows},
        {u"0"_s, u"2"_s, u"1"_s, u"1"_s, 0, u"99"_s, u"40"_s, u"2"_s, false, rows},
        {u"1"_s, u"26"_s, u"1"_s, u"1"_s, 0, u"99"_s, u"40"_s, u"2"_s, false, u"최대순번을 초과하였습니다."_s},
        {u"1"_s, u"25"_s, u"15"_s, u"1"_s, 0, u"99"_s, u"40"_s, u"2"_s, false, u"시작컬럼의 번호가 14 이상입니다"_s},
        {u"1"_s, u"25"_s, u"14"_s, u"1"_s, 0, u"99"_s, u"40"_s, u"2"_s, false, u""_s},
        {u"abc"_s, u"25"_s, u"x"_s, u"-"_s, 0, u"99"_s, u"40"_s, u"2"_s, false, u""_s},
        {u"1"_s, u"25"_s, u"1"_s, u"1"_s, 6, u"59"_s, u"40"_s, u"2"_s, false, u"너비 값은 60이상이어야 합니다"_s},
        {u"1"_s, u"25"_s, u"1"_s, u"1"_s, 6, u"60"_s, u"29.9"_s, u"2"_s, false, u"높이 값은 30이상이어야 합니다"_s},
        // A hand-entered sheet starts with no columns: refused until they are typed.
        {u"1"_s, u"25"_s, u"1"_s, u"1"_s, 6, u"60"_s, u"30"_s, u"0"_s, false, u"시작컬럼의 번호가 0 이상입니다"_s},
        {u"1"_s, u"25"_s, u"1"_s, u"1"_s, 6, u"6O"_s, u"30"_s, u"2"_s, false,
         u"용지정보와 라벨정보는 숫자로 입력하십시오."_s},
        {u"1"_s, u"25"_s, u"1"_s, u"1"_s, 0, u"99"_s, u"40"_s, u"2"_s, true,
         u"라벨 용지 정보가 없습니다. 다른 용지를 선택하십시오."_s},
    };
    for (const Case& c : cases) {
        LabelPrintForm f = sheetForm(25);
        f.startRow = c.start;
        f.endRow = c.end;
        f.startPosition = c.position;
        f.repeat = c.repeat;
        f.sheet = c.sheet;
        f.fields[4] = c.columns;
        f.fields[6] = c.width;
        f.fields[7] = c.height;
        // The fields stay filled, so this shows that a listed sheet is refused for its missing
        // line alone.
        if (c.missingRow)
            f.sheetLine.clear();
        const LabelCheck check = checkLabelPrint(f);
        EXPECT_EQ(check.refusal, c.refusal) << c.start.toStdString() << " " << c.width.toStdString();
    }
    LabelPrintForm f = sheetForm(25);
    f.startRow = u"abc"_s;
    f.repeat = u""_s;
    // The check also returns the values to print with: "abc" and an empty text both turn into 1,
    // while a usable end row is kept.
    const LabelCheck check = checkLabelPrint(f);
    EXPECT_EQ(check.startRow, u"1"_s);
    EXPECT_EQ(check.repeat, u"1"_s);
    EXPECT_EQ(check.endRow, u"25"_s);
}

QList<LabelRow> rows56()
{
    const auto m56 = LabelCaller::AddressLabels;
    // The second row's other code is a lone apostrophe, which leaves an empty key once the
    // apostrophe is dropped.
    return {
        rowOf(m56,
              {u"123"_s, u"'EXT-1"_s, u"가나상사"_s, u"홍길동"_s, u"서울시 중구 세종대로 1"_s, u"101호"_s, u"04524"_s}),
        rowOf(m56, {u"4567890123"_s, u"'"_s, u"다라물산"_s, u"김영희"_s, u"부산시 해운대구 1"_s, u""_s, u"48094"_s}),
        rowOf(m56, {u"12a"_s, u"'K3"_s, u"마바"_s, u"이철수"_s, u"대전시 서구 2"_s, u"3층"_s, u"35208"_s})};
}

TEST(LabelHandOff, OrdersRepeatsAndSkippedPositions)
{
    LabelPrintForm f = sheetForm(3);
    f.startRow = u"2"_s;
    f.repeat = u"2"_s;
    f.codeChoice = 1;
    f.nameChoice = -1;
    // The form is captured by reference, so each call checks and writes it as last changed.
    const auto bodyOf = [&f] {
        const QStringList body = labelHandOff(u"벨토상사"_s, f, checkLabelPrint(f), rows56()).body;
        QStringList keys;
        for (const QString& line : body)
            keys.append(line.section(u"[S]"_s, 0, 0));
        return keys.join(u','); // the first piece of each line: the key, "" for a blank label
    };
    EXPECT_EQ(bodyOf(), u",,K3,K3,--[NEXT]--"_s); // repeated row by row
    // Order 1 runs through rows 2 and 3 and then starts again, giving an empty key, K3, an empty
    // key, K3.
    f.order = 1;
    EXPECT_EQ(bodyOf(), u",K3,,K3,--[NEXT]--"_s);
    // Zero is kept as a number, unlike an empty text, so only the closing marker remains.
    f.repeat = u"0"_s;
    EXPECT_EQ(bodyOf(), u"--[NEXT]--"_s);
    f.repeat = u"1"_s;
    f.startPosition = u"14"_s;
    // Starting at 14 leaves 13 positions blank, each a line of five empty pieces. Labels here have
    // four pieces because the name is left out, so they are not counted.
    EXPECT_EQ(labelHandOff(u"x"_s, f, checkLabelPrint(f), rows56()).body.count(u"[S][S][S][S]"_s), 13);
}

TEST(LabelHandOff, GoldenFilesOfBothCallers)
{
    LabelPrintForm f = sheetForm(3);
    f.startRow = u"2"_s;
    f.startPosition = u"3"_s;
    f.repeat = u"2"_s;
    f.order = 1;
    f.codeChoice = 2;
    f.nameChoice = 2;
    f.fields[0] = u"100"_s;
    f.sheetLine = geometryLine(f.fields);
    ASSERT_FALSE(checkLabelPrint(f).refused());
    // The comparison is made on encoded bytes, so character encoding and line ends count as well
    // as the text.
    EXPECT_EQ(print::encodeHandOff(labelHandOff(u"벨토상사"_s, f, checkLabelPrint(f), rows56())),
              test::readFile(test::fixture(u"documents/labels-frm56.prn"_s)));

    const auto m53 = LabelCaller::DonationReceipts;
    LabelPrintForm h;
    h.caller = m53;
    h.rowCount = 2;
    h.endRow = u"2"_s;
    // No sheetLine is set here: for a hand-entered sheet the check passes on the typed fields.
    h.sheet = kHandEnteredSheet;
    h.fields = {u"210"_s, u"296"_s, u"10"_s, u"5"_s, u"3"_s, u"8"_s, u"64"_s, u"34"_s, u"0"_s, u"2"_s};
    h.repeat = u"2"_s;
    h.codeChoice = 3;
    h.nameChoice = 1;
    const QList<LabelRow> donors{
        rowOf(m53, {u"77"_s, u"K77"_s, u"갑상사"_s, u"김후원"_s, u"서울시 종로구 3"_s, u""_s, u"03000"_s}),
        rowOf(m53, {u"78"_s, u""_s, u"을상사"_s, u"박후원"_s, u"경기도 수원시 4"_s, u""_s, u"16000"_s})};
    ASSERT_FALSE(checkLabelPrint(h).refused());
    EXPECT_EQ(print::encodeHandOff(labelHandOff(u"벨토상사"_s, h, checkLabelPrint(h), donors)),
              test::readFile(test::fixture(u"documents/labels-frm53.prn"_s)));
}

TEST(LabelSheets, FirstRowWhoseNameHoldsTheCode)
{
    test::TestDatabase t;
    // Rows that could match are deleted first, so the result rests on the inserted one alone.
    t.runScript(
        u"DELETE FROM dornsystem.paper_label WHERE name LIKE '%LQ310%' OR name LIKE '%CL428%';\n"
        u"INSERT INTO dornsystem.paper_label (name, pagewidth, pageheight, topmargin, leftmargin, cols, `rows`, "
        u"width, height, vpitch, hpitch) VALUES ('LQ3106 (64x34)', 210, 297, 10.5, 7, 3, 8, 64, 34, 0, 2.5);\n"_s);
    // LQ310 is found inside "LQ3106 (64x34)": the name only has to contain the code.
    const auto g = readSheetGeometry(t.db, sheetCode(5));
    ASSERT_TRUE(g);
    EXPECT_EQ(geometryLine(*g), u"210[S]297[S]10.5[S]7[S]3[S]8[S]64[S]34[S]0[S]2.5[S]"_s);
    EXPECT_FALSE(readSheetGeometry(t.db, sheetCode(1)));
}

} // namespace
