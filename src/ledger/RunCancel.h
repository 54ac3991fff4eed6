#pragma once

#include "ledger/RunBook.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::ledger {

// The run a cancel works on, as the run list shows it.
struct RunToCancel
{
    int64_t runKey = 0;
    QString date;            // create_date, "yy-mm-dd"
    int scriptTimeoutMs = 0; // how long the script may stay silent; 0: the hour every script has
};

enum class CancelOutcome {
    Done,         // the collected rows the script left "0" are gone with their postings
    Busy,         // another PC is cancelling the same run: nothing changed
    ScriptFailed, // the script could not be reached: nothing was deleted, the codes are back
    Unknown,      // the script was called and no whole answer came back, now or at an earlier cancel:
                  // the run stays held ("4" + code) and nothing is deleted or called again
};

// Step texts for the wait panel.
using CancelSteps = std::function<void(const QString& step)>;

// Cancels a bulk collection. Under a named lock on the run: rows a broken
// earlier cancel left set aside ("3" + code) get their code back; rows of
// members outside a branch or agency login (or whose member row is missing)
// are set aside and collected rows coded "2" are coded "0" again, committed
// before the server script (updatevlx32.php) is called with the run key. The
// script marks the rows that must stay "2" and corrects the totals of the
// members of the others. Then, in one transaction: the postings of rows still
// "0" and those rows are deleted, the set-aside rows get their codes back, the
// log line is written, and a run with nothing but failed rows left loses them
// too. When the call reached nobody the rows go back as they were, a log line
// says so and nothing is deleted. When it went out and no whole answer came
// back (a time-out, a reset, an answer cut short, a server error) the script
// may have corrected the totals already: the rows it was given stay held ("4"
// before their code), the set-aside rows stay set aside, a log line says so,
// and every later cancel of the run answers Unknown without calling the
// script a second time. The call itself is recorded (shared::recordScriptCall)
// in the unit that hands the rows to the script and forgotten in the unit of
// a known outcome: a run whose call is still recorded (its answer broke off,
// or the program or its connection ended during it, the lock with it) is held
// the same way, for the support desk.
// A bulk-sales run (salesRuns(), script updatevlx31.php) is cancelled the same way.
CancelOutcome cancelRun(core::Database& db, const RunToCancel& run, const CancelSteps& steps = {},
                        const RunBook& book = collectionRuns());

// Rows a broken cancel left parked ("3" + code) get their codes back, run by
// run under the run's lock: rows of a run another PC is cancelling, and of a
// run held after an unanswered (or unrecorded) script call, stay as they are.
void restoreParkedRows(core::Database& db, const RunBook& book);

// Holds a run whose script call has an unknown outcome (this cancel's, or
// the posting of a staged bulk-sales run): the rows the script was handed
// ("0" and "2") carry "4" before their code from now on, so the lists count
// them as they were and no cancel calls a script for them. In the caller's unit.
void holdRun(core::Database& db, const RunBook& book, int64_t runKey);

// The SQL of a run row's own result code behind the marks a cancel puts before
// it ("3": set aside for another login, "4": held after an unanswered
// script), by which the lists count the row: column is the code's column.
QString ownRunCode(const QString& column);

// The address of the script for the client's run.
QString cancelScriptUrl(const QString& webBase, const QString& clientNumber, int64_t runKey,
                        const RunBook& book = collectionRuns());

inline constexpr char16_t kCancelDone[] = u"일괄수금취소 작업이 완료 되었습니다.";
inline constexpr char16_t kCancelFailed[] = u"일괄수금취소 작업에 실패하였습니다.";
inline constexpr char16_t kCancelBusy[] = u"다른 PC에서 같은 일괄수금을 취소하고 있습니다. 잠시 후 다시 시도하십시오.";

// The boxes of a cancel of the book's runs.
QString cancelDoneText(const RunBook& book);
QString cancelFailedText(const RunBook& book);
QString cancelBusyText(const RunBook& book);
QString cancelUnknownText(const RunBook& book);

} // namespace velto::ledger
