/*
 * Decides what a save does to a member's state, CMS status and number, tests that the database row
 * still holds the state the card loaded, and words the log of changed fields. The values as loaded
 * sit in card.tags and card.comboTags, the edited ones in card.form, and the rules work by
 * comparing the two. decideState talks to the user but writes nothing. saveCard runs it before
 * opening its transaction, calls memberStateUnchanged inside that transaction, and hands the
 * decided state on to changeList.
 */
#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/MemberCodes.h"
#include "members/card/CardLoad.h"
#include "members/card/CardSave.h"

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

namespace MemberState = shared::MemberState;
namespace CmsStatus = shared::CmsStatus;

// Text that cannot be read as a number counts as 0, so a blank and "0" compare as equal, and
// "12,000" equals "12000".
qint64 whole(const QString& text)
{
    return wholePart(QString(text).remove(u',')).value_or(0);
}

} // namespace

// The rules run in order on one decision, and a later rule overwrites the status an earlier one
// chose. A changed settle method therefore wins over the member-state rules above it.
CardDecision decideState(core::AppContext& context, CardForm& card)
{
    const platform::MessageBox messages = context.messages();
    const core::SessionState& s = context.session();
    const MemberForm& f = card.form;
    CardDecision d;
    const QString loadedRemove = card.comboTags[Combo::MemberState].trimmed();
    const QString loadedStatus = card.tags[Field::CmsStatus].trimmed();
    const int loadedMethod = card.comboTags[Combo::CollectionMethod].trimmed().toInt();
    const int newMethod = f.method();
    // Starts as the state picked on the form, but a refused question below puts the loaded state
    // back. Later code must read newRemove, not the combo.
    d.newRemove = f.combo(Combo::MemberState).code.trimmed();
    d.newCmsStatus = loadedStatus;

    // The member-state rules.
    if (loadedMethod == kMethodCms || loadedMethod == kMethodPhone || loadedMethod == kMethodCard) {
        // A phone member is finished at once with CancelDone, while CMS and card members go to
        // ToCancel first.
        if (loadedRemove == MemberState::Normal && d.newRemove == MemberState::Cancelled) {
            d.newCmsStatus = loadedMethod == kMethodPhone ? CmsStatus::CancelDone : CmsStatus::ToCancel;
        } else if (loadedRemove == MemberState::Cancelled && (s.transfersDirectToKftc() || s.transfersThroughRelay())) {
            // While the cancellation is still at ToCancel, a return to Normal only restores
            // Registered: no question is asked and no new number is issued.
            if (loadedStatus == CmsStatus::ToCancel) {
                if (d.newRemove == MemberState::Normal)
                    d.newCmsStatus = CmsStatus::Registered;
            } else {
                const bool hyosung = s.transfersThroughRelay();
                // A relay client is asked on any move away from Cancelled, a direct one only when
                // the sign date text contains "은행".
                const bool asked =
                    d.newRemove != MemberState::Cancelled && (hyosung || f.box(Field::SignDate).contains(u"은행"_s));
                if (asked) {
                    const QString text = hyosung ? u"해지고객을 정상으로 변경시 새 납부자번호가 발급됩니다."_s
                                                 : u"은행해지고객을 정상으로 변경시 새 납부자번호가 발급됩니다."_s;
                    // Yes only marks the reissue, which saveCard carries out after its own commit.
                    // No keeps the member cancelled, and the rest of the edits are still saved.
                    if (messages.ask(u"회원상태를 변경 하시겠습니까?\r\n\r\n"_s + text))
                        d.reissue = true;
                    else
                        d.newRemove = loadedRemove;
                }
                // Reads newRemove after the answer, so a refusal fails this test and the loaded
                // status stays.
                if (!hyosung && d.newRemove == MemberState::Normal)
                    d.newCmsStatus = CmsStatus::New;
            }
        }
    }

    // The settle-method rule.
    if ((newMethod == kMethodCms && loadedMethod != kMethodCms)
        || (newMethod == kMethodPhone && loadedMethod != kMethodPhone))
        d.newCmsStatus = CmsStatus::New;

    // The failed-registration rule.
    d.authKind = card.tags[Field::CertificateKind].trimmed();
    // A refused registration becomes New again only when the data it rests on was edited.
    // Otherwise the member keeps Refused through the save.
    if (loadedStatus == CmsStatus::Refused) {
        const bool authChanged = f.box(Field::HolderMobile) != card.tags[Field::HolderMobile];
        // Banks compare as numbers, so "004" and "4" are the same bank. The other fields compare
        // as exact text, where even an added space is a change. The mobile number counts only for
        // relay clients or members loaded with the card method.
        const bool changed = whole(f.combo(Combo::Bank).code) != whole(card.comboTags[Combo::Bank])
                             || f.box(Field::HolderNumber) != card.tags[Field::HolderNumber]
                             || f.box(Field::AccountNumber) != card.tags[Field::AccountNumber]
                             || (s.transfersThroughRelay() && authChanged)
                             || (loadedMethod == kMethodCard && authChanged);
        if (changed) {
            d.newCmsStatus = CmsStatus::New;
            if (s.transfersThroughRelay())
                d.authKind = u"1"_s;
            // Gives notice only. The caption and the column are left to resetTriggers, which
            // applies its own conditions.
            if (card.evidenceCaption == u"전송함"_s && s.AgreementFilesEnabled && d.newRemove == MemberState::Normal) {
                messages.show(
                    u"계좌정보가 변경되어 동의자료설정 상태값이 미등록 상태로 초기화 됩니다.\r\n"
                    u"정보가 변경된 후 동의자료를 다시 설정해주시기 바랍니다.\r\n\r\n"
                    u"※ 동의자료설정 상태값이 미설정이고 CMS상태가 신규인 고객은\r\n신규신청되지 않습니다."_s);
            }
        }
    }

    // The donation receipt wants the resident number.
    if (f.combo(Combo::ReceiptKind).text == u"기부금영수증"_s && f.box(Field::ResidentNumber).trimmed().isEmpty()) {
        messages.show(u"기부금영수증 발행시 필요한\r\n[주민/법인번호]가 비어있습니다.\r\n\r\n"
                      u"발행시 누락될 수 있으니 입력해주시기 바랍니다."_s);
        // Moves the focus without stopping the save: saveCard copies it to the outcome and goes
        // on.
        d.focus = Field::ResidentNumber;
    }
    return d;
}

