/*
 * Exports a check-box list to an .xls file, optionally leaving rows out through a filter.
 * ExportListToExcel holds the session's ExportRunning flag while it asks for the columns and then
 * calls WriteListWorkbook, which asks for the path, writes behind a progress window and reports
 * failures itself. The flag is the same one the grid export tests, so the two shut each other out.
 * Each step takes its own copy of the list through tableOf.
 */
#include "export/ui/ExportListToExcel.h"

#include "platform/MessageBox.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "export/HtmlTableXls.h"
#include "export/ui/ColumnChoiceDialog.h"
#include "export/ui/ExportProgressWindow.h"
#include "export/ui/WorkbookSaving.h"

#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace velto::exporting {

// Headings are kept apart from the cells, so cells[0] is already a data row, unlike in the grid's
// table. ticked runs parallel to cells: the same index means the same row.
ListTable tableOf(const platform::CheckList& list)
{
    ListTable table;
    for (int c = 0; c < list.Cols(); ++c) {
        table.headings.append(list.ColTitle(c));
        table.alignments.append(list.ColAlignment(c));
    }
    table.cells.reserve(list.ListCount());
    table.ticked.reserve(list.ListCount());
    for (int r = 0; r < list.ListCount(); ++r) {
        QStringList line;
        line.reserve(list.Cols());
        for (int c = 0; c < list.Cols(); ++c)
            line.append(list.Cell(r, c));
        table.cells.append(line);
        table.ticked.append(list.Selected(r));
    }
    return table;
}

void ExportListToExcel(core::AppContext& context, platform::CheckList& list, const QString& title, int16_t lastCol,
                       const QString& heading, const ListExportRowFilter* rowFilter)
{
    core::SessionState& session = context.session();
    if (session.ExportRunning || list.ListCount() == 0)
        return;
    session.ExportRunning = true;
    // Clears the flag on every way out, including a closed column choice.
    const auto done = qScopeGuard([&session] { session.ExportRunning = false; });

    const QString permit = ReadExcelPermit(context.db());
    std::optional<QString> choice;
    {
        ColumnChoiceDialog dialog(
            context, listColumnsToOffer(tableOf(list), lastCol, title, permit, session.SupportMode), list.window());
        choice = dialog.execChoice();
    }
    if (!choice || choice->isEmpty())
        return;

    // The writer tells the user what there is to tell; a cancel stays silent.
    (void)WriteListWorkbook(context, list, title, heading, *choice, rowFilter);
    // Runs after a cancelled or failed write too, since the result above is dropped.
    settleAfterExport(context);
}

bool WriteListWorkbook(core::AppContext& context, const platform::CheckList& list, const QString& title,
                       const QString& heading, const QString& columnChoice, const ListExportRowFilter* rowFilter,
                       const ListWriteThrough& through)
{
    const QString path = askWorkbookPath(context, title);
    if (path.isEmpty())
        return false;

    // Read after the save dialog has closed, so the file gets the cells and ticks as they stand
    // now.
    const ListTable table = tableOf(list);
    const QList<int> columns = parseColumnChoice(columnChoice);

    const platform::UiYield yield({});
    ExportProgressWindow progress(list.window());
    progress.show();
    progress.fileLabel()->setText(path);
    progress.progressBar()->setRange(0, std::max(0, table.rows() - 1));
    yield();

    // Shows the message and answers false, so a failing step can report and leave in one return.
    const auto failure = [&context] {
        context.messages().show(u"Excel파일 생성이 중단 또는 실패했습니다. 다시 시도해주십시오."_s,
                                platform::Buttons::Ok, platform::MessageBox::programTitle());
        return false;
    };
    // The old file of that name is replaced only once the new one is complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure();
    // Without a through function the writer works on the file directly; with one, the device it
    // answers sits in between and is owned here.
    std::unique_ptr<QIODevice> passage = through ? through(file) : nullptr;
    QIODevice& out = passage ? *passage : static_cast<QIODevice&>(file);
    const std::optional<int> exported = HtmlTableXls::writeList(
        out, table, columns, heading, [&](int row) { return listRowExported(table, row, title, rowFilter); },
        [&](int row) {
            progress.progressBar()->setValue(row);
            yield();
        });
    // The device must be gone before the commit: whatever it still writes while being destroyed
    // has to reach the file first. Neither passage nor out may be used after this.
    passage.reset();
    if (!exported || !file.commit())
        return failure();
    progress.hide();

    // The row filter can leave rows out, so the question takes the writer's own number beside the
    // table's row count.
    if (context.messages().ask(listExportDoneQuestion(table.rows(), *exported)))
        context.openInDefaultProgram(path);
    return true;
}

} // namespace velto::exporting
