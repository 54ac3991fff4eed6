/*
 * Builds the database state that the customer card tests run on, and removes the shared part of it
 * afterwards. The constructor creates a client database, adjusts the session held by the
 * TestDatabase and fills both the client's tables and the shared dornsystem tables. The shared
 * rows are keyed by client name or company index, and the destructor deletes by those same keys.
 * Tests then add members and accounts and read single values back.
 */
#include "CardSeed.h"

#include "shared/WorkTables.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velto::test {

CardSeed::CardSeed(TestDatabase& db) : t(db)
{
    client = t.createClientDatabase();
    clientDb = u"kelt_"_s + client;
    company = t.session.CompanyIndex;
    t.loadSchemaFile(u"virk.sql"_s);
    core::SessionState& s = t.session;
    s.BankCodeKey = u"bankcard"_s + client;
    s.TransferMode = u"1"_s;
    s.CashReceiptCode = u"999"_s;
    s.ReceiptCode = u"998"_s;
    s.FastSearchUse = u"N"_s;
    s.PayerNumberStyle = u"N-10"_s;
    // The column is qualified with member_user, so a query using this expression must expose the
    // table under that name. Any status not listed gives an empty text, for example 7.
    s.CodeCaseSql[3] = u"(CASE member_user.cms_status WHEN 0 THEN '신규' WHEN 3 THEN '신규신청완료' "
                       u"WHEN 6 THEN '출금의뢰' WHEN 13 THEN '해지완료' ELSE '' END)"_s;
    // The data values 998 and 999 must match ReceiptCode and CashReceiptCode set above.
    t.db.ExecuteSql(
        u"INSERT INTO "_s + clientDb
        + u".comboload (combodivide, combotext, combodata) VALUES "
          u"('settleacnt', 'CMS출금', '1'), ('settleacnt', 'OCR지로', '3'), ('settleacnt', '전화결제', '4'),"
          u"('settleacnt', '신용카드결제', '5'), ('settleacnt', '현금', '10'),"
          u"('tallysheet', '미발행', '0'), ('tallysheet', '영수증', '998'), "
          u"('tallysheet', '현금영수증', '999')"_s);
    t.db.ExecuteSql(u"INSERT INTO dornsystem.comboload (combodivide, combotext, combodata) VALUES "
                    u"(?, '국민은행', '4'), (?, '농협은행', '11'), (?, '신한은행', '88')"_s,
                    {s.BankCodeKey, s.BankCodeKey, s.BankCodeKey});
    t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {company});
    t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, account_title, cms_print, credit_account_title, "
                    u"vir_payset) VALUES (?, '회비', '후원금,교재비,', '', '1')"_s,
                    {company});
    t.db.ExecuteSql(u"INSERT INTO dornsystem.company_branch (brinx, perinx, company) VALUES (1, ?, '서울지사'), "
                    u"(2, ?, '부산지사')"_s,
                    {company, company});
    t.db.ExecuteSql(u"INSERT INTO dornsystem.company_agency (aginx, rootinx, rootbrinx, company) VALUES "
                    u"(1, ?, 1, '강남대리점')"_s,
                    {company});
    // EXPECT, because the fatal ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(shared::EnsureWorkTable(t.db, shared::WorkTableKind::PayerNumberMap).ok());
}

CardSeed::~CardSeed()
{
    if (!t.connected())
        return;
    // The key is read back from the session, so a test that changes BankCodeKey would leave its
    // bank rows behind.
    t.db.ExecuteSql(u"DELETE FROM dornsystem.comboload WHERE combodivide = ?"_s, {t.session.BankCodeKey});
    t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {company});
    t.db.ExecuteSql(u"DELETE FROM dornsystem.company_branch WHERE perinx = ?"_s, {company});
    t.db.ExecuteSql(u"DELETE FROM dornsystem.company_agency WHERE rootinx = ?"_s, {company});
    t.db.ExecuteSql(u"DELETE FROM virk.virinfo WHERE user_dbname = ?"_s, {client});
}

void CardSeed::addMember(const QVariantMap& fields)
{
    QStringList names;
    QStringList marks;
    core::SqlValues values;
    // Names, marks and values grow in step, so the nth mark binds the nth column's value.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        names.append(u'`' + it.key() + u'`');
        marks.append(u"?"_s);
        values.append(it.value());
    }
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb + u".member_user ("_s + names.join(u", "_s) + u") VALUES ("_s
                        + marks.join(u", "_s) + u')',
                    values);
}

QString CardSeed::member(qlonglong key, const QString& column)
{
    // The column goes into the SQL as written, so an expression such as CONCAT(`remove`, '/',
    // cms_status) works, and a reserved name needs its own backticks.
    return t.db
        .QueryValue(u"SELECT "_s + column + u" FROM "_s + clientDb + u".member_user WHERE member_inx = ?"_s, {key})
        .toString();
}

void CardSeed::addAccount(const QString& bank, const QString& account, qlonglong key, const QString& recipient,
                          const QString& chkpay)
{
    t.db.ExecuteSql(u"INSERT INTO virk.virinfo (vir_bank, vir_account, user_dbname, user_key, prt_recipient, "
                    u"div_chkpay) VALUES (?, ?, ?, ?, ?, ?)"_s,
                    {bank, account, client, key, recipient, chkpay});
}

} // namespace velto::test
