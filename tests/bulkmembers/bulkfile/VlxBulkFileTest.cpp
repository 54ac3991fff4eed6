/*
 * Checks how VLX bulk files are recognised, split into records and written back. The header line
 * gives the kind, the preamble lines give the record count and key choice, and the remaining lines
 * are records whose fields are separated by [S]. Grid rows become records, records become lines,
 * and the written bytes are compared with fixtures and then read again through the same preamble
 * functions. Tests that touch the disk work on files in the test temp folder.
 */
#include "bulkmembers/bulkfile/VlxBulkFile.h"

#include "platform/Cp949.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto::bulkmembers;
using Outcome = VlxPreamble::Outcome;

namespace {

// A file that cannot be opened yields a marker text and not an empty array, so a missing file is
// not mistaken for an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns void because ASSERT_TRUE needs it; a failed open ends this helper but not the calling
// test. The QFile destructor flushes and closes, so the bytes are on disk when the caller goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Removes a file left under that name, so a test starts without it. A folder of that name is not
// removed by QFile::remove.
QString fresh(const QString& name)
{
    const QString path = QDir(velto::test::tempFolder()).filePath(name);
    QFile::remove(path);
    return path;
}

// With an initializer_list parameter, lines({}) is an empty list, the case of a file without a
// single line, and not a list holding one empty string.
QStringList lines(std::initializer_list<QString> list)
{
    return QStringList(list);
}

// A grid row of a registration file under the switches with every cell named by its column.
QStringList namedGridRow(const RegistrationSwitches& sw)
{
    QStringList row;
    for (int c = 0; c < registrationGridColumns(sw); ++c)
        row.append(u"c%1"_s.arg(c));
    return row;
}

} // namespace

// Matching is exact: a leading or trailing space, other letter case or a missing version turns a
// line into another kind or into NotVlx.
TEST(VlxBulkFile, HeadersNameTheirKindOnlyWhenExact)
{
    const struct
    {
        QString line;
        VlxKind kind;
    } cases[] = {
        {u"[VeltoCMS 일괄등록 화일 Ver3.0]"_s, VlxKind::Registration},
        {u"[VeltoCMS 일괄변경 화일]"_s, VlxKind::ChangeShort},
        {u"[VeltoCMS 일괄변경 화일 Ver1.0]"_s, VlxKind::Change},
        {u"[VeltoCMS 가상계좌 화일 Ver1.0]"_s, VlxKind::VirtualAccount},
        {u"[VeltoCMS 고객정보일괄변경 파일 Ver1.0]"_s, VlxKind::CustomerInfo},
        {u"[VeltoCMS 일괄등록 화일]"_s, VlxKind::OldRegistration},
        {u"[VeltoCMS 고객정보일괄변경 화일 Ver1.0]"_s, VlxKind::NotVlx}, // kind 6 writes 파일
        {u"[VeltoCMS 일괄등록 화일 Ver3.0] "_s, VlxKind::NotVlx},
        {u" [VeltoCMS 일괄변경 화일]"_s, VlxKind::NotVlx},
        {u"[veltocms 일괄등록 화일 Ver3.0]"_s, VlxKind::NotVlx},
        {u""_s, VlxKind::NotVlx},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(vlxKindOfHeader(c.line), c.kind);
        // NotVlx stands for many different lines, so there is no single header to map it back to.
        if (c.kind != VlxKind::NotVlx) {
            EXPECT_EQ(vlxHeader(c.kind), c.line);
        }
    }
}

