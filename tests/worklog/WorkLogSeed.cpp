/*
 * Fills a fresh client database with the members and, on request, the branches and agencies that
 * the work-log tests rely on. The constructor creates the database and its tables and inserts the
 * members; the other two methods add to that through the same connection. The `client` name set
 * there prefixes the client's tables in the seed's SQL and in the tests' own queries.
 */
#include "WorkLogSeed.h"

#include "shared/WorkTables.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velto::test {

WorkLogSeed::WorkLogSeed(TestDatabase& db) : t(db)
{
    client = u"kelt_"_s + t.createClientDatabase();
    EXPECT_TRUE(shared::EnsureScheduleTables(t.db).ok());
    // The three differ on purpose: member 2 alone has state 2, CMS status 13, settle value 2 and
    // no external key, and member 3 alone has a branch and an agency.
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                    + u".member_user (member_inx, username, client_company, ext_key, `remove`, branch_inx, agency_inx,"
                      u" cms_status, settle_accounts) VALUES"
                      u" (1, '김민준', '민준상사', 'A1', 1, 0, 0, '3', '1'),"
                      u" (2, '이서연', '', '', 2, 0, 0, '13', '2'),"
                      u" (3, '박지호', '지호공방', 'C3', 1, 2, 5, '3', '1')"_s);
}

void WorkLogSeed::branchAndAgencies()
{
    const int32_t company = t.session.CompanyIndex;
    // Another client (a number no real client has) with the same branch and agency numbers.
    const int32_t other = -company;
    // These tables belong to a database shared by clients, not to the fresh one, so earlier rows
    // under both numbers are removed before inserting.
    t.db.ExecuteSql(u"DELETE FROM dornsystem.company_branch WHERE perinx IN (?, ?)"_s, {company, other});
    t.db.ExecuteSql(u"DELETE FROM dornsystem.company_agency WHERE rootinx IN (?, ?)"_s, {company, other});
    // The other client's rows go in first under the same numbers, so a lookup that forgets the
    // client number tends to find the wrong name.
    t.db.ExecuteSql(u"INSERT INTO dornsystem.company_branch (perinx, brinx, company) VALUES"
                    u" (?, 2, '타사지사'), (?, 2, '강남지사')"_s,
                    {other, company});
    t.db.ExecuteSql(
        u"INSERT INTO dornsystem.company_agency (rootinx, rootbrinx, aginx, company) VALUES"
        u" (?, 2, 5, '타사대리점'), (?, 0, 6, '타사직영'), (?, 2, 5, '역삼대리점'), (?, 0, 6, '본사직영')"_s,
        {other, other, company, company});
}

qlonglong WorkLogSeed::entry(qlonglong member, const QString& date, const QString& state, const QString& kind,
                             const QString& detail)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".iltable (illinkinx, ildate, ilstat, ilcombo, ilsang) VALUES (?, ?, ?, ?, ?)"_s,
                    {member, date, state, kind, detail});
    // The value belongs to the connection, so it must be read through the same one right after the
    // insert.
    return t.db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
}

} // namespace velto::test
