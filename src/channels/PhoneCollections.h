#pragma once

#include "channels/Gr15Lists.h"

#include <QDate>
#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::channels {

// The fee of a phone-bill collection as an exact SQL expression over the
// posting p: 6.6 % when its memo ends in "(HP)", else 8.8 % (also for an
// empty, NULL or short memo). Exact decimals, rounded only where shown,
// halves away from zero.
QString phoneFeeSql();

// The phone-bill collections (collection postings of settle_code '4') of the
// period by day (signdate, "yy-mm-dd", both ends included), newest day first:
// the count, the amount, the day's fee and net amount, each rounded once.
Listing ListPhoneCollections(core::Database& db, const QDate& from, const QDate& to);
inline constexpr int kCollectionDayColumn = 0;
inline constexpr int kCollectionCountColumn = 1;

// The collections of one day, by the member's name, each with its own fee.
Listing ListPhoneCollectionDetail(core::Database& db, const QString& day);

// "전화결제 상세 [" + the day's count cell + "] "
QString phoneCollectionHeading(const QString& countCell);

} // namespace velto::channels
