/*
 * Moves a member to a new bank account or card by giving the member a new number and retiring the
 * old one. The boxes are first checked and cleaned in place, then a transaction confirms that the
 * stored state is unchanged, compares old and new values, tests the widths and writes the change
 * with its log and history. The cleaned request feeds every later step, so the field checks must
 * run before the comparison and before changePlan. Each check returns an empty optional when it
 * passes, and the first refusal ends the run.
 */
#include "members/card/AccountChange.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/EvidenceStore.h"
#include "shared/FormHelpers.h"
#include "shared/ProcessLog.h"
#include "shared/ServerClock.h"
#include "members/card/CardActions.h"
#include "members/card/CardLoad.h"
#include "members/card/CardSave.h"
#include "members/card/MemberRekey.h"
#include "members/registration/EvidenceFile.h"
#include "members/registration/RegistrationCheck.h"

#include <QDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// What to tell the user and where to put the cursor: focus is either the index of a ChangeBox or
// one of the kChangeFocus values.
struct Refusal
{
    QString text;
    int focus = kChangeFocusNone;
};
using Check = std::optional<Refusal>;

// The numeric tests take digits only: the boxes hold numbers that the bank
// and card files carry as they stand.
bool isNumber(const QString& text)
{
    return shared::IsDigits(text);
}

