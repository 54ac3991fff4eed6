-- The operator's database `quelo`, as the program expects it.
CREATE DATABASE IF NOT EXISTS quelo CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

-- The card relay queue: one row per queued card file (`id` the company's card
-- merchant id); the program writes `stat` 0 and 1, the card relay service the rest.
CREATE TABLE IF NOT EXISTS quelo.filerun (
    inx BIGINT NOT NULL AUTO_INCREMENT,
    filename VARCHAR(20) NOT NULL DEFAULT '',
    filediv VARCHAR(4) DEFAULT '',
    id VARCHAR(30) NOT NULL DEFAULT '',
    company VARCHAR(64) DEFAULT '',
    stat INT NOT NULL DEFAULT 0,
    senddate VARCHAR(8) DEFAULT '',
    recvdate VARCHAR(8) DEFAULT '',
    err_code VARCHAR(8) DEFAULT '',
    err_msg VARCHAR(255) DEFAULT '',
    PRIMARY KEY (inx),
    KEY id_filename (id, filename)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- The 288-byte records of a queued card file, S, H, D... and T in d_inx order.
CREATE TABLE IF NOT EXISTS quelo.filedetail (
    d_inx BIGINT NOT NULL AUTO_INCREMENT,
    u_inx BIGINT NOT NULL DEFAULT 0,
    u_seq VARCHAR(10) DEFAULT '',
    u_detail TEXT,
    u_rtn VARCHAR(35) DEFAULT '',
    u_approval_rtn VARCHAR(35) DEFAULT '',
    u_end VARCHAR(12) DEFAULT '',
    PRIMARY KEY (d_inx),
    KEY u_inx (u_inx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

-- Card queue rows taken back by a card file rollback, with its note.
CREATE TABLE IF NOT EXISTS quelo.filerun_rollback (
    inx BIGINT NOT NULL,
    filename VARCHAR(20) NOT NULL DEFAULT '',
    filediv VARCHAR(4) DEFAULT '',
    id VARCHAR(30) NOT NULL DEFAULT '',
    company VARCHAR(64) DEFAULT '',
    stat INT NOT NULL DEFAULT 0,
    senddate VARCHAR(8) DEFAULT '',
    recvdate VARCHAR(8) DEFAULT '',
    err_code VARCHAR(8) DEFAULT '',
    err_msg VARCHAR(255) DEFAULT '',
    stat_txt VARCHAR(32) DEFAULT '',
    KEY id_filename (id, filename)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
