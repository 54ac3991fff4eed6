#include "members/registration/RegistrationCheck.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/BankClassifiers.h"
#include "shared/ByteString.h"
#include "shared/FormHelpers.h"
#include "shared/NumberColumns.h"
#include "members/registration/CashReceiptCheck.h"

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

using Kind = MemberVerdict::Kind;
constexpr int kCombo(int n)
{
    return kComboField + n;
}

MemberVerdict refuse(const QString& text, int field)
{
    MemberVerdict v;
    v.kind = Kind::Refused;
    v.text = text;
    v.field = field;
    return v;
}

MemberVerdict box(const QString& text, int field = kNoField)
{
    MemberVerdict v;
    v.kind = Kind::Box;
    v.text = text;
    v.field = field;
    return v;
}

MemberVerdict ask(MemberQuestion question, const QString& text, int field, bool endsOnNo = true)
{
    MemberVerdict v;
    v.kind = Kind::Asked;
    v.question = question;
    v.text = text;
    v.field = field;
    v.endsOnNo = endsOnNo;
    return v;
}

// askSame's question.
QString sameText(const QString& text)
{
    return u"동일한 "_s + text + u" 무시하고 등록하시겠습니까?"_s;
}

// Answers CheckEmailAddress's question from the answers given so far and
// keeps the question when it has none.
class AnswerSink final : public platform::MessageSink
{
public:
    explicit AnswerSink(std::optional<bool> answer) : m_answer(answer) {}
    platform::Answer show(const QString&, const QString& text, platform::Buttons, platform::Icon) override
    {
        m_asked = text;
        return m_answer.value_or(false) ? platform::Answer::Yes : platform::Answer::No;
    }
    QString asked() const { return m_asked; }

private:
    std::optional<bool> m_answer;
    QString m_asked;
};

std::optional<bool> answerOf(const MemberForm& form, MemberQuestion q)
{
    const auto it = form.answers.constFind(q);
    if (it == form.answers.constEnd())
        return std::nullopt;
    return *it;
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

qint64 countMembers(core::Database& db, const QString& column, const QString& value)
{
    // An empty key never matches.
    if (value.isEmpty())
        return 0;
    return db
        .QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase()
                        + u".member_user WHERE `remove` <> '4' AND "_s + column + u" = ?"_s,
                    {value})
        .toLongLong();
}

// The columns a typed text goes to, with their widths: a value that does not
// fit is refused with the field named (the connection is strict).
struct ColumnWidth
{
    int field;
    const char16_t* caption;
    int width;
};
constexpr ColumnWidth kWidths[] = {
    {8, u"고객명", 32},        {9, u"전화", 14},          {10, u"팩스", 14},      {11, u"휴대폰", 14},
    {12, u"이메일", 30},       {31, u"계좌주휴대폰", 16}, {23, u"계좌번호", 16},  {25, u"예금주명", 32},
    {24, u"예금주번호", 16},   {32, u"영수발행정보", 20}, {1, u"외부참조키", 32}, {103, u"담당자", 32},
    {111, u"관리 (A)", 32},    {112, u"관리 (B)", 32},    {113, u"관리 (C)", 32}, {18, u"관리 (D)", 32},
    {19, u"관리 (E)", 32},     {20, u"관리 (F)", 32},     {16, u"비고", 255},     {2, u"상호", 32},
    {3, u"대표자", 32},        {4, u"사업자번호", 20},    {5, u"업태", 60},       {6, u"업종", 60},
    {7, u"주민/법인번호", 16}, {13, u"우편번호", 7},      {14, u"주소", 60},      {15, u"상세주소", 60},
};

// The whole part of an amount box: empty is "0"; nothing when it is not a number.
std::optional<qint64> amountOf(QString& text)
{
    if (text.isEmpty())
        text = u"0"_s;
    const std::optional<int64_t> whole = wholePart(text);
    if (whole)
        text = QString::number(*whole);
    return whole;
}

} // namespace

