-- The operator's database `ravo`, as the program expects it.
CREATE DATABASE IF NOT EXISTS ravo CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

-- Account-status applications the relay service receives from banks (it alone writes them).
CREATE TABLE IF NOT EXISTS ravo.acnt_status_check (
    asc_inx BIGINT NOT NULL AUTO_INCREMENT,
    asc_cominx INT NOT NULL DEFAULT 0,
    asc_reg_date VARCHAR(8) NOT NULL DEFAULT '',
    asc_reg_kind CHAR(1) DEFAULT '',
    asc_pross_status CHAR(1) DEFAULT '0',
    asc_result CHAR(1) DEFAULT '',
    asc_new_bankcode VARCHAR(7) DEFAULT '',
    asc_new_account_no VARCHAR(20) DEFAULT '',
    asc_pre_account_no VARCHAR(20) DEFAULT '',
    asc_id_no VARCHAR(16) DEFAULT '',
    asc_user_no VARCHAR(20) DEFAULT '',
    PRIMARY KEY (asc_inx),
    KEY asc_cominx (asc_cominx, asc_reg_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
