-- The relay upload (효성FMS CMS 파일 업로드) of the relay head office demorelay
-- (kelt_5, institution code HS990005): 제갈윤 and 독고현 (ei13.sql) wait for
-- their registration, so CMS 신규/해지 생성 writes an EB13; 남도윤, registered,
-- owes this month's fee, so 출금신청(EB21/22) writes an EB21. 파일 송수신 then lists both,
-- and relay_sim (tools/run.sh) takes them on to "파일 처리완료". A file the relay
-- refused earlier stays in the lower list with the relay's error text.
-- The relay head office's withdrawal limits (the targets screen holds a file over them back).
UPDATE dornsystem.admin_company SET month_out_limit = 30000000, one_out_limit = 1000000 WHERE id = 'demorelay';

INSERT IGNORE INTO kelt_5.member_user (member_inx, ext_key, username, private_tel, signdate, settle_accounts,
    bank_code, account_no, account_name, account_jumin, `remove`, cms_status, certificate_kind, certificate_number,
    certificate_status, pay_monthdefault, pay_nonpayment, total_prosspay, payday, inday, cms_agree_status)
VALUES
    (23, 'R-023', '남도윤', '010-2222-0023', UNIX_TIMESTAMP('2026-11-02 10:00:00'), '1', '0880001', '11045645645',
     '남도윤', '880808', '1', '3', '1', '01022220023', 'Y', 30000, 30000, 30000, 25, 25, '1');

INSERT IGNORE INTO kelt_5.pay_pross (pay_inx, userlink_inx, paystat, input_pay, pros_nonpayment, settle_code,
    settle_title, signdate, regdate, memo, item_name, item_cnt, addkey, addmuskey)
VALUES
    (501, 23, '0', 30000, 30000, '1', 'CMS출금', '26-12-01', UNIX_TIMESTAMP('2026-12-01 09:00:00'), '정기매출',
     '회비', 1, 0, 0);

INSERT IGNORE INTO kelt_5.ea21 (inx, filename, makedate, total_cnt, total_money, pross_stat, send_stat)
VALUES (1, 'EB21261120', UNIX_TIMESTAMP('2026-11-18 10:00:00'), 1, 20000, '0', '0');

INSERT IGNORE INTO kelt_5.file_ea21 (ea21_inx, seq_num, reg_date, user_no, amount, bank_code, account_no)
VALUES (1, 1, '261120', '0000000001', 20000, '0880001', '11077788899');

INSERT IGNORE INTO ravo.filerun (inx, id, cominx, filename, filediv, company, stat, senddate, recvdate, err_msg,
    ravover)
VALUES (3, 'HS990005', 5, '21261120', '21', '벨토중계데모', 3, '26111912', '26112112', '출금계좌 오류 1건', '140512');
