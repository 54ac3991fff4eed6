/*
 * Checks the reader that turns the bytes of a CP949 text file into postings, or refuses the whole
 * file with a message for the user. Lines come in a short form of four fields, completed from a
 * title given by the caller, and a long form of seven. The key kind passed along decides whether
 * the second field must be a number. Tests build their input from strings or load fixture files,
 * then compare either the postings or the refusal, its line number and its exact wording. File
 * names are checked separately, without reading anything.
 */
#include "bulkpost/TextPostingFile.h"

#include "platform/Cp949.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkpost;

namespace {

// Stands in as the item name on short lines: 매출,105,500,06-09-20 is completed with ",벨토회비,,1", so
// the standard is empty and the quantity 1.
const QString kTitle = u"벨토회비"_s;

TextPostingRead readText(const QString& text, TextKeyKind kind = TextKeyKind::PayerNumber)
{
    // The reader takes raw bytes, so the text is encoded first, as it would be in a file on disk.
    return ReadTextPostingFile(platform::Cp949::encode(text), kTitle, kind);
}

QByteArray fixtureBytes(const QString& name)
{
    QFile file(test::fixture(u"textpost/"_s + name));
    // An ASSERT cannot be used in a function that returns a value. A file that does not open is
    // therefore recorded as a failure while the test goes on with empty bytes, which the reader
    // refuses.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Each refusal message starts with this; the line reference and the reason, where there are any,
// follow it.
const QString kRefused = u"파일내용중 형식에 맞지 않는 데이타가 있습니다.\n\n"_s;

} // namespace

TEST(TextPostingFileTest, BothFormsAreReadWithLineNumbersThatSkipBlankLines)
{
    const TextPostingRead read = ReadTextPostingFile(fixtureBytes(u"forms.txt"_s), kTitle, TextKeyKind::PayerNumber);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    // Stops the test on a wrong count, because the loop below reads four postings by index.
    ASSERT_EQ(read.postings.size(), 4);
    struct Want
    {
        // Counts only lines with content, so it can be smaller than the line's position in the
        // file.
        int line;
        const char* stat;
        const char* key;
        int64_t amount;
        const char* date;
        QString name;
        const char* standard;
        int64_t quantity;
    };
    const Want want[] = {
        {1, "3", "105", 500, "06-09-20", kTitle, "", 1},
        {2, "4", "105", 300, "06-09-25", kTitle, "", 1},
        {3, "3", "106", 1000, "06-10-01", u"10월이용료"_s, "", 2},
        {4, "4", "106", 1000, "06-10-05", u"10월이용료"_s, "A4", 1},
    };
    for (int i = 0; i < 4; ++i) {
        const TextPosting& p = read.postings.at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(p.lineNumber, want[i].line);
        EXPECT_EQ(p.stat, QLatin1StringView(want[i].stat));
        EXPECT_EQ(p.key, QLatin1StringView(want[i].key));
        EXPECT_EQ(p.amount, want[i].amount);
        EXPECT_EQ(p.signDate, QLatin1StringView(want[i].date));
        EXPECT_EQ(p.name, want[i].name);
        EXPECT_EQ(p.standard, QLatin1StringView(want[i].standard));
        EXPECT_EQ(p.quantity, want[i].quantity);
    }
}

TEST(TextPostingFileTest, RefusalsNameTheLineAndWhatIsWrong)
{
    const QString blank3 = u"\r\n \r\n\r\n"_s;
    struct Case
    {
        QString text;
        TextKeyKind kind;
        TextRefusal refusal;
        // 0 when there was nothing to read; the message then carries no line reference.
        int line;
        QString lineText; // empty: no line reference expected
        QString tail;     // what follows the line reference
    };
    // Expected for letters, a minus sign and an empty field alike, so a payer number has to be
    // made of digits alone.
    const QString numeric = u"\n\n납부자번호 항목에 숫자가 아닌 값 확인됩니다.\n외부참조키를 선택해주세요."_s;
    // The line text is shown as completed: four fields appear with the title, standard and
    // quantity added, while three or eight fields appear as they came. The amount limit applies to
    // the product as well: 100000 × 100000 is 10,000,000,000, past 2,147,483,647, though each
    // factor fits. The length cases use one character more than allowed, 31 against 30 and 33
    // against 32.
    const Case cases[] = {
        // blank lines do not count; the line loses its spaces, not its tabs
        {blank3 + u" \t매출,105,500,06-09-20\r\n"_s,
         TextKeyKind::PayerNumber,
         TextRefusal::Format,
         1,
         u"\t매출,105,500,06-09-20,벨토회비,,1"_s,
         {}},
        {u"매출,105,500,06-09-20\r\n 매출 ,105,500,06-09-20\r\n"_s,
         TextKeyKind::PayerNumber,
         TextRefusal::Format,
         2,
         u"매출 ,105,500,06-09-20,벨토회비,,1"_s,
         {}},
        {u"판매,105,500,06-09-20\r\n"_s,
         TextKeyKind::PayerNumber,
         TextRefusal::Format,
         1,
         u"판매,105,500,06-09-20,벨토회비,,1"_s,
         {}},
        {u"매출,105,500\r\n"_s, TextKeyKind::PayerNumber, TextRefusal::Format, 1, u"매출,105,500"_s, {}},
        {u"매출,105,500,06-09-20,a,b,1,x\r\n"_s,
         TextKeyKind::PayerNumber,
         TextRefusal::Format,
         1,
         u"매출,105,500,06-09-20,a,b,1,x"_s,
         {}},
        // a non-numeric payer number in both forms
        {u"매출,10a5,500,06-09-20\r\n"_s, TextKeyKind::PayerNumber, TextRefusal::Numeric, 1,
         u"매출,10a5,500,06-09-20,벨토회비,,1"_s, numeric},
        {u"매출,105,1,06-09-20\r\n수금,-105,500,06-09-20,품목,,1\r\n"_s, TextKeyKind::PayerNumber, TextRefusal::Numeric,
         2, u"수금,-105,500,06-09-20,품목,,1"_s, numeric},
        {u"매출,,500,06-09-20\r\n"_s, TextKeyKind::PayerNumber, TextRefusal::Numeric, 1,
         u"매출,,500,06-09-20,벨토회비,,1"_s, numeric},
        // dates: no calendar day, no separator, mixed separators
        {u"매출,105,500,06-02-30\r\n"_s,
         TextKeyKind::PayerNumber,
         TextRefusal::Format,
         1,
         u"매출,105,500,06-02-30,벨토회비,,1"_s,
         {}},
        {u"매출,105,500,060920\r\n"_s,
         TextKeyKind::PayerNumber,
         TextRefusal::Format,
         1,
         u"매출,105,500,060920,벨토회비,,1"_s,
         {}},
        {u"매출,105,500,06-09/20\r\n"_s,
         TextKeyKind::PayerNumber,
         TextRefusal::Format,
         1,
         u"매출,105,500,06-09/20,벨토회비,,1"_s,
         {}},
        // price and quantity: no number, and amounts past 32 bits
        {u"매출,105,오백,06-09-20\r\n"_s, TextKeyKind::PayerNumber, TextRefusal::Conversion, 1,
         u"매출,105,오백,06-09-20,벨토회비,,1"_s, u"\n\n단가 항목에 숫자가 아닌 값 확인됩니다."_s},
        {u"매출,105,500,06-09-20,품목,,둘\r\n"_s, TextKeyKind::PayerNumber, TextRefusal::Conversion, 1,
         u"매출,105,500,06-09-20,품목,,둘"_s, u"\n\n수량 항목에 숫자가 아닌 값 확인됩니다."_s},
        {u"매출,105,2147483648,06-09-20\r\n"_s, TextKeyKind::PayerNumber, TextRefusal::Conversion, 1,
         u"매출,105,2147483648,06-09-20,벨토회비,,1"_s, u"\n\n단가 × 수량 금액이 입력 가능한 범위를 넘었습니다."_s},
        {u"매출,105,100000,06-09-20,품목,,100000\r\n"_s, TextKeyKind::PayerNumber, TextRefusal::Conversion, 1,
         u"매출,105,100000,06-09-20,품목,,100000"_s, u"\n\n단가 × 수량 금액이 입력 가능한 범위를 넘었습니다."_s},
        // values too long for their column
        {u"매출,105,500,06-09-20,"_s + QString(31, u'가') + u",,1\r\n"_s, TextKeyKind::PayerNumber, TextRefusal::Format,
         1, u"매출,105,500,06-09-20,"_s + QString(31, u'가') + u",,1"_s,
         u"\n\n품목명 항목은 30자까지 입력할 수 있습니다."_s},
        {u"매출,105,500,06-09-20,품목,"_s + QString(31, u'x') + u",1\r\n"_s, TextKeyKind::PayerNumber,
         TextRefusal::Format, 1, u"매출,105,500,06-09-20,품목,"_s + QString(31, u'x') + u",1"_s,
         u"\n\n규격 항목은 30자까지 입력할 수 있습니다."_s},
        {u"매출,"_s + QString(33, u'k') + u",500,06-09-20\r\n"_s, TextKeyKind::ExternalKey, TextRefusal::Format, 1,
         u"매출,"_s + QString(33, u'k') + u",500,06-09-20,벨토회비,,1"_s,
         u"\n\n외부참조키 항목은 32자까지 입력할 수 있습니다."_s},
        // nothing to read
        {u"\r\n   \r\n"_s, TextKeyKind::PayerNumber, TextRefusal::Conversion, 0, {}, {}},
        {{}, TextKeyKind::PayerNumber, TextRefusal::Conversion, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TextPostingRead read = readText(c.text, c.kind);
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(read.lineNumber, c.line);
        // A refused file hands out no postings, not even those of good lines before the bad one.
        EXPECT_TRUE(read.postings.isEmpty());
        // Gives, for example, "Line:2) =>" followed by the line's text.
        const QString where = c.line > 0 ? u"Line:"_s + QString::number(c.line) + u") =>"_s + c.lineText : QString();
        EXPECT_EQ(read.message(), kRefused + where + c.tail);
    }
}

TEST(TextPostingFileTest, NumbersDatesAndKeysThatAreAccepted)
{
    struct Case
    {
        QString line;
        TextKeyKind kind;
        int64_t amount;
        int64_t quantity;
        const char* date;
        QString key;
    };
    // Price and quantity are each rounded down before they are multiplied: 99.9 × 2.5 becomes 99 ×
    // 2 = 198, and -0.5 becomes -1. A quantity of 0 is accepted and makes the amount 0. Dates may
    // use dashes, dots or slashes and a four-digit year, and come out as yy-MM-dd with zeros
    // filled in: 2024.2.29 gives 24-02-29.
    const Case cases[] = {
        {u"매출,105,500,06-09-20,품목,,2"_s, TextKeyKind::PayerNumber, 1000, 2, "06-09-20", u"105"_s},
        {u"매출,105,500,06-09-20,품목,,0"_s, TextKeyKind::PayerNumber, 0, 0, "06-09-20", u"105"_s},
        {u"수금,105,-300,2024.2.29"_s, TextKeyKind::PayerNumber, -300, 1, "24-02-29", u"105"_s},
        {u"매출,105,99.9,2024/12/31,품목,,2.5"_s, TextKeyKind::PayerNumber, 198, 2, "24-12-31", u"105"_s},
        {u"매출,105,-0.5,24-01-01"_s, TextKeyKind::PayerNumber, -1, 1, "24-01-01", u"105"_s},
        {u"매출,105,2147483647,24-01-01"_s, TextKeyKind::PayerNumber, 2147483647, 1, "24-01-01", u"105"_s},
        // external keys keep their spaces and may be empty (validation marks them)
        {u"매출, K-1 ,500,24-01-01"_s, TextKeyKind::ExternalKey, 500, 1, "24-01-01", u" K-1 "_s},
        {u"매출,,500,24-01-01"_s, TextKeyKind::ExternalKey, 500, 1, "24-01-01", QString()},
        // a tab inside the line stays with its field
        {u"매출,105,500,24-01-01,품목\t,,1"_s, TextKeyKind::PayerNumber, 500, 1, "24-01-01", u"105"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The spaces around each line must be dropped, or the last field would carry them. Those
        // inside, as in the key " K-1 ", have to stay.
        const TextPostingRead read = readText(u"  "_s + c.line + u"  \r\n"_s, c.kind);
        ASSERT_TRUE(read.ok()) << read.message().toStdString();
        ASSERT_EQ(read.postings.size(), 1);
        EXPECT_EQ(read.postings.at(0).amount, c.amount);
        EXPECT_EQ(read.postings.at(0).quantity, c.quantity);
        EXPECT_EQ(read.postings.at(0).signDate, QLatin1StringView(c.date));
        EXPECT_EQ(read.postings.at(0).key, c.key);
    }
    EXPECT_EQ(readText(u"매출,105,500,24-01-01,품목\t,,1"_s).postings.at(0).name, u"품목\t"_s);
}

TEST(TextPostingFileTest, BytesOutsideTheCodePageAndLateErrorsRefuseTheWholeFile)
{
    // The line is well formed apart from the two 0xFF bytes in its name field, so only they can
    // cause the refusal.
    const QByteArray bad = platform::Cp949::encode(u"매출,105,500,06-09-20,"_s) + QByteArray("\xff\xff,,1\r\n");
    EXPECT_EQ(ReadTextPostingFile(bad, kTitle, TextKeyKind::PayerNumber).refusal, TextRefusal::Format);

    QString text;
    for (int i = 1; i <= 300; ++i)
        text += (i == 250 ? u"매출,105,500,06-13-01"_s : u"매출,105,500,06-09-20"_s) + u"\r\n"_s;
    const TextPostingRead read = readText(text);
    EXPECT_EQ(read.refusal, TextRefusal::Format);
    EXPECT_EQ(read.lineNumber, 250);
    EXPECT_TRUE(read.postings.isEmpty());
    // letters in form B with the payer number: refused at the line, as in form A
    const TextPostingRead letters =
        ReadTextPostingFile(fixtureBytes(u"payer-letters.txt"_s), kTitle, TextKeyKind::PayerNumber);
    // The same bytes are accepted below as external keys, which shows that the key kind alone
    // causes this refusal.
    EXPECT_EQ(letters.refusal, TextRefusal::Numeric);
    EXPECT_EQ(letters.lineNumber, 2);
    EXPECT_TRUE(ReadTextPostingFile(fixtureBytes(u"payer-letters.txt"_s), kTitle, TextKeyKind::ExternalKey).ok());
}

TEST(TextPostingFileTest, FileNames)
{
    // The name ends at the first dot, not the last, so abc.2025.txt would give the same run name.
    EXPECT_EQ(textRunFileName(u"/data/in/abc.2024.txt"_s), u"abc"_s);
    EXPECT_EQ(textRunFileName(u"/data/in/9월분.TXT"_s), u"9월분"_s);
    // The extension is matched without regard to case.
    EXPECT_TRUE(isTextPostingFileName(u"/a/b.TxT"_s));
    EXPECT_FALSE(isTextPostingFileName(u"/a/b.csv"_s));
    EXPECT_FALSE(isTextPostingFileName(u"/a/btx"_s));
}

TEST(TextPostingFileTest, TheDemoFileReadsByPayerNumber)
{
    // tests/fixtures/../../db/demo: the file tools/run.sh puts under the data root
    QFile file(test::fixture(u"../../db/demo/textpost.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TextPostingRead read = ReadTextPostingFile(file.readAll(), kTitle, TextKeyKind::PayerNumber);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    // The count and the fourth amount belong to the demo file; whoever edits that file has to
    // adjust them here.
    EXPECT_EQ(read.postings.size(), 5);
    EXPECT_EQ(read.postings.at(3).amount, 15000);
}
