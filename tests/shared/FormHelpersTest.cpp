/*
 * Pins down the small helpers behind the forms: text checks, encodings, number formats, page
 * addresses and the start folder of the picker. They are mostly plain functions tested with tables
 * of input and expected result. The e-mail check is the exception, since it may ask the user;
 * there a recorder stands in for the message box, gives the scripted answers and keeps what was
 * shown.
 */
#include "shared/FormHelpers.h"

#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "shared/OperatorPages.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

const QString kSpecialQuestion = u"특수문자(&,% 등) 또는 한글이 포함되어 있습니다. \n"
                                 u"메일발송서비스 이용시 제외될수 있습니다.\n\n무시하고 진행 하시겠습니까?"_s;

TEST(FormHelpers, IsAlphanumeric)
{
    // Blank text is refused along with spaces, hyphens, underscores and Hangul, so letters must be
    // limited to the Latin ones and not taken from Unicode's wider class.
    const struct
    {
        QString text;
        bool expected;
    } cases[] = {
        {u""_s, false},       {u"   "_s, false},  {u"ab cd"_s, false},    {u"ab-cd"_s, false}, {u"가나다"_s, false},
        {u"abc1가"_s, false}, {u" abc"_s, false}, {u"Abc123xYZ"_s, true}, {u"7"_s, true},      {u"abc_1"_s, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shared::IsAlphanumeric(c.text), c.expected) << c.text.toStdString();
}

TEST(FormHelpers, CheckEmailAddressWithoutQuestion)
{
    test::MessageRecorder messages;
    const platform::MessageBox boxes(messages);
    const struct
    {
        QString text;
        int16_t expected;
    } cases[] = {
        {u""_s, 1},
        {u"   "_s, 1},
        {u"a@b@c.com"_s, 1}, // two "@", even with special characters never asked
        {u"a_b@c@d.com"_s, 1},
        {u"abc@domain"_s, 1},    // no dot
        {u"a.b.c@d.e.f.g"_s, 1}, // five dots
        {u"a.b.c@d.e.f"_s, 1},   // four dots
        {u"abc@domain.com"_s, 0},
        {u"a-b.c@mail.co.kr"_s, 0}, // three dots, a hyphen is no special character
        {u"abc.def@x.y.z"_s, 0},    // three dots
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shared::CheckEmailAddress(boxes, c.text), c.expected) << c.text.toStdString();
    }
    // The second row with two "@" contains an underscore, which would raise the question by
    // itself. An empty recorder proves that the "@" count is checked first.
    EXPECT_TRUE(messages.entries().isEmpty());
}

TEST(FormHelpers, CheckEmailAddressAsksAboutSpecialCharacters)
{
    test::MessageRecorder messages;
    const platform::MessageBox boxes(messages);
    // Yes goes on to the dot count; No refuses at once.
    messages.answerYes();
    // The underscore triggers the question; the two dots then pass the count.
    EXPECT_EQ(shared::CheckEmailAddress(boxes, u"my_name@mail.co.kr"_s), shared::EmailAcceptable);
    messages.answerNo();
    EXPECT_EQ(shared::CheckEmailAddress(boxes, u"my_name@mail.co.kr"_s), shared::EmailRefused);
    // The question comes before the dot count: a Yes may still end malformed.
    messages.answerYes();
    // Hangul triggers the same question, and without any dot the address ends as malformed
    // although the user agreed.
    EXPECT_EQ(shared::CheckEmailAddress(boxes, u"홍길동@mail"_s), shared::EmailMalformed);

    ASSERT_EQ(messages.entries().size(), 3);
    for (const auto& e : messages.entries()) {
        EXPECT_EQ(e.title, u"확인"_s);
        EXPECT_EQ(e.text, kSpecialQuestion);
        EXPECT_EQ(e.buttons, platform::Buttons::YesNo);
    }
    // No scripted answer is left over, so each of the three calls asked exactly once.
    EXPECT_EQ(messages.unansweredScript(), 0);
}

