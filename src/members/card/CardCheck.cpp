#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/NumberColumns.h"
#include "members/card/CardSave.h"
#include "members/registration/CashReceiptCheck.h"
#include "members/registration/RegistrationCheck.h"

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

namespace CmsStatus = shared::CmsStatus;
namespace MemberState = shared::MemberState;
namespace SalesKind = shared::SalesKind;

constexpr int kCombo(int n)
{
    return kComboField + n;
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

qint64 whole(const QString& text)
{
    return wholePart(text).value_or(0);
}

} // namespace

CardForm CardForm::fromModel(const CardModel& loaded)
{
    CardForm card;
    for (int n = 0; n < kCardTextBoxes; ++n)
        card.tags[static_cast<size_t>(n)] = loaded.box(n).tag;
    for (int n = 0; n < kCardChosenLists && n < kCombos; ++n)
        card.comboTags[static_cast<size_t>(n)] = loaded.choices[static_cast<size_t>(n)].tag;
    card.giroTag = loaded.giroNo.tag;
    card.mppMaxTag = loaded.mppMax.tag;
    card.stateEnabled = loaded.stateEnabled;
    card.evidenceCaption = loaded.evidenceCaption;
    card.memberSetinx = loaded.memberSetinx;
    return card;
}

std::optional<qint64> tidyAmount(QString& text)
{
    for (const QChar c : {u',', u' ', u'\t', u'\r', u'\n'})
        text.remove(c);
    if (text.isEmpty())
        return std::nullopt;
    return wholePart(text);
}

