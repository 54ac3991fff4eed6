/*
 * Checks the URL encoders and HttpGetText, the call that fetches a server script's answer as text,
 * against a local HTTP peer. The peer is started once for the fixture's tests, and each of them
 * builds an address on its base, passes the fixture's settable clock and reads ok, status, text
 * and error from the returned ServerAnswer. The encoders are tested alone first, since the later
 * tests use them to put Hangul into queries. Time-outs come either from the call's own argument or
 * from a ScriptTimeoutOverride scope.
 */
#include "shared/ServerScript.h"

#include "support/Peers.h"
#include "support/TestContext.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using velto::shared::HttpGetText;
using velto::shared::kScriptTimeoutMs;
using velto::shared::scriptTimeoutMs;
using velto::shared::ScriptTimeoutOverride;
using velto::shared::ServerAnswer;
using velto::shared::UrlEncodeAnsi;
using velto::shared::UrlEncodeUtf8;

namespace {

TEST(UrlEncode, EncodesBytesOfEachCodePage)
{
    struct Case
    {
        QString input;
        QString ansi;
        QString utf8;
    };
    // The two columns differ only for 가, which is two bytes in CP949 (B0 A1) and three in UTF-8
    // (EA B0 80). A space becomes a plus, so a real plus must go out as %2B, and even the marks -
    // _ . * ~ are escaped.
    const Case cases[] = {
        {u"a b"_s, u"a+b"_s, u"a+b"_s},
        {u"가"_s, u"%B0%A1"_s, u"%EA%B0%80"_s},
        {u"1-2_3.4"_s, u"1%2D2%5F3%2E4"_s, u"1%2D2%5F3%2E4"_s},
        {u"\n"_s, u"%0A"_s, u"%0A"_s},
        {u"a&b=c"_s, u"a%26b%3Dc"_s, u"a%26b%3Dc"_s},
        {u"*~%+"_s, u"%2A%7E%25%2B"_s, u"%2A%7E%25%2B"_s},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlEncodeAnsi(c.input), c.ansi) << c.input.toStdString();
        EXPECT_EQ(UrlEncodeUtf8(c.input), c.utf8) << c.input.toStdString();
    }
}

class ServerScriptTest : public ::testing::Test
{
protected:
    // release() leaves the raw pointer as the only owner, so TearDownTestSuite has to delete it.
    // If the start gave no peer, deleting the null pointer does nothing.
    static void SetUpTestSuite() { s_peer = velto::test::Peer::startHttp().release(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    // A fatal failure in SetUp makes gtest skip the test body, so script() is not reached with a
    // null peer.
    void SetUp() override { ASSERT_NE(s_peer, nullptr); }

    // The query is joined on as it stands; callers encode the values themselves.
    static QString script(const QString& query) { return s_peer->baseUrl() + u"/dornkelt/cs_load/work.php?"_s + query; }

    static velto::test::Peer* s_peer;
    // gtest builds a new fixture object for each test, so a time set in one test does not carry
    // over to the next, unlike the static peer.
    velto::test::SettableClock m_clock;
};

velto::test::Peer* ServerScriptTest::s_peer = nullptr;

TEST_F(ServerScriptTest, AnswersAreTrimmedOfSpacesOnly)
{
    struct Case
    {
        QString query;
        QString text;
    };
    // A tab or line break at either end is part of the answer: "\t정상 " loses its last space but
    // keeps its tab.
    const Case cases[] = {
        {u"say="_s + UrlEncodeAnsi(u"  처리완료  "_s), u"처리완료"_s},
        {u"say="_s + UrlEncodeAnsi(u"처리완료\n"_s), u"처리완료\n"_s},
        {u"say="_s + UrlEncodeAnsi(u"\t정상 "_s), u"\t정상"_s},
        {u"say="_s, QString()},
    };
    for (const Case& c : cases) {
        const ServerAnswer a = HttpGetText(m_clock, script(c.query));
        EXPECT_TRUE(a.ok) << c.query.toStdString() << ": " << a.error.toStdString();
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.text, c.text) << c.query.toStdString();
        EXPECT_TRUE(a.error.isEmpty());
    }
}

TEST_F(ServerScriptTest, LongHangulAnswerComesBackWhole)
{
    // 3 bytes of ASCII then Hangul: the 1000-byte pieces of the old reader
    // would split a character; the answer must not show it.
    const QString unit = u"a가나다라마"_s;
    // In CP949 the unit is 11 bytes, one for the letter and two for each of five syllables, so the
    // answer is 4400 bytes. Byte 1000 falls after 90 units and 10 bytes, in the middle of 마.
    const ServerAnswer a = HttpGetText(m_clock, script(u"say="_s + UrlEncodeAnsi(unit) + u"&repeat=400"_s));
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_EQ(a.text, unit.repeated(400));
}

TEST_F(ServerScriptTest, TransportFailureIsToldApartFromAnEmptyAnswer)
{
    const ServerAnswer empty = HttpGetText(m_clock, script(u"say="_s));
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.text.isEmpty());

