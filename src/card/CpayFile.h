#pragma once

#include "shared/WorkFolders.h"
#include "card/CardLimits.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::card {

// The progress moves and the screen gets its turn (hooks.yield) after every
// this many lines. The cdpay_detail lines go to the server in multi-row
// statements as large as the query core takes: the sales, then their members'
// update; the cancellations, then their members' and cancelled sales' updates.
inline constexpr int kCpayRowBatch = 100;

// The columns of the card withdrawal target list that the file reads.
enum CpayTargetColumn : int {
    CpayPayer = 0,       // 납부자번호, ten digits
    CpayAmount = 2,      // 출금신청액, with separators, already capped at the per-withdrawal limit
    CpayCard = 8,        // 카드번호
    CpayValid = 9,       // 유효년월
    CpayTitle = 10,      // the card statement text
    CpayKind = 11,       // the purchase kind, "0" for every sale
    CpayStatus = 12,     // cms_status when listed
    CpayHolder = 17,     // 카드주
    CpayCardCancel = 18, // card_cancel_status when listed
};

// The rows of the target list and their ticks.
struct CpayTargets
{
    QList<QStringList> cells;
    QList<bool> ticked;
    int count() const { return static_cast<int>(cells.size()); }
    bool isTicked(int row) const { return row < ticked.size() && ticked[row]; }
    QList<qint64> tickedAmounts() const;
};

// A listed amount as a whole number of won: "12,000" → 12000.
qint64 cpayAmount(const QString& listed);

// The sale line of a listed target: seq_num, reg_date, card_no, amount,
// valid_yymm, user_no, account_name, purchase_kind, oldcms_status, title,
// oldcard_cancel_status.
QList<QVariant> cpaySaleLine(int seq, const QString& yymmdd, const QStringList& target);

// What the screen knew when the user asked for the file.
struct CpayRequest
{
    QDate date;
    CardLimits limits;         // as read when the screen opened
    qint64 monthTotal = 0;     // LoadMonthCardTotals of the file date's month
    CardCancellations cancels; // counted when the screen opened
};

// What the screen gives the writer.
struct CpayHooks
{
    shared::YieldTurn yield; // the screen's UiYield
    std::function<void(int done, int total, const QString& label)> progress;
    std::function<void()> closeScreen;   // closes the screen
    std::function<void()> reloadTargets; // the screen's target list, listed again
    std::function<void()> openSender;    // the card relay upload, modal
    int lockWaitSeconds = 10;            // how long a second PC's file is waited for
};

enum class CpayOutcome {
    NoneSelected,
    Holiday,
    LimitsMissing,
    OverLimit,
    AlreadyMade,
    Declined,
    Written,
};

// "출금파일생성": the checks, the question, then the CPAY file of the date for
// the ticked targets and the cancellations marked for it. Lines, member states,
// carried marks and the cdpay row are written in one transaction under the
// client's cdpay lock, the one-per-date check repeated and the marks read
// inside it: a failure leaves none of them. Then the log line, the report and
// the question that follows.
CpayOutcome MakeCpayFile(core::Database& db, const CpayRequest& request, const CpayTargets& targets,
                         const CpayHooks& hooks);

} // namespace velto::card
