#pragma once

#include "core/Database.h"
#include "shared/MemberConditions.h"
#include "shared/MemberSearch.h"
#include "sms/RecipientQuery.h"

#include <QList>
#include <QString>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::bulkmembers {

// The members of the bulk-change screen's last search (its SendWhere): the
// client's member table, the condition with its bound values, and the order.
// The changer, the grid editor and the SMS hand-off all work on it: a SELECT
// under the condition in the order reads the same members, an UPDATE under the
// condition alone changes them. The condition always carries the login's own
// branch and agency.
struct MemberSelection
{
    QString table; // kelt_<n>.member_user; empty: no selection
    shared::MemberConditions where;
    shared::MemberOrder order = shared::MemberOrder::KeyDescending;

    bool isEmpty() const { return table.isEmpty(); }
    const core::SqlValues& values() const { return where.values; }

    // "SELECT <columns> FROM <table> WHERE <condition> ORDER BY ..."; bind values().
    QString selectSql(const QString& columns) const;
    // The number of members: "SELECT COUNT(member_inx) ..." without the order.
    QString countSql() const;
    // "UPDATE <table> SET <assignments> WHERE <condition>": bind the
    // assignments' values first, then values().
    QString updateSql(const QString& assignments) const;
    // The same members under further conditions, which come before the
    // selection's own (their values too).
    MemberSelection withInFront(const shared::MemberConditions& front) const;
};

// A selection as far as it could be built; refusal is the message of a
// search that may not run (a payer number that is no number).
struct BuiltSelection
{
    MemberSelection selection;
    QString refusal;
    bool refused() const { return !refusal.isEmpty(); }
};

// The selection of the filter lists and the text search, the member search's
// conditions in their order, newest member first. Only the payer number is
// searched exactly; every other field (the OCR giro number too) by LIKE.
BuiltSelection buildMemberSelection(const core::SessionState& session, shared::SearchFilters filters);

// The twenty catalogue columns of the bulk-change grid, in grid order.
QList<int> bulkGridColumns();

// Grid query items: each column's display expression, then member_inx.
QString bulkGridSelectList(const core::SessionState& session, const QList<int>& columns);
// Totals: the amount columns summed with thousands separators, every other
// column the number of its distinct values.
QString bulkTotalsSelectList(const core::SessionState& session, const QList<int>& columns);

// The count, and only when members match the grid rows and the totals:
// three statements at most.
shared::MemberSearchResult runBulkSearch(core::Database& db, const MemberSelection& selection,
                                         const QList<int>& columns);

// The SMS recipients: the selection's members whose mobile number holds a
// digit once the hyphens are gone (that condition in front).
MemberSelection recipientSelection(const MemberSelection& selection);
qint64 countRecipients(core::Database& db, const MemberSelection& selection);
// The nine columns of the send screen over the recipients, with this screen's
// widths and alignments.
sms::RecipientQuery recipientQuery(const MemberSelection& selection);

} // namespace velto::bulkmembers
