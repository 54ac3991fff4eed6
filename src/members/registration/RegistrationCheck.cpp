/*
 * Checks a member field set before it is registered, cleaning some of its texts in place, and
 * reports the first obstacle as a MemberVerdict. validate runs the steps in a fixed order: general
 * fields first, then the rules of the collection method, then the column widths, because later
 * steps compare and measure what earlier ones cleaned. It shows nothing itself: a step that needs
 * the user returns an Asked verdict. checkMember puts that question, stores the answer in the form
 * and runs validate from the top, where the stored answer lets the step go past. An empty verdict
 * means passed.
 */
#include "members/registration/RegistrationCheck.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/ColumnLimit.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/BankClassifiers.h"
#include "shared/ByteString.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/NumberColumns.h"
#include "members/registration/CashReceiptCheck.h"

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

using Kind = MemberVerdict::Kind;
// Gives a list its field number, so one int can name a text box or a list: the bank list, position
// 6, becomes 106. checkColumnWidths subtracts kComboField again to reach the list.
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

// Unlike refuse, the field may be left out, for a message that no numbered control belongs to,
// such as the virtual account.
MemberVerdict box(const QString& text, int field = kNoField)
{
    MemberVerdict v;
    v.kind = Kind::Box;
    v.text = text;
    v.field = field;
    return v;
}

// The question must be set along with the text, because checkMember files the user's answer under
// it. With endsOnNo left true, a No stops the registration.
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
    // No value means the question is still open; show then replies No for the time being, and
    // checkEmail asks the user instead of using the result.
    explicit AnswerSink(std::optional<bool> answer) : m_answer(answer) {}
    platform::Answer show(const QString&, const QString& text, platform::Buttons, platform::Icon) override
    {
        // Keeping the text is the sign that the question came up at all; asked() stays empty
        // otherwise.
        m_asked = text;
        return m_answer.value_or(false) ? platform::Answer::Yes : platform::Answer::No;
    }
    QString asked() const { return m_asked; }

private:
    std::optional<bool> m_answer;
    QString m_asked;
};

// Keeps "not answered yet" apart from a No: nullopt means the question is still to be put, false
// that the user declined.
std::optional<bool> answerOf(const MemberForm& form, MemberQuestion q)
{
    const auto it = form.answers.constFind(q);
    if (it == form.answers.constEnd())
        return std::nullopt;
    return *it;
}

// Counts white space alone as blank, where a plain isEmpty() would let it pass as a value.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Counts the members, deleted ones left out, whose column equals the value exactly. The value is
// bound, but the column name becomes part of the statement text, so callers pass fixed names.
// Exact comparison is also why the number has to be cleaned before it gets here.
qint64 countMembers(core::Database& db, const QString& column, const QString& value)
{
    // An empty key never matches.
    if (value.isEmpty())
        return 0;
    return db
        .QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase() + u".member_user WHERE `remove` <> "_s
                        + shared::sqlCode(shared::MemberState::Deleted) + u" AND "_s + column + u" = ?"_s,
                    {value})
        .toLongLong();
}

// The columns a typed text goes to, with their widths: a value that does not
// fit is refused with the field named (the connection is strict).
struct ColumnWidth
{
    // A text box index, or a list's number made by kCombo.
    int field;
    const char16_t* caption;
    // Compared with QString::size(), so it counts UTF-16 units and not bytes: a precomposed Hangul
    // syllable counts as one.
    int width;
};
// The order matters when several texts are too long: checkColumnWidths names the first entry that
// does not fit.
constexpr ColumnWidth kWidths[] = {
    {Field::CustomerName, u"고객명", 32},
    {Field::Phone, u"전화", 14},
    {Field::Fax, u"팩스", 14},
    {Field::Mobile, u"휴대폰", 14},
    {Field::Email, u"이메일", 30},
    {Field::HolderMobile, u"계좌주휴대폰", 16},
    {Field::AccountNumber, u"계좌번호", 16},
    {Field::HolderName, u"예금주명", 32},
    {Field::HolderNumber, u"예금주번호", 16},
    {Field::CashReceiptInfo, u"영수발행정보", 20},
    {Field::ExternalKey, u"외부참조키", 32},
    {kCombo(Combo::Manager), u"담당자", 32},
    {kCombo(Combo::FreeA), u"관리 (A)", 32},
    {kCombo(Combo::FreeB), u"관리 (B)", 32},
    {kCombo(Combo::FreeC), u"관리 (C)", 32},
    {Field::FreeD, u"관리 (D)", 32},
    {Field::FreeE, u"관리 (E)", 32},
    {Field::FreeF, u"관리 (F)", 32},
    {Field::Note, u"비고", 255},
    {Field::CompanyName, u"상호", 32},
    {Field::President, u"대표자", 32},
    {Field::CompanyNumber, u"사업자번호", 20},
    {Field::BusinessCondition, u"업태", 60},
    {Field::Industry, u"업종", 60},
    {Field::ResidentNumber, u"주민/법인번호", 16},
    {Field::Postcode, u"우편번호", 7},
    {Field::Address, u"주소", 60},
    {Field::AddressDetail, u"상세주소", 60},
};

