#pragma once

#include "core/Result.h"

#include <QString>

#include <source_location>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// The kinds of process-log entries; the number is what the table stores.
enum ProcessLogKind : int {
    LogSystem = 0,           // failures and system notes
    LogMember = 3,           // member changes
    LogKftcFile = 5,         // KFTC file work
    LogCollectionResult = 7, // collection result files applied or refused
    LogLedger = 8,           // ledger runs
    LogBulkChangeAnswer = 10,
    LogCardMember = 11,
    LogCardPayment = 12,
    LogVirtualAccount = 20,
};

// Inserts one row into the signed-in client's process log, stamped with the
// server's clock. Apostrophes are stored as carets. A failing insert takes the
// query core's failure path (box, program end). Before sign-in, when no client
// database is known, there is nowhere to write: nothing is run and the failure
// is answered.
core::Result<void> WriteProcessLog(core::Database& db, const QString& text, int kind,
                                   std::source_location where = std::source_location::current());

} // namespace velto::shared
