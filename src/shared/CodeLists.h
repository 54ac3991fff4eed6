#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// One row of a code list (comboload): the text users see and its code.
struct CodeEntry
{
    QString text;
    int32_t code = 0;
};

// Indexes of SessionState::CodeCaseSql.
enum CodeCaseIndex : int {
    BranchCase = 0,
    AgencyCase = 1,
    SettleAccountsCase = 2,
    CmsStatusCase = 3,
    SalesKindCase = 4,
    ReceiptKindCase = 5,
    BankCase = 6,
};

// The one way a stored text enters an SQL fragment: a quoted string literal
// with every ' and every \ doubled. Everything else travels as a bound value.
QString quoteSqlText(const QString& text);

// A code list's code read as a whole number (rounded down), or nothing when it
// is not a number. Such rows take no part in fragments, combos or lists.
std::optional<int64_t> codeNumber(const QString& code);

// Builds the seven CodeCaseSql fragments of the session, settles
// CashReceiptCode and ReceiptCode, and in bank-receipt mode makes sure the
// reserved member row exists. Runs once per sign-in.
//
// These read the client's own lists by name: without a usable client number
// they run nothing, leave the session as it was and answer the failure.
core::Result<void> BuildCodeCaseSql(core::Database& db);

// Rebuilds fragments 2 and 5 from the client's own lists (rows in the order
// they were entered), after the base-code screen edited them. Leaves the
// receipt codes alone.
core::Result<void> RebuildClientCodeCases(core::Database& db);

// The client's collection-method names as CodeCaseSql entry 2 builds them at
// sign-in (rows as stored, each code's name a quoted text, NULL for any other
// value), over another column such as a posting's settle_code.
QString settleMethodCaseSql(core::Database& db, const QString& column);

// Settles CashReceiptCode anew from the client's receipt-kind list.
core::Result<void> RefreshCashReceiptCode(core::Database& db);

// The name and code lists that the server-side checks of a bulk run need:
// twelve pieces, each followed by "[S]". settleFilter 0 keeps every collection
// method, 1, 3 or 4 only that one, code 2 and the codes from 10 up.
core::Result<QString> BuildImportCodeLists(core::Database& db, int16_t settleFilter);

// The rows of a client list (kelt_<n>.comboload) or a central list
// (dornsystem.comboload), ordered by code.
core::Result<QList<CodeEntry>> ReadClientCodeList(core::Database& db, const QString& combodivide);
QList<CodeEntry> ReadCentralCodeList(core::Database& db, const QString& combodivide);

} // namespace velto::shared
