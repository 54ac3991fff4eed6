#pragma once

#include "shared/WorkFolders.h"
#include "channels/Gr15Lists.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::card {

// The cancellation marks go to the server in statements of at most this many ids.
inline constexpr int kCancelMarkBatch = 100;

// The two lists of the cancellation screen: approved sales of a file not yet
// chosen (marking sets 'Y'), and the sales chosen (marking sets 'N' again).
enum class CancelMode { Candidates = 0, Scheduled = 1 };

// The columns of the cancellation screen's line list; 7 to 14 are hidden.
enum CancelLineColumn : int {
    CancelPayer = 0,     // 납부자번호, ten digits
    CancelHolder = 1,    // 예금주명
    CancelAmount = 2,    // 출금액, whole won as stored
    CancelState = 3,     // CARD상태 (text)
    CancelError = 4,     // CARD에러
    CancelCard = 5,      // 카드번호
    CancelValid = 6,     // 유효년월
    CancelKind = 7,      // 출금/취소구분
    CancelStateCode = 8, // CARD상태코드
    CancelBranch = 9,    // 가가가
    CancelAgency = 10,   // 나나나
    CancelInday = 11,    // 이체예정일
    CancelMonthly = 12,  // 매출예정액
    CancelHolderCopy = 13,
    CancelId = 14, // cdp_inx: the key the marks are written by
    CancelColumnCount = 15,
};

// The file grid of the cancellation screen: the applied CPAY files made from
// 16 days before the PC's date to that date, newest first.
inline constexpr int kCancelWindowDays = 16;
namespace CancelFileColumn {
enum : int {
    FileName,       // 파일명
    Requested,      // 청구건수
    RequestedMoney, // 청구금액
    Withdrawn,      // 출금액
    Refused,        // 불능금액
    Fee,            // 수수료
    PaidIn,         // 실입금액
    State,          // 처리상태
    MadeOn,         // 생성일자
    ProssStat,      // hidden
    Count,
};
} // namespace CancelFileColumn
channels::Listing ListCancelFiles(core::Database& db, const QDate& pcDate);

// The lines of the list: mode 0 the approved sales of fileName still 'N',
// mode 1 every approved sale marked 'Y', whatever its file; each cell trimmed.
QList<QStringList> ListCancelLines(core::Database& db, CancelMode mode, const QString& fileName);

// The selection's totals on the cancellation screen.
QString cancelSelectionText(CancelMode mode, qint64 sum, qint64 count);

// MarkCancelRows: the sale lines (cdp_inx) ticked in the list get their new
// mark; only lines still in the list's state change, so a line carried by a
// file ('C') or changed on another PC meanwhile stays as it is. progress gets
// the ids done after every statement. Answers the lines changed.
qint64 MarkCancelRows(core::Database& db, CancelMode mode, const QList<qint64>& saleIds,
                      const std::function<void(int done)>& progress = {}, const shared::YieldTurn& yield = {});

} // namespace velto::card