bool MemberForm::evidenceComplete() const
{
    return evidenceChosen && evidenceDate.isValid() && !evidencePath.isEmpty() && evidenceKind > 0
           && !evidenceExt.isEmpty();
}

int MemberForm::method() const
{
    return combo(4).code.toInt();
}

int MemberForm::bankCode() const
{
    return combo(6).code.toInt();
}

QString cleanNumberText(const QString& text)
{
    QString t = text;
    for (const QChar c : {u'.', u',', u'-', u'/', u'\t', u'\r', u'\n'})
        t.remove(c);
    return t.trimmed();
}

QString withoutBreaks(const QString& text)
{
    QString t = text;
    for (const QChar c : {u'\t', u'\r', u'\n'})
        t.remove(c);
    return t;
}

QString startMonthText(const MemberForm& form)
{
    return form.combo(14).code + u"-"_s + form.combo(15).code.rightJustified(2, u'0');
}

std::optional<QDate> periodLastMonth(const QString& startYear, const QString& startMonth, qint64 count)
{
    bool yearOk = false;
    bool monthOk = false;
    const int year = startYear.toInt(&yearOk);
    const int month = startMonth.toInt(&monthOk);
    if (!yearOk || !monthOk || month < 1 || month > 12 || count < 1 || count > 100000)
        return std::nullopt;
    return QDate(year, month, 1).addMonths(static_cast<int>(count - 1));
}