// Removes every CR and LF, inside the text as well as at its end, from its own copy; callers must
// assign the result back.
QString withoutLineEnds(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

// The relay's cut-over day after which a holder number of 11 digits or more
// (a resident number) is refused for relay clients as well.
constexpr int kRelayHolderCutover = 140805;

// The CMS mode's checks of the boxes, before the member is read again.
Check checkCmsFields(core::AppContext& context, AccountChangeRequest& r)
{
    const core::SessionState& s = context.session();
    // Position 0 or below counts as no bank chosen.
    if (r.bankPosition <= 0)
        return Refusal{u"출금은행을 선택 하십시오."_s, kChangeFocusBank};
    if (r.box(ChangeBox::Number).isEmpty())
        return Refusal{u"계좌번호를 입력하십시오."_s, ChangeBox::Number};
    // The cleaned number replaces the typed one, so "123-456 " is compared and stored as "123456".
    r.box(ChangeBox::Number) = withoutLineEnds(QString(r.box(ChangeBox::Number)).remove(u'-').trimmed());
    if (!isNumber(r.box(ChangeBox::Number)))
        return Refusal{u"계좌번호는 숫자만 사용가능합니다."_s, ChangeBox::Number};

    // Unlike the registration and the card, the change takes a relay client's bank as chosen.
    const QString account = r.box(ChangeBox::Number).trimmed();
    // The bank helpers here and below answer with a text; an empty one means passed. Both put the
    // focus on the bank, not on the number.
    if (const QString group = accountGroupRefusal(s, r.bankValue, account, BankWording::AccountChange);
        !group.isEmpty())
        return Refusal{group, kChangeFocusBank};
    if (const QString code = representativeCodeRefusal(s, r.bankValue, RepresentativeCodes::KftcOnly); !code.isEmpty())
        return Refusal{code, kChangeFocusBank};

    r.box(ChangeBox::HolderName) = withoutLineEnds(r.box(ChangeBox::HolderName));
    // Blanks alone count as no name, but a real name keeps its outer blanks because only the test
    // trims.
    if (r.box(ChangeBox::HolderName).trimmed().isEmpty())
        return Refusal{u"예금주명을 입력 하십시오."_s, ChangeBox::HolderName};
    r.box(ChangeBox::HolderNumber) = withoutLineEnds(r.box(ChangeBox::HolderNumber));
    if (r.box(ChangeBox::HolderNumber).isEmpty())
        return Refusal{u"예금주번호를 입력하십시오."_s, ChangeBox::HolderNumber};
    r.box(ChangeBox::HolderNumber) = QString(r.box(ChangeBox::HolderNumber)).remove(u'-').trimmed();
    if (!isNumber(r.box(ChangeBox::HolderNumber)))
        return Refusal{u"예금주번호는 숫자만 사용가능합니다."_s, ChangeBox::HolderNumber};
    // A number of 10 digits passes without further tests. From 11 on, mode 1 refuses at once and
    // mode 2 only when the date is greater than 140805, so the cut-over day itself still passes.
    if (r.box(ChangeBox::HolderNumber).size() >= 11) {
        // The server's date is read only for such a long number.
        const bool refused =
            s.TransferMode == u"1"_s
            || (s.TransferMode == u"2"_s
                && QString(shared::ServerNow(context.db())).remove(u'-').toInt() > kRelayHolderCutover);
        if (refused)
            return Refusal{u"예금주번호는 [생년월일] 또는 [사업자번호] 만 사용가능합니다."_s, ChangeBox::HolderNumber};
    }
    return std::nullopt;
}

// The CMS mode's checks against the member read again.
Check checkCmsChange(const core::SessionState& s, AccountChangeRequest& r)
{
    // All three values must match for a refusal. The holder's name is not compared, so a new name
    // alone counts as no change.
    if (r.bankText == r.usrInfo[UsrInfo::Bank] && r.box(ChangeBox::Number) == r.usrInfo[UsrInfo::Number]
        && r.box(ChangeBox::HolderNumber) == r.usrInfo[UsrInfo::HolderNumber])
        return Refusal{u"기존정보와 변경내역이 동일합니다. (은행,계좌번호,예금주번호) "_s, kChangeFocusNone};
    if (s.TransferMode == u"2"_s) {
        // The number goes to the relay as checked: without blanks around it.
        r.box(ChangeBox::AccountMobile) = withoutLineEnds(r.box(ChangeBox::AccountMobile)).trimmed();
        const QString& mobile = r.box(ChangeBox::AccountMobile);
        // The number is required only while AccountPhoneUse is set. Otherwise an empty box passes,
        // and changePlan then leaves certificate_kind empty.
        if (s.AccountPhoneUse && mobile.isEmpty())
            return Refusal{u"CMS결제시 계좌주휴대폰은 필수 입력 사항입니다."_s, kChangeFocusNone};
        if (!mobile.isEmpty() && !isNumber(mobile))
            return Refusal{u"계좌주휴대폰은 숫자만 사용가능합니다."_s, kChangeFocusNone};
    }
    return std::nullopt;
}

// The card mode's checks of the boxes.
Check checkCardFields(AccountChangeRequest& r)
{
    if (r.box(ChangeBox::CardMobile).trimmed().isEmpty())
        return Refusal{u"카드주휴대폰을 입력 하십시오."_s, ChangeBox::CardMobile};
    if (r.box(ChangeBox::Number).isEmpty())
        return Refusal{u"카드번호를 입력하십시오."_s, ChangeBox::Number};
    r.box(ChangeBox::Number) = QString(r.box(ChangeBox::Number)).remove(u'-').trimmed();
    if (!isNumber(r.box(ChangeBox::Number)))
        return Refusal{u"카드번호는 숫자만 사용가능합니다."_s, ChangeBox::Number};
    if (r.box(ChangeBox::HolderName).trimmed().isEmpty())
        return Refusal{u"예금주명을 입력 하십시오."_s, ChangeBox::HolderName};
    // In card mode the HolderNumber box holds the expiry, not a person's or a company's number.
    if (r.box(ChangeBox::HolderNumber).isEmpty())
        return Refusal{u"유효년월를 입력하십시오."_s, ChangeBox::HolderNumber};
    // Separators are dropped before the length test, so "27/03" becomes "2703".
    r.box(ChangeBox::HolderNumber) = QString(r.box(ChangeBox::HolderNumber)).remove(u'/').remove(u'-').trimmed();
    if (!isNumber(r.box(ChangeBox::HolderNumber)))
        return Refusal{u"유효년월은 숫자만 사용가능합니다."_s, ChangeBox::HolderNumber};
    // The card save's rule: year and month as YYMM, so every later save takes it.
    const int month = r.box(ChangeBox::HolderNumber).mid(2).toInt();
    // The month is what follows the first two digits: "2703" gives 3 and passes, "0327" gives 27
    // and is refused, and "273" fails on its length.
    if (r.box(ChangeBox::HolderNumber).size() != 4 || month < 1 || month > 12)
        return Refusal{u"유효년월은 년월(YYMM) 순서로 입력해야 합니다."_s, ChangeBox::HolderNumber};
    return std::nullopt;
}

// The card mode's check against the member read again.
Check checkCardChange(const AccountChangeRequest& r)
{
    // A new name or mobile alone does not count as a change; the number or the expiry must differ.
    if (r.box(ChangeBox::Number) == r.usrInfo[UsrInfo::Number]
        && r.box(ChangeBox::HolderNumber) == r.usrInfo[UsrInfo::HolderNumber])
        return Refusal{u"기존정보와 변경내역이 동일합니다. (카드번호,유효년월) "_s, kChangeFocusNone};
    return std::nullopt;
}

// The columns are strict: a text longer than its column would end the program
// half-way through the change.
Check checkWidths(const core::SessionState& s, const AccountChangeRequest& r, bool cms)
{
    // One row per box with its caption in each mode; a null caption means that the mode does not
    // use the box, and the loop skips it.
    const struct
    {
        int box;
        const char16_t* cms;
        const char16_t* card;
        int width;
    } widths[] = {{ChangeBox::Number, u"계좌번호", u"카드번호", 16},
                  {ChangeBox::HolderName, u"예금주명", u"카드주명", 32},
                  {ChangeBox::HolderNumber, u"예금주번호", u"유효년월", 16},
                  {ChangeBox::CardMobile, nullptr, u"카드주휴대폰", 16},
                  {ChangeBox::AccountMobile, u"계좌주휴대폰", nullptr, 16}};
    for (const auto& w : widths) {
        const char16_t* caption = cms ? w.cms : w.card;
        // The account mobile is stored in mode 2 only, so its length does not matter in the
        // others.
        if (caption == nullptr || (w.box == ChangeBox::AccountMobile && s.TransferMode != u"2"_s))
            continue;
        // Lengths are QString units, and the limit itself still fits: 16 pass, 17 are refused.
        if (r.box(w.box).size() > w.width)
            return Refusal{columnWidthText(QString::fromUtf16(caption), w.width), w.box};
    }
    return std::nullopt;
}

// Only gathers the column values and marks that rekeyMember needs; nothing is written here. It
// expects boxes that have passed the checks, since it copies them as they stand.
RekeyPlan changePlan(const core::SessionState& s, const AccountChangeRequest& r, bool cms)
{
    RekeyPlan plan;
    plan.holderPrefix = u"계좌변경-"_s;
    plan.retiredStatus = u"15"_s;
    if (cms) {
        plan.commentMark = u"->15 CMS상태변경-"_s;
        QString kind, number, status;
        if (s.TransferMode == u"2"_s) {
            // In mode 2 the kind is "1" only when a mobile was given, while the status is "0"
            // either way. In other modes kind, number and status all stay empty.
            kind = r.box(ChangeBox::AccountMobile).trimmed().isEmpty() ? QString() : u"1"_s;
            number = r.box(ChangeBox::AccountMobile);
            status = u"0"_s;
        }
        // The bank value is padded to three digits and followed by four zeros: 4 becomes "0040000"
        // and 20 becomes "0200000".
        plan.given = {{u"bank_code"_s, QString(QString::number(r.bankValue).rightJustified(3, u'0') + u"0000"_s)},
                      {u"account_no"_s, r.box(ChangeBox::Number)},
                      {u"account_name"_s, r.box(ChangeBox::HolderName)},
                      {u"account_jumin"_s, r.box(ChangeBox::HolderNumber)},
                      {u"`remove`"_s, u"1"_s},
                      {u"cms_status"_s, u"0"_s},
                      {u"certificate_kind"_s, kind},
                      {u"certificate_number"_s, number},
                      {u"certificate_status"_s, status},
                      {u"certificate_error"_s, QString()}};
    } else {
        // certificate_error keeps the table's default; cash_receipt_info is copied.
        plan.commentMark = u"->15 카드이체상태변경-"_s;
        // The card reuses the account's columns: the expiry goes into account_jumin and the mobile
        // into certificate_number, while the bank code is emptied.
        plan.given = {{u"bank_code"_s, QString()},
                      {u"account_no"_s, r.box(ChangeBox::Number)},
                      {u"account_name"_s, r.box(ChangeBox::HolderName)},
                      {u"account_jumin"_s, r.box(ChangeBox::HolderNumber)},
                      {u"`remove`"_s, u"1"_s},
                      {u"cms_status"_s, u"0"_s},
                      {u"certificate_kind"_s, QString()},
                      {u"certificate_number"_s, r.box(ChangeBox::CardMobile)},
                      {u"certificate_status"_s, QString()}};
    }
    return plan;
}

} // namespace

