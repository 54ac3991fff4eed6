/*
 * Builds the CREATE TABLE statements for the program's work tables as text; nothing is executed
 * here. Each function passes its column list to create, which adds the table name, engine and
 * character set. The flag it passes decides what happens to an existing table: replaced ones start
 * empty on each run, the others keep their rows and their old columns. A column added to a kept
 * table therefore does not reach databases that already have it, which need an ALTER of their own.
 */
#include "shared/WorkTableDdl.h"

using namespace Qt::StringLiterals;

namespace velto::shared::ddl {

namespace {

// Every table the program makes uses the same engine and collation as the
// server's own tables, so joins between them need no conversion.
QString create(const QString& table, const QString& body, bool ifMissing)
{
    // The body stands between the parentheses written here, so it must not close the table itself
    // or end in a comma. The name goes in exactly as given and may be qualified with a database.
    // CREATE OR REPLACE TABLE is MariaDB syntax and drops the old table with its rows.
    return (ifMissing ? u"CREATE TABLE IF NOT EXISTS "_s : u"CREATE OR REPLACE TABLE "_s) + table + u" (\n"_s + body
           + u"\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci"_s;
}

} // namespace

// For callers that bring their own column list; it gets the same engine and collation and leaves
// an existing table untouched.
QString createIfMissing(const QString& table, const QString& body)
{
    return create(table, body, true);
}

// Replaced on each call, so rows of an earlier load are gone. The index on ext_key is not unique:
// lines with the same key can be loaded together and then found by a query. Columns left out of an
// INSERT take their defaults, for example 1000 for ui_pay and '1' for remove.
QString bulkRegister(const QString& table)
{
    return create(table, uR"(
  `member_inx` bigint(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `ext_key` varchar(32) DEFAULT '',
  `branch_inx` int(5) DEFAULT '0',
  `agency_inx` int(5) DEFAULT '0',
  `client_manager` varchar(32) DEFAULT '',
  `client_info1` varchar(32) DEFAULT '',
  `client_info2` varchar(32) DEFAULT '',
  `client_info3` varchar(32) DEFAULT '',
  `client_info4` varchar(32) DEFAULT '',
  `client_info5` varchar(32) DEFAULT '',
  `client_info6` varchar(32) DEFAULT '',
  `client_company` varchar(32) DEFAULT '',
  `president` varchar(32) DEFAULT '',
  `company_number` varchar(20) DEFAULT '',
  `jumin` varchar(16) DEFAULT '',
  `business_condition` varchar(60) DEFAULT '',
  `industry` varchar(60) DEFAULT '',
  `username` varchar(32) DEFAULT '',
  `zipcode` varchar(7) DEFAULT '',
  `address` varchar(60) DEFAULT '',
  `addressDetail` varchar(60) DEFAULT '',
  `tel` varchar(14) DEFAULT '',
  `fax` varchar(14) DEFAULT '',
  `private_tel` varchar(14) DEFAULT '',
  `comment` varchar(255) DEFAULT '',
  `user_email` varchar(30) DEFAULT '',
  `signdate` int(10) unsigned NOT NULL DEFAULT '0',
  `bank_code` varchar(7) DEFAULT '',
  `account_no` varchar(16) DEFAULT '',
  `account_name` varchar(32) DEFAULT '',
  `account_jumin` varchar(16) DEFAULT '',
  `start_date` varchar(7) DEFAULT '',
  `remove` char(1) DEFAULT '1',
  `cms_status` varchar(2) DEFAULT '0',
  `cms_error` varchar(250) DEFAULT '',
  `pay_nonpayment` bigint(20) DEFAULT '0',
  `total_prosspay` bigint(20) DEFAULT '0',
  `total_payment` bigint(20) DEFAULT '0',
  `userdate` varchar(9) DEFAULT '',
  `cms_printkey` char(1) NOT NULL DEFAULT '0',
  `payday` int(2) DEFAULT '0',
  `inday` int(2) DEFAULT '0',
  `pay_monthdefault` int(11) DEFAULT '0',
  `pay_agreement` int(11) DEFAULT '0',
  `pay_prossagreement` int(11) DEFAULT '0',
  `settle_accounts` varchar(2) DEFAULT '1',
  `account_divide` char(1) DEFAULT '1',
  `p_tax` char(1) DEFAULT '0',
  `p_seday` varchar(6) DEFAULT '',
  `certificate_kind` varchar(1) DEFAULT '0',
  `certificate_number` varchar(16) DEFAULT '',
  `cash_receipt_info` varchar(20) DEFAULT '',
  `virtual_bank` varchar(4) DEFAULT '',
  `virtual_no` varchar(16) DEFAULT '',
  `virtual_code` varchar(12) DEFAULT '',
  `vlxerror` varchar(255) DEFAULT '',
  `ui_name` varchar(30) DEFAULT '',
  `ui_stan` varchar(30) DEFAULT '',
  `ui_cnt` int(10) DEFAULT '0',
  `ui_pay` int(10) DEFAULT '1000',
  PRIMARY KEY (`member_inx`),
  KEY `user` (`remove`),
  KEY `ext_key` (`ext_key`))"_s,
                  false);
}

// Without a primary key and with a plain index on member_inx, one member may have several rows.
// pay_monthdefault is text here but a number in bulkRegister, so it must be converted before it is
// calculated with or stored there. The second index is called client_info2 although it covers
// ext_key; an index hint has to use that name.
QString bulkChange(const QString& table)
{
    return create(table, uR"(
  `member_inx` bigint(10) DEFAULT 0,
  `ext_key` varchar(32) DEFAULT '',
  `ui_name` varchar(30) DEFAULT '',
  `ui_stan` varchar(30) DEFAULT '',
  `ui_cnt` int(10) DEFAULT '0',
  `ui_pay` int(10) DEFAULT '1000',
  `pay_monthdefault` varchar(32) DEFAULT '0',
  `vlxerror` varchar(255) DEFAULT '',
  `sortlimits` int(10) DEFAULT '0',
  KEY (`member_inx`),
  KEY `client_info2` (`ext_key`))"_s,
                  false);
}

