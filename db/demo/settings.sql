-- Program settings of the demo head office: the card channel beside KFTC,
-- automatic withdrawal on for both (as the operator sets it), with days to show.
UPDATE dornsystem.admin_company
SET settle_div = '0001', kftc_auto_use = 'Y', kftc_autofileflags = 'NY', kftc_autoday = '[5],[15],[0],[0],[0]',
    kftc_autoopt = 'Y', credit_auto_use = 'Y', credit_autoday = '[10],[25],[0],[0],[0]', credit_autoopt = 'N',
    checkexcept_use = 'N', ignorenonpay_use = 'N'
WHERE inx = 1;

-- The demo branch keeps a full profile; the agency has no mail-receiving
-- address of its own, so its screen shows the business address there.
UPDATE dornsystem.company_branch
SET master_name = '김지사', company_number = '220-81-12345', company_acntno = '1101110123456',
    zipcode = '06236', address = '서울 강남구 테헤란로 152', addressdetail = '강남파이낸스센터 10층',
    business_condition = '서비스', industry = '회비관리', company_phone = '02-555-0101', company_fax = '02-555-0109',
    master_phone = '010-1234-5678', accept_zipcode = '06236', accept_address = '서울 강남구 테헤란로 152',
    accept_addressdetail = '강남파이낸스센터 10층 우편함', master_email = 'branch@velto.example',
    admin_name = '박담당', admin_phone = '010-2222-3333', admin_email = 'cms@velto.example'
WHERE perinx = 1 AND brinx = 1;

UPDATE dornsystem.company_agency
SET master_name = '이대리', company_number = '120-12-34567', zipcode = '06234',
    address = '서울 강남구 역삼로 180', addressdetail = '2층', company_phone = '02-555-0202'
WHERE rootinx = 1 AND aginx = 1;

-- What the operator set up for the demo head office, as its service information shows it.
INSERT IGNORE INTO dornsystem.bank_branch (bbinx, bankcode, bankname) VALUES
    (1, '004', '국민은행'), (3, '011', '농협은행'), (4, '088', '신한은행'),
    (5, '020', '우리은행');

UPDATE dornsystem.admin_company
SET bank_code = '004', account_code = '123-456-789012', month_out_limit = 50000000, one_out_limit = 1500000,
    ok_commission = '250', no_commission = '50', vir_bank = 11, vir_account = '301-0123-4567-81',
    vir_rantal = 10000, vir_commision = 300, Credit_bank_code = '088', Credit_Account = '110-222-333444',
    Credit_month_out_limit = '30000000', Credit_one_out_limit = '1000000',
    credit_commission = '3.2'
WHERE inx = 1;
