/*
 * Fills a test client's tables with the runs, donors and members that the year-end code reads. The
 * constructor prepares the databases and the work table, and the other methods then insert into
 * the client database named by clientDb. A run and its donors are tied only by the run number the
 * caller passes to both; nothing here checks that the run exists.
 */
#include "YearEndSeed.h"

#include "shared/WorkTables.h"

using namespace Qt::StringLiterals;

namespace velto::test {

// clientDb is built from what createClientDatabase() returns, so no insert can come earlier. The
// seed keeps only a reference, so the database must outlive it.
YearEndSeed::YearEndSeed(TestDatabase& database) : t(database)
{
    t.loadSchemaFile(u"dornsystem.sql"_s);
    clientDb = u"kelt_"_s + t.createClientDatabase();
    t.session.LoginId = u"yearend"_s + t.session.ClientNumber;
    (void)shared::EnsureWorkTable(t.db, shared::WorkTableKind::DonationReceipts);
}

void YearEndSeed::run(qlonglong giftinx, const QString& repDay, const QString& code)
{
    t.db.ExecuteSql(
        u"INSERT INTO "_s + clientDb
            + u".giftbill (giftinx, cre_day, rep_day, a1, b1) VALUES (?, '24-01-01 ~ 24-12-31', ?, '', ?)"_s,
        {giftinx, repDay, code});
}

// Columns, markers and values must grow in step: eight at first, two more per gift and one for a
// given subinx, so two gifts with a fixed subinx make 13.
qlonglong YearEndSeed::donor(qlonglong run, const Donor& d)
{
    QString columns = u"rep_inx, out_key, out_name, out_company, out_jumin, out_no, gift_cnt, gift_sum"_s;
    QString markers = u"?, ?, ?, ?, ?, ?, ?, ?"_s;
    qlonglong sum = 0;
    int count = 0;
    // A pair without a date adds to the sum but not to the count: 1000, 2000, an empty pair and
    // 4000 give 7000 and 3.
    for (const auto& g : d.gifts) {
        sum += g.second;
        count += g.first.isEmpty() ? 0 : 1;
    }
    core::SqlValues values = {run,
                              d.memberKey,
                              d.name.isNull() ? QVariant() : QVariant(d.name),
                              d.company,
                              d.jumin.isNull() ? QVariant() : QVariant(d.jumin),
                              d.businessNo,
                              count,
                              sum};
    // Pairs are numbered by position, so an empty third pair keeps its place and the fourth still
    // lands in c4 and d4.
    for (int k = 0; k < d.gifts.size(); ++k) {
        columns += u", c%1, d%1"_s.arg(k + 1);
        markers += u", ?, ?"_s;
        values << d.gifts[k].first << d.gifts[k].second;
    }
    if (d.subinx > 0) {
        columns += u", subinx"_s;
        markers += u", ?"_s;
        values << d.subinx;
    }
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb + u".giftsubbill ("_s + columns + u") VALUES ("_s + markers + u")"_s,
                    values);
    // LAST_INSERT_ID() reports numbers the table generated on this connection, not one given in
    // the insert, so a given subinx is returned directly.
    return d.subinx > 0 ? d.subinx : t.db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
}

void YearEndSeed::manyDonors(qlonglong run, int count, qlonglong firstKey)
{
    QList<core::SqlValues> rows;
    // The amount 1000 + i goes into both d1 and gift_sum so that they agree; the count of 1 is
    // fixed in the row template.
    for (int i = 0; i < count; ++i)
        rows.append(core::SqlValues{run, firstKey + i, QString(u"기부자"_s + QString::number(i)), u"24-03-01"_s,
                                    1000 + i, 1000 + i});
    t.db.ExecuteBatch(u"INSERT INTO "_s + clientDb
                          + u".giftsubbill (rep_inx, out_key, out_name, c1, d1, gift_sum, gift_cnt) VALUES "_s,
                      u"(?, ?, ?, ?, ?, ?, 1)"_s, rows);
}

void YearEndSeed::member(qlonglong inx, int branch, int agency, const QString& manager, const QString& state)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                        + u".member_user (member_inx, branch_inx, agency_inx, client_manager, `remove`) "
                          u"VALUES (?, ?, ?, ?, ?)"_s,
                    {inx, branch, agency, manager, state});
}

} // namespace velto::test
