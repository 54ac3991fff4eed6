/*
 * Checks the creation, emptying and removal of work tables by kind, against a real server.
 * EnsureWorkTable answers an id whose row in dornsystem.back_table names the login; workTableName
 * turns the id into the name of the per-run table, and DropWorkTable removes that table again.
 * Other kinds make tables in the client's own database instead, or in addition; some of these are
 * emptied on each call and others keep their rows. The tests read information_schema to see what
 * was really made, and count the statements sent to prove that refused calls do not reach the
 * server.
 */
#include "shared/WorkTables.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace shared = velto::shared;
using shared::WorkTableKind;

namespace {

// Ten is a minimum width, not a limit: 7 gets nine zeros in front, 9999999999 fits exactly, and
// the eleven digits of 12345678901 stay uncut. The last two values are beyond 32 bits, so a
// narrower integer type on the way would change them.
TEST(WorkTableId, IsTenDigitsAtLeast)
{
    EXPECT_EQ(shared::formatWorkTableId(7), u"0000000007"_s);
    EXPECT_EQ(shared::formatWorkTableId(123), u"0000000123"_s);
    EXPECT_EQ(shared::formatWorkTableId(9999999999ULL), u"9999999999"_s);
    EXPECT_EQ(shared::formatWorkTableId(12345678901ULL), u"12345678901"_s);
}

// A table name cannot be bound as a parameter and goes into the SQL text itself, so an id holding
// anything but digits must give an empty name instead of a usable one.
TEST(WorkTableId, OnlyDigitStringsNameATable)
{
    EXPECT_EQ(shared::workTableName(u"0000000007"_s), u"dornsystem.back_0000000007"_s);
    EXPECT_EQ(shared::workTableName(QString()), QString());
    EXPECT_EQ(shared::workTableName(u"12a"_s), QString());
    EXPECT_EQ(shared::workTableName(u"1; DROP TABLE x"_s), QString());
    // QChar::isDigit accepts these characters too, so the test for digits has to compare with '0'
    // to '9'.
    EXPECT_EQ(shared::workTableName(u"１２"_s), QString()); // full-width digits
}

class WorkTablesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"dornsystem.sql"_s);
        client = t.createClientDatabase();
        clientDb = u"kelt_"_s + client;
        // The reservations of all clients lie in one dornsystem table. Adding the client number to
        // the login lets a test count or compare its own rows without meeting those of others.
        t.session.LoginId = u"worktest"_s + client;
    }

    // Makes the tables of a kind, which must succeed, and answers the id.
    QString ensure(int kind)
    {
        const velto::core::Result<QString> made = shared::EnsureWorkTable(t.db, kind);
        // GoogleTest's ASSERT macros need a void function, so a failure is recorded here and the
        // test runs on with an empty id.
        EXPECT_TRUE(made.ok()) << "kind " << kind << ": " << made.error().toStdString();
        return made.valueOr(QString());
    }
    QString ensure(WorkTableKind kind) { return ensure(static_cast<int>(kind)); }

    // An invalid QVariant converts to 0, so a query that yields no value reads like a count of
    // zero.
    qlonglong count(const QString& sql, const velto::core::SqlValues& values = {})
    {
        return t.db.QueryValue(sql, values).toLongLong();
    }

    // Engine and collation are part of the condition. False therefore means that the table is
    // absent or was made with other settings, not necessarily that its name is free.
    bool tableExists(const QString& schema, const QString& table)
    {
        return count(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? "
                     u"AND ENGINE = 'InnoDB' AND TABLE_COLLATION = 'utf8mb3_unicode_ci'"_s,
                     {schema, table})
               == 1;
    }

    qlonglong columnCount(const QString& schema, const QString& table)
    {
        return count(u"SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?"_s,
                     {schema, table});
    }

    // Positions count from 1. A position past the last column yields an empty string.
    QString columnAt(const QString& schema, const QString& table, int position)
    {
        return t.db
            .QueryValue(u"SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                        u"WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? AND ORDINAL_POSITION = ?"_s,
                        {schema, table, position})
            .toString();
    }

    velto::test::TestDatabase t;
    QString client;
    QString clientDb;
};

// Which tables a kind leaves behind, and how many columns each has.
struct KindCase
{
    int kind;
    int backColumns; // 0: no per-run table
    // Table name and expected column count, for tables in the client's database.
    QList<std::pair<QString, int>> clientTables;
};

