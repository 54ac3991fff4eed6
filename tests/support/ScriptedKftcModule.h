#pragma once

#include "transfer/KftcCallModule.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velto::test {

// KFTC's module for screen and flow tests: every call is recorded with its
// inputs, and each routine answers from its own queue of scripted answers,
// oldest first (0 and no outputs when the queue is empty). Buffers, counts and
// received files are filled as the link module fills them.
class ScriptedKftcModule final : public transfer::KftcCallModule
{
public:
    void script(const QString& routine, transfer::KftcAnswer answer) { m_answers[routine].append(std::move(answer)); }
    // A failed call: the result and the module's error text.
    void fail(const QString& routine, std::int16_t result, const QString& error)
    {
        transfer::KftcAnswer a;
        a.result = result;
        a.error = error;
        script(routine, a);
    }
    // A call whose request went out and whose answer was lost on the way back.
    void lose(const QString& routine)
    {
        fail(routine, transfer::kKftcLinkUnknown,
             QStringLiteral("금결원 송수신모듈에 요청을 보낸 뒤 응답을 받지 못했습니다."));
    }
    // A successful call with its outputs in argument order.
    void answer(const QString& routine, const QList<QString>& out)
    {
        transfer::KftcAnswer a;
        a.out = out;
        script(routine, a);
    }

    QList<transfer::KftcCall> calls;
    // Runs as a call arrives, before it is answered: what another PC does
    // while this one waits for the centre.
    std::function<void(const transfer::KftcCall&)> onCall;

    QStringList routines() const
    {
        QStringList names;
        for (const transfer::KftcCall& c : calls)
            names.append(c.routine);
        return names;
    }
    int count(const QString& routine) const { return static_cast<int>(routines().count(routine)); }

protected:
    transfer::KftcAnswer call(const transfer::KftcCall& c) override
    {
        calls.append(c);
        if (onCall)
            onCall(c);
        QList<transfer::KftcAnswer>& queue = m_answers[c.routine];
        return queue.isEmpty() ? transfer::KftcAnswer{} : queue.takeFirst();
    }

private:
    QHash<QString, QList<transfer::KftcAnswer>> m_answers;
};

} // namespace velto::test
