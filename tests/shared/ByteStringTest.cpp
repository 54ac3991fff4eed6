#include "shared/ByteString.h"

#include "platform/Cp949.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;
using velto::platform::Cp949;
using namespace velto::shared;

// Readable failures: texts print as UTF-8, bytes as hex. Declared again in the
// other test files of this program, defined here once.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << bytes.toHex(' ').toStdString();
}

namespace {

// Raw iconv, one call per input, with the replacement the program has always
// used for a bad byte (U+FFFD, then go on at the next byte): what the lookup
// tables must reproduce exactly. One pair is left out: glibc reports A2 E8 (a
// sign added to the code page later, which it does not know) as bad after
// consuming both bytes, so it cannot serve as the reference there.
constexpr unsigned char OddLead = 0xA2;
constexpr unsigned char OddTrail = 0xE8;

QString iconvDecode(const QByteArray& bytes)
{
    const iconv_t cd = iconv_open("UTF-16LE", "CP949");
    std::vector<char16_t> out(static_cast<std::size_t>(bytes.size()) + 1);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* dst = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1) || inLeft == 0)
            break;
        ++in;
        --inLeft;
        const char16_t repl = 0xFFFD;
        std::memcpy(dst, &repl, 2);
        dst += 2;
        outLeft -= 2;
    }
    iconv_close(cd);
    return QString(reinterpret_cast<const QChar*>(out.data()), (dst - reinterpret_cast<char*>(out.data())) / 2);
}

QByteArray iconvEncodeOne(char16_t unit)
{
    const iconv_t cd = iconv_open("CP949", "UTF-16LE");
    char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    char out[8];
    char* src = in;
    char* dst = out;
    size_t inLeft = 2;
    size_t outLeft = sizeof out;
    const size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    return r == static_cast<size_t>(-1) ? QByteArray("?") : QByteArray(out, dst - out);
}

} // namespace

TEST(Cp949Tables, DecodeEveryPairAsIconvDoes)
{
    QByteArray all;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            if (lead == OddLead && trail == OddTrail)
                continue;
            // Each pair behind an ASCII byte, so a bad pair cannot swallow its neighbour.
            const QByteArray pair("A");
            const QByteArray bytes = pair + char(lead) + char(trail);
            ASSERT_EQ(Cp949::decode(bytes), iconvDecode(bytes)) << std::hex << lead << ' ' << trail;
            all += bytes;
        }
    }
    EXPECT_EQ(Cp949::decode(all), iconvDecode(all));
    // The odd pair: two bad bytes, and the byte after it is not lost.
    EXPECT_EQ(Cp949::decode(QByteArray("\xA2\xE8"
                                       "B")),
              u"\uFFFD\uFFFDB"_s);
}

TEST(Cp949Tables, DecodeRandomBytesAsIconvDoes)
{
    QRandomGenerator random(949);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(64, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random.bounded(256));
        for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) == OddLead && static_cast<unsigned char>(bytes[i + 1]) == OddTrail)
                bytes[i + 1] = ' ';
        }
        ASSERT_EQ(Cp949::decode(bytes), iconvDecode(bytes)) << bytes.toHex().constData();
    }
}

TEST(Cp949Tables, EncodeEveryBmpCharacterAsIconvDoes)
{
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const auto unit = static_cast<char16_t>(u);
        const QString text = QChar(unit);
        const QByteArray expected = iconvEncodeOne(unit);
        ASSERT_EQ(Cp949::encode(text), expected) << std::hex << int(u);
        ASSERT_EQ(Cp949::encodedSize(text), expected.size());
    }
    // A character outside the BMP is one "?", not two.
    EXPECT_EQ(Cp949::encode(u"A😀B"_s), QByteArray("A?B"));
    EXPECT_EQ(Cp949::encode(u"홍길동"_s), QByteArray("\xC8\xAB\xB1\xE6\xB5\xBF"));
}

TEST(ByteMid, CutsByBytePosition)
{
    struct Case
    {
        QString text;
        int start;
        int length;
        QString expected;
    };
    const Case cases[] = {
        {u"홍길동"_s, 3, 4, u"길동"_s},
        {u"ABC"_s, 5, 1, u""_s},
        {u"ABC"_s, 4, 1, u""_s},
        {u"ABC"_s, 2, 10, u"BC"_s},
        {u"ABC"_s, 1, 0, u""_s},
        {u""_s, 1, 5, u""_s},
        {u"A\0B"_s, 1, 3, u"A B"_s},
        {u"A😀B"_s, 2, 2, u"?B"_s}, // outside the code page: one "?", as it would be written
        {u"가A나"_s, 3, 1, u"A"_s},
        // A window that splits a two-byte character keeps a space for the half byte.
        {u"홍길동"_s, 2, 4, u" 길 "_s},
        {u"홍길동"_s, 1, 3, u"홍 "_s},
        {u"홍길동"_s, 6, 1, u" "_s},
        {u"가A"_s, 2, 2, u" A"_s},
        {u"A홍B"_s, 2, 1, u" "_s},
        // Trail bytes in the letter range must not be taken for characters of their own.
        {u"갂A"_s, 2, 2, u" A"_s},
    };
    for (const Case& c : cases) {
        const auto r = ByteMid(c.text, c.start, c.length);
        ASSERT_TRUE(r.ok()) << qPrintable(c.text);
        EXPECT_EQ(*r, c.expected) << qPrintable(c.text) << ' ' << c.start << ' ' << c.length;
    }
}

TEST(ByteMid, RefusesStartBelowOneAndNegativeLength)
{
    for (const auto& [start, length] : {std::pair{0, 1}, {-1, 1}, {1, -1}, {-32768, -32768}}) {
        const auto r = ByteMid(u"ABC"_s, start, length);
        EXPECT_FALSE(r.ok()) << start << ' ' << length;
        EXPECT_FALSE(r.error().isEmpty());
    }
}

