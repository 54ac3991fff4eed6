#pragma once

#include "shared/TargetLoad.h"
#include "shared/WorkFolders.h"
#include "kftcfiles/withdrawal/TargetList.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::kftcfiles {

// The options of the withdrawal target screen that decide the list.
struct TargetOptions
{
    QDate requestDate;     // the withdrawal date
    int target = 0;        // what is claimed: 0 정기+미납분, 1 정기분, 2 미납분
    int claimKind = 0;     // how the claims are grouped: 0..6
    int fullPartial = 0;   // 0 완전출금, 1 부분출금, 2 미납분부분
    int passbook = 0;      // the passbook memo: 0 설정값사용, 1 회차표기, 2 월분표기
    QString transferMonth; // "yyyy-mm-dd" of the bulk-sales step, empty without it
    int transferDay = 0;   // the bulk-sales step's transfer day, 1..31
    bool excludeLaterSales = false;
    qint64 perWithdrawalLimit = 0; // 0: no cap
};

struct TargetLoad
{
    shared::TargetLoadOutcome outcome = shared::TargetLoadOutcome::Loaded;
    QList<TargetRow> rows;
};

// The client's target work tables (newpay, newpay2) are shared by the bank and
// the card target lists: both hold this lock from emptying them until the list
// is read; a second login meets kTargetsBusy.
extern const QString kTargetsBusy;
// The eleven-line box when the targets script did not answer "처리완료".
const QString& targetScriptFailure();

// What a claim kind makes of the work table's rows (alias s): amount, sale
// date, sequence, the grouping and the extra condition.
struct ClaimSelection
{
    QString amount;
    QString saleDate;
    QString sequence;
    QString groupBy;
    QString where;
};
ClaimSelection claimSelection(int kind, int target);
// The condition of the target option (0 정기+미납분, 1 정기분, 2 미납분) on s.repmon.
QString targetFilter(int target);

// Has the operator's targets script (updatevlx21_upg, updatevlx39) fill newpay
// for the month of requestDate. Any answer but "처리완료" shows the failure box,
// writes the kind-5 log line (with the answer's own line when logAnswer) and
// answers false.
bool CallTargetsScript(core::Database& db, const QString& script, const QDate& requestDate, bool logAnswer);

// Marks newpay's rows regular ('0') or unpaid ('1') against the reference month
// "yy-mm" (without monthDivide the month's own sales go and the month before is
// regular), then fills newpay2 for the claim kinds 3 and 4.
void ClassifyTargets(core::Database& db, const QString& referenceMonth, bool monthDivide, int claimKind);

// The text of the claim kinds, by index.
QString claimKindText(int kind);
// The texts of the first count claim kinds, in their order.
QStringList claimKindTexts(int count);

// The reference month "yy-mm" that splits regular from unpaid sales.
QString referenceMonth(const QString& transferMonth, const QString& serverToday);

// The passbook memo of a row (column 10).
QString passbookMemo(int option, const QString& memberTitle, const QString& sequence, const QString& repDay);

// The 완전부분 cell of a row.
QString fullPartialCell(int option, int target, int claimKind, const QString& repmon);

// UncheckLaterSales: unchecks the rows whose sale falls after the transfer cut-off.
void uncheckLaterSales(QList<TargetRow>& rows, int claimKind, const QString& transferMonth, int transferDay);

// The statement that lists the targets of the classified work tables.
QString targetSelectSql(const core::SessionState& session, const TargetOptions& options);

// loadWithdrawalTargets: the month's sales through the server script, classified, regrouped,
// selected under the options and capped at the per-withdrawal limit; every row
// checked but those after the cut-off.
TargetLoad loadWithdrawalTargets(core::Database& db, const TargetOptions& options,
                                 const shared::TargetHooks& hooks = {});

} // namespace velto::kftcfiles
