#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::documents {

// exportIssueXls: the upload grid (titles and rows) as an upload workbook of
// our own writing, the titles on sheet row 6 and the rows below, every cell a
// text; the save dialog, the progress window and the closing question, whose
// Yes opens the file with the default program. A copy of the grid is written,
// and commands stay disabled while it runs. False when no workbook was made
// (no titles, no file chosen, the write failed); an old file of the chosen
// name then stays as it was.
bool exportIssueXls(core::AppContext& context, const platform::FlexGrid& grid, const QString& title,
                    const QList<QWidget*>& commands);

} // namespace velto::documents
