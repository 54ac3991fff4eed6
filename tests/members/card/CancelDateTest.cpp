/*
 * Checks which cancellation date a member card shows and with which wording. The first test fills
 * the client's two file tables and the shared relay table from one case table, then reads each
 * case back under its transfer mode. The newer of the own date and the bank-side date wins, and
 * the label tells which side it came from. The second test covers the date normalising by itself,
 * without a database.
 */
#include "members/card/CancelDate.h"

#include "core/Database.h"
#include "support/SharedRows.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::members;

namespace {

struct Line
{
    const char* date;
    const char* kind;
    const char* userNo;
};

struct Case
{
    const char* what;
    const char* mode; // TransferMode
    QList<Line> eb11;
    QList<Line> relay; // kind "x": another company's record
    QList<Line> eb13;
    const char* userNo;
    QString expected;
};

TEST(CancelDateTest, NewestBankSideDateAgainstTheNewestOwnCancellation)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    t.createClientDatabase();
    t.loadSchemaFile(u"ravo.sql"_s);
    const QString client = t.session.clientDatabase();
    const qlonglong company = t.session.CompanyIndex;

    // Mode 1 takes the bank side from eb11, mode 2 from the relay table. In the case of a later
    // bank cancellation the kind 1 line of 20271231 is passed over, so 20261201 is compared with
    // 261105, read as 20261105, and wins.
    const Case cases[] = {
        {"own only, six digits",
         "1",
         {},
         {},
         {{"261105", "3", "0000000001"}},
         "0000000001",
         u", 해지일자 : 2026-11-05"_s},
        {"arbitrary cancellation later",
         "1",
         {{"20261120", "7", "0000000002"}},
         {},
         {{"261105", "3", "0000000002"}},
         "0000000002",
         u", 임의해지일자 : 2026-11-20"_s},
        {"same day: the own date without a word",
         "1",
         {{"20261105", "3", "3"}},
         {},
         {{"261105", "3", "0000000003"}},
         "0000000003",
         u", 해지일자 : 2026-11-05"_s},
        {"bank cancellation later",
         "1",
         {{"20261201", "3", "4"}, {"20271231", "1", "4"}},
         {},
         {{"261105", "3", "4"}},
         "0000000004",
         u", 은행해지일자 : 2026-12-01"_s},
        {"relay record, nothing own",
         "2",
         {{"20271231", "7", "5"}},
         {{"20261010", "3", "5"}, {"20261231", "3", "0000000005"}, {"20261130", "x", "5"}},
         {},
         "0000000005",
         u", 은행해지일자 : 2026-10-10"_s},
        {"nothing found", "1", {{"20261231", "1", "6"}}, {}, {{"261231", "1", "6"}}, "0000000006", QString()},
        {"only the newest of a source counts",
         "1",
         {{"20250101", "7", "7"}},
         {},
         {{"260101", "3", "7"}, {"261231", "3", "0000000007"}, {"260601", "3", "7"}},
         "0000000007",
         u", 해지일자 : 2026-12-31"_s},
        {"relay ignores the EB11 lines",
         "2",
         {{"20271231", "7", "8"}},
         {},
         {{"260301", "3", "8"}, {"270101", "3", "80"}},
         "0000000008",
         u", 해지일자 : 2026-03-01"_s},
    };
    // Every case is stored before the first is read, so each lookup has to find its own rows among
    // the others. The last case adds number 80, which a loose match on 8 would pick up.
    for (const Case& c : cases) {
        for (const Line& l : c.eb11)
            t.db.ExecuteSql(u"INSERT INTO "_s + client + u".file_ea11 (reg_date, reg_kind, user_no) VALUES (?, ?, ?)"_s,
                            {QString::fromUtf8(l.date), QString::fromUtf8(l.kind), QString::fromUtf8(l.userNo)});
        // Kind x files the row under company + 1. For number 5 the dates 20261231 and 20261130 are
        // newer, but they stand under the zero-padded number and the other company, so 20261010 is
        // expected.
        for (const Line& l : c.relay)
            t.db.ExecuteSql(u"INSERT INTO ravo.acnt_status_check (asc_cominx, asc_reg_date, asc_reg_kind, "
                            u"asc_user_no) VALUES (?, ?, '1', ?)"_s,
                            {QString::fromUtf8(l.kind) == u"x"_s ? company + 1 : company, QString::fromUtf8(l.date),
                             QString::fromUtf8(l.userNo)});
        for (const Line& l : c.eb13)
            t.db.ExecuteSql(u"INSERT INTO "_s + client + u".file_ea13 (reg_date, reg_kind, user_no) VALUES (?, ?, ?)"_s,
                            {QString::fromUtf8(l.date), QString::fromUtf8(l.kind), QString::fromUtf8(l.userNo)});
    }
    for (const Case& c : cases) {
        t.session.TransferMode = QString::fromUtf8(c.mode);
        EXPECT_EQ(readCancelDate(t.db, QString::fromUtf8(c.userNo)), c.expected) << c.what;
    }
    // The relay table lies outside the client database, so its rows are removed here under both
    // company numbers used above.
    velto::test::cleanShared(t, u"DELETE FROM ravo.acnt_status_check WHERE asc_cominx IN (?, ?)"_s,
                             {company, company + 1});
}

TEST(CancelDateTest, OnlySixCharacterDatesGetTheCentury)
{
    // Six characters get 20 in front; eight characters and an empty text come back unchanged.
    EXPECT_EQ(normaliseCancelDate(u"261105"_s), u"20261105"_s);
    EXPECT_EQ(normaliseCancelDate(u"20261105"_s), u"20261105"_s);
    EXPECT_EQ(normaliseCancelDate(QString()), QString());
}

} // namespace