// The whole part of an amount box: empty is "0"; nothing when it is not a number.
std::optional<qint64> amountOf(QString& text)
{
    // An empty box is rewritten to "0" in the form itself, so the caller's field holds a number
    // afterwards.
    if (text.isEmpty())
        text = u"0"_s;
    // When this fails the text stays as typed and only the return value tells the caller; on
    // success the box gets the plain number.
    const std::optional<int64_t> whole = wholePart(text);
    if (whole)
        text = QString::number(*whole);
    return whole;
}

} // namespace

bool MemberForm::evidenceComplete() const
{
    // Stricter than the test in checkCmsMember, which looks at evidenceChosen alone.
    return evidenceChosen && evidenceDate.isValid() && !evidencePath.isEmpty() && evidenceKind > 0
           && !evidenceExt.isEmpty();
}

int MemberForm::method() const
{
    // toInt() gives 0 for an empty or non-numeric code; checkByMethod has no case for 0, so such a
    // member gets no method checks.
    return combo(Combo::CollectionMethod).code.toInt();
}

int MemberForm::bankCode() const
{
    return combo(Combo::Bank).code.toInt();
}

// Drops the separators people type into numbers, then the outer blanks: " 123-45/6 " becomes
// "123456". Spaces inside the text stay, which is why the mobile number checks remove them before
// calling this.
QString cleanNumberText(const QString& text)
{
    QString t = text;
    for (const QChar c : {u'.', u',', u'-', u'/', u'\t', u'\r', u'\n'})
        t.remove(c);
    return t.trimmed();
}

// Joins the parts without putting a space in place of the break, and leaves ordinary spaces alone.
QString withoutBreaks(const QString& text)
{
    QString t = text;
    for (const QChar c : {u'\t', u'\r', u'\n'})
        t.remove(c);
    return t;
}

// The limit as it is to be stored. Blank means "0"; nullopt stands for a text that is no number, a
// negative value or one beyond the range of kMonthMax.
std::optional<QString> monthLimitValue(const QString& text)
{
    if (text.trimmed().isEmpty())
        return u"0"_s;
    const std::optional<int64_t> limit = wholePart(text);
    if (!limit || *limit < 0 || !shared::columns::kMonthMax.fits(*limit))
        return std::nullopt;
    return QString::number(*limit);
}

QString monthLimitRefusal()
{
    return u"월청구제한이 잘못 되었습니다."_s;
}

// An empty result means the amount is accepted, as with accountGroupRefusal and
// representativeCodeRefusal.
QString scheduledAmountRefusal(qint64 amount)
{
    if (!shared::columns::kPayMonthDefault.fits(amount))
        return u"매출예정액이 잘못 되었습니다."_s;
    if (amount < 0)
        return u"매출예정액이 잘못 되었습니다.\r\n\r\n0원 이하 금액은 등록할 수 없습니다."_s;
    return {};
}

// Tells whether receivable and total together still fit the agreement column. Each may fit alone
// while the sum does not.
bool instalmentOwedFits(qint64 receivable, qint64 total)
{
    qint64 owed = 0;
    // The addition is tested for overflow first; a wrapped sum could otherwise fall inside the
    // column's range and pass.
    return !__builtin_add_overflow(receivable, total, &owed) && shared::columns::kPayAgreement.fits(owed);
}

// Position 0 counts as no bank, just like -1. The bank is tested before the account number, so
// with both missing the bank is named.
MemberVerdict checkCmsBankChosen(const MemberForm& form)
{
    if (form.combo(Combo::Bank).position <= 0)
        return refuse(u"CMS출금인경우 거래은행은 반드시 선택해야 합니다."_s, kCombo(Combo::Bank));
    if (form.box(Field::AccountNumber).isEmpty())
        return refuse(u"CMS출금인경우 계좌번호는 필수 입력 사항입니다."_s, Field::AccountNumber);
    return {};
}

// Two pairs of bank codes, 7 and 30 and 11 and 12, share a group, and the account number itself
// tells which of the two it belongs to. An account that classifies as "30" under bank 7 is refused
// with the name of the other bank; under bank 30 it passes. Other banks, and clients that do not
// transfer directly to KFTC, get an empty result.
QString accountGroupRefusal(const core::SessionState& s, int bank, const QString& account, BankWording wording)
{
    if (!s.transfersDirectToKftc())
        return {};
    if (bank == 7 || bank == 30) {
        const QString kind = shared::SuhyupAccountKind(account);
        // The wording changes only the particle after the bank name; the decision is the same for
        // each value.
        if (kind == u"7"_s && bank != 7)
            return wording == BankWording::AccountChange
                       ? u"입력하신 계좌는 거래은행을 [수협은행]로 등록하셔야 합니다."_s
                       : u"입력하신 계좌는 거래은행을 [수협은행]으로 등록하셔야 합니다."_s;
        if (kind == u"30"_s && bank != 30)
            return u"입력하신 계좌는 거래은행을 [수협중앙회]로 등록하셔야 합니다."_s;
    } else if (bank == 11 || bank == 12) {
        const QString kind = shared::NonghyupAccountKind(account);
        if (kind == u"11"_s && bank != 11)
            return wording == BankWording::Registration
                       ? u"입력하신 계좌는 거래은행을 [농협은행]으로 등록하셔야 합니다."_s
                       : u"입력하신 계좌는 거래은행을 [농협은행]로 등록하셔야 합니다."_s;
        if (kind == u"12"_s && bank != 12)
            return u"입력하신 계좌는 거래은행을 [농협중앙회]로 등록하셔야 합니다."_s;
        // Comes for either bank of the pair, since here the numbering gives no bank to point to.
        if (kind == u"처리불가"_s)
            return u"입력한 계좌번호가 농협(은행,중앙회)계좌구분체계에 맞지 않아 확인에 실패하였습니다."_s;
    }
    return {};
}

