#include "platform/Cp949.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::platform;

TEST(Cp949, HangulRoundTripAndUnencodableCharacters)
{
    const QString text = u"가나다 ABC 123 홍길동"_s;
    const QByteArray bytes = Cp949::encode(text);
    EXPECT_EQ(bytes, QByteArray("\xb0\xa1\xb3\xaa\xb4\xd9 ABC 123 \xc8\xab\xb1\xe6\xb5\xbf"));
    EXPECT_EQ(Cp949::decode(bytes), text);

    // A syllable outside KS X 1001 is still CP949 (the extended area).
    EXPECT_EQ(Cp949::decode(Cp949::encode(u"똠방각하 펲"_s)), u"똠방각하 펲"_s);

    struct Case
    {
        QString text;
        QByteArray expected;
    };
    const Case cases[] = {
        {u"a\U0001F600b"_s, "a?b"},               // one "?" for a character outside the BMP
        {u"\u0E01"_s, "?"},                       // Thai
        {u"x"_s + QChar(0xD800) + u"A"_s, "x?A"}, // a lone high surrogate eats nothing after it
        {QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(Cp949::encode(c.text), c.expected);
    }
    EXPECT_EQ(Cp949::decode(QByteArray("A\xff"
                                       "B")),
              u"A\uFFFDB"_s);
}
