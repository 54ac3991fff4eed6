#include "shared/ServerScript.h"

#include "platform/Cp949.h"
#include "platform/EventTurns.h"
#include "platform/NetClient.h"
#include "platform/StepMarker.h"
#include "core/Clock.h"
#include "core/Text.h"
#include "shared/FormHelpers.h"

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

void letEventsRun()
{
    platform::eventturns::take();
}

QString encodeBytes(const QByteArray& bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            out += QLatin1Char(static_cast<char>(b));
        } else if (b == ' ') {
            out += u'+';
        } else {
            out += u'%';
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 0x0F]);
        }
    }
    return out;
}

// The address goes out as CP949 text. A byte that may not stand in an
// address (a space, a control byte, a CP949 lead byte from an unencoded
// caller) is sent percent-encoded: the server reads the same bytes.
QByteArray addressBytes(const QString& url)
{
    const QByteArray raw = platform::Cp949::encode(url);
    QByteArray out;
    out.reserve(raw.size());
    for (char ch : raw) {
        const auto b = static_cast<unsigned char>(ch);
        if (b <= 0x20 || b >= 0x7F || b == '"' || b == '<' || b == '>' || b == '\\' || b == '^' || b == '`' || b == '{'
            || b == '|' || b == '}') {
            out += '%';
            out += QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        } else {
            out += ch;
        }
    }
    return out;
}

// The program runs its calls on one thread; only tests change it.
int g_scriptTimeoutMs = kScriptTimeoutMs;

} // namespace

int scriptTimeoutMs()
{
    return g_scriptTimeoutMs;
}

ScriptTimeoutOverride::ScriptTimeoutOverride(int timeoutMs) : m_previous(g_scriptTimeoutMs)
{
    g_scriptTimeoutMs = timeoutMs;
}

ScriptTimeoutOverride::~ScriptTimeoutOverride()
{
    g_scriptTimeoutMs = m_previous;
}

ServerAnswer HttpGetText(const core::Clock& clock, const QString& url)
{
    return HttpGetText(clock, url, scriptTimeoutMs());
}

ServerAnswer HttpGetText(const core::Clock& clock, const QString& url, int timeoutMs)
{
    ServerAnswer answer;
    if (url.isEmpty()) {
        answer.error = u"no address"_s;
        return answer;
    }
    // A call from inside a running step's wait would work on what the step
    // has staged and not yet read back: nothing goes out.
    if (platform::StepMarker::insideRunningStep()) {
        answer.error = platform::StepMarker::refusalText();
        return answer;
    }
    letEventsRun();
    const QString stamp = clock.pcNow().toString(u"yyMMddHHmmss"_s);
    const QString full = url + (url.contains(u'?') ? u"&real="_s : u"?real="_s) + stamp;

    const platform::HttpResult r = platform::NetClient::httpGet(
        addressBytes(full), QByteArrayLiteral("Web Setting DbUpdate"), timeoutMs, [](qint64) { letEventsRun(); });
    answer.ok = r.outcome == CallOutcome::Answered;
    answer.mayHaveRun = r.outcome == CallOutcome::Unknown;
    answer.status = r.status;
    answer.error = r.error;
    answer.text = scriptAnswerText(r.body);
    return answer;
}

CallOutcome ServerAnswer::outcome() const
{
    if (ok)
        return CallOutcome::Answered;
    return mayHaveRun ? CallOutcome::Unknown : CallOutcome::NotReached;
}

ServerAnswer& ServerAnswer::requireText()
{
    if (ok && text.isEmpty()) {
        ok = false;
        mayHaveRun = true;
        error = u"empty answer"_s;
    }
    return *this;
}

QString scriptAnswerText(const QByteArray& body)
{
    // Decoded as a whole, so no character is broken where the pieces arrived.
    // Only the space character: a line break or a tab at either end belongs to the answer.
    return core::trimSpaces(platform::Cp949::decode(body));
}

QString UrlEncodeAnsi(const QString& text)
{
    return encodeBytes(platform::Cp949::encode(text));
}

QString UrlEncodeUtf8(const QString& text)
{
    return encodeBytes(text.toUtf8());
}

} // namespace velto::shared
