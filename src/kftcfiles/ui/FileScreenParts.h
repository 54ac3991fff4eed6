#pragma once

#include <QString>

#include <array>

class QBoxLayout;
class QDateEdit;
class QWidget;

namespace velto::kftcfiles {

// The top of a file screen: the menu path (Label1) and the title panel
// (rePan) with the bold caption (Label2) in its middle.
void addScreenHeading(QBoxLayout* layout, QWidget* screen, const QString& path, const QString& caption);

// The two date boxes of a list period (DT1_0, DT1_1): a calendar to drop
// down, and Enter moving on to the next control.
std::array<QDateEdit*, 2> makePeriodBoxes(QWidget* screen);

// Closes a screen together with its frame in the client area (or the screen
// alone when it stands by itself).
void closeScreenWindow(QWidget* screen);

} // namespace velto::kftcfiles
