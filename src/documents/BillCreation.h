#pragma once

#include "platform/MessageBox.h"
#include "core/GridColumn.h"
#include "core/Recordset.h"
#include "shared/MemberSearch.h"
#include "bulkmembers/bulkchange/MemberSelection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::shared {
struct ServerAnswer;
} // namespace velto::shared

namespace velto::documents {

// The bill creation: the members due a bill this month, with the
// amounts their bills carry, and one batch of bills for all of them.

// The months of a search or a creation, from the server clock: the bill month
// "yyyy-mm" (cryymm, the start_date limit, the once-a-month rule) and the sales
// month "yy-mm" (the prefix of this month's sales postings).
struct BillMonths
{
    QString billMonth;
    QString salesMonth;

    bool isEmpty() const { return billMonth.isEmpty(); }
};
BillMonths billMonthsOf(const QDateTime& serverTime);
// The month title over the list: "yyyy년 mm월분".
QString billMonthTitle(const QDateTime& serverTime);
// The creation stamp crdate: "yyyy-mm-dd hh:mm:ss".
QString creationStamp(const QDateTime& serverTime);

// The list positions of the member-state list: "전체" (정상 and 해지), "정상", "보류".
QStringList billStateChoices();
// The receivable list's entries after "전체": "있음" and "없음".
QStringList billReceivableChoices();
// The member search's receivable position of the bill creation's list position.
int receivablePosition(int listPosition);

// A search's members and the months it was made for: what "청구서 생성" bills.
struct BillSelection
{
    bulkmembers::MemberSelection members; // eligibility, the filters and the login's scope; newest first
    BillMonths months;

    bool isEmpty() const { return members.isEmpty(); }
};

// The members due a bill under the filters (memberState 0 전체, 1 정상, 2 보류)
// and the sales day of 매출/이체일 (payday; "없음" for none, unset for "전체"):
// the six eligibility rules in front of the filters' selection. Refused like
// the member search for a payer number that is no number.
struct BuiltBillSelection
{
    BillSelection selection;
    QString refusal;
    bool refused() const { return !refusal.isEmpty(); }
};
BuiltBillSelection billSelection(const core::SessionState& session, const shared::SearchFilters& filters,
                                 const std::optional<QString>& salesDay, const BillMonths& months);

// The grid's ten columns: 납부자번호, name, number, the three amounts, the
// virtual account, the e-mail, and hidden 출금일 (inday) and start_date.
QList<core::GridColumn> billTargetColumns();

// The count, and only when members are due a bill their rows: two statements.
struct BillTargets
{
    qint64 count = 0;
    core::Recordset rows;
};
BillTargets SearchBillTargets(core::Database& db, const BillSelection& selection);

// The grid statement of a selection and its values (for those who run it elsewhere).
QString billTargetsSql(const core::SessionState& session, const BillSelection& selection);
core::SqlValues billTargetsValues(const BillSelection& selection);

// What a creation did.
struct CreatedBills
{
    bool noLayout = false; // no bill layout: nothing inserted
    qint64 inserted = 0;
    // The bills whose member's e-mail is longer than cr9 holds, left without
    // one: "<payer number> <name>" each.
    QStringList withoutMail;
    // The batch's preparation was recorded with the bills, to be asked of the server.
    bool handedOver = false;
};

// The layout in force: the highest inx of the client's dornsystem.cash_title; 0 for none.
qint64 billLayoutInForce(core::Database& db);

// One INSERT…SELECT of a bill per member of the selection into cashrender
// (the selection evaluated again as it runs), stamped with the creation stamp,
// and the record of the batch's preparation, in one unit.
CreatedBills CreateBills(core::Database& db, const BillSelection& selection, const QString& stamp);
// The statement alone and its values, with the layout's inx.
QString createBillsSql(const core::SessionState& session, const BillSelection& selection);
core::SqlValues createBillsValues(const BillSelection& selection, const QString& stamp, qint64 layout);

// The box after the bills were written, when some went without their e-mail.
QString withoutMailText(const QStringList& members);

// cashenv.php's answer: success is a text beginning with "정상".
struct PreparationOutcome
{
    bool ok = false;
    QString text; // the return question, or the box of a failure or an unknown outcome
    platform::Icon icon = platform::Icon::Error;
};
PreparationOutcome preparationOutcome(const shared::ServerAnswer& answer);

// Asks the operator's server to prepare the batch CreateBills recorded and
// records the answer: on an unknown outcome the record stays, holding the
// batch, and the unknown-outcome box is the outcome.
PreparationOutcome prepareBillBatch(core::Database& db, const QString& stamp);

// "청구서 생성": the bills (CreateBills), then their preparation
// (prepareBillBatch), the batch's lock held throughout. created runs between
// the two, outside any unit: the box of the bills left without an e-mail.
struct BillBatch
{
    CreatedBills created;
    PreparationOutcome prepared;
};
BillBatch createBillBatch(core::Database& db, const BillSelection& selection, const QString& stamp,
                          const std::function<void(const CreatedBills&)>& created);

QString createQuestion();
// The refusal of a creation whose bill month is no longer the search's.
QString billMonthChangedText();

} // namespace velto::documents
