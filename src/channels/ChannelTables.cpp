/*
 * Makes the client's giro and phone-bill tables where they are missing. Each kind has a table with
 * one row per file, keyed by file name, and a table with one row per line, keyed by a running
 * number. The column bodies are plain MySQL text handed to a shared helper, so a change to them
 * reaches only clients whose table does not exist yet.
 */
#include "channels/ChannelTables.h"

#include "core/Database.h"
#include "shared/WorkTables.h"

using namespace Qt::StringLiterals;

namespace velto::channels {

// Only the part between the parentheses is returned, without a table name, so tables of the same
// shape can share it. A change here therefore alters each table made from it. The primary key on
// filename refuses a second row for the same file.
QString RegistrationFileColumns()
{
    return u"`makedate` int(10) unsigned NOT NULL default '0', "
           u"`filename` char(25) NOT NULL default '', "
           u"`create_cnt` int(11) default '0', "
           u"`delete_cnt` int(11) default '0', "
           u"`total_cnt` int(11) default '0', "
           u"`createok_cnt` int(11) default '0', "
           u"`deleteok_cnt` int(11) default '0', "
           u"`false_cnt` int(11) default '0', "
           u"`pross_stat` char(1) default '0', "
           u"PRIMARY KEY (`filename`)"_s;
}

void CreateGiroTables(core::Database& db)
{
    // ApplyGr15File writes one row here per applied file, under a name such as GR15240315. The
    // primary key keeps that name unique even if a check before the insert were passed over.
    shared::CreateClientTableIfMissing(db, u"gr15"_s,
                                       u"`makedate` int(10) unsigned NOT NULL default '0', "
                                       u"`filename` char(25) NOT NULL default '', "
                                       u"`a_cnt` bigint(14) default '0', "
                                       u"`a_money` bigint(14) default '0', "
                                       u"`a_commi` bigint(14) default '0', "
                                       u"`a_fmoney` bigint(14) default '0', "
                                       u"`total_money` bigint(14) default '0', "
                                       u"PRIMARY KEY (`filename`)"_s);
    // ApplyGr15File leans on several of these columns. The growing ea15_inx lets it tell its own
    // lines from earlier ones, lnk_inx 0 means no member is linked, and an empty su_stat marks a
    // line that may be posted. filedate holds eight digits without dashes, such as 20240315. The
    // two secondary keys serve the search by date and the join on giro_no. Zerofill only pads the
    // key when it is shown, 42 as 0000000042; comparisons stay numeric.
    shared::CreateClientTableIfMissing(
        db, u"file_gr15"_s,
        u"`ea15_inx` int(10) unsigned zerofill NOT NULL auto_increment, "
        u"`seq_num` int(7) NOT NULL default '0', "
        u"`wondate` varchar(8) default NULL, "
        u"`filedate` varchar(8) default NULL, "
        u"`bank_code` varchar(7) default NULL, "
        u"`bank_code_ext` varchar(7) default NULL, "
        u"`giro_idx` varchar(12) default NULL, "
        u"`giro_no` varchar(20) default NULL, "
        u"`amount` bigint(13) default NULL, "
        u"`su_title` varchar(32) default '', "
        u"`su_commi` int(10) default '0', "
        u"`su_stat` char(1) default '', "
        u"`su_err` varchar(64) default '', "
        u"`lnk_inx` bigint(10) default '0', "
        u"PRIMARY KEY (`ea15_inx`), KEY `filedate` (`filedate`), KEY `giro_no` (`giro_no`)"_s);
}

// The phn tables hold the files and the file_phn tables their lines. No foreign key joins the two,
// so the database itself neither refuses a line without a file nor removes lines along with one.
void CreatePhoneBillTables(core::Database& db)
{
    shared::CreateClientTableIfMissing(db, u"phn13"_s, RegistrationFileColumns());
    shared::CreateClientTableIfMissing(db, u"phn21"_s,
                                       u"`makedate` int(10) unsigned NOT NULL default '0', "
                                       u"`filename` char(25) NOT NULL default '', "
                                       u"`total_cnt` int(11) default '0', "
                                       u"`total_money` int(11) default '0', "
                                       u"`rtnok_money` int(11) default '0', "
                                       u"`rtnfalse_money` int(11) default '0', "
                                       u"`ok_commission` int(11) default '0', "
                                       u"`false_commission` int(11) default '0', "
                                       u"`pross_stat` char(1) default '0', "
                                       u"PRIMARY KEY (`filename`)"_s);
    // seq_num is not unique, so only phn13_inx identifies a line. The defaults differ on purpose
    // of the query: a fresh row matches result = '' but needs IS NULL for rp_err, since NULL never
    // equals an empty text.
    shared::CreateClientTableIfMissing(db, u"file_phn13"_s,
                                       u"`phn13_inx` int(10) unsigned zerofill NOT NULL auto_increment, "
                                       u"`seq_num` int(7) NOT NULL default '0', "
                                       u"`reg_date` varchar(8) default NULL, "
                                       u"`reg_kind` char(1) default NULL, "
                                       u"`user_no` bigint(10) default '0', "
                                       u"`phn_code` varchar(6) default NULL, "
                                       u"`phn_no` varchar(16) default NULL, "
                                       u"`id_no` varchar(16) default NULL, "
                                       u"`money_kind` varchar(2) default '', "
                                       u"`result` char(1) default '', "
                                       u"`result_code` varchar(4) default '', "
                                       u"`oldcms_status` varchar(2) default '', "
                                       u"`rp_err` varchar(30) default NULL, "
                                       u"`account_name` text, "
                                       u"PRIMARY KEY (`phn13_inx`), KEY `reg_date` (`reg_date`)"_s);
    // amount and div_amount default to NULL, not 0: a line stored without them has no figure, and
    // SUM passes over it. reg_date is indexed, so lines can be picked by date without reading the
    // whole table.
    shared::CreateClientTableIfMissing(db, u"file_phn21"_s,
                                       u"`phn21_inx` int(10) unsigned zerofill NOT NULL auto_increment, "
                                       u"`seq_num` int(7) NOT NULL default '0', "
                                       u"`reg_date` varchar(8) default NULL, "
                                       u"`phn_code` varchar(6) default NULL, "
                                       u"`phn_no` varchar(16) default NULL, "
                                       u"`amount` bigint(13) default NULL, "
                                       u"`id_no` varchar(16) default NULL, "
                                       u"`title` varchar(16) default NULL, "
                                       u"`user_no` bigint(10) default '0', "
                                       u"`result` char(1) default '', "
                                       u"`result_code` varchar(4) default '', "
                                       u"`rp_err` varchar(30) default NULL, "
                                       u"`result_pay` int(4) default '0', "
                                       u"`amount_kind` char(1) default '2', "
                                       u"`oldcms_status` varchar(2) default '', "
                                       u"`div_amount` bigint(13) default NULL, "
                                       u"PRIMARY KEY (`phn21_inx`), KEY `reg_date` (`reg_date`)"_s);
}

} // namespace velto::channels
