/*
 * Starts one local HTTP peer per way a script's answer can break, and gives out the address and
 * call count of the peer for a fault. Check started() first: baseUrl and calls use the peers
 * without testing for null.
 */
#include "AnswerFaults.h"

using namespace Qt::StringLiterals;

namespace velto::test {

AnswerFaultPeers::AnswerFaultPeers(const QString& script, const QString& errorAnswer, int dropAfter) : m_script(script)
{
    const auto answering = [&](const QString& answer) {
        return Peer::startHttp({u"--answer"_s, script + u'=' + answer});
    };
    m_peers[AnswerFault::None] = Peer::startHttp();
    m_peers[AnswerFault::SilentBeforeTheAnswer] = answering(u"silent"_s);
    m_peers[AnswerFault::DroppedMidAnswer] = Peer::startHttp({u"--drop-after"_s, QString::number(dropAfter)});
    m_peers[AnswerFault::Status500] = answering(u"status500"_s);
    m_peers[AnswerFault::EmptyAnswer] = answering(QString());
    m_peers[AnswerFault::ErrorAnswer] = answering(errorAnswer);
}

bool AnswerFaultPeers::started() const
{
    for (const auto& peer : m_peers) {
        if (!peer.second)
            return false;
    }
    return true;
}

QString AnswerFaultPeers::baseUrl(AnswerFault fault) const
{
    // NotReached has no entry in the map, so at() would throw for it; the port is asked for anew
    // on each call.
    if (fault == AnswerFault::NotReached)
        return u"http://127.0.0.1:"_s + QString::number(unusedPort());
    return m_peers.at(fault)->baseUrl();
}

int AnswerFaultPeers::calls(AnswerFault fault, const QString& script) const
{
    if (fault == AnswerFault::NotReached)
        return 0;
    // The slash and the question mark pin the whole file name: "/cashenv.php?" does not match a
    // longer name that ends in cashenv.php, nor a request without a query.
    return int(m_peers.at(fault)->requests().filter(u'/' + (script.isEmpty() ? m_script : script) + u'?').size());
}

} // namespace velto::test