bool memberStateUnchanged(core::Database& db, const CardForm& card)
{
    return memberStateUnchanged(db, card.memberSetinx, card.comboTags[Combo::MemberState], card.tags[Field::CmsStatus]);
}

// FOR UPDATE keeps the row locked only within an open transaction, so the caller must open one
// first and do its writes before ending it.
bool memberStateUnchanged(core::Database& db, const QString& memberKey, const QString& loadedRemove,
                          const QString& loadedStatus)
{
    const std::optional<qint64> key = memberKeyValue(memberKey.trimmed());
    // A blank or unreadable key answers false, as if the row had changed, and no query is run.
    if (memberKey.trimmed().isEmpty() || !key)
        return false;
    core::Recordset rs;
    db.OpenRecordset(u"SELECT `remove`, cms_status FROM "_s + db.session().clientDatabase()
                         + u".member_user WHERE member_inx = ? FOR UPDATE"_s,
                     {*key}, rs);
    // A missing row or a NULL in either column cannot be matched with the loaded values, so the
    // caller must not write.
    if (rs.EOF_() || rs.value(0).isNull() || rs.value(1).isNull())
        return false;
    return rs.text(0) == loadedRemove.trimmed() && rs.text(1) == loadedStatus.trimmed();
}

// Keeps the last four characters: sixteen digits ending in 5678 become twelve asterisks and 5678.
// Four characters or fewer come back unmasked.
QString maskCardNumber(const QString& number)
{
    if (number.size() <= 4)
        return number;
    return QString(number.size() - 4, u'*') + number.right(4);
}

// Keeps the first six characters, so thirteen digits show six and then seven asterisks. Six or
// fewer come back unmasked.
QString maskResidentNumber(const QString& number)
{
    if (number.size() <= 6)
        return number;
    return number.left(6) + QString(number.size() - 6, u'*');
}

