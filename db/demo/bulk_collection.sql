-- A bulk collection (수금관리) of last week over head-office and branch members:
--   member 13 (head office)          collected 30,000
--   member 14 (head office)          not collected (불능), 9,000
--   member 15 (강남지사)              collected 12,000
--   member 16 (강남지사, 역삼대리점)   collected 25,000
-- Each collected member gets the sale and the collection of the run in its
-- ledger, and its totals move with them, so a cancel leaves every member's
-- totals in agreement with its postings. The removal screens (미수금 제거,
-- 매출예정액 제거) list the members of demo.sql, several of them with receivables.
-- Safe to load again: the totals move only while the run's rows are not there yet.

UPDATE kelt_1.member_user m
JOIN (SELECT 13 AS member, 30000 AS amount UNION ALL SELECT 15, 12000 UNION ALL SELECT 16, 25000) r
    ON r.member = m.member_inx
SET m.total_prosspay = m.total_prosspay + r.amount, m.total_payment = m.total_payment + r.amount
WHERE NOT EXISTS (SELECT 1 FROM kelt_1.paymus WHERE payadd_inx = 2601);

SET @runday = DATE_FORMAT(CURDATE() - INTERVAL 7 DAY, '%y-%m-%d');

INSERT IGNORE INTO kelt_1.paymus (payadd_inx, add_runkey, create_date, add_usrnum, add_monthdefault, add_err,
    add_errcode)
VALUES
    (2601, 1, @runday, 13, 30000, '', '0'),
    (2602, 1, @runday, 14, 9000, '잔액부족', '1'),
    (2603, 1, @runday, 15, 12000, '', '0'),
    (2604, 1, @runday, 16, 25000, '', '0');

INSERT IGNORE INTO kelt_1.pay_pross (pay_inx, userlink_inx, paystat, input_pay, pros_nonpayment, settle_code,
    settle_title, signdate, regdate, memo, item_name, item_cnt, addkey, addmuskey)
VALUES
    (26101, 13, '0', 30000, 30000, '1', 'CMS출금', @runday, UNIX_TIMESTAMP(CURDATE() - INTERVAL 8 DAY), '정기매출', '회비', 1, 0, 0),
    (26102, 13, '1', 30000, 0, '10', '현금', @runday, UNIX_TIMESTAMP(CURDATE() - INTERVAL 7 DAY), '일괄수금', '회비', 1, 2601, 1),
    (26103, 15, '0', 12000, 24000, '1', 'CMS출금', @runday, UNIX_TIMESTAMP(CURDATE() - INTERVAL 8 DAY), '정기매출', '회비', 1, 0, 0),
    (26104, 15, '1', 12000, 12000, '10', '현금', @runday, UNIX_TIMESTAMP(CURDATE() - INTERVAL 7 DAY), '일괄수금', '회비', 1, 2603, 1),
    (26105, 16, '0', 25000, 75000, '1', 'CMS출금', @runday, UNIX_TIMESTAMP(CURDATE() - INTERVAL 8 DAY), '정기매출', '회비', 1, 0, 0),
    (26106, 16, '1', 25000, 50000, '10', '현금', @runday, UNIX_TIMESTAMP(CURDATE() - INTERVAL 7 DAY), '일괄수금', '회비', 1, 2604, 1);
