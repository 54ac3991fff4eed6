#pragma once

#include <cstdint>

class QWidget;

namespace velto::core {

// Hands the move of the form's window to the window system, as a press on a
// system caption would; called while the left button is held on a drawn title
// strip. False when the window system cannot move windows for us (then the
// strip moves the window itself).
bool DragForm(QWidget* form);

// Puts the window into the topmost band (on) or takes it out (off), keeping
// its size and placing it at the top-left corner of the screen. Answers 1 when
// switching on, 0 when switching off.
int32_t SetTopmost(QWidget* window, bool on);

} // namespace velto::core
