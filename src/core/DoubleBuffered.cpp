#include "core/DoubleBuffered.h"

#include <atomic>
#include <exception>
#include <semaphore>
#include <system_error>
#include <thread>

namespace velto::core {

bool runDoubleBuffered(const std::function<bool(int half)>& fill, const std::function<bool(int half)>& drain)
{
    // Each half is free, being filled, filled and waiting, or being drained:
    // "empty" counts the free ones, "full" the waiting ones, never more than two.
    std::counting_semaphore<2> empty(2);
    std::counting_semaphore<2> full(0);
    std::atomic<bool> stop = false;
    bool filled[2] = {false, false};
    std::exception_ptr fillError;

    const auto fillLoop = [&] {
        for (int half = 0;; half ^= 1) {
            empty.acquire();
            bool more = false;
            if (!stop) {
                // An exception must not leave the helper: it would end the process.
                try {
                    more = fill(half);
                } catch (...) {
                    fillError = std::current_exception();
                }
            }
            filled[half] = more;
            full.release();
            if (!more)
                return;
        }
    };

    std::thread helper;
    try {
        helper = std::thread(fillLoop);
    } catch (const std::system_error&) {
        for (;;) {
            if (!fill(0))
                return true;
            if (!drain(0))
                return false;
        }
    }

    // Ends the helper on every way out, an exception from drain included: it
    // is told to stop, gets back the half this thread holds (so a helper
    // waiting for a free half wakes up and sees the stop) and is joined. The
    // released half keeps the count within two, as this thread held it.
    struct HelperEnd
    {
        std::thread& helper;
        std::atomic<bool>& stop;
        std::counting_semaphore<2>& empty;
        bool holding = false;

        void finish()
        {
            if (!helper.joinable())
                return;
            stop = true;
            if (holding) {
                holding = false;
                empty.release();
            }
            helper.join();
        }
        ~HelperEnd() { finish(); }
    } end{helper, stop, empty};

    bool completed = true;
    for (int half = 0;; half ^= 1) {
        full.acquire();
        end.holding = true;
        if (!filled[half] || stop)
            break;
        if (!drain(half)) {
            completed = false;
            stop = true;
        }
        end.holding = false;
        empty.release();
    }
    end.finish();
    if (fillError)
        std::rethrow_exception(fillError);
    return completed;
}

} // namespace velto::core
