/*
 * Saves text sheets as .xls files through saveTextWorkbook and compares what independent readers
 * find in them with what was put in. save() writes into the test folder and returns the path,
 * which readBack() opens with FreeXL; the layout test also hands it to a script that reports cell
 * types and formats. The other tests cover a file large enough to need the container's overflow
 * structures, and saves that must fail without touching the file already there.
 */
#include "export/BiffTextWorkbook.h"

#include "support/FailingDevice.h"
#include "support/Files.h"
#include "support/Peers.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <freexl.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto::exporting;

namespace {

// A cell as FreeXL reads it: its text, or "#<type>" for any cell that is no text.
struct Read
{
    unsigned rows = 0;
    unsigned short cols = 0;
    // Indexed as cells[row][column], both from 0, so the sheet's row 6 is cells[5].
    QList<QStringList> cells;
};

// A workbook that cannot be opened yields an empty Read, so callers must assert the row count
// before they index cells. The sheet has to be selected before its dimensions and cells can be
// asked for.
Read readBack(const QString& path)
{
    Read out;
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        ADD_FAILURE() << "FreeXL could not open the workbook";
        return out;
    }
    unsigned sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    EXPECT_EQ(sheets, 1u);
    EXPECT_EQ(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
    freexl_worksheet_dimensions(handle, &out.rows, &out.cols);
    for (unsigned r = 0; r < out.rows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < out.cols; ++c) {
            FreeXL_CellValue v;
            freexl_get_cell_value(handle, r, c, &v);
            // Both text types carry UTF-8 in text_value. For other types the union holds something
            // else, so only the type number is kept: an empty cell reads as "#101".
            if (v.type == FREEXL_CELL_SST_TEXT || v.type == FREEXL_CELL_TEXT)
                row.append(QString::fromUtf8(v.value.text_value));
            else
                row.append(u'#' + QString::number(v.type));
        }
        out.cells.append(row);
    }
    freexl_close(handle);
    return out;
}

// Uses EXPECT rather than ASSERT because gtest's fatal assertions cannot be used in a function
// that returns a value.
QString save(const TextSheet& sheet, const QString& name)
{
    const QString path = velto::test::tempFolder() + u'/' + name;
    EXPECT_TRUE(saveTextWorkbook(path, sheet));
    return path;
}

// Numbers the titles 1 to 59, so that a shifted or swapped column shows up in the comparison.
QStringList titles59()
{
    QStringList t;
    for (int c = 0; c < 59; ++c)
        t.append(u"제목"_s + QString::number(c + 1));
    return t;
}

} // namespace

// The upload sheet's shape: five empty rows, the titles on row 6, the data
// from row 7, 59 columns to BG, every cell text (also "01", "0" and a number
// with a leading zero), read back by FreeXL and by xlrd with its formats.
TEST(BiffTextWorkbookTest, TextCellsLandBelowFiveEmptyRowsAllInTextFormat)
{
    QStringList data(59);
    data[0] = u"01"_s;
    data[1] = u"20260315"_s;
    data[2] = u"0123456789"_s;
    data[3] = u"0"_s;
    data[4] = u"서울시 중구 세종대로 1 (벨토빌딩)"_s;
    data[58] = u"02"_s;
    QStringList second(59, u"x"_s);
    second[20] = u"-910"_s;
    // The 5 is the number of empty rows on top: the titles land at index 5, data at 6 and second
    // at 7, which makes 8 rows.
    const TextSheet sheet{{titles59(), data, second}, 5, 0};
    const QString path = save(sheet, u"layout.xls"_s);

    const Read read = readBack(path);
    ASSERT_EQ(read.rows, 8u);
    ASSERT_EQ(read.cols, 59) << "A to BG";
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(read.cells[r][0], u"#101"_s) << "row " << r + 1 << " stays empty";
    EXPECT_EQ(read.cells[5], titles59());
    // Only six of the 59 texts in data are filled. The rest are expected back as empty cells, not
    // as empty texts.
    QStringList shown = data;
    for (QString& cell : shown) {
        if (cell.isEmpty())
            cell = u"#101"_s;
    }
    EXPECT_EQ(read.cells[6], shown) << "an empty text leaves its cell empty";
    EXPECT_EQ(read.cells[7], second);

    const QJsonObject xl =
        QJsonDocument::fromJson(velto::test::runFixtureScript(u"export/xls_cells.py"_s, {path})).object();
    EXPECT_EQ(xl.value(u"sheets"_s).toInt(), 1);
    EXPECT_EQ(xl.value(u"name"_s).toString(), u"Sheet1"_s);
    const QJsonArray rows = xl.value(u"rows"_s).toArray();
    ASSERT_EQ(rows.size(), 8);
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray row = rows.at(r).toArray();
        ASSERT_EQ(row.size(), 59);
        for (int c = 0; c < row.size(); ++c) {
            const QJsonArray cell = row.at(c).toArray();
            // Checked on all eight rows, so the five empty ones on top must carry the text format
            // too.
            EXPECT_EQ(cell.at(2).toString(), u"@"_s) << "row " << r << " col " << c;
            if (r >= 5) {
                const int type = r == 6 && data[c].isEmpty() ? 6 : 1; // blank, text
                EXPECT_EQ(cell.at(0).toInt(), type) << "row " << r << " col " << c;
            }
        }
    }
    EXPECT_EQ(rows.at(6).toArray().at(0).toArray().at(1).toString(), u"01"_s);
    EXPECT_EQ(rows.at(6).toArray().at(2).toArray().at(1).toString(), u"0123456789"_s);
}