MemberVerdict validate(core::Database& db, const core::Clock& pcClock, MemberForm& form)
{
    const core::SessionState& s = db.session();
    const bool withoutItems = s.ProgramOptions[6] == 1;
    const int method = form.method();
    const bool card = method == kMethodCard;

    // 2. The customer name.
    form.box(8) = form.box(8).trimmed();
    if (form.box(8).isEmpty())
        return refuse(u"고객명은 필수 입력 사항입니다."_s, 8);

    // 3. The opening receivable: a negative one would leave a receivable
    // with no posting behind it.
    const std::optional<qint64> receivable = amountOf(form.box(26));
    if (!receivable || *receivable < 0)
        return refuse(u"초기미수금이 잘못 되었습니다."_s, 26);

    // 4. The instalment total or months.
    std::optional<qint64> agreement = amountOf(form.box(28));
    if (!agreement || !shared::columns::kPayAgreement.fits(*agreement))
        return refuse(u"할부매출액/기간이 잘못 되었습니다."_s, 28);

    // 5. The scheduled amount.
    form.box(27) = cleanNumberText(form.box(27));
    if (form.box(27).isEmpty()) {
        return refuse(withoutItems ? u"매출예정액이 잘못 되었습니다."_s
                                   : u"품목을 추가하시고 매출예정액을 0원으로 변경 하십시오."_s,
                      27);
    }
    const std::optional<int64_t> scheduled = wholePart(form.box(27));
    if (!scheduled || !shared::columns::kPayMonthDefault.fits(*scheduled))
        return refuse(u"매출예정액이 잘못 되었습니다."_s, 27);
    form.box(27) = QString::number(*scheduled);

    // 6. A client without items bills the scheduled amount as one item.
    if (withoutItems) {
        const QString name = card ? form.combo(17).text : form.combo(9).text;
        form.items = {ItemRow{name, QString(), form.box(27), u"1"_s, form.box(27)}};
    }

    // 7, 8. The two days.
    const auto dayOk = [](const QString& text) {
        const std::optional<int64_t> day = wholePart(text);
        return day && *day >= 0 && shared::columns::kPayDay.fits(*day);
    };
    if (!dayOk(form.combo(8).text))
        return refuse(u"이체예정일을 입력 하십시오."_s, kCombo(8));
    if (!dayOk(form.combo(7).text))
        return refuse(u"매출예정일을 입력 하십시오."_s, kCombo(7));

    // 9. The e-mail address.
    if (!form.box(12).isEmpty()) {
        AnswerSink sink(answerOf(form, MemberQuestion::EmailSpecialCharacters));
        const int16_t result = shared::CheckEmailAddress(platform::MessageBox(sink), form.box(12));
        if (!sink.asked().isEmpty() && !answerOf(form, MemberQuestion::EmailSpecialCharacters))
            return ask(MemberQuestion::EmailSpecialCharacters, sink.asked(), kNoField);
        if (result == shared::EmailMalformed)
            return refuse(u"잘못된 이메일 형식 입니다."_s, 12);
    }

    // 10. The account, card or telephone number: digits only.
    form.box(23) = cleanNumberText(form.box(23));
    if (!form.box(23).isEmpty() && !shared::IsDigits(form.box(23))) {
        return refuse(card ? u"카드번호는 숫자만 사용가능합니다."_s : u"계좌번호는 숫자만 사용가능합니다."_s, 23);
    }

    // 11. The resident or corporate number: digits and "-".
    if (!form.box(7).isEmpty() && !shared::IsDigits(QString(form.box(7)).remove(u'-')))
        return refuse(u"주민/법인번호는 숫자와 '-' 만 사용가능합니다."_s, 7);

    // 12. The holder name.
    form.box(25) = withoutBreaks(form.box(25).trimmed());

    // 13. The holder number or the card validity.
    form.box(24) = cleanNumberText(form.box(24));
    if (!form.box(24).isEmpty()) {
        const QString& v = form.box(24);
        if (!shared::IsDigits(v)) {
            return refuse(card ? u"유효년월은 숫자만 사용가능합니다."_s : u"예금주번호는 숫자만 사용가능합니다."_s, 24);
        }
        if (method == kMethodCms && v.size() > 10)
            return refuse(u"예금주번호는 [생년월일] 또는 [사업자번호] 만 사용가능합니다."_s, 24);
        if (card) {
            const int month = v.mid(2).toInt();
            if (v.size() != 4 || month < 1 || month > 12)
                return refuse(u"유효년월은 년월(YYMM) 순서로 입력해야 합니다."_s, 24);
            const QString now = pcClock.pcNow().toString(u"yyMM"_s);
            if (v < now && !answerOf(form, MemberQuestion::ExpiredCardValidity)) {
                return ask(MemberQuestion::ExpiredCardValidity,
                           u"만료된 유효년월입니다.\r\n\r\n입력하신 정보가 맞습니까?"_s, 24);
            }
        }
    }

    // 14. The business number: digits and "-".
    if (!form.box(4).isEmpty() && !shared::IsDigits(QString(form.box(4)).remove(u'-')))
        return refuse(u"사업자번호는 숫자와 '-' 만 사용가능합니다."_s, 4);

    // 15. A bank chosen for a virtual account picked in lookup mode.
    if (form.virtualListEnabled && form.virtualBankPosition > 0 && s.VirtualAccountUse && isBlank(form.virtualAccount))
        return box(u"가상계좌 번호를 선택 하십시오."_s);

    // 17. The sales kind.
    switch (form.combo(5).position) {
    case SalesMonthly:
    case SalesOccasional:
        form.box(28) = u"0"_s;
        agreement = 0;
        break;
    case SalesInstalment: {
        if (*receivable > 0)
            return refuse(u"할부매출인 경우 초기미수금을 등록 하실수 없습니다."_s, 26);
        if (*agreement < 1000)
            return refuse(u"수납구분이 할부매출인경우 할부매출금액은 1000원 이상이어야 합니다."_s, 28);
        if (*scheduled + *receivable > *agreement) {
            return refuse(u"할부매출금액은 납부해야할 월납입액×개월수입니다.\r\n\r\n"
                          u"-할부매출금액은 월납입액(초기미수포함)보다 크거나 같아야 합니다. "_s,
                          28);
        }
        const std::optional<int64_t> first = form.items.isEmpty() ? std::nullopt : wholePart(form.items.first().amount);
        if (first.value_or(0) != *scheduled)
            return refuse(u"매출구분이 할부매출인경우 품목은 하나만 선택가능합니다."_s, 8);
        break;
    }
    case SalesPeriod:
        if (*agreement < 1)
            return refuse(u"할부매출 기간(개월수)을 입력 하십시요."_s, 28);
        break;
    default:
        break;
    }

    // 18. The collection method's own fields.
    if (method == kMethodCard) {
        if (form.box(23).isEmpty())
            return refuse(u"신용카드결제인경우 카드번호는 필수 입력 사항입니다."_s, 23);
        if (form.box(24).isEmpty())
            return refuse(u"신용카드결제인경우 유효년월은 필수 입력 사항입니다."_s, 24);
        if (isBlank(form.box(31)))
            return refuse(u"신용카드결제인경우 카드주휴대폰은 필수 입력 사항입니다."_s, 31);
        form.box(31) = cleanNumberText(QString(form.box(31)).remove(u' '));
        if (!shared::IsDigits(form.box(31)))
            return refuse(u"카드주휴대폰은 숫자만 사용가능합니다."_s, 31);
        if (!answerOf(form, MemberQuestion::DuplicateCardNumber)) {
            if (const qint64 n = countMembers(db, u"account_no"_s, form.box(23)); n > 0) {
                return ask(MemberQuestion::DuplicateCardNumber,
                           sameText(u"카드번호가 "_s + QString::number(n) + u"건 등록 되어 있습니다."_s), 23);
            }
        }
        if (!answerOf(form, MemberQuestion::DuplicateCardPhone)) {
            if (const qint64 n = countMembers(db, u"certificate_number"_s, form.box(31)); n > 0) {
                return ask(MemberQuestion::DuplicateCardPhone,
                           sameText(u"카드주휴대폰이 "_s + QString::number(n)
                                    + u"건 등록 되어 있습니다.\r\n중복으로 최대 2건 등록 가능합니다."_s),
                           31);
            }
        }
        if (MemberVerdict receipt = checkCardReceipt(s, form); receipt.kind != Kind::Passed)
            return receipt;
    } else if (method == kMethodPhone) {
        if (MemberVerdict phone = checkPhoneBill(form); phone.kind != Kind::Passed)
            return phone;
    } else if (method == kMethodGiro) {
        form.giroNo = giroNumberText(form.giroNo);
        if (!shared::IsDigits(form.giroNo))
            return box(u"잘못된 OCR지로 고객조회번호 입니다."_s, kGiroNoField);
        if (giroInUse(db, form.giroNo))
            return box(u"이미 사용중인 고객조회번호 입니다. "_s);
    } else if (method == kMethodCms) {
        const int bank = form.bankCode();
        if (form.combo(6).position <= 0)
            return refuse(u"CMS출금인경우 거래은행은 반드시 선택해야 합니다."_s, kCombo(6));
        if (form.box(23).isEmpty())
            return refuse(u"CMS출금인경우 계좌번호는 필수 입력 사항입니다."_s, 23);
        if (s.TransferMode == u"1"_s) {
            const QString account = form.box(23).trimmed();
            if (bank == 7 || bank == 30) {
                const QString kind = shared::SuhyupAccountKind(account);
                if (kind == u"7"_s && bank != 7)
                    return refuse(u"입력하신 계좌는 거래은행을 [수협은행]으로 등록하셔야 합니다."_s, kCombo(6));
                if (kind == u"30"_s && bank != 30)
                    return refuse(u"입력하신 계좌는 거래은행을 [수협중앙회]로 등록하셔야 합니다."_s, kCombo(6));
            }
            if (bank == 11 || bank == 12) {
                const QString kind = shared::NonghyupAccountKind(account);
                if (kind == u"11"_s && bank != 11)
                    return refuse(u"입력하신 계좌는 거래은행을 [농협은행]으로 등록하셔야 합니다."_s, kCombo(6));
                if (kind == u"12"_s && bank != 12)
                    return refuse(u"입력하신 계좌는 거래은행을 [농협중앙회]로 등록하셔야 합니다."_s, kCombo(6));
                if (kind == u"처리불가"_s) {
                    return refuse(
                        u"입력한 계좌번호가 농협(은행,중앙회)계좌구분체계에 맞지 않아 확인에 실패하였습니다."_s,
                        kCombo(6));
                }
            }
            const QString three = QString::number(bank).rightJustified(3, u'0');
            const QString label = shared::MergedBankLabel(three);
            if (label != three) {
                return box(u"은행대표코드로 등록해주시기 바랍니다.\r\n\r\n이용가능 은행(은행대표코드) : "_s + label);
            }
        }
        if (s.TransferMode == u"2"_s && bank == 21) {
            return box(u"은행대표코드로 등록해주시기 바랍니다.\r\n\r\n이용가능 은행(은행대표코드) : 신한(026)"_s);
        }
        if (form.box(24).isEmpty())
            return refuse(u"CMS출금인경우 예금주번호는 필수 입력 사항입니다."_s, 24);
        if (!answerOf(form, MemberQuestion::DuplicateAccount)) {
            if (const qint64 n = countMembers(db, u"account_no"_s, form.box(23)); n > 0) {
                return ask(MemberQuestion::DuplicateAccount,
                           sameText(u"계좌번호가 "_s + QString::number(n) + u"건 등록 되어 있습니다."_s), 23);
            }
        }
        if (!answerOf(form, MemberQuestion::DuplicateHolderNumber)) {
            if (const qint64 n = countMembers(db, u"account_jumin"_s, form.box(24)); n > 0) {
                return ask(MemberQuestion::DuplicateHolderNumber,
                           sameText(u"예금주번호가 "_s + QString::number(n) + u"건 등록 되어 있습니다."_s), 24);
            }
        }
        if (s.TransferMode == u"2"_s) {
            form.box(31) = cleanNumberText(QString(form.box(31)).remove(u' '));
            if (form.box(31).isEmpty() && s.AccountPhoneUse)
                return refuse(u"CMS결제시 계좌주휴대폰은 필수 입력 사항입니다."_s, 31);
            if (!form.box(31).isEmpty() && !shared::IsDigits(form.box(31)))
                return refuse(u"계좌주휴대폰은 숫자만 사용가능합니다."_s, 31);
        }
        const MemberVerdict cashReceipt = checkCashReceiptInfo(
            s, form, 17, [&form](MemberQuestion question, const QString&) { return answerOf(form, question); });
        if (cashReceipt.kind != Kind::Passed)
            return cashReceipt;
        if (s.AgreementFilesEnabled && !form.evidenceChosen && !answerOf(form, MemberQuestion::NoEvidence)) {
            return ask(MemberQuestion::NoEvidence,
                       u"출금동의자료 설정을 하지 않았습니다.\r\n\r\n"
                       u"※ 동의자료설정 없이 신규등록하는 경우 신규신청되지 않습니다.\r\n\r\n"
                       u"이대로 신규등록 하시겠습니까?"_s,
                       kNoField);
        }
    }

    // 19. The month limit.
    const std::optional<int64_t> limit = wholePart(form.monthLimit);
    if (!limit || *limit < 0 || !shared::columns::kMonthMax.fits(*limit))
        form.monthLimit = u"0"_s;

    // The columns' widths.
    if (MemberVerdict wide = checkColumnWidths(form); wide.kind != Kind::Passed)
        return wide;

    MemberVerdict passed;
    // 20. A donation receipt wants the resident or corporate number.
    if (form.combo(10).text == u"기부금영수증"_s && isBlank(form.box(7))) {
        passed.notice = u"기부금영수증 발행시 필요한\r\n[주민/법인번호]가 비어있습니다.\r\n\r\n"
                        u"발행 시 누락될 수 있으니 입력해주시기 바랍니다."_s;
        passed.noticeField = 7;
    }
    return passed;
}

