#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::members {

// The client's free virtual accounts in virk.virinfo, for the account picker
// and for every screen that lists or claims one.

// The one definition of a free account of the client, as a condition on
// virk.virinfo with one marker: bind the client number (ClientNumber) to it.
// Free means the client's own, held by no member, and neither closed
// (end_date) nor released (userend_date).
QString freeVirtualAccountCondition();

// The account number as shown: characters 1-4, "-", 5-8, "-", the rest.
QString formatVirtualAccount(const QString& number);

// The distinct first and second four-digit segments of the client's free
// accounts at the bank, each in the order the server gives them.
struct AccountSegments
{
    QStringList first;
    QStringList second;
};
AccountSegments readAccountSegments(core::Database& db, const QString& bank);

// The text the filter needs: at least three characters, digits only. The
// search button's message when it does not qualify, nothing when it does.
std::optional<QString> accountDigitsProblem(const QString& text);

// One free account: its row key, the bank, the formatted number.
struct VirtualAccountHit
{
    qint64 rInx = 0;
    QString bank;
    QString account;
};

// The free accounts at the bank whose rest (characters 9 on) contains digits,
// narrowed to the segments given (an empty segment takes every one).
QList<VirtualAccountHit> findFreeAccounts(core::Database& db, const QString& bank, const QString& firstSegment,
                                          const QString& secondSegment, const QString& digits);

} // namespace velto::members