TEST(FormHelpers, Base64EncodeBytes)
{
    // One, two and three bytes cover both paddings and none. The binary row gives its length
    // explicitly because a zero byte would otherwise end the literal, and its "/" shows the
    // standard alphabet, not the URL one.
    const struct
    {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {QByteArray(), u""_s},
        {QByteArray("M"), u"TQ=="_s},
        {QByteArray("Ma"), u"TWE="_s},
        {QByteArray("Man"), u"TWFu"_s},
        {QByteArray("\xff\xfe\x00\x01", 4), u"//4AAQ=="_s},
        // Long input stays on one line.
        {QByteArray(100, 'a'), QString::fromLatin1(QByteArray(100, 'a').toBase64())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shared::Base64EncodeBytes(c.bytes), c.expected);
    // 100 bytes become 136 characters, beyond the 76 at which MIME encoders break lines.
    EXPECT_FALSE(shared::Base64EncodeBytes(QByteArray(100, 'a')).contains(u'\n'));
}

TEST(FormHelpers, FormatThousandsAndSums)
{
    // The smallest 64-bit value has no positive counterpart, so a formatter that simply negated it
    // would overflow.
    const struct
    {
        int64_t value;
        QString expected;
    } numbers[] = {
        {0, u"0"_s},
        {999, u"999"_s},
        {1000, u"1,000"_s},
        {1234567, u"1,234,567"_s},
        {-1234, u"-1,234"_s},
        {std::numeric_limits<int64_t>::max(), u"9,223,372,036,854,775,807"_s},
        {std::numeric_limits<int64_t>::min(), u"-9,223,372,036,854,775,808"_s},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(shared::formatThousands(c.value), c.expected);

    // A missing or negative sum shows as 0, while a number held as text is still read and grouped.
    EXPECT_EQ(shared::formatSum(QVariant()), u"0"_s);
    EXPECT_EQ(shared::formatSum(QVariant(qlonglong(0))), u"0"_s);
    EXPECT_EQ(shared::formatSum(QVariant(qlonglong(-5000))), u"0"_s);
    EXPECT_EQ(shared::formatSum(QVariant(qlonglong(1250000))), u"1,250,000"_s);
    EXPECT_EQ(shared::formatSum(QVariant(u"12000"_s)), u"12,000"_s);
}

TEST(FormHelpers, BusinessNumberReachesThePageAsDigits)
{
    platform::InstallSettings install;
    install.webBase = u"https://web.test"_s;

    // Each separator style must shrink to the same ten digits, because the page address takes them
    // as they are, without any escaping of its own to be seen here.
    for (const QString& entered : {u"123-45-67890"_s, u"123.45.67890"_s, u"123,45/67890"_s, u"1234567890"_s}) {
        const QString digits = shared::businessNumberDigits(entered);
        EXPECT_EQ(digits, u"1234567890"_s) << entered.toStdString();
        EXPECT_EQ(shared::businessNumberPageUrl(install, digits),
                  u"https://web.test/dornkelt/cs_load/hometaxapi_chkcomnum_get.php?comnum=1234567890"_s);
    }
    EXPECT_EQ(shared::postcodePageUrl(install), u"https://web.test/dornkelt/etc_load/daum_postcode_iframe.php"_s);
}

TEST(FormHelpers, folderPickerStart)
{
    platform::InstallSettings install;
    install.dataRoot = u"/srv/velto"_s;
    const QString root = platform::dataRoot(install);
    // The root gains a trailing slash, and the picker's results below follow the same form.
    EXPECT_EQ(root, u"/srv/velto/"_s);
    EXPECT_EQ(shared::folderPickerStart(u""_s, root), root);
    EXPECT_EQ(shared::folderPickerStart(u"   "_s, root), root);
    // Outer blanks are cut and one slash is added; the next case already ends in a slash and must
    // not get a second.
    EXPECT_EQ(shared::folderPickerStart(u" /home/user/backup "_s, root), u"/home/user/backup/"_s);
    EXPECT_EQ(shared::folderPickerStart(u"/home/user/backup/"_s, root), u"/home/user/backup/"_s);
}

TEST(FormHelpers, FormFieldsAreUrlEncodedInTheirOrder)
{
    // A space becomes "%20" and not "+", and a real "+" becomes "%2B", so the two stay distinct.
    // Names are encoded like values, in UTF-8, and an empty value keeps its "=".
    const struct
    {
        QList<std::pair<QString, QString>> fields;
        QByteArray body;
    } cases[] = {
        {{}, ""},
        {{{u"login_id"_s, u"kim 01"_s}}, "login_id=kim%2001"},
        // Separators inside a value cannot start another field.
        {{{u"pw"_s, u"a&b=c+d"_s}, {u"usepage"_s, u"sub410"_s}}, "pw=a%26b%3Dc%2Bd&usepage=sub410"},
        {{{u"이름"_s, u"홍"_s}, {u"empty"_s, {}}}, "%EC%9D%B4%EB%A6%84=%ED%99%8D&empty="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shared::formUrlEncoded(c.fields), c.body) << c.body.toStdString();
}

} // namespace
