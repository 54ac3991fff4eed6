#pragma once

#include "members/card/CardModel.h"
#include "members/registration/MemberForm.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::shared {
class EvidenceStore;
} // namespace velto::shared

namespace velto::members {

// The customer card's save (button 1 and the card print): the checks, the
// member's new state, the member row with its items, the change history, the
// agreement evidence and the payer-number reissue. The card copies its
// controls into a CardForm; the save tidies the form in place, shows its own
// boxes through the context and answers where the focus goes.

// What the card holds when it saves: the current values as the field set reads
// them, and beside them what the load kept in the Tags.
struct CardForm
{
    MemberForm form;                          // current texts, choices, items, chosen evidence
    std::array<QString, kCardTextBoxes> tags; // each box's value as loaded
    std::array<QString, kCombos> comboTags;   // each combo's value as loaded
    QString giroTag;                          // the giro number as loaded
    QString mppMaxTag;                        // the monthly limit as loaded
    bool stateEnabled = true;                 // the member-state list enabled
    QString evidenceCaption;                  // the evidence state label's caption
    QString memberSetinx;                     // the card's key

    static CardForm fromModel(const CardModel& loaded);
};

// Values the checks hand to the later steps.
struct CardChecked
{
    bool passed = false;
    int focus = kNoField;
    QString startMonth; // "yyyy-mm"
    QString periodEnd;  // "yy-mm" of a period member, else empty
};

// The amount tidying of the receivable, instalment and scheduled boxes: only
// ",", blanks, tabs and line breaks go; sign and point stay. Nothing when the
// text is not a number; the whole part (rounded down) otherwise.
std::optional<qint64> tidyAmount(QString& text);

// The field checks and the checks by settle method, in their order. A refusal
// is shown (the caller moves the focus to `focus`); the boxes stay tidied.
CardChecked checkCard(core::AppContext& context, CardForm& card);

// The status step's decisions.
struct CardDecision
{
    QString newRemove;    // the effective new member state
    QString newCmsStatus; // written with it while the member-state list is enabled
    bool reissue = false; // a Yes to a reissue question
    QString authKind;     // certificate_kind for the write (the Tag of the authentication-kind box, maybe set to "1")
    int focus = kNoField; // the donation warning's focus
};
CardDecision decideState(core::AppContext& context, CardForm& card);

// True while the member row still has the state and CMS status the card
// loaded. Inside the save's transaction the row is read FOR UPDATE.
bool memberStateUnchanged(core::Database& db, const CardForm& card);
// The same for any window that keeps the member's key and its loaded state:
// an empty or non-numeric key, a missing row or a null value answers false.
bool memberStateUnchanged(core::Database& db, const QString& memberKey, const QString& loadedRemove,
                          const QString& loadedStatus);

// The change list of the process-log line ("회원상태(1>3), ..."), empty when
// nothing that counts changed.
QString changeList(const CardForm& card, const QString& newRemove, const QString& startMonth, bool reissue);

// Masks of the change list.
QString maskCardNumber(const QString& number);
QString maskResidentNumber(const QString& number);

// The payer-number reissue: the member copied to a new row, the old row
// retired, the seven child tables moved, log and history written in one
// transaction; then the old number's evidence removed. Answers the new number
// (0 when the copy named none).
qint64 reissueMember(core::AppContext& context, shared::EvidenceStore& store, qint64 oldInx, const QString& authNumber,
                     int method);

struct CardSaveOutcome
{
    bool saved = false;
    int focus = kNoField;
    QString memberKey;       // the card's key afterwards: the new number after a reissue
    bool labelReset = false; // setAgreeLabel ran
    bool selectionCleared = false;
    QString evidenceCaption; // the caption the card shows now, when it changed
};

// saveData: the whole save. silent keeps the closing "정상 저장하였습니다. " box away.
CardSaveOutcome saveCard(core::AppContext& context, shared::EvidenceStore& store, CardForm& card, bool silent);

} // namespace velto::members
