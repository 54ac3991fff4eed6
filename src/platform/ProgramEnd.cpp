#include "platform/ProgramEnd.h"

#include <QLoggingCategory>

#include <cstdlib>

namespace velto::platform {

namespace {
Q_LOGGING_CATEGORY(lcProgramEnd, "velto.platform.programend")
} // namespace

void ProgramEnd::now(int code)
{
    // Copy first: a clean-up may unregister itself.
    const auto pending = m_cleanups;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        try {
            it->second();
        } catch (const std::exception& e) {
            // Ending anyway; a failing clean-up must not keep the program alive.
            qCWarning(lcProgramEnd) << "a clean-up failed while the program ends:" << e.what();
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
