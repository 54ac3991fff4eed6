#pragma once

class QAbstractScrollArea;
class QWidget;

namespace velto::core {

// The program-wide wheel hook, on Qt's own terms: Qt already scrolls the list
// under the pointer, so what stays is the hook's bookkeeping (one hooked screen
// at a time) and its focus rule: with the hook on, a list that the pointer
// moves onto takes the focus once, so that the keys and the wheel go to it.
// Screens keep their three call sites: activate, deactivate and follow.
class WheelHook final
{
public:
    // From the session's WheelHookEnabled, set when the main window opens.
    static void setEnabled(bool on);
    static bool enabled();

    // A screen's activation hooks its window (unhooking any other); its
    // deactivation, and a picker's unloading, unhook it.
    static void activate(QWidget* window);
    static void deactivate(QWidget* window);
    static QWidget* hookedWindow();
    // Hooks window whenever it becomes the active window and unhooks it when
    // it stops being active or goes away: the usual wiring of a screen.
    static void followActivation(QWidget* window);

    // Makes a list follow the wheel.
    static void follow(QAbstractScrollArea* list);
    // The list the pointer moved onto last, while the hook was on.
    static QWidget* target();
};

} // namespace velto::core