// GoogleTest finds this function through the namespace of KindCase, so the two must stay together.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << "kind " << c.kind;
}

// WithParamInterface adds just the parameter. Using TestWithParam here would bring in a second
// ::testing::Test base beside the fixture's.
class WorkTableKindTest : public WorkTablesFixture, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(WorkTableKindTest, MakesItsTablesAndCanBeCalledAgain)
{
    const KindCase& c = GetParam();
    QStringList ids;
    // The second round meets tables that already exist: it must neither fail nor change their
    // columns, and it must reserve a fresh id.
    for (int round = 0; round < 2; ++round) {
        const QString id = ensure(c.kind);
        // This kind works in client tables alone and reserves nothing, so an empty id is its
        // normal success value and must not be taken for a failure.
        if (c.kind == static_cast<int>(WorkTableKind::WithdrawTargets)) {
            EXPECT_EQ(id, QString());
        } else {
            ASSERT_GE(id.size(), 10);
            EXPECT_FALSE(shared::workTableName(id).isEmpty());
            // The reservation is this login's and the id is its key.
            EXPECT_EQ(t.db.QueryValue(u"SELECT back_loginid FROM dornsystem.back_table WHERE back_inx = ?"_s,
                                      {id.toLongLong()})
                          .toString(),
                      t.session.LoginId);
            ids << id;
        }
        if (c.backColumns > 0) {
            EXPECT_TRUE(tableExists(u"dornsystem"_s, u"back_"_s + id));
            EXPECT_EQ(columnCount(u"dornsystem"_s, u"back_"_s + id), c.backColumns);
        }
        for (const auto& [table, columns] : c.clientTables) {
            EXPECT_TRUE(tableExists(clientDb, table)) << table.toStdString();
            EXPECT_EQ(columnCount(clientDb, table), columns) << table.toStdString();
        }
    }
    // The list is empty for the kind that reserves no id; for the others the two rounds must not
    // share one.
    if (ids.size() == 2) {
        EXPECT_NE(ids[0], ids[1]);
    }

    for (const QString& id : ids) {
        // Some kinds reserve an id without having a per-run table. Dropping by such an id must be
        // harmless as well, just like the repeated drop below.
        shared::DropWorkTable(t.db, id);
        EXPECT_FALSE(tableExists(u"dornsystem"_s, u"back_"_s + id));
        shared::DropWorkTable(t.db, id); // already gone: nothing happens
    }
}

// Each case reads as kind, columns of the per-run table, and client tables with their columns.
// Kind 8, for instance, makes a back_ table of 18 columns and file_ea13_run with 3. Adding a
// column to a definition means raising the number here.
INSTANTIATE_TEST_SUITE_P(Kinds, WorkTableKindTest,
                         ::testing::Values(KindCase{1, 60, {}}, KindCase{2, 9, {}}, KindCase{5, 19, {}},
                                           KindCase{8, 18, {{u"file_ea13_run"_s, 3}}},
                                           KindCase{9, 19, {{u"file_ea21_run"_s, 4}}},
                                           KindCase{10, 0, {{u"newpay"_s, 6}, {u"newpay2"_s, 6}}},
                                           KindCase{11, 0, {{u"giftbill"_s, 9}, {u"giftsubbill"_s, 39}}},
                                           KindCase{12, 0, {{u"txtadd"_s, 14}}},
                                           KindCase{13, 0, {{u"cmsinx_list"_s, 3}}}));

