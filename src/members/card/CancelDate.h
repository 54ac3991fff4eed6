#pragma once

#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::members {

// When a cancelled member's withdrawal agreement ended and who ended it: the
// newest bank-side cancellation (EB11 lines for KFTC clients, the relay's
// account-status records for relay clients) against the newest of the
// client's own EB13 cancellations.
//
// userNo is the member number as the card shows it (ten digits). The answer is
// ", " + who + "해지일자 : " + yyyy-mm-dd, who being "", "은행" or "임의", for
// the card to append to its registration-date box; empty when no source holds
// a date, so nothing is appended.
QString readCancelDate(core::Database& db, const QString& userNo);

// A source date as YYYYMMDD: six characters (YYMMDD) get "20" in front.
QString normaliseCancelDate(const QString& date);

} // namespace velto::members
