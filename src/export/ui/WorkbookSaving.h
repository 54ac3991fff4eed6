#pragma once

#include <QString>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::exporting {

// The save dialog of an Excel export: title and the PC's time name the file,
// offered in the system drive's dornsystem\excel. Empty on a cancel, and when
// the user's Excel folders could not be made (the dialog shows all the same).
QString askWorkbookPath(core::AppContext& context, const QString& title);

// The end of an export: pending events run, and the program's folder is the
// current one again, the save dialog may have moved it.
void settleAfterExport(core::AppContext& context);

} // namespace velto::exporting
