#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

namespace velto::core {

// The wheel hook of the running program, on Qt's own terms: Qt already
// scrolls the list under the pointer, so what stays is the hook's bookkeeping
// (one hooked screen at a time) and its focus rule: with the hook on, a list
// that the pointer moves onto takes the focus once, so that the keys and the
// wheel go to it. Screens keep their three call sites (activate, deactivate
// and follow) and reach the one hook through their context.
class WheelHook final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WheelHook)

public:
    explicit WheelHook(QObject* parent = nullptr);
    ~WheelHook() override;

    // From the session's WheelHookEnabled, set when the main window opens.
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }

    // A screen's activation hooks its window (unhooking any other); its
    // deactivation, and a picker's unloading, unhook it.
    void activate(QWidget* window);
    void deactivate(QWidget* window);
    QWidget* hookedWindow() const { return m_hooked; }
    // Hooks window whenever it becomes the active window and unhooks it when
    // it stops being active or goes away: the usual wiring of a screen.
    void followActivation(QWidget* window);

    // Makes a list follow the wheel.
    void follow(QAbstractScrollArea* list);
    // The list the pointer moved onto last, while the hook was on.
    QWidget* target() const { return m_target; }

protected:
    // Watches the lists (and their viewports, which receive the pointer).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_enabled = false;
    QPointer<QWidget> m_hooked;
    QPointer<QWidget> m_target;
};

} // namespace velto::core
