-- Files whose result notices the file screens hand to the result-notice
-- screen: an EB13 registration file with new and cancelled registrations, and
-- an EB21 withdrawal file with its result applied (withdrawn, failed, partly
-- withdrawn), all of demo members with mobile numbers.

INSERT IGNORE INTO kelt_1.ea13 (inx, filename, pross_stat) VALUES (1, 'EB13261201', '1');

INSERT IGNORE INTO kelt_1.file_ea13 (ea13_inx, reg_date, reg_kind, result_code, bank_code, account_no, id_no, user_no)
VALUES
    (1, '261201', '1', '0000', '0880001', '11022233344', '9205152', '0000000002'),
    (2, '261201', '1', '0000', '0200001', '1002003004005', '1234567890', '0000000003'),
    (3, '261201', '3', '0000', '0110001', '30212345678', '7503031', '0000000005');

INSERT IGNORE INTO kelt_1.ea21 (inx, filename, pross_stat) VALUES (1, 'EB21261125', '1');

INSERT IGNORE INTO kelt_1.file_ea21 (ea21_inx, reg_date, result, amount, div_amount, result_code, rp_err, user_no)
VALUES
    (1, '261125', '', 30000, 0, '0000', '', '0000000001'),
    (2, '261125', 'N', 20000, 0, '0012', '잔액부족', '0000000002'),
    (3, '261125', 'P', 50000, 20000, '0000', '부분출금', '0000000003'),
    (4, '261125', '', 10000, 0, '0000', '', '0000000005');
