#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::members {

// What the registration screen's lists are filled with. Member values come
// from the members in use (`remove` <> 4) within the login's own branch and
// agency, in ascending order.

// With a member key (the customer card under FastSearchUse "Y") only that
// member's own values are read.

// Sale days (payday) or withdrawal days (inday).
QStringList knownDays(core::Database& db, const QString& column, std::optional<qint64> member = {});
// 관리 A to C: n is 1, 2 or 3; NULL and '' are both the empty text.
QStringList knownInfoValues(core::Database& db, int n, std::optional<qint64> member = {});
// Managers under the chosen agency and branch (0: not chosen); NULL is the empty text.
QStringList knownManagers(core::Database& db, int branch, int agency, std::optional<qint64> member = {});

// The company's passbook texts: account_title first, then the pieces of
// cms_print (each written with a comma after it); and its card statement text.
struct PassbookTexts
{
    QStringList passbook;
    QString cardStatement;
};
PassbookTexts readPassbookTexts(core::Database& db);

// The client's virtual-account stock: free accounts in all (-1 without any
// row), and the banks that have a free one, in the fixed order 농협, 신한, 우리.
struct VirtualStock
{
    qint64 free = -1;
    QStringList banksWithFree;
};
const QStringList& virtualBanks();
VirtualStock readVirtualStock(core::Database& db);

} // namespace velto::members
