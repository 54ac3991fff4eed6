-- Demo rows for saving the customer card (button 1 or Enter on a member opened from 회원조회):
--   21 held (보류) new CMS member without agreement evidence: set it 정상, choose an evidence file
--      with 동의자료 and save; the file goes to the local FTP evidence store
--   22 new credit-card member: change its card number or expiry and save; the change list of the
--      log shows the card number masked
-- Member 20 (see members_card.sql) was cancelled at the bank: set back to 정상 it asks "은행해지고객을 정상으로
-- 변경시 새 납부자번호가 발급됩니다." and, after 예, is re-keyed under a new payer number. Member 5 (cancelled by
-- its own EB13 line) set back to 정상 stays under its number as a new registration.
-- Safe to load again: every row carries its own key.

INSERT IGNORE INTO kelt_1.member_user (member_inx, ext_key, branch_inx, agency_inx, client_manager, client_info1,
    client_company, username, private_tel, signdate, settle_accounts, bank_code, account_no, account_name,
    account_jumin, start_date, `remove`, cms_status, account_divide, p_tax, pay_monthdefault, pay_nonpayment,
    total_prosspay, total_payment, payday, inday, pay_agreement, pay_prossagreement, p_seday,
    certificate_number, card_cancel_status, cms_agree_status, cms_error)
VALUES
    (21, 'H-021', 0, 0, '홍길동', '정회원', '보류상사', '표보류', '010-3456-0021',
     UNIX_TIMESTAMP('2026-03-03 10:00:00'), '1', '0040000', '40012345678021', '표보류', '800121', '2026-04', '3',
     '0', '1', '0', 20000, 0, 0, 0, 10, 10, 0, 0, '', '', '', '0', ''),
    (22, 'C-022', 0, 0, '김영희', '준회원', '', '신카드', '010-3456-0022', UNIX_TIMESTAMP('2026-03-04 10:00:00'),
     '5', '', '9410123412340022', '신카드', '2911', '2026-04', '1', '0', '1', '0', 27000, 0, 0, 0, 25, 25, 0, 0,
     '', '01034560022', '0', 'P', '');

INSERT IGNORE INTO kelt_1.user_item (ui_perinx, ui_name, ui_stan, ui_pay, ui_cnt, ui_payment)
SELECT 21, '월회비', '', 20000, 1, 20000 FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM kelt_1.user_item WHERE ui_perinx = 21);
INSERT IGNORE INTO kelt_1.user_item (ui_perinx, ui_name, ui_stan, ui_pay, ui_cnt, ui_payment)
SELECT 22, '월회비', '', 27000, 1, 27000 FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM kelt_1.user_item WHERE ui_perinx = 22);

-- The bank's cancellation of member 20, lodged after its own EB13 cancellation line.
INSERT IGNORE INTO kelt_1.file_ea11 (ea11_inx, seq_num, reg_date, reg_kind, user_no, bank_code, account_no, id_no,
    money_kind, result, user_phone, result_char, result_code, pros_date, file_orig_msg, mac_value, pross_stat)
VALUES
    (9020, 1, '20260212', '3', '0000000020', '0040000', '40056789012     ', '7706061         ', '01', '해지 처리 완료',
     '01034560020', '', '', '20260212',
     'R00000001990000000126021230000000020          004000040056789012     7706061             01      01034560020 4          ;',
     'DEMOMAC000', '1');
