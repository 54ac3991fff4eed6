#include "platform/EventTurns.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace velto::platform::eventturns {

namespace {

thread_local int t_turns = 0;
thread_local int t_units = 0;

// The turn counts for as long as its events run, also when one of them throws.
struct Turn
{
    Turn() { ++t_turns; }
    ~Turn() { --t_turns; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
};

} // namespace

int depth()
{
    return QThread::currentThread()->loopLevel() + t_turns;
}

void unitOpened()
{
    ++t_units;
}

void unitClosed()
{
    if (t_units > 0)
        --t_units;
}

bool unitOpen()
{
    return t_units > 0;
}

void take(int maxMs)
{
    if (!QCoreApplication::instance())
        return;
    const Turn turn;
    if (t_units > 0) {
        // Only what shows the step's progress: the layouts of changed texts, then the paint.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    } else {
        QCoreApplication::processEvents(QEventLoop::AllEvents, maxMs);
    }
}

} // namespace velto::platform::eventturns
