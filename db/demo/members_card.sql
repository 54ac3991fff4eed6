-- Demo rows of the customer card: a member of every collection method and state
-- to open on it (double-click in 회원조회, or 고객카드 on a selected row).
--   1  CMS, registered, holding the 농협 virtual account of pickers.sql (r_inx 4)
--   3  CMS instalment, withdrawn          5  cancelled (해지완료) with its EB13 cancellation line
--   4  OCR giro                           17 credit card, registered
--   18 phone bill, new                    19 period sales, new, 2026-01 to 26-12
--   20 cancelled instalment member (turning it 정상 makes it 월매출)
-- Safe to load again: every row carries its own key.

UPDATE kelt_1.member_user SET virtual_bank = '농협', virtual_no = '79019999123404', virtual_code = '2026-01-02'
WHERE member_inx = 1 AND virtual_no = '';

INSERT IGNORE INTO kelt_1.member_user (member_inx, ext_key, branch_inx, agency_inx, client_manager, client_info1,
    client_company, username, private_tel, signdate, settle_accounts, bank_code, account_no, account_name,
    account_jumin, start_date, `remove`, cms_status, account_divide, p_tax, pay_monthdefault, pay_nonpayment,
    total_prosspay, total_payment, payday, inday, pay_agreement, pay_prossagreement, p_seday,
    certificate_number, card_cancel_status, cms_agree_status, cms_error)
VALUES
    (17, 'C-017', 0, 0, '홍길동', '정회원', '', '조카드', '010-3456-0017', UNIX_TIMESTAMP('2026-01-12 10:00:00'),
     '5', '', '9410123412341234', '조카드', '2912', '2026-02', '1', '3', '1', '998', 33000, 0, 66000, 66000,
     25, 25, 0, 0, '', '01034560017', '0', 'P', ''),
    (18, 'P-018', 0, 0, '김영희', '준회원', '', '문전화', '010-3456-0018', UNIX_TIMESTAMP('2026-03-02 10:00:00'),
     '4', '11', '01034560018', '문전화', '8303031', '2026-04', '1', '0', '1', '0', 22000, 0, 0, 0, 15, 15, 0, 0,
     '', '', '', 'P', ''),
    (19, 'T-019', 1, 0, '김영희', '후원', '', '배기간', '010-3456-0019', UNIX_TIMESTAMP('2026-01-05 10:00:00'),
     '1', '0200001', '1002003004019', '배기간', '8505051', '2026-01', '1', '0', '4', '0', 10000, 0, 0, 0, 10,
     10, 0, 0, '26-12', '', '', '0', ''),
    (20, 'I-020', 0, 0, '홍길동', '정회원', '', '구할부', '010-3456-0020', UNIX_TIMESTAMP('2025-06-01 10:00:00'),
     '1', '0040001', '40056789012', '구할부', '7706061', '2025-07', '2', '13', '3', '0', 50000, 50000, 250000,
     200000, 25, 25, 600000, 200000, '', '', '', '3', '[26-02-10] 은행해지');

-- The cancellation lines of the EB13 files that cancelled members 5 and 20 (reg_kind 3).
INSERT IGNORE INTO kelt_1.file_ea13 (ea13_inx, seq_num, reg_date, reg_kind, result, bank_code, account_no, id_no,
    user_no)
VALUES
    (9005, 1, '260115', '3', 'Y', '0110001', '30212345678', '7503031', '0000000005'),
    (9020, 2, '260210', '3', 'Y', '0040001', '40056789012', '7706061', '0000000020');

INSERT IGNORE INTO kelt_1.user_item (ui_inx, ui_perinx, ui_name, ui_stan, ui_pay, ui_cnt, ui_payment)
VALUES
    (17, 17, '정회원 월회비', '월', 33000, 1, 33000),
    (18, 18, '후원금', '월', 22000, 1, 22000),
    (19, 19, '교재비', '월', 10000, 1, 10000),
    (20, 20, '정수기 할부', '1대', 50000, 1, 50000);
