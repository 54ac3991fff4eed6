-- Registration files (EB13/EB14) of the demo head office: the applied file of
-- the result notice with its counts, a file whose EB14 answer waits in the work
-- folder (tools/demo-eb14.py puts it there), and a file not sent yet. The demo
-- relay head office (demorelay, TransferMode "2", client 5) has a file the
-- relay service applied, with a new registration whose holder was not
-- authenticated (re-query it: relay_sim answers), and one expected back.

INSERT IGNORE INTO dornsystem.error_code (code, errtext) VALUES
    ('0011', '계좌번호 오류'), ('0012', '예금주 성명 불일치'), ('0024', '해지된 계좌');

UPDATE kelt_1.ea13 SET create_cnt = 2, delete_cnt = 1, total_cnt = 3, createok_cnt = 2, deleteok_cnt = 1,
    false_cnt = 0, makedate = UNIX_TIMESTAMP('2026-12-01 10:20:00'), send_stat = 5
    WHERE filename = 'EB13261201' AND makedate = 0;
UPDATE kelt_1.file_ea13 SET seq_num = ea13_inx WHERE reg_date = '261201' AND seq_num = 0;

-- The day of the unsent file: a week before the server's date, one more day back
-- when that is the day of one of the files sent on 2026-12-01 and 2026-12-10.
SET @unsent = CURDATE() - INTERVAL (7 + (CURDATE() - INTERVAL 7 DAY IN ('2026-12-01', '2026-12-10'))) DAY;

INSERT IGNORE INTO kelt_1.ea13 (inx, filename, create_cnt, delete_cnt, total_cnt, createok_cnt, deleteok_cnt,
    false_cnt, makedate, pross_stat, send_stat)
VALUES
    (2, 'EB13261210', 3, 1, 4, 0, 0, 0, UNIX_TIMESTAMP('2026-12-10 11:05:00'), '0', 5),
    -- A week before the server's date, so that today's file date (the day before
    -- until noon) is always free for the registration request of the demo.
    (3, CONCAT('EB13', DATE_FORMAT(@unsent, '%y%m%d')), 1, 0, 1, 0, 0, 0,
     UNIX_TIMESTAMP(@unsent + INTERVAL 15 HOUR), '0', 0);

INSERT IGNORE INTO kelt_1.file_ea13 (ea13_inx, seq_num, reg_date, reg_kind, result, result_code, bank_code,
    account_no, id_no, user_no)
VALUES
    (11, 1, '261210', '1', '', '', '0040001', '40012345678', '8804041', '0000000006'),
    (12, 2, '261210', '1', '', '', '0880001', '11055566677', '9107072', '0000000007'),
    (13, 3, '261210', '1', '', '', '0200001', '1002003004099', '7709091', '0000000008'),
    (14, 4, '261210', '3', '', '', '0110001', '30212345678', '7503031', '0000000005'),
    (15, 1, DATE_FORMAT(@unsent, '%y%m%d'), '1', '', '', '0110001', '30298765432', '9512122',
     '0000000009');

-- The demo relay head office and its client database kelt_5.
INSERT IGNORE INTO dornsystem.admin_company (inx, id, pw_org, usetag, company, org_code, stat_company, monthdivide,
    cmsrunprg, company_number, cms_set, bank_receipt, vir_prgcre, giro_account, phn_account, add_info6, month_max,
    CMSPRO_abled, credit_id, credit_pw, alter_db_structure, cash_receipt_use, ei_date, acntphn_use, cmsinx_style,
    fast_sel_use, installment_chk_use, sendphone, sendname, cms_print, account_title, credit_account_title,
    xls_acnt_permit)
VALUES (5, 'demorelay', 'demo1234', 'Y', '벨토중계데모', 'HS990005', '1', 'Y', '2', '123-45-67891',
    '000000000000000', 'N', '1', '', '', '5678', 3, '1', '', '', '67', '1', '200101', 'Y', 'N-10', 'N', 'Y',
    '02-1600-0001', '벨토중계데모', '회비,', '벨토중계', '벨토카드', '0');

INSERT IGNORE INTO kelt_5.member_user (member_inx, ext_key, username, private_tel, signdate, settle_accounts,
    bank_code, account_no, account_name, account_jumin, `remove`, cms_status, certificate_kind, certificate_number,
    certificate_status, pay_monthdefault, payday, inday)
VALUES
    (1, 'R-001', '한지우', '010-2222-0001', UNIX_TIMESTAMP('2026-12-01 10:00:00'), '1', '0880001', '11077788899',
     '한지우', '9003031', '1', '1', '1', '01022220001', 'F', 20000, 25, 25),
    (2, 'R-002', '문서준', '010-2222-0002', UNIX_TIMESTAMP('2026-12-01 10:00:00'), '1', '0040001', '40055566677',
     '문서준', '8511111', '1', '3', '1', '01022220002', 'Y', 30000, 25, 25),
    (3, 'R-003', '배유나', '010-2222-0003', UNIX_TIMESTAMP('2026-12-14 10:00:00'), '1', '0200001', '1002009998887',
     '배유나', '9707072', '1', '1', '3', '', '', 10000, 25, 25);

INSERT IGNORE INTO kelt_5.ea13 (inx, filename, create_cnt, delete_cnt, total_cnt, createok_cnt, deleteok_cnt,
    false_cnt, makedate, pross_stat, send_stat)
VALUES
    (1, 'EB13261202', 2, 0, 2, 2, 0, 0, UNIX_TIMESTAMP('2026-12-02 10:00:00'), '1', 0),
    (2, 'EB13261215', 1, 0, 1, 0, 0, 0, UNIX_TIMESTAMP('2026-12-15 10:00:00'), '0', 0);

INSERT IGNORE INTO kelt_5.file_ea13 (ea13_inx, seq_num, reg_date, reg_kind, result, result_code, rp_err, bank_code,
    account_no, id_no, user_no, user_phone, certifi_kind, certifi_result, certifi_errmsg)
VALUES
    (1, 1, '261202', '1', '', '0000', '', '0880001', '11077788899', '9003031', '0000000001', '01022220001', '1',
     'F', '본인확인 실패'),
    (2, 2, '261202', '1', '', '0000', '', '0040001', '40055566677', '8511111', '0000000002', '01022220002', '1',
     'Y', ''),
    (3, 1, '261215', '1', '', '', '', '0200001', '1002009998887', '9707072', '0000000003', '', '3', '', '');

INSERT IGNORE INTO ravo.filerun (inx, id, cominx, filename, stat, recvdate) VALUES
    (1, 'HS990005', 5, '13261202', 11, '26120412'),
    (2, 'HS990005', 5, '13261215', 5, '26121712');
