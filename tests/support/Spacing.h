#pragma once

#include <QStringList>

class QWidget;

namespace velto::test {

// The pairs of shown controls of the window that stand side by side or one
// above the other with less than leastGap pixels between them (or overlap),
// each as "first / second". The inner parts of lists and text areas are
// their own and are not looked at.
QStringList touchingControls(const QWidget& window, int leastGap = 2);

} // namespace velto::test