// The primary key has no AUTO_INCREMENT, so the caller supplies member_inx and each member fits in
// once. Because the default is 0, a second row written without a number fails as a duplicate.
QString contactEdit(const QString& table)
{
    return create(table, uR"(
  `member_inx` bigint(10) NOT NULL DEFAULT 0,
  `ext_key` varchar(32) DEFAULT '',
  `client_manager` varchar(32) DEFAULT '',
  `client_info1` varchar(32) DEFAULT '',
  `client_info2` varchar(32) DEFAULT '',
  `client_info3` varchar(32) DEFAULT '',
  `client_info4` varchar(32) DEFAULT '',
  `client_info5` varchar(32) DEFAULT '',
  `client_info6` varchar(32) DEFAULT '',
  `client_company` varchar(32) DEFAULT '',
  `username` varchar(32) DEFAULT '',
  `tel` varchar(14) DEFAULT '',
  `fax` varchar(14) DEFAULT '',
  `private_tel` varchar(14) DEFAULT '',
  `comment` varchar(255) DEFAULT '',
  `user_email` varchar(30) DEFAULT '',
  `userdate` varchar(9) DEFAULT '',
  `payday` int(2) DEFAULT '0',
  `inday` int(2) DEFAULT '0',
  PRIMARY KEY (`member_inx`))"_s,
                  false);
}

// An existing table keeps its rows, and seq_num is the primary key: writing a sequence number that
// is already there fails unless the statement updates or replaces it, or the table was emptied
// first.
QString registerResultRun(const QString& table)
{
    return create(table, uR"(
  `seq_num` int(8) NOT NULL DEFAULT '0',
  `result` char(1) DEFAULT '',
  `result_code` varchar(4) DEFAULT '',
  PRIMARY KEY (`seq_num`))"_s,
                  true);
}

// Begins empty on each call and numbers its own rows, so seq_num may repeat and has no index.
// Unset columns differ: bank_code is NULL while result is '', so a test for bank_code = '' misses
// a row where nothing was written.
QString registerResultLines(const QString& table)
{
    return create(table, uR"(
  `ea13_inx` int(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `seq_num` int(8) NOT NULL DEFAULT '0',
  `reg_date` varchar(8) DEFAULT NULL,
  `reg_kind` char(1) DEFAULT NULL,
  `user_no` bigint(10) DEFAULT '0',
  `bank_code` varchar(7) DEFAULT NULL,
  `account_no` varchar(16) DEFAULT NULL,
  `id_no` varchar(16) DEFAULT NULL,
  `money_kind` char(2) DEFAULT '',
  `result` char(1) DEFAULT '',
  `result_code` varchar(4) DEFAULT '',
  `oldcms_status` char(2) DEFAULT '',
  `rp_err` varchar(30) DEFAULT '',
  `account_name` text(20) DEFAULT '',
  `user_phone` varchar(16) DEFAULT NULL,
  `certifi_kind` varchar(1) DEFAULT '',
  `certifi_result` varchar(1) DEFAULT '',
  `certifi_errmsg` varchar(60) DEFAULT '',
  PRIMARY KEY (`ea13_inx`),
  KEY `reg_date` (`reg_date`))"_s,
                  false);
}

