/*
 * Brings a client's giftsubbill up to date: asks information_schema for each of two columns and
 * alters the table only for one it does not find. Without a client database nothing happens.
 */
#include "donations/GiftTables.h"

#include "core/Database.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

// The count is also 0 when the table itself is missing, so the ALTER is then still tried and its
// failure ignored.
bool hasColumn(core::Database& db, const QString& schema, const QString& column)
{
    return db.QueryValue(u"SELECT COUNT(*) FROM information_schema.COLUMNS "
                         u"WHERE TABLE_SCHEMA = ? AND TABLE_NAME = 'giftsubbill' AND COLUMN_NAME = ?"_s,
                         {schema, column})
               .toLongLong()
           > 0;
}

} // namespace

void UpgradeGiftTables(core::Database& db)
{
    const core::Result<QString> schema = db.session().requireClientDatabase();
    if (!schema.ok())
        return;
    const QString table = schema.value() + u".giftsubbill"_s;
    // Tested separately, so a table holding one column gets just the other.
    if (!hasColumn(db, schema.value(), u"out_ext_key"_s))
        db.executeQuietly(u"ALTER TABLE "_s + table
                          + u" ADD COLUMN out_ext_key VARCHAR(32) NULL DEFAULT NULL AFTER out_key"_s);
    if (!hasColumn(db, schema.value(), u"out_zipcode"_s))
        db.executeQuietly(u"ALTER TABLE "_s + table
                          + u" ADD COLUMN out_zipcode VARCHAR(7) NULL DEFAULT NULL AFTER out_name"_s);
}

} // namespace velto::donations
