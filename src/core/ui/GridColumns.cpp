#include "core/ui/GridColumns.h"

#include "platform/ui/FlexGrid.h"
#include "core/Recordset.h"

#include <algorithm>

namespace velto::core {

namespace {

// The header row and an empty grid of rows data rows (at least one).
void prepare(platform::FlexGrid& grid, const QList<GridColumn>& columns, int rows)
{
    const int cols = static_cast<int>(columns.size());
    const int gridRows = std::max(2, rows + 1);
    grid.Clear();
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    // Each row is reshaped when the columns change: do it while the grid is the smaller.
    if (gridRows > grid.Rows()) {
        grid.setCols(cols);
        grid.setRows(gridRows);
    } else {
        grid.setRows(gridRows);
        grid.setCols(cols);
    }
    for (int c = 0; c < cols; ++c) {
        grid.setTextMatrix(0, c, columns[c].title);
        grid.setColWidth(c, columns[c].width);
        grid.setColAlignment(c, columns[c].alignment);
    }
}

} // namespace

// The cells go straight into the grid's rows, told to the view once: a list of
// tens of thousands of members fills without a signal or an allocation per cell.
void fillGrid(platform::FlexGrid& grid, const Recordset& rs, const QList<GridColumn>& columns)
{
    const int cols = static_cast<int>(columns.size());
    prepare(grid, columns, rs.RecordCount());
    grid.writeRows(1, rs.RecordCount(), [&](int row, QStringList& cells) {
        const QList<QVariant>& record = rs.row(row - 1);
        for (int c = 0; c < cols; ++c)
            cells[c] = cellText(record, columns[c], c);
    });
}

void fillGrid(platform::FlexGrid& grid, const QList<GridColumn>& columns, const QList<QStringList>& rows)
{
    const int cols = static_cast<int>(columns.size());
    prepare(grid, columns, static_cast<int>(rows.size()));
    grid.writeRows(1, static_cast<int>(rows.size()), [&](int row, QStringList& cells) {
        const QStringList& texts = rows[row - 1];
        for (int c = 0; c < cols && c < texts.size(); ++c)
            cells[c] = texts[c];
    });
}

} // namespace velto::core
