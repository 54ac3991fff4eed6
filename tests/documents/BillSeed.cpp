/*
 * Creates a client database with its bill table and puts bills into it, so that a test can read
 * the effects back through value(). The TestDatabase is kept by reference and has to outlive this
 * object.
 */
#include "BillSeed.h"

#include "documents/Bills.h"

using namespace Qt::StringLiterals;

namespace velto::test {

BillSeed::BillSeed(TestDatabase& db) : t(db)
{
    t.createClientDatabase();
    client = t.session.clientDatabase();
    documents::EnsureCashRenderTable(t.db);
}

qint64 BillSeed::bill(const Bill& b)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".cashrender (cryymm, crdate, mailcnt, cr0, cr1, cr2, cr3, cr4, cr5, cr9) "
                          u"VALUES (?, ?, ?, ?, ?, '1234567890', ?, ?, ?, ?)"_s,
                    {b.month, b.stamp, b.mailed, b.member, b.name, b.unpaid, b.amount, b.unpaid + b.amount, b.email});
    // The highest crinx is taken for the bill just inserted, which holds as long as numbers rise
    // and nothing else inserts in between.
    return t.db.QueryValue(u"SELECT MAX(crinx) FROM "_s + client + u".cashrender"_s).toLongLong();
}

void BillSeed::layout(const QString& title)
{
    t.db.ExecuteSql(u"INSERT INTO dornsystem.cash_title (prg_code, title1, title2, title3, title4) "
                    u"VALUES (?, ?, '', '', '')"_s,
                    {qint64(t.session.CompanyIndex), title});
}

qint64 BillSeed::value(const QString& sql)
{
    QString text = sql;
    text.replace(u"@C"_s, client);
    return t.db.QueryValue(text).toLongLong();
}

} // namespace velto::test
