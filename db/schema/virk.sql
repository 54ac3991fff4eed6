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
