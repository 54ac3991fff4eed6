#pragma once

#include <QString>

#include <array>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::shared {
class EvidenceStore;
} // namespace velto::shared

namespace velto::members {

// The account or card change: the member copied under a new payer
// number with a new bank account (CMS mode) or credit card (card mode), the
// old row retired, the member's rows moved. The dialog copies its controls
// into an AccountChangeRequest; the change shows its own boxes through the
// context and answers where the focus goes.

// The dialog title's tag names the mode.
inline const QString kChangeModeCms = QStringLiteral("CMS");
inline const QString kChangeModeCard = QStringLiteral("신용카드");

// The dialog's labels of the member's current values, UsrInfo(0) to UsrInfo(7):
// captions and tags as the card filled them.
inline constexpr int kUsrInfoLabels = 8;
namespace UsrInfo {
inline constexpr int CustomerName = 0;
inline constexpr int CompanyName = 1;
inline constexpr int PayerNumber = 2;
inline constexpr int ExternalKey = 3;
inline constexpr int Bank = 4; // the card holder's mobile in card mode
inline constexpr int Number = 5;
inline constexpr int HolderName = 6;
inline constexpr int HolderNumber = 7;
// The Tags that keep something else than their label's value.
inline constexpr int StateTag = 0;     // the member state as loaded
inline constexpr int CmsStatusTag = 1; // the CMS status as loaded
inline constexpr int BankCodeTag = 4;  // the bank's code (CMS mode)
} // namespace UsrInfo
// The entry boxes indata(0) to indata(4).
inline constexpr int kChangeBoxes = 5;
namespace ChangeBox {
inline constexpr int Number = 0;        // the account number, or the card number
inline constexpr int HolderName = 1;    // the account holder's or the card holder's name
inline constexpr int HolderNumber = 2;  // the account holder's number, or the card's validity (YYMM)
inline constexpr int CardMobile = 3;    // the card holder's mobile (card mode)
inline constexpr int AccountMobile = 4; // the account holder's mobile (CMS mode)
} // namespace ChangeBox

// Where a refusal puts the focus: indata(n) for 0 to 4, the bank list, or nowhere.
inline constexpr int kChangeFocusNone = -1;
inline constexpr int kChangeFocusBank = 100;

struct AccountChangeRequest
{
    QString modeTag; // the dialog title's tag
    std::array<QString, kUsrInfoLabels> usrInfo;
    std::array<QString, kUsrInfoLabels> usrInfoTags;
    int bankPosition = -1; // the bank list's index: 0 is "선택", -1 none chosen
    int bankValue = 0;     // the chosen entry's bank code
    QString bankText;      // the chosen entry's text
    std::array<QString, kChangeBoxes> boxes;

    QString& box(int n) { return boxes[static_cast<size_t>(n)]; }
    const QString& box(int n) const { return boxes[static_cast<size_t>(n)]; }
};

struct AccountChangeResult
{
    enum class Outcome {
        Refused, // a check refused: the dialog stays open with the cleaned boxes
        Closed,  // the member changed elsewhere, or no mode: the dialog closes, nothing written
        Changed, // the member lives on under newMember; the card loads it and the dialog closes
    };
    Outcome outcome = Outcome::Refused;
    int focus = kChangeFocusNone;
    qint64 newMember = 0;
};

// Runs the checks of the mode in their order, then the copy, the retired row,
// the moved rows, the log line and the history row in one transaction whose
// first read locks the old row; the old number's agreement evidence (CMS mode,
// when the service is on) goes after the commit. The boxes of the request are
// left as the checks cleaned them.
AccountChangeResult changeAccountOrCard(core::AppContext& context, shared::EvidenceStore& store,
                                        AccountChangeRequest& request);

} // namespace velto::members