// Refuses a bank code that has been merged into another and names the code to use. The two
// transfer routes have separate rules, and the codes argument matters only on the relay route.
QString representativeCodeRefusal(const core::SessionState& s, int bank, RepresentativeCodes codes)
{
    const QString head = u"은행대표코드로 등록해주시기 바랍니다.\r\n\r\n이용가능 은행(은행대표코드) : "_s;
    if (s.transfersDirectToKftc()) {
        // The label lookup takes three-digit codes, so 7 is passed as "007". Getting the same
        // three digits back means the bank has no merged label and is accepted; any other label
        // goes into the message.
        const QString three = QString::number(bank).rightJustified(3, u'0').right(3);
        const QString label = shared::MergedBankLabel(three);
        return label != three ? head + label : QString();
    }
    if (s.transfersThroughRelay() && bank == 21 && codes == RepresentativeCodes::KftcAndRelay)
        return head + u"신한(026)"_s;
    return {};
}

// The cleaned number, or nullopt when something other than digits remains. An empty text is a
// valid result here; whether the number may be missing is for the checks of the collection method
// to decide.
std::optional<QString> accountNumberText(const QString& text)
{
    const QString account = cleanNumberText(text);
    if (!account.isEmpty() && !shared::IsDigits(account))
        return std::nullopt;
    return account;
}

// Pads the month to two digits, so year 2024 and month 3 give "2024-03".
QString startMonthText(const MemberForm& form)
{
    return form.combo(Combo::StartYear).code + u"-"_s + form.combo(Combo::StartMonth).code.rightJustified(2, u'0');
}

// The first day of the last month of a period, with the start month counted as its first: 2024, 11
// and a count of 3 give 2025-01-01. Unreadable parts, a month outside 1 to 12 or a count outside 1
// to 100000 give nullopt.
std::optional<QDate> periodLastMonth(const QString& startYear, const QString& startMonth, qint64 count)
{
    bool yearOk = false;
    bool monthOk = false;
    const int year = startYear.toInt(&yearOk);
    const int month = startMonth.toInt(&monthOk);
    if (!yearOk || !monthOk || month < 1 || month > 12 || count < 1 || count > 100000)
        return std::nullopt;
    // The start month is already one of the count, hence minus 1. The upper bound above keeps the
    // cast to int within range.
    return QDate(year, month, 1).addMonths(static_cast<int>(count - 1));
}