TEST(ByteMid, EveryWindowKeepsItsWidthWithoutNulOrReplacement)
{
    const QString text = u"홍길동 ABC\0가나다123 😀한글A€"_s;
    const qsizetype size = ByteLength(text);
    for (int start = 1; start <= size + 1; ++start) {
        for (int length = 0; length <= size + 1; ++length) {
            const QString cut = ByteMid(text, start, length).value();
            const qsizetype taken = std::clamp<qsizetype>(size - start + 1, 0, length);
            EXPECT_EQ(ByteLength(cut), taken) << start << ' ' << length;
            EXPECT_FALSE(cut.contains(QChar(0)));
            EXPECT_FALSE(cut.contains(QChar(0xFFFD)));
            // The same as cutting the encoded bytes.
            EXPECT_EQ(cut, FieldOf(Cp949::encode(text), start, length)) << start << ' ' << length;
        }
    }
}

TEST(ByteLen, CountsCp949Bytes)
{
    EXPECT_EQ(ByteLen(u"가A"_s).value(), 3);
    EXPECT_EQ(ByteLen(u""_s).value(), 0);
    EXPECT_EQ(ByteLen(u"홍길동 ABC 123"_s).value(), 14);
    EXPECT_EQ(ByteLen(u"漢字"_s).value(), 4);
    EXPECT_EQ(ByteLen(u"😀"_s).value(), 1); // written as "?"
}

TEST(ByteLen, FailsPastSixteenBitsWhereByteLengthGoesOn)
{
    const QString fits = QString(16383, u'가') + u'A';
    EXPECT_EQ(ByteLen(fits).value(), 32767);
    const QString over = QString(16384, u'가');
    EXPECT_FALSE(ByteLen(over).ok());
    EXPECT_EQ(ByteLength(over), 32768);
    EXPECT_EQ(ByteLength(QString(40000, u'A')), 40000);
}

TEST(FieldOf, CutsRawRecordBytes)
{
    const QByteArray record = "R001" + Cp949::encode(u"홍길동"_s) + QByteArray("  ") + QByteArray(1, '\0') + "123";
    struct Case
    {
        int start;
        int length;
        QString expected;
    };
    const Case cases[] = {
        {1, 4, u"R001"_s}, {5, 6, u"홍길동"_s},  {7, 2, u"길"_s},   {6, 2, u"  "_s}, {6, 3, u" 길"_s},
        {5, 3, u"홍 "_s},  {11, 6, u"   123"_s}, {15, 10, u"23"_s}, {17, 1, u""_s},  {100, 3, u""_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldOf(record, c.start, c.length), c.expected) << c.start << ' ' << c.length;
}

TEST(FieldOf, BadBytesInTheFileStayVisible)
{
    // Not a cut but damage: the reader shows it rather than hiding it as blanks.
    EXPECT_EQ(FieldOf(QByteArray("A\xFF"
                                 "B"),
                      1, 3),
              u"A\uFFFDB"_s);
}

TEST(FieldOf, ALeadByteCutOffGivesASpaceAtTheWindowAndAtTheEnd)
{
    // "홍" is B1 AB in CP949: its lead byte alone, whether the window or the
    // data ends after it, is half a character and shows as a space.
    const QByteArray hong("AB\xB1\xAB");
    EXPECT_EQ(FieldOf(hong, 1, 3), u"AB "_s) << "trail past the window";
    EXPECT_EQ(FieldOf(hong.left(3), 1, 3), u"AB "_s) << "trail past the end of the data";
    EXPECT_EQ(FieldOf(hong.left(3), 3, 5), u" "_s);
    // A byte that begins no character stays visible as damage.
    EXPECT_EQ(FieldOf(QByteArray("AB\x80"), 1, 3), u"AB\uFFFD"_s);
}

TEST(ByteLeft, PadsOrCutsToExactWidth)
{
    struct Case
    {
        QString text;
        int width;
        QByteArray expected;
    };
    const Case cases[] = {
        {u"AB"_s, 5, "AB   "},
        {u"ABCDEF"_s, 4, "ABCD"},
        {u"홍길동"_s, 6, "\xC8\xAB\xB1\xE6\xB5\xBF"},
        {u"홍길동"_s, 8, "\xC8\xAB\xB1\xE6\xB5\xBF  "},
        {u"홍길동"_s, 5, "\xC8\xAB\xB1\xE6 "},
        {u"A홍"_s, 2, "A "},
        {u""_s, 3, "   "},
        {u"AB"_s, 0, ""},
    };
    for (const Case& c : cases) {
        const QByteArray got = ByteLeft(c.text, c.width);
        EXPECT_EQ(got, c.expected) << qPrintable(c.text) << ' ' << c.width;
        EXPECT_EQ(got.size(), std::max(0, c.width));
    }
}

TEST(ZeroPad, RightAlignsDigitsAndNeverCuts)
{
    EXPECT_EQ(ZeroPad(3, 8).value(), QByteArray("00000003"));
    EXPECT_EQ(ZeroPad(0, 8).value(), QByteArray("00000000"));
    EXPECT_EQ(ZeroPad(38500, 13).value(), QByteArray("0000000038500"));
    EXPECT_EQ(ZeroPad(99999999, 8).value(), QByteArray("99999999"));
    EXPECT_EQ(ZeroPad(9999999999999LL, 13).value(), QByteArray("9999999999999"));
    EXPECT_FALSE(ZeroPad(100000000, 8).ok());
    EXPECT_FALSE(ZeroPad(-1, 8).ok());
}
