#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::card {

// The answer when the operator has not set the client's card limits: no card
// withdrawal file is made without them.
inline constexpr char16_t kCardLimitMissing[] =
    u"카드 출금한도가 설정되지 않았습니다. 도른CMS(1600-0000)로 문의주시기 바랍니다.";

// What the card withdrawal file screen reads of the company when it opens.
struct CardLimits
{
    QDate payDate;          // the file date, also the earliest date the picker takes
    QString monthLimitText; // the monthly limit with separators, as shown
    qint64 oneLimit = 0;    // credit_one_out_limit
    qint64 monthLimit = 0;  // credit_month_out_limit
    QString cmsSet;         // cms_set
    bool limitsSet = false; // both limits hold a number
};

// LoadCardLimits: the withdrawal date is the card sales popup's (as its list hands it,
// "yyyy-mm-dd") when there is one, else CardPayDate.
CardLimits LoadCardLimits(core::Database& db, const QString& withdrawalDate);

// The claim kind that cms_set gives a target (0 정기+미납분, 1 정기분,
// 2 미납분), and the statement kind; entry 0 when cms_set has no digit
// there or the digit names no entry.
inline constexpr int kCardClaimKinds = 7;
inline constexpr int kCardStatementKinds = 3;
int cardClaimDefault(const QString& cmsSet, int target);
int cardStatementDefault(const QString& cmsSet);

// LoadMonthCardTotals: the card files of the month not yet applied and the
// month's posted card collections.
qint64 LoadMonthCardTotals(core::Database& db, const QDate& payDate);

// The waiting cancellations: approved sales marked for the next file.
struct CardCancellations
{
    qint64 money = 0;
    qint64 count = 0;
};
CardCancellations LoadWaitingCancellations(core::Database& db);

// SumSelectedTargets: the ticked amounts against the month and the limit.
struct CardSelection
{
    qint64 sum = 0;
    qint64 count = 0;
    qint64 over = 0; // past the monthly limit, or 0
    CardCancellations cancels;
    bool limitsSet = false;
    bool overLimit() const { return over > 0; }
    // "출금파일생성" is offered only under set limits and within the month's.
    bool creatable() const { return limitsSet && !overLimit(); }
    qint64 requestMoney() const { return sum - cancels.money; }
    qint64 requestCount() const { return count + cancels.count; }
};
CardSelection SumSelectedTargets(const QList<qint64>& tickedAmounts, qint64 monthTotal, const CardLimits& limits,
                                 const CardCancellations& cancels);
// The selection's totals: "신청금액 : ( 1,000 원)  / 신청건수 : ( 1 건)".
QString cardSelectionText(const CardSelection& selection);

} // namespace velto::card