namespace {

// The amounts the checks read once and compare later.
struct Amounts
{
    // Filled by checkAmounts only when all three amounts are accepted; checkSalesKind must not run
    // before that.
    qint64 receivable = 0;
    qint64 agreement = 0;
    qint64 scheduled = 0;
};

MemberVerdict checkCustomerName(MemberForm& form)
{
    // The trimmed name is written back first, so a name of blanks alone is refused and the width
    // check measures the trimmed text.
    form.box(Field::CustomerName) = form.box(Field::CustomerName).trimmed();
    if (form.box(Field::CustomerName).isEmpty())
        return refuse(u"고객명은 필수 입력 사항입니다."_s, Field::CustomerName);
    return {};
}

// The opening receivable, the instalment total (or months) and the scheduled
// amount; a client without items bills the scheduled amount as one item.
MemberVerdict checkAmounts(const core::SessionState& s, MemberForm& form, bool card, Amounts& out)
{
    const bool withoutItems = s.option(core::ProgramOption::WithoutItems);
    // A negative receivable would leave a receivable with no posting behind it.
    const std::optional<qint64> receivable = amountOf(form.box(Field::Unpaid));
    if (!receivable || *receivable < 0)
        return refuse(u"초기미수금이 잘못 되었습니다."_s, Field::Unpaid);
    // Read whatever the sales kind is, because its meaning, a total or a number of months, is
    // settled only in checkSalesKind.
    const std::optional<qint64> agreement = amountOf(form.box(Field::Agreement));
    if (!agreement || !shared::columns::kPayAgreement.fits(*agreement))
        return refuse(u"할부매출액/기간이 잘못 되었습니다."_s, Field::Agreement);

    QString& amount = form.box(Field::MonthlyAmount);
    // Separators go before the empty test, so a box holding only "," counts as empty.
    amount = cleanNumberText(amount);
    if (amount.isEmpty()) {
        return refuse(withoutItems ? u"매출예정액이 잘못 되었습니다."_s
                                   : u"품목을 추가하시고 매출예정액을 0원으로 변경 하십시오."_s,
                      Field::MonthlyAmount);
    }
    const std::optional<int64_t> scheduled = wholePart(amount);
    if (!scheduled || !shared::columns::kPayMonthDefault.fits(*scheduled))
        return refuse(u"매출예정액이 잘못 되었습니다."_s, Field::MonthlyAmount);
    // The normalised text must be in place before the item row below copies it.
    amount = QString::number(*scheduled);
    if (withoutItems) {
        const QString name = card ? form.combo(Combo::CardStatementText).text : form.combo(Combo::StatementText).text;
        // Replaces whatever rows were there, so running the check again gives the same single row.
        // Its amount equals the scheduled amount, which the instalment rule in checkSalesKind
        // relies on.
        form.items = {ItemRow{name, QString(), amount, u"1"_s, amount}};
    }
    out = {*receivable, *agreement, *scheduled};
    return {};
}

MemberVerdict checkDays(const MemberForm& form)
{
    // Zero is accepted; the upper bound comes from the day column. An empty or unreadable text
    // fails in wholePart and is refused.
    const auto dayOk = [](const QString& text) {
        const std::optional<int64_t> day = wholePart(text);
        return day && *day >= 0 && shared::columns::kPayDay.fits(*day);
    };
    if (!dayOk(form.combo(Combo::WithdrawalDay).text))
        return refuse(u"이체예정일을 입력 하십시오."_s, kCombo(Combo::WithdrawalDay));
    if (!dayOk(form.combo(Combo::SalesDay).text))
        return refuse(u"매출예정일을 입력 하십시오."_s, kCombo(Combo::SalesDay));
    return {};
}

MemberVerdict checkEmail(const MemberForm& form)
{
    if (form.box(Field::Email).isEmpty())
        return {};
    // The shared address check puts its question through a message box; the sink takes the place
    // of the user there and replies with the stored answer.
    AnswerSink sink(answerOf(form, MemberQuestion::EmailSpecialCharacters));
    const int16_t result = shared::CheckEmailAddress(platform::MessageBox(sink), form.box(Field::Email));
    // Must come before the result is looked at: without a stored answer the sink replied No on its
    // own, so the result does not yet reflect the user's choice.
    if (!sink.asked().isEmpty() && !answerOf(form, MemberQuestion::EmailSpecialCharacters))
        return ask(MemberQuestion::EmailSpecialCharacters, sink.asked(), kNoField);
    if (result == shared::EmailMalformed)
        return refuse(u"잘못된 이메일 형식 입니다."_s, Field::Email);
    return {};
}

// The account (card, telephone) number: digits only; the resident or
// corporate number: digits and "-"; the holder name without line breaks.
MemberVerdict checkAccountNumber(MemberForm& form, bool card)
{
    QString& account = form.box(Field::AccountNumber);
    const std::optional<QString> digits = accountNumberText(account);
    // The cleaned text is written back even when it is refused, so the form shows what was
    // actually tested. Later duplicate and width checks work on this text.
    account = digits.value_or(cleanNumberText(account));
    if (!digits)
        return refuse(card ? u"카드번호는 숫자만 사용가능합니다."_s : u"계좌번호는 숫자만 사용가능합니다."_s,
                      Field::AccountNumber);
    if (MemberVerdict v = checkDigitsAndHyphens(form, Field::ResidentNumber, u"주민/법인번호"_s);
        v.kind != Kind::Passed)
        return v;
    form.box(Field::HolderName) = withoutBreaks(form.box(Field::HolderName).trimmed());
    return {};
}

// The holder number, or a card member's validity (YYMM), which may have
// passed only when the user says so.
MemberVerdict checkHolderNumber(const core::Clock& pcClock, MemberForm& form, int method)
{
    const bool card = method == kMethodCard;
    if (MemberVerdict digits = checkHolderNumberDigits(form, card); digits.kind != Kind::Passed)
        return digits;
    const QString& v = form.box(Field::HolderNumber);
    // Empty passes here for every method; the card, phone and CMS checks that require the number
    // refuse it later with their own wording.
    if (v.isEmpty())
        return {};
    if (method == kMethodCms && v.size() > 10)
        return refuse(u"예금주번호는 [생년월일] 또는 [사업자번호] 만 사용가능합니다."_s, Field::HolderNumber);
    if (card) {
        // mid(2) takes everything after the year, so the length must be tested as well: "2513"
        // fails on month 13, and "25012" on its five digits.
        const int month = v.mid(2).toInt();
        if (v.size() != 4 || month < 1 || month > 12)
            return refuse(u"유효년월은 년월(YYMM) 순서로 입력해야 합니다."_s, Field::HolderNumber);
        const QString now = pcClock.pcNow().toString(u"yyMM"_s);
        // Both texts are four digits with the year first, so comparing them as strings orders them
        // by date within the century. The card's own month still counts as valid: "2506" raises no
        // question in June 2025 and does so from July on.
        if (v < now && !answerOf(form, MemberQuestion::ExpiredCardValidity)) {
            return ask(MemberQuestion::ExpiredCardValidity,
                       u"만료된 유효년월입니다.\r\n\r\n입력하신 정보가 맞습니까?"_s, Field::HolderNumber);
        }
    }
    return {};
}

// The business number: digits and "-"; a bank chosen for a virtual account
// picked in lookup mode wants the account.
MemberVerdict checkCompanyAndVirtualAccount(const core::SessionState& s, const MemberForm& form)
{
    if (MemberVerdict v = checkDigitsAndHyphens(form, Field::CompanyNumber, u"사업자번호"_s); v.kind != Kind::Passed)
        return v;
    // Needed only when all three hold: the list is enabled, a bank beyond position 0 is chosen and
    // the client uses the lookup.
    if (form.virtualListEnabled && form.virtualBankPosition > 0 && s.VirtualAccountUse && isBlank(form.virtualAccount))
        return box(u"가상계좌 번호를 선택 하십시오."_s);
    return {};
}

// The instalment total or the period by the sales kind.
MemberVerdict checkSalesKind(MemberForm& form, const Amounts& a)
{
    // Works on the amounts already read, not on the boxes, so checkAmounts has to come first. A
    // position outside the four kinds, such as -1 for no choice, passes unchanged.
    switch (form.combo(Combo::SalesKind).position) {
    case SalesMonthly:
    case SalesOccasional:
        // These kinds have no total or period, so anything typed there is dropped instead of being
        // stored.
        form.box(Field::Agreement) = u"0"_s;
        break;
    case SalesInstalment: {
        if (a.receivable > 0)
            return refuse(u"할부매출인 경우 초기미수금을 등록 하실수 없습니다."_s, Field::Unpaid);
        if (a.agreement < 1000)
            return refuse(u"수납구분이 할부매출인경우 할부매출금액은 1000원 이상이어야 합니다."_s, Field::Agreement);
        // One month's billing may not exceed the whole: with a total of 120000 a scheduled 10000
        // passes and 130000 is refused.
        if (a.scheduled + a.receivable > a.agreement) {
            return refuse(u"할부매출금액은 납부해야할 월납입액×개월수입니다.\r\n\r\n"
                          u"-할부매출금액은 월납입액(초기미수포함)보다 크거나 같아야 합니다. "_s,
                          Field::Agreement);
        }
        const std::optional<int64_t> first = form.items.isEmpty() ? std::nullopt : wholePart(form.items.first().amount);
        // Compares the first row with the scheduled amount: a first item of 6000 against a
        // scheduled 10000 is refused. An empty grid or an unreadable amount counts as 0.
        if (first.value_or(0) != a.scheduled)
            return refuse(u"매출구분이 할부매출인경우 품목은 하나만 선택가능합니다."_s, Field::CustomerName);
        break;
    }
    case SalesPeriod:
        if (a.agreement < 1)
            return refuse(u"할부매출 기간(개월수)을 입력 하십시요."_s, Field::Agreement);
        break;
    default:
        break;
    }
    return {};
}

// The question of a key that other members hold already, unless answered.
MemberVerdict askDuplicate(core::Database& db, const MemberForm& form, MemberQuestion question, const QString& column,
                           int field, const QString& caption, const QString& tail = QString())
{
    // Any stored answer skips the question and the query with it, a No as well; stopping on a No
    // is left to checkMember.
    if (answerOf(form, question))
        return {};
    const qint64 n = countMembers(db, column, form.box(field));
    if (n <= 0)
        return {};
    // The count is put between caption and tail, and sameText wraps the whole into the question.
    return ask(question, sameText(caption + QString::number(n) + u"건 등록 되어 있습니다."_s + tail), field);
}

MemberVerdict checkCardMember(core::Database& db, MemberForm& form)
{
    // Has to run before the duplicate questions: it refuses missing numbers and cleans the mobile
    // number that serves as the key of the second one.
    if (MemberVerdict v = checkCardMemberNumbers(form); v.kind != Kind::Passed)
        return v;
    if (MemberVerdict v = askDuplicate(db, form, MemberQuestion::DuplicateCardNumber, u"account_no"_s,
                                       Field::AccountNumber, u"카드번호가 "_s);
        v.kind != Kind::Passed)
        return v;
    if (MemberVerdict v =
            askDuplicate(db, form, MemberQuestion::DuplicateCardPhone, u"certificate_number"_s, Field::HolderMobile,
                         u"카드주휴대폰이 "_s, u"\r\n중복으로 최대 2건 등록 가능합니다."_s);
        v.kind != Kind::Passed)
        return v;
    return checkCardReceipt(db.session(), form);
}

MemberVerdict checkGiroMember(core::Database& db, MemberForm& form)
{
    // The normalised number replaces the typed one, because giroInUse expects a key without
    // leading zeros and compares it as text.
    form.giroNo = giroNumberText(form.giroNo);
    if (!shared::IsDigits(form.giroNo))
        return box(u"잘못된 OCR지로 고객조회번호 입니다."_s, kGiroNoField);
    if (giroInUse(db, form.giroNo))
        return box(u"이미 사용중인 고객조회번호 입니다. "_s);
    return {};
}

// The bank of a new CMS member: chosen, under the code of its group that the
// account's own numbering names, and a representative code. A new member's
// registration is still to go to KFTC: every bank rule holds.
MemberVerdict checkCmsBank(const core::SessionState& s, const MemberForm& form)
{
    // First of the three, since the later rules need a bank code and an account number to work on.
    if (MemberVerdict chosen = checkCmsBankChosen(form); chosen.kind != Kind::Passed)
        return chosen;
    const int bank = form.bankCode();
    const QString account = form.box(Field::AccountNumber).trimmed();
    if (const QString group = accountGroupRefusal(s, bank, account, BankWording::Registration); !group.isEmpty())
        return refuse(group, kCombo(Combo::Bank));
    if (const QString code = representativeCodeRefusal(s, bank, RepresentativeCodes::KftcAndRelay); !code.isEmpty())
        return box(code);
    return {};
}

// The account holder's mobile of a relay client's CMS member.
MemberVerdict checkHolderMobile(const core::SessionState& s, MemberForm& form)
{
    // For other clients the number is neither required nor cleaned; only its width is checked
    // later.
    if (!s.transfersThroughRelay())
        return {};
    QString& mobile = form.box(Field::HolderMobile);
    mobile = cleanNumberText(QString(mobile).remove(u' '));
    // An empty number is refused only when the client requires it; otherwise it passes both tests.
    if (mobile.isEmpty() && s.AccountPhoneUse)
        return refuse(u"CMS결제시 계좌주휴대폰은 필수 입력 사항입니다."_s, Field::HolderMobile);
    if (!mobile.isEmpty() && !shared::IsDigits(mobile))
        return refuse(u"계좌주휴대폰은 숫자만 사용가능합니다."_s, Field::HolderMobile);
    return {};
}

MemberVerdict checkCmsMember(core::Database& db, MemberForm& form)
{
    const core::SessionState& s = db.session();
    MemberVerdict v;
    // Keeps the step's verdict in v and says whether it ends the check, so steps can be chained
    // with || and none runs after the first that did not pass.
    const auto stopped = [&v](MemberVerdict step) {
        v = std::move(step);
        return v.kind != Kind::Passed;
    };
    if (stopped(checkCmsBank(s, form)))
        return v;
    if (form.box(Field::HolderNumber).isEmpty())
        return refuse(u"CMS출금인경우 예금주번호는 필수 입력 사항입니다."_s, Field::HolderNumber);
    // The order of this chain is the order in which the user meets the questions.
    if (stopped(askDuplicate(db, form, MemberQuestion::DuplicateAccount, u"account_no"_s, Field::AccountNumber,
                             u"계좌번호가 "_s))
        || stopped(askDuplicate(db, form, MemberQuestion::DuplicateHolderNumber, u"account_jumin"_s,
                                Field::HolderNumber, u"예금주번호가 "_s))
        || stopped(checkHolderMobile(s, form))
        || stopped(checkCashReceiptInfo(
            s, form, 17, [&form](MemberQuestion question, const QString&) { return answerOf(form, question); })))
        return v;
    // Asked last, once nothing else stands in the way, and only of clients with agreement files
    // enabled. Going on without evidence takes an explicit Yes.
    if (s.AgreementFilesEnabled && !form.evidenceChosen && !answerOf(form, MemberQuestion::NoEvidence)) {
        return ask(MemberQuestion::NoEvidence,
                   u"출금동의자료 설정을 하지 않았습니다.\r\n\r\n"
                   u"※ 동의자료설정 없이 신규등록하는 경우 신규신청되지 않습니다.\r\n\r\n"
                   u"이대로 신규등록 하시겠습니까?"_s,
                   kNoField);
    }
    return {};
}

// The checks of the member's collection method.
MemberVerdict checkByMethod(core::Database& db, MemberForm& form, int method)
{
    // Methods without a case of their own need nothing beyond the general checks.
    switch (method) {
    case kMethodCard:
        return checkCardMember(db, form);
    case kMethodPhone:
        return checkPhoneBill(form);
    case kMethodGiro:
        return checkGiroMember(db, form);
    case kMethodCms:
        return checkCmsMember(db, form);
    default:
        return {};
    }
}

} // namespace

