#pragma once

#include "members/registration/MemberForm.h"

#include <QString>

#include <optional>

namespace velto::core {
class AppContext;
class Clock;
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::members {

// What the registration checks answer, one step at a time: a refusal, a box
// that ends the save, the next question, or that every check has passed.
struct MemberVerdict
{
    enum class Kind {
        Passed,  // write the member; a notice may come first
        Refused, // msgFocus(text, field)
        Box,     // a box titled "확인", the focus to field when there is one, and the save ends
        Asked,   // ask text (Yes/No); record the answer in form.answers and check again
    };
    Kind kind = Kind::Passed;
    QString text;
    int field = kNoField;
    std::optional<MemberQuestion> question;
    // A question whose No ends the save; the focus then goes to field (when there is one).
    bool endsOnNo = true;
    // Passed with a notice: a box, then the focus to noticeField, and the save goes on.
    QString notice;
    int noticeField = kNoField;
};

// The registration's checks in their fixed order, up to the first refusal or
// unanswered question. The boxes it reads are cleaned in place. Reads the
// duplicate counts from the signed-in client's members; writes nothing.
MemberVerdict validate(core::Database& db, const core::Clock& pcClock, MemberForm& form);

// The checks with their questions asked through the context's boxes (titled
// "확인"), each answer recorded and the checks run again. Ends on Passed, on
// a refusal or box (not shown: the caller shows it with its focus), or on a
// question whose No ends the save (kind Asked; the focus goes to field).
MemberVerdict checkMember(core::AppContext& context, MemberForm& form);

// A card member's receipt: the product name's line breaks removed, then with
// the receipt kind 영수증 the e-mail and a product name of at most 30 bytes.
MemberVerdict checkCardReceipt(const core::SessionState& s, MemberForm& form);
// A phone-bill member's carrier, number, owner's name and resident number.
MemberVerdict checkPhoneBill(const MemberForm& form);

// The checks the customer card and the registration share, in the order both
// run them. A card member's card number, validity and card holder's mobile are
// required, the mobile (cleaned in place) digits only.
MemberVerdict checkCardMemberNumbers(MemberForm& form);
// The holder number (a card member's validity), cleaned in place: digits only
// when typed.
MemberVerdict checkHolderNumberDigits(MemberForm& form, bool card);
// A resident, corporate or business number: digits and "-" only when typed;
// the refusal names it by caption.
MemberVerdict checkDigitsAndHyphens(const MemberForm& form, int field, const QString& caption);
// That rule on a text: nothing typed, or digits once every "-" is taken out.
bool isDigitsAndHyphens(const QString& text);

// The widths of the columns the typed texts go to: the first text that does
// not fit is refused with its field named (the connection is strict).
MemberVerdict checkColumnWidths(const MemberForm& form);
// An OCR giro lookup number as it is stored: a digit string without its
// leading zeros ("0" for zeros only); any other text trimmed. The number is
// an identifier: never read through a number type.
QString giroNumberText(const QString& text);
// Whether a giro member that is not deleted holds the lookup number (in the
// form of giroNumberText).
bool giroInUse(core::Database& db, const QString& giroNo);
// The refusal of a text longer than its column, naming the field.
QString columnWidthText(const QString& caption, int width);

// The last month of a period sale: the start month moved on
// by count - 1, or nothing when the start is not a year and month.
std::optional<QDate> periodLastMonth(const QString& startYear, const QString& startMonth, qint64 count);
// The start month as stored: "YYYY-MM".
QString startMonthText(const MemberForm& form);

// The rules the customer card and the registration hold a member's figures
// and identifiers to, for every road that writes a member (the bulk file too).
// The month limit as saved: blank is 0; a whole number of months from 0 to
// what month_max holds, as digits. Nothing for any other text.
std::optional<QString> monthLimitValue(const QString& text);
QString monthLimitRefusal();
// The refusal of a scheduled amount past pay_monthdefault or below 0; empty
// when the amount may stand.
QString scheduledAmountRefusal(qint64 amount);
// Whether what an instalment member owes, its receivable plus the instalment
// total, fits pay_agreement.
bool instalmentOwedFits(qint64 receivable, qint64 total);
// An account (or card) number, and a holder number, as stored: cleaned as the
// number boxes are, then digits only, or nothing typed. Nothing for any other text.
std::optional<QString> accountNumberText(const QString& text);

// The bank rules of a CMS member's account, which the registration, the
// customer card and the card's account change hold a bank to; each window
// decides which of them apply to its member. A CMS member's bank chosen and
// its account number typed.
MemberVerdict checkCmsBankChosen(const MemberForm& form);
// The windows word two of the refusals below differently ("[수협은행]으로"
// or "로", "[농협은행]으로" or "로"); each keeps its own words.
enum class BankWording {
    Registration,  // [수협은행]으로, [농협은행]으로
    CustomerCard,  // [수협은행]으로, [농협은행]로
    AccountChange, // [수협은행]로, [농협은행]로
};
// For a KFTC client, the bank of the fisheries (7, 30) or the NH group (11, 12)
// whose account number says it belongs under the other code of its group:
// the refusal naming the one to register; empty when the bank may stand.
QString accountGroupRefusal(const core::SessionState& s, int bank, const QString& account, BankWording wording);
// Which representative-code rules a window holds a bank to.
enum class RepresentativeCodes {
    KftcAndRelay, // a KFTC client's merged bank, and a relay client's 021 (Shinhan's old code)
    KftcOnly,     // a KFTC client's merged bank; a relay client's bank stands
};
// A bank code that was merged into another: the refusal naming the
// representative code to register; empty when the bank may stand.
QString representativeCodeRefusal(const core::SessionState& s, int bank, RepresentativeCodes codes);

// The text cleaning of the number boxes: ".", ",", "-", "/", TAB, CR and LF
// removed, then trimmed.
QString cleanNumberText(const QString& text);
// TAB, CR and LF removed.
QString withoutBreaks(const QString& text);

} // namespace velto::members
