#pragma once

#include <QString>

#include <cstdint>

class QComboBox;
class QLineEdit;
class QWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::shared {

// Window helpers shared by the small dialogs and wait windows.

// Commits what the user is composing in the focused box, then presses Right
// and Left there, letting pending events run after each, so the box's text is
// complete before the caller reads it.
void NudgeCaret();

// Lets the user pick a folder for a folder box, starting at the box's folder
// (the data root when the box is empty). A confirmed choice is written into
// the box; a cancel leaves it. Answers the start folder, ending in "/".
QString BrowseFolderInto(core::AppContext& context, QLineEdit* folderBox);

// Widens the drop-down of a value list to its longest value after the first
// ("전체") entry: the box's own width minus 1, or the value's CP949 bytes × 8
// − 10 pixels where that is more, at most 300 pixels.
void FitDropDownToValues(QComboBox* combo);

} // namespace velto::shared
