/*
 * Starts outside programs and hands files or addresses to xdg-open, turning each attempt into a
 * StartResult. A plain start is detached and tells only whether the launch worked; opening with
 * the default program blocks the caller for up to five seconds twice, to learn whether the opener
 * took the file.
 */
#include "platform/OutsideProgram.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace velto::platform {

StartResult ProgramStarter::openWithDefault(const QString& fileOrUrl)
{
    return start(u"xdg-open"_s, {fileOrUrl});
}

StartResult OutsideProgram::openWithDefault(const QString& fileOrUrl)
{
    const QString opener = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (opener.isEmpty())
        return StartResult::Missing;
    auto* process = new QProcess;
    process->start(opener, {fileOrUrl});
    if (!process->waitForStarted(5000)) {
        delete process;
        return StartResult::Failed;
    }
    // An opener that ends in time gives a verdict: exit code 0 is Started, a crash or a code such
    // as 3 is Failed.
    if (process->waitForFinished(5000)) {
        const bool taken = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return taken ? StartResult::Started : StartResult::Failed;
    }
    // Some desktops keep the opener running with the program it started: it
    // was taken, and the process object goes when it ends.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return StartResult::Started;
}

bool OutsideProgram::isWindowsProgram(const QString& program)
{
    // Only the text after the last dot counts, in any case: "Setup.EXE" matches, "setup.exe.txt"
    // does not.
    const QString suffix = QFileInfo(program).suffix().toLower();
    return suffix == u"exe"_s || suffix == u"msi"_s || suffix == u"bat"_s || suffix == u"com"_s;
}

StartResult OutsideProgram::start(const QString& program, const QStringList& args)
{
    if (isWindowsProgram(program))
        return QFileInfo::exists(program) ? StartResult::NotRunnable : StartResult::Missing;
    QString resolved = program;
    // Only a bare name is searched for in PATH; one with a slash must exist as given.
    if (!program.contains(u'/')) {
        resolved = QStandardPaths::findExecutable(program);
        if (resolved.isEmpty())
            return StartResult::Missing;
    } else if (!QFileInfo::exists(program)) {
        return StartResult::Missing;
    }
    return QProcess::startDetached(resolved, args) ? StartResult::Started : StartResult::Failed;
}

} // namespace velto::platform
