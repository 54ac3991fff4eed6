#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace velto::test {

// The pairs of shown controls of the window that stand side by side or one
// above the other with less than leastGap pixels between them (or overlap),
// each as "first / second". The inner parts of lists and text areas are
// their own and are not looked at.
QStringList touchingControls(const QWidget& window, int leastGap = 2);

// What the window asks of the window system for its frame: the buttons of its
// title bar ("minimise, maximise, close"; "the window system's buttons" when
// it names none of its own) and "fixed size" or "resizable" (a window that can
// grow can be maximised, whatever its buttons).
QString frameOf(const QWidget& window);

} // namespace velto::test
