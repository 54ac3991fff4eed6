/*
 * Checks that the upgrade adds the later donor columns to an existing receipt table, each in its
 * place, and that a second upgrade changes nothing. The fixture gives each test its own client
 * database with the table as first created; columns() reads the order from the schema.
 */
#include "donations/GiftTables.h"

#include "core/Recordset.h"
#include "shared/WorkTables.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class GiftTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"dornsystem.sql"_s);
        client = t.createClientDatabase();
        t.session.LoginId = u"gifttest"_s + client;
        ASSERT_TRUE(velto::shared::EnsureWorkTable(t.db, velto::shared::WorkTableKind::DonationReceipts).ok());
    }

    // The donor table's columns in their order.
    QStringList columns()
    {
        QStringList names;
        velto::core::Recordset rs;
        t.db.OpenRecordset(u"SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? "
                           u"AND TABLE_NAME = 'giftsubbill' ORDER BY ORDINAL_POSITION"_s,
                           {QVariant(u"kelt_"_s + client)}, rs);
        for (; !rs.EOF_(); rs.MoveNext())
            names << rs.text(0);
        return names;
    }

    velto::test::TestDatabase t;
    QString client;
};

TEST_F(GiftTablesTest, UpgradeAddsTheLaterDonorColumnsOnceInTheirPlaces)
{
    const QString table = u"kelt_"_s + client + u".giftsubbill"_s;
    t.db.ExecuteSql(u"INSERT INTO "_s + table + u" (rep_inx, out_key, out_name) VALUES (1, 7, '홍길동')"_s);
    // Makes sure the column is really missing at first; otherwise the checks below would pass
    // without any upgrade.
    ASSERT_FALSE(columns().contains(u"out_zipcode"_s));

    velto::donations::UpgradeGiftTables(t.db);
    const QStringList once = columns();
    EXPECT_EQ(once.indexOf(u"out_ext_key"_s), once.indexOf(u"out_key"_s) + 1);
    EXPECT_EQ(once.indexOf(u"out_zipcode"_s), once.indexOf(u"out_name"_s) + 1);
    // The row inserted before the upgrade is still there and has NULL in the new column.
    EXPECT_TRUE(t.db.QueryValue(u"SELECT out_zipcode FROM "_s + table).isNull());

    velto::donations::UpgradeGiftTables(t.db);
    // Comparing the whole ordered list would show a column added twice or moved.
    EXPECT_EQ(columns(), once);
}

} // namespace
