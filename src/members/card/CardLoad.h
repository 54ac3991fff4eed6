#pragma once

#include "core/Result.h"
#include "shared/CodeLists.h"
#include "members/card/CardModel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::members {

// Loading one member into the customer card: the member row and what hangs on
// it (items, the virtual account's receiver settings, the client's amount-check
// basis, the mapped payer code, the cancellation date), turned into what every
// control of the card shows, keeps in its Tag, and whether it is enabled or
// visible. Reads only.

// The message of a key that names no member the login may see.
QString noMemberMessage();

// What the card already holds when a member is loaded: the lists its start-up
// built and the virtual-account banks of the client.
struct CardLoadInputs
{
    QString key;                          // LoadKey, leading zeros allowed
    QList<shared::CodeEntry> settleList;  // the collection-method list in its order
    QList<shared::CodeEntry> receiptList; // the receipt-kind list in its order
    QStringList virtualBankEntries;       // the virtual-account bank list as the card built it
    QDate today;                          // the PC's date (the start-year list)
    // The cancellation-date text of a cancelled member, by its ten-digit number.
    std::function<QString(const QString&)> cancelDate;
};

// The member as a 64-bit key: the text's digits, leading zeros allowed;
// nothing for any other text.
std::optional<qint64> memberKeyValue(const QString& key);

// The number of calendar months from the start month ("YYYY-MM") to the end
// month ("YY-MM", "YYYY-MM", "YYMM" or "YYYYMM"; YY is 20YY), both counted.
std::optional<QDate> periodEndMonth(const QString& pSeday);
std::optional<int> periodMonths(const QString& startDate, const QString& pSeday);

// Runs the load. A key that is not a number, names no row, or names a member
// outside a branch or agency login's own members answers noMemberMessage().
core::Result<CardModel> loadCard(core::Database& db, const CardLoadInputs& in);

// The card's virtual-account banks: nothing when the client holds
// no account at all; otherwise each of 농협, 신한, 우리 at which it holds one in
// any state, in that order.
std::optional<QStringList> readCardVirtualBanks(core::Database& db);

// The state key: the stored remove followed by the stored cms_status, as a number.
int cardStateKey(const QString& remove, const QString& cmsStatus);

} // namespace velto::members
