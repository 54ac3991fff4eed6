#pragma once

#include "core/Database.h"

#include <QString>
#include <QStringList>

namespace velto::ledger {

// The members a removal acts on: a condition on member_user (the last
// search's filter, the login's scope included) with its bound values.
struct MemberFilter
{
    QString where;
    core::SqlValues values;
    bool isEmpty() const { return where.isEmpty(); }
};

// Writes off the receivables of the filter's members: one log line each with
// the receivable, then the total sales lowered by it and the receivable 0.
// Two statements in one transaction; postings stay as they are. An empty
// filter changes nothing.
void removeReceivables(core::Database& db, const MemberFilter& filter);

// The passbook texts of the company: T0 from account_title, then one per
// piece of cms_print.
QStringList readPassbookTitles(core::Database& db);

// Sets the scheduled amounts of the filter's members and their items to 0,
// after bringing the items of the login's members (the whole client's for the
// head office) into shape: with
// oneItemPerMember (items not used) members with several item rows lose them,
// and every member without an item row gets one named by its passbook text and
// priced at its scheduled amount. Five statements in one transaction at most;
// an empty filter changes nothing.
void removeScheduledAmounts(core::Database& db, const MemberFilter& filter, const QStringList& passbookTitles,
                            bool oneItemPerMember);

} // namespace velto::ledger
