#include "core/ui/GridColumns.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridModel.h"
#include "core/Recordset.h"

#include <algorithm>

namespace velto::core {

namespace {

using Row = QList<QVariant>;

// The header row's shape before a fill: one fixed row, no fixed column, as
// many columns as the list has. A grid whose columns change drops its old
// rows first, so they are not reshaped only to be replaced.
void prepare(platform::FlexGrid& grid, const QList<GridColumn>& columns)
{
    const int cols = static_cast<int>(columns.size());
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    if (cols != grid.Cols()) {
        grid.setRows(std::min(grid.Rows(), 2));
        grid.setCols(cols);
    }
}

Row headerRow(const QList<GridColumn>& columns)
{
    Row header;
    header.reserve(columns.size());
    for (const GridColumn& c : columns)
        header.append(c.title);
    return header;
}

// The rows take the place of every row of the grid: the header row, then the
// data rows (at least one); then each column's width and alignment.
void finish(platform::FlexGrid& grid, const QList<GridColumn>& columns, QList<Row> rows)
{
    const int cols = static_cast<int>(columns.size());
    if (rows.size() < 2)
        rows.append(Row(cols));
    grid.replaceRows(0, std::move(rows));
    for (int c = 0; c < cols; ++c) {
        grid.setColWidth(c, columns[c].width);
        grid.setColAlignment(c, columns[c].alignment);
    }
}

// The value a cell shows the text of: the format's answer, or the field's value.
QVariant cellValue(const QList<QVariant>& record, const GridColumn& column, int position)
{
    if (column.format)
        return cellText(record, column, position);
    const qsizetype field = column.field < 0 ? position : column.field;
    return field >= 0 && field < record.size() ? record[field] : QVariant();
}

} // namespace

// A record whose fields are the columns, in order and unformatted, becomes a
// grid row as it is: a list of tens of thousands of members fills without a
// copy of a cell, and the view is told once.
void fillGrid(platform::FlexGrid& grid, const Recordset& rs, const QList<GridColumn>& columns)
{
    const int cols = static_cast<int>(columns.size());
    bool asTheyAre = rs.fieldCount() == cols;
    for (int c = 0; c < cols && asTheyAre; ++c)
        asTheyAre = !columns[c].format && (columns[c].field < 0 || columns[c].field == c);
    prepare(grid, columns);
    QList<Row> rows;
    rows.reserve(1 + std::max(1, rs.RecordCount()));
    rows.append(headerRow(columns));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const QList<QVariant>& record = rs.row(r);
        if (asTheyAre && record.size() == cols) {
            rows.append(record);
            continue;
        }
        Row line;
        line.reserve(cols);
        for (int c = 0; c < cols; ++c)
            line.append(cellValue(record, columns[c], c));
        rows.append(std::move(line));
    }
    finish(grid, columns, std::move(rows));
}

void fillGrid(platform::FlexGrid& grid, const QList<GridColumn>& columns, const QList<QStringList>& rows)
{
    const int cols = static_cast<int>(columns.size());
    QList<Row> lines;
    lines.reserve(1 + rows.size());
    for (const QStringList& texts : rows)
        lines.append(platform::FlexGridModel::rowOfTexts(texts, cols));
    fillGridWithValues(grid, columns, std::move(lines));
}

void fillGridWithValues(platform::FlexGrid& grid, const QList<GridColumn>& columns, QList<QList<QVariant>>&& rows)
{
    const int cols = static_cast<int>(columns.size());
    prepare(grid, columns);
    for (Row& row : rows)
        row.resize(cols);
    rows.prepend(headerRow(columns));
    finish(grid, columns, std::move(rows));
}

void releaseRows(platform::FlexGrid& grid)
{
    grid.setRows(std::min(grid.Rows(), grid.FixedRows() + 1));
}

} // namespace velto::core
