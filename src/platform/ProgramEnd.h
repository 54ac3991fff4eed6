#pragma once

#include <functional>
#include <map>
#include <stdexcept>

namespace velto::platform {

// Thrown instead of ending the process by a program end made to throw (the tests').
class ProgramEnded : public std::runtime_error
{
public:
    explicit ProgramEnded(int code) : std::runtime_error("program ended"), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// Ending the program at once. The program's own ends the process; the one
// tests give their context throws ProgramEnded, so the caller's next line
// never runs and the test can see that the program would have ended.
class ProgramEnd final
{
public:
    enum class Mode { Exit, Throw };

    explicit ProgramEnd(Mode mode = Mode::Exit) : m_mode(mode) {}
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;

    // Runs the registered clean-ups (closing the connection), newest first,
    // then exits the process or throws ProgramEnded.
    [[noreturn]] void now(int code = 0);

    // Work that must run before the program ends, such as closing the connection.
    // Returns an id for removeCleanup.
    int addCleanup(std::function<void()> fn);
    void removeCleanup(int id);

    bool throwing() const { return m_mode == Mode::Throw; }

private:
    Mode m_mode;
    std::map<int, std::function<void()>> m_cleanups;
    int m_nextId = 1;
};

} // namespace velto::platform
