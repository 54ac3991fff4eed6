#pragma once

#include "export/ListExport.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::exporting {

// The list as the exporter reads it: headings, alignments, every cell and tick.
ListTable tableOf(const platform::CheckList& list);

// The export button of the check-box list screens (the withdrawal targets and
// the ledger panel), working like the grid export: the columns 0 to lastCol
// (0: all but the list's last column) are offered, the chosen ones written as
// an HTML-table .xls under the heading line, and the user is offered to open
// it. Privacy columns are offered only where the company may export them;
// under the title "출금대상내역" the screen's code columns are withheld
// (outside support mode) and rowFilter, that screen, may keep to ticked rows.
// A list without rows does nothing.
void ExportListToExcel(core::AppContext& context, platform::CheckList& list, const QString& title, int16_t lastCol,
                       const QString& heading, const ListExportRowFilter* rowFilter = nullptr);

// Where the bytes of a list file pass on their way to it; tests put a device
// there that fails part-way. Answers an open device that writes to file.
using ListWriteThrough = std::function<std::unique_ptr<QIODevice>(QIODevice& file)>;

// Asks where to save and writes the columns of columnChoice ("1,3,5") behind
// a progress window, then asks whether to open the file. A cancelled save
// dialog, or a folder that could not be made before it, ends silently; a
// failure while writing shows the failure message, and the file of that name
// is left as it was. True when the file was written.
bool WriteListWorkbook(core::AppContext& context, const platform::CheckList& list, const QString& title,
                       const QString& heading, const QString& columnChoice,
                       const ListExportRowFilter* rowFilter = nullptr, const ListWriteThrough& through = {});

} // namespace velto::exporting
