#include "platform/SheetReader.h"

#include "platform/BiffFormulas.h"
#include "platform/SheetAnswer.h"
#include "support/TestEnvironment.h"
#include "support/WarningRecorder.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using velto::platform::decodeSheetAnswer;
using velto::platform::encodeSheetAnswer;
using velto::platform::readSheet1;
using velto::platform::SheetAnswerDecoder;
using velto::platform::sheetNumberText;
using velto::platform::SheetTable;

namespace {

constexpr const char* kCategory = "velto.platform.sheetreader";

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
    const velto::test::WarningRecorder warnings;
    for (const QString& name :
         {u"html_export.xls"_s, u"renamed_xlsx.xls"_s, u"othersheet.xls"_s, u"obfuscated.xls"_s, u"missing.xls"_s})
        EXPECT_FALSE(readSheet1(sheetFixture(name))) << qPrintable(name);
    // An unreadable workbook is the user's, not a fault of the reader.
    EXPECT_EQ(warnings.of(kCategory), QStringList());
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

namespace {

// True when every child this test process started has been reaped.
bool noChildLeft()
{
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

} // namespace

// A workbook on which FreeXL itself crashes (found by fuzzing) ends the
// reader program, not this one: the read gives nothing, as an unreadable
// workbook does, and the program is reaped.
TEST(SheetReader, AWorkbookThatCrashesTheLibraryReadsAsUnreadable)
{
    const velto::test::WarningRecorder warnings;
    EXPECT_FALSE(readSheet1(sheetFixture(u"freexl_crash.xls"_s)));
    EXPECT_TRUE(noChildLeft());
    // On a signal; under the sanitizers, with their exit code after their report.
    const QStringList logged = warnings.of(kCategory);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(u"the sheet reader ended"_s)) << qPrintable(logged[0]);
    // The next workbook reads as ever.
    EXPECT_TRUE(readSheet1(sheetFixture(u"cells.xls"_s)));
}

// A workbook whose sector chains loop back on themselves (found by fuzzing):
// no chain is followed further than the file has sectors. Followed as far as
// its FAT has entries, one directory took half a gigabyte and most of a minute.
TEST(SheetReader, FormulaResultsOfLoopingChainsAreRefusedAtOnce)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(velto::platform::readFormulaResults(sheetFixture(u"looping_chain.xls"_s)));
    EXPECT_LT(timer.elapsed(), 2000);
}

// A reader that never answers (here: it waits for a writer on a named pipe)
// is stopped at the time limit and reaped; the read gives nothing.
TEST(SheetReader, AReaderThatNeverAnswersIsStoppedAtTheLimit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pipe = folder.filePath(u"never.xls"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const velto::test::WarningRecorder warnings;
    QElapsedTimer timer;
    timer.start();
    const std::optional<SheetTable> table = readSheet1(pipe, 1s);
    const qint64 took = timer.elapsed();
    EXPECT_FALSE(table);
    EXPECT_GE(took, 1000);
    EXPECT_LT(took, 10000);
    EXPECT_TRUE(noChildLeft());
    EXPECT_EQ(warnings.of(kCategory), QStringList{u"the sheet reader was stopped at its time limit of 1000 ms"_s});
}

// The answer's framing, refused in every way it can come short or wrong;
// what is refused never reserves more than its bytes could hold.
TEST(SheetAnswer, DecodesWhatWasWrittenAndRefusesEverythingElse)
{
    SheetTable table;
    table.titles = {u"고객명"_s, u""_s, u"비고😀"_s};
    table.rows = {{u"홍길동"_s, u"4"_s, u""_s}, {u""_s, u""_s, u""_s}, {u"홍길동"_s, u"5"_s, u"끝"_s}};
    const QByteArray answer = encodeSheetAnswer(table);

    const std::optional<SheetTable> back = decodeSheetAnswer(answer);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->titles, table.titles);
    EXPECT_EQ(back->rows, table.rows);
    const std::optional<SheetTable> none = decodeSheetAnswer(encodeSheetAnswer({}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->titles.isEmpty() && none->rows.isEmpty());

    // Byte by byte, as a pipe may hand it over.
    SheetAnswerDecoder pieces;
    for (const char byte : answer)
        ASSERT_TRUE(pieces.feed(QByteArrayView(&byte, 1)));
    const std::optional<SheetTable> fromPieces = pieces.finish();
    ASSERT_TRUE(fromPieces);
    EXPECT_EQ(fromPieces->rows, table.rows);

    // Every answer cut short, up to the last byte of its end.
    for (qsizetype length = 0; length < answer.size(); ++length)
        EXPECT_FALSE(decodeSheetAnswer(answer.first(length))) << "cut at " << length;

    const QByteArray start("VXLSHEET");
    const auto count = [](uint32_t value) {
        const char bytes[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                               char(value >> 24)};
        return QByteArray(bytes, 4);
    };
    const QByteArray end = count(0xFFFFFFFF);
    const QByteArray cell = count(1) + "a";
    const struct
    {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"another start", "VXLSHEEX" + answer.sliced(8)},
        {"bytes after the end", answer + "x"},
        {"a second end", answer + end},
        {"a row longer than the titles", start + count(1) + cell + count(2) + cell + cell + end},
        {"a row shorter than the titles", start + count(2) + cell + cell + count(1) + cell + end},
        {"a cell longer than the bytes", start + count(1) + count(0x7FFFFFFF) + "abc" + end},
        {"a cell count far past the bytes", start + count(0xFFFFFFFE) + cell + end},
        {"a length cut short", start + count(1) + QByteArray("\x01\x00", 2)},
        {"no end", start + count(1) + cell},
    };
    // Made by hand as the cases below are, but whole.
    ASSERT_TRUE(decodeSheetAnswer(QByteArray(start + count(2) + cell + cell + count(2) + cell + count(0) + end)));
    for (const auto& c : refused)
        EXPECT_FALSE(decodeSheetAnswer(c.bytes)) << c.what;
}
