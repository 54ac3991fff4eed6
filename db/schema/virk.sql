-- The operator's database `virk`, as the program expects it.
CREATE DATABASE IF NOT EXISTS virk CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

-- The stock of virtual accounts, shared by every client. An account belongs to
-- the client whose number is in user_dbname; user_key is the member holding it
-- (0 while free). end_date closes the account, userend_date records its release
-- from a member; both stay empty while the account is open and not released.
CREATE TABLE IF NOT EXISTS virk.virinfo (
    r_inx INT NOT NULL AUTO_INCREMENT,
    vir_bank VARCHAR(10) NOT NULL DEFAULT '',
    vir_account VARCHAR(20) NOT NULL DEFAULT '',
    user_dbname VARCHAR(10) NOT NULL DEFAULT '',
    user_key BIGINT NOT NULL DEFAULT 0,
    user_name VARCHAR(32) NOT NULL DEFAULT '',
    user_date VARCHAR(12) NOT NULL DEFAULT '',
    start_date VARCHAR(10) NOT NULL DEFAULT '',
    end_date VARCHAR(10) NOT NULL DEFAULT '',
    userend_date VARCHAR(12) NOT NULL DEFAULT '',
    prt_recipient VARCHAR(32) NOT NULL DEFAULT '',
    div_chkpay CHAR(1) NOT NULL DEFAULT '0',
    PRIMARY KEY (r_inx),
    KEY owner (user_dbname, vir_bank, user_key),
    KEY account (vir_account)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- The deposits into virtual accounts, one row per deposit, written by the
-- virtual-account service and only read here. out_dbname is the client number
-- (not the database name), out_userkey the paying member, info11 the amount,
-- savetime the deposit's date and time, p_cancel 'N' while the deposit stands;
-- virtual_bank, info23 and info35 are the bank, the account and the depositor
-- as the bank reported them.
CREATE TABLE IF NOT EXISTS virk.virkpay (
    p_inx BIGINT NOT NULL AUTO_INCREMENT,
    out_dbname VARCHAR(10) NOT NULL DEFAULT '',
    out_userkey BIGINT NOT NULL DEFAULT 0,
    info11 BIGINT NOT NULL DEFAULT 0,
    savetime DATETIME DEFAULT NULL,
    p_cancel CHAR(1) NOT NULL DEFAULT 'N',
    virtual_bank VARCHAR(20) NOT NULL DEFAULT '',
    info23 VARCHAR(20) NOT NULL DEFAULT '',
    info35 VARCHAR(32) NOT NULL DEFAULT '',
    PRIMARY KEY (p_inx),
    KEY owner_day (out_dbname, savetime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
