#pragma once

#include "platform/NetClient.h"

#include <QByteArray>
#include <QString>

namespace velto::core {
class Clock;
} // namespace velto::core

namespace velto::shared {

using platform::CallOutcome;

// The answer of one server-script call, in one of three outcomes. Not
// reached: nothing went out, or the server refused the request itself (4xx);
// the script did nothing, and the step may undo what it handed over.
// Answered: a complete 2xx answer; its text is judged as the script's word.
// Unknown: the request went out and no complete answer came back (time-out,
// reset, dropped or cut-off answer, 5xx, or an empty body where the script
// always writes one); the script may have run, so the step holds what it
// handed over and never calls again until that is settled. text holds
// whatever body arrived, an error page or a cut-off body included.
struct ServerAnswer
{
    bool ok = false; // answered: a complete answer with a 2xx status
    int status = 0;  // HTTP status, 0 when none arrived
    QString text;    // the body decoded from CP949, without leading and trailing spaces
    QString error;   // what went wrong, for the caller's message; empty when ok
    // Not ok, and the request went out: the outcome is unknown, the script may have run.
    bool mayHaveRun = false;

    CallOutcome outcome() const;
    bool answered() const { return ok; }
    bool notReached() const { return !ok && !mayHaveRun; }
    bool unknown() const { return !ok && mayHaveRun; }

    // For a script that always writes an answer: an empty body after a
    // complete answer is no answer, and its outcome becomes unknown.
    ServerAnswer& requireText();
};

// Every script may run this long before its answer is given up: an hour.
inline constexpr int kScriptTimeoutMs = 3600000;

// How long a call without a time-out of its own waits: kScriptTimeoutMs,
// unless a ScriptTimeoutOverride is alive.
int scriptTimeoutMs();

// For tests only: while it lives, a call without a time-out of its own gives
// up after timeoutMs, so that a test can wait out a silent script in seconds.
// The one before it comes back when it goes.
class ScriptTimeoutOverride final
{
public:
    explicit ScriptTimeoutOverride(int timeoutMs);
    ~ScriptTimeoutOverride();
    ScriptTimeoutOverride(const ScriptTimeoutOverride&) = delete;
    ScriptTimeoutOverride& operator=(const ScriptTimeoutOverride&) = delete;

private:
    int m_previous;
};

// One plain GET of a script on the operator's servers. url is the caller's
// base address, path and query (values already encoded); a time stamp
// "real=yymmddhhmmss" of the PC's clock is appended. Waits scriptTimeoutMs()
// for a silent script. Blocks until the answer
// is complete, letting pending window events run meanwhile. An empty url sends nothing;
// nor does a call made inside a running step's wait (platform::StepMarker), whose
// error is the step refusal's text.
ServerAnswer HttpGetText(const core::Clock& clock, const QString& url);

// The same with a shorter time-out than the hour every script is allowed.
ServerAnswer HttpGetText(const core::Clock& clock, const QString& url, int timeoutMs);

// The answer's text of a body as it arrived: decoded from CP949, without
// leading and trailing spaces.
QString scriptAnswerText(const QByteArray& body);

// Query values: letters and digits stay, a space becomes "+", every other byte "%XX".
QString UrlEncodeAnsi(const QString& text); // over the CP949 bytes
QString UrlEncodeUtf8(const QString& text); // over the UTF-8 bytes

} // namespace velto::shared
