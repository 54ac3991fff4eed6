/*
 * Fills a test database with members, sales and bills so that each rule of bill creation has a
 * member that shows it. The constructor sets up the tables, two layouts and the clock, then adds
 * members 101 to 121 from shared defaults plus their own differences, and last the sales and
 * earlier bills that refer to their keys. Tests compare against these keys and amounts, so a
 * change to a row here changes expected values there. setServerTime and value serve the tests
 * afterwards as well.
 */
#include "BillCreationSeed.h"

#include "documents/Bills.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace velto::test {

QString longName()
{
    // Ten syllables four times over give 40 characters; the tests expect a bill to keep the first
    // 32.
    return u"가나다라마바사아자차"_s.repeated(4);
}

QString longEmail()
{
    // 38 characters plus two make 40, so it fits the widened member column but not a bill.
    return u"a-very-long-mailbox-name@example.co.kr"_s + u"xx"_s;
}

BillCreationSeed::BillCreationSeed(TestDatabase& db) : t(db)
{
    client = members.clientDb;
    // Has to come before the insert into cashrender at the end of this constructor.
    documents::EnsureCashRenderTable(t.db);
    // Some clients' member tables hold longer names and addresses than a bill does.
    t.db.ExecuteSql(u"ALTER TABLE "_s + client
                    + u".member_user MODIFY client_company VARCHAR(60) DEFAULT '', "
                      u"MODIFY user_email VARCHAR(60) DEFAULT ''"_s);
    // Two layouts for the same company: the tests expect a bill to carry the one with the higher
    // inx.
    t.db.ExecuteSql(u"INSERT INTO dornsystem.cash_title (prg_code, title1, title2, title3, title4) "
                    u"VALUES (?, '청구서', '', '', ''), (?, '새 청구서', '', '', '')"_s,
                    {qint64(t.session.CompanyIndex), qint64(t.session.CompanyIndex)});
    setServerTime(u"2026-05-20 14:00:00"_s);

    struct Row
    {
        int key;
        QVariantMap fields; // over the defaults below
    };
    const auto m = [](std::initializer_list<std::pair<QString, QVariant>> fields) {
        QVariantMap map;
        for (const auto& [k, v] : fields)
            map.insert(k, v);
        return map;
    };
    // A row names just what sets its member apart. 111 and 112 change nothing: they differ through
    // the bills inserted below, one of May and one of April. 102, 103 and 120 work together with
    // the sales below; 103, for instance, owes 20000 and has May sales of 15000 + 10000.
    const QList<Row> rows{
        {101, m({{u"pay_nonpayment"_s, -5000}, {u"pay_monthdefault"_s, 30000}})},
        {102, m({{u"pay_nonpayment"_s, 20000}})},
        {103, m({{u"pay_nonpayment"_s, 20000}})},
        {104, m({{u"account_divide"_s, u"3"_s},
                 {u"pay_agreement"_s, 100000},
                 {u"pay_prossagreement"_s, 100000},
                 {u"pay_nonpayment"_s, 10000}})},
        {105, m({{u"account_divide"_s, u"3"_s}, {u"pay_agreement"_s, 100000}, {u"pay_prossagreement"_s, 50000}})},
        {106, m({{u"company_number"_s, u"123-45-67890"_s}})},
        {107, m({{u"company_number"_s, u"123456789"_s}})},
        {108, m({{u"company_number"_s, u""_s}, {u"jumin"_s, u"12345678901"_s}})},
        {109, m({{u"start_date"_s, u"2026-05"_s}})},
        {110, m({{u"start_date"_s, u"2026-06"_s}})},
        {111, {}},
        {112, {}},
        {113, m({{u"remove"_s, u"3"_s}})},
        {114, m({{u"remove"_s, u"2"_s}})},
        {115, m({{u"p_tax"_s, u"0"_s}})},
        {116, m({{u"agency_inx"_s, 5}})},
        {117, m({{u"pay_monthdefault"_s, 0}})},
        {118, m({{u"client_company"_s, longName()}, {u"user_email"_s, longEmail()}})},
        {119, m({{u"company_number"_s, u""_s}, {u"jumin"_s, u"900101-1234567"_s}})},
        {120, m({{u"virtual_bank"_s, u"088"_s}, {u"virtual_no"_s, u"12345678901234"_s}, {u"pay_nonpayment"_s, 30000}})},
        {121, m({{u"branch_inx"_s, 1}, {u"payday"_s, 25}})},
    };
    for (const Row& r : rows) {
        const QString n = QString::number(r.key);
        QVariantMap f;
        f.insert(u"member_inx"_s, r.key);
        f.insert(u"client_company"_s, QString(u"상사"_s + n));
        f.insert(u"username"_s, QString(u"회원"_s + n));
        f.insert(u"company_number"_s, u"1234567890"_s);
        f.insert(u"remove"_s, u"1"_s);
        f.insert(u"p_tax"_s, u"998"_s);
        f.insert(u"start_date"_s, u"2026-01"_s);
        f.insert(u"pay_monthdefault"_s, 10000);
        f.insert(u"user_email"_s, QString(u"m"_s + n + u"@ex.kr"_s));
        f.insert(u"payday"_s, 10);
        f.insert(u"inday"_s, 20);
        // Comes after the defaults because insert replaces the value of an existing key; the other
        // way round the defaults would wipe out each case.
        for (auto it = r.fields.cbegin(); it != r.fields.cend(); ++it)
            f.insert(it.key(), it.value());
        members.addMember(f);
    }
    // Sales of this month (26-05) and others, and a collection that is no sale.
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                    + u".pay_pross (userlink_inx, paystat, input_pay, signdate) VALUES "
                      u"(102, '0', 20000, '26-05-02'), (103, '0', 15000, '26-05-03'), (103, '0', 10000, '26-05-10'), "
                      u"(103, '0', 9999, '26-04-25'), (103, '1', 5000, '26-05-11'), (120, '0', 10000, '26-05-01'), "
                      u"(101, '0', 7000, '26-05-01')"_s);
    t.db.ExecuteSql(
        u"INSERT INTO "_s + client
        + u".cashrender (cryymm, crdate, cr0, cr1) VALUES ('2026-05', '2026-05-02 09:00:00', 111, '상사111'), "
          u"('2026-04', '2026-04-02 09:00:00', 112, '상사112')"_s);
}

void BillCreationSeed::setServerTime(const QString& dateTime)
{
    // In MySQL this fixes NOW() for the session until it is set again, so the server's month does
    // not depend on the day the tests run. UNIX_TIMESTAMP reads the text in the session's time
    // zone, so NOW() gives the same text back.
    t.runScript(u"SET timestamp = UNIX_TIMESTAMP('"_s + dateTime + u"')"_s);
}

qint64 BillCreationSeed::value(const QString& sql, const core::SqlValues& values)
{
    QString text = sql;
    // A database name cannot be a bound value, so @C stands for it in the text; the replacement
    // also reaches into quoted strings.
    text.replace(u"@C"_s, client);
    // toLongLong turns NULL or text that is no number into 0, so a 0 here does not tell the two
    // apart.
    return t.db.QueryValue(text, values).toLongLong();
}

} // namespace velto::test
