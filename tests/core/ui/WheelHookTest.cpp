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
        WheelHook::follow(first);
        WheelHook::follow(second);
        screen.show();
    }
    void TearDown() override { WheelHook::setEnabled(false); }

    static void pointerOnto(QTableView* list)
    {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(list->viewport(), &enter);
    }

    QWidget screen;
    QTableView* first = nullptr;
    QTableView* second = nullptr;
};

} // namespace

TEST_F(WheelHookTest, WithTheHookOffThePointerMovesNoFocus)
{
    WheelHook::setEnabled(false);
    pointerOnto(second);
    EXPECT_NE(screen.focusWidget(), second);
    WheelHook::activate(&screen);
    EXPECT_EQ(WheelHook::hookedWindow(), nullptr);
}

TEST_F(WheelHookTest, WithTheHookOnTheListUnderThePointerTakesTheFocusOnce)
{
    WheelHook::setEnabled(true);
    pointerOnto(second);
    EXPECT_EQ(screen.focusWidget(), second);
    EXPECT_EQ(WheelHook::target(), second);

    // The user clicks elsewhere; moving again over the same list leaves the focus alone.
    first->setFocus();
    pointerOnto(second);
    EXPECT_EQ(screen.focusWidget(), first);

    pointerOnto(first);
    EXPECT_EQ(WheelHook::target(), first);

    // One hooked window at a time.
    QWidget other;
    WheelHook::activate(&screen);
    WheelHook::activate(&other);
    EXPECT_EQ(WheelHook::hookedWindow(), &other);
    WheelHook::deactivate(&screen);
    EXPECT_EQ(WheelHook::hookedWindow(), &other);
    WheelHook::deactivate(&other);
    EXPECT_EQ(WheelHook::hookedWindow(), nullptr);
}

TEST_F(WheelHookTest, AWindowThatFollowsActivationIsHookedWhileActiveAndUnhookedAtItsEnd)
{
    WheelHook::setEnabled(true);
    const auto send = [](QWidget* window, QEvent::Type type) {
        QEvent event(type);
        QCoreApplication::sendEvent(window, &event);
    };
    auto* dialog = new QWidget;
    WheelHook::followActivation(dialog);
    send(dialog, QEvent::WindowActivate);
    EXPECT_EQ(WheelHook::hookedWindow(), dialog);
    send(dialog, QEvent::WindowDeactivate);
    EXPECT_EQ(WheelHook::hookedWindow(), nullptr);

    // Another window's activation takes the hook; the dialog's end leaves it there.
    send(dialog, QEvent::WindowActivate);
    WheelHook::activate(&screen);
    delete dialog;
    EXPECT_EQ(WheelHook::hookedWindow(), &screen);

    auto* closing = new QWidget;
    WheelHook::followActivation(closing);
    send(closing, QEvent::WindowActivate);
    delete closing;
    EXPECT_EQ(WheelHook::hookedWindow(), nullptr);
}
