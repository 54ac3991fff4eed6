#pragma once

#include "members/search/ItemRows.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <array>

namespace velto::members {

// Field numbers name a control of the member field set: 0 to 100 the text box
// indata(n), above 100 the list cbo1(n - 100).
inline constexpr int kNoField = -1;
inline constexpr int kComboField = 100;
// The giro panel's lookup-number box (Giro_No), which has no index of its own.
inline constexpr int kGiroNoField = 200;
inline constexpr int kTextBoxes = 33; // indata(0) .. indata(32)
inline constexpr int kCombos = 18;    // cbo1(0) .. cbo1(17)

// The text boxes indata(n) of the member field set, by what they hold.
namespace Field {
inline constexpr int PayerNumber = 0;
inline constexpr int ExternalKey = 1;
inline constexpr int CompanyName = 2;
inline constexpr int President = 3;
inline constexpr int CompanyNumber = 4;
inline constexpr int BusinessCondition = 5;
inline constexpr int Industry = 6;
inline constexpr int ResidentNumber = 7; // a person's or a corporation's number
inline constexpr int CustomerName = 8;
inline constexpr int Phone = 9;
inline constexpr int Fax = 10;
inline constexpr int Mobile = 11;
inline constexpr int Email = 12;
inline constexpr int Postcode = 13;
inline constexpr int Address = 14;
inline constexpr int AddressDetail = 15;
inline constexpr int Note = 16;
inline constexpr int CmsStatus = 17;
inline constexpr int FreeD = 18; // the free boxes 관리 (D) to (F)
inline constexpr int FreeE = 19;
inline constexpr int FreeF = 20;
inline constexpr int InstalmentPaid = 21;
inline constexpr int SignDate = 22;
inline constexpr int AccountNumber = 23; // the card number of a card member
inline constexpr int HolderNumber = 24;  // the card's validity of a card member
inline constexpr int HolderName = 25;    // the giro lookup number of a giro member as stored
inline constexpr int Unpaid = 26;
inline constexpr int MonthlyAmount = 27;
inline constexpr int Agreement = 28; // the instalment total, or the end month of a period sale
inline constexpr int InstalmentBalance = 29;
inline constexpr int CmsError = 30;
inline constexpr int HolderMobile = 31; // the card holder's mobile of a card member
inline constexpr int CashReceiptInfo = 32;
} // namespace Field

// The lists cbo1(n) of the member field set, by what they choose.
namespace Combo {
inline constexpr int MemberState = 0;
inline constexpr int Branch = 1;
inline constexpr int Agency = 2;
inline constexpr int Manager = 3;
inline constexpr int CollectionMethod = 4;
inline constexpr int SalesKind = 5;
inline constexpr int Bank = 6; // the carrier of a phone member
inline constexpr int SalesDay = 7;
inline constexpr int WithdrawalDay = 8;
inline constexpr int StatementText = 9;
inline constexpr int ReceiptKind = 10;
inline constexpr int FreeA = 11; // the free lists 관리 (A) to (C)
inline constexpr int FreeB = 12;
inline constexpr int FreeC = 13;
inline constexpr int StartYear = 14;
inline constexpr int StartMonth = 15;
inline constexpr int CardStatementText = 17; // in StatementText's place for a card member
} // namespace Combo

// Collection methods (settle_accounts) with fields of their own.
inline constexpr int kMethodCms = 1;
inline constexpr int kMethodGiro = 3;
inline constexpr int kMethodPhone = 4;
inline constexpr int kMethodCard = 5;

// Positions of the sales-kind list (account_divide minus 1).
enum SalesKind : int { SalesMonthly = 0, SalesOccasional = 1, SalesInstalment = 2, SalesPeriod = 3 };

// What one list of the field set shows: its text, the code kept with the
// chosen entry and the chosen position (-1 when none).
struct ComboValue
{
    QString text;
    QString code;
    int position = -1;
};

// The questions of the registration checks, in the order they come.
enum class MemberQuestion {
    EmailSpecialCharacters,
    ExpiredCardValidity,
    DuplicateCardNumber,
    DuplicateCardPhone,
    DuplicateAccount,
    DuplicateHolderNumber,
    CashReceiptFromMobile,
    NoEvidence,
};

// The registration screen's field set copied into plain values. The checks
// clean some of them in place; the screen writes the cleaned texts back.
struct MemberForm
{
    std::array<QString, kTextBoxes> boxes;
    std::array<ComboValue, kCombos> lists;
    QString giroNo;
    QString monthLimit;

    // The item grid's rows below the header (an empty grid has one empty row).
    QList<ItemRow> items;

    // The virtual-account choice: vir_cbo and Vir_Account.
    bool virtualListEnabled = false;
    int virtualBankPosition = 0;
    QString virtualBank;
    QString virtualAccount;       // as the picker showed it
    qint64 virtualAccountTag = 0; // r_inx of the picked account

    // The evidence handed back by the evidence popup (the field set's state
    // and kind labels); complete when chosen and every part is there.
    bool evidenceChosen = false;
    QDate evidenceDate;
    QString evidencePath;
    int evidenceKind = 0;
    QString evidenceExt;
    bool evidenceComplete() const;

    // The user's answers so far, so that a check run again goes past them.
    QMap<MemberQuestion, bool> answers;

    QString& box(int n) { return boxes[static_cast<size_t>(n)]; }
    const QString& box(int n) const { return boxes[static_cast<size_t>(n)]; }
    const ComboValue& combo(int n) const { return lists[static_cast<size_t>(n)]; }
    ComboValue& combo(int n) { return lists[static_cast<size_t>(n)]; }
    // The code of the chosen collection method, receipt kind, bank: 0 when none.
    int method() const;
    int bankCode() const;
};

} // namespace velto::members