// Keeps its rows like registerResultRun, with the same one row for each seq_num. div_amount starts
// as NULL, which keeps "not given" apart from an amount of 0.
QString withdrawResultRun(const QString& table)
{
    return create(table, uR"(
  `seq_num` int(8) NOT NULL DEFAULT '0',
  `result` char(1) DEFAULT '',
  `result_code` varchar(4) DEFAULT '',
  `div_amount` bigint(13) DEFAULT NULL,
  PRIMARY KEY (`seq_num`))"_s,
                  true);
}

// The amounts default to NULL, and a sum such as amount + div_amount is NULL as soon as one of
// them is, so queries need IFNULL or COALESCE. The 4 in int(4) is only a display width: result_pay
// holds 12345 as well.
QString withdrawResultLines(const QString& table)
{
    return create(table, uR"(
  `ea21_inx` int(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `seq_num` int(8) NOT NULL DEFAULT '0',
  `reg_date` varchar(8) DEFAULT NULL,
  `bank_code` varchar(7) DEFAULT NULL,
  `account_no` varchar(16) DEFAULT NULL,
  `amount` bigint(13) DEFAULT NULL,
  `id_no` varchar(16) DEFAULT NULL,
  `title` varchar(16) DEFAULT NULL,
  `user_no` bigint(10) DEFAULT '0',
  `money_kind` char(2) DEFAULT '',
  `result` char(1) DEFAULT '',
  `result_code` varchar(4) DEFAULT '',
  `rp_err` varchar(30) DEFAULT '',
  `result_pay` int(4) DEFAULT '0',
  `amount_kind` char(1) DEFAULT '2',
  `oldcms_status` char(2) DEFAULT '',
  `div_amount` bigint(13) DEFAULT NULL,
  `user_phone` varchar(16) DEFAULT NULL,
  `cash_rcpt_info` varchar(20) DEFAULT '',
  PRIMARY KEY (`ea21_inx`),
  KEY `reg_date` (`reg_date`))"_s,
                  false);
}

// userinx has an ordinary index, so the table itself does not stop one user from being entered
// twice; a caller that wants single entries must check before inserting. Existing rows stay when
// the statement runs again.
QString withdrawTargets(const QString& table)
{
    return create(table, uR"(
  `tbinx` bigint(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `userinx` bigint(10) DEFAULT NULL,
  `rep_day` varchar(8) DEFAULT '0',
  `firstpay` int(11) DEFAULT '0',
  `addcount` int(11) DEFAULT 0,
  `repmon` char(1) DEFAULT '0',
  PRIMARY KEY (`tbinx`),
  KEY `link1` (`userinx`),
  KEY `repmon` (`repmon`))"_s,
                  true);
}

// With ZEROFILL the server pads the key to its display width, so row 7 reads back as 0000000007
// and should be compared as a number. inputpay is a 32-bit integer that ends at 2,147,483,647,
// while gift_sum in giftSubBill is a bigint.
QString giftBill(const QString& table)
{
    return create(table, uR"(
  `giftinx` int(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `cre_day` varchar(20) DEFAULT '0',
  `rep_day` varchar(12) DEFAULT '0',
  `usercnt` int(10) DEFAULT '0',
  `proscnt` int(10) DEFAULT '0',
  `inputcnt` int(10) DEFAULT '0',
  `inputpay` int(11) DEFAULT '0',
  `a1` varchar(20) NOT NULL DEFAULT '',
  `b1` varchar(5) NOT NULL DEFAULT '',
  PRIMARY KEY (`giftinx`))"_s,
                  true);
}

