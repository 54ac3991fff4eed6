-- Demo rows of the pickers of the registration screen and the customer card:
-- the items of kelt_1 (every sales kind, one removed), a few road-name
-- addresses of Seoul and Sejong, parcel-number addresses, and virtual accounts
-- of client 1 at two banks (free, held by member 1, closed).
-- Safe to load again: every row carries its own key.

INSERT IGNORE INTO kelt_1.item (item_inx, item_name, item_stan, item_pay, item_tax, item_agreement, item_saleday,
    item_collday, item_memo, account_divide, settle_accounts, p_tax, remove_item)
VALUES
    (1, '정회원 월회비', '월', 30000, 0, 0, '25', '25', '기본 회비', '1', '1', '0', 'N'),
    (2, '후원금', '월', 10000, 0, 0, '10', '10', '', '1', '1', '998', 'N'),
    (3, '교재비', '권', 20000, 2000, 0, '5', '5', '신규 가입시', '2', '2', '999', 'N'),
    (4, '정수기 할부', '1대', 1090910, 109090, 1200000, '15', '15', '12개월 할부', '3', '1', '999', 'N'),
    (5, '연간 관리비', '12개월', 50000, 5000, 12, '1', '5', '기간 약정', '4', '1', '0', 'N'),
    (6, '구 회비(폐지)', '월', 25000, 0, 0, '25', '25', '2025년 폐지', '1', '1', '0', 'Y');

INSERT IGNORE INTO zip_address.Seoul (inx, zipcode, sido, gugun, eupmyun, street, buildingnum1, buildingnum2,
    building)
VALUES
    (1, '06236', '서울특별시', '강남구', '', '테헤란로', 152, 0, '강남파이낸스센터'),
    (2, '06164', '서울특별시', '강남구', '', '테헤란로', 521, 0, '파르나스타워'),
    (3, '06232', '서울특별시', '강남구', '', '강남대로', 382, 0, '메리츠타워'),
    (4, '06035', '서울특별시', '강남구', '', '가로수길', 43, 2, ''),
    (5, '04524', '서울특별시', '중구', '', '세종대로', 110, 0, '서울특별시청'),
    (6, '03154', '서울특별시', '종로구', '', '세종대로', 209, 0, '정부서울청사'),
    (7, '135080', '서울특별시', '강남구', '', '역삼로', 180, 0, '마루180');

INSERT IGNORE INTO zip_address.Sejong (inx, zipcode, sido, gugun, eupmyun, street, buildingnum1, buildingnum2,
    building)
VALUES
    (1, '30151', '세종특별자치시', '', '', '한누리대로', 2130, 0, '세종특별자치시청'),
    (2, '30116', '세종특별자치시', '', '', '도움6로', 11, 0, '정부세종청사'),
    (3, '30007', '세종특별자치시', '', '조치원읍', '세종로', 2511, 0, '');

INSERT IGNORE INTO dornsystem.zipcode (inx, zipcode, sido, gugun, dong, ri, bungi) VALUES
    (1, '135-080', '서울특별시', '강남구', '역삼동', '', '1~99'),
    (2, '135-081', '서울특별시', '강남구', '역삼동', '', '100~199'),
    (3, '100-744', '서울특별시', '중구', '태평로1가', '', '31'),
    (4, '339-800', '세종특별자치시', '', '조치원읍', '신흥리', '1~50');

INSERT IGNORE INTO virk.virinfo (r_inx, vir_bank, vir_account, user_dbname, user_key, user_name, user_date,
    start_date, end_date, userend_date, prt_recipient, div_chkpay)
VALUES
    (1, '농협', '79012345678901', '1', 0, '', '', '2026-01-02', '', '', '', '0'),
    (2, '농협', '79012345678902', '1', 0, '', '', '2026-01-02', '', '', '', '0'),
    (3, '농협', '79012346123403', '1', 0, '', '', '2026-01-02', '', '', '', '0'),
    (4, '농협', '79019999123404', '1', 1, '김민준', '2026-01-05', '2026-01-02', '', '', '김민준', '0'),
    (5, '농협', '79018888123405', '1', 0, '', '', '2025-01-02', '2025-12-31', '', '', '0'),
    (6, '신한', '56201234567801', '1', 0, '', '', '2026-01-02', '', '', '', '0'),
    (7, '신한', '56201234567802', '1', 0, '', '', '2026-01-02', '', '', '', '0'),
    (8, '신한', '56207777123403', '1', 0, '', '', '2025-06-01', '', '2025-12-20', '', '0');
