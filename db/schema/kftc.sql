-- The operator's database `kftc`, as the program expects it.
CREATE DATABASE IF NOT EXISTS kftc CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

-- The status rows of request files sent through KFTC's module, one per file and client.
CREATE TABLE IF NOT EXISTS kftc.filerun (
    kftc_fr_inx BIGINT NOT NULL AUTO_INCREMENT,
    filename VARCHAR(20) NOT NULL DEFAULT '',
    cominx INT NOT NULL DEFAULT 0,
    orgcode VARCHAR(10) NOT NULL DEFAULT '',
    company VARCHAR(64) DEFAULT '',
    stat INT NOT NULL DEFAULT 0,
    senddate VARCHAR(14) DEFAULT '',
    recvdate VARCHAR(14) DEFAULT '',
    err_code VARCHAR(8) DEFAULT '',
    err_msg VARCHAR(255) DEFAULT '',
    PRIMARY KEY (kftc_fr_inx),
    KEY orgcode_filename (orgcode, filename)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Status rows taken back by a rollback, with its note.
CREATE TABLE IF NOT EXISTS kftc.filerun_rollback (
    kftc_fr_inx BIGINT NOT NULL,
    filename VARCHAR(20) NOT NULL DEFAULT '',
    cominx INT NOT NULL DEFAULT 0,
    orgcode VARCHAR(10) NOT NULL DEFAULT '',
    company VARCHAR(64) DEFAULT '',
    stat INT NOT NULL DEFAULT 0,
    senddate VARCHAR(14) DEFAULT '',
    recvdate VARCHAR(14) DEFAULT '',
    err_code VARCHAR(8) DEFAULT '',
    err_msg VARCHAR(255) DEFAULT '',
    stat_txt VARCHAR(32) DEFAULT '',
    KEY orgcode_filename (orgcode, filename)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
