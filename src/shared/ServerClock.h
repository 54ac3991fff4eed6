#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::shared {

// Dates and cut-off hours come from the database server's clock, never the
// PC's: KFTC and the relay judge a file by their own business days and hours.
// Saturdays, Sundays and the days of dornsystem.holiday are no business days.
// Every function asks the server afresh; nothing is cached.

// Reads the server's clock, renews ServerTime ("yy-mm-dd hh:nn:ss") and
// RecentMonths ("yy-mm" of this month and the two before it) of the session,
// and answers today as "yy-mm-dd".
QString ServerNow(core::Database& db);

// The moment of the last ServerNow reading (years 20YY), or an invalid value
// before the first one.
QDateTime lastServerTime(const core::SessionState& session);

// A Saturday, a Sunday or a day of the holiday table.
bool IsHoliday(core::Database& db, const QDate& date);

// count business days after date (callers pass 1 or 2). A count below 1 gives
// date itself when it is a business day, else the next one.
QDate AddBusinessDays(core::Database& db, const QDate& date, int count);

// The last business day before date.
QDate PreviousBusinessDay(core::Database& db, const QDate& date);

// The processing-date rules, one per kind of work. Each reads the clock first;
// its hour decides the cut-offs (support mode moves some of them later). The
// three rules that depend on the transfer mode answer an invalid (null) date
// for a mode other than the direct KFTC road or the relay.
QDate Eb13FileDate(core::Database& db);
QDate Ei13FileDate(core::Database& db);
QDate WithdrawRequestDate(core::Database& db);
QDate CardRegisterDate(core::Database& db);
QDate CardPayDate(core::Database& db);
QDate ResultLookupDate(core::Database& db);

// The search period of a file screen opened on the server date: the first day
// of the month three months back to the last day of the current month.
QDate filePeriodFrom(QDate serverDate);
QDate filePeriodTo(QDate serverDate);

} // namespace velto::shared