TEST(VlxBulkFile, PreambleLinesDecideTheFile)
{
    const QString reg = vlxHeader(VlxKind::Registration);
    const QString chg = vlxHeader(VlxKind::Change);
    // A missing line or a line without "=" gives Broken, while a wrong name or an unusable value
    // gives NotVlx. The count may be any number text, rounded half to even, yet 0.7 is refused
    // although it would round to 1, so values below 1 are out before rounding. Change files need a
    // third line, expKey, which must be numeric; registration and virtual account files do without
    // it. An old registration header gives OldVersion even with a good count.
    const struct
    {
        QStringList lines;
        Outcome outcome;
        qint64 count;
        bool byPayer;
    } cases[] = {
        {lines({reg, u"recCount=3"_s}), Outcome::Valid, 3, false},
        {lines({reg, u"recCount=0"_s}), Outcome::NotVlx, 0, false},
        {lines({reg, u"recCount=abc"_s}), Outcome::NotVlx, 0, false},
        {lines({reg, u"recCount="_s}), Outcome::NotVlx, 0, false},
        {lines({reg, u"RecCount=3"_s}), Outcome::NotVlx, 0, false},
        {lines({reg, u"recCount =3"_s}), Outcome::NotVlx, 0, false},
        {lines({reg, u"recCount=0.7"_s}), Outcome::NotVlx, 0, false},
        {lines({reg, u"recCount=-2"_s}), Outcome::NotVlx, 0, false},
        {lines({reg, u"recCount=2.5"_s}), Outcome::Valid, 2, false}, // halves to the even number
        {lines({reg, u"recCount=3.5"_s}), Outcome::Valid, 4, false},
        {lines({reg, u"recCount=1e2"_s}), Outcome::Valid, 100, false},
        {lines({reg, u"recCount"_s}), Outcome::Broken, 0, false},
        {lines({reg}), Outcome::Broken, 0, false},
        {lines({}), Outcome::Broken, 0, false},
        {lines({u"[VeltoCMS 일괄등록 화일]"_s, u"recCount=3"_s}), Outcome::OldVersion, 0, false},
        {lines({u"hello"_s, u"recCount=3"_s}), Outcome::NotVlx, 0, false},
        {lines({chg, u"recCount=2"_s, u"expKey=1"_s}), Outcome::Valid, 2, true},
        {lines({chg, u"recCount=2"_s, u"expKey=0"_s}), Outcome::Valid, 2, false},
        {lines({chg, u"recCount=2"_s, u"expKey=2"_s}), Outcome::Valid, 2, false},
        {lines({chg, u"recCount=2"_s, u"expKey=1.0"_s}), Outcome::Valid, 2, false}, // only the text "1"
        {lines({chg, u"recCount=2"_s, u"expKey=x"_s}), Outcome::NotVlx, 0, false},
        {lines({chg, u"recCount=2"_s, u"ExpKey=1"_s}), Outcome::NotVlx, 0, false},
        {lines({chg, u"recCount=2"_s, u"expKey"_s}), Outcome::Broken, 0, false},
        {lines({chg, u"recCount=2"_s}), Outcome::Broken, 0, false},
        {lines({vlxHeader(VlxKind::VirtualAccount), u"recCount=4"_s}), Outcome::Valid, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(u" | "_s).toStdString());
        const VlxPreamble p = readVlxPreamble(c.lines);
        EXPECT_EQ(p.outcome, c.outcome);
        // Count and key choice are compared for valid preambles only; in the other rows those two
        // columns are mere filler.
        if (c.outcome == Outcome::Valid) {
            EXPECT_EQ(p.recordCount, c.count);
            EXPECT_EQ(p.keyByPayerNumber, c.byPayer);
        }
    }
}

