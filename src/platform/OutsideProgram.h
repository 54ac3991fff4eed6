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

// Starts an outside program with an argument vector, never through a shell.
class OutsideProgram final
{
public:
    // Seam for tests: every start goes here when set, and nothing is started.
    using Hook = StartResult (*)(const QString& program, const QStringList& args);
    static Hook installHook(Hook hook);

    static StartResult start(const QString& program, const QStringList& args = {});
    // Opens a file or address with the desktop's default program (xdg-open).
    static StartResult openWithDefault(const QString& fileOrUrl);
    // True for the Windows program kinds that cannot run here.
    static bool isWindowsProgram(const QString& program);
};

} // namespace velto::platform
