-- Year-end deduction: receipt run 900 of the demo client (code 40, written on
-- 2025-01-10) with donors that show what the year-end screen is for: full,
-- hyphenated and empty resident numbers, two donors of one number and date
-- (merged in the year-end form), a donor with twelve donations, one with a gap
-- in its pairs, a donor whose member was deleted, members of the branch and of
-- the agency. The legal-basis catalogue holds the client's stored code.

INSERT IGNORE INTO dornsystem.donation_regulations (dr_inx, dr_law_code, dr_lawtxt) VALUES
    (9001, 'AAA', '「소득세법」 제34조제2항제1호 해당 기부금단체'),
    (9002, 'BBB', '「법인세법」 제24조제3항제1호 해당 기부금단체'),
    (9003, 'CCC', '「조세특례제한법」 제88조의4 해당 우리사주조합');

INSERT INTO kelt_1.comboload (combodivide, combotext, combodata)
SELECT 'lawcode', 'BBB | 「법인세법」 제24조제3항제1호 해당 기부금단체', '0'
WHERE NOT EXISTS (SELECT 1 FROM kelt_1.comboload WHERE combodivide = 'lawcode');

CREATE TABLE IF NOT EXISTS kelt_1.giftbill (
  `giftinx` int(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `cre_day` varchar(20) DEFAULT '0',
  `rep_day` varchar(12) DEFAULT '0',
  `usercnt` int(10) DEFAULT '0',
  `proscnt` int(10) DEFAULT '0',
  `inputcnt` int(10) DEFAULT '0',
  `inputpay` int(11) DEFAULT '0',
  `a1` varchar(20) NOT NULL DEFAULT '',
  `b1` varchar(5) NOT NULL DEFAULT '',
  PRIMARY KEY (`giftinx`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

CREATE TABLE IF NOT EXISTS kelt_1.giftsubbill (
  `subinx` bigint(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
  `rep_inx` int(10) DEFAULT '0',
  `pay_key` bigint(10) DEFAULT '0',
  `in_no` varchar(13) DEFAULT NULL,
  `in_company` varchar(32) DEFAULT NULL,
  `in_address` varchar(80) DEFAULT NULL,
  `in_ordinance` varchar(60) DEFAULT NULL,
  `out_key` bigint(10) DEFAULT NULL,
  `out_ext_key` varchar(32) DEFAULT NULL,
  `out_no` varchar(13) DEFAULT NULL,
  `out_company` varchar(32) DEFAULT NULL,
  `out_jumin` varchar(32) DEFAULT NULL,
  `out_name` varchar(32) DEFAULT NULL,
  `out_zipcode` varchar(7) DEFAULT NULL,
  `out_address` varchar(80) DEFAULT NULL,
  `c1` varchar(8) NOT NULL DEFAULT '', `d1` bigint(11) NOT NULL DEFAULT 0,
  `c2` varchar(8) NOT NULL DEFAULT '', `d2` bigint(11) NOT NULL DEFAULT 0,
  `c3` varchar(8) NOT NULL DEFAULT '', `d3` bigint(11) NOT NULL DEFAULT 0,
  `c4` varchar(8) NOT NULL DEFAULT '', `d4` bigint(11) NOT NULL DEFAULT 0,
  `c5` varchar(8) NOT NULL DEFAULT '', `d5` bigint(11) NOT NULL DEFAULT 0,
  `c6` varchar(8) NOT NULL DEFAULT '', `d6` bigint(11) NOT NULL DEFAULT 0,
  `c7` varchar(8) NOT NULL DEFAULT '', `d7` bigint(11) NOT NULL DEFAULT 0,
  `c8` varchar(8) NOT NULL DEFAULT '', `d8` bigint(11) NOT NULL DEFAULT 0,
  `c9` varchar(8) NOT NULL DEFAULT '', `d9` bigint(11) NOT NULL DEFAULT 0,
  `c10` varchar(8) NOT NULL DEFAULT '', `d10` bigint(11) NOT NULL DEFAULT 0,
  `c11` varchar(8) NOT NULL DEFAULT '', `d11` bigint(11) NOT NULL DEFAULT 0,
  `c12` varchar(8) NOT NULL DEFAULT '', `d12` bigint(11) NOT NULL DEFAULT 0,
  `gift_cnt` int(10) NOT NULL DEFAULT 0,
  `gift_sum` bigint(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`subinx`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

INSERT IGNORE INTO kelt_1.giftbill (giftinx, cre_day, rep_day, usercnt, proscnt, inputcnt, inputpay, a1, b1)
VALUES (900, '24-01-01 ~ 24-12-31', '20250110', 8, 8, 26, 1231000, '수금기준', '40');

-- The donors' members: head office, the branch (1) and its agency (1); 4608 was deleted.
INSERT IGNORE INTO kelt_1.member_user (member_inx, ext_key, branch_inx, agency_inx, client_company, username, jumin,
    company_number, `remove`, client_manager, settle_accounts, signdate)
VALUES
    (4601, 'Y-4601', 0, 0, '', '김나눔', '8203151234567', '', '1', '홍길동', '2', UNIX_TIMESTAMP('2024-01-02 10:00:00')),
    (4602, 'Y-4602', 1, 0, '', '이베풂', '790505-2345678', '', '1', '이담당', '2', UNIX_TIMESTAMP('2024-01-02 10:00:00')),
    (4603, 'Y-4603', 1, 1, '새빛상사', '박사랑', '', '2148612345', '3', '이담당', '2', UNIX_TIMESTAMP('2024-01-02 10:00:00')),
    (4604, 'Y-4604', 0, 0, '', '최한결', '9011111234567', '', '2', '홍길동', '2', UNIX_TIMESTAMP('2024-01-02 10:00:00')),
    (4605, 'Y-4605', 1, 1, '', '정다움', '8203151234567', '', '1', '', '2', UNIX_TIMESTAMP('2024-01-02 10:00:00')),
    (4606, 'Y-4606', 0, 0, '', '한마음', '8808081234567', '', '1', '홍길동', '2', UNIX_TIMESTAMP('2024-01-02 10:00:00')),
    (4607, 'Y-4607', 1, 0, '', 'Kim 소망', '7707071234567', '', '1', '이담당', '2', UNIX_TIMESTAMP('2024-01-02 10:00:00'));

INSERT IGNORE INTO kelt_1.giftsubbill (subinx, rep_inx, out_key, out_no, out_company, out_jumin, out_name,
    c1, d1, c2, d2, c3, d3, c4, d4, c5, d5, c6, d6, c7, d7, c8, d8, c9, d9, c10, d10, c11, d11, c12, d12,
    gift_cnt, gift_sum)
VALUES
    -- twelve donations, one a month
    (90001, 900, 4606, '', '', '8808081234567', '한마음', '24-01-25', 30000, '24-02-25', 30000, '24-03-25', 30000,
     '24-04-25', 30000, '24-05-25', 30000, '24-06-25', 30000, '24-07-25', 30000, '24-08-25', 30000,
     '24-09-25', 30000, '24-10-25', 30000, '24-11-25', 30000, '24-12-25', 30000, 12, 360000),
    -- a gap in the pairs: the fourth donation is never written to the forms
    (90002, 900, 4604, '', '', '9011111234567', '최한결', '24-02-10', 50000, '24-05-10', 50000, '', 0,
     '24-11-10', 50000, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, 3, 150000),
    -- two donors of one number and one date: one row of 70,000 in the year-end form
    (90003, 900, 4601, '', '', '8203151234567', '김나눔', '24-03-15', 50000, '24-09-15', 20000, '', 0, '', 0, '', 0,
     '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, 2, 70000),
    (90004, 900, 4605, '', '', '8203151234567', '정다움', '24-03-15', 20000, '', 0, '', 0, '', 0, '', 0,
     '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, 1, 20000),
    -- a hyphenated number (left out by "13자리 만")
    (90005, 900, 4602, '', '', '790505-2345678', '이베풂', '24-04-01', 100000, '24-10-01', 100000, '', 0, '', 0,
     '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, 2, 200000),
    -- a company without a resident number (left out by "1자리 이상")
    (90006, 900, 4603, '2148612345', '새빛상사', '', '박사랑', '24-06-30', 300000, '24-12-30', 100000, '', 0, '', 0,
     '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, 2, 400000),
    -- the member of this donor was deleted afterwards
    (90007, 900, 4608, '', '', '6612121234567', '윤지난', '24-07-07', 1000, '', 0, '', 0, '', 0, '', 0,
     '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, 1, 1000),
    (90008, 900, 4607, '', '', '7707071234567', 'Kim 소망', '24-08-08', 30000, '', 0, '', 0, '', 0, '', 0,
     '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, 1, 30000);