    // No HTTP response arrives from a port without a listener, so status stays 0 and only error
    // tells what happened.
    const ServerAnswer refused =
        HttpGetText(m_clock, u"http://127.0.0.1:"_s + QString::number(velto::test::unusedPort())
                                 + u"/dornkelt/cs_load/work.php?x=1"_s);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);
    EXPECT_TRUE(refused.text.isEmpty());
    EXPECT_FALSE(refused.error.isEmpty());

    const ServerAnswer nothing = HttpGetText(m_clock, QString());
    EXPECT_FALSE(nothing.ok);
    EXPECT_TRUE(nothing.text.isEmpty());
}

TEST_F(ServerScriptTest, ErrorPageAndCutAnswerKeepTheirTextButFail)
{
    // The body of an error page is still decoded, so a caller has to test ok before taking text as
    // a result.
    const ServerAnswer page = HttpGetText(m_clock, script(u"status=500&say="_s + UrlEncodeAnsi(u"서버 오류"_s)));
    EXPECT_FALSE(page.ok);
    EXPECT_EQ(page.status, 500);
    EXPECT_EQ(page.text, u"서버 오류"_s);
    EXPECT_FALSE(page.error.isEmpty());

    const ServerAnswer cut = HttpGetText(m_clock, script(u"cut=1&say="_s + UrlEncodeAnsi(u"처리"_s)));
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.text, u"처리"_s);
}

TEST_F(ServerScriptTest, SlowScriptTimesOut)
{
    // The third argument is this call's own time-out in milliseconds, set shorter than the delay
    // asked of the script.
    const ServerAnswer a = HttpGetText(m_clock, script(u"delay=4"_s), 1000);
    EXPECT_FALSE(a.ok);
    EXPECT_FALSE(a.error.isEmpty());
}

// A test's scope shortens the time-out of every call without one of its own, and only while it lasts.
TEST_F(ServerScriptTest, ATestsScopeShortensTheTimeOutOfCallsWithoutTheirOwn)
{
    EXPECT_EQ(scriptTimeoutMs(), kScriptTimeoutMs);
    {
        const ScriptTimeoutOverride shortWait(1000);
        EXPECT_EQ(scriptTimeoutMs(), 1000);
        QElapsedTimer waited;
        waited.start();
        const ServerAnswer a = HttpGetText(m_clock, script(u"delay=4"_s));
        EXPECT_TRUE(a.unknown()) << a.error.toStdString();
        // The bound leaves 2500 ms of slack over the scope's 1000 ms for a slow machine.
        EXPECT_LT(waited.elapsed(), 3500) << "the call waited past the scope's time-out";
        {
            // Scopes nest: the end of this one brings back 1000, not the default, and the end of
            // the outer one brings back kScriptTimeoutMs.
            const ScriptTimeoutOverride shorter(500);
            EXPECT_EQ(scriptTimeoutMs(), 500);
        }
        EXPECT_EQ(scriptTimeoutMs(), 1000) << "the scope before it is back";
    }
    EXPECT_EQ(scriptTimeoutMs(), kScriptTimeoutMs);
}

TEST_F(ServerScriptTest, TimeStampOfThePcClockIsAppended)
{
    // A fixed clock lets the whole answer be compared: 3 February 2026, 14:05:09 becomes
    // 260203140509, two digits for each part from the year to the second.
    m_clock.set(QDateTime(QDate(2026, 2, 3), QTime(14, 5, 9)));
    const ServerAnswer a = HttpGetText(m_clock, s_peer->baseUrl() + u"/dornkelt/cs_load/echo.php?loginuserid=kelt_7"_s);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.text, u"loginuserid=kelt_7&real=260203140509"_s);
    // An address without a query gets one.
    const ServerAnswer bare = HttpGetText(m_clock, s_peer->baseUrl() + u"/dornkelt/cs_load/echo.php"_s);
    EXPECT_EQ(bare.text, u"real=260203140509"_s);
}

TEST_F(ServerScriptTest, EncodedValuesReachTheScriptUnchanged)
{
    // Left unencoded, the ampersand would end the value and pass the rest on as a second
    // parameter.
    const QString value = u"홍 길동 & co=1"_s;
    const ServerAnswer ansi =
        HttpGetText(m_clock, s_peer->baseUrl() + u"/dornkelt/cs_load/value.php?value="_s + UrlEncodeAnsi(value));
    EXPECT_EQ(ansi.text, value);
    // The UTF-8 form goes to a script of its own, because the receiver must decode with the code
    // page the sender used.
    const ServerAnswer utf8 =
        HttpGetText(m_clock, s_peer->baseUrl() + u"/dornkelt/cs_load/value_utf8.php?value="_s + UrlEncodeUtf8(value));
    EXPECT_EQ(utf8.text, value);
    // An address holding Hangul as it stands goes out as its CP949 bytes.
    const ServerAnswer raw = HttpGetText(m_clock, s_peer->baseUrl() + u"/dornkelt/cs_load/value.php?value=가나"_s);
    EXPECT_TRUE(raw.ok);
    EXPECT_EQ(raw.text, u"가나"_s);
}

TEST_F(ServerScriptTest, PublicAddressPage)
{
    const ServerAnswer a = HttpGetText(m_clock, s_peer->baseUrl() + u"/dornkelt/cs_load/ipcheck.php?ipchk=veltocms"_s);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.text, u"127.0.0.1"_s);
}

} // namespace