// Changed comes with the new member number, and Closed means that the form's data can no longer be
// used. After a refusal only the focus is set, so the user can correct the box and try again. The
// request is altered even when the change is refused, because the checks clean its boxes.
AccountChangeResult changeAccountOrCard(core::AppContext& context, shared::EvidenceStore& store,
                                        AccountChangeRequest& request)
{
    const platform::MessageBox messages = context.messages();
    const core::SessionState& s = context.session();
    AccountChangeResult out;
    const bool cms = request.modeTag == kChangeModeCms;
    // A tag that is neither CMS nor card ends as Closed, without a message.
    if (!cms && request.modeTag != kChangeModeCard) {
        out.outcome = AccountChangeResult::Outcome::Closed;
        return out;
    }
    const auto refuse = [&](const Refusal& r) {
        messages.show(r.text);
        out.focus = r.focus;
        return out;
    };
    // Runs before the transaction opens, so a typing mistake never locks the member's row.
    if (const Check r = cms ? checkCmsFields(context, request) : checkCardFields(request))
        return refuse(*r);

    core::Database& db = context.db();
    const QString changedElsewhere =
        u"본사 또는 지사에서 편집중인 회원의 CMS상태를 변경하였습니다. 재조회후 변경하십시오."_s;
    // A payer number that yields no key becomes 0, which the test below treats like a member
    // changed elsewhere.
    const qint64 oldInx = memberKeyValue(request.usrInfo[UsrInfo::PayerNumber]).value_or(0);
    qint64 newInx = 0;
    {
        // The state read locks the old row until the change is written; no box
        // is shown while the lock is held.
        std::optional<core::Transaction> unit(std::in_place, db);
        if (oldInx <= 0
            || !memberStateUnchanged(db, request.usrInfo[UsrInfo::PayerNumber], request.usrInfoTags[UsrInfo::StateTag],
                                     request.usrInfoTags[UsrInfo::CmsStatusTag])) {
            // Ends the transaction before the box opens; otherwise the row would stay locked for
            // as long as the user leaves the message standing.
            unit.reset();
            messages.show(changedElsewhere);
            out.outcome = AccountChangeResult::Outcome::Closed;
            return out;
        }
        Check r = cms ? checkCmsChange(s, request) : checkCardChange(request);
        // The widths come second because checkCmsChange trims the mobile first, and the length
        // must be that of the text to be stored.
        if (!r)
            r = checkWidths(s, request, cms);
        if (r) {
            unit.reset();
            return refuse(*r);
        }

        newInx = rekeyMember(db, oldInx, changePlan(s, request, cms));
        // A result of 0 means that no new member was made; it is reported like a change made
        // elsewhere, and nothing is committed.
        if (newInx == 0) {
            unit.reset();
            messages.show(changedElsewhere);
            out.outcome = AccountChangeResult::Outcome::Closed;
            return out;
        }
        const QString oldTen = cardMemberNumber(oldInx);
        const QString newTen = cardMemberNumber(newInx);
        (void)shared::WriteProcessLog(
            db, u" ("_s + oldTen + (cms ? u") 계좌정보변경 ["_s : u") 신용카드변경 ["_s) + newTen + u"]"_s,
            shared::LogMember);
        // The history names both member numbers with the old and new account or card. Card numbers
        // pass through maskCardNumber first, and the row is filed under the new member.
        const QString history =
            cms ? QString(u"["_s + oldTen + u"]"_s + request.usrInfo[UsrInfo::Bank] + u"("_s
                          + request.usrInfo[UsrInfo::Number] + u") 에서 ["_s + newTen + u"]"_s + request.bankText
                          + u"("_s + request.box(ChangeBox::Number) + u") 로 변경"_s)
                : QString(u"["_s + oldTen + u"] ("_s + maskCardNumber(request.usrInfo[UsrInfo::Number]) + u") 에서 ["_s
                          + newTen + u"] ("_s + maskCardNumber(request.box(ChangeBox::Number)) + u") 로 변경"_s);
        writeHistoryRow(db, context.clock(), newInx, cms ? u"CMS계좌변경"_s : u"신용카드변경"_s, history);
        // Log and history are written before this commit on the same database, so they stand or
        // fall with the new number.
        unit->commit();
    }

    // The old number's evidence goes once the change stands.
    if (cms && s.AgreementFilesEnabled) {
        // An empty folder name skips only the creation of the folder; the evidence is deleted in
        // either case. Deleted files could not be rolled back, hence the place after the commit.
        if (const QString folder = store.localFolder(); !folder.isEmpty())
            QDir().mkpath(folder);
        deleteMemberEvidence(store, oldInx);
    }
    out.outcome = AccountChangeResult::Outcome::Changed;
    out.newMember = newInx;
    return out;
}

} // namespace velto::members
