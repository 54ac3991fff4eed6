#pragma once

#include "channels/Gr15Lists.h"

#include <QDate>
#include <QString>
#include <QUrl>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::card {

// The columns of the withdrawal file list, each the field of its statement at
// the same place; the amounts from TotalMoney on carry thousands separators,
// the results and the fee stay empty until the result is applied.
namespace CpayColumn {
enum : int {
    FileName,      // 파일명
    TotalCount,    // 합계건수
    TotalMoney,    // 합계금액
    SaleCount,     // 청구건수
    SaleMoney,     // 청구금액
    CancelCount,   // 취소건수
    CancelMoney,   // 취소금액
    Withdrawn,     // 출금액
    Refused,       // 출금불능금액
    CancelledOk,   // 취소성공금액
    CancelRefused, // 취소불능금액
    Fee,           // 수수료
    PaidIn,        // 실입금액
    State,         // 처리상태, from the relay row's stat
    MadeOn,        // 생성일자
    ProssStat,     // hidden: the file's pross_stat
    Count,
};
// What the list's export writes, in this order: the figures, the state text and the date.
inline constexpr int kExported[] = {FileName,      TotalCount,  TotalMoney, SaleCount, SaleMoney,
                                    CancelCount,   CancelMoney, Withdrawn,  Refused,   CancelledOk,
                                    CancelRefused, Fee,         PaidIn,     State,     MadeOn};
// Left out of the export: the hidden pross_stat is a code the screen's steps
// read; 처리상태 shows the file's state in words.
inline constexpr int kLeftOut[] = {ProssStat};
} // namespace CpayColumn
// The statement's field after the columns: the relay row's recvdate, which
// the state's text reads.
inline constexpr int kCpayRecvdateField = CpayColumn::Count;

// The period the list opens with: from the first day of the month three
// months back to the last day of the server date's month.
struct CpayPeriod
{
    QDate from;
    QDate to;
};
CpayPeriod cpayOpeningPeriod(const QDate& serverDate);

// The CPAY files made in the period (yy-mm-dd of makedate, both ends
// included), those not yet applied first, newest first; the amounts with
// thousands separators, the result amounts and the fee once applied, the
// state text of the card relay row.
channels::Listing ListCpayFiles(core::Database& db, const QDate& from, const QDate& to);
qint64 cpayFileCount(core::Database& db, const QDate& from, const QDate& to);

// The card members due for a withdrawal file: registered or withdrawn card
// members with months unpaid.
qint64 cpayDueCount(core::Database& db);

// "출금파일 생성" is offered when members are due, or when the card sales are
// raised at request time (MonthDivide with the seventh switch of cms_set 0).
bool salesBeforeWithdrawal(bool monthDivide, const QString& cmsSet);
bool cpayEntryOpen(qint64 due, bool monthDivide, const QString& cmsSet);

// The line filter of the detail: 전체, 정상 (result ''), 불능 (result 'N').
enum class CpayLineFilter { All = 0, Normal = 1, Refused = 2 };

// The lines of one file, the highest line number first; the result columns
// only once the file's result is being or has been applied (prossStat not "0").
channels::Listing ListCpayDetail(core::Database& db, const QString& fileName, const QString& prossStat,
                                 CpayLineFilter filter);

// The result SMS of a listed file: 6 once its results are in, else 5.
int cpaySmsKind(const QString& withdrawn, const QString& refused);

// The card gateway's card-information page of one approval: site is the
// scheme and host ("https://host"), the values percent-encoded.
QUrl cardInfoPage(const QString& site, const QString& merchantId, const QString& fileName, const QString& approval);

} // namespace velto::card
