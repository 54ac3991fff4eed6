#pragma once

#include <QString>

class QWidget;

namespace velto::mainwin {

// The two looks of the menu buttons (normal and lit); the pointer's hover
// gives the lit look too, and leaving restores the normal one unless the
// button is the current one.
class PanelLook final
{
public:
    static void setLit(QWidget* button, bool lit);
    static bool isLit(const QWidget* button);
    static QString styleSheet();
    // Twips, the unit of the window's design, to pixels.
    static int px(int twips) { return twips / 15; }
};

} // namespace velto::mainwin
