/*
 * Runs one print job from its command line to a PDF or a preview window. parsePrintArguments
 * settles the template number and the paths, readHandOffFile builds the document from them, and
 * the document then goes either to writePdf or to the preview. Errors are shown through the given
 * message sink before the exit code is returned.
 */
#include "print/ui/PrintProgram.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "print/HandOffFile.h"
#include "print/ui/PagePainter.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace velto::print {

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;

QString usage()
{
    return u"사용법: veltocms-print DORNSystem<번호> [--file 인쇄파일] [--pdf PDF파일]"_s;
}

} // namespace

// Looks for the bare option without parsing, because the message sink has to be chosen before
// parsePrintArguments can report an error.
bool asksForPdf(const QStringList& arguments)
{
    return arguments.contains(u"--pdf"_s);
}

// The template argument may stand before, between or after the options, but exactly once: a second
// one, or none, answers the usage text. An option without a non-empty value does the same. When an
// option is repeated, the last value wins.
core::Result<PrintRequest> parsePrintArguments(const QStringList& arguments, const QString& programFolder)
{
    PrintRequest request;
    request.file = platform::joinPath(programFolder, QString::fromUtf16(kHandOffFileName));
    bool haveTemplate = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == u"--file"_s || a == u"--pdf"_s) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
                return core::Failure{usage()};
            (a == u"--file"_s ? request.file : request.pdf) = arguments.at(++i);
        } else if (!haveTemplate) {
            const core::Result<int> k = templateFromArgument(a);
            if (!k)
                return core::Failure{k.error()};
            request.templateNumber = *k;
            haveTemplate = true;
        } else {
            return core::Failure{usage()};
        }
    }
    if (!haveTemplate)
        return core::Failure{usage()};
    return request;
}

// Answers 2 for bad arguments, 1 when the hand-off file cannot be read or the PDF cannot be
// written, and 0 otherwise, however the user leaves the preview.
int runPrintProgram(const QStringList& arguments, const QString& programFolder, platform::MessageSink& messages)
{
    const platform::MessageBox box(messages);
    const core::Result<PrintRequest> request = parsePrintArguments(arguments, programFolder);
    if (!request) {
        box.show(request.error(), platform::Buttons::Ok, platform::MessageBox::defaultTitle(), platform::Icon::Error);
        return kExitUsage;
    }
    const core::Result<PrintDocument> document = readHandOffFile(request->file, request->templateNumber);
    if (!document) {
        box.show(document.error(), platform::Buttons::Ok, platform::MessageBox::defaultTitle(), platform::Icon::Error);
        return kExitFailed;
    }
    // A notice does not stop the job; the document is still printed.
    if (const QString notice = problemNotice(*document); !notice.isEmpty())
        box.show(notice);

    if (!request->pdf.isEmpty()) {
        const core::Result<int> pages = writePdf(*document, request->pdf);
        if (!pages) {
            box.show(pages.error(), platform::Buttons::Ok, platform::MessageBox::defaultTitle(), platform::Icon::Error);
            return kExitFailed;
        }
        return 0;
    }

    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, *document);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowTitle(u"인쇄 미리보기 - "_s
                           + (document->title.trimmed().isEmpty() ? document->company : document->title.trimmed()));
    preview.resize(1000, 720);
    // The preview asks for its pages through this signal, so the document is laid out anew for the
    // printer it passes. The captured document outlives the dialog, as exec() returns before the
    // function does.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&document](QPrinter* target) { printDocument(*target, *document); });
    preview.exec();
    return 0;
}

} // namespace velto::print
