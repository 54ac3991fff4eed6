#pragma once

#include "members/registration/MemberForm.h"
#include "members/search/ItemRows.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace velto::members {

// The customer card's boxes: indata(0) to indata(40), beyond the registration's 33.
inline constexpr int kCardTextBoxes = 41;
// The lists a load chooses in order: cbo1(0) to cbo1(15).
inline constexpr int kCardChosenLists = 16;

// The card's own boxes beyond the member field set's (see MemberForm.h).
namespace Field {
inline constexpr int CertificateStatus = 33;
inline constexpr int CertificateError = 34;
inline constexpr int CardCancelStatus = 35;
inline constexpr int CertificateKind = 36;
inline constexpr int PayerCode = 37;
inline constexpr int NewPayerCode = 38;
inline constexpr int Recipient = 39;
inline constexpr int AmountCheckBasis = 40;
} // namespace Field

// One box as a load leaves it: what it shows and what its Tag keeps (the value
// as loaded, or the stored code behind a shown text). The card's save reads
// the stored values from the Tags.
struct CardValue
{
    QString text;
    QString tag;
};

// How a load chooses a list's entry.
struct CardChoice
{
    enum class Kind {
        ByCode,     // the entry whose item data is the code; none matching keeps the selection
        First,      // the first entry, the Tag set to tag
        AtPosition, // the entry at position, the Tag set to tag
        Typed,      // an editable list: text and Tag are the value
        Untouched,  // left as the card start-up left it
    };
    Kind kind = Kind::Untouched;
    QString value; // the code, or the typed text
    QString tag;
    int position = 0;
};

// What a load decides about one control beyond its value; unset parts stay as
// the start-up and the list handlers leave them. Colours are "#RRGGBB"; the
// border colour of an active window is "border".
struct CardLook
{
    std::optional<bool> enabled;
    std::optional<bool> visible;
    std::optional<QString> caption;
    std::optional<QString> toolTip;
    std::optional<QString> color;
    std::optional<QString> background;
    std::optional<int> width; // twips
};

// Where the account holder's (or card holder's) mobile box stands.
enum class PhoneBoxPlace { OwnRow, CardPlace };

// The colour a load gives a label: the border colour of an active window.
inline const QString kBorderColour = QStringLiteral("border");

// Everything a load puts on the card, for the window to show and for the
// card's save to read back. Object names key the looks: "scrBTN_0",
// "Label4_18", "certificateBTN", "Pic_AuthRst", "Command1", ...
struct CardModel
{
    QString memberSetinx; // the key exactly as passed in
    QString memberName;   // username as loaded
    QString workLogCaption;

    std::array<CardValue, kCardTextBoxes> boxes;
    std::array<CardChoice, kCardChosenLists> choices;
    CardValue mppMax;
    CardValue giroNo;
    QString periodEnd; // Txt_seday of a period member
    QList<int> startYears;
    PhoneBoxPlace phonePlace = PhoneBoxPlace::OwnRow;

    // The member-state list as the load fills it, with whether it may change.
    QList<std::pair<QString, int>> stateEntries;
    bool stateEnabled = true;
    int stateKey = 0;

    QList<ItemRow> items; // empty: the header and one empty row

    // The virtual account: the bank list position chosen and the number shown.
    int virtualPosition = 0;
    QString virtualAccount;
    bool amountCheckOn = false; // the amount check "사용함" chosen, else "사용안함"
    QString amountCheckTag;     // div_chkpay as stored
    QString payerCode;          // cl_cmsinx of the member, when the client maps payer numbers

    QString evidenceCaption;

    QMap<QString, CardLook> looks;

    CardValue& box(int n) { return boxes[static_cast<size_t>(n)]; }
    const CardValue& box(int n) const { return boxes[static_cast<size_t>(n)]; }
    CardChoice& choice(int n) { return choices[static_cast<size_t>(n)]; }
    const CardChoice& choice(int n) const { return choices[static_cast<size_t>(n)]; }
    CardLook& look(const QString& name) { return looks[name]; }
    CardLook lookOf(const QString& name) const { return looks.value(name); }
};

} // namespace velto::members
