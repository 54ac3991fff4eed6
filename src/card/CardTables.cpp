/*
 * Defines the columns of the four client tables behind the card registration and withdrawal files
 * and has them created where they are missing. The two functions don't depend on each other, but a
 * screen must run the matching one before it reads or writes that pair of tables. No foreign key
 * ties a detail row to its file row. The link is the text of the file name, so code that deletes
 * or renames one side must take care of the other itself.
 */
#include "card/CardTables.h"

#include "core/Database.h"
#include "shared/WorkTables.h"
#include "channels/ChannelTables.h"

using namespace Qt::StringLiterals;

namespace velto::card {

// The file table takes its columns from the definition shared with the channels code, while the
// line table is spelled out here. A change to the shared definition therefore reaches cdmem too.
void CreateCardMemberTables(core::Database& db)
{
    // MakeCmemFile inserts makedate, filename, create_cnt, delete_cnt, total_cnt and pross_stat,
    // so the shared column list has to keep those six names.
    shared::CreateClientTableIfMissing(db, u"cdmem"_s, channels::RegistrationFileColumns());
    // One row is one line of a CMEM file; for CMEM240315 reg_date holds 240315, and its index
    // serves the lookup of a file's lines. MakeCmemFile leaves result, result_code and rp_err out
    // of its insert, so they start as empty text. card_no and valid_yymm are as wide as the 16 and
    // 4 characters that ListCmemTargets lets through.
    shared::CreateClientTableIfMissing(db, u"cdmem_detail"_s,
                                       u"`ncd_inx` int(10) unsigned zerofill NOT NULL auto_increment, "
                                       u"`seq_num` int(8) NOT NULL default '0', "
                                       u"`reg_date` varchar(8) default NULL, "
                                       u"`reg_kind` char(1) default NULL, "
                                       u"`user_no` bigint(10) default '0', "
                                       u"`account_name` varchar(32) default NULL, "
                                       u"`card_no` varchar(16) default NULL, "
                                       u"`valid_yymm` varchar(4) default NULL, "
                                       u"`result` char(1) default '', "
                                       u"`result_code` varchar(4) default '', "
                                       u"`rp_err` varchar(30) default '', "
                                       u"`oldcms_status` varchar(2) default '', "
                                       u"`user_phone` varchar(16) default '', "
                                       u"`user_email` varchar(30) default '', "
                                       u"`goods_name` varchar(30) default '', "
                                       u"PRIMARY KEY (`ncd_inx`), KEY `reg_date` (`reg_date`)"_s);
}

// Unlike cdmem, both tables are spelled out here in full, so a column added for withdrawals
// touches no shared definition.
void CreateCardPayTables(core::Database& db)
{
    // The file name is the primary key, so a second row for the same CPAY file is refused by the
    // database. A row inserted without pross_stat starts at '0', the state in which the relay may
    // queue the file.
    shared::CreateClientTableIfMissing(db, u"cdpay"_s,
                                       u"`makedate` int(10) unsigned NOT NULL default '0', "
                                       u"`filename` char(25) NOT NULL default '', "
                                       u"`total_cnt` int(11) default '0', "
                                       u"`total_money` int(11) default '0', "
                                       u"`sale_cnt` int(11) default '0', "
                                       u"`sale_money` int(11) default '0', "
                                       u"`cancel_cnt` int(11) default '0', "
                                       u"`cancel_money` int(11) default '0', "
                                       u"`rtnok_money` int(11) default '0', "
                                       u"`rtnfalse_money` int(11) default '0', "
                                       u"`cancel_rtnok_money` int(11) default '0', "
                                       u"`cancel_rtnfalse_money` int(11) default '0', "
                                       u"`commission` int(11) default '0', "
                                       u"`pross_stat` char(1) default '0', "
                                       u"PRIMARY KEY (`filename`)"_s);
    // reg_date is indexed but not unique, since the lines of one file share it. A row inserted
    // without the cancel columns gets 'N', 0 and 0. With zerofill, cdp_inx 37 reads back as
    // 0000000037 when fetched as text.
    shared::CreateClientTableIfMissing(db, u"cdpay_detail"_s,
                                       u"`cdp_inx` int(10) unsigned zerofill NOT NULL auto_increment, "
                                       u"`seq_num` int(8) NOT NULL default '0', "
                                       u"`reg_date` varchar(8) default NULL, "
                                       u"`card_no` varchar(16) default NULL, "
                                       u"`amount` bigint(13) default NULL, "
                                       u"`valid_yymm` varchar(4) default NULL, "
                                       u"`user_no` bigint(10) default '0', "
                                       u"`account_name` varchar(32) default NULL, "
                                       u"`purchase_kind` char(1) default '', "
                                       u"`result` char(1) default '', "
                                       u"`result_code` varchar(4) default '', "
                                       u"`rp_err` varchar(30) default '', "
                                       u"`result_pay` int(4) default '0', "
                                       u"`oldcms_status` varchar(2) default '', "
                                       u"`approval_no` varchar(10) default '', "
                                       u"`title` varchar(16) default NULL, "
                                       u"`cancel_status` char(1) default 'N', "
                                       u"`cancel_date` int(10) default '0', "
                                       u"`cancel_cdp_inx` int(10) default '0', "
                                       u"`oldcard_cancel_status` varchar(2) default '', "
                                       u"PRIMARY KEY (`cdp_inx`), KEY `reg_date` (`reg_date`)"_s);
}

} // namespace velto::card
