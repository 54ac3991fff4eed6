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

bool OutsideProgram::isWindowsProgram(const QString& program)
{
    const QString suffix = QFileInfo(program).suffix().toLower();
    return suffix == u"exe"_s || suffix == u"msi"_s || suffix == u"bat"_s || suffix == u"com"_s;
}

StartResult OutsideProgram::start(const QString& program, const QStringList& args)
{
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

} // namespace velto::platform