TEST(VlxBulkFile, RegistrationBlocksFollowTheSwitches)
{
    // auth, virtual, cash -> highest field, virtual bank field, cash field, grid columns
    const struct
    {
        bool a, v, c;
        int highest, virtualBank, cash, gridColumns;
    } cases[] = {
        {false, false, false, 41, 42, 42, 46}, {false, true, false, 43, 42, 44, 46},
        {true, false, false, 43, 44, 44, 48},  {false, false, true, 42, 42, 42, 47},
        {true, true, true, 46, 44, 46, 49},    {true, false, true, 44, 44, 44, 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << c.v << c.c);
        RegistrationSwitches sw;
        sw.authBlock = c.a;
        sw.virtualAccounts = c.v;
        sw.cashReceipt = c.c;
        EXPECT_EQ(registrationHighestField(sw), c.highest);
        EXPECT_EQ(registrationVirtualBankField(sw), c.virtualBank);
        EXPECT_EQ(registrationCashReceiptField(sw), c.cash);
        EXPECT_EQ(registrationGridColumns(sw), c.gridColumns);
        EXPECT_EQ(registrationGridTitles(sw).size(), c.gridColumns);
        // Staging has one column per field from 1 to the highest; field 0 is not counted.
        EXPECT_EQ(registrationStagingColumns(sw).size(), c.highest);
        // A written-back row has exactly the fields a reader of these switches counts.
        const QStringList record = registrationRecordFromGrid(namedGridRow(sw), sw);
        EXPECT_EQ(record.size() - 1, c.highest);
        // Field 0 carries the grid's check column, which is why the record is one longer than its
        // highest field. The check column depends on the switches, so its position is asked for
        // and not fixed.
        EXPECT_EQ(record.at(0), u"c%1"_s.arg(registrationGridCheckColumn(sw)));
        EXPECT_EQ(record.at(RegUnitPrice), u"c16"_s); // 매출예정액 (c17) is not written
        EXPECT_EQ(record.at(RegAgreement), u"c18"_s);
        if (c.c) {
            // The two virtual bank columns are in the grid whether or not the switch is on, so the
            // cash column depends on the auth block alone.
            EXPECT_EQ(record.at(registrationCashReceiptField(sw)), u"c%1"_s.arg(44 + sw.authFields()));
        }
    }
}

