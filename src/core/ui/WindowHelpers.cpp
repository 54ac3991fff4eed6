#include "core/ui/WindowHelpers.h"

#include <QWidget>
#include <QWindow>

namespace velto::core {

bool DragForm(QWidget* form)
{
    if (!form)
        return false;
    QWidget* window = form->window();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QWindow* handle = window->windowHandle();
    return handle && handle->startSystemMove();
}

int32_t SetTopmost(QWidget* window, bool on)
{
    if (!window)
        return 0;
    const bool visible = window->isVisible();
    // Changing the flags hides a shown window; show it again where it was asked to be.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    window->move(0, 0);
    if (visible) {
        window->show();
        window->raise();
    }
    return on ? 1 : 0;
}

} // namespace velto::core
