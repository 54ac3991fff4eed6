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

-- The relay queue of request files: one row per file and client (`id` the
-- institution code); the program writes `stat` 0 and 1, the relay service the rest.
CREATE TABLE IF NOT EXISTS ravo.filerun (
    inx BIGINT NOT NULL AUTO_INCREMENT,
    id VARCHAR(10) NOT NULL DEFAULT '',
    cominx INT NOT NULL DEFAULT 0,
    filename VARCHAR(20) NOT NULL DEFAULT '',
    filediv VARCHAR(4) DEFAULT '',
    company VARCHAR(64) DEFAULT '',
    stat INT NOT NULL DEFAULT 0,
    senddate VARCHAR(14) DEFAULT '',
    recvdate VARCHAR(8) DEFAULT '',
    err_code VARCHAR(8) DEFAULT '',
    err_msg VARCHAR(255) DEFAULT '',
    ravover VARCHAR(10) DEFAULT '',
    PRIMARY KEY (inx),
    KEY id_filename (id, filename)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- A server made before the send and result times took their hour.
ALTER TABLE ravo.filerun MODIFY recvdate VARCHAR(8) DEFAULT '';

-- The records of one queued file (u_inx its filerun.inx): S, H, the D records in
-- line order and T, so d_inx follows record order; u_rtn, c_rtn and u_end are
-- written by the closing, which marks the file complete.
CREATE TABLE IF NOT EXISTS ravo.filedetail (
    d_inx BIGINT NOT NULL AUTO_INCREMENT,
    u_inx BIGINT NOT NULL DEFAULT 0,
    u_seq VARCHAR(10) DEFAULT '',
    u_detail TEXT,
    u_rtn VARCHAR(35) DEFAULT '',
    c_rtn VARCHAR(61) DEFAULT '',
    u_end VARCHAR(12),
    PRIMARY KEY (d_inx),
    KEY u_inx (u_inx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Relay queue rows taken back by a registration or withdrawal rollback, with its note.
CREATE TABLE IF NOT EXISTS ravo.filerun_rollback (
    inx BIGINT NOT NULL,
    id VARCHAR(10) NOT NULL DEFAULT '',
    cominx INT NOT NULL DEFAULT 0,
    filename VARCHAR(20) NOT NULL DEFAULT '',
    filediv VARCHAR(4) DEFAULT '',
    company VARCHAR(64) DEFAULT '',
    stat INT NOT NULL DEFAULT 0,
    senddate VARCHAR(14) DEFAULT '',
    recvdate VARCHAR(8) DEFAULT '',
    err_code VARCHAR(8) DEFAULT '',
    err_msg VARCHAR(255) DEFAULT '',
    ravover VARCHAR(10) DEFAULT '',
    stat_txt VARCHAR(32) DEFAULT '',
    KEY id_filename (id, filename)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Account-holder authentication queries: the program queues a row with a_stat
-- 1, the relay service answers it (a_stat 9 with the letter in a_rtn, or 3, 6, 11).
CREATE TABLE IF NOT EXISTS ravo.rsch_auth (
    auth_inx BIGINT NOT NULL AUTO_INCREMENT,
    a_org_code VARCHAR(10) DEFAULT '',
    a_company VARCHAR(64) DEFAULT '',
    a_com_inx VARCHAR(10) DEFAULT '',
    a_user_inx VARCHAR(20) DEFAULT '',
    a_file13_inx VARCHAR(20) DEFAULT '',
    a_stat VARCHAR(2) DEFAULT '1',
    a_sendtime VARCHAR(14) DEFAULT '',
    a_recvtime VARCHAR(14) DEFAULT '',
    a_record VARCHAR(182) DEFAULT '',
    a_rtn VARCHAR(35) DEFAULT '',
    a_end VARCHAR(83) DEFAULT '',
    PRIMARY KEY (auth_inx),
    KEY a_stat (a_stat),
    KEY a_com_inx (a_com_inx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- The relay queue of agreement evidence: one row per evidence file (`cominx` the
-- client, `filename` "EI13" + yymmdd); the program writes `stat` 0 and 1, the
-- relay service the rest and `err_code` / `err_msg`.
CREATE TABLE IF NOT EXISTS ravo.agreefilerun (
    inx BIGINT NOT NULL AUTO_INCREMENT,
    filename VARCHAR(20) NOT NULL DEFAULT '',
    cominx VARCHAR(10) NOT NULL DEFAULT '',
    id VARCHAR(10) DEFAULT '',
    company VARCHAR(64) DEFAULT '',
    userno VARCHAR(20) DEFAULT '',
    stat VARCHAR(2) DEFAULT '0',
    senddate VARCHAR(8) DEFAULT '',
    err_code VARCHAR(8) DEFAULT '',
    err_msg VARCHAR(255) DEFAULT '',
    PRIMARY KEY (inx),
    KEY filename_cominx (filename, cominx),
    KEY cominx (cominx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- The records of one queued evidence file: a header row (u_seq blank) and one
-- row per piece of 60,000 Base64 characters behind its 100-character head.
CREATE TABLE IF NOT EXISTS ravo.agreefiledetail (
    d_inx BIGINT NOT NULL AUTO_INCREMENT,
    u_inx BIGINT NOT NULL DEFAULT 0,
    u_seq VARCHAR(10) DEFAULT '',
    u_detail MEDIUMTEXT,
    u_rtn VARCHAR(35) DEFAULT '',
    u_end VARCHAR(12) DEFAULT '',
    PRIMARY KEY (d_inx),
    KEY u_inx (u_inx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Evidence queue rows taken back by the EI13 rollback, with its note.
CREATE TABLE IF NOT EXISTS ravo.agreefilerun_rollback (
    inx BIGINT NOT NULL,
    filename VARCHAR(20) NOT NULL DEFAULT '',
    cominx VARCHAR(10) NOT NULL DEFAULT '',
    id VARCHAR(10) DEFAULT '',
    company VARCHAR(64) DEFAULT '',
    userno VARCHAR(20) DEFAULT '',
    stat VARCHAR(2) DEFAULT '0',
    senddate VARCHAR(8) DEFAULT '',
    err_code VARCHAR(8) DEFAULT '',
    err_msg VARCHAR(255) DEFAULT '',
    stat_txt VARCHAR(32) DEFAULT '',
    KEY filename_cominx (filename, cominx),
    KEY cominx (cominx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
-- The rollback copy holds what filerun holds.
ALTER TABLE ravo.filerun_rollback MODIFY recvdate VARCHAR(8) DEFAULT '';
-- A client's rows are found by the client alone too (its queue, its re-queries),
-- without reading and locking every other client's: servers made before these keys get them.
ALTER TABLE ravo.rsch_auth ADD KEY IF NOT EXISTS a_com_inx (a_com_inx);
ALTER TABLE ravo.agreefilerun ADD KEY IF NOT EXISTS cominx (cominx);
ALTER TABLE ravo.agreefilerun_rollback ADD KEY IF NOT EXISTS cominx (cominx);