TEST(VlxBulkFile, ChangeRecordsAsRead)
{
    const QString price = u"30000"_s;
    // A Change line needs at least six fields: key, item name, spec, unit price, quantity, amount;
    // five fail. A seventh is accepted, but its text never reaches check. An empty amount stays
    // empty and is not worked out: 100 times 2 with no amount does not become 200. A ChangeShort
    // line needs only key and amount, and the amount is also taken as the unit price with quantity
    // 1.
    const struct
    {
        VlxKind kind;
        QString line;
        bool ok;
        ChangeRecord expected;
    } cases[] = {
        // the export's line of seven fields, its empty field 6 ignored
        {VlxKind::Change,
         u"EXT-1[S]회비[S][S]30000[S]1[S]30000[S]"_s,
         true,
         {u"EXT-1"_s, u"회비"_s, {}, price, u"1"_s, price, {}}},
        // an amount with an empty quantity is one unit at that amount
        {VlxKind::Change,
         u"EXT-2[S][S][S][S][S]25000"_s,
         true,
         {u"EXT-2"_s, {}, {}, u"25000"_s, u"1"_s, u"25000"_s, {}}},
        {VlxKind::Change,
         u"EXT-3[S]a[S]b[S]100[S]2[S][S]old check"_s,
         true,
         {u"EXT-3"_s, u"a"_s, u"b"_s, u"100"_s, u"2"_s, {}, {}}},
        {VlxKind::Change, u"E[S]a[S]b[S]1[S]2"_s, false, {}},
        {VlxKind::ChangeShort, u"1234[S]30000[S]ignored"_s, true, {u"1234"_s, {}, {}, price, u"1"_s, price, {}}},
        {VlxKind::ChangeShort, u"1234"_s, false, {}},
        {VlxKind::ChangeShort, u""_s, false, {}},
        // apostrophes stay in change records
        {VlxKind::ChangeShort, u"O'K[S]5"_s, true, {u"O'K"_s, {}, {}, u"5"_s, u"1"_s, u"5"_s, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const auto r = readChangeRecord(c.kind, c.line);
        // Fatal, since the code below reads either the error or the record according to the
        // expected result.
        ASSERT_EQ(r.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.error(), readFailedMessage());
            continue;
        }
        const QStringList got{r->key, r->itemName, r->spec, r->unitPrice, r->quantity, r->amount, r->check};
        const QStringList want{c.expected.key,      c.expected.itemName, c.expected.spec, c.expected.unitPrice,
                               c.expected.quantity, c.expected.amount,   c.expected.check};
        EXPECT_EQ(got, want);
    }
}

// The flag drops apostrophes, as registration lines need, and false keeps them. A trailing
// separator yields an empty last field, whereas an empty line yields no field at all.
TEST(VlxBulkFile, FieldsSplitAsTheLayoutsSay)
{
    EXPECT_EQ(splitVlxFields(u"a[S]b[S]"_s, false), (QStringList{u"a"_s, u"b"_s, u""_s}));
    EXPECT_EQ(splitVlxFields(u"O'Brien[S]x'"_s, true), (QStringList{u"OBrien"_s, u"x"_s}));
    EXPECT_TRUE(splitVlxFields(u""_s, true).isEmpty());
    // 42 is the size of a registration record with no optional block: fields 0 to 41.
    EXPECT_EQ(splitVlxFields(QStringList(42, u"v"_s).join(u"[S]"_s), true).size(), 42);
}

TEST(VlxBulkFile, WriteBacksAreByteExact)
{
    RegistrationSwitches sw;
    sw.virtualAccounts = true;
    sw.cashReceipt = true;
    const QStringList reg1{u"K-1"_s,
                           u"0"_s,
                           u"0"_s,
                           u"김담당"_s,
                           u"1"_s,
                           u"1"_s,
                           u"0040000"_s,
                           u"123-456"_s,
                           u"홍길동"_s,
                           u"8001011"_s,
                           u"2024-03"_s,
                           u"5"_s,
                           u"25"_s,
                           u"회비"_s,
                           u""_s,
                           u"2"_s,
                           u"15000"_s,
                           u"30000"_s,
                           u"0"_s,
                           u"0"_s,
                           u"0"_s,
                           u"벨토상사"_s,
                           u""_s,
                           u""_s,
                           u""_s,
                           u""_s,
                           u""_s,
                           u"홍길동"_s,
                           u""_s,
                           u"서울"_s,
                           u""_s,
                           u""_s,
                           u""_s,
                           u"01012345678"_s,
                           u""_s,
                           u""_s,
                           u""_s,
                           u""_s,
                           u""_s,
                           u""_s,
                           u""_s,
                           u""_s,
                           u"농협"_s,
                           u"7901234567"_s,
                           u"01012345678"_s,
                           u"은행코드오류,"_s,
                           u"1001"_s};
    // Starts as 47 empty cells, and only those listed below are filled, so this row also covers a
    // record with many empty fields.
    QStringList reg2(47);
    const std::pair<int, QString> cells[] = {
        {0, u"K-2"_s},     {1, u"3"_s},      {2, u"0"_s},       {4, u"1"_s},        {5, u"1"_s},    {6, u"0880000"_s},
        {7, u"555"_s},     {8, u"김철수"_s}, {9, u"7001011"_s}, {10, u"2024-04"_s}, {11, u"1"_s},   {12, u"10"_s},
        {15, u"1"_s},      {16, u"9000"_s},  {17, u"9000"_s},   {18, u"0"_s},       {19, u"300"_s}, {20, u"0"_s},
        {27, u"김철수"_s}, {36, u"a"_s},     {37, u"b"_s},      {38, u"c"_s},       {39, u"d"_s},   {40, u"e"_s},
        {41, u"f"_s},      {46, u"1002"_s}};
    for (const auto& [c, v] : cells)
        reg2[c] = v;
    // The rows are laid out by hand for these switches: 46 columns plus one for the cash receipt.
    // Changing the switches means changing both rows.
    ASSERT_EQ(reg1.size(), registrationGridColumns(sw));

    const QStringList regPreamble{vlxHeader(VlxKind::Registration), u"recCount=2"_s};
    const QStringList chgPreamble{vlxHeader(VlxKind::ChangeShort), u"recCount=2"_s, u"expKey=1"_s};
    const QStringList chg4Preamble{vlxHeader(VlxKind::Change), u"recCount=2"_s, u"expKey=0"_s};
    const QStringList infoPreamble{vlxHeader(VlxKind::CustomerInfo), u"recCount=2"_s};
    // Turns a grid row of eight cells into the seven fields of a change line. The flag must agree
    // with the preamble written beside it: true goes with expKey=1, false with expKey=0.
    const auto changeLine = [](const QStringList& row, bool byPayer) {
        const ChangeRecord r = changeRecordFromGrid(row, byPayer);
        return QStringList{r.key, r.itemName, r.spec, r.unitPrice, r.quantity, r.amount, r.check};
    };
    // Grid rows of 28 columns; cells not set here stay empty and must still keep their place in
    // the record.
    QStringList info1(28), info2(28);
    info1[1] = u"EXT-7"_s, info1[2] = u"2"_s, info1[4] = u"2024-05"_s, info1[5] = u"15"_s, info1[8] = u"3"_s;
    info1[9] = u"10000"_s, info1[12] = u"{내용비움}"_s, info1[27] = u"외부참조키중복,"_s;
    info2[0] = u"77"_s, info2[2] = u"1"_s, info2[3] = u"1"_s, info2[21] = u"i1"_s, info2[26] = u"i6"_s;

    const struct
    {
        QString fixture;
        QString fileName;
        QStringList preamble;
        VlxKind kind;
        QList<QStringList> records;
    } cases[] = {
        {u"vlx/writeback-kind2.vlx"_s,
         u"reg.vlx"_s,
         regPreamble,
         VlxKind::Registration,
         {registrationRecordFromGrid(reg1, sw), registrationRecordFromGrid(reg2, sw)}},
        {u"vlx/writeback-kind3.vlx"_s,
         u"X.VLX"_s,
         chgPreamble,
         VlxKind::ChangeShort,
         {changeLine({u"1234"_s, u""_s, u"벨토상사"_s, u""_s, u"30000"_s, u"1"_s, u"30000"_s, u"미등록된 납부자번호"_s},
                     true),
          changeLine({u"1235"_s, u"X1"_s, u"벨토상사"_s, u""_s, u"abc"_s, u"1"_s, u"abc"_s, u"매출예정액오류,"_s},
                     true)}},
        {u"vlx/writeback-kind4.vlx"_s,
         u"chg.vlx"_s,
         chg4Preamble,
         VlxKind::Change,
         {changeLine({u""_s, u"EXT-9"_s, u"회비"_s, u"A형"_s, u"25000"_s, u"1"_s, u"25000"_s, u"미등록된 외부참조키"_s},
                     false),
          changeLine({u"55"_s, u"EXT-1"_s, u"관리비"_s, u""_s, u"10000"_s, u"3"_s, u"30000"_s, u""_s}, false)}},
        {u"vlx/writeback-kind6.vlx"_s,
         u"info.vlx"_s,
         infoPreamble,
         VlxKind::CustomerInfo,
         {customerInfoRecordFromGrid(info1), customerInfoRecordFromGrid(info2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture.toStdString());
        const QString path = fresh(c.fileName);
        // Existing content makes the write replace a file, and any rest of it would show in the
        // byte comparison.
        writeBytes(path, "old content\r\n");
        const auto written = writeVlxFile(path, writeBackLines(c.preamble, c.kind, c.records));
        ASSERT_TRUE(written.ok()) << written.error().toStdString();
        EXPECT_EQ(bytesOf(path), bytesOf(velto::test::fixture(c.fixture)));
        // The temporary file must be gone after a successful write.
        EXPECT_FALSE(QFile::exists(vlxTemporaryPath(path)));
        // The written file reads again as its kind (a kind-3 file now as kind 4).
        const auto again = readVlxLines(path);
        ASSERT_TRUE(again.ok());
        const VlxPreamble p = readVlxPreamble(*again);
        EXPECT_EQ(p.outcome, Outcome::Valid);
        EXPECT_EQ(p.kind, c.kind == VlxKind::ChangeShort ? VlxKind::Change : c.kind);
        // The records left after the preamble must match the count in it, for instance 5 lines
        // less 3 preamble lines for a change file with recCount=2.
        EXPECT_EQ(again->size() - vlxPreambleLines(p.kind), p.recordCount);
    }
    // The temporary file sits in the same folder, named after the target with _back added and a
    // lower-case extension whatever the original had.
    EXPECT_EQ(vlxTemporaryPath(u"/d/X.VLX"_s), u"/d/X_back.vlx"_s);
    EXPECT_EQ(vlxTemporaryPath(u"/d/a.vlx"_s), u"/d/a_back.vlx"_s);
}

TEST(VlxBulkFile, ChangeFileOfAnExportKeepsEveryItemOnItsLine)
{
    // Names holding a line break or the separator itself would split a record over two lines or
    // add a field. The first also has an empty key, which is written and read back as such.
    const QList<ChangeRecord> records{
        {u""_s, u"홍\r\n길동"_s, u""_s, u"15000"_s, u"1"_s, u"15000"_s, u""_s},
        {u"K-9"_s, u"김[S]철수"_s, u""_s, u"7000"_s, u"1"_s, u"7000"_s, u""_s},
    };
    const QString path = fresh(u"export.vlx"_s);
    ASSERT_TRUE(writeVlxFile(path, changeFileLines(records)).ok());
    EXPECT_EQ(bytesOf(path), bytesOf(velto::test::fixture(u"vlx/export-kind4.vlx"_s)));

    // Read back, each item is one record of seven fields.
    const auto read = readVlxLines(path);
    ASSERT_TRUE(read.ok());
    // Three preamble lines and one line for each of the two records.
    ASSERT_EQ(read->size(), 5);
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(splitVlxFields(read->at(i), false).size(), 7);
    const auto first = readChangeRecord(VlxKind::Change, read->at(3));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->key, u""_s);
    // The CR LF pair becomes a single space.
    EXPECT_EQ(first->itemName, u"홍 길동"_s);
}

TEST(VlxBulkFile, FailedWriteLeavesTheOldFile)
{
    const QString path = fresh(u"blocked.vlx"_s);
    writeBytes(path, "before\r\n");
    // A folder in the temporary file's place: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(vlxTemporaryPath(path)));
    // The write goes through the temporary path, so with that blocked the target must not have
    // been touched.
    const auto written = writeVlxFile(path, changeFileLines({{u"k"_s, {}, {}, u"1"_s, u"1"_s, u"1"_s, {}}}));
    EXPECT_FALSE(written.ok());
    // The message names the target file, not the temporary one.
    EXPECT_EQ(written.error(), u"VLX 파일을 저장할 수 없습니다: "_s + path);
    EXPECT_EQ(bytesOf(path), QByteArray("before\r\n"));
    // The blocking folder has to be removed here, because fresh() deletes files only and a later
    // write to this name would fail.
    QDir(vlxTemporaryPath(path)).removeRecursively();

    // No file of that name before: none after a failed write.
    const QString none = fresh(u"none.vlx"_s);
    ASSERT_TRUE(QDir().mkpath(vlxTemporaryPath(none)));
    EXPECT_FALSE(writeVlxFile(none, changeFileLines({})).ok());
    EXPECT_FALSE(QFile::exists(none));
    QDir(vlxTemporaryPath(none)).removeRecursively();
}

// Both CR LF and a bare LF end a line. The final line end does not add a line, but the blank line
// before it is kept as an empty string, so it would count as a record line.
TEST(VlxBulkFile, LinesReadFromCp949WithAnyLineEnd)
{
    const QString path = fresh(u"lines.vlx"_s);
    writeBytes(path,
               velto::platform::Cp949::encode(u"[VeltoCMS 일괄변경 화일]\r\nrecCount=2\nexpKey=1\r\n1[S]2\r\n\r\n"_s));
    const auto read = readVlxLines(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, (QStringList{u"[VeltoCMS 일괄변경 화일]"_s, u"recCount=2"_s, u"expKey=1"_s, u"1[S]2"_s, u""_s}));
    // A file that cannot be read is an error, not an empty list.
    EXPECT_FALSE(readVlxLines(fresh(u"absent.vlx"_s)).ok());
    // Each line, including an empty last one, is ended by CR LF, and the Hangul syllable takes two
    // bytes in CP949.
    EXPECT_EQ(encodeVlxLines({u"가"_s, u""_s}), QByteArray("\xB0\xA1\r\n\r\n"));
}
