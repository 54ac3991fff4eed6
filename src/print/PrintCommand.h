#pragma once

#include "platform/OutsideProgram.h"
#include "core/Result.h"
#include "print/HandOffFile.h"

#include <QString>

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::print {

// The file name of our print program, built beside the main program.
inline constexpr char16_t kPrintProgramName[] = u"veltocms-print";

// The print program the installation names, else ours in the program folder.
QString printProgram(const platform::InstallSettings& install, const QString& programFolder);

// Starts the print program with its one argument "DORNSystem<k>", without
// waiting for it; it finds prnlist.prn in its own folder.
platform::StartResult startPrintProgram(platform::ProgramStarter& programs, const platform::InstallSettings& install,
                                        const QString& programFolder, int templateNumber);

// A print from a screen: writes the hand-off file in the program folder, then
// starts the print program. The failure names what could not be done.
core::Result<void> handOffToPrint(platform::ProgramStarter& programs, const platform::InstallSettings& install,
                                  const QString& programFolder, int templateNumber, const HandOff& handOff);

} // namespace velto::print
