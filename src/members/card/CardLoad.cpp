/*
 * Builds the whole display model of one member card from a single wide row of the member table
 * plus a few follow-up queries. loadCard parses the key, reads the row within the login's scope
 * and passes a CardModel through a chain of steps that fill boxes, choose list entries and set
 * looks by name. Each step may overwrite what an earlier one set, so their order is part of the
 * result. Most decisions rest on the stored collection method and CMS status kept in MemberRow, or
 * on box tags, which hold the loaded value or code behind the shown text.
 */
#include "members/card/CardLoad.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/MemberConditions.h"
#include "members/card/CardActions.h"
#include "members/card/CardSearch.h"
#include "members/registration/MemberForm.h"
#include "members/registration/RegistrationLists.h"
#include "members/search/VirtualAccounts.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// Positions of the member query.
enum Pos : int {
    // These are zero-based column numbers of the SELECT list in memberQuery, so a column inserted
    // there shifts every later position. The columns from here to PosStartDate also follow the
    // order of the card's lists, because chooseLists reads list i from PosRemove + i: the bank
    // list, number 6, comes from column 37.
    PosRemove = 31,
    PosSettle = 35,
    PosDivide = 36,
    PosBank = 37,
    PosPrintKey = 40,
    PosReceipt = 41,
    PosStartDate = 45,
    PosCmsStatus = 46,
    PosVirtualBank = 47,
    PosVirtualNo = 48,
    PosMonthMax = 49,
    PosCertKind = 50,
    PosCertNumber = 51,
    PosCertStatusText = 52,
    PosCertStatus = 53,
    PosCertError = 54,
    PosCashReceipt = 55,
    PosAgreeText = 57,
    PosCardCancelText = 58,
    PosCardCancel = 59,
    PosCertKindText = 60,
};

namespace MemberState = shared::MemberState;
namespace CmsStatus = shared::CmsStatus;

const QString kHolderTip = u"개인계좌인 경우 [생년월일] 6자리\r\n법인 또는 사업용 계좌인 경우 [사업자번호]"_s;
const QString kChangeTipTail = u"CMS상태가 [신규신청완료], [출금완료], [출금불능]일때만 사용 가능"_s;
const QString kGrey = u"#EFF3F7"_s;
const QString kDarkGrey = u"#404040"_s;
const QString kPaleYellow = u"#FFFFC0"_s;
const QString kDarkRed = u"#C00000"_s;

// Builds the SELECT up to and including WHERE, so the caller must append at least one condition.
// The first 31 columns stand in the order of the box numbers, which lets fillBoxes copy them by
// index. For a period sale the agreement column carries p_seday, the end month, instead of a sum
// of money, and the remaining amount is a plain '0'.
QString memberQuery(const core::SessionState& s)
{
    // An empty literal takes the place of a status expression that is not set, which keeps the
    // column count, and with it all later positions, unchanged.
    const QString cmsText =
        s.CodeCaseSql[shared::CmsStatusCase].isEmpty() ? u"''"_s : s.CodeCaseSql[shared::CmsStatusCase];
    return u"SELECT LPAD(member_user.member_inx, 10, '0'), ext_key, client_company, president, company_number, "
           u"business_condition, industry, jumin, username, tel, fax, private_tel, user_email, zipcode, address, "
           u"addressDetail, comment, "_s
           + cmsText
           + u", client_info4, client_info5, client_info6, FORMAT(pay_prossagreement, 0), "
             u"IF(signdate > 0, FROM_UNIXTIME(signdate, '%Y-%m-%d'), NULL), account_no, account_jumin, account_name, "
             u"FORMAT(pay_nonpayment, 0), FORMAT(pay_monthdefault, 0), "
             u"IF(account_divide = "_s
           + shared::sqlCode(shared::SalesKind::Period)
           + u", p_seday, FORMAT(pay_agreement, 0)), IF(account_divide = "_s
           + shared::sqlCode(shared::SalesKind::Period)
           + u", '0', FORMAT(pay_agreement - pay_prossagreement, 0)), cms_error, "
             u"`remove`, branch_inx, agency_inx, client_manager, settle_accounts, account_divide, bank_code, payday, "
             u"inday, cms_printkey, p_tax, client_info1, client_info2, client_info3, start_date, cms_status, "
             u"virtual_bank, virtual_no, month_max, certificate_kind, certificate_number, "
             u"CASE certificate_status WHEN '0' THEN '처리전' WHEN 'Y' THEN '성공' WHEN 'I' THEN '처리중' "
             u"WHEN 'F' THEN '실패' WHEN 'Z' THEN '반려' WHEN 'P' THEN '해당없음' ELSE '기타' END, "
             u"certificate_status, certificate_error, cash_receipt_info, cms_agree_status, "
             u"CASE cms_agree_status WHEN '0' THEN '미설정' WHEN '1' THEN '설정함' WHEN '2' THEN '전송전' "
             u"WHEN '3' THEN '전송함' WHEN 'P' THEN '해당무' ELSE '기타' END, "
             u"CASE card_cancel_status WHEN '0' THEN '출금취소전' WHEN '1' THEN '출금취소중' "
             u"WHEN '2' THEN '출금취소불능' WHEN '3' THEN '출금취소완료' END, card_cancel_status, "
             u"CASE certificate_kind WHEN '0' THEN '미선택' WHEN '1' THEN '휴대번호' WHEN '2' THEN 'FAX' "
             u"WHEN '3' THEN '동의서' WHEN '4' THEN '해당없음' ELSE '' END "
             u"FROM "_s
           + shared::memberTable(s) + u" WHERE "_s;
}