// Runs from the top on each call and changes the form as it goes. Repeating it is harmless to the
// texts, as cleaning a cleaned text gives the same text. It returns at the first verdict that is
// not a pass; a pass may still carry a notice.
MemberVerdict validate(core::Database& db, const core::Clock& pcClock, MemberForm& form)
{
    const core::SessionState& s = db.session();
    const int method = form.method();
    const bool card = method == kMethodCard;
    Amounts amounts;
    MemberVerdict v;
    const auto stopped = [&v](MemberVerdict step) {
        v = std::move(step);
        return v.kind != Kind::Passed;
    };
    // The order carries dependencies: checkAmounts fills the amounts for checkSalesKind, and
    // checkAccountNumber and checkHolderNumber clean the numbers that checkByMethod looks up as
    // duplicates.
    if (stopped(checkCustomerName(form)) || stopped(checkAmounts(s, form, card, amounts)) || stopped(checkDays(form))
        || stopped(checkEmail(form)) || stopped(checkAccountNumber(form, card))
        || stopped(checkHolderNumber(pcClock, form, method)) || stopped(checkCompanyAndVirtualAccount(s, form))
        || stopped(checkSalesKind(form, amounts)) || stopped(checkByMethod(db, form, method)))
        return v;

    // A limit that is no number counts as none; one that month_max cannot hold is refused.
    if (readNumberText(form.monthLimit).kind == NumberReading::Kind::NotANumber)
        form.monthLimit = u"0"_s;
    const std::optional<QString> limit = monthLimitValue(form.monthLimit);
    if (!limit)
        return refuse(monthLimitRefusal(), kNoField);
    form.monthLimit = *limit;
    // Placed after all the cleaning, so a number that is too long only because of its hyphens is
    // not refused.
    if (stopped(checkColumnWidths(form))) // the connection is strict
        return v;

    // Stays a passed verdict: the notice below is to be shown, but does not stop the registration.
    MemberVerdict passed;
    // A donation receipt wants the resident or corporate number.
    if (form.combo(Combo::ReceiptKind).text == u"기부금영수증"_s && isBlank(form.box(Field::ResidentNumber))) {
        passed.notice = u"기부금영수증 발행시 필요한\r\n[주민/법인번호]가 비어있습니다.\r\n\r\n"
                        u"발행 시 누락될 수 있으니 입력해주시기 바랍니다."_s;
        passed.noticeField = Field::ResidentNumber;
    }
    return passed;
}

