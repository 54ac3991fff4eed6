/*
 * Checks how bill lines are cleaned and how the preview address is built from them. Cleaning swaps
 * quotes, ampersands and line breaks for other characters or a marker; the address then carries
 * each line URL-encoded as UTF-8.
 */
#include "shared/TitleDialogs.h"

#include "platform/InstallSettings.h"
#include "shared/OperatorPages.h"
#include "shared/ServerScript.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// The bill lines cleaned for storing and sending.
TEST(BillLines, CleaningForStoringAndSending)
{
    // An empty text becomes one space. \r\n gives a single marker, as a lone \r or \n does, so a
    // Windows line break does not count twice.
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {u""_s, u" "_s},
        {u" "_s, u" "_s},
        {u"고객's \"VIP\" & 가족"_s, u"고객’s ”VIP” ＆ 가족"_s},
        {u"첫줄\r\n둘째줄"_s, u"첫줄[줄넘김]둘째줄"_s},
        {u"첫줄\n둘째줄\n"_s, u"첫줄[줄넘김]둘째줄[줄넘김]"_s},
        {u"a\rb"_s, u"a[줄넘김]b"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shared::cleanBillText(c.text), c.expected) << c.text.toStdString();
}

TEST(BillLines, PreviewAddressEncodesEveryValue)
{
    platform::InstallSettings install;
    install.webBase = u"https://web.test"_s;

    const QStringList lines = {u"이용요금"_s, u"A’B ＆ C"_s, u"x[줄넘김]y"_s, u" "_s};
    const QString url = shared::billPreviewUrl(install, 1234, QDate(2024, 3, 9), lines);
    // msg1 is the month of the date, without its day; the four lines follow as msg2 to msg5.
    EXPECT_EQ(url, u"https://web.test/dornkelt/cashmail/startopenset.php?mycode=1234&msg1="_s
                       + shared::UrlEncodeUtf8(u"2024년 03월"_s) + u"&msg2="_s + shared::UrlEncodeUtf8(lines[0])
                       + u"&msg3="_s + shared::UrlEncodeUtf8(lines[1]) + u"&msg4="_s + shared::UrlEncodeUtf8(lines[2])
                       + u"&msg5=+"_s);
    // Nothing of the lines can break the address apart.
    EXPECT_EQ(url.count(u'&'), 5);
    EXPECT_EQ(url.count(u'?'), 1);
    EXPECT_FALSE(url.contains(u' '));
}

} // namespace
