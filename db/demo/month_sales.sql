-- The month's bulk sales before a withdrawal request (출금신청 > EB21생성 > 출금의뢰): the demo
-- head office raises its sales at the request (monthdivide 'Y', cms_set position 7 '0'), and
-- these members, due on the 1st, show what the run does with them:
--   3061 two items                     two sales, 30,000 and 15,000
--   3062 instalment with 50,000 left   the item's 70,000 is cut to 50,000
--   3063 instalment fully paid         staged with 0, "매출예정액 1000원 이하 / 할부완납 회원 / "
--   3064 transfers from next year      staged, "이체개시월 [2027-02] 오류 / "
--   3065 a ledger out of step          its latest posting's receivable is put right first
-- The other demo members with a transfer day up to the chosen day join the run with their items.
-- Safe to load again: every row carries its own key.

UPDATE dornsystem.admin_company SET monthdivide = 'Y', cms_set = CONCAT(LEFT(cms_set, 6), '0', SUBSTRING(cms_set, 8))
WHERE inx = 1 AND CHAR_LENGTH(cms_set) >= 7;

INSERT IGNORE INTO kelt_1.member_user (member_inx, ext_key, branch_inx, agency_inx, client_manager, client_info1,
    username, private_tel, signdate, settle_accounts, bank_code, account_no, account_name, account_jumin, start_date,
    `remove`, cms_status, account_divide, p_tax, pay_monthdefault, pay_nonpayment, total_prosspay, total_payment,
    payday, inday, pay_agreement, pay_prossagreement)
VALUES
    (3061, 'S-3061', 0, 0, '홍길동', '정회원', '배한결', '010-3061-0001', UNIX_TIMESTAMP('2026-05-02 10:00:00'), '1',
     '0040001', '30613061306', '배한결', '8106061', '2026-06', '1', '3', '1', '0', 45000, 0, 0, 0, 1, 1, 0, 0),
    (3062, 'S-3062', 0, 0, '홍길동', '할부', '노가온', '010-3062-0001', UNIX_TIMESTAMP('2026-02-02 10:00:00'), '1',
     '0880001', '30623062306', '노가온', '7702021', '2026-03', '1', '3', '3', '0', 70000, 0, 650000, 650000, 1, 1,
     700000, 650000),
    (3063, 'S-3063', 0, 0, '김영희', '할부', '도하람', '010-3063-0001', UNIX_TIMESTAMP('2026-01-05 10:00:00'), '1',
     '0200001', '30633063306', '도하람', '8803031', '2026-02', '1', '3', '3', '0', 40000, 0, 400000, 400000, 1, 1,
     400000, 400000),
    (3064, 'S-3064', 0, 0, '김영희', '정회원', '마초롱', '010-3064-0001', UNIX_TIMESTAMP('2026-12-01 10:00:00'), '1',
     '0110001', '30643064306', '마초롱', '9004041', '2027-02', '1', '3', '1', '0', 25000, 0, 0, 0, 1, 1, 0, 0),
    (3065, 'S-3065', 0, 0, '홍길동', '정회원', '변다온', '010-3065-0001', UNIX_TIMESTAMP('2026-09-01 10:00:00'), '1',
     '0040001', '30653065306', '변다온', '8508081', '2026-10', '1', '3', '1', '0', 20000, 20000, 40000, 20000, 1, 1,
     0, 0);

INSERT IGNORE INTO kelt_1.user_item (ui_inx, ui_perinx, ui_name, ui_stan, ui_pay, ui_cnt, ui_payment) VALUES
    (30611, 3061, '정회원 월회비', '월', 30000, 1, 30000),
    (30612, 3061, '교재비', '권', 15000, 1, 15000),
    (30621, 3062, '안마의자 할부', '1대', 70000, 1, 70000),
    (30631, 3063, '정수기 할부', '1대', 40000, 1, 40000),
    (30641, 3064, '정회원 월회비', '월', 25000, 1, 25000),
    (30651, 3065, '정회원 월회비', '월', 20000, 1, 20000);

-- Member 3065's October and November: its November sale is unpaid, but the running receivable
-- of that posting was left at 0.
INSERT IGNORE INTO kelt_1.pay_pross (pay_inx, userlink_inx, paystat, input_pay, pros_nonpayment, settle_code,
    settle_title, signdate, regdate, memo, item_name, item_cnt)
VALUES
    (30651, 3065, '0', 20000, 20000, '1', 'CMS출금', '26-10-01', UNIX_TIMESTAMP('2026-10-01 09:00:00'),
     '26년 10월 일괄매출', '정회원 월회비', 1),
    (30652, 3065, '1', 20000, 0, '1', 'CMS출금', '26-10-01', UNIX_TIMESTAMP('2026-10-05 09:00:00'),
     '26-10-01 CMS출금', '정회원 월회비', 1),
    (30653, 3065, '0', 20000, 0, '1', 'CMS출금', '26-11-01', UNIX_TIMESTAMP('2026-11-01 09:00:00'),
     '26년 11월 일괄매출', '정회원 월회비', 1);
