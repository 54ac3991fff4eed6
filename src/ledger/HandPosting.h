#pragma once

#include "core/Result.h"
#include "ledger/LedgerView.h"
#include "ledger/Postings.h"

#include <QDate>
#include <QString>

#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::ledger {

// A box an action shows: its text and its title (empty: the program's own title).
struct Notice
{
    QString text;
    QString title;
};

// The entry area of the ledger page, as the user left it.
struct PostingForm
{
    bool sale = true; // "매출" chosen, else "수금"
    QString amountText;
    QString memo;
    QDate date;
    QString itemName;
};

// What the hand postings take from the page's last reload.
struct PanelState
{
    int64_t member = 0;
    QString name; // client_company
    int settleAccounts = 0;
    QString accountDivide;
    Won remainder = 0;      // pay_agreement − pay_prossagreement
    Won nonpayment = 0;     // pay_nonpayment
    QString totalSalesText; // the 총매출액 box as shown

    bool isInstalment() const { return accountDivide == shared::SalesKind::Instalment; }
};
PanelState panelState(const LedgerView& view);

// The captions the kind options give the entry area: the amount label and the post button.
struct EntryCaptions
{
    QString amountLabel; // "매 출 액" or "수 금 액"
    QString postButton;  // "매출추가" or "수금추가"
};
EntryCaptions entryCaptions(bool sale);

// The memo as a posting takes it: double quotes and apostrophes removed, trimmed.
QString tidyMemo(const QString& memo);
// The longest memo a hand posting keeps.
inline constexpr int kMemoLength = 60;

// A posting checked and ready for the question.
struct PostingCheck
{
    QString memoBox;               // the memo box's text after tidying, written back in every case
    std::optional<Notice> refusal; // the first check that failed; nothing is written then
    NewPosting posting;            // the posting to write, when no check failed
    QString question;              // "24-05-03 일자로 매출을 발생하시겠습니까?" (title "확인")
    QString logLine;               // the process-log text, without the member's name and number
};

// The six checks in their order (the fourth reads the member row), with the memo
// defaults: an empty memo becomes "<date> <매출|수금> (원장작업)", and a phone-bill
// member's sale gets " [승인전]". The posting takes the whole part of the
// amount rounded down; the log line shows the typed amount rounded.
PostingCheck checkPosting(core::Database& db, const PanelState& state, const PostingForm& form);

// Writes the checked posting and its log line (kind 8) in one transaction and
// answers its pay_inx. A member that is gone is answered as kMemberMissing.
core::Result<int64_t> postByHand(core::Database& db, const PostingCheck& checked);

// The refusal or the question of a cancel of the described posting (the
// latest one of the last reload).
struct CancelCheck
{
    std::optional<Notice> refusal;
    QString question; // title "확인"
};
CancelCheck checkCancel(const StoredPosting& described);

// Removes the described posting with its effect on the member, its run row and
// a log line (kind 8), in one transaction. When the member's latest posting
// is no longer the described one, nothing changes and the failure is
// kLedgerChanged: the page shows it and reloads. Answers the removed posting.
core::Result<StoredPosting> cancelByHand(core::Database& db, const StoredPosting& described);

} // namespace velto::ledger
