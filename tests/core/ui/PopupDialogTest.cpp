/*
 * Checks what PopupDialog gives to a popup built on it: a borderless window with the title strip
 * on top, a close image that rejects, and the ties to a WheelHook. Popup is the smallest such
 * dialog, with one edit box and one list. The tests send it activation and enter events directly
 * and read the outcome from the hook, so no real pointer or active window is needed. The fixture's
 * hook outlives the popups, which are locals of the test bodies.
 */
#include "core/ui/PopupDialog.h"

#include "core/ui/DialogFrame.h"
#include "core/ui/WheelHook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using core::PopupDialog;
using core::WheelHook;

namespace {

// A popup as the program's popups build themselves: controls first, the strip last.
class Popup final : public PopupDialog
{
public:
    explicit Popup(WheelHook& hook, Wheel wheel = Wheel::Off, Qt::WindowType kind = Qt::Dialog)
        : PopupDialog(nullptr, hook, wheel, kind)
    {
        auto* layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        list = new QTableView(this);
        layout->addWidget(box);
        layout->addWidget(list);
        // The list is handed to the hook here whatever the wheel argument says; that argument
        // decides just whether the popup itself hooks on activation.
        followWheel(list);
        strip = installFrame(u"코드 선택"_s);
    }
    using PopupDialog::frame;

    QLineEdit* box = nullptr;
    QTableView* list = nullptr;
    core::DialogFrame* strip = nullptr;
};

void send(QObject* to, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(to, &event);
}

class PopupDialogTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so no hooked window or target carries over from
    // one test to the next.
    WheelHook hook;
};

} // namespace

TEST_F(PopupDialogTest, ABorderlessDialogWithTheStripOnTopOfItsControls)
{
    const struct
    {
        Qt::WindowType kind;
    } cases[] = {{Qt::Dialog}, {Qt::Tool}};
    for (const auto& c : cases) {
        Popup popup(hook, PopupDialog::Wheel::Off, c.kind);
        EXPECT_TRUE(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
        // windowType() masks out the hint bits, so this shows that going borderless did not turn a
        // Tool into another kind of window.
        EXPECT_EQ(popup.windowType(), c.kind);
        EXPECT_EQ(popup.windowTitle(), u"코드 선택"_s);
        EXPECT_EQ(popup.frame(), popup.strip);
        EXPECT_EQ(popup.strip->title(), u"코드 선택"_s);
        EXPECT_EQ(popup.layout()->itemAt(0)->widget(), popup.strip);
        EXPECT_EQ(popup.layout()->itemAt(1)->widget(), popup.box);
    }
}

TEST_F(PopupDialogTest, TheCloseImageRejects)
{
    Popup popup(hook);
    popup.show();
    popup.findChild<QToolButton*>(u"imgClose"_s)->click();
    EXPECT_EQ(popup.result(), QDialog::Rejected);
    // Rejected equals the result of an untouched dialog, so the hidden window is what shows that
    // the click took effect.
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(PopupDialogTest, OnlyAPopupThatFollowsActivationHooksTheWheel)
{
    hook.setEnabled(true);
    for (const auto wheel : {PopupDialog::Wheel::Off, PopupDialog::Wheel::FollowActivation}) {
        const bool follows = wheel == PopupDialog::Wheel::FollowActivation;
        SCOPED_TRACE(follows);
        {
            Popup popup(hook, wheel);
            popup.show();
            send(&popup, QEvent::WindowActivate);
            EXPECT_EQ(hook.hookedWindow(), follows ? &popup : nullptr);
            send(&popup, QEvent::WindowDeactivate);
            EXPECT_EQ(hook.hookedWindow(), nullptr);
            // Activated once more so that the following popup is destroyed while still hooked; the
            // check after the scope would otherwise find a hook already cleared.
            send(&popup, QEvent::WindowActivate);
        }
        EXPECT_EQ(hook.hookedWindow(), nullptr) << "a popup that goes unhooks itself";
    }
}

TEST_F(PopupDialogTest, ItsListsFollowTheWheel)
{
    hook.setEnabled(true);
    Popup popup(hook);
    popup.show();
    // The focus starts in the box, so finding it on the list afterwards can come from the enter
    // event alone.
    popup.box->setFocus();
    // An item view gets its pointer events on the viewport, yet the hook has to name the list
    // itself as its target.
    send(popup.list->viewport(), QEvent::Enter);
    EXPECT_EQ(hook.target(), popup.list);
    EXPECT_EQ(popup.focusWidget(), popup.list);
}
