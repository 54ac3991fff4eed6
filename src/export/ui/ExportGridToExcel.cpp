/*
 * Exports a grid to an .xls file, from the column choice to the offer to open the result. The
 * public entry points copy the grid into an ExportTable first, so choosing and writing work on
 * that copy and not on the live cells. exportTable then guards against a second run, asks for the
 * columns and hands them to writeWorkbook, which asks for the path and writes behind a progress
 * window. The session's ExportRunning flag is what the guard tests, and it stays set until
 * exportTable returns.
 */
#include "export/ui/ExportGridToExcel.h"

#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/ui/FlexGrid.h"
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

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::exporting {

namespace {

// One export at a time: the progress window lets the screens' events run, and
// a second click on an export button must not start another one inside it.
class RunningFlag final
{
public:
    // Test the flag before constructing this: the destructor clears it unconditionally, so a
    // nested instance would release the outer export's hold. Copying is deleted for the same
    // reason.
    explicit RunningFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& m_flag;
};

// For 120 rows with 5 done, the text ends in "(120,5)".
QString progressText(int total, int row)
{
    return u"정보를 엑셀 변환중 입니다. ("_s + QString::number(total) + u',' + QString::number(row) + u')';
}

// A member grid's fixed rows after its header hold the distinct counts and
// sums of its columns: no member, so neither written nor counted.
ExportTable membersOf(const platform::FlexGrid& grid)
{
    // With 3 fixed rows in a table of 10, rows 1 and 2 go and 8 remain: the header and 7 members.
    // The size test keeps the removal inside the list when the grid has fewer rows than it
    // declares fixed.
    ExportTable table = tableOf(grid);
    if (table.fixedRows > 1 && table.rows() >= table.fixedRows) {
        table.cells.remove(1, table.fixedRows - 1);
        table.fixedRows = 1;
    }
    return table;
}

bool writeWorkbook(core::AppContext& context, const ExportTable& table, QWidget* window, const QString& title,
                   const QString& columnChoice);

// Columns: the last column or the list of columns, as columnsToOffer takes them.
template<typename Columns>
void exportTable(core::AppContext& context, platform::FlexGrid& grid, const ExportTable& table, const QString& title,
                 Columns columns, bool maskPrivate, const QStringList& ownPrivate)
{
    core::SessionState& session = context.session();
    if (session.ExportRunning)
        return;
    // Held as a local, so each return below clears the flag again.
    const RunningFlag running(session.ExportRunning);
    core::Database& db = context.db();
    // A grid without a fixed row, or with an empty first cell, has no header to offer columns by
    // and ends silently.
    if (grid.TextMatrix(0, 0).isEmpty() || grid.FixedRows() == 0)
        return;

    const QString permit = ReadExcelPermit(db);
    // Declared outside the block so that the choice outlives the dialog, which is destroyed before
    // writing starts.
    std::optional<QString> choice;
    {
        ColumnChoiceDialog dialog(context,
                                  columnsToOffer(table, columns, permit, session.SupportMode, maskPrivate, ownPrivate),
                                  grid.window());
        choice = dialog.execChoice();
    }
    if (!choice)
        return;

    // False stands for a cancelled save dialog as well as a failed write, and the message covers
    // both. settleAfterExport follows in either case, but not when the column choice was closed.
    if (!writeWorkbook(context, table, grid.window(), title, *choice)) {
        context.messages().show(u"Excel파일 생성이 중단 또는 실패했습니다. 다시 시도해주십시오."_s,
                                platform::Buttons::Ok, platform::MessageBox::programTitle());
    }
    settleAfterExport(context);
}

bool writeWorkbook(core::AppContext& context, const ExportTable& table, QWidget* window, const QString& title,
                   const QString& columnChoice)
{
    const QString path = askWorkbookPath(context, title);
    if (path.isEmpty())
        return false;

    const QList<int> columns = parseColumnChoice(columnChoice);
    // Row 0 is the header and is not counted: a table of 8 rows reports 7. An empty table gives
    // -1, which the progress range below raises to 0.
    const int total = table.rows() - 1;

    const platform::UiYield yield({});
    yield();
    ExportProgressWindow progress(window);
    progress.show();
    progress.fileLabel()->setText(u"Excel 파일을 생성하고 있습니다."_s);
    yield();

    // The old file of that name is replaced only once the new one is complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    progress.fileLabel()->setText(path);
    progress.progressBar()->setRange(0, std::max(0, total));
    progress.counterLabel()->setText(progressText(total, 0));
    yield();
    // The writer calls back with a row; yielding there lets the progress window repaint during a
    // long export, and also lets other screens' events in.
    const bool written = HtmlTableXls::write(file, table, columns, [&](int row) {
        progress.progressBar()->setValue(row);
        progress.counterLabel()->setText(progressText(total, row));
        yield();
    });
    // Leaving without a successful commit discards the temporary file, so an existing workbook of
    // that name stays as it was.
    if (!written || !file.commit())
        return false;

    const QString question = u"총 "_s + QString::number(total) + u"건 중 "_s + QString::number(total)
                             + u"건의 엑셀파일 생성을 완료했습니다."_s + u"\r\n"_s + u"엑셀파일을 열어보시겠습니까?"_s;
    if (context.messages().ask(question))
        context.openInDefaultProgram(path);
    return true;
}

} // namespace

// Fixed rows are copied along with the rest, so cells[0] is the header and fixedRows tells how
// many rows lead the data.
ExportTable tableOf(const platform::FlexGrid& grid)
{
    ExportTable table;
    table.fixedRows = grid.FixedRows();
    for (int c = 0; c < grid.Cols(); ++c)
        table.alignments.append(grid.ColAlignment(c));
    table.cells.reserve(grid.Rows());
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList line;
        line.reserve(grid.Cols());
        for (int c = 0; c < grid.Cols(); ++c)
            line.append(grid.TextMatrix(r, c));
        table.cells.append(line);
    }
    return table;
}

void ExportGridToExcel(core::AppContext& context, platform::FlexGrid& grid, const QString& title, int lastCol,
                       bool maskPrivate, const QStringList& ownPrivate)
{
    exportTable(context, grid, tableOf(grid), title, lastCol, maskPrivate, ownPrivate);
}

// The span only refers to the caller's numbers, which must stay valid until this returns; the
// whole export runs inside the call.
void ExportGridToExcel(core::AppContext& context, platform::FlexGrid& grid, const QString& title,
                       std::span<const int> columns, bool maskPrivate, const QStringList& ownPrivate)
{
    exportTable(context, grid, tableOf(grid), title, columns, maskPrivate, ownPrivate);
}

void exportMemberGrid(core::AppContext& context, platform::FlexGrid& grid, int lastCol, bool maskPrivate)
{
    exportTable(context, grid, membersOf(grid), u"회원정보"_s, lastCol, maskPrivate, {});
}

// Goes straight to the writing step: it neither tests nor sets ExportRunning, shows no failure
// message and does not call settleAfterExport, so those are up to the caller. Fixed rows below the
// header are kept, unlike in exportMemberGrid.
bool WriteGridWorkbook(core::AppContext& context, const platform::FlexGrid& grid, const QString& title,
                       const QString& columnChoice)
{
    return writeWorkbook(context, tableOf(grid), grid.window(), title, columnChoice);
}

} // namespace velto::exporting
