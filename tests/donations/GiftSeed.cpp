/*
 * Prepares a client database for the receipt tests and fills it row by row. The constructor builds
 * the tables and sets the session; the other methods insert into the client's tables with fixed
 * values for what the tests do not vary. Runs and donors hand back their new number, so a test can
 * attach donors to a run and query them through value.
 */
#include "GiftSeed.h"

#include "shared/ScriptCalls.h"
#include "shared/WorkTables.h"
#include "donations/GiftTables.h"

using namespace Qt::StringLiterals;

namespace velto::test {

// The order matters: the client database must exist before its name is read, and the receipt
// tables before the upgrade adds the later columns that donor() fills.
GiftSeed::GiftSeed(TestDatabase& db) : t(db)
{
    t.loadSchemaFile(u"dornsystem.sql"_s);
    t.createClientDatabase();
    client = t.session.clientDatabase();
    t.session.LoginId = u"gift"_s + t.session.ClientNumber;
    t.session.CompanyNumber = u"1234567890"_s;
    (void)shared::EnsureWorkTable(t.db, shared::WorkTableKind::DonationReceipts);
    donations::UpgradeGiftTables(t.db);
    shared::ensureScriptCallRecords(t.db);
}

void GiftSeed::member(const Member& m)
{
    t.db.ExecuteSql(
        u"INSERT INTO "_s + client
            + u".member_user (member_inx, ext_key, username, client_company, `remove`, zipcode, address, "
              u"private_tel, jumin) VALUES (?, ?, ?, ?, ?, '04524', ?, ?, '8001011234567')"_s,
        {m.number, QString(u"EXT-"_s + QString::number(m.number)), m.name, m.company, m.remove, m.address, m.mobile});
}

void GiftSeed::collection(qint64 member, const QString& day, qint64 amount, const QString& mark)
{
    t.db.ExecuteSql(
        u"INSERT INTO "_s + client
            + u".pay_pross (userlink_inx, paystat, input_pay, signdate, bill_div) VALUES (?, '1', ?, ?, ?)"_s,
        {member, amount, day, mark});
}

qint64 GiftSeed::run(const Run& r)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".giftbill (cre_day, rep_day, usercnt, proscnt, inputcnt, inputpay, a1, b1) "
                          u"VALUES (?, ?, 1, 1, 1, 12000, '일반기부금', ?)"_s,
                    {r.period, r.written, r.code});
    // The row just inserted has the highest number, as long as numbers only rise and nothing else
    // inserts in between.
    return value(u"SELECT MAX(giftinx) FROM @C.giftbill"_s).toLongLong();
}

qint64 GiftSeed::donor(qint64 run, const Donor& d)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".giftsubbill (rep_inx, out_key, out_no, out_company, out_jumin, out_name, out_zipcode, "
                          u"out_address, out_ext_key, gift_cnt, gift_sum) VALUES (?, ?, ?, ?, '800101-1234567', ?, "
                          u"'04524', ?, 'X1', 2, 1234567)"_s,
                    {run, d.member, d.number, d.company, d.name, d.address});
    return value(u"SELECT MAX(subinx) FROM @C.giftsubbill"_s).toLongLong();
}

QVariant GiftSeed::value(const QString& sql)
{
    QString text = sql;
    // Replaces each @C, also inside quoted texts, so the SQL must not contain it in another
    // meaning.
    text.replace(u"@C"_s, client);
    return t.db.QueryValue(text);
}

} // namespace velto::test