namespace {

// Where a step of the checks stops the save: the box to show first (none when
// the user has just answered a question), and where the focus goes.
struct Stop
{
    QString text;
    int focus = kNoField;
};
using Step = std::optional<Stop>;

// A verdict of the shared member checks as a stop.
Step fromVerdict(const MemberVerdict& verdict)
{
    if (verdict.kind == MemberVerdict::Kind::Passed)
        return std::nullopt;
    return Stop{verdict.text, verdict.field};
}

// The receivable and the instalment total (or months): an empty box is 0.
Step checkReceivableAndTotal(MemberForm& f)
{
    const struct
    {
        int n;
        const char16_t* message;
    } amounts[] = {{Field::Unpaid, u"초기미수금이 잘못 되었습니다."},
                   {Field::Agreement, u"할부매출액/기간이 잘못 되었습니다."}};
    for (const auto& a : amounts) {
        QString& text = f.box(a.n);
        std::optional<qint64> value = text.trimmed().isEmpty() ? std::optional<qint64>(0) : tidyAmount(text);
        // Both go to columns of their own: the receivable to pay_nonpayment, the total to pay_agreement.
        const shared::NumberColumn& column =
            a.n == Field::Unpaid ? shared::columns::kPayNonpayment : shared::columns::kPayAgreement;
        if (!value || *value < 0 || !column.fits(*value))
            return Stop{QString::fromUtf16(a.message), a.n};
        text = QString::number(*value);
    }
    return std::nullopt;
}

// The scheduled amount; a client that bills without items gets one item of it.
Step checkScheduledAmount(const core::SessionState& s, MemberForm& f, bool cardMember, qint64& scheduled)
{
    const bool withoutItems = s.option(core::ProgramOption::WithoutItems);
    QString& text = f.box(Field::MonthlyAmount);
    const std::optional<qint64> amount = tidyAmount(text);
    if (text.isEmpty()) {
        return Stop{withoutItems ? u"매출예정액이 잘못 되었습니다."_s
                                 : u"품목을 추가하시고 매출예정액을 0원으로 변경 하십시오."_s,
                    Field::MonthlyAmount};
    }
    if (!amount)
        return Stop{u"매출예정액이 잘못 되었습니다."_s, Field::MonthlyAmount};
    if (const QString refusal = scheduledAmountRefusal(*amount); !refusal.isEmpty())
        return Stop{refusal, Field::MonthlyAmount};
    scheduled = *amount;
    text = QString::number(*amount);
    if (withoutItems) {
        const QString name = cardMember ? f.combo(Combo::CardStatementText).text : f.combo(Combo::StatementText).text;
        f.items = {ItemRow{name, QString(), text, u"1"_s, text}};
    }
    return std::nullopt;
}

Step checkDays(const MemberForm& f)
{
    const auto dayOk = [](const QString& text) {
        const std::optional<int64_t> day = wholePart(text);
        return day && shared::columns::kPayDay.fits(*day);
    };
    if (!dayOk(f.combo(Combo::SalesDay).text))
        return Stop{u"매출예정일을 입력 하십시오."_s, kCombo(Combo::SalesDay)};
    if (!dayOk(f.combo(Combo::WithdrawalDay).text))
        return Stop{u"이체예정일을 입력 하십시오."_s, kCombo(Combo::WithdrawalDay)};
    return std::nullopt;
}

Step checkEmail(const platform::MessageBox& messages, MemberForm& f)
{
    if (f.box(Field::Email).isEmpty())
        return std::nullopt;
    const int16_t mail = shared::CheckEmailAddress(messages, f.box(Field::Email));
    if (mail == shared::EmailMalformed)
        return Stop{u"잘못된 이메일 형식 입니다."_s, Field::Email};
    if (mail == shared::EmailRefused)
        return Stop{};
    return std::nullopt;
}

// The account (card, telephone) number and the resident or corporate number,
// which keeps its hyphens; the holder name loses its line breaks.
Step checkAccountNumber(MemberForm& f, bool cardMember)
{
    QString& account = f.box(Field::AccountNumber);
    const std::optional<QString> digits = accountNumberText(account);
    account = digits.value_or(cleanNumberText(account));
    if (!digits) {
        return Stop{cardMember ? u"신용카드번호는 숫자만 사용가능합니다."_s : u"계좌번호는 숫자만 사용가능합니다."_s,
                    Field::AccountNumber};
    }
    if (Step resident = fromVerdict(checkDigitsAndHyphens(f, Field::ResidentNumber, u"주민/법인번호"_s)))
        return resident;
    f.box(Field::HolderName) = withoutBreaks(f.box(Field::HolderName).trimmed());
    return std::nullopt;
}

// The holder number, or a card member's validity (YYMM), which may have
// passed only when the user says so.
Step checkHolderNumber(core::AppContext& context, CardForm& card, int method)
{
    MemberForm& f = card.form;
    const bool cardMember = method == kMethodCard;
    if (Step digits = fromVerdict(checkHolderNumberDigits(f, cardMember)))
        return digits;
    const QString& v = f.box(Field::HolderNumber);
    if (v.isEmpty())
        return std::nullopt;
    const QString loadedStatus = card.tags[Field::CmsStatus].trimmed();
    if (method == kMethodCms && (loadedStatus == CmsStatus::New || loadedStatus == CmsStatus::Refused) && v.size() > 10)
        return Stop{u"예금주번호는 [생년월일] 6자리 또는 [사업자번호] 만 사용가능합니다."_s, Field::HolderNumber};
    if (cardMember) {
        const int month = v.mid(2).toInt();
        if (v.size() != 4 || !shared::IsDigits(v) || month < 1 || month > 12)
            return Stop{u"유효년월은 년월(YYMM) 순서로 입력해야 합니다."_s, Field::HolderNumber};
        if (context.clock().pcNow().toString(u"yyMM"_s) > v
            && !context.messages().ask(u"만료된 유효년월입니다.\r\n\r\n입력하신 정보가 맞습니까?"_s))
            return Stop{QString(), Field::HolderNumber};
    }
    return std::nullopt;
}

// The loaded total, the start month and the month limit.
Step checkStartAndLimit(CardForm& card, CardChecked& out)
{
    MemberForm& f = card.form;
    if (card.tags[Field::Agreement].isEmpty())
        card.tags[Field::Agreement] = u"0"_s;
    out.startMonth = startMonthText(f);
    const std::optional<QString> limit = monthLimitValue(f.monthLimit);
    if (!limit)
        return Stop{monthLimitRefusal(), kNoField};
    f.monthLimit = *limit;
    return std::nullopt;
}

// The instalment total or the period by the sales kind.
Step checkSalesKind(CardForm& card, qint64 scheduled, CardChecked& out)
{
    MemberForm& f = card.form;
    const qint64 total = whole(f.box(Field::Agreement));
    switch (f.combo(Combo::SalesKind).position) {
    case SalesMonthly:
    case SalesOccasional:
        f.box(Field::Agreement) = u"0"_s;
        break;
    case SalesInstalment: {
        const qint64 unpaid = whole(f.box(Field::Unpaid));
        if (total < 1000)
            return Stop{u"수납구분이 할부매출인경우 할부매출금액은 1000원 이상이어야 합니다."_s, Field::Agreement};
        if (total != whole(card.tags[Field::Agreement])
            && unpaid + whole(QString(f.box(Field::InstalmentPaid)).remove(u',')) > total)
            return Stop{u"할부액이 미수금+할부납부총액보다 적습니다."_s, Field::Agreement};
        // A member that becomes an instalment member owes its receivable plus the total (pay_agreement).
        if (whole(card.comboTags[Combo::SalesKind]) != SalesKind::Instalment.toInt()
            && !instalmentOwedFits(unpaid, total))
            return Stop{u"할부매출액/기간이 잘못 되었습니다."_s, Field::Agreement};
        // A grid without a first amount has none to equal the scheduled amount.
        const std::optional<int64_t> first =
            f.items.isEmpty() ? std::nullopt : wholePart(QString(f.items.first().amount).remove(u','));
        if (!first || *first != scheduled)
            return Stop{u"수납구분이 할부매출인경우 품목은 하나만 선택가능합니다."_s, Field::CustomerName};
        break;
    }
    case SalesPeriod: {
        const std::optional<QDate> last =
            total >= 1 ? periodLastMonth(f.combo(Combo::StartYear).code, f.combo(Combo::StartMonth).code, total)
                       : std::nullopt;
        if (!last)
            return Stop{u"할부매출 기간(개월수)을 입력 하십시요."_s, Field::Agreement};
        out.periodEnd = last->toString(u"yy-MM"_s);
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

// The bank of a CMS member: chosen, and held to the bank rules of the
// registration as far as its CMS state leaves the bank open. A member whose
// registration has gone to KFTC (requested, registered, in a withdrawal, being
// cancelled) keeps the account it went with, which the account change holds to
// the group rule when it is replaced; only a registration still to be sent (new,
// or refused) carries its bank code to KFTC, so only there must it be a
// representative code.
Step checkCmsBank(const core::SessionState& s, const MemberForm& f, const QString& loadedStatus)
{
    if (Step chosen = fromVerdict(checkCmsBankChosen(f)))
        return chosen;
    const int bank = f.bankCode();
    const auto toBank = [](const QString& text) { return Stop{text, kCombo(Combo::Bank)}; };
    namespace cms = CmsStatus;
    const QStringList sent{cms::Requested, cms::Registered,       cms::WithdrawalRequested,
                           cms::Withdrawn, cms::WithdrawalFailed, cms::CancelRequested};
    if (!sent.contains(loadedStatus)) {
        const QString account = f.box(Field::AccountNumber).trimmed();
        if (const QString group = accountGroupRefusal(s, bank, account, BankWording::CustomerCard); !group.isEmpty())
            return toBank(group);
    }
    if (loadedStatus == cms::New || loadedStatus == cms::Refused) {
        if (const QString code = representativeCodeRefusal(s, bank, RepresentativeCodes::KftcAndRelay); !code.isEmpty())
            return toBank(code);
    }
    return std::nullopt;
}

// The account holder's mobile of a relay client's CMS member, whose
// authentication kind becomes the mobile when none is set.
Step checkHolderMobile(const core::SessionState& s, CardForm& card)
{
    if (!s.transfersThroughRelay())
        return std::nullopt;
    QString& mobile = card.form.box(Field::HolderMobile);
    mobile = cleanNumberText(QString(mobile).remove(u' '));
    QString& kind = card.tags[Field::CertificateKind];
    const bool phoneKind = kind.trimmed() == u"1"_s;
    if (s.AccountPhoneUse && mobile.isEmpty() && phoneKind)
        return Stop{u"CMS결제시 계좌주휴대폰은 필수 입력 사항입니다."_s, Field::HolderMobile};
    if (!mobile.isEmpty() && !shared::IsDigits(mobile) && phoneKind)
        return Stop{u"계좌주휴대폰은 숫자만 사용가능합니다."_s, Field::HolderMobile};
    if (kind.trimmed().isEmpty() || kind.trimmed() == u"0"_s)
        kind = u"1"_s;
    return std::nullopt;
}

// The cash-receipt information, up to 16 digits on the card; the user is
// asked at once whether the mobile number may fill it.
Step checkCardCashReceipt(const platform::MessageBox& messages, const core::SessionState& s, MemberForm& f)
{
    const MemberVerdict v = checkCashReceiptInfo(s, f, 16, [&messages](MemberQuestion, const QString& question) {
        return std::optional<bool>(messages.ask(question));
    });
    if (v.kind != MemberVerdict::Kind::Passed)
        return Stop{v.text, v.field};
    return std::nullopt;
}

Step checkCmsMember(core::AppContext& context, CardForm& card)
{
    const platform::MessageBox messages = context.messages();
    const core::SessionState& s = context.session();
    MemberForm& f = card.form;
    const QString loadedStatus = card.tags[Field::CmsStatus].trimmed();
    if (Step bank = checkCmsBank(s, f, loadedStatus))
        return bank;
    if (f.box(Field::HolderNumber).isEmpty())
        return Stop{u"CMS출금인경우 예금주번호는 필수 입력 사항입니다."_s, Field::HolderNumber};
    if (Step mobile = checkHolderMobile(s, card))
        return mobile;
    if (f.box(Field::HolderNumber).size() == 10 && s.CashReceiptUse == u"1"_s) {
        messages.show(u"현금영수증 일괄발행시\r\n예금주번호가 사업자 번호인 경우\r\n"
                      u"영수처리방식을 현금영수증으로 선택하지 않아도\r\n사업자번호로 자동발행됩니다."_s);
    }
    if (Step receipt = checkCardCashReceipt(messages, s, f))
        return receipt;
    if (card.evidenceCaption == u"미설정"_s && s.AgreementFilesEnabled
        && f.combo(Combo::MemberState).code.trimmed() == MemberState::Normal
        && (loadedStatus == CmsStatus::New || loadedStatus == CmsStatus::Refused)
        && !messages.ask(u"출금동의자료 설정을 하지 않았습니다.\r\n\r\n"
                         u"※ 동의자료설정 상태값이 미설정이고 CMS상태가 신규인 고객은\r\n신규신청되지 않습니다.\r\n\r\n"
                         u"이대로 변경 하시겠습니까?"_s)) {
        return Stop{};
    }
    return std::nullopt;
}

// The giro lookup number: digits, and not another member's once changed.
Step checkGiroMember(core::AppContext& context, CardForm& card)
{
    MemberForm& f = card.form;
    f.giroNo = giroNumberText(f.giroNo);
    if (!shared::IsDigits(f.giroNo) || f.giroNo == u"0"_s)
        return Stop{u"잘못된 OCR지로 고객조회번호 입니다."_s, kGiroNoField};
    if (f.giroNo != giroNumberText(card.giroTag) && giroInUse(context.db(), f.giroNo))
        return Stop{u"이미 사용중인 고객조회번호 입니다. "_s, kNoField};
    return std::nullopt;
}

Step checkCardMember(const core::SessionState& s, MemberForm& f)
{
    if (Step numbers = fromVerdict(checkCardMemberNumbers(f)))
        return numbers;
    const QString& mobile = f.box(Field::HolderMobile);
    if (mobile.size() < 10 || mobile.size() > 12)
        return Stop{u"카드주휴대폰 자릿수 오류입니다."_s, Field::HolderMobile};
    return fromVerdict(checkCardReceipt(s, f));
}

// The checks of the member's collection method.
Step checkByMethod(core::AppContext& context, CardForm& card, int method)
{
    MemberForm& f = card.form;
    if (method == kMethodCms)
        return checkCmsMember(context, card);
    if (method == kMethodGiro)
        return checkGiroMember(context, card);
    if (method == kMethodPhone)
        return fromVerdict(checkPhoneBill(f));
    if (method == kMethodCard)
        return checkCardMember(context.session(), f);
    return std::nullopt;
}

// The customer name is required; the focus goes to the company name box.
Step checkCustomerName(const MemberForm& f)
{
    if (isBlank(f.box(Field::CustomerName)))
        return Stop{u"고객명은 필수 입력 사항입니다."_s, Field::CompanyName};
    return std::nullopt;
}

// The business number keeps its hyphens.
Step checkCompanyNumber(const MemberForm& f)
{
    return fromVerdict(checkDigitsAndHyphens(f, Field::CompanyNumber, u"사업자번호"_s));
}

} // namespace

CardChecked checkCard(core::AppContext& context, CardForm& card)
{
    const platform::MessageBox messages = context.messages();
    MemberForm& f = card.form;
    const int method = f.method();
    const bool cardMember = method == kMethodCard;
    CardChecked out;
    // Shows a stop's box, if any, and keeps where the focus goes.
    const auto stopped = [&](const Step& step) {
        if (!step)
            return false;
        if (!step->text.isEmpty())
            messages.show(step->text);
        out.focus = step->focus;
        return true;
    };
    qint64 scheduled = 0;
    const bool stop = stopped(checkCustomerName(f)) || stopped(checkReceivableAndTotal(f))
                      || stopped(checkScheduledAmount(context.session(), f, cardMember, scheduled))
                      || stopped(checkDays(f)) || stopped(checkEmail(messages, f))
                      || stopped(checkAccountNumber(f, cardMember)) || stopped(checkHolderNumber(context, card, method))
                      || stopped(checkCompanyNumber(f)) || stopped(checkStartAndLimit(card, out))
                      || stopped(checkSalesKind(card, scheduled, out)) || stopped(checkByMethod(context, card, method))
                      || stopped(fromVerdict(checkColumnWidths(f))); // the connection is strict
    out.passed = !stop;
    return out;
}

} // namespace velto::members
