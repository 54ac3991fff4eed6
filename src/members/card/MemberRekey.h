#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace velto::core {
class Clock;
class Database;
} // namespace velto::core

namespace velto::members {

// Re-keying a member: the member row copied to a new row (the new payer
// number), the old row retired and the member's rows of seven tables moved to
// the new number. The payer-number reissue of the card save and the account or
// card change differ only in the values below and in their own log texts.
struct RekeyPlan
{
    // Columns of the new row written with these values instead of copied, and
    // columns beyond the copied ones (state and certificate columns).
    QList<std::pair<QString, QVariant>> given;
    // The retired row: its holder name begins with holderPrefix (cut to the
    // column), its company name ends with "(old->new 변경)".
    QString holderPrefix;
    // The room left for the company name counted in UTF-8 bytes (the
    // reissue's rule) instead of characters.
    bool suffixInBytes = false;
    // When set, the retired row also gets this CMS status, and its comment
    // becomes the old CMS status, commentMark and the old comment, cut to 255.
    std::optional<QString> retiredStatus;
    QString commentMark;
};

// Runs inside the caller's transaction: reads the old row FOR UPDATE, inserts
// the copy, reads its number on the same connection, retires the old row and
// moves the child rows. Answers the new number, or 0 when no row was copied
// (then nothing else was written).
qint64 rekeyMember(core::Database& db, qint64 oldInx, const RekeyPlan& plan);

// One history row of a member change in the work log: the PC's clock, ilstat '3'.
void writeHistoryRow(core::Database& db, const core::Clock& clock, qint64 member, const QString& combo,
                     const QString& text);

} // namespace velto::members