TEST_F(WorkTablesFixture, StagingTablesAreEmptiedOnEveryCall)
{
    // These first calls make the tables that the INSERTs below need; the later calls are the ones
    // whose emptying is checked.
    ensure(WorkTableKind::RegisterResult);
    ensure(WorkTableKind::WithdrawResult);
    ensure(WorkTableKind::WithdrawTargets);
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb + u".file_ea13_run (seq_num, result) VALUES (1, 'Y'), (2, 'N')"_s);
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb + u".file_ea21_run (seq_num, div_amount) VALUES (1, 5000)"_s);
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb + u".newpay (userinx) VALUES (1), (2)"_s);
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb + u".newpay2 (userinx) VALUES (3)"_s);
    // Tables the program keeps for good are not touched.
    ensure(WorkTableKind::TextImport);
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb + u".txtadd (bcm_name) VALUES ('a')"_s);

    // The id is kept this time, because the end of the test needs it to show that a newer run
    // leaves this table alone.
    const QString first = ensure(WorkTableKind::RegisterResult);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + clientDb + u".file_ea13_run"_s), 0);
    ensure(WorkTableKind::WithdrawResult);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + clientDb + u".file_ea21_run"_s), 0);
    EXPECT_EQ(ensure(WorkTableKind::WithdrawTargets), QString());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + clientDb + u".newpay"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + clientDb + u".newpay2"_s), 0);
    ensure(WorkTableKind::TextImport);
    // The row written before the second call is still there: this table collects data across
    // calls, so the emptying must not spread to it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + clientDb + u".txtadd"_s), 1);

    // A second registration result gets its own per-run table; the first stays.
    const QString second = ensure(WorkTableKind::RegisterResult);
    EXPECT_NE(first, second);
    EXPECT_TRUE(tableExists(u"dornsystem"_s, u"back_"_s + first));
    EXPECT_TRUE(tableExists(u"dornsystem"_s, u"back_"_s + second));
    shared::DropWorkTable(t.db, first);
    shared::DropWorkTable(t.db, second);
}

