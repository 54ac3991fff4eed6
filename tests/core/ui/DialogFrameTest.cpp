/*
 * Drives the strip that DialogFrame::install puts on a window with made-up mouse events and clicks
 * on the close image, then checks the window itself: flags, layout order, position and result.
 * Picker builds the dialog shared by the strip's tests, and sendMouse feeds the drag test. The
 * last test needs no strip: it switches SetTopmost on and off on a shown widget. Positions are
 * compared exactly, so the tests count on a platform that lets a window place itself.
 */
#include "core/ui/DialogFrame.h"

#include "core/ui/WindowHelpers.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// A small borderless dialog with the strip, as every picker builds it.
struct Picker
{
    Picker()
    {
        // The layout already holds a control when install runs, so finding the strip at index 0
        // later shows that it was inserted in front, not appended.
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLineEdit(&dialog));
        strip = core::DialogFrame::install(u"코드 선택"_s, &dialog);
        dialog.setGeometry(300, 200, 320, 160);
        dialog.show();
    }
    QDialog dialog;
    core::DialogFrame* strip = nullptr;
};

void sendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The global point is worked out from where the widget is now, so the same local point gives
    // another global one once a drag has moved the window. sendEvent delivers before it returns,
    // which lets the event live on the stack.
    QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

TEST(DialogFrame, BuildsABorderlessDialogWithTitleAndCloseImage)
{
    Picker p;
    EXPECT_TRUE(p.dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(p.strip->title(), u"코드 선택"_s);
    EXPECT_EQ(p.dialog.findChild<QWidget*>(u"Image1"_s), p.strip);
    // The strip sits on top of the dialog's own controls.
    EXPECT_EQ(p.dialog.layout()->itemAt(0)->widget(), p.strip);
    EXPECT_NE(p.dialog.findChild<QToolButton*>(u"imgClose"_s), nullptr);
}

TEST(DialogFrame, HoldingTheLeftButtonOnTheStripDragsTheWindow)
{
    Picker p;
    const QPoint start = p.dialog.pos();
    const QPoint grip(20, 8);

    sendMouse(p.strip, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    // A move has no button that caused it, hence NoButton; what is still held travels in the last
    // argument.
    sendMouse(p.strip, QEvent::MouseMove, grip + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(p.dialog.pos(), start + QPoint(40, 25));
    // The strip moved with the window, so a move measured from its new place still counts from the press.
    sendMouse(p.strip, QEvent::MouseMove, grip + QPoint(-10, 5), Qt::NoButton, Qt::LeftButton);
    // The strip already stands (40, 25) further on, so a local offset of (-10, 5) lies (30, 30)
    // from the press point on the screen.
    EXPECT_EQ(p.dialog.pos(), start + QPoint(30, 30));
    sendMouse(p.strip, QEvent::MouseButtonRelease, grip + QPoint(-10, 5), Qt::LeftButton, Qt::NoButton);

    // Without the left button held, or with another button, nothing moves.
    const QPoint settled = p.dialog.pos();
    sendMouse(p.strip, QEvent::MouseMove, grip + QPoint(50, 50), Qt::NoButton, Qt::NoButton);
    sendMouse(p.strip, QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
    sendMouse(p.strip, QEvent::MouseMove, grip + QPoint(50, 50), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(p.dialog.pos(), settled);
}

TEST(DialogFrame, CloseImageClosesWithoutAccepting)
{
    Picker p;
    QSignalSpy accepted(&p.dialog, &QDialog::accepted);
    QSignalSpy rejected(&p.dialog, &QDialog::rejected);
    p.strip->closeImage()->click();
    EXPECT_FALSE(p.dialog.isVisible());
    EXPECT_EQ(p.dialog.result(), QDialog::Rejected);
    EXPECT_EQ(accepted.count(), 0);
    // Rejected is also the result of a dialog that was never finished, so this count is what
    // proves the click went through reject.
    EXPECT_EQ(rejected.count(), 1);

    // A plain window is closed (and unloaded when it asks for that).
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    new QVBoxLayout(window);
    auto* strip = core::DialogFrame::install(u"공지"_s, window);
    window->show();
    strip->closeImage()->click();
    // WA_DeleteOnClose deletes through deleteLater and no event loop runs here, so the deferred
    // delete has to be flushed by hand before the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(FormHelpersUi, SetTopmostSwitchesTheBandAndMovesToTheCorner)
{
    QWidget wait;
    wait.setGeometry(200, 150, 300, 120);
    wait.show();
    const QSize size = wait.size();

    EXPECT_EQ(core::SetTopmost(&wait, true), 1);
    EXPECT_TRUE(wait.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a shown widget when its window flags change, so staying visible means it was shown
    // again after the switch.
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.pos(), QPoint(0, 0));
    EXPECT_EQ(wait.size(), size);

    // Moved off the corner first; otherwise (0, 0) below would prove nothing about switching the
    // band off.
    wait.move(50, 60);
    EXPECT_EQ(core::SetTopmost(&wait, false), 0);
    EXPECT_FALSE(wait.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.pos(), QPoint(0, 0));
    EXPECT_EQ(wait.size(), size);
}

} // namespace
