#pragma once

#include "export/GridExport.h"

#include <QString>

#include <span>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::exporting {

// The grid as the exporter reads it: every cell, the fixed rows, the alignments.
ExportTable tableOf(const platform::FlexGrid& grid);

// The export button of every list screen: offers the grid's columns 0 to
// lastCol (0: all but the grid's last column) in the column choice, asks where
// to save, writes the chosen columns as an HTML-table .xls and offers to open
// it. Privacy columns are not even offered when maskPrivate is set and the
// company may not export them; they are never written in that case. One export
// runs at a time: a second button pressed while it runs does nothing.
void ExportGridToExcel(core::AppContext& context, platform::FlexGrid& grid, const QString& title, int lastCol,
                       bool maskPrivate, const QStringList& ownPrivate = {});
// The same for a list that names the columns its export writes beside its
// column set: those are offered, in that order.
void ExportGridToExcel(core::AppContext& context, platform::FlexGrid& grid, const QString& title,
                       std::span<const int> columns, bool maskPrivate, const QStringList& ownPrivate = {});
// The Excel export of a member list grid ("회원정보"), its columns up to
// lastCol: the members under the header, without the grid's totals row.
void exportMemberGrid(core::AppContext& context, platform::FlexGrid& grid, int lastCol, bool maskPrivate = true);

// Writes the columns of columnChoice (the column choice's answer, "1,3,5")
// behind a progress window. False when the save dialog was cancelled, an
// export folder could not be made, or the file could not be written.
bool WriteGridWorkbook(core::AppContext& context, const platform::FlexGrid& grid, const QString& title,
                       const QString& columnChoice);

} // namespace velto::exporting