// The chosen entry's code after selecting by code: the code when a list entry
// carries it, else the entry the start-up chose (the first).
int chosenCode(const QList<shared::CodeEntry>& list, const QString& value)
{
    // A value that is not a number is treated like a code the list lacks: both fall through to the
    // first entry.
    const std::optional<int64_t> code = shared::codeNumber(value);
    if (code) {
        for (const shared::CodeEntry& e : list) {
            if (e.code == *code)
                return e.code;
        }
    }
    // An empty list has no first entry, so the result is then 0.
    return list.isEmpty() ? 0 : list.first().code;
}

// Gives the index of the entry rather than its code. An unknown or unreadable code yields 0, the
// same as a match on the first entry, and enableEditing treats the two alike. With codes 1, 3, 3
// the value 3 gives position 2.
int chosenPosition(const QList<shared::CodeEntry>& list, const QString& value)
{
    const std::optional<int64_t> code = shared::codeNumber(value);
    int found = 0;
    if (code) {
        // SelectComboByData takes the last entry of a code.
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].code == *code)
                found = i;
        }
    }
    return found;
}

// A registration not yet sent and one that was refused count as the same case: the account fields,
// the method list and the payer code stay open for both.
bool isNewState(const QString& cms)
{
    return cms == CmsStatus::New || cms == CmsStatus::Refused;
}

// The state keys (cardStateKey) of one member state with each of the CMS states.
QList<int> stateKeys(const QString& remove, std::initializer_list<QString> cmsStates)
{
    QList<int> keys;
    for (const QString& cms : cmsStates)
        keys.append(cardStateKey(remove, cms));
    return keys;
}

} // namespace

QString noMemberMessage()
{
    return u"조회결과가 없습니다. 다시 입력하십시오."_s;
}

