/*
 * Prints by way of a separate program: handOffToPrint() writes the data file into the program
 * folder, then starts the program with the template number as its argument. The file has to be
 * there first, because the program reads it on its own.
 */
#include "print/PrintCommand.h"

#include "platform/InstallSettings.h"
#include "platform/Paths.h"

using namespace Qt::StringLiterals;

namespace velto::print {

QString printProgram(const platform::InstallSettings& install, const QString& programFolder)
{
    // A setting of blanks counts as none; a configured command is used as it stands, without the
    // program folder.
    const QString configured = install.printCommand.trimmed();
    if (!configured.isEmpty())
        return configured;
    return platform::joinPath(programFolder, QString::fromUtf16(kPrintProgramName));
}

platform::StartResult startPrintProgram(platform::ProgramStarter& programs, const platform::InstallSettings& install,
                                        const QString& programFolder, int templateNumber)
{
    return programs.start(printProgram(install, programFolder), {templateArgument(templateNumber)});
}

core::Result<void> handOffToPrint(platform::ProgramStarter& programs, const platform::InstallSettings& install,
                                  const QString& programFolder, int templateNumber, const HandOff& handOff)
{
    // A failed write returns its own error and the program is not started.
    if (const auto written = writeHandOff(programFolder, handOff); !written)
        return written;
    // Success means the program started, not that anything was printed.
    if (startPrintProgram(programs, install, programFolder, templateNumber) != platform::StartResult::Started)
        return core::Failure{u"인쇄 프로그램을 시작할 수 없습니다: "_s + printProgram(install, programFolder)};
    return {};
}

} // namespace velto::print
