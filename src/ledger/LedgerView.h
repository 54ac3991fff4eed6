#pragma once

#include "core/Result.h"
#include "ledger/LedgerFilter.h"
#include "ledger/Postings.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::ledger {

// The member row as the ledger page reads it at every reload.
struct LedgerMember
{
    int64_t member = 0;
    QString name; // client_company
    int settleAccounts = 0;
    QString accountDivide;
    std::optional<Won> monthDefault; // pay_monthdefault; none when NULL
    Won agreement = 0;               // pay_agreement
    Won remainder = 0;               // pay_agreement − pay_prossagreement
    Won nonpayment = 0;              // pay_nonpayment
    QString remove;

    bool isInstalment() const { return accountDivide == shared::SalesKind::Instalment; }
    // What may still be billed to an instalment member (매출가능액).
    Won billable() const { return remainder - nonpayment; }
};

// Which cancel button the latest posting enables.
enum class CancelButton { None, Sale, Collection };

// A sale enables "매출취소"; a collection enables "수금취소" when it was posted
// by hand or by a client's own method (code not 1 to 9, or "대체수금"); a
// collection of a built-in channel, or anything else, enables neither.
CancelButton cancelButtonFor(const StoredPosting& latest);

// The box a fully paid instalment member gets at the end of a reload.
struct InstalmentNotice
{
    enum class Kind {
        None,
        Locked,     // the member is 해지: no more postings, the entry buttons go off
        Closing,    // the closing switch is "Y": finished members are closed, the card window closes
        KeepBilling // any other switch: the member keeps its state, the buttons stay
    };
    Kind kind = Kind::None;
    QString text;
    QString title; // "할부완납 안내"

    bool disablesEntry() const { return kind == Kind::Locked; }
    // The page runs shared::CloseFinishedInstallments after the box and closes the card window.
    bool closesWindow() const { return kind == Kind::Closing; }
};

// The notice for the member's figures; None unless the instalment is fully
// paid (remainder below 1) and the member is not on hold (remove "3").
// Only "Y" closes: an empty or unknown switch keeps the member as "N" does.
InstalmentNotice instalmentNotice(const LedgerMember& member, const QString& installmentAutoClose);

// After the box of a Closing notice: every finished instalment member of the
// client is closed (shared::CloseFinishedInstallments); any other notice runs nothing.
core::Result<void> closeAfterNotice(core::Database& db, const InstalmentNotice& notice);

// One column of the ledger list: title, width, alignment (0 left, 1 centre, 2 right).
struct LedgerColumn
{
    QString title;
    int width = 0;
    int align = 0;
};
// The ten columns; 8 (pay_inx) and 9 (settle_title) are the hidden ones.
QList<LedgerColumn> ledgerColumns();
inline constexpr int kPayInxColumn = 8;
inline constexpr int kSettleTitleColumn = 9;
inline constexpr int kLedgerColumns = 10;

// Everything one reload shows.
struct LedgerView
{
    LedgerMember member;
    Won totalSales = 0;       // summed from the postings
    Won totalCollections = 0; // summed from the postings
    // The six total boxes wondta(0) to wondta(5): 총매출액, 총수금액, 매출예정액,
    // 미수금, 매출회차, 수금회차; the rounds are empty when the scheduled amount is not above 0.
    std::array<QString, 6> totals;
    QString header; // "◈ [0000000001 / 이름] 매출/수금 원장"
    // The earliest posting date the date picker takes; none: leave it as it was.
    std::optional<QDate> dateFloor;
    QList<QStringList> rows; // newest entry first, ten cells each
    CancelButton cancel = CancelButton::None;
    // The member's latest posting, which the enabled cancel button removes.
    std::optional<StoredPosting> latest;
    // The instalment line; none for a member who is not an instalment member (the line is hidden).
    std::optional<QString> instalmentLine;
    InstalmentNotice notice;
};

// The reload of the ledger page for the member key (member_inx as text). A key
// that is empty or names no member is answered as kMemberMissing, and the
// window then closes. today is the PC's date (a first posting month that does
// not read as a date bounds the picker at three days before it).
core::Result<LedgerView> LoadLedger(core::Database& db, const QString& memberKey, const LedgerFilter& filter,
                                    const QDate& today);

// What the item chooser of the entry area offers.
struct ItemChoiceInput
{
    bool usesItems = true;     // the company bills by items (ProgramOption::WithoutItems off)
    QString passbookText;      // the card's bank-book text
    QString cardStatementText; // the card's card-statement text
    int cardSettleMethod = 0;  // the collection method selected on the card
    QString firstItemName;     // the first item of the card's item grid
};
struct ItemChoices
{
    QStringList entries;
    int selected = -1;
};
// Without items: the passbook text (the card-statement text for a card member),
// half-width and trimmed, selected. With items: an empty entry, then the item
// master's distinct names in order; the member's first item selected when listed.
ItemChoices LoadItemChoices(core::Database& db, const ItemChoiceInput& input);

} // namespace velto::ledger
