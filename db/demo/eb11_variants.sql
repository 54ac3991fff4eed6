-- Demo data of the EB11 variants: a bank-receipt head office (client 2, login
-- demobank) whose EB11 file makes members, a test-account head office (client 3,
-- login demotest) that answers KFTC's EA11 file with EA12, and the operator's
-- customer register (kelt_9) in which the demo head office's manager is a member,
-- for the guidance message support staff send from the EB11 screen.
-- Safe to load again: every row carries its own key.

INSERT IGNORE INTO dornsystem.admin_company (inx, id, pw_org, usetag, company, org_code, stat_company, monthdivide,
    cmsrunprg, company_number, cms_set, bank_receipt, vir_prgcre, alter_db_structure, cmsinx_style, sendphone,
    sendname, account_title, xls_acnt_permit, dorn_idx)
VALUES
    (2, 'demobank', 'demo1234', 'Y', '벨토은행접수', '9900000002', '1', 'Y', '1', '234-56-78901',
     '000000000000000', 'Y', '1', '67', 'N-10', '02-1600-0002', '벨토은행접수', 'ＣＭＳ회비', '0', '0'),
    (3, 'demotest', 'demo1234', 'Y', '벨토시험계정', '9900000003', '0', 'Y', '1', '345-67-89012',
     '000000000000000', 'N', '1', '67', 'N-10', '02-1600-0003', '벨토시험계정', '회비', '0', '0');

-- The demo head office is the operator's register member numbered by its 도른관리번호.
UPDATE dornsystem.admin_company SET dorn_idx = '501' WHERE inx = 1;

INSERT IGNORE INTO kelt_9.member_user (member_inx, ext_key, username, private_tel, `remove`, cms_status) VALUES
    (1, '501', '벨토데모 담당자(이전)', '010-1111-0000', '4', '0'),
    (2, '501', '벨토데모 담당자', '010-1234-5678', '1', '3'),
    (3, '777', '다른 고객사 담당자', '010-9999-0000', '1', '3');

-- Members of the bank-receipt office: one to cancel, one cancelled to re-activate.
INSERT IGNORE INTO kelt_2.member_user (member_inx, username, bank_code, account_no, account_name, account_jumin,
    `remove`, cms_status, settle_accounts, payday, inday, signdate, start_date)
VALUES
    (1, '오지현', '0040000', '11122233344', '오지현', '850101', '1', '3', '1', 25, 25,
     UNIX_TIMESTAMP('2026-01-05 10:00:00'), '2026-01'),
    (2, '한수아', '0880000', '55566677788', '한수아', '900202', '2', '13', '1', 25, 25,
     UNIX_TIMESTAMP('2026-01-06 10:00:00'), '2026-01'),
    (9000000000, '은행접수용키', '', '', '', '', '4', '0', '1', 0, 0, 0, '');