// The three entries a card payment cannot do without, reported in this order. Uses no database,
// and leaves the mobile number as digits only.
MemberVerdict checkCardMemberNumbers(MemberForm& form)
{
    if (form.box(Field::AccountNumber).isEmpty())
        return refuse(u"신용카드결제인경우 카드번호는 필수 입력 사항입니다."_s, Field::AccountNumber);
    if (form.box(Field::HolderNumber).isEmpty())
        return refuse(u"신용카드결제인경우 유효년월은 필수 입력 사항입니다."_s, Field::HolderNumber);
    QString& mobile = form.box(Field::HolderMobile);
    if (isBlank(mobile))
        return refuse(u"신용카드결제인경우 카드주휴대폰은 필수 입력 사항입니다."_s, Field::HolderMobile);
    // Spaces are removed first because cleanNumberText keeps inner ones: "010 1234-5678" becomes
    // "01012345678".
    mobile = cleanNumberText(QString(mobile).remove(u' '));
    if (!shared::IsDigits(mobile))
        return refuse(u"카드주휴대폰은 숫자만 사용가능합니다."_s, Field::HolderMobile);
    return {};
}

// Cleans the number in place even when it is refused. The card flag changes only the wording,
// since the same box holds the validity of a card.
MemberVerdict checkHolderNumberDigits(MemberForm& form, bool card)
{
    QString& number = form.box(Field::HolderNumber);
    const std::optional<QString> digits = accountNumberText(number);
    number = digits.value_or(cleanNumberText(number));
    if (!digits) {
        return refuse(card ? u"유효년월은 숫자만 사용가능합니다."_s : u"예금주번호는 숫자만 사용가능합니다."_s,
                      Field::HolderNumber);
    }
    return {};
}