QString giftSubBill(const QString& table)
{
    QString pairs;
    // Adds twelve pairs in the order c1, d1, c2, d2 up to c12, d12, a text and a number each.
    // Every piece ends with a comma and a line break, so gift_cnt can follow directly.
    for (int i = 1; i <= 12; ++i) {
        const QString n = QString::number(i);
        pairs +=
            u"  `c"_s + n + u"` varchar(8) NOT NULL DEFAULT '',\n  `d"_s + n + u"` bigint(11) NOT NULL DEFAULT 0,\n"_s;
    }
    // The pairs stand between out_address and gift_cnt. That position matters to an INSERT without
    // a column list and to code that reads columns by number.
    return create(table, uR"(
  `subinx` bigint(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `rep_inx` int(10) DEFAULT '0',
  `pay_key` bigint(10) DEFAULT '0',
  `in_no` varchar(13) DEFAULT NULL,
  `in_company` varchar(32) DEFAULT NULL,
  `in_address` varchar(80) DEFAULT NULL,
  `in_ordinance` varchar(60) DEFAULT NULL,
  `out_key` bigint(10) DEFAULT NULL,
  `out_no` varchar(13) DEFAULT NULL,
  `out_company` varchar(32) DEFAULT NULL,
  `out_jumin` varchar(32) DEFAULT NULL,
  `out_name` varchar(32) DEFAULT NULL,
  `out_address` varchar(80) DEFAULT NULL,
)"_s + pairs + uR"(  `gift_cnt` int(10) NOT NULL DEFAULT 0,
  `gift_sum` bigint(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`subinx`))"_s,
                  true);
}

// An INSERT that leaves columns out gets working values rather than blanks: bcm_stat '3', bcm_pay
// 1000, bcm_cnt 1 and the fixed date '06-11-10'. The importer must set those it means to differ.
// The index on bcm_filename is not unique, so the table accepts the same file name again.
QString textImport(const QString& table)
{
    return create(table, uR"(
  `bcmkey` bigint(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `bcm_runkey` int(10) DEFAULT '0',
  `bcm_filename` varchar(60) DEFAULT '',
  `bcm_regdate` int(10) unsigned NOT NULL DEFAULT '0',
  `bcm_stat` char(1) DEFAULT '3',
  `bcm_member_inx` bigint(10) DEFAULT 0,
  `bcm_ext_key` varchar(32) DEFAULT '',
  `bcm_pay` int(10) DEFAULT '1000',
  `bcm_signdate` varchar(8) DEFAULT '06-11-10',
  `bcm_name` varchar(30) DEFAULT '',
  `bcm_memo` varchar(60) DEFAULT '',
  `bcm_stan` varchar(30) DEFAULT '',
  `bcm_cnt` int(10) DEFAULT '1',
  `bcm_error` varchar(255) DEFAULT '',
  PRIMARY KEY (`bcmkey`),
  KEY `key1` (`bcm_filename`),
  KEY `key2` (`bcm_member_inx`))"_s,
                  true);
}

// The combined index serves a search by cl_meminx, alone or together with cl_cmsinx, but not one
// by cl_cmsinx alone. It is not unique, so one member may have several numbers. cl_cmsinx is text,
// which keeps leading zeros: '00123' and '123' are different values.
QString payerNumberMap(const QString& table)
{
    return create(table, uR"(
  `cl_inx` bigint(20) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `cl_meminx` bigint(10) NOT NULL DEFAULT '0',
  `cl_cmsinx` varchar(20) NOT NULL DEFAULT '',
  PRIMARY KEY (`cl_inx`),
  KEY `cl_meminx` (`cl_meminx`, `cl_cmsinx`))"_s,
                  true);
}

// Many log rows may share one illinkinx, and the index makes them quick to collect. That index has
// no name here, so the server names it after its column.
QString scheduleLog(const QString& table)
{
    return create(table, uR"(
  `ilkey` bigint(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `illinkinx` bigint(10) DEFAULT 0,
  `usrname` varchar(32) DEFAULT '',
  `ildate` varchar(16) DEFAULT '',
  `ilcombo` varchar(128) DEFAULT '',
  `ilsang` text DEFAULT '',
  `ilstat` char(1) DEFAULT '1',
  PRIMARY KEY (`ilkey`),
  KEY (`illinkinx`))"_s,
                  true);
}

QString scheduleExtra(const QString& table)
{
    QString fields;
    // The numbering starts at 1, giving extcbo1 to extcbo4 and then ext1 to ext12. An array
    // counted from 0 is therefore off by one against the column names.
    for (int i = 1; i <= 4; ++i)
        fields += u"  `extcbo"_s + QString::number(i) + u"` varchar(32) DEFAULT '',\n"_s;
    for (int i = 1; i <= 12; ++i)
        fields += u"  `ext"_s + QString::number(i) + u"` varchar(32) DEFAULT '',\n"_s;
    // The generated columns each end with a comma, so they must come before the PRIMARY KEY line
    // and not after the last index. extlinkinx is indexed but not unique, so the table does not
    // enforce a single row per link.
    return create(table, uR"(
  `extkey` bigint(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `extlinkinx` bigint(10) DEFAULT 0,
)"_s + fields + uR"(  PRIMARY KEY (`extkey`),
  KEY (`extlinkinx`))"_s,
                  true);
}

} // namespace velto::shared::ddl
