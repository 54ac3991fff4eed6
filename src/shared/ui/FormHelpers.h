#pragma once

#include <QString>

#include <cstdint>

class QLineEdit;
class QWidget;

namespace velto::shared {

// Window helpers shared by the small dialogs and wait windows.

// Hands the move of the form's window to the window system, as a press on a
// system caption would; called while the left button is held on a drawn title
// strip. False when the window system cannot move windows for us (then the
// strip moves the window itself).
bool DragForm(QWidget* form);

// Puts the window into the topmost band (on) or takes it out (off), keeping
// its size and placing it at the top-left corner of the screen. Answers 1 when
// switching on, 0 when switching off.
int32_t SetTopmost(QWidget* window, bool on);

// Commits what the user is composing in the focused box, then presses Right
// and Left there, letting pending events run after each, so the box's text is
// complete before the caller reads it.
void NudgeCaret();

// Lets the user pick a folder for a folder box, starting at the box's folder
// (the data root when the box is empty). A confirmed choice is written into
// the box; a cancel leaves it. Answers the start folder, ending in "/".
QString BrowseFolderInto(QLineEdit* folderBox);

} // namespace velto::shared
