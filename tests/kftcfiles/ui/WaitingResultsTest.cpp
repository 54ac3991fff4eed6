#include "kftcfiles/ui/WaitingResults.h"

#include "support/TestContext.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// The apply press of a request-file screen: with result files waiting the
// button is held while the apply runs and nothing is said; with none only the
// box says so.
TEST(WaitingResults, TheApplyRunsOnlyWhileResultFilesWait)
{
    const QString none = u"EB14(승인의뢰결과) 파일이 없습니다."_s;
    struct Case
    {
        qint64 waiting;
        bool applied;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        SCOPED_TRACE(c.waiting);
        test::TestContext t;
        QPushButton button;
        int applies = 0;
        bool heldDuringApply = false;
        kftcfiles::pressApplyWaiting(
            &button, c.waiting,
            [&] {
                ++applies;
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
