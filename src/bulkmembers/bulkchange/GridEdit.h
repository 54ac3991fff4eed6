#pragma once

#include "core/Database.h"
#include "core/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::bulkmembers {

struct MemberSelection;

// The grid editor: nineteen columns of the selection's members, the
// payer number first (ten digits, the row's key, never edited), then the
// seventeen fields it writes back and the instalment balance.
constexpr int kEditorColumns = 19;
constexpr int kEditorDayColumns[] = {4, 5};  // 매출예정일, 이체예정일
constexpr int kEditorInstallmentColumn = 18; // 할부잔액, shown only

// The catalogue entries of the columns, in grid order.
QList<int> editorCatalogueColumns();
// The editor's query over the selection: the columns' raw values, in the selection's order.
void readEditorRows(core::Database& db, const MemberSelection& selection, core::Recordset& rs);

// Whether the title is one of the two day columns, which the editor checks on Enter.
bool isDayTitle(const QString& title);
// The text the editor opens with: the number and day columns lose their
// thousands separators, a text keeps its commas.
QString editorText(int gridCol, const QString& cellText);
// The day check of Enter: empty when the text passes (a number whose whole
// part lies from 0 to 31), else the message.
QString dayCheckMessage(const QString& text);

// Where the editor goes next. Rows and columns are the grid's: row 0 the
// header, column 0 the fixed key column.
enum class EditorKey { Enter, Up, Down, Other };
enum class EnterMove { Right, Down }; // "우측", "아래"
struct GridCell
{
    int row = 1;
    int col = 1;
    bool operator==(const GridCell&) const = default;
};
// The cell after the key; the edited cell itself when nothing moves. A move
// to another cell commits the editor's text into the edited one.
GridCell nextEditorCell(EditorKey key, EnterMove move, GridCell current, int rows, int cols);

// The staged rows of the grid's data rows (each row's cells 0 to 17), checked
// before anything is written: days whole numbers from 0 to 31 (empty: 0),
// texts within their columns, in characters. message names the first row and
// column that does not fit, and then rows is empty.
struct StagedRows
{
    QList<core::SqlValues> rows;
    QString message;
    bool refused() const { return !message.isEmpty(); }
};
StagedRows stageEditorRows(const QList<QStringList>& gridRows, const QStringList& titles);

// The apply: the rows staged in a work table 50 at a time (progress after
// each batch with the rows done), one joined UPDATE of the seventeen fields
// within the login's branch and agency, and the work table dropped. error is
// the text of a failure other than a statement's (which ends the program).
constexpr int kEditorBatchRows = 50;
struct EditorApply
{
    int64_t staged = 0;
    int64_t updated = 0;
    QString workTable; // dornsystem.back_<id>, dropped by then
    QString error;
};
EditorApply applyEditorRows(core::Database& db, const QList<core::SqlValues>& rows,
                            const std::function<void(int done, int total)>& progress = {});

// The progress label: " (50 / 120 건 진행) ".
QString editorProgressText(int done, int total);

} // namespace velto::bulkmembers
