#pragma once

#include <functional>
#include <stdexcept>

namespace velto::platform {

// Thrown instead of ending the process while a test has installed the throwing mode.
class ProgramEnded : public std::runtime_error
{
public:
    explicit ProgramEnded(int code) : std::runtime_error("program ended"), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

class ProgramEnd final
{
public:
    // Runs the registered clean-ups (closing the connection), then exits the
    // process, or throws ProgramEnded when throwing mode is on.
    [[noreturn]] static void now(int code = 0);

    // Work that must run before the program ends, such as closing the connection.
    // Returns an id for removeCleanup.
    static int addCleanup(std::function<void()> fn);
    static void removeCleanup(int id);

    static void setThrowing(bool throwing);
    static bool throwing();
};

} // namespace velto::platform
