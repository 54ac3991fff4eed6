/*
 * Reads grid and combo box texts as lists for comparison, and clicks grid headers.
 */
#include "support/Grids.h"

#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTest>

namespace velto::test {

QStringList column(const platform::FlexGrid& grid, int col)
{
    QStringList out;
    // Starting at FixedRows() leaves the heading rows out.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        out.append(grid.TextMatrix(r, col));
    return out;
}

QStringList entries(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

void clickHeader(platform::FlexGrid& grid, int col)
{
    QHeaderView* header = grid.horizontalHeader();
    // A section at 100 that is 60 wide is clicked at x = 130. The position is relative to the
    // viewport, so it allows for scrolling.
    const int x = header->sectionViewportPosition(col) + header->sectionSize(col) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

} // namespace velto::test
