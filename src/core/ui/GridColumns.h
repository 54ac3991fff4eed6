#pragma once

#include "core/GridColumn.h"

#include <QStringList>
#include <QVariant>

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
// The same from rows of cell values already in column order, taken as they are.
void fillGridWithValues(platform::FlexGrid& grid, const QList<GridColumn>& columns, QList<QList<QVariant>>&& rows);

// Lets go of a list grid's data rows before a new list is read for it (the
// fixed rows and one empty row stay): a large list read again then needs the
// memory of one list, not of the old and the new together.
void releaseRows(platform::FlexGrid& grid);

} // namespace velto::core