// The text is not cleaned, unlike the account number: the hyphens are allowed and stay in the
// stored value.
MemberVerdict checkDigitsAndHyphens(const MemberForm& form, int field, const QString& caption)
{
    if (!isDigitsAndHyphens(form.box(field)))
        return refuse(caption + u"는 숫자와 '-' 만 사용가능합니다."_s, field);
    return {};
}

// Hyphens may stand anywhere, as they are removed before the digit test; an empty text passes.
bool isDigitsAndHyphens(const QString& text)
{
    return text.isEmpty() || shared::IsDigits(QString(text).remove(u'-'));
}

MemberVerdict checkCardReceipt(const core::SessionState& s, MemberForm& form)
{
    // Done before the early return, because the text is kept even when no receipt rules apply.
    form.box(Field::CashReceiptInfo) = withoutBreaks(form.box(Field::CashReceiptInfo));
    // The rules below hold only for the receipt kind the client has configured. Without a
    // configured code they are off; the second test keeps an empty code from matching an empty
    // choice.
    if (form.combo(Combo::ReceiptKind).code != s.ReceiptCode || s.ReceiptCode.isEmpty())
        return {};
    if (isBlank(form.box(Field::Email)))
        return refuse(u"영수처리방식이 영수증인 경우 이메일은 필수 입력 사항입니다."_s, Field::Email);
    if (isBlank(form.box(Field::CashReceiptInfo)))
        return refuse(u"카드결제시 영수처리방식이 영수증인 경우\r\n영수증상품명은 필수 입력 사항입니다."_s,
                      Field::CashReceiptInfo);
    // Counted in bytes and not in characters, unlike the column widths: by the limit in the
    // message, 15 Hangul syllables already fill the 30 bytes.
    if (shared::ByteLength(form.box(Field::CashReceiptInfo)) > 30) {
        return refuse(u"영수증상품명 자릿수 오류입니다.\r\n\r\n"
                      u"영수증상품명은 최대 30Byte(영문 30자리, 한글 15자리) 까지\r\n입력할 수 있습니다."_s,
                      Field::CashReceiptInfo);
    }
    return {};
}

