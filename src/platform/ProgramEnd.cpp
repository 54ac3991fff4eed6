#include "platform/ProgramEnd.h"

#include <cstdlib>

namespace velto::platform {

void ProgramEnd::now(int code)
{
    // Copy first: a clean-up may unregister itself.
    const auto pending = m_cleanups;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        try {
            it->second();
        } catch (...) {
            // Ending anyway; a failing clean-up must not keep the program alive.
        }
    }
    if (m_mode == Mode::Throw)
        throw ProgramEnded(code);
    std::exit(code);
}

int ProgramEnd::addCleanup(std::function<void()> fn)
{
    const int id = m_nextId++;
    m_cleanups.emplace(id, std::move(fn));
    return id;
}

void ProgramEnd::removeCleanup(int id)
{
    m_cleanups.erase(id);
}

} // namespace velto::platform
