#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/BankClassifiers.h"
#include "shared/FormHelpers.h"
#include "shared/NumberColumns.h"
#include "members/card/CardSave.h"
#include "members/registration/CashReceiptCheck.h"
#include "members/registration/RegistrationCheck.h"

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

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

struct Refusal
{
    QString text;
    int focus = kNoField;
};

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

CardChecked checkCard(core::AppContext& context, CardForm& card)
{
    const platform::MessageBox messages = context.messages();
    const core::SessionState& s = context.session();
    MemberForm& f = card.form;
    const int method = f.method();
    const bool cardMember = method == kMethodCard;
    CardChecked out;
    const auto refuse = [&](const QString& text, int focus) {
        messages.show(text);
        out.focus = focus;
        return out;
    };

    // 1. The customer name.
    if (isBlank(f.box(8)))
        return refuse(u"고객명은 필수 입력 사항입니다."_s, 2);

    // 2, 3. The receivable and the instalment total (or months): an empty box is 0.
    const struct
    {
        int n;
        const char16_t* message;
    } amounts[] = {{26, u"초기미수금이 잘못 되었습니다."}, {28, u"할부매출액/기간이 잘못 되었습니다."}};
    for (const auto& a : amounts) {
        QString& text = f.box(a.n);
        std::optional<qint64> value = text.trimmed().isEmpty() ? std::optional<qint64>(0) : tidyAmount(text);
        // Both go to columns of their own: the receivable to pay_nonpayment, the total to pay_agreement.
        const shared::NumberColumn& column =
            a.n == 26 ? shared::columns::kPayNonpayment : shared::columns::kPayAgreement;
        if (!value || *value < 0 || !column.fits(*value))
            return refuse(QString::fromUtf16(a.message), a.n);
        text = QString::number(*value);
    }

    // 4. The scheduled amount.
    const bool withoutItems = s.ProgramOptions[6] == 1;
    QString& scheduledText = f.box(27);
    const std::optional<qint64> scheduled = tidyAmount(scheduledText);
    if (scheduledText.isEmpty()) {
        return refuse(withoutItems ? u"매출예정액이 잘못 되었습니다."_s
                                   : u"품목을 추가하시고 매출예정액을 0원으로 변경 하십시오."_s,
                      27);
    }
    if (!scheduled || !shared::columns::kPayMonthDefault.fits(*scheduled))
        return refuse(u"매출예정액이 잘못 되었습니다."_s, 27);
    if (*scheduled < 0)
        return refuse(u"매출예정액이 잘못 되었습니다.\r\n\r\n0원 이하 금액은 등록할 수 없습니다."_s, 27);
    scheduledText = QString::number(*scheduled);
    if (withoutItems) {
        const QString name = cardMember ? f.combo(17).text : f.combo(9).text;
        f.items = {ItemRow{name, QString(), scheduledText, u"1"_s, scheduledText}};
    }

    // 5, 6. The days.
    const auto dayOk = [](const QString& text) {
        const std::optional<int64_t> day = wholePart(text);
        return day && shared::columns::kPayDay.fits(*day);
    };
    if (!dayOk(f.combo(7).text))
        return refuse(u"매출예정일을 입력 하십시오."_s, kCombo(7));
    if (!dayOk(f.combo(8).text))
        return refuse(u"이체예정일을 입력 하십시오."_s, kCombo(8));

    // 7. The e-mail address.
    if (!f.box(12).isEmpty()) {
        const int16_t mail = shared::CheckEmailAddress(messages, f.box(12));
        if (mail == shared::EmailMalformed)
            return refuse(u"잘못된 이메일 형식 입니다."_s, 12);
        if (mail == shared::EmailRefused)
            return out;
    }

    // 8. The account, card or telephone number.
    f.box(23) = cleanNumberText(f.box(23));
    if (!f.box(23).isEmpty() && !shared::IsDigits(f.box(23)))
        return refuse(cardMember ? u"신용카드번호는 숫자만 사용가능합니다."_s : u"계좌번호는 숫자만 사용가능합니다."_s,
                      23);

    // 9. The resident or corporate number keeps its hyphens.
    if (!f.box(7).isEmpty() && !shared::IsDigits(QString(f.box(7)).remove(u'-')))
        return refuse(u"주민/법인번호는 숫자와 '-' 만 사용가능합니다."_s, 7);

    // 10. The holder name.
    f.box(25) = withoutBreaks(f.box(25).trimmed());

    // 11. The holder number or the card's expiry.
    f.box(24) = cleanNumberText(f.box(24));
    if (const QString& v = f.box(24); !v.isEmpty()) {
        if (!shared::IsDigits(v))
            return refuse(
                cardMember ? u"유효년월은 숫자만 사용가능합니다."_s : u"예금주번호는 숫자만 사용가능합니다."_s, 24);
        const QString loadedStatus = card.tags[17].trimmed();
        if (method == kMethodCms && (loadedStatus == u"0"_s || loadedStatus == u"2"_s) && v.size() > 10)
            return refuse(u"예금주번호는 [생년월일] 6자리 또는 [사업자번호] 만 사용가능합니다."_s, 24);
        if (cardMember) {
            const int month = v.mid(2).toInt();
            if (v.size() != 4 || !shared::IsDigits(v) || month < 1 || month > 12)
                return refuse(u"유효년월은 년월(YYMM) 순서로 입력해야 합니다."_s, 24);
            if (context.clock().pcNow().toString(u"yyMM"_s) > v
                && !messages.ask(u"만료된 유효년월입니다.\r\n\r\n입력하신 정보가 맞습니까?"_s)) {
                out.focus = 24;
                return out;
            }
        }
    }

    // 12. The business number keeps its hyphens.
    if (!f.box(4).isEmpty() && !shared::IsDigits(QString(f.box(4)).remove(u'-')))
        return refuse(u"사업자번호는 숫자와 '-' 만 사용가능합니다."_s, 4);

    // 13. The loaded total, the start month and the month limit.
    if (card.tags[28].isEmpty())
        card.tags[28] = u"0"_s;
    out.startMonth = startMonthText(f);
    if (isBlank(f.monthLimit))
        f.monthLimit = u"0"_s;
    else if (const std::optional<int64_t> limit = wholePart(f.monthLimit);
             !limit || *limit < 0 || !shared::columns::kMonthMax.fits(*limit))
        return refuse(u"월청구제한이 잘못 되었습니다."_s, kNoField);
    else
        f.monthLimit = QString::number(*limit);

    // 14. The sales kind.
    const qint64 total = whole(f.box(28));
    switch (f.combo(5).position) {
    case SalesMonthly:
    case SalesOccasional:
        f.box(28) = u"0"_s;
        break;
    case SalesInstalment: {
        if (total < 1000)
            return refuse(u"수납구분이 할부매출인경우 할부매출금액은 1000원 이상이어야 합니다."_s, 28);
        if (total != whole(card.tags[28]) && whole(f.box(26)) + whole(QString(f.box(21)).remove(u',')) > total)
            return refuse(u"할부액이 미수금+할부납부총액보다 적습니다."_s, 28);
        // A member that becomes an instalment member owes its receivable plus the total (pay_agreement).
        if (whole(card.comboTags[5]) != kDivideInstalment
            && !shared::columns::kPayAgreement.fits(whole(f.box(26)) + total))
            return refuse(u"할부매출액/기간이 잘못 되었습니다."_s, 28);
        // A grid without a first amount has none to equal the scheduled amount.
        const std::optional<int64_t> first =
            f.items.isEmpty() ? std::nullopt : wholePart(QString(f.items.first().amount).remove(u','));
        if (!first || *first != *scheduled)
            return refuse(u"수납구분이 할부매출인경우 품목은 하나만 선택가능합니다."_s, 8);
        break;
    }
    case SalesPeriod: {
        const std::optional<QDate> last =
            total >= 1 ? periodLastMonth(f.combo(14).code, f.combo(15).code, total) : std::nullopt;
        if (!last)
            return refuse(u"할부매출 기간(개월수)을 입력 하십시요."_s, 28);
        out.periodEnd = last->toString(u"yy-MM"_s);
        break;
    }
    default:
        break;
    }

    // Checks by settle method.
    const QString loadedStatus = card.tags[17].trimmed();
    if (method == kMethodCms) {
        const int bank = f.bankCode();
        if (f.combo(6).position <= 0)
            return refuse(u"CMS출금인경우 거래은행은 반드시 선택해야 합니다."_s, kCombo(6));
        if (f.box(23).isEmpty())
            return refuse(u"CMS출금인경우 계좌번호는 필수 입력 사항입니다."_s, 23);
        static const QStringList kRegistered{u"1"_s, u"3"_s, u"6"_s, u"7"_s, u"8"_s, u"12"_s};
        if (s.TransferMode == u"1"_s && !kRegistered.contains(loadedStatus)) {
            const QString account = f.box(23).trimmed();
            if (bank == 7 || bank == 30) {
                const QString kind = shared::SuhyupAccountKind(account);
                if (kind == u"7"_s && bank != 7)
                    return refuse(u"입력하신 계좌는 거래은행을 [수협은행]으로 등록하셔야 합니다."_s, kCombo(6));
                if (kind == u"30"_s && bank != 30)
                    return refuse(u"입력하신 계좌는 거래은행을 [수협중앙회]로 등록하셔야 합니다."_s, kCombo(6));
            } else if (bank == 11 || bank == 12) {
                const QString kind = shared::NonghyupAccountKind(account);
                if (kind == u"11"_s && bank != 11)
                    return refuse(u"입력하신 계좌는 거래은행을 [농협은행]로 등록하셔야 합니다."_s, kCombo(6));
                if (kind == u"12"_s && bank != 12)
                    return refuse(u"입력하신 계좌는 거래은행을 [농협중앙회]로 등록하셔야 합니다."_s, kCombo(6));
                if (kind == u"처리불가"_s)
                    return refuse(
                        u"입력한 계좌번호가 농협(은행,중앙회)계좌구분체계에 맞지 않아 확인에 실패하였습니다."_s,
                        kCombo(6));
            }
        }
        if (loadedStatus == u"0"_s || loadedStatus == u"2"_s) {
            const QString three = QString::number(bank).rightJustified(3, u'0').right(3);
            if (s.TransferMode == u"1"_s) {
                const QString label = shared::MergedBankLabel(three);
                if (label != three)
                    return refuse(u"은행대표코드로 등록해주시기 바랍니다.\r\n\r\n이용가능 은행(은행대표코드) : "_s
                                      + label,
                                  kCombo(6));
            } else if (s.TransferMode == u"2"_s && bank == 21) {
                return refuse(u"은행대표코드로 등록해주시기 바랍니다.\r\n\r\n이용가능 은행(은행대표코드) : 신한(026)"_s,
                              kCombo(6));
            }
        }
        if (f.box(24).isEmpty())
            return refuse(u"CMS출금인경우 예금주번호는 필수 입력 사항입니다."_s, 24);
        if (s.TransferMode == u"2"_s) {
            f.box(31) = cleanNumberText(QString(f.box(31)).remove(u' '));
            const bool phoneKind = card.tags[36].trimmed() == u"1"_s;
            if (s.AccountPhoneUse && f.box(31).isEmpty() && phoneKind)
                return refuse(u"CMS결제시 계좌주휴대폰은 필수 입력 사항입니다."_s, 31);
            if (!f.box(31).isEmpty() && !shared::IsDigits(f.box(31)) && phoneKind)
                return refuse(u"계좌주휴대폰은 숫자만 사용가능합니다."_s, 31);
            if (card.tags[36].trimmed().isEmpty() || card.tags[36].trimmed() == u"0"_s)
                card.tags[36] = u"1"_s;
        }
        if (f.box(24).size() == 10 && s.CashReceiptUse == u"1"_s) {
            messages.show(u"현금영수증 일괄발행시\r\n예금주번호가 사업자 번호인 경우\r\n"
                          u"영수처리방식을 현금영수증으로 선택하지 않아도\r\n사업자번호로 자동발행됩니다."_s);
        }
        const MemberVerdict cashReceipt =
            checkCashReceiptInfo(s, f, 16, [&messages](MemberQuestion, const QString& question) {
                return std::optional<bool>(messages.ask(question));
            });
        if (cashReceipt.kind != MemberVerdict::Kind::Passed)
            return refuse(cashReceipt.text, cashReceipt.field);
        if (card.evidenceCaption == u"미설정"_s && s.AgreementFilesEnabled && f.combo(0).code.trimmed() == u"1"_s
            && (loadedStatus == u"0"_s || loadedStatus == u"2"_s)
            && !messages.ask(
                u"출금동의자료 설정을 하지 않았습니다.\r\n\r\n"
                u"※ 동의자료설정 상태값이 미설정이고 CMS상태가 신규인 고객은\r\n신규신청되지 않습니다.\r\n\r\n"
                u"이대로 변경 하시겠습니까?"_s)) {
            return out;
        }
    } else if (method == kMethodGiro) {
        f.giroNo = giroNumberText(f.giroNo);
        if (!shared::IsDigits(f.giroNo) || f.giroNo == u"0"_s)
            return refuse(u"잘못된 OCR지로 고객조회번호 입니다."_s, kGiroNoField);
        if (f.giroNo != giroNumberText(card.giroTag)) {
            if (giroInUse(context.db(), f.giroNo)) {
                messages.show(u"이미 사용중인 고객조회번호 입니다. "_s);
                return out;
            }
        }
    } else if (method == kMethodPhone) {
        if (const MemberVerdict phone = checkPhoneBill(f); phone.kind != MemberVerdict::Kind::Passed)
            return refuse(phone.text, phone.field);
    } else if (cardMember) {
        if (f.box(23).isEmpty())
            return refuse(u"신용카드결제인경우 카드번호는 필수 입력 사항입니다."_s, 23);
        if (f.box(24).isEmpty())
            return refuse(u"신용카드결제인경우 유효년월은 필수 입력 사항입니다."_s, 24);
        if (isBlank(f.box(31)))
            return refuse(u"신용카드결제인경우 카드주휴대폰은 필수 입력 사항입니다."_s, 31);
        f.box(31) = cleanNumberText(QString(f.box(31)).remove(u' '));
        if (!shared::IsDigits(f.box(31)))
            return refuse(u"카드주휴대폰은 숫자만 사용가능합니다."_s, 31);
        if (f.box(31).size() < 10 || f.box(31).size() > 12)
            return refuse(u"카드주휴대폰 자릿수 오류입니다."_s, 31);
        if (const MemberVerdict receipt = checkCardReceipt(s, f); receipt.kind != MemberVerdict::Kind::Passed)
            return refuse(receipt.text, receipt.field);
    }

    // The columns' widths (the connection is strict).
    if (const MemberVerdict wide = checkColumnWidths(f); wide.kind != MemberVerdict::Kind::Passed)
        return refuse(wide.text, wide.field);

    out.passed = true;
    return out;
}

} // namespace velto::members
