#pragma once

#include "core/Database.h"

#include <QList>
#include <QString>

namespace velto::sms {

// What a screen that found members hands the general send screen: one
// statement with its bound values that returns the nine columns of the
// recipient table, and the widths (twips) and alignment codes of those columns.
struct RecipientQuery
{
    QString sql;
    core::SqlValues values;
    QList<int> widths;
    QList<int> alignments;
};

// The nine columns from the client's member table, alias m, up to FROM; the
// caller adds its own conditions and its order. Only members whose mobile
// number holds a digit belong in the list: see mobileCondition.
QString recipientSelect(const QString& clientDb);
// The first seven of those columns (mark to 미수금), each followed by ", ":
// the result notices add their own amount and the transfer day.
QString recipientLeadColumns();
// The condition every recipient query carries.
QString mobileCondition();

// The widths and alignments the member search screens give the columns.
QList<int> memberSearchWidths();
QList<int> memberSearchAlignments();

} // namespace velto::sms