// Gives an empty text when nothing listed here changed, which saveCard takes as "no log line".
QString changeList(const CardForm& card, const QString& newRemove, const QString& startMonth, bool reissue)
{
    const MemberForm& f = card.form;
    QString list;
    // The label brings the opening bracket and this adds the closing one: 월납입액(10,000>20,000),
    // with a comma and a space left after the last entry too.
    const auto add = [&list](const QString& label, const QString& before, const QString& after) {
        list += label + before + u'>' + after + u"), "_s;
    };
    const auto differs = [](const QString& a, const QString& b) { return a.trimmed() != b.trimmed(); };

    // A reissue is left out because reissueMember logs that state change itself, with both
    // numbers.
    if (differs(newRemove, card.comboTags[Combo::MemberState]) && !reissue)
        add(u"회원상태("_s, QString::number(whole(card.comboTags[Combo::MemberState])),
            QString::number(whole(newRemove)));
    // Goes by the new method, since the same boxes hold an account, a phone or a card number
    // depending on it, and each needs its own label and masking.
    switch (f.method()) {
    case kMethodCms:
        if (differs(card.comboTags[Combo::Bank], f.combo(Combo::Bank).code))
            add(u"거래은행("_s, QString::number(whole(card.comboTags[Combo::Bank])), f.combo(Combo::Bank).code);
        if (differs(card.tags[Field::AccountNumber], f.box(Field::AccountNumber)))
            add(u"계좌번호("_s, card.tags[Field::AccountNumber], f.box(Field::AccountNumber));
        if (differs(card.tags[Field::HolderNumber], f.box(Field::HolderNumber)))
            add(u"예금주번호("_s, card.tags[Field::HolderNumber], f.box(Field::HolderNumber));
        if (differs(card.tags[Field::HolderMobile], f.box(Field::HolderMobile)))
            add(u"계좌주휴대폰("_s, card.tags[Field::HolderMobile], f.box(Field::HolderMobile));
        break;
    case kMethodPhone:
        if (differs(card.comboTags[Combo::Bank], f.combo(Combo::Bank).code))
            add(u"통신사("_s, QString::number(whole(card.comboTags[Combo::Bank])), f.combo(Combo::Bank).code);
        if (differs(card.tags[Field::AccountNumber], f.box(Field::AccountNumber)))
            add(u"전화번호("_s, card.tags[Field::AccountNumber], f.box(Field::AccountNumber));
        // The full numbers are compared and only the masked ones are logged. A change behind the
        // sixth digit therefore shows the same text on both sides of the arrow.
        if (differs(card.tags[Field::HolderNumber], f.box(Field::HolderNumber)))
            add(u"주민번호("_s, maskResidentNumber(card.tags[Field::HolderNumber]),
                maskResidentNumber(f.box(Field::HolderNumber)));
        break;
    case kMethodCard:
        if (differs(card.tags[Field::AccountNumber], f.box(Field::AccountNumber)))
            add(u"카드번호("_s, maskCardNumber(card.tags[Field::AccountNumber]),
                maskCardNumber(f.box(Field::AccountNumber)));
        if (differs(card.tags[Field::HolderNumber], f.box(Field::HolderNumber)))
            add(u"유효년월("_s, card.tags[Field::HolderNumber], f.box(Field::HolderNumber));
        break;
    default:
        break;
    }
    if (differs(card.comboTags[Combo::WithdrawalDay], f.combo(Combo::WithdrawalDay).text))
        add(u"이체예정일("_s, card.comboTags[Combo::WithdrawalDay].trimmed(),
            f.combo(Combo::WithdrawalDay).text.trimmed());
    if (differs(card.comboTags[Combo::SalesKind], f.combo(Combo::SalesKind).code))
        add(u"매출구분("_s, card.comboTags[Combo::SalesKind].trimmed(), f.combo(Combo::SalesKind).code.trimmed());
    // Amounts compare as numbers, so a changed thousands separator alone is not logged.
    if (whole(card.tags[Field::MonthlyAmount]) != whole(f.box(Field::MonthlyAmount)))
        add(u"월납입액("_s, card.tags[Field::MonthlyAmount], f.box(Field::MonthlyAmount));
    if (whole(card.tags[Field::Agreement]) != whole(f.box(Field::Agreement)))
        add(u"약정금액/기간("_s, card.tags[Field::Agreement], f.box(Field::Agreement));
    // Built as year, hyphen, month to match startMonth, and compared without trimming.
    const QString loadedStart = card.comboTags[Combo::StartYear] + u'-' + card.comboTags[Combo::StartMonth];
    if (loadedStart != startMonth)
        add(u"이체개시월("_s, loadedStart, startMonth);
    if (differs(card.mppMaxTag, f.monthLimit))
        add(u"월청구제한("_s, card.mppMaxTag.trimmed(), f.monthLimit.trimmed());
    return list;
}

} // namespace velto::members
