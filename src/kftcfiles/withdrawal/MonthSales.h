#pragma once

#include "shared/ProcessLog.h"
#include "shared/WorkFolders.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// The choices of the bulk-sales popup before a withdrawal request.
struct MonthSalesChoice
{
    QDate withdrawDate;
    QDate transferMonth; // the transfer month picker's date, normally the month's first day
    int transferDay = 1; // the transfer day chosen, 1..31
    // The company's ignorenonpay_use as the popup read it: "Y" lets only the
    // month's bulk or automatic sales keep a member out of the run.
    QString ignoreNonpay;
    // The collection method of the members billed: "1" CMS (the bank
    // withdrawal), "5" card (the card withdrawal).
    QString settleAccounts = QStringLiteral("1");
    // The kind of the run's opening log line: the ledger's for the bank
    // withdrawal, the card payments' for the card withdrawal.
    shared::ProcessLogKind startLogKind = shared::LogLedger;
};

struct MonthSalesHooks
{
    shared::YieldTurn yield;
    std::function<void(const QString& text)> status;
    std::function<void(int total)> progressStarted;     // the progress bar shown, 0..total
    std::function<void(int done)> progress;             // the progress bar's value
    std::function<void(const QDate& moved)> monthMoved; // the transfer month moved to its month's last day
};

enum class MonthSalesOutcome {
    Posted,  // the server answered that the run is posted
    Failed,  // the server answered otherwise, or the call reached nobody: the staged rows stay
    Refused, // no run key: another PC holds it or the key space is used up
    // The call went out and no whole answer came back, now or for an earlier
    // run: the server may have posted it. The run stays held ("4" before the
    // codes of its rows, its call recorded) and no run is staged or posted
    // until the support desk settled it.
    Unknown,
};

struct MonthSalesRun
{
    MonthSalesOutcome outcome = MonthSalesOutcome::Refused;
    int64_t runKey = 0;
    QDate transferMonth; // the transfer month after the run (moved for a day past the month's end)
    int64_t staged = 0;  // payadd rows of the run
};

// The run's sale date: the transfer month "yy-mm" and the day as two digits,
// text as it stands ("26-11-31" for day 31 of November).
QString monthSaleDate(const QDate& transferMonth, int transferDay);

// The company's ignorenonpay_use ("Y" or not), read for the popup's warning.
QString loadIgnoreNonpay(core::Database& db);

// The double-billing warning for the transfer month.
QString nonpayIgnoreWarning(const QDate& transferMonth);

// A bulk-sales run to stage in payadd: the members (the client's member_user,
// named member_user in the condition) and what their rows carry.
struct SalesStaging
{
    QString memberWhere;
    QList<QVariant> memberValues; // bound in the order of memberWhere
    QString saleDate;             // create_date of the rows
    QString month;                // "yy-mm": a start month after it fails the row
    // A member without items is staged once, without amount, so the checks name it.
    bool membersWithoutItems = false;
};

// The script that posts a staged run (updatevlx30.php), as its call is
// recorded under the run key: the bulk-sales runs' posting script.
const QString& salesPostingScript();

// Stages one row per item of each member (newest member first), then checks
// the rows and codes them ("0" normal, "1" failed), in one transaction, with
// the record of the posting call that follows (the call records are made
// first: shared::ensureScriptCallRecords). Answers the number of rows staged.
int64_t StageSalesRun(core::Database& db, const SalesStaging& staging, int64_t key);

// Whether the posting of a staged run has an unknown outcome: no run is
// staged or posted while the script may still be posting one.
bool salesPostingHeld(core::Database& db);

// Records what became of the posting call of the run staged under key, in
// one unit with the caller's log line (none when empty): an answer, or a call
// that reached nobody, ends the call's record; an unknown outcome keeps it
// and holds the run's rows (ledger::holdRun).
void recordSalesPosting(core::Database& db, int64_t key, bool unknown, const QString& logText, int logKind);

// The step's name in the box of a posting with an unknown outcome (shared::unknownOutcomeText).
inline const QString kSalesPostingWork = QStringLiteral("일괄매출");

// RaiseMonthSales: tidies the members' latest running receivable, stages the
// month's sales of the members due up to the transfer day as one bulk-sales
// run (payadd), checks the staged rows and has the server post the run. The
// run key is held from its reading until the server answered. A posting
// whose answer broke off after the request went out holds the run, and while
// a posting is held no run starts; the box says so. Messages and log lines
// are its own; the popup hands over or signals "err" by the outcome.
MonthSalesRun RaiseMonthSales(core::Database& db, const MonthSalesChoice& choice, const MonthSalesHooks& hooks = {});

} // namespace velto::kftcfiles
