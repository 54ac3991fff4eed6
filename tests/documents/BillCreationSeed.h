#pragma once

#include "support/TestDatabase.h"
#include "members/search/MemberSeed.h"

#include <QString>

namespace velto::test {

// The bill creation's members on the server's day 2026-05-20: one per
// eligibility case (keys 101 to 121), this month's and other sales, a bill
// of this month and one of last month, the bill layout, and the name and
// e-mail columns wide enough for a 40-character value.
class BillCreationSeed
{
public:
    explicit BillCreationSeed(TestDatabase& t);

    // The server's clock (this connection) at that moment.
    void setServerTime(const QString& dateTime);
    qint64 value(const QString& sql, const core::SqlValues& values = {});

    TestDatabase& t;
    MemberSeed members{t};
    QString client; // kelt_<n>
};

// The 40-character name and e-mail of member 118.
QString longName();
QString longEmail();

} // namespace velto::test
