#pragma once

#include "core/GridColumn.h"

#include <QStringList>

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::core {

class Recordset;

// Fills a list grid afresh: one header row (the titles, widths and
// alignments of columns), no fixed column, and one row per record of rs, each
// cell as cellText makes it. An empty recordset still leaves one empty data
// row, as the list screens always show one.
void fillGrid(platform::FlexGrid& grid, const Recordset& rs, const QList<GridColumn>& columns);
// The same from cell texts a logic function made (gridTexts), one list per row.
void fillGrid(platform::FlexGrid& grid, const QList<GridColumn>& columns, const QList<QStringList>& rows);

} // namespace velto::core
