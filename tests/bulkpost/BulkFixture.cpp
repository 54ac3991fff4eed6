/*
 * Creates a client database for the bulk tests, fills it and reads it back. The constructor makes
 * the client first, because its name goes into the later statements, and fixes the clock before it
 * builds the code list and the member columns. Queries passed to value and list write @C where the
 * client's name belongs.
 */
#include "BulkFixture.h"

#include "core/Recordset.h"
#include "shared/CodeLists.h"
#include "shared/ServerClock.h"
#include "export/MemberColumns.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velto::test {

BulkFixture::BulkFixture()
{
    client = u"kelt_"_s + t.createClientDatabase();
    // This fixes NOW() for this connection only. ServerNow follows it, so that a time read here
    // falls on the fixed day.
    t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-04-15 10:00:00')"_s);
    shared::ServerNow(t.db);
    EXPECT_TRUE(shared::BuildCodeCaseSql(t.db).ok());
    EXPECT_TRUE(exporting::BuildMemberColumns(t.session, exporting::MemberColumnSources{}).ok());
}

BulkFixture::~BulkFixture()
{
    // Members are destroyed after this body, so the connection is still open.
    t.runScript(u"SET timestamp = DEFAULT"_s);
}

void BulkFixture::member(const BulkMember& m, const QList<std::pair<QString, qlonglong>>& items)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".member_user (member_inx, username, branch_inx, agency_inx, client_manager, client_info1, "
                          u"payday, account_divide, settle_accounts, pay_monthdefault, pay_nonpayment, pay_agreement, "
                          u"pay_prossagreement, start_date, `remove`) "
                          u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {m.inx, QString(u"회원"_s + QString::number(m.inx)), m.branch, m.agency, m.manager, m.info1,
                     m.payday, m.divide, m.settle, m.monthDefault, m.receivable, m.agreement, m.settled, m.start,
                     m.remove});
    for (const auto& [name, amount] : items)
        t.db.ExecuteSql(
            u"INSERT INTO "_s + client
                + u".user_item (ui_perinx, ui_name, ui_stan, ui_cnt, ui_payment) VALUES (?, ?, '월', 1, ?)"_s,
            {m.inx, name, amount});
}

void BulkFixture::sale(qlonglong member, qlonglong amount, const QString& day)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".pay_pross (userlink_inx, paystat, input_pay, signdate) VALUES (?, '0', ?, ?)"_s,
                    {member, amount, day});
}

qlonglong BulkFixture::value(const QString& sql, const core::SqlValues& values)
{
    // The replacement works on a copy. A NULL or a text that is no number comes back as 0.
    return t.db.QueryValue(QString(sql).replace(u"@C"_s, client), values).toLongLong();
}

QString BulkFixture::list(const QString& sql, const core::SqlValues& values)
{
    core::Recordset rs;
    t.db.OpenRecordset(QString(sql).replace(u"@C"_s, client), values, rs);
    QStringList out;
    // Rows keep the query's order, so a query needs its own ORDER BY for a stable text. No rows
    // give an empty string.
    for (; !rs.EOF_(); rs.MoveNext())
        out << rs.value(0).toString();
    return out.join(u',');
}

} // namespace velto::test
