/*
 * Keeps track of which window is hooked for the wheel and gives the focus to a list when the
 * pointer moves onto it. An ActivationWatch per followed window turns its activation events into
 * activate and deactivate calls, while the hook itself filters the events of the lists. Both paths
 * obey the one enabled flag, and the filters here let the events through.
 */
#include "core/ui/WheelHook.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace velto::core {

namespace {

// Lives as a child of its window, so the window's end unhooks it too.
class ActivationWatch final : public QObject
{
public:
    ActivationWatch(WheelHook& hook, QWidget* window) : QObject(window), m_hook(&hook), m_window(window)
    {
        window->installEventFilter(this);
    }
    ~ActivationWatch() override
    {
        // This can run while the window is being destroyed, so deactivate may only compare the
        // pointer and must not use the widget.
        if (m_hook)
            m_hook->deactivate(m_window);
    }
    Q_DISABLE_COPY_MOVE(ActivationWatch)

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && m_hook) {
            if (event->type() == QEvent::WindowActivate)
                m_hook->activate(m_window);
            else if (event->type() == QEvent::WindowDeactivate)
                m_hook->deactivate(m_window);
        }
        return false;
    }

private:
    QPointer<WheelHook> m_hook; // a window may outlive the program's hook at the very end
    QWidget* m_window;
};

} // namespace

WheelHook::WheelHook(QObject* parent) : QObject(parent) {}

WheelHook::~WheelHook() = default;

void WheelHook::setEnabled(bool on)
{
    m_enabled = on;
    // Switching on again hooks nothing by itself; the next activation does.
    if (!on)
        m_hooked = nullptr;
}

void WheelHook::activate(QWidget* window)
{
    if (!m_enabled)
        return;
    m_hooked = window;
}

void WheelHook::deactivate(QWidget* window)
{
    // A late deactivation of one window must not unhook another that was activated in the
    // meantime.
    if (m_hooked == window)
        m_hooked = nullptr;
}

void WheelHook::followActivation(QWidget* window)
{
    if (window)
        new ActivationWatch(*this, window);
}

void WheelHook::follow(QAbstractScrollArea* list)
{
    if (!list)
        return;
    QWidget* viewport = list->viewport();
    // Pointer events arrive at the viewport, and this property leads the filter back to the list
    // that should get the focus.
    viewport->setProperty("velto_wheel_list", QVariant::fromValue<QWidget*>(list));
    // Without tracking, moves would arrive only while a button is held.
    viewport->setMouseTracking(true);
    viewport->installEventFilter(this);
    list->installEventFilter(this);
}

bool WheelHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::Enter)
        return false;
    if (!m_enabled)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    QWidget* list = widget->property("velto_wheel_list").value<QWidget*>();
    if (!list)
        list = widget;
    // Only a change of list moves the focus, so a user who tabs elsewhere keeps it while the
    // pointer wanders over the same list.
    if (m_target != list)
        list->setFocus(Qt::MouseFocusReason);
    m_target = list;
    return false;
}

} // namespace velto::core
