/*
 * Tests the WheelHook by itself: which list gets the focus when the pointer enters it, and which
 * window counts as hooked. The fixture puts two followed lists on one screen, and pointerOnto
 * imitates the pointer by sending an enter event to a list's viewport. Later tests cover lifetimes
 * in both directions, a window deleted while hooked and a hook gone before its window. A new hook
 * starts disabled, so tests that expect an effect call setEnabled first.
 */
#include "core/ui/WheelHook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace velto;
using core::WheelHook;

namespace {

class WheelHookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&screen);
        first = new QTableView(&screen);
        second = new QTableView(&screen);
        layout->addWidget(first);
        layout->addWidget(second);
        hook.follow(first);
        hook.follow(second);
        screen.show();
    }
    static void pointerOnto(QTableView* list)
    {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(list->viewport(), &enter);
    }

    // Declared before screen, so it is destroyed after it: the followed lists go while their hook
    // still exists.
    WheelHook hook;
    QWidget screen;
    QTableView* first = nullptr;
    QTableView* second = nullptr;
};

} // namespace

TEST_F(WheelHookTest, WithTheHookOffThePointerMovesNoFocus)
{
    hook.setEnabled(false);
    pointerOnto(second);
    EXPECT_NE(screen.focusWidget(), second);
    // Activation is ignored too while the hook is off, not just the pointer.
    hook.activate(&screen);
    EXPECT_EQ(hook.hookedWindow(), nullptr);
}

TEST_F(WheelHookTest, WithTheHookOnTheListUnderThePointerTakesTheFocusOnce)
{
    hook.setEnabled(true);
    pointerOnto(second);
    EXPECT_EQ(screen.focusWidget(), second);
    EXPECT_EQ(hook.target(), second);

    // The user clicks elsewhere; moving again over the same list leaves the focus alone.
    first->setFocus();
    pointerOnto(second);
    EXPECT_EQ(screen.focusWidget(), first);

    // The focus is already on first, so the target is the value that shows the change of list.
    pointerOnto(first);
    EXPECT_EQ(hook.target(), first);

    // One hooked window at a time.
    QWidget other;
    hook.activate(&screen);
    hook.activate(&other);
    EXPECT_EQ(hook.hookedWindow(), &other);
    // A late deactivation from a window that no longer holds the hook must not clear it for the
    // window that took over.
    hook.deactivate(&screen);
    EXPECT_EQ(hook.hookedWindow(), &other);
    hook.deactivate(&other);
    EXPECT_EQ(hook.hookedWindow(), nullptr);
}

TEST_F(WheelHookTest, AWindowThatFollowsActivationIsHookedWhileActiveAndUnhookedAtItsEnd)
{
    hook.setEnabled(true);
    const auto send = [](QWidget* window, QEvent::Type type) {
        QEvent event(type);
        QCoreApplication::sendEvent(window, &event);
    };
    // Made with new so that the test can choose the moment it dies.
    auto* dialog = new QWidget;
    hook.followActivation(dialog);
    send(dialog, QEvent::WindowActivate);
    EXPECT_EQ(hook.hookedWindow(), dialog);
    send(dialog, QEvent::WindowDeactivate);
    EXPECT_EQ(hook.hookedWindow(), nullptr);

    // Another window's activation takes the hook; the dialog's end leaves it there.
    send(dialog, QEvent::WindowActivate);
    hook.activate(&screen);
    delete dialog;
    EXPECT_EQ(hook.hookedWindow(), &screen);

    // The other ending: this window is still the hooked one when it is deleted, so its end has to
    // clear the hook or a dangling pointer would stay behind.
    auto* closing = new QWidget;
    hook.followActivation(closing);
    send(closing, QEvent::WindowActivate);
    delete closing;
    EXPECT_EQ(hook.hookedWindow(), nullptr);
}

TEST_F(WheelHookTest, EachHookKeepsItsOwnStateAndAWindowMayOutliveIt)
{
    hook.setEnabled(true);
    hook.activate(&screen);
    WheelHook other;
    EXPECT_FALSE(other.enabled());
    EXPECT_EQ(other.hookedWindow(), nullptr);
    other.setEnabled(true);
    other.activate(first);
    // Enabling and activating the second hook must leave the first one's window in place, which
    // would fail if the state were shared between instances.
    EXPECT_EQ(hook.hookedWindow(), &screen);

    auto* window = new QWidget;
    {
        WheelHook shortLived;
        shortLived.setEnabled(true);
        shortLived.followActivation(window);
    }
    delete window; // its watch finds the hook gone and leaves it alone
    EXPECT_EQ(hook.hookedWindow(), &screen);
}
