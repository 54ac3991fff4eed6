-- Demo rows of new-member registration: the billing items of the demo members
-- (what the registration writes with each member and the customer card shows),
-- and the opening-receivable postings of the two members registered with one.
-- The registration screen itself draws on the items and free virtual accounts
-- of pickers.sql and on the demo company's passbook texts and code lists.
-- Safe to load again: every row carries its own key.

INSERT IGNORE INTO kelt_1.user_item (ui_inx, ui_perinx, ui_name, ui_stan, ui_pay, ui_cnt, ui_payment)
VALUES
    (1, 1, '정회원 월회비', '월', 30000, 1, 30000),
    (2, 2, '후원금', '월', 10000, 2, 20000),
    (3, 3, '정수기 할부', '1대', 50000, 1, 50000),
    (4, 4, '교재비', '권', 15000, 1, 15000),
    (5, 5, '후원금', '월', 10000, 1, 10000),
    (6, 6, '정회원 월회비', '월', 30000, 1, 30000),
    (7, 7, '후원금', '월', 10000, 2, 20000),
    (8, 8, '정회원 월회비', '월', 30000, 1, 30000),
    (9, 8, '교재비', '권', 20000, 1, 20000),
    (10, 9, '후원금', '월', 10000, 1, 10000);

INSERT IGNORE INTO kelt_1.pay_pross (pay_inx, userlink_inx, paystat, input_pay, signdate, item_name,
    pros_nonpayment, settle_title, settle_code, regdate, memo, item_cnt)
VALUES
    (9001, 1, '0', 30000, '01-01-01', '초기미수', 30000, 'CMS출금', '1', UNIX_TIMESTAMP('2025-11-03 10:00:00'),
     '회원신규등록 초기미수금', 1),
    (9002, 4, '0', 15000, '01-01-01', '초기미수', 15000, 'OCR지로', '3', UNIX_TIMESTAMP('2026-02-01 10:00:00'),
     '회원신규등록 초기미수금', 1);
