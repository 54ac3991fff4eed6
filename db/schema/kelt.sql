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
