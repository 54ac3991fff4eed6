#include "platform/ProgramEnd.h"

#include <QLoggingCategory>

#include <cstdlib>
#include <map>

namespace velto::platform {

namespace {
Q_LOGGING_CATEGORY(lcProgramEnd, "velto.platform.programend")

std::map<int, std::function<void()>>& cleanups()
{
    static std::map<int, std::function<void()>> c;
    return c;
}
int g_nextId = 1;
bool g_throwing = false;
} // namespace

void ProgramEnd::now(int code)
{
    // Copy first: a clean-up may unregister itself.
    const auto pending = cleanups();
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        try {
            it->second();
        } catch (const std::exception& e) {
            // Ending anyway; a failing clean-up must not keep the program alive.
            qCWarning(lcProgramEnd) << "a clean-up failed while the program ends:" << e.what();
        }
    }
    if (g_throwing)
        throw ProgramEnded(code);
    std::exit(code);
}

int ProgramEnd::addCleanup(std::function<void()> fn)
{
    const int id = g_nextId++;
    cleanups().emplace(id, std::move(fn));
    return id;
}

void ProgramEnd::removeCleanup(int id)
{
    cleanups().erase(id);
}

void ProgramEnd::setThrowing(bool throwing)
{
    g_throwing = throwing;
}

bool ProgramEnd::throwing()
{
    return g_throwing;
}

} // namespace velto::platform
