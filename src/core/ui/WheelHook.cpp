#include "core/ui/WheelHook.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPointer>

namespace velto::core {

namespace {

bool g_enabled = false;
QPointer<QWidget> g_hooked;
QPointer<QWidget> g_target;

// Watches the lists (and their viewports, which receive the pointer).
class PointerWatch final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseMove && event->type() != QEvent::Enter)
            return false;
        if (!g_enabled)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        QWidget* list = widget->property("velto_wheel_list").value<QWidget*>();
        if (!list)
            list = widget;
        if (g_target != list)
            list->setFocus(Qt::MouseFocusReason);
        g_target = list;
        return false;
    }
};

PointerWatch& watch()
{
    static PointerWatch w;
    return w;
}

// Lives as a child of its window, so the window's end unhooks it too.
class ActivationWatch final : public QObject
{
public:
    explicit ActivationWatch(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }
    ~ActivationWatch() override { WheelHook::deactivate(m_window); }
    Q_DISABLE_COPY_MOVE(ActivationWatch)

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::WindowActivate)
                WheelHook::activate(m_window);
            else if (event->type() == QEvent::WindowDeactivate)
                WheelHook::deactivate(m_window);
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void WheelHook::setEnabled(bool on)
{
    g_enabled = on;
    if (!on)
        g_hooked = nullptr;
}

bool WheelHook::enabled()
{
    return g_enabled;
}

void WheelHook::activate(QWidget* window)
{
    if (!g_enabled)
        return;
    g_hooked = window;
}

void WheelHook::deactivate(QWidget* window)
{
    if (g_hooked == window)
        g_hooked = nullptr;
}

QWidget* WheelHook::hookedWindow()
{
    return g_hooked;
}

void WheelHook::followActivation(QWidget* window)
{
    if (window)
        new ActivationWatch(window);
}

void WheelHook::follow(QAbstractScrollArea* list)
{
    if (!list)
        return;
    QWidget* viewport = list->viewport();
    viewport->setProperty("velto_wheel_list", QVariant::fromValue<QWidget*>(list));
    viewport->setMouseTracking(true);
    viewport->installEventFilter(&watch());
    list->installEventFilter(&watch());
}

QWidget* WheelHook::target()
{
    return g_target;
}

} // namespace velto::core
