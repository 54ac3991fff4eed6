#pragma once

#include <QString>
#include <QStringList>

namespace velto::platform {

enum class StartResult {
    Started,
    Missing,     // no such program file
    NotRunnable, // a Windows program or installer: it cannot run on this system
    Failed,
};

// Where starts of outside programs go. The program hands its context the
// real starter (OutsideProgram); tests hand theirs a recorder.
class ProgramStarter
{
public:
    virtual ~ProgramStarter() = default;
    // Starts a program with an argument vector, never through a shell.
    virtual StartResult start(const QString& program, const QStringList& args = {}) = 0;
    // Opens a file or address with the desktop's default program (xdg-open).
    virtual StartResult openWithDefault(const QString& fileOrUrl);
};

// Starts outside programs on this system.
class OutsideProgram final : public ProgramStarter
{
public:
    StartResult start(const QString& program, const QStringList& args = {}) override;
    // xdg-open hands the file to the desktop's program and ends; it ends with
    // an error when no program takes it, which is then a failure here.
    StartResult openWithDefault(const QString& fileOrUrl) override;

    // True for the Windows program kinds that cannot run here.
    static bool isWindowsProgram(const QString& program);
};

} // namespace velto::platform
