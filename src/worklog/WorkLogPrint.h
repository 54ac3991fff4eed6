#pragma once

#include "core/Result.h"
#include "ledger/LedgerPrint.h"
#include "print/HandOffFile.h"
#include "worklog/WorkLogEditor.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::worklog {

// What a work-log front holds when it prints: the saved titles and values,
// and the list as it stands.
struct WorkLogSnapshot
{
    QString member;
    std::array<QString, kExtraFields> titles;
    ExtraValues values;
    QList<EntryRow> entries;
};

// The panel's part of the print: the saved titles and values and the list.
shared::WorkLogPrint panelPrintInput(const WorkLogSnapshot& snapshot);

// The template-8 file of a front; a member whose row is gone prints empty cells.
print::HandOff workLogPrintFile(core::Database& db, const WorkLogSnapshot& snapshot,
                                const std::pair<QString, QString>& chooserTexts);

// Writes the file in the program folder and starts the print program with
// template 8, without waiting for it. The failure names what could not be done.
core::Result<void> printWorkLog(core::AppContext& context, core::Database& db, const WorkLogSnapshot& snapshot,
                                const std::optional<std::pair<QString, QString>>& openScreen);

} // namespace velto::worklog
