#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::members {

// The member picker's search: one field of the customer card's search list
// and the card's search text.

// The card's twenty search fields, in the card's order.
QStringList memberSearchFields();

// One member found: the payer number, the searched column's value, 상호,
// 고객명, 예금주명 and the state text, each trimmed.
struct MemberHit
{
    QString payerNumber;
    QString value;
    QString company;
    QString name;
    QString accountName;
    QString state;
};

// Members of the login's own branch and agency, deleted ones (remove 4) left
// out, whose field equals the text ("납부자번호") or contains it (any other
// field; "%" and "_" keep their LIKE meaning). The text is used as it stands;
// a payer number is taken as the member search takes it, and any other text
// there is refused with the member search's own words. An unknown field or
// an empty text finds nobody.
core::Result<QList<MemberHit>> findMembers(core::Database& db, const QString& field, const QString& text);

} // namespace velto::members
