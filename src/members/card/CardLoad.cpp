#include "members/card/CardLoad.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "members/card/CardActions.h"
#include "members/registration/MemberForm.h"
#include "members/registration/RegistrationLists.h"
#include "members/search/MemberConditions.h"
#include "members/search/VirtualAccounts.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// Positions of the member query.
enum Pos : int {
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

const QString kHolderTip = u"개인계좌인 경우 [생년월일] 6자리\r\n법인 또는 사업용 계좌인 경우 [사업자번호]"_s;
const QString kChangeTipTail = u"CMS상태가 [신규신청완료], [출금완료], [출금불능]일때만 사용 가능"_s;
const QString kGrey = u"#EFF3F7"_s;
const QString kDarkGrey = u"#404040"_s;
const QString kPaleYellow = u"#FFFFC0"_s;
const QString kDarkRed = u"#C00000"_s;

QString memberQuery(const core::SessionState& s)
{
    const QString cmsText =
        s.CodeCaseSql[shared::CmsStatusCase].isEmpty() ? u"''"_s : s.CodeCaseSql[shared::CmsStatusCase];
    return u"SELECT LPAD(member_user.member_inx, 10, '0'), ext_key, client_company, president, company_number, "
           u"business_condition, industry, jumin, username, tel, fax, private_tel, user_email, zipcode, address, "
           u"addressDetail, comment, "_s
           + cmsText
           + u", client_info4, client_info5, client_info6, FORMAT(pay_prossagreement, 0), "
             u"IF(signdate > 0, FROM_UNIXTIME(signdate, '%Y-%m-%d'), NULL), account_no, account_jumin, account_name, "
             u"FORMAT(pay_nonpayment, 0), FORMAT(pay_monthdefault, 0), "
             u"IF(account_divide = '4', p_seday, FORMAT(pay_agreement, 0)), "
             u"IF(account_divide = '4', '0', FORMAT(pay_agreement - pay_prossagreement, 0)), cms_error, "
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
           + memberTable(s) + u" WHERE "_s;
}

// The chosen entry's code after selecting by code: the code when a list entry
// carries it, else the entry the start-up chose (the first).
int chosenCode(const QList<shared::CodeEntry>& list, const QString& value)
{
    const std::optional<int64_t> code = shared::codeNumber(value);
    if (code) {
        for (const shared::CodeEntry& e : list) {
            if (e.code == *code)
                return e.code;
        }
    }
    return list.isEmpty() ? 0 : list.first().code;
}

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

bool isNewState(const QString& cms)
{
    return cms == u"0"_s || cms == u"2"_s;
}

} // namespace

QString noMemberMessage()
{
    return u"조회결과가 없습니다. 다시 입력하십시오."_s;
}

std::optional<qint64> memberKeyValue(const QString& key)
{
    static const QRegularExpression digits(u"^[0-9]{1,19}$"_s);
    const QString t = key.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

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
        year = t.left(t.size() - 2).toInt(&okYear);
        month = t.right(2).toInt(&okMonth);
        if (t.size() == 4)
            year += 2000;
    }
    if (!okYear || !okMonth || month < 1 || month > 12)
        return std::nullopt;
    return QDate(year, month, 1);
}

std::optional<int> periodMonths(const QString& startDate, const QString& pSeday)
{
    const std::optional<QDate> end = periodEndMonth(pSeday);
    bool okYear = false;
    bool okMonth = false;
    const int year = startDate.left(4).toInt(&okYear);
    const int month = startDate.mid(5, 2).toInt(&okMonth);
    if (!end || !okYear || !okMonth)
        return std::nullopt;
    return (end->year() - year) * 12 + (end->month() - month) + 1;
}

int cardStateKey(const QString& remove, const QString& cmsStatus)
{
    return QString(remove.trimmed() + cmsStatus.trimmed()).toInt();
}

