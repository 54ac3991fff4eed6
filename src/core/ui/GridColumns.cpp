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
    grid.Clear();
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setRows(std::max(2, rows + 1));
    grid.setCols(cols);
    for (int c = 0; c < cols; ++c) {
        grid.setTextMatrix(0, c, columns[c].title);
        grid.setColWidth(c, columns[c].width);
        grid.setColAlignment(c, columns[c].alignment);
    }
}

} // namespace

void fillGrid(platform::FlexGrid& grid, const Recordset& rs, const QList<GridColumn>& columns)
{
    const int cols = static_cast<int>(columns.size());
    prepare(grid, columns, rs.RecordCount());
    grid.setUpdatesEnabled(false);
    for (int r = 0; r < rs.RecordCount(); ++r) {
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(r + 1, c, cellText(rs.row(r), columns[c], c));
    }
    grid.setUpdatesEnabled(true);
}

void fillGrid(platform::FlexGrid& grid, const QList<GridColumn>& columns, const QList<QStringList>& rows)
{
    const int cols = static_cast<int>(columns.size());
    prepare(grid, columns, static_cast<int>(rows.size()));
    grid.setUpdatesEnabled(false);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < cols && c < rows[r].size(); ++c)
            grid.setTextMatrix(r + 1, c, rows[r][c]);
    }
    grid.setUpdatesEnabled(true);
}

} // namespace velto::core
