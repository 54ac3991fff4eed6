#include "platform/OutsideProgram.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace velto::platform {

namespace {
OutsideProgram::Hook g_hook = nullptr;
}

OutsideProgram::Hook OutsideProgram::installHook(Hook hook)
{
    Hook previous = g_hook;
    g_hook = hook;
    return previous;
}

bool OutsideProgram::isWindowsProgram(const QString& program)
{
    const QString suffix = QFileInfo(program).suffix().toLower();
    return suffix == u"exe"_s || suffix == u"msi"_s || suffix == u"bat"_s || suffix == u"com"_s;
}

StartResult OutsideProgram::start(const QString& program, const QStringList& args)
{
    if (g_hook)
        return g_hook(program, args);
    if (isWindowsProgram(program))
        return QFileInfo::exists(program) ? StartResult::NotRunnable : StartResult::Missing;
    QString resolved = program;
    if (!program.contains(u'/')) {
        resolved = QStandardPaths::findExecutable(program);
        if (resolved.isEmpty())
            return StartResult::Missing;
    } else if (!QFileInfo::exists(program)) {
        return StartResult::Missing;
    }
    return QProcess::startDetached(resolved, args) ? StartResult::Started : StartResult::Failed;
}

StartResult OutsideProgram::openWithDefault(const QString& fileOrUrl)
{
    return start(u"xdg-open"_s, {fileOrUrl});
}

} // namespace velto::platform