// Accepts 1 to 19 ASCII digits with optional surrounding blanks, so signs, separators and empty
// text are refused before a query is made. The zero-padded form that the member query returns is
// fine: "0000000123" gives 123.
std::optional<qint64> memberKeyValue(const QString& key)
{
    static const QRegularExpression digits(u"^[0-9]{1,19}$"_s);
    const QString t = key.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    // Nineteen digits can still exceed the 64-bit range: 9999999999999999999 matches the pattern,
    // but the conversion fails and no key is returned.
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Reads the end month of a period sale from one of four forms, "25-03", "2025-03", "2503" or
// "202503", which all give 1 March 2025. Two-digit years are taken as 20xx.
std::optional<QDate> periodEndMonth(const QString& pSeday)
{
    const QString t = pSeday.trimmed();
    int year = 0;
    int month = 0;
    bool okYear = false;
    bool okMonth = false;
    if (t.contains(u'-')) {
        year = t.section(u'-', 0, 0).toInt(&okYear);
        month = t.section(u'-', 1, 1).toInt(&okMonth);
        if (t.section(u'-', 0, 0).size() == 2)
            year += 2000;
    } else if (t.size() == 4 || t.size() == 6) {
        // Without a hyphen the last two characters are the month and the rest is the year. Text of
        // another length never reaches a conversion, so both flags stay false and the check below
        // returns nothing.
        year = t.left(t.size() - 2).toInt(&okYear);
        month = t.right(2).toInt(&okMonth);
        if (t.size() == 4)
            year += 2000;
    }
    if (!okYear || !okMonth || month < 1 || month > 12)
        return std::nullopt;
    return QDate(year, month, 1);
}

// Counts the months from the start to the end with both included, hence the + 1. A start of
// 2025-11-01 and an end of "26-02" give 12 + (2 - 11) + 1 = 4.
std::optional<int> periodMonths(const QString& startDate, const QString& pSeday)
{
    const std::optional<QDate> end = periodEndMonth(pSeday);
    bool okYear = false;
    bool okMonth = false;
    // The start date must have a four-digit year, one separator and a two-digit month, since the
    // parts are cut out by position.
    const int year = startDate.left(4).toInt(&okYear);
    const int month = startDate.mid(5, 2).toInt(&okMonth);
    if (!end || !okYear || !okMonth)
        return std::nullopt;
    return (end->year() - year) * 12 + (end->month() - month) + 1;
}

// Joins the two codes as text and reads the result as one number, so a pair of states can be
// looked up in a list of integers: "2" and "11" become 211. Leading zeros vanish, and text that is
// not a number gives 0. Lists built by stateKeys go through this function too, so both sides of a
// lookup are formed alike.
int cardStateKey(const QString& remove, const QString& cmsStatus)
{
    return QString(remove.trimmed() + cmsStatus.trimmed()).toInt();
}

// Returns nothing when the client has no row in virinfo, and an empty list when it has rows but
// none for the first three banks. Callers can therefore tell the two cases apart. The banks found
// keep the order of virtualBanks().
std::optional<QStringList> readCardVirtualBanks(core::Database& db)
{
    const QStringList& banks = virtualBanks();
    core::Recordset rs;
    db.OpenRecordset(u"SELECT COUNT(*), SUM(vir_bank = ?), SUM(vir_bank = ?), SUM(vir_bank = ?) FROM virk.virinfo "
                     u"WHERE user_dbname = ?"_s,
                     {banks[0], banks[1], banks[2], db.session().ClientNumber}, rs);
    // An aggregate without GROUP BY returns a row even when nothing matches, so the count, not the
    // end of the recordset, shows that the client is absent. The sums would be NULL in that case.
    if (rs.EOF_() || rs.number(0) == 0)
        return std::nullopt;
    QStringList out;
    for (int k = 0; k < 3; ++k) {
        if (rs.number(1 + k) > 0)
            out.append(banks[k]);
    }
    return out;
}

namespace {

// The member row as read, with the stored values the load decides by.
struct MemberRow
{
    // Trims the method, sales kind and CMS status once, so that the later comparisons with codes
    // need no trimming of their own. The start date stays as read because it is cut by position.
    explicit MemberRow(const core::Recordset& record)
        : rs(record),
          settle(record.text(PosSettle).trimmed()),
          divide(record.text(PosDivide).trimmed()),
          cms(record.text(PosCmsStatus).trimmed()),
          startDate(record.text(PosStartDate))
    {
    }
    QString text(int pos) const { return rs.text(pos); }
    // Tells a NULL column from a stored empty text, a difference that text() alone need not show.
    bool missing(int pos) const { return rs.isNull(pos); }
    bool periodSale() const { return divide == shared::SalesKind::Period; }
    // The methods "1", "4" and "5" are those for which the CMS status limits state changes and
    // editing. A giro member, "3", is not among them.
    bool ownMethod() const { return settle == u"1"_s || settle == u"4"_s || settle == u"5"_s; }

    // Only a reference is held, so the recordset must outlive this object and stay on the same
    // row. loadCard declares the recordset first for that reason.
    const core::Recordset& rs;
    const QString settle;
    const QString divide;
    const QString cms;
    const QString startDate;
};

// The member row within a branch or agency login's own members.
bool readMemberRow(core::Database& db, qint64 key, core::Recordset& rs)
{
    // The login scope is part of the WHERE clause, so a member outside it yields no row and looks
    // to the caller exactly like a key that does not exist.
    shared::MemberConditions where;
    where.add(u"member_user.member_inx = ?"_s, {key});
    shared::addLoginScope(where, db.session());
    db.OpenRecordset(memberQuery(db.session()) + where.sql(), where.values, rs);
    return !rs.EOF_();
}

// The boxes whose query position is their own number, then the card's own
// boxes from the columns beyond them.
void fillBoxes(CardModel& m, const MemberRow& row)
{
    for (int i = Field::PayerNumber; i <= Field::CmsError; ++i) {
        CardValue& box = m.box(i);
        const QString value = row.text(i);
        // A NULL, a blank or a value made only of hyphens, such as "--" for an unfilled telephone
        // number, clears both text and tag. The hyphens are removed from a copy for this test; a
        // real value keeps them.
        if (row.missing(i) || QString(value).remove(u'-').trimmed().isEmpty()) {
            box = {};
        } else if (i == Field::Agreement && row.periodSale()) {
            // The column holds an end month here, but the box shows a number of months: a start of
            // 2025-01-01 with "25-06" shows 6. An end month that cannot be read is shown as
            // stored. The tag takes the shown value, so a later comparison with the box is between
            // like values.
            const std::optional<int> months = periodMonths(row.startDate, value);
            box.text = months ? QString::number(*months) : value;
            box.tag = box.text;
        } else {
            box = {value, value};
        }
    }
    // The caption goes into the text only, after the loop has set the tag, so the tag keeps the
    // bare date.
    m.box(Field::SignDate).text = u"등록일자 : "_s + m.box(Field::SignDate).text;

    m.mppMax = {row.text(PosMonthMax), row.text(PosMonthMax)};
    // Only the tag is set here, leaving the text alone. In the pairs below the text is the wording
    // from the query and the tag is the raw code; later steps decide by the tag.
    m.box(Field::CmsStatus).tag = row.text(PosCmsStatus);
    m.box(Field::CardCancelStatus) = {row.text(PosCardCancelText), row.text(PosCardCancel)};
    m.box(Field::CertificateKind) = {row.text(PosCertKindText), row.text(PosCertKind)};
    m.box(Field::HolderMobile) = {row.text(PosCertNumber), row.text(PosCertNumber)};
    m.box(Field::CashReceiptInfo) = {row.text(PosCashReceipt), row.text(PosCashReceipt)};
    m.box(Field::CertificateStatus) = {row.text(PosCertStatusText), row.text(PosCertStatus)};
    m.box(Field::CertificateError).text = row.text(PosCertError);
}

// The parts that depend on the collection method, back to their base.
void resetMethodLooks(CardModel& m)
{
    // These defaults must be set before layOutAccountBlock, which changes only what differs for
    // the member's method and relies on the rest being at its base.
    m.look(u"cbo1_9"_s).visible = true;
    m.look(u"cbo1_17"_s).visible = false;
    m.look(u"Shape1_36"_s).background = kGrey;
    m.look(u"Label4_18"_s).caption = QString();
    m.look(u"Label4_18"_s).color = kDarkGrey;
    m.look(u"indata_31"_s).visible = false;
    m.look(u"Shape1_56"_s).background = kGrey;
    m.look(u"Label4_29"_s).color = kDarkGrey;
    m.look(u"scrBTN_6"_s).caption = u"계좌변경"_s;
    m.look(u"scrBTN_6"_s).toolTip = u"고객정보를 유지하며 계좌 정보만 변경,\r\n"_s + kChangeTipTail;
    m.look(u"Label4_24"_s).toolTip = kHolderTip;
    m.look(u"indata_17"_s).width = 2505;
    m.look(u"Label13"_s).visible = false;
    m.look(u"indata_35"_s).visible = false;
}

// The account block's captions and boxes by the collection method as stored.
void layOutAccountBlock(CardModel& m, const core::SessionState& s, const QString& settle)
{
    // The four captions go, in order, to the labels of the bank or mobile, the account or card
    // number, the holder's name and the holder's number.
    const auto captions = [&m](const QString& a, const QString& b, const QString& c, const QString& d) {
        m.look(u"Label4_26"_s).caption = a;
        m.look(u"Label4_25"_s).caption = b;
        m.look(u"Label4_29"_s).caption = c;
        m.look(u"Label4_24"_s).caption = d;
    };
    if (settle == u"4"_s) {
        captions(u"결제 통신사"_s, u"전 화 번 호"_s, u"명의자 성명"_s, u"주민등록번호"_s);
        m.look(u"Shape1_56"_s).background = kPaleYellow;
        m.look(u"Label4_29"_s).color = kDarkRed;
    } else if (settle == u"5"_s) {
        captions(u"카드주휴대폰"_s, u"카 드 번 호"_s, u"카 드 주 명"_s, u"유 효 년 월"_s);
        m.look(u"scrBTN_6"_s).caption = u"카드변경"_s;
        m.look(u"scrBTN_6"_s).toolTip = u"고객정보를 유지하며 카드 정보만 변경,\r\n"_s + kChangeTipTail;
        m.look(u"cbo1_6"_s).visible = false;
        m.look(u"cbo1_9"_s).visible = false;
        m.look(u"cbo1_17"_s).visible = true;
        m.look(u"certificateBTN"_s).visible = false;
        m.look(u"indata_31"_s).visible = true;
        // The box narrows from 2505 to 1185 in the one case where Label13 and indata_35 are shown
        // as well; resetMethodLooks restores the pair of settings together.
        m.look(u"indata_17"_s).width = 1185;
        m.look(u"Label13"_s).visible = true;
        m.look(u"indata_35"_s).visible = true;
        m.phonePlace = PhoneBoxPlace::CardPlace;
    } else {
        // This branch serves every method other than telephone and card, giro included; layOutGiro
        // later swaps the whole panel for a giro member.
        captions(u"거 래 은 행"_s, u"계 좌 번 호"_s, u"예 금 주 명"_s, u"예금주 번호"_s);
        m.look(u"cbo1_6"_s).visible = true;
        // The caption, the button and the visibility of indata_31 set here are provisional, since
        // layOutAuthentication decides them again later. The yellow background and the red label,
        // which mark the mobile as required, are not touched again. The kind is read from the tag
        // that fillBoxes set.
        if (s.transfersThroughRelay()) {
            if (s.AccountPhoneUse) {
                m.look(u"Shape1_36"_s).background = kPaleYellow;
                m.look(u"Label4_18"_s).color = kDarkRed;
            }
            m.look(u"Label4_18"_s).caption = u"계좌주휴대폰"_s;
            m.look(u"certificateBTN"_s).visible = true;
            if (m.box(Field::CertificateKind).tag.trimmed() == u"1"_s)
                m.look(u"indata_31"_s).visible = true;
        }
    }
}

// The bank (or carrier) list: a carrier has a two-digit code, a bank a
// seven-digit one whose first three digits name it.
CardChoice bankChoice(const QString& value, bool phone)
{
    // The digits pass through a number to drop leading zeros, so that they compare with numeric
    // list codes: carrier "01" becomes "1", and bank "0120000" is cut to "012" and becomes "12". A
    // value whose length does not suit the method selects the first entry with tag "0".
    CardChoice c;
    if (phone && value.size() == 2)
        c = {CardChoice::Kind::ByCode, QString::number(value.left(2).toInt()), {}, 0};
    else if (!phone && value.size() > 2)
        c = {CardChoice::Kind::ByCode, QString::number(value.left(3).toInt()), {}, 0};
    else
        c = {CardChoice::Kind::First, {}, u"0"_s, 0};
    if (c.kind == CardChoice::Kind::ByCode)
        c.tag = c.value;
    return c;
}

// The lists from the member-state list to the start month, each from its
// column of the member row.
void chooseLists(CardModel& m, const MemberRow& row, const CardLoadInputs& in, int settleChosen)
{
    // The loop ends at the start-year list because its column is the last one in list order; the
    // next column is the CMS status. CardForm::fromModel copies the tags set here as the loaded
    // values that the checks compare with.
    for (int i = Combo::MemberState; i <= Combo::StartYear; ++i) {
        const int pos = PosRemove + i;
        const QString value = row.text(pos);
        CardChoice& c = m.choice(i);
        switch (i) {
        case Combo::Bank:
            c = bankChoice(value, row.settle == u"4"_s);
            break;
        // These lists carry the stored value itself as their text, with no lookup of a code.
        case Combo::Manager:
        case Combo::SalesDay:
        case Combo::WithdrawalDay:
        case Combo::FreeA:
        case Combo::FreeB:
        case Combo::FreeC:
            c = {CardChoice::Kind::Typed, value, value, 0};
            break;
        // The column stores a position in the list, not a code. A NULL selects the first entry,
        // while text that is not a number converts to position 0. For a card member this list is
        // left untouched, because layOutAccountBlock hides it and shows cbo1_17 instead.
        case Combo::StatementText:
            if (settleChosen == kMethodCard)
                c = {CardChoice::Kind::Untouched, {}, {}, 0};
            else if (row.missing(pos))
                c = {CardChoice::Kind::First, {}, u"0"_s, 0};
            else
                c = {CardChoice::Kind::AtPosition, {}, QString::number(value.toInt()), value.toInt()};
            break;
        // One column feeds two lists, the year and the month. The years run from two before the
        // start year to five after today's: a start in 2024 seen in 2025 offers 2022 to 2030.
        // Without a readable start year no years are added.
        case Combo::StartYear: {
            const QString year = row.startDate.left(4);
            const QString month = row.startDate.mid(5, 2);
            const int first = year.toInt();
            if (first > 0) {
                for (int y = first - 2; y <= in.today.year() + 5; ++y)
                    m.startYears.append(y);
            }
            c = {CardChoice::Kind::ByCode, year, year, 0};
            m.choice(Combo::StartMonth) = {CardChoice::Kind::ByCode, month, month, 0};
            break;
        }
        default:
            c = {CardChoice::Kind::ByCode, value, value, 0};
            break;
        }
    }
}

// The agreement evidence's state and whether its button may set it.
void showEvidenceState(CardModel& m, const MemberRow& row)
{
    // The state is compared by its Korean wording, which comes from the CASE in memberQuery. The
    // wording there, here and in checkCmsMember has to change together.
    m.evidenceCaption = row.text(PosAgreeText);
    CardLook& label = m.look(u"Lbl_EIstatus"_s);
    CardLook& button = m.look(u"scrBTN_7"_s);
    label.color = u"#000000"_s;
    if (m.evidenceCaption != u"해당무"_s) {
        button.enabled = true;
        if (m.evidenceCaption == u"미설정"_s)
            label.color = u"#FF0000"_s;
    }
    const bool closed =
        m.evidenceCaption == u"전송함"_s || m.evidenceCaption == u"전송전"_s || m.evidenceCaption == u"해당무"_s;
    // This test comes last and overrides the colours above: an unset evidence is red with an
    // enabled button, but from CMS status 11 upward it takes the border colour and the button is
    // disabled.
    if (closed || row.cms.toInt() >= 11) {
        label.color = kBorderColour;
        button.enabled = false;
    }
}

// The virtual account, when its bank is one the card lists, and its
// receiver settings.
void loadVirtualAccount(core::Database& db, CardModel& m, const MemberRow& row, const CardLoadInputs& in)
{
    const QString bank = row.text(PosVirtualBank).trimmed();
    if (virtualBanks().contains(bank)) {
        // The search starts at entry 1, so entry 0 is never matched. A bank missing from the
        // card's entries leaves the account empty, and the card then offers registration as it
        // does for a member without an account.
        for (int k = 1; k < in.virtualBankEntries.size(); ++k) {
            if (in.virtualBankEntries[k] == bank) {
                m.virtualPosition = k;
                m.virtualAccount = formatVirtualAccount(row.text(PosVirtualNo));
                break;
            }
        }
    }
    if (!m.virtualAccount.isEmpty()) {
        m.look(u"scrBTN_5"_s).enabled = true;
        m.look(u"scrBTN_3"_s).caption = u"수취정보"_s;
        const ReceiverSettings receiver = readReceiverSettings(db, m.virtualAccount);
        m.box(Field::Recipient) = {receiver.recipient, receiver.recipient};
        m.amountCheckTag = receiver.amountCheck;
        m.amountCheckOn = receiver.amountCheckOn;
        m.box(Field::AmountCheckBasis).text = receiver.basis;
    } else {
        m.look(u"scrBTN_5"_s).enabled = false;
        m.look(u"scrBTN_3"_s).caption = u"계좌등록"_s;
    }
}

// The rows come in the order of ui_inx, which matters because checkSalesKind compares the first
// item with the scheduled amount. FORMAT adds thousands separators, as in "12,000", so code that
// calculates with these texts must remove the commas first. The schema name is joined into the SQL
// because an identifier cannot be bound as a parameter.
QList<ItemRow> readItems(core::Database& db, qint64 key)
{
    QList<ItemRow> out;
    core::Recordset items;
    db.OpenRecordset(u"SELECT ui_name, ui_stan, FORMAT(ui_pay, 0), FORMAT(ui_cnt, 0), FORMAT(ui_payment, 0) FROM "_s
                         + db.session().clientDatabase() + u".user_item WHERE ui_perinx = ? ORDER BY ui_inx"_s,
                     {key}, items);
    for (; !items.EOF_(); items.MoveNext())
        out.append({items.text(0), items.text(1), items.text(2), items.text(3), items.text(4)});
    return out;
}

// The sales-day list, or in its place the cash-receipt box of a CMS member
// whose receipt kind is the cash receipt, or the receipt's product name of a
// card member whose receipt kind is the receipt.
void layOutReceipt(CardModel& m, const core::SessionState& s, const MemberRow& row, const CardLoadInputs& in)
{
    // The two branches compare differently. A CMS member's stored receipt kind must equal the
    // configured code as text, whereas a card member is judged by the list entry chosen, which is
    // the first one when the stored code is not listed. The test for an empty configured code
    // keeps a blank receipt kind from matching a client without one.
    const int receiptChosen = chosenCode(in.receiptList, row.text(PosReceipt));
    QString caption = u"매출예정일"_s;
    bool boxShown = false;
    if (!s.CashReceiptCode.isEmpty() && row.text(PosReceipt).trimmed() == s.CashReceiptCode && row.settle == u"1"_s) {
        caption = u"영수발행정보"_s;
        boxShown = true;
    } else if (!s.ReceiptCode.isEmpty() && QString::number(receiptChosen) == s.ReceiptCode && row.settle == u"5"_s) {
        caption = u"영수증상품명"_s;
        boxShown = true;
    }
    m.look(u"cbo1_7"_s).visible = !boxShown;
    m.look(u"indata_32"_s).visible = boxShown;
    m.look(u"Label4_33"_s).caption = caption;
}

// The member states the member may move to from its state key, and whether
// the account (or card) change may start from it.
void fillStateList(CardModel& m, const MemberRow& row)
{
    // In use and registered: any state; cancelled at KFTC: back to normal; not yet registered, or on hold: normal
    // or on hold; anything under way: no change.
    static const QList<int> registered =
        stateKeys(MemberState::Normal, {CmsStatus::Registered, CmsStatus::Withdrawn, CmsStatus::WithdrawalFailed});
    // The sets are built once, on the first call, from fixed codes only, so they may be shared by
    // all loads.
    static const QList<int> cancelled =
        stateKeys(MemberState::Cancelled, {CmsStatus::ToCancel, CmsStatus::CancelDone, CmsStatus::CancelRefused});
    // A member on hold stays in this group even when its registration is complete, so it can
    // return to normal but cannot go straight to cancelled.
    static const QList<int> heldOrNew =
        stateKeys(MemberState::Normal, {CmsStatus::New, CmsStatus::Refused})
        + stateKeys(MemberState::OnHold, {CmsStatus::New, CmsStatus::Refused, CmsStatus::Registered,
                                          CmsStatus::Withdrawn, CmsStatus::WithdrawalFailed});
    // The key is kept in the model because enableEditing looks it up afterwards; this function
    // therefore has to run first.
    m.stateKey = cardStateKey(row.text(PosRemove), row.cms);
    const QList<std::pair<QString, int>> all = {{u"정상"_s, MemberState::Normal.toInt()},
                                                {u"해지"_s, MemberState::Cancelled.toInt()},
                                                {u"보류"_s, MemberState::OnHold.toInt()}};
    m.stateEntries = all;
    m.stateEnabled = true;
    // For the other methods the CMS status has no say, so all three states stay selectable.
    if (row.ownMethod()) {
        const int k = m.stateKey;
        if (registered.contains(k)) {
            m.stateEntries = all;
        } else if (cancelled.contains(k)) {
            m.stateEntries = {all[0], all[1]};
        } else if (heldOrNew.contains(k)) {
            m.stateEntries = {all[0], all[2]};
        } else {
            // Only the list is disabled; its three entries remain, so the current state can still
            // be shown.
            m.stateEnabled = false;
        }
        // The account change is opened only for a registered CMS or card member in normal state. A
        // card member whose withdrawal cancellation is under way, tag "1", keeps the button off
        // until that is settled.
        if (registered.contains(k) && (row.settle == u"1"_s || row.settle == u"5"_s)) {
            m.look(u"scrBTN_6"_s).enabled =
                !(row.settle == u"5"_s && m.box(Field::CardCancelStatus).tag.trimmed() == u"1"_s);
        }
    }
    m.look(u"cbo1_0"_s).enabled = m.stateEnabled;
}

// Which of delete, the account fields and the collection-method list the
// member's method and state leave open.
void enableEditing(CardModel& m, const MemberRow& row, const CardLoadInputs& in)
{
    // Position 0 means either the first method in the list or a code the list lacks. Such members,
    // and card members, can be deleted only from the states listed below; members of the other
    // methods can be deleted in any state.
    const int shownPosition = chosenPosition(in.settleList, row.text(PosSettle));
    const bool plain = shownPosition != 0 && row.settle != u"5"_s;
    // Deletable besides: a member never registered, and one whose cancellation is done or refused.
    static const QList<int> deletable =
        stateKeys(MemberState::Normal, {CmsStatus::New, CmsStatus::Refused})
        + stateKeys(MemberState::Cancelled, {CmsStatus::CancelDone, CmsStatus::CancelRefused});
    m.look(u"scrBTN_0"_s).enabled = plain || deletable.contains(m.stateKey);

    for (const QString& name : {u"cbo1_6"_s, u"indata_23"_s, u"indata_25"_s, u"indata_24"_s})
        m.look(name).enabled = true;
    // All four fields were opened above, and here they close again once the registration has left
    // the new or refused state. A CMS member keeps the holder's name, indata_25, editable, while
    // telephone and card members lose that too.
    if (!isNewState(row.cms)) {
        if (row.ownMethod()) {
            m.look(u"cbo1_6"_s).enabled = false;
            m.look(u"indata_23"_s).enabled = false;
            m.look(u"indata_24"_s).enabled = false;
        }
        if (row.settle == u"4"_s || row.settle == u"5"_s)
            m.look(u"indata_25"_s).enabled = false;
    }

    // This is the collection-method list. A member of method "1", "4" or "5" may change its method
    // only before registration, after a refusal, or once a cancellation is done or refused.
    m.look(u"cbo1_4"_s).enabled = !row.ownMethod() || isNewState(row.cms) || row.cms == CmsStatus::CancelDone
                                  || row.cms == CmsStatus::CancelRefused;
}

// The holder's mobile and its authentication state: a CMS member of a relay
// client shows the authentication row, a card member the card holder's mobile.
void layOutAuthentication(CardModel& m, const core::SessionState& s, const MemberRow& row, int settleChosen)
{
    const QString& cms = row.cms;
    if (settleChosen == kMethodCms && s.transfersThroughRelay()) {
        m.look(u"Label4_18"_s).caption = u"계좌주휴대폰"_s;
        m.look(u"certificateBTN"_s).visible = true;
        m.look(u"certificateBTN"_s).color = u"#FFFFFF"_s;
        m.look(u"indata_31"_s).visible = true;
        // The kind is forced to the mobile before it is read again below, so a new or refused
        // member always sees the mobile box whatever kind was stored.
        if (isNewState(cms))
            m.box(Field::CertificateKind).tag = u"1"_s;
        const QString auth = m.box(Field::CertificateStatus).tag.trimmed();
        // The mobile is locked while a request is out, and for authentication "P" in any state.
        // Authentication "I" or "Y" locks it only after the new state: "Y" on a refused member
        // leaves it open, on a registered one it does not.
        const bool locked =
            cms == CmsStatus::Requested || ((auth == u"I"_s || auth == u"Y"_s) && !isNewState(cms)) || auth == u"P"_s;
        m.look(u"indata_31"_s).enabled = !locked;
        // A rejected or failed authentication is marked by a red button and a picture, but only
        // while the mobile can still be edited. A member refused on the CMS side gets no such
        // mark.
        if (!locked && (auth == u"Z"_s || auth == u"F"_s) && cms != CmsStatus::Refused) {
            m.look(u"certificateBTN"_s).color = u"#FF8080"_s;
            m.look(u"Pic_AuthRst"_s).visible = true;
        }
        const QString kind = m.box(Field::CertificateKind).tag.trimmed();
        // A member authenticated by another route has no mobile to show, so a label with the kind
        // replaces the box, for example "FAX 인증". Kind "4" means not applicable and is shown
        // without the added word.
        if (kind != u"1"_s && !kind.isEmpty() && !isNewState(cms)) {
            const QString& kindText = m.box(Field::CertificateKind).text;
            m.look(u"indata_31"_s).visible = false;
            m.look(u"Label16"_s).caption = kind == u"4"_s ? kindText : kindText + u" 인증"_s;
            m.look(u"Label16"_s).visible = true;
        }
    } else {
        // This clears the caption and the button that layOutAccountBlock set for any non-card,
        // non-telephone method of a relay client.
        m.look(u"Label4_18"_s).caption = QString();
        m.look(u"certificateBTN"_s).visible = false;
        m.look(u"indata_31"_s).visible = settleChosen == kMethodCard;
        if (settleChosen == kMethodCard)
            m.look(u"indata_31"_s).enabled = isNewState(cms);
    }
}

// A giro member shows the giro panel with its lookup number in place of the
// account panel.
void layOutGiro(CardModel& m, const QString& settle)
{
    if (settle == u"3"_s) {
        // The bank list goes back to its first entry, but the tag keeps the value loaded from the
        // row.
        m.choice(Combo::Bank) = {CardChoice::Kind::First, {}, m.choice(Combo::Bank).tag, 0};
        // A giro member's lookup number is stored in the account-name column, so it must be taken
        // from that box before the loop below clears it. Text that is not a whole number is shown
        // as it is.
        const std::optional<int64_t> number = wholePart(m.box(Field::HolderName).text);
        m.giroNo.text = number ? QString::number(*number) : m.box(Field::HolderName).text;
        m.giroNo.tag = m.giroNo.text;
        // Only the texts are cleared; the tags keep what was loaded.
        for (int n : {Field::HolderNumber, Field::HolderName, Field::AccountNumber})
            m.box(n).text.clear();
        m.look(u"dataextPIC_1"_s).visible = true;
        m.look(u"dataextPIC_0"_s).visible = false;
    } else {
        m.look(u"dataextPIC_0"_s).visible = true;
        m.look(u"dataextPIC_1"_s).visible = false;
    }
}

// The payer code a client that maps payer numbers keeps for a CMS member, and
// whether it may still be set.
void loadPayerCode(core::Database& db, CardModel& m, const MemberRow& row, qint64 key)
{
    const core::SessionState& s = db.session();
    m.look(u"scrBTN_9"_s).visible = false;
    // For the "N-10" style and for members outside CMS there is no mapped code: the button is
    // hidden, nothing is queried and the payer code stays empty.
    if (s.PayerNumberStyle == u"N-10"_s || row.settle != u"1"_s)
        return;
    const bool newMember = isNewState(row.cms);
    m.look(u"scrBTN_9"_s).visible = newMember;
    m.payerCode =
        db.QueryValue(u"SELECT cl_cmsinx FROM "_s + s.clientDatabase() + u".cmsinx_list WHERE cl_meminx = ? LIMIT 1"_s,
                      {key})
            .toString();
    m.box(Field::PayerCode) = {m.payerCode, m.payerCode};
    m.look(u"scrBTN_10"_s).enabled = true;
    // Three outcomes follow. A new or refused member has both buttons usable; a later one with a
    // code still shows scrBTN_9 but cannot use scrBTN_10; a later one without a code has scrBTN_9
    // hidden and scrBTN_10 enabled, so a missing code can still be entered.
    if (!newMember && !m.payerCode.isEmpty()) {
        m.look(u"scrBTN_9"_s).visible = true;
        m.look(u"scrBTN_10"_s).enabled = false;
    }
}

} // namespace

// Fails with one and the same message for a malformed key, an unknown member and a member outside
// the login's scope. The boxes are filled first because the layout steps read their tags, and the
// giro step comes after the others because it empties boxes.
core::Result<CardModel> loadCard(core::Database& db, const CardLoadInputs& in)
{
    const core::SessionState& s = db.session();
    const std::optional<qint64> key = memberKeyValue(in.key);
    core::Recordset rs;
    if (!key || !readMemberRow(db, *key, rs))
        return core::Failure{noMemberMessage()};
    const MemberRow row(rs);

    CardModel m;
    m.memberSetinx = in.key;
    m.memberName = row.text(Field::CustomerName);
    m.workLogCaption = u"◆ 고객명 : "_s + m.memberName + u", 납부자번호 : "_s + row.text(Field::PayerNumber) + u" ("_s
                       + row.text(Field::ExternalKey) + u")"_s;

    fillBoxes(m, row);
    resetMethodLooks(m);
    layOutAccountBlock(m, s, row.settle);
    // The list's chosen code can differ from the stored method, as an unlisted method falls back
    // to the first entry. Some steps take this code and others row.settle, so the two are not
    // interchangeable.
    const int settleChosen = chosenCode(in.settleList, row.text(PosSettle));
    chooseLists(m, row, in, settleChosen);
    if (row.periodSale()) {
        // The end month is read from the row again, because fillBoxes has already turned the box
        // into a number of months.
        const std::optional<QDate> end = periodEndMonth(row.text(Field::Agreement));
        if (end)
            m.periodEnd = end->toString(u"yyyy년 MM월 까지"_s);
    }
    showEvidenceState(m, row);
    loadVirtualAccount(db, m, row, in);
    m.items = readItems(db, *key);

    // The change button stays off unless the state list opens it.
    m.look(u"scrBTN_6"_s).enabled = false;
    // Completing a cancellation by hand is for support staff on a relay client.
    m.look(u"Command1"_s).visible = cancellationCompletionAllowed(s.SupportMode, s.TransferMode, row.settle, row.cms);
    layOutReceipt(m, s, row, in);
    fillStateList(m, row);
    // The lookup is optional: an unset cancelDate is skipped. The date is appended to the
    // captioned sign date, so this must follow fillBoxes.
    if ((row.cms == CmsStatus::CancelDone || row.cms == CmsStatus::CancelRefused) && in.cancelDate) {
        const QString date = in.cancelDate(m.box(Field::PayerNumber).text);
        if (!date.isEmpty())
            m.box(Field::SignDate).text += date;
    }
    enableEditing(m, row, in);
    layOutAuthentication(m, s, row, settleChosen);
    layOutGiro(m, row.settle);
    loadPayerCode(db, m, row, *key);
    return m;
}

} // namespace velto::members
