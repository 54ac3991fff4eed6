-- The head office's own profile, items of every sales kind (live and removed),
-- a second branch with agencies and an agency directly under the head office,
-- and the operator's customer-register databases that a change of CMS manager
-- is copied into. Safe to load again: every row carries its own key.

-- A full profile. The mail-receiving detail address is NULL, so the screen
-- shows the business detail address there; the manager e-mail was stored with
-- blanks around it, so the next save counts it as changed.
UPDATE dornsystem.admin_company
SET master_name = '정대표', company_acntno = '1101111234567',
    zipcode = '04524', address = '서울 중구 세종대로 110', addressdetail = '벨토빌딩 7층',
    business_condition = '서비스', industry = '회비관리,후원금관리', company_phone = '02-1600-0000',
    company_fax = '02-1600-0009', master_phone = '010-7000-1000', accept_zipcode = '04524',
    accept_address = '서울 중구 세종대로 110', accept_addressdetail = NULL, master_email = 'ceo@velto.example',
    admin_name = '최담당', admin_phone = '010-7000-2000', admin_email = ' cms@velto.example '
WHERE inx = 1;
UPDATE dornsystem.admin_company SET pw = MD5(pw_org) WHERE inx = 1;

-- Removed items of the other sales kinds, and a live one whose stored split
-- (1,009 + 100) differs from what loading it for change shows (1,008 + 101).
INSERT IGNORE INTO kelt_1.item (item_inx, item_name, item_stan, item_pay, item_tax, item_agreement, item_saleday,
    item_collday, item_memo, account_divide, settle_accounts, p_tax, remove_item)
VALUES
    (7, '구 교재비(폐지)', '권', 15000, 1500, 0, '5', '5', '2025년 폐지', '2', '2', '999', 'Y'),
    (8, '구 정수기 할부(폐지)', '1대', 909091, 90909, 1000000, '15', '15', '10개월 할부 종료', '3', '1', '999', 'Y'),
    (9, '구 연간 관리비(폐지)', '6개월', 30000, 3000, 6, '1', '5', '2025년 폐지', '4', '1', '0', 'Y'),
    (10, '회원카드 재발급', '1매', 1009, 100, 0, '10', '10', '단가 입력으로 등록', '2', '2', '999', 'N');

-- The second branch (부산) with two agencies; an agency directly under the
-- head office, which the organisation view shows in no grid.
INSERT IGNORE INTO dornsystem.company_branch (tbinx, brinx, perinx, id, pw, usetag, company, month_max, sendphone,
    sendname, master_name, company_number, company_acntno, business_condition, industry, company_phone,
    company_fax)
VALUES (2, 2, 1, 'demobr2', 'demo1234', 'Y', '벨토데모 부산지사', 3, '051-700-0101', '부산지사', '김부산',
    '605-81-22334', '1801110234567', '서비스', '회비관리', '051-700-0101', '051-700-0109');

INSERT IGNORE INTO dornsystem.company_agency (tbinx, aginx, rootinx, rootbrinx, id, pw, usetag, company, month_max,
    sendphone, sendname, company_number, company_acntno, business_condition, industry, company_phone, company_fax)
VALUES
    (2, 2, 1, 2, 'demoag2', 'demo1234', 'Y', '벨토데모 해운대대리점', 3, '051-700-0202', '해운대대리점',
        '617-12-34567', '7501011234567', '도소매', '정수기', '051-700-0202', ''),
    (3, 3, 1, 2, 'demoag3', 'demo1234', 'Y', '벨토데모 서면대리점', 3, '051-700-0303', '서면대리점',
        '602-12-45678', '', '서비스', '학원', '051-700-0303', '051-700-0309'),
    (4, 4, 1, 0, 'demoag4', 'demo1234', 'Y', '벨토데모 본사직영대리점', 3, '02-1600-0404', '직영대리점',
        '104-12-56789', '', '서비스', '회비관리', '02-1600-0404', '');

UPDATE dornsystem.company_agency
SET company_acntno = '8001011234567', business_condition = '서비스', industry = '회비관리',
    company_fax = '02-555-0209'
WHERE rootinx = 1 AND aginx = 1;

-- The operator's customer register (installation setting register/databases):
-- kelt_10001 holds the demo company as a member under its institution code,
-- kelt_11247 holds other clients only, so a manager change writes nothing there.
CREATE DATABASE IF NOT EXISTS kelt_10001 CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;
CREATE DATABASE IF NOT EXISTS kelt_11247 CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci;
CREATE TABLE IF NOT EXISTS kelt_10001.member_user LIKE kelt_1.member_user;
CREATE TABLE IF NOT EXISTS kelt_11247.member_user LIKE kelt_1.member_user;
CREATE TABLE IF NOT EXISTS kelt_10001.iltable LIKE kelt_1.iltable;
CREATE TABLE IF NOT EXISTS kelt_11247.iltable LIKE kelt_10001.iltable;

INSERT IGNORE INTO kelt_10001.member_user (member_inx, username, client_company, client_manager, client_info6,
    remove, private_tel, user_email)
VALUES
    (1, '벨토데모(구 계약)', '벨토데모', '최담당', '9900000001', '4', '010-7000-2000', 'cms@velto.example'),
    (2, '벨토데모', '벨토데모', '최담당', '9900000001', '1', '010-7000-2000', 'cms@velto.example'),
    (3, '한빛상사', '한빛상사', '이한빛', '9912345678', '1', '010-3000-4000', 'hanbit@example.com');

INSERT IGNORE INTO kelt_10001.iltable (ilkey, illinkinx, ildate, ilcombo, ilsang, ilstat)
VALUES (1, 2, '2026-03-02 10:15', '계약', 'CMS 서비스 계약 체결', '3');

INSERT IGNORE INTO kelt_11247.member_user (member_inx, username, client_company, client_manager, client_info6,
    remove, private_tel, user_email)
VALUES (1, '다온학원', '다온학원', '박다온', '9955667788', '1', '010-5000-6000', 'daon@example.com');
