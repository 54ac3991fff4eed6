-- A client company's own database, kelt_<client number>; @CLIENT_DB@ is
-- replaced by its name when the schema is loaded.
CREATE DATABASE IF NOT EXISTS @CLIENT_DB@ CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

-- Process log: the client's audit trail, written by the program, never read by it.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.pross_log (
    inx BIGINT NOT NULL AUTO_INCREMENT,
    regdate INT UNSIGNED NOT NULL DEFAULT 0,
    prosnum SMALLINT NOT NULL DEFAULT 0,
    prostxt TEXT NOT NULL,
    PRIMARY KEY (inx),
    KEY regdate (regdate)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Members (payers) of the client.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.member_user (
    member_inx BIGINT(10) UNSIGNED ZEROFILL NOT NULL AUTO_INCREMENT,
    ext_key VARCHAR(32) DEFAULT '',
    branch_inx INT(5) DEFAULT 0,
    agency_inx INT(5) DEFAULT 0,
    client_manager VARCHAR(32) DEFAULT '',
    client_info1 VARCHAR(32) DEFAULT '',
    client_info2 VARCHAR(32) DEFAULT '',
    client_info3 VARCHAR(32) DEFAULT '',
    client_info4 VARCHAR(32) DEFAULT '',
    client_info5 VARCHAR(32) DEFAULT '',
    client_info6 VARCHAR(32) DEFAULT '',
    client_company VARCHAR(32) DEFAULT '',
    president VARCHAR(32) DEFAULT '',
    company_number VARCHAR(20) DEFAULT '',
    jumin VARCHAR(16) DEFAULT '',
    business_condition VARCHAR(60) DEFAULT '',
    industry VARCHAR(60) DEFAULT '',
    username VARCHAR(32) DEFAULT '',
    zipcode VARCHAR(7) DEFAULT '',
    address VARCHAR(60) DEFAULT '',
    addressDetail VARCHAR(60) DEFAULT '',
    tel VARCHAR(14) DEFAULT '',
    fax VARCHAR(14) DEFAULT '',
    private_tel VARCHAR(14) DEFAULT '',
    comment VARCHAR(255) DEFAULT '',
    user_email VARCHAR(30) DEFAULT '',
    signdate INT(10) UNSIGNED NOT NULL DEFAULT 0,
    bank_code VARCHAR(7) DEFAULT '',
    account_no VARCHAR(16) DEFAULT '',
    account_name VARCHAR(32) DEFAULT '',
    account_jumin VARCHAR(16) DEFAULT '',
    start_date VARCHAR(7) DEFAULT '',
    `remove` CHAR(1) DEFAULT '1',
    cms_status VARCHAR(2) DEFAULT '0',
    cms_error VARCHAR(250) DEFAULT '',
    pay_nonpayment BIGINT(20) DEFAULT 0,
    total_prosspay BIGINT(20) DEFAULT 0,
    total_payment BIGINT(20) DEFAULT 0,
    userdate VARCHAR(9) DEFAULT '',
    cms_printkey VARCHAR(2) NOT NULL DEFAULT '0',
    payday INT(2) DEFAULT 0,
    inday INT(2) DEFAULT 0,
    pay_monthdefault INT(11) DEFAULT 0,
    pay_agreement INT(11) DEFAULT 0,
    pay_prossagreement INT(11) DEFAULT 0,
    settle_accounts VARCHAR(2) DEFAULT '1',
    account_divide CHAR(1) DEFAULT '1',
    p_tax VARCHAR(3) DEFAULT '0',
    p_seday VARCHAR(6) DEFAULT '',
    month_max INT(3) DEFAULT 0,
    virtual_bank VARCHAR(4) DEFAULT '',
    virtual_no VARCHAR(16) DEFAULT '',
    virtual_code VARCHAR(12) DEFAULT '',
    card_cancel_status CHAR(1) DEFAULT '',
    certificate_kind VARCHAR(1) DEFAULT '0',
    certificate_number VARCHAR(16) DEFAULT '',
    certificate_status VARCHAR(1) DEFAULT '',
    certificate_error VARCHAR(60) DEFAULT '',
    cash_receipt_info VARCHAR(20) DEFAULT '',
    nownonpay BIGINT(20) DEFAULT 0,
    cms_agree_status VARCHAR(1) DEFAULT '0',
    PRIMARY KEY (member_inx),
    KEY user (`remove`),
    KEY ext_key (ext_key)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Ledger postings: paystat '0' a sale, '1' a collection.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.pay_pross (
    pay_inx BIGINT NOT NULL AUTO_INCREMENT,
    userlink_inx BIGINT(10) NOT NULL DEFAULT 0,
    paystat CHAR(1) NOT NULL DEFAULT '0',
    input_pay BIGINT NOT NULL DEFAULT 0,
    signdate VARCHAR(8) NOT NULL DEFAULT '',
    item_name VARCHAR(60) NOT NULL DEFAULT '',
    pros_nonpayment BIGINT NOT NULL DEFAULT 0,
    settle_title VARCHAR(20) NOT NULL DEFAULT '',
    settle_code VARCHAR(3) NOT NULL DEFAULT '',
    regdate INT UNSIGNED NOT NULL DEFAULT 0,
    memo VARCHAR(100) NOT NULL DEFAULT '',
    item_cnt INT NOT NULL DEFAULT 0,
    PRIMARY KEY (pay_inx),
    KEY userlink (userlink_inx, paystat, signdate)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- The billing items of each member (user_item), read back in ui_inx order.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.user_item (
    ui_inx BIGINT NOT NULL AUTO_INCREMENT,
    ui_perinx BIGINT NOT NULL DEFAULT 0,
    ui_name VARCHAR(60) NOT NULL DEFAULT '',
    ui_stan VARCHAR(30) NOT NULL DEFAULT '',
    ui_pay BIGINT NOT NULL DEFAULT 0,
    ui_cnt INT NOT NULL DEFAULT 0,
    ui_payment BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (ui_inx),
    KEY member (ui_perinx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- The client's own code lists (settleacnt, tallysheet ...), same shape as the central one.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.comboload (
    cboinx INT NOT NULL AUTO_INCREMENT,
    combodivide VARCHAR(30) NOT NULL DEFAULT '',
    combotext VARCHAR(255) NOT NULL DEFAULT '',
    combodata VARCHAR(100) NOT NULL DEFAULT '',
    PRIMARY KEY (cboinx),
    KEY combodivide (combodivide)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- The client's item master (price list). The total of an item is item_pay + item_tax;
-- item_agreement is the instalment total (sales kind 3) or the months (kind 4).
-- remove_item 'Y' marks a removed item, which the pickers never list.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.item (
    item_inx INT NOT NULL AUTO_INCREMENT,
    item_name VARCHAR(32) NOT NULL DEFAULT '',
    item_stan VARCHAR(14) NOT NULL DEFAULT '',
    item_pay BIGINT NOT NULL DEFAULT 0,
    item_tax BIGINT NOT NULL DEFAULT 0,
    item_agreement BIGINT NOT NULL DEFAULT 0,
    item_saleday VARCHAR(2) NOT NULL DEFAULT '',
    item_collday VARCHAR(2) NOT NULL DEFAULT '',
    item_memo VARCHAR(30) NOT NULL DEFAULT '',
    account_divide CHAR(1) NOT NULL DEFAULT '1',
    settle_accounts VARCHAR(3) NOT NULL DEFAULT '1',
    p_tax VARCHAR(3) NOT NULL DEFAULT '0',
    remove_item CHAR(1) NOT NULL DEFAULT 'N',
    PRIMARY KEY (item_inx),
    KEY remove_item (remove_item)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Data records of received EB11 files (applications lodged at banks); reg_date is "yyyymmdd".
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.file_ea11 (
    ea11_inx BIGINT NOT NULL AUTO_INCREMENT,
    seq_num INT DEFAULT 0,
    reg_date VARCHAR(8) NOT NULL DEFAULT '',
    reg_kind CHAR(1) DEFAULT '',
    result VARCHAR(100) DEFAULT '',
    result_char CHAR(1) DEFAULT '',
    -- NULL where a row was stored without a code; the EB12 writer reads blanks.
    result_code VARCHAR(4) DEFAULT NULL,
    pross_stat CHAR(1) DEFAULT '0',
    bank_code VARCHAR(7) DEFAULT '',
    account_no VARCHAR(16) DEFAULT '',
    id_no VARCHAR(16) DEFAULT '',
    user_no VARCHAR(20) DEFAULT '',
    money_kind VARCHAR(2) DEFAULT '',
    user_phone VARCHAR(12) DEFAULT '',
    pros_date VARCHAR(8) DEFAULT '',
    -- The whole data record as text and ";": it encodes back to the same 120 bytes.
    file_orig_msg VARCHAR(200) DEFAULT '',
    -- The MAC of the file's trailer; NULL for a record read after it.
    mac_value VARCHAR(10) DEFAULT NULL,
    PRIMARY KEY (ea11_inx),
    KEY reg_date (reg_date),
    KEY user_no (user_no)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- EB13 registration files, one row per file; filename is "EB13" + yymmdd.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.ea13 (
    inx BIGINT NOT NULL AUTO_INCREMENT,
    filename VARCHAR(20) NOT NULL DEFAULT '',
    create_cnt INT DEFAULT 0,
    delete_cnt INT DEFAULT 0,
    total_cnt INT DEFAULT 0,
    createok_cnt INT DEFAULT 0,
    deleteok_cnt INT DEFAULT 0,
    false_cnt INT DEFAULT 0,
    makedate BIGINT DEFAULT 0,
    pross_stat CHAR(1) DEFAULT '0',
    send_stat INT DEFAULT 0,
    PRIMARY KEY (inx),
    KEY filename (filename)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Data records of EB13 files; reg_date is "yymmdd".
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.file_ea13 (
    ea13_inx BIGINT NOT NULL AUTO_INCREMENT,
    seq_num INT DEFAULT 0,
    reg_date VARCHAR(6) NOT NULL DEFAULT '',
    reg_kind CHAR(1) DEFAULT '1',
    result CHAR(1) DEFAULT '',
    result_code VARCHAR(8) DEFAULT '',
    rp_err VARCHAR(255) DEFAULT '',
    bank_code VARCHAR(7) DEFAULT '',
    account_no VARCHAR(16) DEFAULT '',
    id_no VARCHAR(16) DEFAULT '',
    user_no VARCHAR(20) DEFAULT '',
    certifi_kind CHAR(1) DEFAULT '',
    user_phone VARCHAR(20) DEFAULT '',
    -- The account holder's name as the relay upload reads it; the member's state before the request.
    account_name VARCHAR(40) DEFAULT '',
    oldcms_status VARCHAR(2) DEFAULT '',
    certifi_result CHAR(1) DEFAULT '',
    certifi_errmsg VARCHAR(255) DEFAULT '',
    PRIMARY KEY (ea13_inx),
    KEY reg_date (reg_date),
    KEY user_no (user_no)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- EI13 agreement-evidence files, one row per file; filename is "EI13" + yymmdd.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.ei13 (
    inx BIGINT NOT NULL AUTO_INCREMENT,
    filename VARCHAR(20) NOT NULL DEFAULT '',
    total_cnt INT DEFAULT 0,
    makedate BIGINT DEFAULT 0,
    send_stat CHAR(1) DEFAULT '0',
    PRIMARY KEY (inx),
    KEY filename (filename)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Evidence parts of EI13 files; reg_date is "yymmdd", bank_code three digits and "0000".
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.file_ei13 (
    inx BIGINT NOT NULL AUTO_INCREMENT,
    seq_num INT DEFAULT 0,
    reg_date VARCHAR(6) NOT NULL DEFAULT '',
    user_no VARCHAR(20) DEFAULT '',
    bank_code VARCHAR(7) DEFAULT '',
    account_no VARCHAR(20) DEFAULT '',
    sign_date VARCHAR(8) DEFAULT '',
    PRIMARY KEY (inx),
    KEY reg_date (reg_date),
    KEY user_no (user_no)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- EB21 withdrawal files, one row per file; filename is "EB21" + yymmdd.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.ea21 (
    inx BIGINT NOT NULL AUTO_INCREMENT,
    filename VARCHAR(20) NOT NULL DEFAULT '',
    pross_stat CHAR(1) DEFAULT '0',
    PRIMARY KEY (inx),
    KEY filename (filename)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Data records of EB21 files; reg_date is "yymmdd"; result '' withdrawn, 'N' failed, 'P' partial.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.file_ea21 (
    ea21_inx BIGINT NOT NULL AUTO_INCREMENT,
    reg_date VARCHAR(6) NOT NULL DEFAULT '',
    result CHAR(1) DEFAULT '',
    amount BIGINT DEFAULT 0,
    div_amount BIGINT DEFAULT 0,
    result_code VARCHAR(8) DEFAULT '',
    rp_err VARCHAR(255) DEFAULT '',
    user_no VARCHAR(20) DEFAULT '',
    PRIMARY KEY (ea21_inx),
    KEY reg_date (reg_date),
    KEY user_no (user_no)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
-- The file's totals, unit fees (totals once applied), send state and creation time.
ALTER TABLE @CLIENT_DB@.ea21
    ADD COLUMN IF NOT EXISTS makedate BIGINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS total_cnt INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS total_money BIGINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ok_commission BIGINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS false_commission BIGINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS rtnok_money BIGINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS rtnfalse_money BIGINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS send_stat CHAR(1) NOT NULL DEFAULT '0';
-- A request line as written: the payer's account, the passbook text, the kind of
-- withdrawal and the member's state before the file (restored by a rollback).
ALTER TABLE @CLIENT_DB@.file_ea21
    ADD COLUMN IF NOT EXISTS seq_num INT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS bank_code VARCHAR(7) DEFAULT '',
    ADD COLUMN IF NOT EXISTS account_no VARCHAR(16) DEFAULT '',
    ADD COLUMN IF NOT EXISTS id_no VARCHAR(16) DEFAULT '',
    ADD COLUMN IF NOT EXISTS title VARCHAR(16) DEFAULT '',
    ADD COLUMN IF NOT EXISTS amount_kind CHAR(1) DEFAULT '2',
    ADD COLUMN IF NOT EXISTS oldcms_status CHAR(2) DEFAULT '',
    ADD COLUMN IF NOT EXISTS cash_rcpt_info VARCHAR(20) DEFAULT '';


-- ---- Member ledger: the run links and instalment figure of a posting, and the run rows a cancel removes ----
-- addkey names the run row that produced a posting (payadd for a sale of a bulk-sales run, paymus for a
-- collection of a bulk-collection run), addmuskey the run; pay_prossag is the instalment amount collected
-- so far after a collection; bill_div '6' marks a posting taken into a donation receipt.
ALTER TABLE @CLIENT_DB@.pay_pross
    ADD COLUMN IF NOT EXISTS pay_prossag BIGINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS item_stan VARCHAR(30) NOT NULL DEFAULT '',
    ADD COLUMN IF NOT EXISTS addkey BIGINT DEFAULT 0,
    ADD COLUMN IF NOT EXISTS addmuskey BIGINT DEFAULT 0,
    ADD COLUMN IF NOT EXISTS bill_div CHAR(1) NOT NULL DEFAULT '0';
-- A bulk-collection cancel finds the run's postings by addmuskey.
ALTER TABLE @CLIENT_DB@.pay_pross ADD INDEX IF NOT EXISTS addmuskey (addmuskey);

-- One row per member of a bulk-sales run.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.payadd (
    payadd_inx BIGINT NOT NULL AUTO_INCREMENT,
    add_runkey BIGINT NOT NULL DEFAULT 0,
    create_date VARCHAR(8) NOT NULL DEFAULT '',
    add_usrnum BIGINT NOT NULL DEFAULT 0,
    add_monthdefault BIGINT NOT NULL DEFAULT 0,
    add_err VARCHAR(255) NOT NULL DEFAULT '',
    add_errcode VARCHAR(4) NOT NULL DEFAULT '',
    PRIMARY KEY (payadd_inx),
    KEY add_runkey (add_runkey),
    KEY add_usrnum (add_usrnum)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- One row per member of a bulk-collection run; add_errcode "0" collected, "1" not collected,
-- "2" collected and not cancellable.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.paymus (
    payadd_inx BIGINT NOT NULL AUTO_INCREMENT,
    add_runkey BIGINT NOT NULL DEFAULT 0,
    create_date VARCHAR(8) NOT NULL DEFAULT '',
    add_usrnum BIGINT NOT NULL DEFAULT 0,
    add_monthdefault BIGINT NOT NULL DEFAULT 0,
    add_err VARCHAR(255) NOT NULL DEFAULT '',
    add_errcode VARCHAR(4) NOT NULL DEFAULT '',
    PRIMARY KEY (payadd_inx),
    KEY add_runkey (add_runkey),
    KEY add_usrnum (add_usrnum)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
-- ---- end of the member ledger block ----

-- ---- Bulk sales before a withdrawal request: what a staged run row keeps of its member and item ----
-- A member without items is staged once, without item and without amount (add_monthdefault NULL), and
-- the run's checks name it. add_create is the server's Unix time of the staging.
ALTER TABLE @CLIENT_DB@.payadd
    MODIFY COLUMN add_monthdefault BIGINT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS add_startdate VARCHAR(7) NOT NULL DEFAULT '',
    ADD COLUMN IF NOT EXISTS add_accountdivide CHAR(1) NOT NULL DEFAULT '1',
    ADD COLUMN IF NOT EXISTS add_nonpayment BIGINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS add_agreement BIGINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS add_prossagreement BIGINT NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS add_create INT UNSIGNED NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS item_name VARCHAR(60) NOT NULL DEFAULT '',
    ADD COLUMN IF NOT EXISTS item_stan VARCHAR(30) NOT NULL DEFAULT '',
    ADD COLUMN IF NOT EXISTS item_cnt INT NOT NULL DEFAULT 0;
-- ---- end of the bulk-sales block ----

-- ---- Bulk collections: what a result row keeps of its member ----
ALTER TABLE @CLIENT_DB@.paymus
    ADD COLUMN IF NOT EXISTS add_accountdivide CHAR(1) NOT NULL DEFAULT '1';
-- ---- end of the bulk-collection block ----

-- Work-log entries of members (the schedule); real-time add-on requests write theirs here.
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.iltable (
  `ilkey` bigint(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `illinkinx` bigint(10) DEFAULT 0,
  `usrname` varchar(32) DEFAULT '',
  `ildate` varchar(16) DEFAULT '',
  `ilcombo` varchar(128) DEFAULT '',
  `ilsang` text DEFAULT '',
  `ilstat` char(1) DEFAULT '1',
  PRIMARY KEY (`ilkey`),
  KEY (`illinkinx`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- The per-customer monthly table's figures: the operator's script selectvlx0 refills it for
-- the year asked, one row per member with its sales (sg1-sg12) and collections (st1-st12).
CREATE TABLE IF NOT EXISTS @CLIENT_DB@.monthdiv (
    member_inx BIGINT(10) NOT NULL,
    sg1 BIGINT DEFAULT 0, sg2 BIGINT DEFAULT 0, sg3 BIGINT DEFAULT 0, sg4 BIGINT DEFAULT 0,
    sg5 BIGINT DEFAULT 0, sg6 BIGINT DEFAULT 0, sg7 BIGINT DEFAULT 0, sg8 BIGINT DEFAULT 0,
    sg9 BIGINT DEFAULT 0, sg10 BIGINT DEFAULT 0, sg11 BIGINT DEFAULT 0, sg12 BIGINT DEFAULT 0,
    st1 BIGINT DEFAULT 0, st2 BIGINT DEFAULT 0, st3 BIGINT DEFAULT 0, st4 BIGINT DEFAULT 0,
    st5 BIGINT DEFAULT 0, st6 BIGINT DEFAULT 0, st7 BIGINT DEFAULT 0, st8 BIGINT DEFAULT 0,
    st9 BIGINT DEFAULT 0, st10 BIGINT DEFAULT 0, st11 BIGINT DEFAULT 0, st12 BIGINT DEFAULT 0,
    PRIMARY KEY (member_inx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
