-- Demo data for the work log (일정관리): entries of several kinds and states over
-- three months for the demo members, history entries among them, the extra-field
-- titles and values. Member 2 has no extra row; members 3, 4 and 8 are under the
-- demo branch, member 4 under its agency. Safe to load again: every row carries its own key.
CREATE TABLE IF NOT EXISTS kelt_1.iltable LIKE kelt_10001.iltable;
CREATE TABLE IF NOT EXISTS kelt_1.iltable_ext (
    `extkey` bigint(10) unsigned zerofill NOT NULL AUTO_INCREMENT,
    `extlinkinx` bigint(10) DEFAULT 0,
    `extcbo1` varchar(32) DEFAULT '', `extcbo2` varchar(32) DEFAULT '',
    `extcbo3` varchar(32) DEFAULT '', `extcbo4` varchar(32) DEFAULT '',
    `ext1` varchar(32) DEFAULT '', `ext2` varchar(32) DEFAULT '', `ext3` varchar(32) DEFAULT '',
    `ext4` varchar(32) DEFAULT '', `ext5` varchar(32) DEFAULT '', `ext6` varchar(32) DEFAULT '',
    `ext7` varchar(32) DEFAULT '', `ext8` varchar(32) DEFAULT '', `ext9` varchar(32) DEFAULT '',
    `ext10` varchar(32) DEFAULT '', `ext11` varchar(32) DEFAULT '', `ext12` varchar(32) DEFAULT '',
    PRIMARY KEY (`extkey`),
    KEY (`extlinkinx`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci;

INSERT IGNORE INTO kelt_1.iltable_ext (extkey, extlinkinx, extcbo1, extcbo2, extcbo3, extcbo4, ext1, ext2, ext3,
    ext4, ext5, ext6, ext7, ext8, ext9, ext10, ext11, ext12)
VALUES
    (1, 0, '회원등급', '관심분야', '가입경로', '상담채널', '차량번호', '생일', '추천인', '정보-8', '정보-9',
     '정보-10', '정보-11', '정보-12', '정보-13', '정보-14', '정보-15', '정보-16'),
    (2, 1, 'VIP', '요가', '지인소개', '전화', '12가3456', '03-15', '이서연', '', '', '', '', '', '', '', '', ''),
    (3, 3, '일반', '필라테스', '홈페이지', '방문', '', '11-02', '', '', '', '', '', '', '', '', '', ''),
    (4, 4, '일반', '요가', '전단지', '문자', '34나5678', '', '박지훈', '', '', '', '', '', '', '', '', ''),
    (5, 5, 'VIP', '수영', '지인소개', '전화', '', '07-21', '', '', '', '', '', '', '', '', '', ''),
    (6, 8, '', '필라테스', '홈페이지', '', '', '', '', '', '', '', '', '', '', '', '', '');

INSERT IGNORE INTO kelt_1.iltable (ilkey, illinkinx, ildate, ilcombo, ilsang, ilstat)
VALUES
    (1, 1, '2026-10-02 10:00', '상담', '요가 정기권 문의, 월 3만원 안내', '3'),
    (2, 1, '2026-10-20 14:30', '전화', '출금일 25일 확인 요청', '3'),
    (3, 1, '2026-11-05 09:10', 'CMS계좌변경', '은행:004 계좌:12345678901 -> 은행:088 계좌:11022233344', '3'),
    (4, 1, '2026-12-01 16:00', '방문', '12월 프로그램 안내문 전달', '2'),
    (5, 1, '2026-12-18 11:00', '상담', '재등록 상담 예정', '1'),
    (6, 2, '2026-11-12 13:20', '전화', '출금 실패 안내, 잔액 확인 부탁', '2'),
    (7, 2, '2026-12-03 10:40', '전화', '재출금 동의 받음', '3'),
    (8, 3, '2026-10-08 15:00', '방문', '강남상회 사업장 방문, 계약서 수령', '3'),
    (9, 3, '2026-11-25 17:45', '회원상태변경', '보류 -> 정상', '3'),
    (10, 4, '2026-11-02 09:30', '상담', '대리점 경유 가입, 신분증 사본 요청', '2'),
    (11, 4, '2026-12-10 10:00', '전화', '신분증 사본 도착 확인', '1'),
    (12, 5, '2026-10-15 11:15', 'EB11-회원상태변경', '은행 해지 신청으로 해지 처리', '3'),
    (13, 5, '2026-12-02 14:00', '전화', '재가입 의사 확인, 다음 달 연락', '1'),
    (14, 8, '2026-12-14 10:30', '방문', '필라테스 체험 수업 예약', '1');
