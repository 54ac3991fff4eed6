#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::kftcfiles {

// The columns of the withdrawal target list (pv1): one row per amount to be
// requested, every cell trimmed text; a checked row becomes a request line.
enum TargetColumn : int {
    TcPayer = 0,        // 납부자번호: the member number, ten digits
    TcName = 1,         // 고객명/상호
    TcAmount = 2,       // 출금신청액, with thousands separators
    TcSaleDate = 3,     // 매출일자
    TcSequence = 4,     // 회차
    TcKind = 5,         // 구분: 정기분 / 미납분
    TcCmsText = 6,      // CMS상태
    TcCmsError = 7,     // CMS에러
    TcBankName = 8,     // 은행명
    TcAccount = 9,      // 계좌번호
    TcPassbook = 10,    // 통장기장내역
    TcBankCode = 11,    // 은행코드: three digits and "0000"
    TcHolderId = 12,    // 예금주번호
    TcFullPartial = 13, // 완전부분: "1" full, "2" partial
    TcCmsStatus = 14,   // CMS상태코드
    TcBranch = 15,
    TcAgency = 16,
    TcInday = 17,        // 이체예정일
    TcMonthDefault = 18, // 매출예정액
    TcCashReceipt = 19,  // 현금영수발행정보
    TcManager = 20,      // 담당자
    TargetColumnCount = 21,
};

struct TargetRow
{
    QStringList cells; // TargetColumnCount texts
    bool checked = true;

    QString cell(int column) const { return cells.value(column); }
};

// The whole-won value of an amount shown with thousands separators; -1 when
// the text is no whole number.
qint64 listedAmount(const QString& text);

} // namespace velto::kftcfiles
