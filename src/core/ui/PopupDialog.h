#pragma once

#include <QDialog>

class QAbstractScrollArea;

namespace velto::core {

class DialogFrame;
class WheelHook;

// The small borderless popups of the program: a frameless dialog with the
// drawn title strip on top, and, where the popup holds lists, the wheel hook
// of its context.
// A popup builds its own layout first and then puts the strip on top of it
// with installFrame; the strip's parts keep their names (Image1, lblTitle,
// imgClose) unless the popup renames them to its own control names.
class PopupDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupDialog)

public:
    // Whether the popup hooks the wheel while it is the active window (its
    // lists then take the focus under the pointer), as the work screens do.
    enum class Wheel { Off, FollowActivation };

    ~PopupDialog() override;

protected:
    // kind is the window type: a dialog, or a tool window that stays above its owner.
    explicit PopupDialog(QWidget* parent, Qt::WindowType kind = Qt::Dialog);
    // A popup with lists: they follow wheel (followWheel), and with
    // FollowActivation the popup hooks it while it is the active window.
    PopupDialog(QWidget* parent, WheelHook& wheel, Wheel follow, Qt::WindowType kind = Qt::Dialog);

    // Puts the title strip at the top of the popup's box layout and makes
    // title the window's title. Called once, when the layout is built.
    DialogFrame* installFrame(const QString& title);
    DialogFrame* frame() const { return m_frame; }

    // Makes a list of the popup follow the wheel; only for a popup made with its hook.
    void followWheel(QAbstractScrollArea* list);

private:
    DialogFrame* m_frame = nullptr;
    WheelHook* m_wheel = nullptr;
};

} // namespace velto::core
