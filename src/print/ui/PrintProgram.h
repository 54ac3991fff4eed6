#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

namespace velto::platform {
class MessageSink;
} // namespace velto::platform

namespace velto::print {

// What the print program was asked: "DORNSystem<k>" names the template;
// --file reads another hand-off file than prnlist.prn in the program's own
// folder; --pdf writes a PDF without a window.
struct PrintRequest
{
    int templateNumber = 0;
    QString file;
    QString pdf;
};

core::Result<PrintRequest> parsePrintArguments(const QStringList& arguments, const QString& programFolder);
// True when the arguments ask for a PDF, so that no window may open.
bool asksForPdf(const QStringList& arguments);

// Reads the file, tells the user of lines left out, and writes the PDF or
// shows the print preview. Answers the program's exit code: 0 when printed
// or previewed, non-zero after an error the user was shown.
int runPrintProgram(const QStringList& arguments, const QString& programFolder, platform::MessageSink& messages);

} // namespace velto::print