TEST_F(WorkTablesFixture, BulkRegisterTableTakesMemberNumbersAndDefaults)
{
    const QString id = ensure(WorkTableKind::BulkRegister);
    const QString table = shared::workTableName(id);
    // The caller moves the numbering past the client's members; rows then take the next numbers.
    t.db.ExecuteSql(u"ALTER TABLE "_s + table + u" AUTO_INCREMENT = 58"_s);
    // Just username is given, so the number comes from the counter set above, and the other four
    // columns read back show the defaults of the table definition.
    t.db.ExecuteSql(u"INSERT INTO "_s + table + u" (username) VALUES (?)"_s, {u"홍길동"_s});
    velto::core::Recordset rs;
    // Zerofill: the server writes the number with leading zeros to ten digits.
    t.db.OpenRecordset(
        u"SELECT CAST(member_inx AS CHAR), `remove`, ui_pay, settle_accounts, cms_status FROM "_s + table, {}, rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    // Compared as text, since reading it as a number would lose the leading zeros: 58 has to
    // appear as 0000000058.
    EXPECT_EQ(rs.text(0), u"0000000058"_s);
    EXPECT_EQ(rs.text(1), u"1"_s);
    EXPECT_EQ(rs.number(2), 1000);
    EXPECT_EQ(rs.text(3), u"1"_s);
    EXPECT_EQ(rs.text(4), u"0"_s);
    shared::DropWorkTable(t.db, id);
}

TEST_F(WorkTablesFixture, OldDonationTableGetsTheLegalBasisColumnOnce)
{
    // A giftsubbill from before in_ordinance existed.
    t.db.ExecuteSql(u"CREATE TABLE "_s + clientDb
                    + u".giftsubbill (subinx bigint(10) unsigned zerofill NOT NULL AUTO_INCREMENT, "
                      u"rep_inx int(10) DEFAULT '0', in_address varchar(80) DEFAULT NULL, "
                      u"out_key bigint(10) DEFAULT NULL, PRIMARY KEY (subinx)) "
                      u"ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci"_s);
    // An existing table gets the one missing column and is not rebuilt: four columns become five,
    // not the 39 of a newly made giftsubbill. The new column goes right after in_address and moves
    // out_key from position 4 to 5.
    ensure(WorkTableKind::DonationReceipts);
    EXPECT_EQ(columnCount(clientDb, u"giftsubbill"_s), 5);
    EXPECT_EQ(columnAt(clientDb, u"giftsubbill"_s, 3), u"in_address"_s);
    EXPECT_EQ(columnAt(clientDb, u"giftsubbill"_s, 4), u"in_ordinance"_s);
    EXPECT_EQ(columnAt(clientDb, u"giftsubbill"_s, 5), u"out_key"_s);

    // The second call has to notice that the column is there, since the server refuses to add a
    // column name twice.
    ensure(WorkTableKind::DonationReceipts);
    EXPECT_EQ(columnCount(clientDb, u"giftsubbill"_s), 5);
}

TEST_F(WorkTablesFixture, UnknownKindsAndUnusableClientsMakeNothing)
{
    const QString countSql = u"SELECT COUNT(*) FROM dornsystem.back_table WHERE back_loginid = ?"_s;
    // These are the gaps between the known kinds and the values just outside them.
    for (int kind : {0, 3, 4, 6, 7, 14, -1}) {
        const qlonglong before = t.statementsSent();
        const velto::core::Result<QString> made = shared::EnsureWorkTable(t.db, kind);
        // An equal statement count shows that the kind is checked before any SQL goes out, so an
        // unknown kind does not leave a reservation behind.
        EXPECT_EQ(t.statementsSent(), before) << kind;
        EXPECT_FALSE(made.ok()) << kind;
        EXPECT_EQ(made.error(), u"알 수 없는 작업 테이블 종류입니다: %1"_s.arg(kind));
    }
    EXPECT_EQ(count(countSql, {t.session.LoginId}), 0);

    // The client's own tables are never named without a client number that is ours.
    const QString own = t.session.ClientNumber;
    // The client number becomes part of a database name in the SQL text, so an empty one or one
    // with other characters than digits must stop the call before the first statement.
    for (const QString& unusable : {QString(), u"1 OR 1"_s, u"12a"_s}) {
        t.session.ClientNumber = unusable;
        // RegisterResult also has a per-run table outside the client's database; not even that
        // part may be made when the client number is unusable.
        for (const WorkTableKind kind :
             {WorkTableKind::RegisterResult, WorkTableKind::WithdrawTargets, WorkTableKind::PayerNumberMap}) {
            const qlonglong before = t.statementsSent();
            const velto::core::Result<QString> made = shared::EnsureWorkTable(t.db, kind);
            EXPECT_EQ(t.statementsSent(), before) << unusable.toStdString();
            EXPECT_FALSE(made.ok());
            EXPECT_EQ(made.error(), u"고객 데이터베이스가 정해지지 않았습니다."_s);
        }
        const qlonglong before = t.statementsSent();
        const velto::core::Result<void> made = shared::EnsureScheduleTables(t.db);
        EXPECT_EQ(t.statementsSent(), before) << unusable.toStdString();
        EXPECT_EQ(made.error(), u"고객 데이터베이스가 정해지지 않았습니다."_s);
    }
    // The valid number goes back before the session is used for anything else.
    t.session.ClientNumber = own;
    EXPECT_EQ(count(countSql, {t.session.LoginId}), 0);
    EXPECT_FALSE(tableExists(clientDb, u"iltable_ext"_s)); // iltable itself comes with the client schema
}

TEST_F(WorkTablesFixture, ScheduleTablesGetOneTitleRow)
{
    ASSERT_TRUE(shared::EnsureScheduleTables(t.db).ok());
    EXPECT_TRUE(tableExists(clientDb, u"iltable"_s));
    EXPECT_TRUE(tableExists(clientDb, u"iltable_ext"_s));
    EXPECT_EQ(columnCount(clientDb, u"iltable"_s), 7);
    EXPECT_EQ(columnCount(clientDb, u"iltable_ext"_s), 18);

    velto::core::Recordset rs;
    t.db.OpenRecordset(u"SELECT * FROM "_s + clientDb + u".iltable_ext"_s, {}, rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.number(u"extkey"_s), 1);
    EXPECT_EQ(rs.number(u"extlinkinx"_s), 0);
    // Titles are numbered across two groups of columns: extcbo1 to extcbo4 carry 1 to 4, and the
    // ext columns go on from 5, so ext12 carries 16. With extkey and extlinkinx that makes the 18
    // columns.
    EXPECT_EQ(rs.text(u"extcbo1"_s), u"정보-1"_s);
    EXPECT_EQ(rs.text(u"extcbo4"_s), u"정보-4"_s);
    EXPECT_EQ(rs.text(u"ext1"_s), u"정보-5"_s);
    EXPECT_EQ(rs.text(u"ext12"_s), u"정보-16"_s);

    // Titles the client already chose are left as they are.
    t.db.ExecuteSql(u"UPDATE "_s + clientDb + u".iltable_ext SET extcbo1 = ? WHERE extkey = 1"_s, {u"담당자"_s});
    // Called again on a filled table, it must neither add a second title row nor write the
    // defaults over the changed title.
    ASSERT_TRUE(shared::EnsureScheduleTables(t.db).ok());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + clientDb + u".iltable_ext"_s), 1);
    EXPECT_EQ(t.db.QueryValue(u"SELECT extcbo1 FROM "_s + clientDb + u".iltable_ext"_s).toString(), u"담당자"_s);
}

} // namespace
