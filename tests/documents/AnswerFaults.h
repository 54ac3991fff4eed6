#pragma once

#include "support/Peers.h"

#include <QString>

#include <map>
#include <memory>

namespace velto::test {

// How the answer of one server script comes back: whole (None), not at all
// because nothing went out, or broken after the request went out.
enum class AnswerFault {
    None,
    NotReached,            // a closed port
    SilentBeforeTheAnswer, // the server hangs up before the first byte, the work not done
    DroppedMidAnswer,      // the work done, the connection dropped in the middle of the answer
    Status500,             // an error page, the work not done
    EmptyAnswer,           // a complete empty answer where the script always writes one
    ErrorAnswer,           // a complete answer that reports a failure
};

// One web server per answer fault of one script (its file name): errorAnswer
// is its failure text; its answers are cut after dropAfter bytes when dropped.
class AnswerFaultPeers final
{
public:
    AnswerFaultPeers(const QString& script, const QString& errorAnswer, int dropAfter);

    bool started() const;
    // The server that plays the fault; a closed port for NotReached.
    QString baseUrl(AnswerFault fault) const;
    // How often that server was asked for the script, or for another one of
    // its scripts (never for NotReached).
    int calls(AnswerFault fault, const QString& script = {}) const;

private:
    QString m_script;
    std::map<AnswerFault, std::unique_ptr<Peer>> m_peers;
};

} // namespace velto::test