// The account fields serve the phone bill here: the bank list holds the carrier, the account
// number the telephone number and the holder fields the subscriber. Tests only for presence, as
// the digits were checked earlier in validate.
MemberVerdict checkPhoneBill(const MemberForm& form)
{
    if (form.combo(Combo::Bank).position <= 0)
        return refuse(u"전화결제인경우 결제통신사는 반드시 선택해야 합니다."_s, kCombo(Combo::Bank));
    if (form.box(Field::AccountNumber).isEmpty())
        return refuse(u"전화결제인경우 전화번호는 필수 입력 사항입니다."_s, Field::AccountNumber);
    if (form.box(Field::HolderName).isEmpty())
        return refuse(u"전화결제인경우 명의자 성명은 필수 입력 사항입니다."_s, Field::HolderName);
    if (form.box(Field::HolderNumber).isEmpty())
        return refuse(u"전화결제인경우 명의자 주민등록번호는 필수 입력 사항입니다."_s, Field::HolderNumber);
    return {};
}

// The last barrier before the database, which raises an error for a text that is too long instead
// of cutting it. A text exactly as long as its column passes.
MemberVerdict checkColumnWidths(const MemberForm& form)
{
    const bool card = form.method() == kMethodCard;
    for (const ColumnWidth& w : kWidths) {
        // Numbers above kComboField are lists, and it is the shown text that is measured, not the
        // code kept with it.
        const QString& value = w.field > kComboField ? form.combo(w.field - kComboField).text : form.box(w.field);
        if (value.size() <= w.width)
            continue;
        const QString caption =
            w.field == Field::HolderMobile && card ? u"카드주휴대폰"_s : QString::fromUtf16(w.caption);
        return refuse(columnWidthText(caption, w.width), w.field);
    }
    // The giro number is not among the boxes, so the table cannot cover it; it is measured
    // separately and only for giro members.
    if (form.method() == kMethodGiro && form.giroNo.size() > 32)
        return box(columnWidthText(u"고객조회번호"_s, 32), kGiroNoField);
    for (const ItemRow& item : form.items) {
        // The item grid has no field number, so its refusals name the customer name box.
        if (item.name.size() > 60)
            return refuse(columnWidthText(u"품목명"_s, 60), Field::CustomerName);
        if (item.spec.size() > 30)
            return refuse(columnWidthText(u"규격"_s, 30), Field::CustomerName);
        if (const std::optional<QString> overflow = itemRowOverflow(item))
            return refuse(*overflow, Field::CustomerName);
    }
    return {};
}

// Strips leading zeros so that equal numbers have one spelling: "000123" becomes "123". A text
// with other characters comes back merely trimmed, for the caller to refuse.
QString giroNumberText(const QString& text)
{
    QString digits = text.trimmed();
    if (!shared::IsDigits(digits))
        return digits;
    // Stops at one remaining digit, so "000" becomes "0" and not an empty text; the query in
    // giroInUse treats stored zeros the same way.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits;
}

// Expects the number as giroNumberText returns it; with leading zeros left on it would match
// nothing. Only giro members that are not deleted are compared, and stored texts that are not
// purely digits are passed over.
bool giroInUse(core::Database& db, const QString& giroNo)
{
    // Compared as digit strings without their leading zeros: a cast to a
    // number would compare 17 digits and more through floating point.
    return db.QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase()
                             + u".member_user WHERE settle_accounts = '3' AND `remove` <> "_s
                             + shared::sqlCode(shared::MemberState::Deleted)
                             + u" AND "
                               u"account_name REGEXP '^[0-9]+$' AND "
                               u"IF(TRIM(LEADING '0' FROM account_name) = '', '0', "
                               u"TRIM(LEADING '0' FROM account_name)) = ?"_s,
                         {giroNo})
               .toLongLong()
           > 0;
}

QString columnWidthText(const QString& caption, int width)
{
    return core::columnLimitText(caption, core::ColumnLimit::characters(width));
}

// Returns a verdict that is never an open question: an Asked verdict coming back means the user
// said No to it. The answers stay in the form, a No included, and a later run takes them as given,
// so a new attempt asks again only with an emptied map.
MemberVerdict checkMember(core::AppContext& context, MemberForm& form)
{
    // Every question is answered once, so the loop ends.
    for (;;) {
        MemberVerdict verdict = validate(context.db(), context.clock(), form);
        if (verdict.kind != Kind::Asked)
            return verdict;
        const bool yes = context.messages().ask(verdict.text);
        // Stored before the next round, since without it validate would stop at the same question
        // again. An Asked verdict must therefore carry its question.
        form.answers.insert(*verdict.question, yes);
        if (!yes && verdict.endsOnNo)
            return verdict;
    }
}

} // namespace velto::members
