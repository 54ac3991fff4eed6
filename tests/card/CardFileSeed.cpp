/*
 * Prepares a client database for the card tests: the constructor creates the schema, the merchant
 * and the card tables, and the helpers insert or read back rows. The quelo tables lie outside that
 * schema, so their rows carry this merchant's id and the destructor deletes by it. A clock set by
 * at() holds for the database session until the destructor resets it.
 */
#include "CardFileSeed.h"

#include "support/SharedRows.h"
#include "support/TestSecrets.h"
#include "card/CardTables.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velto::test {

// The offset is fixed at nine hours, so the machine's own time zone plays no part: 10:00 on 12
// June is 01:00 UTC.
QDateTime koreanTime(int y, int m, int d, int h, int n)
{
    return QDateTime(QDate(y, m, d), QTime(h, n), QTimeZone(9 * 3600));
}

CardFileSeed::CardFileSeed(TestDatabase& db) : t(db)
{
    EXPECT_TRUE(t.connected());
    client = u"kelt_"_s + t.createClientDatabase();
    t.session.CardMerchantId = u"M"_s + t.session.ClientNumber;
    t.session.CardMerchantPassword = test::kTestCardMerchantPassword;
    card::CreateCardMemberTables(t.db);
    card::CreateCardPayTables(t.db);
}

CardFileSeed::~CardFileSeed()
{
    t.runScript(u"SET timestamp = DEFAULT"_s);
    velto::test::cleanShared(t, u"DELETE FROM quelo.filerun WHERE id = ?"_s, {t.session.CardMerchantId});
    velto::test::cleanShared(t, u"DELETE FROM quelo.filerun_rollback WHERE id = ?"_s, {t.session.CardMerchantId});
}

void CardFileSeed::member(const Member& m)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".member_user (member_inx, username, client_company, ext_key, settle_accounts, `remove`, "
                          u"cms_status, account_no, account_jumin, account_name, certificate_number, p_tax, "
                          u"user_email, cash_receipt_info, inday, payday, card_cancel_status) VALUES "
                          u"(?, ?, '카드상회', 'EXT', '5', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 5, ?)"_s,
                    {m.inx, m.name, m.remove, m.cmsStatus, m.cardNo, m.valid, m.holder, m.mobile, m.pTax, m.email,
                     m.goods, m.inday, m.cardCancel});
}

// The column text goes into the statement unquoted, so an expression such as CONCAT_WS(...) works
// too.
QString CardFileSeed::memberField(qlonglong inx, const QString& column)
{
    return t.db.QueryValue(u"SELECT "_s + column + u" FROM "_s + client + u".member_user WHERE member_inx = ?"_s, {inx})
        .toString();
}

// Once set, NOW() and UNIX_TIMESTAMP() stand still at this moment instead of running on.
void CardFileSeed::at(const QDateTime& local)
{
    t.runScript(u"SET timestamp = "_s + QString::number(local.toSecsSinceEpoch()));
}

// With made left at 0 the file takes the server clock, and so the time last set by at().
void CardFileSeed::cdmem(const QString& name, const QString& prossStat, qlonglong made)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".cdmem (makedate, filename, create_cnt, delete_cnt, total_cnt, createok_cnt, "
                          u"deleteok_cnt, false_cnt, pross_stat) VALUES (IF(? = 0, UNIX_TIMESTAMP(), ?), ?, 2, 1, 3, "
                          u"2, 1, 0, ?)"_s,
                    {made, made, name, prossStat});
}

void CardFileSeed::cdmemLine(const QString& yymmdd, int seq, qlonglong user, const QString& kind, const QString& old,
                             const QString& result)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".cdmem_detail (seq_num, reg_date, reg_kind, user_no, card_no, valid_yymm, oldcms_status, "
                          u"result, rp_err) VALUES (?, ?, ?, ?, '9410123412341234', '2812', ?, ?, '')"_s,
                    {seq, yymmdd, kind, user, old, result});
}

// filediv is cut from the name: CMEM240612 gives MEM and CPAY240614 gives PAY.
void CardFileSeed::relay(const QString& name, int stat, const QString& recvdate)
{
    t.db.ExecuteSql(u"INSERT INTO quelo.filerun (filename, filediv, id, company, stat, senddate, recvdate, err_msg) "
                    u"VALUES (?, ?, ?, '카드회사', ?, '', ?, '')"_s,
                    {name, name.mid(1, 3), t.session.CardMerchantId, stat, recvdate});
}

// Works on a copy, because replace() changes the string in place; @C@ stands for the client
// schema.
qlonglong CardFileSeed::count(const QString& sqlFrom)
{
    return t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + QString(sqlFrom).replace(u"@C@"_s, client)).toLongLong();
}

} // namespace velto::test
