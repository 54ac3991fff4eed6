#pragma once

#include <QStringList>

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::test {

// The texts of one column's data rows, top to bottom.
QStringList column(const platform::FlexGrid& grid, int col);

// A mouse click on the middle of a column's header, as the user makes it.
void clickHeader(platform::FlexGrid& grid, int col);

} // namespace velto::test
