#include "core/OdbcStatement.h"

#include "platform/ProgramEnd.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

using velto::core::runDoubleBuffered;

namespace {

// The block fetch without a server: fill puts a block number into its half,
// drain takes it out. A half overwritten while it is drained, a helper still
// running after the call, or one never joined (the process would abort) shows here.
struct Pipeline
{
    int blocks = 0;                  // blocks the "answer" holds
    std::optional<int> stopAt;       // drain answers false at this block
    std::optional<int> drainThrowAt; // drain throws at this block
    std::optional<int> fillThrowAt;  // fill throws at this block
    bool programEndAt2 = false;      // drain ends the program at block 2, as a box would in a test

    int halves[2] = {-1, -1};
    std::atomic<int> filledCount = 0;
    std::atomic<bool> filling = false;
    std::vector<int> drained;
    bool overwritten = false;
    velto::platform::ProgramEnd programEnd{velto::platform::ProgramEnd::Mode::Throw};

    bool run()
    {
        return runDoubleBuffered(
            [this](int half) {
                filling = true;
                const int block = filledCount;
                if (fillThrowAt && block == *fillThrowAt) {
                    filling = false;
                    throw std::runtime_error("fill");
                }
                if (block >= blocks) {
                    filling = false;
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                halves[half] = block;
                ++filledCount;
                filling = false;
                return true;
            },
            [this](int half) {
                const int block = halves[half];
                if (drainThrowAt && block == *drainThrowAt)
                    throw std::runtime_error("drain");
                if (programEndAt2 && block == 2)
                    programEnd.now();
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                overwritten = overwritten || halves[half] != block;
                drained.push_back(block);
                return !(stopAt && block == *stopAt);
            });
    }

    // The helper is gone: nothing fills any more, now or a moment later.
    void expectHelperEnded()
    {
        const int count = filledCount;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(filling);
        EXPECT_EQ(filledCount, count);
    }
};

std::vector<int> upTo(int last)
{
    std::vector<int> out;
    for (int i = 0; i <= last; ++i)
        out.push_back(i);
    return out;
}

} // namespace

TEST(BlockFetchPipeline, DrainsEveryBlockInOrderOrStopsWhereAsked)
{
    struct Case
    {
        const char* name;
        int blocks;
        std::optional<int> stopAt;
        bool completed;
        int lastDrained;
    };
    const Case cases[] = {
        {"no block", 0, std::nullopt, true, -1},     {"one block", 1, std::nullopt, true, 0},
        {"many blocks", 40, std::nullopt, true, 39}, {"stopped early", 40, 3, false, 3},
        {"stopped at the last", 5, 4, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipeline p;
        p.blocks = c.blocks;
        p.stopAt = c.stopAt;
        EXPECT_EQ(p.run(), c.completed);
        EXPECT_EQ(p.drained, upTo(c.lastDrained));
        EXPECT_FALSE(p.overwritten) << "a half was filled again while it was drained";
        // The helper runs at most two blocks ahead of what was drained.
        EXPECT_LE(p.filledCount, c.lastDrained + 3);
        p.expectHelperEnded();
    }
}

TEST(BlockFetchPipeline, HelperIsJoinedWhenEitherSideThrows)
{
    {
        SCOPED_TRACE("drain throws");
        Pipeline p;
        p.blocks = 40;
        p.drainThrowAt = 5;
        EXPECT_THROW(p.run(), std::runtime_error);
        EXPECT_EQ(p.drained, upTo(4));
        EXPECT_LE(p.filledCount, 8);
        p.expectHelperEnded();
    }
    {
        SCOPED_TRACE("the program ends while a block is drained");
        Pipeline p;
        p.blocks = 40;
        p.programEndAt2 = true;
        EXPECT_PROGRAM_ENDS(p.run());
        EXPECT_EQ(p.drained, upTo(1));
        p.expectHelperEnded();
    }
    {
        SCOPED_TRACE("fill throws on the helper");
        Pipeline p;
        p.blocks = 40;
        p.fillThrowAt = 6;
        EXPECT_THROW(p.run(), std::runtime_error);
        EXPECT_EQ(p.drained, upTo(5)) << "every block filled before the failure is still drained";
        p.expectHelperEnded();
    }
}
