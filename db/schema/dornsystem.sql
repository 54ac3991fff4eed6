-- The operator's database `dornsystem`, as the program expects it.
CREATE DATABASE IF NOT EXISTS dornsystem CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

-- Client companies: one row per client; a head-office login signs in with its id.
-- cms_set holds one-digit switches at fixed positions.
CREATE TABLE IF NOT EXISTS dornsystem.admin_company (
    inx INT NOT NULL AUTO_INCREMENT,
    id VARCHAR(20) NOT NULL DEFAULT '',
    pw_org VARCHAR(64) COLLATE utf8mb3_bin NOT NULL DEFAULT '',
    usetag CHAR(1) DEFAULT 'Y',
    company VARCHAR(60) NOT NULL DEFAULT '',
    org_code VARCHAR(10) NOT NULL DEFAULT '',
    stat_company CHAR(1) NOT NULL DEFAULT '0',
    monthdivide CHAR(1) NOT NULL DEFAULT 'Y',
    cmsrunprg VARCHAR(2) NOT NULL DEFAULT '1',
    company_number VARCHAR(20) NOT NULL DEFAULT '',
    cms_set VARCHAR(40) NOT NULL DEFAULT '',
    bank_receipt CHAR(1) NOT NULL DEFAULT 'N',
    vir_prgcre CHAR(1) NOT NULL DEFAULT '0',
    vir_payset CHAR(1) NOT NULL DEFAULT '0',
    giro_account VARCHAR(20) NOT NULL DEFAULT '',
    phn_account VARCHAR(20) NOT NULL DEFAULT '',
    add_info6 VARCHAR(20) NOT NULL DEFAULT '',
    month_max SMALLINT NOT NULL DEFAULT 0,
    CMSPRO_abled VARCHAR(2) NOT NULL DEFAULT '1',
    credit_id VARCHAR(30) NOT NULL DEFAULT '',
    credit_pw VARCHAR(30) NOT NULL DEFAULT '',
    alter_db_structure VARCHAR(10) NOT NULL DEFAULT '67',
    cash_receipt_use VARCHAR(2) NOT NULL DEFAULT '0',
    ei_date VARCHAR(6) NOT NULL DEFAULT '',
    acntphn_use CHAR(1) NOT NULL DEFAULT 'N',
    cmsinx_style VARCHAR(10) NOT NULL DEFAULT 'N-10',
    fast_sel_use CHAR(1) NOT NULL DEFAULT 'N',
    installment_chk_use CHAR(1) NOT NULL DEFAULT 'N',
    sendphone VARCHAR(20) DEFAULT NULL,
    sendname VARCHAR(40) DEFAULT NULL,
    -- The operator's own number of the client (도른관리번호): the ext_key of the
    -- client's member row in the operator's customer register.
    dorn_idx VARCHAR(20) DEFAULT '0',
    cms_print VARCHAR(255) DEFAULT NULL,
    account_title VARCHAR(20) DEFAULT NULL,
    credit_account_title VARCHAR(20) DEFAULT NULL,
    xls_acnt_permit CHAR(1) DEFAULT '0',
    eb11chk VARCHAR(255) DEFAULT NULL,
    -- Program settings: withdrawal-request switches and the automatic withdrawal
    -- days per service ("[d]" five times, "[0]" for no day), set by the operator
    -- (settle_div, the *_auto_use switches, kftc_autofileflags) or the client.
    checkexcept_use CHAR(1) NOT NULL DEFAULT 'N',
    ignorenonpay_use CHAR(1) NOT NULL DEFAULT 'N',
    settle_div VARCHAR(10) NOT NULL DEFAULT '0000',
    autofirtday VARCHAR(30) NOT NULL DEFAULT '[0],[0],[0],[0],[0]',
    autosectday VARCHAR(30) NOT NULL DEFAULT '[0],[0],[0],[0],[0]',
    autoopt CHAR(1) NOT NULL DEFAULT 'N',
    credit_auto_use CHAR(1) NOT NULL DEFAULT 'N',
    credit_autoday VARCHAR(30) NOT NULL DEFAULT '[0],[0],[0],[0],[0]',
    credit_autoopt CHAR(1) NOT NULL DEFAULT 'N',
    kftc_auto_use CHAR(1) NOT NULL DEFAULT 'N',
    kftc_autoday VARCHAR(30) NOT NULL DEFAULT '[0],[0],[0],[0],[0]',
    kftc_autoopt CHAR(1) NOT NULL DEFAULT 'N',
    kftc_autofileflags VARCHAR(10) NOT NULL DEFAULT 'NN',
    -- The services the operator set up for the client (shown read-only):
    -- withdrawal account and limits, virtual-account settlement, card settlement.
    bank_code VARCHAR(10) DEFAULT NULL,
    account_code VARCHAR(20) DEFAULT NULL,
    -- "Y" switches the social-welfare export sheets of the donation receipts on.
    welfare_use CHAR(1) NOT NULL DEFAULT 'N',
    month_out_limit BIGINT DEFAULT NULL,
    one_out_limit BIGINT DEFAULT NULL,
    ok_commission VARCHAR(20) DEFAULT NULL,
    no_commission VARCHAR(20) DEFAULT NULL,
    vir_bank INT DEFAULT NULL,
    vir_account VARCHAR(20) DEFAULT NULL,
    vir_rantal BIGINT DEFAULT NULL,
    vir_commision BIGINT DEFAULT NULL,
    Credit_bank_code VARCHAR(10) DEFAULT NULL,
    Credit_Account VARCHAR(20) DEFAULT NULL,
    Credit_month_out_limit VARCHAR(20) DEFAULT NULL,
    Credit_one_out_limit VARCHAR(20) DEFAULT NULL,
    credit_commission VARCHAR(10) DEFAULT NULL,
    -- The head office's own profile (widths as its screen accepts them) and the
    -- MD5 of its password, which the operator's site keeps beside pw_org.
    pw VARCHAR(32) NOT NULL DEFAULT '',
    master_name VARCHAR(30) DEFAULT NULL,
    company_acntno VARCHAR(20) DEFAULT NULL,
    zipcode VARCHAR(7) DEFAULT NULL,
    address VARCHAR(255) DEFAULT NULL,
    addressdetail VARCHAR(255) DEFAULT NULL,
    business_condition VARCHAR(50) DEFAULT NULL,
    industry VARCHAR(50) DEFAULT NULL,
    company_phone VARCHAR(14) DEFAULT NULL,
    company_fax VARCHAR(14) DEFAULT NULL,
    master_phone VARCHAR(14) DEFAULT NULL,
    accept_zipcode VARCHAR(7) DEFAULT NULL,
    accept_address VARCHAR(255) DEFAULT NULL,
    accept_addressdetail VARCHAR(255) DEFAULT NULL,
    master_email VARCHAR(30) DEFAULT NULL,
    admin_name VARCHAR(32) DEFAULT NULL,
    admin_phone VARCHAR(14) DEFAULT NULL,
    admin_email VARCHAR(30) DEFAULT NULL,
    PRIMARY KEY (inx),
    KEY id (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Branches of a client company (perinx = the head office's inx).
CREATE TABLE IF NOT EXISTS dornsystem.company_branch (
    tbinx INT NOT NULL AUTO_INCREMENT,
    brinx INT NOT NULL DEFAULT 0,
    perinx INT DEFAULT NULL,
    id VARCHAR(20) NOT NULL DEFAULT '',
    pw VARCHAR(64) COLLATE utf8mb3_bin NOT NULL DEFAULT '',
    usetag CHAR(1) DEFAULT 'Y',
    company VARCHAR(60) NOT NULL DEFAULT '',
    month_max SMALLINT NOT NULL DEFAULT 0,
    sendphone VARCHAR(20) DEFAULT NULL,
    sendname VARCHAR(40) DEFAULT NULL,
    -- The profile the branch or agency keeps itself (widths as its screen accepts them).
    master_name VARCHAR(30) DEFAULT NULL,
    company_number VARCHAR(20) DEFAULT NULL,
    company_acntno VARCHAR(20) DEFAULT NULL,
    zipcode VARCHAR(7) DEFAULT NULL,
    address VARCHAR(255) DEFAULT NULL,
    addressdetail VARCHAR(255) DEFAULT NULL,
    business_condition VARCHAR(50) DEFAULT NULL,
    industry VARCHAR(50) DEFAULT NULL,
    company_phone VARCHAR(14) DEFAULT NULL,
    company_fax VARCHAR(14) DEFAULT NULL,
    master_phone VARCHAR(14) DEFAULT NULL,
    accept_zipcode VARCHAR(7) DEFAULT NULL,
    accept_address VARCHAR(255) DEFAULT NULL,
    accept_addressdetail VARCHAR(255) DEFAULT NULL,
    master_email VARCHAR(30) DEFAULT NULL,
    admin_name VARCHAR(32) DEFAULT NULL,
    admin_phone VARCHAR(14) DEFAULT NULL,
    admin_email VARCHAR(30) DEFAULT NULL,
    PRIMARY KEY (tbinx),
    KEY id (id),
    KEY perinx (perinx, brinx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Agencies of a client company under one of its branches.
CREATE TABLE IF NOT EXISTS dornsystem.company_agency (
    tbinx INT NOT NULL AUTO_INCREMENT,
    aginx INT NOT NULL DEFAULT 0,
    rootinx INT DEFAULT NULL,
    rootbrinx INT DEFAULT NULL,
    id VARCHAR(20) NOT NULL DEFAULT '',
    pw VARCHAR(64) COLLATE utf8mb3_bin NOT NULL DEFAULT '',
    usetag CHAR(1) DEFAULT 'Y',
    company VARCHAR(60) NOT NULL DEFAULT '',
    month_max SMALLINT NOT NULL DEFAULT 0,
    sendphone VARCHAR(20) DEFAULT NULL,
    sendname VARCHAR(40) DEFAULT NULL,
    -- The profile the branch or agency keeps itself (widths as its screen accepts them).
    master_name VARCHAR(30) DEFAULT NULL,
    company_number VARCHAR(20) DEFAULT NULL,
    company_acntno VARCHAR(20) DEFAULT NULL,
    zipcode VARCHAR(7) DEFAULT NULL,
    address VARCHAR(255) DEFAULT NULL,
    addressdetail VARCHAR(255) DEFAULT NULL,
    business_condition VARCHAR(50) DEFAULT NULL,
    industry VARCHAR(50) DEFAULT NULL,
    company_phone VARCHAR(14) DEFAULT NULL,
    company_fax VARCHAR(14) DEFAULT NULL,
    master_phone VARCHAR(14) DEFAULT NULL,
    accept_zipcode VARCHAR(7) DEFAULT NULL,
    accept_address VARCHAR(255) DEFAULT NULL,
    accept_addressdetail VARCHAR(255) DEFAULT NULL,
    master_email VARCHAR(30) DEFAULT NULL,
    admin_name VARCHAR(32) DEFAULT NULL,
    admin_phone VARCHAR(14) DEFAULT NULL,
    admin_email VARCHAR(30) DEFAULT NULL,
    PRIMARY KEY (tbinx),
    KEY id (id),
    KEY rootinx (rootinx, aginx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Banks and their branches by code (the first three characters name the bank).
CREATE TABLE IF NOT EXISTS dornsystem.bank_branch (
    bbinx INT NOT NULL AUTO_INCREMENT,
    bankcode VARCHAR(10) NOT NULL DEFAULT '',
    bankname VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (bbinx),
    KEY bankcode (bankcode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Login log: one row per client, login id and public address.
CREATE TABLE IF NOT EXISTS dornsystem.saveip (
    sip_inx BIGINT NOT NULL AUTO_INCREMENT,
    login_db VARCHAR(20) NOT NULL DEFAULT '',
    login_id VARCHAR(20) NOT NULL DEFAULT '',
    login_ip VARCHAR(45) NOT NULL DEFAULT '',
    login_company VARCHAR(60) NOT NULL DEFAULT '',
    login_begin_time INT UNSIGNED NOT NULL DEFAULT 0,
    login_last_time INT UNSIGNED NOT NULL DEFAULT 0,
    status TINYINT NOT NULL DEFAULT 0,
    login_prg_ver VARCHAR(20) NOT NULL DEFAULT '',
    PRIMARY KEY (sip_inx),
    KEY login (login_db, login_id, login_ip)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Public holidays on weekdays, one row per day ("yyyy-mm-dd"); weekends need no row.
CREATE TABLE IF NOT EXISTS dornsystem.holiday (
    hinx INT NOT NULL AUTO_INCREMENT,
    inday VARCHAR(10) NOT NULL DEFAULT '',
    PRIMARY KEY (hinx),
    KEY inday (inday)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Reservations of per-run work tables dornsystem.back_<id>; rows are never deleted.
-- back_client and back_session name the client and the running program (the key
-- of the named lock its connection holds) whose table it is; empty for rows of
-- programs that record neither.
CREATE TABLE IF NOT EXISTS dornsystem.back_table (
    back_inx BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
    back_loginid VARCHAR(32) NOT NULL DEFAULT '',
    back_client VARCHAR(20) NOT NULL DEFAULT '',
    back_session VARCHAR(40) NOT NULL DEFAULT '',
    PRIMARY KEY (back_inx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
ALTER TABLE dornsystem.back_table
    ADD COLUMN IF NOT EXISTS back_client VARCHAR(20) NOT NULL DEFAULT '',
    ADD COLUMN IF NOT EXISTS back_session VARCHAR(40) NOT NULL DEFAULT '';

-- Central code lists (cmsstat, the bank lists ...): one row per (list, code, text).
CREATE TABLE IF NOT EXISTS dornsystem.comboload (
    cboinx INT NOT NULL AUTO_INCREMENT,
    combodivide VARCHAR(30) NOT NULL DEFAULT '',
    combotext VARCHAR(255) NOT NULL DEFAULT '',
    combodata VARCHAR(100) NOT NULL DEFAULT '',
    PRIMARY KEY (cboinx),
    KEY combodivide (combodivide)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- The parcel-number (지번) address table of the postcode picker; bungi is the
-- parcel number, shown but never written into an address.
CREATE TABLE IF NOT EXISTS dornsystem.zipcode (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    dong VARCHAR(40) NOT NULL DEFAULT '',
    ri VARCHAR(40) NOT NULL DEFAULT '',
    bungi VARCHAR(30) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY zipcode (zipcode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Bill lines of each client (bill name, two message lines, notice); a history
-- of rows per client, the highest inx is the one in force.
CREATE TABLE IF NOT EXISTS dornsystem.cash_title (
    inx BIGINT NOT NULL AUTO_INCREMENT,
    prg_code INT NOT NULL DEFAULT 0,
    title1 TEXT NOT NULL,
    title2 TEXT NOT NULL,
    title3 TEXT NOT NULL,
    title4 TEXT NOT NULL,
    PRIMARY KEY (inx),
    KEY prg_code (prg_code, inx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Label sheets: the geometry of each sheet in millimetres, found by a code
-- its name contains. Read only by the program.
CREATE TABLE IF NOT EXISTS dornsystem.paper_label (
    inx INT NOT NULL AUTO_INCREMENT,
    name VARCHAR(60) NOT NULL DEFAULT '',
    pagewidth DOUBLE NOT NULL DEFAULT 0,
    pageheight DOUBLE NOT NULL DEFAULT 0,
    topmargin DOUBLE NOT NULL DEFAULT 0,
    leftmargin DOUBLE NOT NULL DEFAULT 0,
    cols INT NOT NULL DEFAULT 0,
    `rows` INT NOT NULL DEFAULT 0,
    width DOUBLE NOT NULL DEFAULT 0,
    height DOUBLE NOT NULL DEFAULT 0,
    vpitch DOUBLE NOT NULL DEFAULT 0,
    hpitch DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (inx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Texts of KFTC result codes.
CREATE TABLE IF NOT EXISTS dornsystem.error_code (
    code VARCHAR(10) NOT NULL DEFAULT '',
    errtext VARCHAR(255) DEFAULT NULL,
    PRIMARY KEY (code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Response codes of KFTC's real-time add-on services and their texts (read only).
CREATE TABLE IF NOT EXISTS dornsystem.addservice_code (
    inx INT NOT NULL AUTO_INCREMENT,
    rescode VARCHAR(10) NOT NULL DEFAULT '',
    restext VARCHAR(255) DEFAULT '',
    resdetail VARCHAR(255) DEFAULT '',
    sel CHAR(1) DEFAULT '',
    register CHAR(1) DEFAULT '',
    fee INT DEFAULT 0,
    PRIMARY KEY (inx),
    KEY rescode (rescode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Legal bases under which a donation organisation issues deductible receipts
-- (read only by the program). A code can stand for several laws; its text then
-- holds "~" where the client must choose.
CREATE TABLE IF NOT EXISTS dornsystem.donation_regulations (
    dr_inx INT NOT NULL AUTO_INCREMENT,
    dr_law_code VARCHAR(3) NOT NULL DEFAULT '',
    dr_lawtxt VARCHAR(255) NOT NULL DEFAULT '',
    PRIMARY KEY (dr_inx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
