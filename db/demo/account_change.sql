-- Demo rows of the account or card change (계좌변경 / 카드변경 on the customer card).
-- Beside the registered CMS member 1 and the registered card member 17 (members_card.sql):
--   1801  CMS, withdrawn (출금완료), with an item, a sale and its collection, a bulk-sales row and a
--         bulk-collection row: change its account (e.g. 국민, 123-45-678901, holder number 820202) and
--         every one of these rows follows the new payer number; the old row leaves the member list
--   1802  credit card, withdrawal failed (출금불능), with its card holder's mobile number: change its
--         card (validity as YYMM, e.g. 3008); the history shows both card numbers masked
-- Safe to load again: every row carries its own key.

INSERT IGNORE INTO kelt_1.member_user (member_inx, ext_key, branch_inx, agency_inx, client_manager, client_info1,
    client_company, username, private_tel, signdate, settle_accounts, bank_code, account_no, account_name,
    account_jumin, start_date, `remove`, cms_status, account_divide, p_tax, pay_monthdefault, pay_nonpayment,
    total_prosspay, total_payment, payday, inday, pay_agreement, pay_prossagreement, p_seday,
    certificate_number, card_cancel_status, cms_agree_status, cms_error)
VALUES
    (1801, 'K-1801', 0, 0, '홍길동', '정회원', '변경상사', '변계좌', '010-3456-1801',
     UNIX_TIMESTAMP('2025-12-01 10:00:00'), '1', '0880000', '110180118010', '변계좌', '780101', '2026-01', '1',
     '7', '1', '0', 25000, 0, 25000, 25000, 25, 25, 0, 0, '', '', '', '1', ''),
    (1802, 'K-1802', 0, 0, '김영희', '정회원', '', '변카드', '010-3456-1802', UNIX_TIMESTAMP('2025-12-02 10:00:00'),
     '5', '', '9410123412341802', '변카드', '2712', '2026-01', '1', '8', '1', '0', 18000, 18000, 18000, 0, 25, 25,
     0, 0, '', '01034561802', '0', 'P', '카드 한도초과');

INSERT IGNORE INTO kelt_1.user_item (ui_inx, ui_perinx, ui_name, ui_stan, ui_pay, ui_cnt, ui_payment) VALUES
    (18011, 1801, '월회비', '', 25000, 1, 25000), (18021, 1802, '월회비', '', 18000, 1, 18000);

INSERT IGNORE INTO kelt_1.pay_pross (pay_inx, userlink_inx, paystat, input_pay, pros_nonpayment, settle_code,
    settle_title, signdate, regdate, memo, item_name, item_cnt, addkey, addmuskey)
VALUES
    (18011, 1801, '0', 25000, 25000, '1', 'CMS출금', '26-01-25', UNIX_TIMESTAMP('2026-01-25 09:00:00'), '일괄매출',
     '월회비', 1, 18011, 1801),
    (18012, 1801, '1', 25000, 0, '10', '현금', '26-01-28', UNIX_TIMESTAMP('2026-01-28 09:00:00'), '일괄수금',
     '월회비', 1, 18011, 1801),
    (18021, 1802, '0', 18000, 18000, '5', '신용카드결제', '26-01-25', UNIX_TIMESTAMP('2026-01-25 09:00:00'),
     '정기매출', '월회비', 1, 0, 0);

INSERT IGNORE INTO kelt_1.payadd (payadd_inx, add_runkey, create_date, add_usrnum, add_monthdefault, add_err,
    add_errcode)
VALUES (18011, 1801, '26-01-25', 1801, 25000, '처리완료', '0');
INSERT IGNORE INTO kelt_1.paymus (payadd_inx, add_runkey, create_date, add_usrnum, add_monthdefault, add_err,
    add_errcode)
VALUES (18011, 1801, '26-01-28', 1801, 25000, '수금완료', '0');