MemberVerdict checkCardReceipt(const core::SessionState& s, MemberForm& form)
{
    form.box(32) = withoutBreaks(form.box(32));
    if (form.combo(10).code != s.ReceiptCode || s.ReceiptCode.isEmpty())
        return {};
    if (isBlank(form.box(12)))
        return refuse(u"영수처리방식이 영수증인 경우 이메일은 필수 입력 사항입니다."_s, 12);
    if (isBlank(form.box(32)))
        return refuse(u"카드결제시 영수처리방식이 영수증인 경우\r\n영수증상품명은 필수 입력 사항입니다."_s, 32);
    if (shared::ByteLength(form.box(32)) > 30) {
        return refuse(u"영수증상품명 자릿수 오류입니다.\r\n\r\n"
                      u"영수증상품명은 최대 30Byte(영문 30자리, 한글 15자리) 까지\r\n입력할 수 있습니다."_s,
                      32);
    }
    return {};
}

MemberVerdict checkPhoneBill(const MemberForm& form)
{
    if (form.combo(6).position <= 0)
        return refuse(u"전화결제인경우 결제통신사는 반드시 선택해야 합니다."_s, kCombo(6));
    if (form.box(23).isEmpty())
        return refuse(u"전화결제인경우 전화번호는 필수 입력 사항입니다."_s, 23);
    if (form.box(25).isEmpty())
        return refuse(u"전화결제인경우 명의자 성명은 필수 입력 사항입니다."_s, 25);
    if (form.box(24).isEmpty())
        return refuse(u"전화결제인경우 명의자 주민등록번호는 필수 입력 사항입니다."_s, 24);
    return {};
}

