#pragma once

#include "platform/MessageBox.h"
#include "channels/Gr15Lists.h"

#include <QDate>
#include <QString>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::shared {
struct ServerAnswer;
} // namespace velto::shared

namespace velto::documents {

// The issued bills of the client (kelt_<n>.cashrender): one row per bill, the
// bills of one press of "청구서 생성" sharing their creation stamp crdate.

// The table's definition, as the bill screens create it when it is missing.
QString cashRenderDdl(const QString& clientDatabase);
// Creates the client's bill table when it does not exist; an existing one
// stays as it is. The records of the bills' hand-overs (below) come with it.
void EnsureCashRenderTable(core::Database& db);

// A batch's preparation (cashenv.php), its mail and the mail of one of its
// bills (cashsendmail.php) are hand-overs to the operator's mail service,
// each recorded while its call runs (shared/ScriptCalls.h): the preparation
// and the batch's mail keyed by the creation stamp, a bill's mail by its
// number. One whose outcome is unknown holds its batch, or its bill: the
// lists say "확인 필요" (the batch in 비고, the bill in 메일송신), and neither
// is mailed again until support has settled the record.
QString preparationCallStep();
// What the user is told the preparation of the batch is.
QString preparationSubject(const QString& creationStamp);
// The lock a batch's hand-overs hold while they run, so that another PC is
// told the batch is under way rather than held.
QString billBatchLockName(const core::SessionState& s, const QString& creationStamp);
// The box of the hand-over that holds the batch (billNumber empty) or the one
// bill; empty when nothing holds it.
QString billHandOverHold(core::Database& db, const QString& creationStamp, const QString& billNumber = {});

// The months the issued-bill screen opens on: the first of the server's month
// and the first of the month six months before it.
struct MonthRange
{
    QDate from;
    QDate to;
};
MonthRange openingMonths(const QDate& serverToday);

// Columns of the batch list that the screen reads.
inline constexpr int kBatchMonth = 0;
inline constexpr int kBatchStamp = 1;
// Columns of the bill list that the screen reads.
inline constexpr int kBillNumber = 0;
inline constexpr int kBillName = 3;
inline constexpr int kBillMail = 9;

// A branch or agency login lists, counts, mails and deletes the bills of its
// own members only: the batches below are made of those.

// The number of creation batches whose issue month lies in the range (both
// months included; only year and month count).
qint64 countBillBatches(core::Database& db, const MonthRange& months);
// The batches of the range, newest creation stamp first.
channels::Listing ListBillDates(core::Database& db, const MonthRange& months);
// The bills of one creation stamp, highest bill number first; the columns only
// for an empty stamp.
channels::Listing ListBillsOfDate(core::Database& db, const QString& creationStamp);
QList<core::GridColumn> batchColumns();
QList<core::GridColumn> billColumns();

// True when the client has a bill layout (a dornsystem.cash_title row of its own).
bool hasBillLayout(core::Database& db);
// The refusal shown when it has none.
QString noBillLayoutText();

// How often the bill was mailed (mailcnt); 0 for a bill that is gone.
qint64 billMailCount(core::Database& db, const QString& billNumber);

// A batch that holds bills of members outside a branch or agency login's
// scope: the batch mail script would mail those too, so the login mails its
// own bills one by one. Never for the head office.
bool batchHoldsOthersBills(core::Database& db, const QString& creationStamp);

void deleteBillsOfDate(core::Database& db, const QString& creationStamp);
void deleteBill(core::Database& db, const QString& billNumber);

// A box the mail steps show: its text and icon.
struct MailNotice
{
    QString text;
    platform::Icon icon = platform::Icon::Plain;
};
// The mail script's answer for the bills of a batch: "<listed> 건중 <n>건 을
// 정상 전송하였습니다.", with the information icon when n differs from the
// bills listed; a transport failure or an answer that is no number is a failure.
MailNotice batchMailNotice(int billsListed, const shared::ServerAnswer& answer);
// The answer for one bill: success only for a number above 0.
MailNotice billMailNotice(const shared::ServerAnswer& answer);

// "메일발송" of a batch: its mail handed over (its own bills one by one for a
// login whose batch holds others' bills, stopping at the first call whose
// outcome is unknown) and the box to show. billsListed counts the bills the
// list shows. A batch that a recorded hand-over holds is not mailed: the box
// says it waits to be settled.
MailNotice mailBillBatch(core::Database& db, const QString& creationStamp, int billsListed);
// "메일발송" of one bill, the first time or again (resend).
MailNotice mailBill(core::Database& db, const QString& billNumber, bool resend);

// The questions of the mail and delete steps.
QString batchMailQuestion(const QString& creationStamp);
QString billMailQuestion(const QString& name, bool resend);
QString batchDeleteQuestion(const QString& creationStamp);
QString billDeleteQuestion(const QString& name);

} // namespace velto::documents
