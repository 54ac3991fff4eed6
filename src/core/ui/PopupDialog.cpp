/*
 * Builds frameless dialogs in steps: the constructor sets the window flags and may hand the popup
 * to the wheel hook, then the derived class makes its layout and calls installFrame.
 */
#include "core/ui/PopupDialog.h"

#include "core/ui/DialogFrame.h"
#include "core/ui/WheelHook.h"

#include <QBoxLayout>

namespace velto::core {

PopupDialog::PopupDialog(QWidget* parent, Qt::WindowType kind) : QDialog(parent, kind | Qt::FramelessWindowHint) {}

// The hook is kept by address and not owned, so it must outlive later followWheel calls.
PopupDialog::PopupDialog(QWidget* parent, WheelHook& wheel, Wheel follow, Qt::WindowType kind)
    : QDialog(parent, kind | Qt::FramelessWindowHint), m_wheel(&wheel)
{
    if (follow == Wheel::FollowActivation)
        wheel.followActivation(this);
}

PopupDialog::~PopupDialog() = default;

DialogFrame* PopupDialog::installFrame(const QString& title)
{
    Q_ASSERT(!m_frame);
    setWindowTitle(title);
    m_frame = new DialogFrame(title, this);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, m_frame);
    return m_frame;
}

void PopupDialog::followWheel(QAbstractScrollArea* list)
{
    Q_ASSERT(m_wheel);
    m_wheel->follow(list);
}

} // namespace velto::core