// Strings past one record's room go on in CONTINUE records, and a file past
// 109 FAT sectors needs DIFAT sectors: both read back exactly.
TEST(BiffTextWorkbookTest, LongStringsAndALargeFileReadBack)
{
    QList<QStringList> rows;
    for (int r = 0; r < 40; ++r) {
        QStringList row;
        // Each cell starts from its own Hangul syllable and ends in its own number, so none of the
        // 2000 strings are equal and a shared string table cannot fold them. At 2 bytes a
        // character they come to about 8 MB.
        for (int c = 0; c < 50; ++c)
            row.append(QString(2000, QChar(0xAC00 + r * 50 + c)) + QString::number(r * 50 + c));
        rows.append(row);
    }
    // A BIFF8 record holds at most 8224 bytes. 6000 Hangul characters take 12000, and 9000 Latin
    // letters are too many even at one byte each. The last character of each shows that the tail
    // arrived.
    rows[0][0] = QString(6000, u'가') + u"끝"_s; // more than one record alone
    rows[0][1] = QString(9000, u'a') + u"z"_s;
    const QString path = save({rows, 5, 0}, u"large.xls"_s);
    // One 512-byte FAT sector holds 128 entries, each for one 512-byte sector, so 109 of them
    // cover 7,143,424 bytes. The check proves that the file really is past that size.
    EXPECT_GT(QFile(path).size(), 109 * 128 * 512);

    const Read read = readBack(path);
    ASSERT_EQ(read.rows, 45u);
    for (int r = 0; r < 40; ++r)
        ASSERT_EQ(read.cells[r + 5], rows[r]) << "row " << r;
}

TEST(BiffTextWorkbookTest, AnExistingFileIsReplacedOnlyBySuccess)
{
    const QString path = velto::test::tempFolder() + u"/replace.xls"_s;
    velto::test::writeFile(path, "old");
    const TextSheet sheet{{{u"a"_s, u"b"_s}, {u"1"_s, u"2"_s}}, 5, 0};

    // The wrapped device gives out at the first byte, after one 512-byte sector and further into
    // the file. The old content must survive each time.
    for (const qint64 budget : {qint64(0), qint64(512), qint64(5000)}) {
        EXPECT_FALSE(saveTextWorkbook(path, sheet, {}, [budget](QIODevice& file) {
            return std::make_unique<velto::test::FailingDevice>(file, budget);
        })) << budget;
        EXPECT_EQ(velto::test::readFile(path), "old") << "a device that fails after " << budget << " bytes";
    }
    EXPECT_FALSE(saveTextWorkbook(path, {{QStringList(257, u"x"_s)}, 5, 0})) << "past 256 columns";
    // 5 empty rows and 65532 filled ones make 65537, one more than the sheet can hold; the leading
    // rows count towards the limit.
    EXPECT_FALSE(saveTextWorkbook(path, {QList<QStringList>(65532, {u"x"_s}), 5, 0})) << "past 65536 rows";
    EXPECT_EQ(velto::test::readFile(path), "old");

    QList<int> told;
    EXPECT_TRUE(saveTextWorkbook(path, sheet, [&](int r) { told.append(r); }));
    // The callback gets the index within the given rows, 0 and 1, not the sheet rows 5 and 6.
    EXPECT_EQ(told, (QList<int>{0, 1}));
    const Read read = readBack(path);
    ASSERT_EQ(read.rows, 7u);
    EXPECT_EQ(read.cells[6], (QStringList{u"1"_s, u"2"_s}));
}
