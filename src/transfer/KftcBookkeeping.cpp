/*
 * Turns the centre's codes into display texts and keeps the send status of request files in the
 * client's database. fileTableOf names the table of a work file, and setSendStat and sendStatOf
 * write and read send_stat in the row of that name, both letting hasFileRow check the table first.
 * Database and table names are joined into the SQL because identifiers cannot be bound, while the
 * values go as parameters. Without a client database in the session, the functions that use it do
 * nothing or give -1.
 */
#include "transfer/KftcBookkeeping.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace velto::transfer {

// Text that is no number gives the same empty result as an unknown code. "8", " 08 " and "8.7" all
// read as 완료.
QString sendResultText(const QString& code)
{
    bool ok = false;
    const double value = code.trimmed().toDouble(&ok);
    if (!ok)
        return {};
    // Rounding down before the cast matters below zero: "-0.5" becomes -1 and gets no text, while
    // a bare cast would make it 0 and show a transfer error.
    switch (static_cast<long long>(std::floor(value))) {
    case 0:
        return u"재 전송요 (전송중 오류)"_s;
    case 1:
        return u"처리중"_s;
    case 2:
        return u"재 전송요 (합계금액 오류)"_s;
    case 3:
        return u"재 전송요 (검증 오류)"_s;
    case 4:
        return u"재 전송요 (Data 오류)"_s;
    case 5:
        return u"재 전송요 (센터 장애)"_s;
    case 6:
        return u"전송후 미확인"_s;
    case 7:
        return u"재 확인요"_s;
    case 8:
        return u"완료"_s;
    case 9:
        return u"센터처리 완료"_s;
    case 10:
        return u"수신불능 오류"_s;
    case 11:
        return u"DSA 검증중"_s;
    case 77:
        return u"취소처리"_s;
    default:
        return {};
    }
}

QString addServiceText(core::Database& db, const QString& code)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT rescode, restext, resdetail, sel, register, fee FROM dornsystem.addservice_code "
                     u"WHERE rescode = ?"_s,
                     {code.trimmed()}, rs);
    QString text;
    // Column 1 is restext, counted from 0, so the column order of the SELECT has to stay as it is.
    for (; !rs.EOF_(); rs.MoveNext())
        text = rs.text(1).trimmed();
    return text;
}

// "EB210315" gives "21" and so "ea21". A name of two characters or fewer gives just "ea", which
// hasFileRow turns down.
QString fileTableOf(const QString& fileName)
{
    if (fileName.startsWith(u"EI"_s, Qt::CaseInsensitive))
        return u"ei13"_s;
    return u"ea"_s + fileName.mid(2, 2);
}

namespace {

// The table comes from the file's kind: only the three file tables are named; EB12 has none.
bool hasFileRow(const QString& table, const QString& dbFileName)
{
    const bool known = table == u"ea13"_s || table == u"ea21"_s || table == u"ei13"_s;
    return known && dbFileName.mid(2, 2) != u"12"_s;
}

} // namespace

void setSendStat(core::Database& db, const QString& table, const QString& dbFileName, int newStat, int oldStat)
{
    const QString client = db.session().clientDatabase();
    if (client.isEmpty())
        return;
    // The old status in the WHERE makes this a compare-and-set: asked to go from 4 to 5, a row
    // that already holds 5 stays untouched.
    if (hasFileRow(table, dbFileName))
        db.ExecuteSql(u"UPDATE "_s + client + u'.' + table
                          + u" SET send_stat = ? WHERE filename = ? AND send_stat = ?"_s,
                      {newStat, dbFileName, oldStat});
    // What follows the first four characters of the name is compared with reg_date, so EI130315
    // picks the file_ei13 rows of "0315" and, through user_no, their members.
    if (newStat == 5 && dbFileName.startsWith(u"EI13"_s))
        db.ExecuteSql(u"UPDATE "_s + client + u".member_user m JOIN "_s + client
                          + u".file_ei13 f ON f.user_no = m.member_inx SET m.cms_agree_status = '3' "_s
                            u"WHERE f.reg_date = ?"_s,
                      {dbFileName.mid(4)});
}

// -1 also stands for a missing client database, an unlisted table and a NULL status, so a caller
// cannot tell these apart.
int sendStatOf(core::Database& db, const QString& table, const QString& dbFileName)
{
    const QString client = db.session().clientDatabase();
    if (client.isEmpty() || !hasFileRow(table, dbFileName))
        return -1;
    const QVariant stat =
        db.QueryValue(u"SELECT send_stat FROM "_s + client + u'.' + table + u" WHERE filename = ?"_s, {dbFileName});
    return stat.isNull() ? -1 : stat.toInt();
}

void chkAddServTable(core::Database& db)
{
    const QString client = db.session().clientDatabase();
    if (client.isEmpty())
        return;
    db.ExecuteSql(u"CREATE TABLE IF NOT EXISTS "_s + client
                  + u".kftc_addserv ("
                    u"kas_inx bigint(10) NOT NULL AUTO_INCREMENT, "
                    u"kas_member_inx bigint(10) NOT NULL DEFAULT '0', "
                    u"kas_extkey varchar(32) DEFAULT '', "
                    u"kas_bank_code varchar(7) DEFAULT '', "
                    u"kas_account_no varchar(16) DEFAULT '', "
                    u"kas_account_name varchar(32) DEFAULT '', "
                    u"kas_account_jumin varchar(13) DEFAULT '', "
                    u"kas_remove char(1) DEFAULT '', "
                    u"kas_cms_status varchar(2) DEFAULT '', "
                    u"kas_post_cms_status varchar(2) DEFAULT '', "
                    u"kas_divcode varchar(2) DEFAULT '', "
                    u"kas_resultcode varchar(20) DEFAULT '', "
                    u"kas_responsecode varchar(4) DEFAULT '', "
                    u"kas_responsestr varchar(250) DEFAULT '', "
                    u"kas_stime int(10) unsigned NOT NULL DEFAULT '0', "
                    u"kas_etime int(10) unsigned NOT NULL DEFAULT '0', "
                    u"PRIMARY KEY (kas_inx), KEY kas_member_inx (kas_member_inx)"
                    u") ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci"_s);
    // CREATE TABLE IF NOT EXISTS leaves a table that is already there unchanged, so this statement
    // gives its kas_resultcode the same 20 characters. Keep both definitions equal.
    db.ExecuteSql(u"ALTER TABLE "_s + client + u".kftc_addserv MODIFY kas_resultcode VARCHAR(20) NULL DEFAULT ''"_s);
}

} // namespace velto::transfer
