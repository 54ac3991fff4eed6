#pragma once

#include <QStringList>

class QComboBox;

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::test {

// The texts of one column's data rows, top to bottom.
QStringList column(const platform::FlexGrid& grid, int col);

// The texts of a combo box's entries, first to last.
QStringList entries(const QComboBox* combo);

// A mouse click on the middle of a column's header, as the user makes it.
void clickHeader(platform::FlexGrid& grid, int col);

} // namespace velto::test
