-- The operator's database `dornsystem_old`, as the program expects it.
CREATE DATABASE IF NOT EXISTS dornsystem_old CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

-- Notices of the operator, newest by the highest number; written by the operator's web site.
CREATE TABLE IF NOT EXISTS dornsystem_old.dornboard1 (
    no INT NOT NULL AUTO_INCREMENT,
    subject VARCHAR(255) NOT NULL DEFAULT '',
    signdate INT NOT NULL DEFAULT 0,
    PRIMARY KEY (no)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