std::optional<QStringList> readCardVirtualBanks(core::Database& db)
{
    const QStringList& banks = virtualBanks();
    core::Recordset rs;
    db.OpenRecordset(u"SELECT COUNT(*), SUM(vir_bank = ?), SUM(vir_bank = ?), SUM(vir_bank = ?) FROM virk.virinfo "
                     u"WHERE user_dbname = ?"_s,
                     {banks[0], banks[1], banks[2], db.session().ClientNumber}, rs);
    if (rs.EOF_() || rs.number(0) == 0)
        return std::nullopt;
    QStringList out;
    for (int k = 0; k < 3; ++k) {
        if (rs.number(1 + k) > 0)
            out.append(banks[k]);
    }
    return out;
}

core::Result<CardModel> loadCard(core::Database& db, const CardLoadInputs& in)
{
    const core::SessionState& s = db.session();
    const std::optional<qint64> key = memberKeyValue(in.key);
    if (!key)
        return core::Failure{noMemberMessage()};

    // 3. The member row, within a branch or agency login's own members.
    MemberConditions where;
    where.add(u"member_user.member_inx = ?"_s, {*key});
    addLoginScope(where, s);
    core::Recordset rs;
    db.OpenRecordset(memberQuery(s) + where.sql(), where.values, rs);
    if (rs.EOF_())
        return core::Failure{noMemberMessage()};
    const auto v = [&rs](int pos) { return rs.text(pos); };
    const auto missing = [&rs](int pos) { return rs.isNull(pos); };

    CardModel m;
    m.memberSetinx = in.key;
    m.memberName = v(8);
    m.workLogCaption = u"◆ 고객명 : "_s + v(8) + u", 납부자번호 : "_s + v(0) + u" ("_s + v(1) + u")"_s;

    const QString settle = v(PosSettle).trimmed();
    const QString divide = v(PosDivide).trimmed();
    const QString cms = v(PosCmsStatus).trimmed();
    const QString startDate = v(PosStartDate);

    // 4. The boxes 0 to 30.
    for (int i = 0; i <= 30; ++i) {
        CardValue& box = m.box(i);
        const QString value = v(i);
        if (missing(i) || QString(value).remove(u'-').trimmed().isEmpty()) {
            box = {};
        } else if (i == 28 && divide == u"4"_s) {
            const std::optional<int> months = periodMonths(startDate, value);
            box.text = months ? QString::number(*months) : value;
            box.tag = box.text;
        } else {
            box = {value, value};
        }
    }
    m.box(22).text = u"등록일자 : "_s + m.box(22).text;

    // 5. The single values.
    m.mppMax = {v(PosMonthMax), v(PosMonthMax)};
    m.box(17).tag = v(PosCmsStatus);
    m.box(35) = {v(PosCardCancelText), v(PosCardCancel)};
    m.box(36) = {v(PosCertKindText), v(PosCertKind)};
    m.box(31) = {v(PosCertNumber), v(PosCertNumber)};
    m.box(32) = {v(PosCashReceipt), v(PosCashReceipt)};
    m.box(33) = {v(PosCertStatusText), v(PosCertStatus)};
    m.box(34).text = v(PosCertError);

    // 6. The settle-dependent parts back to their base.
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

    // 7. The account block by the collection method as read.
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
        m.look(u"indata_17"_s).width = 1185;
        m.look(u"Label13"_s).visible = true;
        m.look(u"indata_35"_s).visible = true;
        m.phonePlace = PhoneBoxPlace::CardPlace;
    } else {
        captions(u"거 래 은 행"_s, u"계 좌 번 호"_s, u"예 금 주 명"_s, u"예금주 번호"_s);
        m.look(u"cbo1_6"_s).visible = true;
        if (s.TransferMode == u"2"_s) {
            if (s.AccountPhoneUse) {
                m.look(u"Shape1_36"_s).background = kPaleYellow;
                m.look(u"Label4_18"_s).color = kDarkRed;
            }
            m.look(u"Label4_18"_s).caption = u"계좌주휴대폰"_s;
            m.look(u"certificateBTN"_s).visible = true;
            if (m.box(36).tag.trimmed() == u"1"_s)
                m.look(u"indata_31"_s).visible = true;
        }
    }

    // 8. The lists 0 to 14 from positions 31 to 45.
    const int settleChosen = chosenCode(in.settleList, v(PosSettle));
    for (int i = 0; i <= 14; ++i) {
        const int pos = PosRemove + i;
        const QString value = v(pos);
        CardChoice& c = m.choices[static_cast<size_t>(i)];
        switch (i) {
        case 6: {
            const bool phone = settle == u"4"_s;
            if (phone && value.size() == 2)
                c = {CardChoice::Kind::ByCode, QString::number(value.left(2).toInt()), {}, 0};
            else if (!phone && value.size() > 2)
                c = {CardChoice::Kind::ByCode, QString::number(value.left(3).toInt()), {}, 0};
            else
                c = {CardChoice::Kind::First, {}, u"0"_s, 0};
            if (c.kind == CardChoice::Kind::ByCode)
                c.tag = c.value;
            break;
        }
        case 3:
        case 7:
        case 8:
        case 11:
        case 12:
        case 13:
            c = {CardChoice::Kind::Typed, value, value, 0};
            break;
        case 9:
            if (settleChosen == kMethodCard)
                c = {CardChoice::Kind::Untouched, {}, {}, 0};
            else if (missing(pos))
                c = {CardChoice::Kind::First, {}, u"0"_s, 0};
            else
                c = {CardChoice::Kind::AtPosition, {}, QString::number(value.toInt()), value.toInt()};
            break;
        case 14: {
            const int first = startDate.left(4).toInt();
            if (first > 0) {
                for (int y = first - 2; y <= in.today.year() + 5; ++y)
                    m.startYears.append(y);
            }
            c = {CardChoice::Kind::ByCode, startDate.left(4), startDate.left(4), 0};
            m.choices[15] = {CardChoice::Kind::ByCode, startDate.mid(5, 2), startDate.mid(5, 2), 0};
            break;
        }
        default:
            c = {CardChoice::Kind::ByCode, value, value, 0};
            break;
        }
    }

    // 9. The end of a period sale.
    if (divide == u"4"_s) {
        const std::optional<QDate> end = periodEndMonth(rs.text(28));
        if (end)
            m.periodEnd = end->toString(u"yyyy년 MM월 까지"_s);
    }

    // 10. Agreement evidence.
    m.evidenceCaption = v(PosAgreeText);
    {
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
        if (closed || cms.toInt() >= 11) {
            label.color = kBorderColour;
            button.enabled = false;
        }
    }

    // 11. The virtual account and its receiver settings.
    const QString bank = v(PosVirtualBank).trimmed();
    if (virtualBanks().contains(bank)) {
        for (int k = 1; k < in.virtualBankEntries.size(); ++k) {
            if (in.virtualBankEntries[k] == bank) {
                m.virtualPosition = k;
                m.virtualAccount = formatVirtualAccount(v(PosVirtualNo));
                break;
            }
        }
    }
    if (!m.virtualAccount.isEmpty()) {
        m.look(u"scrBTN_5"_s).enabled = true;
        m.look(u"scrBTN_3"_s).caption = u"수취정보"_s;
        const ReceiverSettings receiver = readReceiverSettings(db, m.virtualAccount);
        m.box(39) = {receiver.recipient, receiver.recipient};
        m.amountCheckTag = receiver.amountCheck;
        m.amountCheckOn = receiver.amountCheckOn;
        m.box(40).text = receiver.basis;
    } else {
        m.look(u"scrBTN_5"_s).enabled = false;
        m.look(u"scrBTN_3"_s).caption = u"계좌등록"_s;
    }

    // 12. Items.
    {
        core::Recordset items;
        db.OpenRecordset(u"SELECT ui_name, ui_stan, FORMAT(ui_pay, 0), FORMAT(ui_cnt, 0), FORMAT(ui_payment, 0) FROM "_s
                             + s.clientDatabase() + u".user_item WHERE ui_perinx = ? ORDER BY ui_inx"_s,
                         {*key}, items);
        for (; !items.EOF_(); items.MoveNext())
            m.items.append({items.text(0), items.text(1), items.text(2), items.text(3), items.text(4)});
    }

    // 13. The change button off.
    m.look(u"scrBTN_6"_s).enabled = false;

    // 14. Cancellation completion.
    m.look(u"Command1"_s).visible = s.SupportMode && s.TransferMode == u"2"_s && settle == u"1"_s
                                    && !QStringList{u"1"_s, u"6"_s, u"12"_s, u"15"_s}.contains(cms);

    // 15. Receipt layout.
    {
        const int receiptChosen = chosenCode(in.receiptList, v(PosReceipt));
        QString caption = u"매출예정일"_s;
        bool boxShown = false;
        if (!s.CashReceiptCode.isEmpty() && v(PosReceipt).trimmed() == s.CashReceiptCode && settle == u"1"_s) {
            caption = u"영수발행정보"_s;
            boxShown = true;
        } else if (!s.ReceiptCode.isEmpty() && QString::number(receiptChosen) == s.ReceiptCode && settle == u"5"_s) {
            caption = u"영수증상품명"_s;
            boxShown = true;
        }
        m.look(u"cbo1_7"_s).visible = !boxShown;
        m.look(u"indata_32"_s).visible = boxShown;
        m.look(u"Label4_33"_s).caption = caption;
    }

    // 16. The state list.
    m.stateKey = cardStateKey(v(PosRemove), cms);
    const QList<std::pair<QString, int>> all = {{u"정상"_s, 1}, {u"해지"_s, 2}, {u"보류"_s, 3}};
    m.stateEntries = all;
    m.stateEnabled = true;
    const bool ownMethod = settle == u"1"_s || settle == u"4"_s || settle == u"5"_s;
    if (ownMethod) {
        const int k = m.stateKey;
        if (k == 13 || k == 17 || k == 18) {
            m.stateEntries = all;
        } else if (k == 211 || k == 213 || k == 214) {
            m.stateEntries = {all[0], all[1]};
        } else if (QList<int>{10, 12, 30, 32, 33, 37, 38}.contains(k)) {
            m.stateEntries = {all[0], all[2]};
        } else {
            m.stateEnabled = false;
        }
        if ((k == 13 || k == 17 || k == 18) && (settle == u"1"_s || settle == u"5"_s))
            m.look(u"scrBTN_6"_s).enabled = !(settle == u"5"_s && m.box(35).tag.trimmed() == u"1"_s);
    }
    m.look(u"cbo1_0"_s).enabled = m.stateEnabled;

    // 18. The cancellation date.
    if ((cms == u"13"_s || cms == u"14"_s) && in.cancelDate) {
        const QString date = in.cancelDate(m.box(0).text);
        if (!date.isEmpty())
            m.box(22).text += date;
    }

    // 19. Delete.
    {
        const int shownPosition = chosenPosition(in.settleList, v(PosSettle));
        const bool plain = shownPosition != 0 && settle != u"5"_s;
        m.look(u"scrBTN_0"_s).enabled = plain || QList<int>{10, 12, 213, 214}.contains(m.stateKey);
    }

    // 20. Account fields.
    for (const QString& name : {u"cbo1_6"_s, u"indata_23"_s, u"indata_25"_s, u"indata_24"_s})
        m.look(name).enabled = true;
    if (!isNewState(cms)) {
        if (settle == u"1"_s || settle == u"4"_s || settle == u"5"_s) {
            m.look(u"cbo1_6"_s).enabled = false;
            m.look(u"indata_23"_s).enabled = false;
            m.look(u"indata_24"_s).enabled = false;
        }
        if (settle == u"4"_s || settle == u"5"_s)
            m.look(u"indata_25"_s).enabled = false;
    }

    // 21. Settle kind.
    m.look(u"cbo1_4"_s).enabled = !(settle == u"1"_s || settle == u"4"_s || settle == u"5"_s) || isNewState(cms)
                                  || cms == u"13"_s || cms == u"14"_s;

    // 22. Authentication row.
    if (settleChosen == kMethodCms && s.TransferMode == u"2"_s) {
        m.look(u"Label4_18"_s).caption = u"계좌주휴대폰"_s;
        m.look(u"certificateBTN"_s).visible = true;
        m.look(u"certificateBTN"_s).color = u"#FFFFFF"_s;
        m.look(u"indata_31"_s).visible = true;
        if (isNewState(cms))
            m.box(36).tag = u"1"_s;
        const QString auth = m.box(33).tag.trimmed();
        const bool locked = cms == u"1"_s || ((auth == u"I"_s || auth == u"Y"_s) && !isNewState(cms)) || auth == u"P"_s;
        m.look(u"indata_31"_s).enabled = !locked;
        if (!locked && (auth == u"Z"_s || auth == u"F"_s) && cms != u"2"_s) {
            m.look(u"certificateBTN"_s).color = u"#FF8080"_s;
            m.look(u"Pic_AuthRst"_s).visible = true;
        }
        const QString kind = m.box(36).tag.trimmed();
        if (kind != u"1"_s && !kind.isEmpty() && !isNewState(cms)) {
            m.look(u"indata_31"_s).visible = false;
            m.look(u"Label16"_s).caption = kind == u"4"_s ? m.box(36).text : m.box(36).text + u" 인증"_s;
            m.look(u"Label16"_s).visible = true;
        }
    } else {
        m.look(u"Label4_18"_s).caption = QString();
        m.look(u"certificateBTN"_s).visible = false;
        m.look(u"indata_31"_s).visible = settleChosen == kMethodCard;
        if (settleChosen == kMethodCard)
            m.look(u"indata_31"_s).enabled = isNewState(cms);
    }

    // 23. Giro.
    if (settle == u"3"_s) {
        m.choices[6] = {CardChoice::Kind::First, {}, m.choices[6].tag, 0};
        const std::optional<int64_t> number = wholePart(m.box(25).text);
        m.giroNo.text = number ? QString::number(*number) : m.box(25).text;
        m.giroNo.tag = m.giroNo.text;
        for (int n : {24, 25, 23})
            m.box(n).text.clear();
        m.look(u"dataextPIC_1"_s).visible = true;
        m.look(u"dataextPIC_0"_s).visible = false;
    } else {
        m.look(u"dataextPIC_0"_s).visible = true;
        m.look(u"dataextPIC_1"_s).visible = false;
    }

    // 24. Payer-number code.
    m.look(u"scrBTN_9"_s).visible = false;
    if (s.PayerNumberStyle != u"N-10"_s && settle == u"1"_s) {
        const bool newMember = isNewState(cms);
        m.look(u"scrBTN_9"_s).visible = newMember;
        m.payerCode = db.QueryValue(u"SELECT cl_cmsinx FROM "_s + s.clientDatabase()
                                        + u".cmsinx_list WHERE cl_meminx = ? LIMIT 1"_s,
                                    {*key})
                          .toString();
        m.box(37) = {m.payerCode, m.payerCode};
        m.look(u"scrBTN_10"_s).enabled = true;
        if (!newMember && !m.payerCode.isEmpty()) {
            m.look(u"scrBTN_9"_s).visible = true;
            m.look(u"scrBTN_10"_s).enabled = false;
        }
    }
    return m;
}

} // namespace velto::members
