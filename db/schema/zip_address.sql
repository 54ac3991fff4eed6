-- The road-name address tables, one per province, named exactly as the
-- postcode picker names them (table names are case-sensitive on Linux).
-- buildingnum2 0 means the address has no sub-number.
CREATE DATABASE IF NOT EXISTS zip_address CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Gangwon (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Gyeonggi (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Gyeongsangnam (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Gyeongsangbuk (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Gwangju (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Daegu (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Daejeon (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Busan (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Seoul (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Sejong (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Ulsan (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Incheon (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Jeollanam (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Jeollabuk (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Jeju (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Chungcheongnam (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS zip_address.Chungcheongbuk (
    inx INT NOT NULL AUTO_INCREMENT,
    zipcode VARCHAR(7) NOT NULL DEFAULT '',
    sido VARCHAR(20) NOT NULL DEFAULT '',
    gugun VARCHAR(20) NOT NULL DEFAULT '',
    eupmyun VARCHAR(20) NOT NULL DEFAULT '',
    street VARCHAR(40) NOT NULL DEFAULT '',
    buildingnum1 INT NOT NULL DEFAULT 0,
    buildingnum2 INT NOT NULL DEFAULT 0,
    building VARCHAR(60) NOT NULL DEFAULT '',
    PRIMARY KEY (inx),
    KEY gugun (gugun, street)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;
