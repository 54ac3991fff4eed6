#include "core/ui/GridColumns.h"

#include "platform/ui/FlexGrid.h"
#include "core/Recordset.h"

#include <algorithm>

namespace velto::core {

void fillGrid(platform::FlexGrid& grid, const Recordset& rs, const QList<GridColumn>& columns)
{
    const int cols = static_cast<int>(columns.size());
    grid.Clear();
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setRows(std::max(2, rs.RecordCount() + 1));
    grid.setCols(cols);
    for (int c = 0; c < cols; ++c) {
        grid.setTextMatrix(0, c, columns[c].title);
        grid.setColWidth(c, columns[c].width);
        grid.setColAlignment(c, columns[c].alignment);
    }
    grid.setUpdatesEnabled(false);
    for (int r = 0; r < rs.RecordCount(); ++r) {
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(r + 1, c, cellText(rs.row(r), columns[c], c));
    }
    grid.setUpdatesEnabled(true);
}

} // namespace velto::core
