/*
 * Turns a grid into an .xls file step by step: it checks for titles, asks for a path, copies the
 * cells, writes them while a progress window counts the rows, and then offers to open the result.
 * Every failure returns before the closing question, so that question implies a written file. One
 * UiYield, built from the caller's commands, lives from just before the write until the function
 * returns.
 */
#include "documents/ui/EtaxWorkbookExport.h"

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/LoginIni.h"
#include "core/SessionState.h"
#include "shared/FileOps.h"
#include "export/BiffTextWorkbook.h"
#include "export/GridExport.h"
#include "export/ui/ExportGridToExcel.h"
#include "export/ui/ExportProgressWindow.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

// The total comes first, then the row reached: 120 rows with 35 written end in "(120,35)".
QString progressText(int total, int row)
{
    return u"정보를 엑셀 변환중 입니다. ("_s + QString::number(total) + u',' + QString::number(row) + u')';
}

} // namespace

bool exportIssueXls(core::AppContext& context, const platform::FlexGrid& grid, const QString& title,
                    const QList<QWidget*>& commands)
{
    // An empty first title cell is taken as a grid without titles.
    if (grid.TextMatrix(0, 0).isEmpty())
        return false;
    // The result is ignored on purpose: the user picks the path below, so a folder that could not
    // be made need not stop the export.
    const core::SessionState& session = context.session();
    (void)shared::MakeFolderIfMissing(session.ExcelFolder);

    // Taken once, so that the dialog's title and the proposed file name carry the same time.
    const QString stamp = exporting::exportTimeStamp(context.clock().pcNow());
    platform::FileDialogRequest request;
    request.folder = platform::joinPath(core::SystemDriveRoot(context.install()), u"dornsystem"_s, u"excel"_s);
    request.title = title + u'_' + stamp + u" Excel 파일"_s;
    request.filter = u"Excel 파일(*.xls)|*.xls"_s;
    request.fileName = title + u'_' + stamp + u".xls"_s;
    const QString path = context.fileDialogs().saveFile(request);
    if (path.isEmpty())
        return false;

    // The grid as it stands now: a load while the export runs changes nothing written.
    exporting::TextSheet sheet{exporting::tableOf(grid).cells, 5, 0};
    // The title row is not counted: 121 rows of cells give 120. A table without rows would give
    // -1, which the progress range raises to 0.
    const int total = static_cast<int>(sheet.rows.size()) - 1;

    const platform::UiYield yield(commands);
    bool written = false;
    {
        // The inner block destroys the progress window before the closing question appears.
        exporting::ExportProgressWindow progress(grid.window());
        progress.show();
        progress.fileLabel()->setText(u"Excel 파일을 생성하고 있습니다."_s);
        progress.progressBar()->setRange(0, std::max(0, total));
        progress.counterLabel()->setText(progressText(total, 0));
        yield();
        written = exporting::saveTextWorkbook(path, sheet, [&](int row) {
            progress.progressBar()->setValue(row);
            progress.counterLabel()->setText(progressText(total, row));
            yield();
        });
    }
    if (!written)
        return false;

    const QString question = u"총 "_s + QString::number(total) + u"건 중 "_s + QString::number(total)
                             + u"건의 엑셀파일 생성을 완료했습니다."_s + u"\r\n"_s + u"엑셀파일을 열어보시겠습니까?"_s
                             + u"\r\n"_s;
    if (context.messages().ask(question))
        context.openInDefaultProgram(path);
    yield();
    // A save dialog can move the process's current directory, so it is set back to the program
    // folder.
    if (!session.AppFolder.isEmpty())
        QDir::setCurrent(session.AppFolder);
    return true;
}

} // namespace velto::documents
