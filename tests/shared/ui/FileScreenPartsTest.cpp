/*
 * Checks a menu-button builder, a guard that disables commands and gives them back, and an apply
 * press that depends on a count of waiting files. Plain push buttons serve as the commands. The
 * callbacks record the enabled state at the moment they run, because the order of holding, running
 * and releasing is what these helpers promise.
 */
#include "shared/ui/FileScreenParts.h"

#include "support/TestContext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto::shared;

namespace {

TEST(FileScreenParts, MenuButtonsAreNamedBoldUnderThePointerAndReportTheirIndex)
{
    QWidget screen;
    auto* row = new QHBoxLayout(&screen);
    QList<int> clicked;
    const QList<QPushButton*> menu =
        addMenuButtons(row, &screen, {u"EB21생성"_s, u"취소"_s, u"이전화면"_s}, [&clicked](int i) { clicked << i; });
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(menu[2]->objectName(), u"scrmenu_2"_s);
    EXPECT_EQ(menu[1]->text(), u"취소"_s);
    // Clicked out of order so the list shows that each button reports its own index, not a running
    // count.
    menu[2]->click();
    menu[0]->click();
    EXPECT_EQ(clicked, (QList<int>{2, 0}));

    // Enter and Leave are sent directly, so the bold font is tested without moving the real
    // pointer.
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(menu[1], &enter);
    EXPECT_TRUE(menu[1]->font().bold());
    EXPECT_FALSE(menu[0]->font().bold());
    QCoreApplication::sendEvent(menu[1], &leave);
    EXPECT_FALSE(menu[1]->font().bold());
}

TEST(FileScreenParts, HeldCommandsComeBackBeforeTheScreenTakesOver)
{
    QPushButton make;
    QPushButton cancel;
    // Disabled before the guard takes hold, so a release that simply enabled everything would be
    // noticed at the end.
    cancel.setEnabled(false);
    bool enabledInStep = false;
    {
        HeldCommands held({&make, &cancel});
        // turn() returns a callable, which is run at once; it must not release the commands.
        held.turn()();
        EXPECT_FALSE(make.isEnabled()) << "a turn keeps the commands held";
        // The returned wrapper gives the commands back first and then runs the callback, so the
        // callback already finds make enabled.
        const auto reload = held.releasing([&] { enabledInStep = make.isEnabled(); });
        reload();
        EXPECT_TRUE(enabledInStep) << "the reload sees the commands given back";
        held.turn()(); // a turn after the release holds nothing again
        EXPECT_TRUE(make.isEnabled());
    }
    // The guard's destructor has run after an earlier release and must leave the states as they
    // are.
    EXPECT_TRUE(make.isEnabled());
    EXPECT_FALSE(cancel.isEnabled()) << "each command gets back the state it had";
}

// The apply press of a request-file screen: with result files waiting the
// button is held while the apply runs and nothing is said; with none only the
// box says so.
TEST(FileScreenParts, TheApplyRunsOnlyWhileResultFilesWait)
{
    const QString none = u"EB14(승인의뢰결과) 파일이 없습니다."_s;
    struct Case
    {
        qint64 waiting;
        bool applied;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        SCOPED_TRACE(c.waiting);
        velto::test::TestContext t;
        QPushButton button;
        int applies = 0;
        bool heldDuringApply = false;
        pressApplyWaiting(
            &button, c.waiting,
            [&] {
                ++applies;
                // Sampled inside the callback, since the state after pressApplyWaiting returns
                // would not show that the button was disabled before the apply began.
                heldDuringApply = !button.isEnabled();
            },
            t.ctx.messages(), none);
        EXPECT_EQ(applies, c.applied ? 1 : 0);
        EXPECT_EQ(heldDuringApply, c.applied);
        // The screen's reload after the apply gives the button back; the helper never does.
        EXPECT_EQ(button.isEnabled(), !c.applied);
        if (c.applied) {
            EXPECT_TRUE(t.messages.entries().isEmpty());
        } else {
            ASSERT_EQ(t.messages.entries().size(), 1);
            EXPECT_EQ(t.messages.lastText(), none);
        }
    }
}

} // namespace