MemberVerdict checkColumnWidths(const MemberForm& form)
{
    const bool card = form.method() == kMethodCard;
    for (const ColumnWidth& w : kWidths) {
        const QString& value = w.field > kComboField ? form.combo(w.field - kComboField).text : form.box(w.field);
        if (value.size() <= w.width)
            continue;
        const QString caption = w.field == 31 && card ? u"카드주휴대폰"_s : QString::fromUtf16(w.caption);
        return refuse(columnWidthText(caption, w.width), w.field);
    }
    if (form.method() == kMethodGiro && form.giroNo.size() > 32)
        return box(columnWidthText(u"고객조회번호"_s, 32), kGiroNoField);
    for (const ItemRow& item : form.items) {
        if (item.name.size() > 60)
            return refuse(columnWidthText(u"품목명"_s, 60), 8);
        if (item.spec.size() > 30)
            return refuse(columnWidthText(u"규격"_s, 30), 8);
        if (const std::optional<QString> overflow = itemRowOverflow(item))
            return refuse(*overflow, 8);
    }
    return {};
}

QString giroNumberText(const QString& text)
{
    QString digits = text.trimmed();
    if (!shared::IsDigits(digits))
        return digits;
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits;
}

bool giroInUse(core::Database& db, const QString& giroNo)
{
    // Compared as digit strings without their leading zeros: a cast to a
    // number would compare 17 digits and more through floating point.
    return db.QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase()
                             + u".member_user WHERE settle_accounts = '3' AND `remove` <> '4' AND "
                               u"account_name REGEXP '^[0-9]+$' AND "
                               u"IF(TRIM(LEADING '0' FROM account_name) = '', '0', "
                               u"TRIM(LEADING '0' FROM account_name)) = ?"_s,
                         {giroNo})
               .toLongLong()
           > 0;
}

QString columnWidthText(const QString& caption, int width)
{
    return caption + u"은(는) "_s + QString::number(width) + u"자까지 입력할 수 있습니다."_s;
}

MemberVerdict checkMember(core::AppContext& context, MemberForm& form)
{
    // Every question is answered once, so the loop ends.
    for (;;) {
        MemberVerdict verdict = validate(context.db(), context.clock(), form);
        if (verdict.kind != Kind::Asked)
            return verdict;
        const bool yes = context.messages().ask(verdict.text);
        form.answers.insert(*verdict.question, yes);
        if (!yes && verdict.endsOnNo)
            return verdict;
    }
}

} // namespace velto::members
