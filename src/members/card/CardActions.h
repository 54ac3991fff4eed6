#pragma once

#include <QString>

#include <cstdint>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::members {

// What the customer card's buttons do to the stored member. The window asks
// its questions and shows its boxes; these functions write the rows and the
// process-log lines and answer what happened, with the text the window shows.

// The member shown on the card, as the buttons read it.
struct CardMember
{
    qint64 memberInx = 0;
    QString businessName;   // the company-name box: the first word of the kind-3 log lines
    QString customerName;   // the customer-name box: user_name of a claimed account
    QString removeAsLoaded; // `remove` as loaded
};

// The member number as the card and its log lines write it: ten digits.
QString cardMemberNumber(qint64 memberInx);

// --- delete -------------------------------------------------------------

enum class DeleteOutcome {
    Deleted,             // `remove` is 4 now; the window closes the card
    HoldsVirtualAccount, // shown or stored account: nothing written
    NoMember,            // the row is gone: nothing written
};

struct DeleteResult
{
    DeleteOutcome outcome = DeleteOutcome::NoMember;
    QString message; // empty when deleted
};

// Marks the member deleted, only while its row holds no virtual account, and
// writes the log line. shownAccount is the text of the virtual-account box.
DeleteResult deleteMember(core::Database& db, const CardMember& member, const QString& shownAccount);

// --- virtual account: register or show, release ---------------------------

// Which case the virtual-account button is in.
enum class AccountButtonCase {
    ReceiverPanel, // the member holds an account: show or hide the receiver panel
    Lookup,        // VirtualAccountUse: the picker chooses the account
    Automatic,     // the lowest free account of the chosen bank
};
AccountButtonCase accountButtonCase(const QString& shownAccount, bool virtualAccountUse);

// The receiver panel as the virtual-account button leaves it when the member holds an account:
// a view only, whatever its state.
struct ReceiverPanelView
{
    bool shown = false;
    int frameWidthTwips = 2565;
    bool changeButtonVisible = false;
    bool recipientLocked = true;
    bool amountCheckEnabled = false;
};
ReceiverPanelView toggleReceiverPanel(bool shownNow);

// The receiver settings of the member's account and the client's amount-check
// basis, as the panel shows them.
struct ReceiverSettings
{
    QString recipient;          // prt_recipient: the recipient box's text and Tag
    QString amountCheck;        // div_chkpay as stored: the Tag of the amount-check option "사용안함"
    bool amountCheckOn = false; // the amount check "사용함" chosen, else "사용안함"
    QString basis;              // the amount-check basis: "매출예정액" or "미수금"
};
// account is the number as shown (with or without "-").
ReceiverSettings readReceiverSettings(core::Database& db, const QString& account);

enum class AccountOutcome {
    Registered, // claimed; the member row names it; log line written
    NoBank,     // automatic mode without a bank chosen: stop without a message
    SameBank,   // automatic mode on the bank remembered for the member
    NoneFree,   // automatic mode: the bank has no free account; nothing written
    Wrong,      // lookup mode: no such account of the client at the bank
    Taken,      // lookup mode: the account is held (also when another PC took it first)
};

struct AccountRegistration
{
    AccountOutcome outcome = AccountOutcome::NoBank;
    QString message;   // the box to show; "정상적으로 등록 하였습니다." when registered
    QString bank;      // the bank registered (trimmed)
    QString account;   // the virtual-account box: 4-4-rest
    QString recipient; // the recipient box: prt_recipient
};

// Lookup mode: rInx is the Tag of the virtual-account box, bankText the bank list's text.
// The read and a guarded claim; the claim, the member row and the log line in
// one transaction.
AccountRegistration registerPickedAccount(core::Database& db, const CardMember& member, qint64 rInx,
                                          const QString& bankText);

// Automatic mode: positions in the bank list (0 = "은행선택"), the remembered one
// being the whole number of its Tag.
struct AutomaticChoice
{
    int chosenPosition = 0;
    int rememberedPosition = 0;
    QString bankText; // the bank list's text
};
// Finds the lowest free account of the bank first; only when there is one the
// member's open accounts are closed, the account claimed, the member row set
// and the log line written, all in one transaction.
AccountRegistration registerAutomaticAccount(core::Database& db, const CardMember& member,
                                             const AutomaticChoice& choice);

// Release: empties the member row's account and closes the
// member's open stock row (user_key stays: never free again) in one
// transaction, with the log line naming bankText and shownAccount.
void releaseVirtualAccount(core::Database& db, const CardMember& member, const QString& bankText,
                           const QString& shownAccount);

// --- payer-number code: the code panel and its change ---------------------

// The member's code in cmsinx_list ("" without a row); makes the table first.
QString readPayerCode(core::Database& db, qint64 memberInx);

enum class PayerCodeOutcome {
    Added,       // a new row; log line "... 추가) "
    Changed,     // the member's row updated; log line "[old] > [new]"
    WrongLength, // not PayerNumberLength characters: nothing written
    HeldByOther, // another member's row has this code: nothing written
    NoClient,    // no usable client signed in: nothing written
};

struct PayerCodeChange
{
    PayerCodeOutcome outcome = PayerCodeOutcome::WrongLength;
    QString code;    // the entered code trimmed: written back into the new-code box
    QString message; // "CMS코드가 변경되었습니다." when stored (a box without the "확인" title)
};

// oldCode is the text of the stored-code box, entered that of the new-code box.
PayerCodeChange changePayerCode(core::Database& db, const CardMember& member, const QString& oldCode,
                                const QString& entered);

// --- status page ----------------------------------------------------------

// The operator's status page for the business number as typed in its box.
QString statusPageUrl(const platform::InstallSettings& install, const QString& businessNumber);

} // namespace velto::members
