#pragma once

namespace velto::platform {

// The turns of the message loop that long steps take on this thread, and the
// write units open on it. Qt keeps its event loops per thread, so this does too.
//
// A unit of writes is opened at one depth of event handling; a statement that
// arrives at another depth (a timer, a menu or another screen run from a
// nested loop) would join that unit. The query core compares the depths and
// refuses such statements, and a turn taken while a unit is open only repaints.
namespace eventturns {

// Event loops running on this thread (modal boxes and dialogs included) plus
// the turns being taken inside long steps.
int depth();

// The query core tells when a unit of writes opens and closes on this thread.
void unitOpened();
void unitClosed();
bool unitOpen();

// One turn of the message loop for a long step. With no unit open every
// pending event runs (for at most maxMs); with a unit open only the pending
// repaints and layouts run: no user input, no timer, no posted work.
void take(int maxMs = 50);

} // namespace eventturns

} // namespace velto::platform
