/*
 * Fills the session's catalogue of 74 member columns: title, alignment, width, an SQL expression
 * to show and a raw one to compute with. ReadMemberColumnSources fetches the texts kept in the
 * database, and BuildMemberColumns combines them with the session's months, code expressions and
 * permits. Builder composes the longer expressions, displayColumns lays them all out in column
 * order, and setRawColumns then replaces those whose shown form is a name, a masked number or a
 * formatted text. The position in each array is the column number, so the tables must keep the
 * same order.
 */
#include "export/MemberColumns.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/MemberCodes.h"

#include <array>

using namespace Qt::StringLiterals;

namespace velto::exporting {

namespace {

using core::SessionState;
namespace PostingKind = shared::PostingKind;

constexpr int kColumns = SessionState::kMemberColumns;

// Stored titles and fixed texts enter the expressions as quoted literals.
QString sqlText(const QString& text)
{
    return shared::quoteSqlText(text);
}

// One line of kFixed. Its position there is the column number, which the range lists of the export
// screens and the saved column sets refer to, so a new line in the middle would change the meaning
// of both.
struct Fixed
{
    const char16_t* title;
    int align;
    int width;
};

// Titles, grid alignments and widths (twips) of the 74 columns. Titles 48 to
// 53 get their month digits when the catalogue is built.
constexpr std::array<Fixed, kColumns> kFixed{{
    {u"납부자번호", 1, 1200},
    {u"외부참조키", 1, 1500},
    {u"지사", 1, 1200},
    {u"대리점", 1, 1200},
    {u"담당자", 1, 1200},
    {u"관리(A)", 1, 1500},
    {u"관리(B)", 1, 1500},
    {u"관리(C)", 1, 1500},
    {u"관리(D)", 1, 1500},
    {u"관리(E)", 1, 1500},
    {u"관리(F)", 1, 1500},
    {u"상호", 1, 1500},
    {u"대표자", 1, 1000},
    {u"사업자번호", 1, 1200},
    {u"주민/법인번호", 1, 1200},
    {u"업태", 1, 1200},
    {u"업종", 1, 1200},
    {u"고객명", 1, 2000},
    {u"우편번호", 4, 900},
    {u"주소", 1, 2500},
    {u"상세주소", 1, 2500},
    {u"전화", 1, 1500},
    {u"팩스", 1, 1500},
    {u"휴대폰", 1, 1800},
    {u"비고", 1, 2500},
    {u"이메일", 4, 1800},
    {u"등록일자", 1, 900},
    {u"은행명", 1, 1000},
    {u"계좌번호", 1, 1400},
    {u"예금주명", 1, 900},
    {u"예금주번호", 1, 1500},
    {u"이체개시월", 1, 1200},
    {u"매출예정일", 4, 1000},
    {u"이체예정일", 4, 1000},
    {u"회원상태", 4, 1200},
    {u"수금방식", 1, 1200},
    {u"CMS상태", 1, 1200},
    {u"CMS에러", 1, 1800},
    {u"매출구분", 4, 1200},
    {u"할부총액", 7, 1500},
    {u"할부수금액", 7, 1500},
    {u"매출예정액", 7, 1500},
    {u"미수금", 7, 1500},
    {u"정기분미수", 7, 1500},
    {u"미납분미수", 7, 1500},
    {u"총매출액", 7, 1500},
    {u"총수금액", 7, 1500},
    {u"영수처리방식", 1, 1500},
    {u"월매출액", 7, 1500},
    {u"월매출액", 7, 1500},
    {u"월매출액", 7, 1500},
    {u"월수금액", 7, 1500},
    {u"월수금액", 7, 1500},
    {u"월수금액", 7, 1500},
    {u"기간제종료", 4, 1000},
    {u"할부잔액", 7, 1300},
    {u"가상계좌은행", 4, 1500},
    {u"가상계좌번호", 1, 1600},
    {u"OCR지로고객번호", 1, 1600},
    {u"통신사(PHN)", 1, 1600},
    {u"전화번호(PHN)", 1, 1600},
    {u"성명(PHN)", 1, 1600},
    {u"주민번호(PHN)", 1, 1600},
    {u"월청구제한", 1, 1800},
    {u"통장기장내역", 1, 1800},
    {u"카드번호(CARD)", 1, 1700},
    {u"유효년월(CARD)", 1, 1600},
    {u"출금취소상태(CARD)", 4, 2000},
    {u"회원인증방법", 4, 1200},
    {u"계좌주휴대폰", 1, 1400},
    {u"인증결과", 4, 1000},
    {u"인증결과메시지", 1, 1600},
    {u"현금영수발행정보", 1, 1600},
    {u"동의자료설정상태", 1, 1600},
}};

// "CASE WHEN settle_accounts = <code> THEN <expr> ELSE '' END"
QString onlyFor(const QString& settle, const QString& expr)
{
    // The settle text brings its own operator, so callers pass "= 1" as well as "<> 4". Members
    // outside the condition get an empty text, not NULL.
    return u"(CASE WHEN settle_accounts "_s + settle + u" THEN "_s + expr + u" ELSE '' END)"_s;
}

// "CASE <column> WHEN 'a' THEN 'x' ... END": codes without an entry give NULL.
QString codeNames(const QString& column, const QList<std::pair<QString, QString>>& entries)
{
    // Callers that must not show NULL for an unlisted code wrap the result in IFNULL, as the
    // certificate and agreement columns do.
    QString out = u"(CASE "_s + column;
    for (const auto& [code, name] : entries)
        out += u" WHEN "_s + sqlText(code) + u" THEN "_s + sqlText(name);
    return out + u" END)"_s;
}

QString formatted(const QString& expr)
{
    // FORMAT gives a text, 1234567 becoming '1,234,567', which no longer sums or sorts as a
    // number. Columns shown this way therefore need a plain expression in setRawColumns.
    return u"FORMAT("_s + expr + u", 0)"_s;
}

// Composes the expressions that depend on the session or on the fetched texts. It keeps references
// to both, so they must outlive it, and it takes the client database name once, at construction; a
// builder made before that name is known would address the wrong table.
class Builder final
{
public:
    Builder(const SessionState& s, const MemberColumnSources& src) : m_s(s), m_src(src)
    {
        m_payPross = s.clientDatabase() + u".pay_pross"_s;
    }

    // Sum of input_pay of the member's ledger rows of one kind matching a signdate condition.
    QString paySum(const QString& paystat, const QString& dateCondition) const
    {
        // The subquery is tied to the outer row through member_user.member_inx, so the enclosing
        // query must have member_user under that name. SUM over no rows is NULL, which IFNULL
        // turns into 0 so that the comparisons in receivableSplit still work.
        return u"(SELECT IFNULL(SUM(input_pay), 0) FROM "_s + m_payPross
               + u" WHERE userlink_inx = member_user.member_inx AND paystat = "_s + sqlText(paystat) + u" AND "_s
               + dateCondition + u')';
    }
    QString monthSum(const QString& paystat, const QString& month) const
    {
        // The month text is a prefix of signdate: "24-05" matches every day of that month.
        return paySum(paystat, u"signdate LIKE "_s + sqlText(month + u'%'));
    }

    // The regular-portion and arrears receivables (columns 43 and 44).
    std::pair<QString, QString> receivableSplit() const
    {
        const QString& m0 = m_s.RecentMonths[0];
        const QString& m1 = m_s.RecentMonths[1];
        // With MonthDivide the newest month's sales are the regular portion, capped at what is
        // unpaid, and the rest is arrears. With sales of 20000, an unpaid 30000 splits into 20000
        // and 10000, and an unpaid 15000 into 15000 and 0. The two parts add up to pay_nonpayment.
        if (m_s.MonthDivide) {
            const QString s0 =
                u"(CASE WHEN pay_nonpayment > 0 THEN "_s + monthSum(PostingKind::Sale, m0) + u" ELSE 0 END)"_s;
            const QString regular =
                u"(CASE WHEN pay_nonpayment >= "_s + s0 + u" THEN "_s + s0 + u" ELSE pay_nonpayment END)"_s;
            return {regular, u"(pay_nonpayment - "_s + regular + u')'};
        }
        // Without MonthDivide the newest month's sales are first taken off and appear in neither
        // column; the month before is the regular portion and anything older is arrears. With
        // 20000 sold in the newest month and 10000 in the one before, an unpaid 45000 gives 10000
        // and 15000, 25000 gives 5000 and 0, and 15000 gives 0 and 0.
        const QString s0 = monthSum(PostingKind::Sale, m0);
        const QString s1 = monthSum(PostingKind::Sale, m1);
        // The dates are compared as texts, so the day "-99" sorts after any real day and closes
        // the month whatever its length.
        const QString all = paySum(PostingKind::Sale, u"signdate >= "_s + sqlText(m1 + u"-01"_s)
                                                          + u" AND signdate <= "_s + sqlText(m0 + u"-99"_s));
        const QString regular = u"(CASE WHEN pay_nonpayment - "_s + s0 + u" <= 0 THEN 0 WHEN pay_nonpayment >= "_s + all
                                + u" THEN "_s + s1 + u" ELSE pay_nonpayment - "_s + s0 + u" END)"_s;
        const QString arrears =
            u"(CASE WHEN pay_nonpayment - "_s + all + u" > 0 THEN pay_nonpayment - "_s + all + u" ELSE 0 END)"_s;
        return {regular, arrears};
    }

    QString passbookTitle() const
    {
        // The first title belongs to key '0' and also serves as the ELSE for unknown keys; the
        // others answer to '1', '2' and so on. takeFirst needs a non-empty list, which
        // passbookTitles guarantees by putting in an entry even when there is no account title.
        QStringList titles = passbookTitles(m_src.accountTitle, m_src.cmsPrint);
        const QString t0 = titles.takeFirst();
        QString plain = u"(CASE cms_printkey WHEN '0' THEN "_s + sqlText(t0);
        for (int i = 0; i < titles.size(); ++i)
            plain += u" WHEN "_s + sqlText(QString::number(i + 1)) + u" THEN "_s + sqlText(titles[i]);
        plain += u" ELSE "_s + sqlText(t0) + u" END)"_s;
        // Members with settle_accounts 5 have a single title, used as stored without the widening
        // of normalisePassbookTitle, and get NULL for any key but '0'.
        const QString card =
            u"(CASE cms_printkey WHEN '0' THEN "_s + sqlText(m_src.creditAccountTitle) + u" ELSE NULL END)"_s;
        return u"(CASE WHEN settle_accounts <> 5 THEN "_s + plain + u" ELSE "_s + card + u" END)"_s;
    }

    QString holderNumber(bool masked) const
    {
        // Unmasked, the stored number is given whole, as the raw column 30 needs it. Masked, a
        // number of 13 characters shows its first 6 and seven asterisks, while one of 10 or fewer
        // is shown as it is.
        if (!masked)
            return onlyFor(u"= 1"_s, u"account_jumin"_s);
        return onlyFor(u"= 1"_s, u"(CASE WHEN CHAR_LENGTH(account_jumin) > 10 THEN "
                                 u"CONCAT(LEFT(account_jumin, 6), '*******') ELSE account_jumin END)"_s);
    }

private:
    const SessionState& m_s;
    const MemberColumnSources& m_src;
    QString m_payPross;
};

} // namespace

QString normalisePassbookTitle(const QString& title, PassbookCase letterCase)
{
    // Pads with blanks or cuts to exactly 8 characters, so a longer title loses its end.
    QString t = title.trimmed().leftJustified(8, u' ', true);
    if (letterCase == PassbookCase::Upper)
        t = t.toUpper();
    // Printable ASCII moves to its full-width form by a fixed offset: 'A' (0x41) becomes 0xFF21.
    // The blank does not follow that offset and needs its own case, which also turns the padding
    // into full-width blanks. Other characters, such as Hangul, stay as they are.
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (u == u' ')
            c = QChar(0x3000);
        else if (u > 0x20 && u < 0x7F)
            c = QChar(static_cast<char16_t>(u + 0xFEE0));
    }
    return t;
}

QStringList passbookTitles(const QString& accountTitle, const QString& cmsPrint, PassbookCase letterCase)
{
    // The account title takes position 0 even when it is empty, because passbookTitle derives the
    // cms_printkey codes from the positions that follow.
    QStringList titles{accountTitle.isEmpty() ? QString() : normalisePassbookTitle(accountTitle, letterCase)};
    // "A,B," loses its last comma and splits into two titles at positions 1 and 2; with the comma
    // left on, a third, blank title would appear.
    if (!cmsPrint.isEmpty()) {
        // Every title is stored with a closing comma; the last one is dropped before the split.
        const QStringList pieces = cmsPrint.left(cmsPrint.size() - 1).split(u',');
        for (const QString& piece : pieces)
            titles.append(normalisePassbookTitle(piece, letterCase));
    }
    return titles;
}

// Collects what the catalogue takes from the database. A company without a row leaves the texts
// empty, and without a client database there are no captions. One recordset serves the queries in
// turn and is closed after each.
MemberColumnSources ReadMemberColumnSources(core::Database& db)
{
    const SessionState& s = db.session();
    MemberColumnSources src;
    core::Recordset rs;
    db.OpenRecordset(u"SELECT cms_print, account_title, credit_account_title FROM dornsystem.admin_company "
                     u"WHERE inx = ?"_s,
                     {s.CompanyIndex}, rs);
    if (!rs.EOF_()) {
        src.cmsPrint = rs.text(0);
        src.accountTitle = rs.text(1);
        src.creditAccountTitle = rs.text(2);
    }
    rs.close();
    db.OpenRecordset(u"SELECT xls_acnt_permit FROM dornsystem.admin_company WHERE inx = ?"_s, {s.CompanyIndex}, rs);
    if (!rs.EOF_())
        src.xlsAcntPermit = rs.text(0);
    rs.close();
    const QString clientDb = s.clientDatabase();
    if (!clientDb.isEmpty()) {
        db.OpenRecordset(u"SELECT combotext FROM "_s + clientDb
                             + u".comboload WHERE combodivide = ? ORDER BY combodata"_s,
                         {u"c_info"_s}, rs);
        // The order of combodata decides which free field a caption names, as BuildMemberColumns
        // hands them out by position.
        for (; !rs.EOF_(); rs.MoveNext())
            src.infoCaptions.append(rs.text(0));
        rs.close();
    }
    return src;
}

namespace {

// The expression of the instalment left to collect: the agreement less what was collected of it.
const QString& installmentLeftSql()
{
    // The text depends on constants alone, so it is built on the first call and shared by the
    // shown and the raw column 55. A member with an agreement of 500000 and 200000 collected has
    // 300000 left; other sales kinds give 0.
    static const QString sql = u"(CASE WHEN account_divide = "_s + shared::sqlCode(shared::SalesKind::Instalment)
                               + u" THEN pay_agreement - pay_prossagreement ELSE 0 END)"_s;
    return sql;
}

// The catalogue's fixed titles, alignments and widths, and the titles of the three recent months.
void setFixedColumns(SessionState& s)
{
    const std::array<QString, 3>& m = s.RecentMonths;
    for (int i = 0; i < kColumns; ++i) {
        s.MemberColumnTitles[i] = QString::fromUtf16(kFixed[i].title);
        s.MemberColumnAlign[i] = QString::number(kFixed[i].align);
        s.MemberColumnWidth[i] = QString::number(kFixed[i].width);
    }
    // Must follow the loop above, which writes the same titles without their month. From "24-05"
    // the characters at 3 and 4 give "05월매출액" and "05월수금액".
    for (int i = 0; i < 3; ++i) {
        const QString digits = m[i].mid(3, 2);
        s.MemberColumnTitles[48 + i] = digits + u"월매출액"_s;
        s.MemberColumnTitles[51 + i] = digits + u"월수금액"_s;
    }
}

// What each column shows, as the member lists select it.
std::array<QString, kColumns> displayColumns(const SessionState& s, const Builder& b)
{
    const std::array<QString, 3>& m = s.RecentMonths;
    const QString installmentLeft = installmentLeftSql();
    // Monthly sales (48-50) and collections (51-53) of the three recent months.
    std::array<QString, 6> monthly;
    // Sales take places 0 to 2 and collections 3 to 5, both in the order of RecentMonths, which
    // matches the titles set in setFixedColumns.
    for (int i = 0; i < 3; ++i) {
        monthly[i] = b.monthSum(PostingKind::Sale, m[i]);
        monthly[3 + i] = b.monthSum(PostingKind::Collection, m[i]);
    }
    const auto [regular, arrears] = b.receivableSplit();
    const QString passbook = b.passbookTitle();
    // The whole number is shown with permit "1" or in support mode; any other permit, an empty one
    // included, gives the masked form. The permit is read from the session, so it has to be stored
    // there before this call.
    const bool showHolderNumber = s.ExcelIdPermit == u"1"_s || s.SupportMode;
    const QString holderNumber = b.holderNumber(!showHolderNumber);

    // The place in this list is the column number and must match kFixed. A forgotten entry would
    // still compile: the later expressions would slide under the wrong titles and the last column
    // would be empty. Columns 43, 44 and 48 to 53 are left unformatted, so their shown expressions
    // also serve as raw ones.
    return {
        u"member_inx"_s,
        u"ext_key"_s,
        s.CodeCaseSql[0],
        s.CodeCaseSql[1],
        u"client_manager"_s,
        u"client_info1"_s,
        u"client_info2"_s,
        u"client_info3"_s,
        u"client_info4"_s,
        u"client_info5"_s,
        u"client_info6"_s,
        u"client_company"_s,
        u"president"_s,
        u"company_number"_s,
        u"jumin"_s,
        u"business_condition"_s,
        u"industry"_s,
        u"username"_s,
        u"zipcode"_s,
        u"address"_s,
        u"addressDetail"_s,
        u"tel"_s,
        u"fax"_s,
        u"private_tel"_s,
        u"comment"_s,
        u"user_email"_s,
        u"FROM_UNIXTIME(signdate, '%y-%m-%d')"_s,
        onlyFor(u"= 1"_s, s.CodeCaseSql[6]),
        onlyFor(u"= 1"_s, u"account_no"_s),
        onlyFor(u"<> 4"_s, u"account_name"_s),
        holderNumber,
        u"start_date"_s,
        u"payday"_s,
        u"inday"_s,
        codeNames(u"remove"_s, {{u"1"_s, u"정상"_s}, {u"2"_s, u"해지"_s}, {u"3"_s, u"보류"_s}, {u"4"_s, u"삭제"_s}}),
        s.CodeCaseSql[2],
        s.CodeCaseSql[3],
        u"cms_error"_s,
        s.CodeCaseSql[4],
        formatted(u"pay_agreement"_s),
        formatted(u"pay_prossagreement"_s),
        formatted(u"pay_monthdefault"_s),
        formatted(u"pay_nonpayment"_s),
        regular,
        arrears,
        formatted(u"total_prosspay"_s),
        formatted(u"total_payment"_s),
        s.CodeCaseSql[5],
        monthly[0],
        monthly[1],
        monthly[2],
        monthly[3],
        monthly[4],
        monthly[5],
        u"p_seday"_s,
        formatted(installmentLeft),
        u"virtual_bank"_s,
        u"virtual_no"_s,
        onlyFor(u"= 3"_s, u"account_name"_s),
        onlyFor(u"= 4"_s, codeNames(u"bank_code"_s, {{u"00"_s, u"KT  : 00"_s},
                                                     {u"11"_s, u"SKT : 11"_s},
                                                     {u"16"_s, u"KTF : 16"_s},
                                                     {u"19"_s, u"LGT : 19"_s}})),
        onlyFor(u"= 4"_s, u"account_no"_s),
        onlyFor(u"= 4"_s, u"account_name"_s),
        onlyFor(u"= 4"_s, u"account_jumin"_s),
        u"CONCAT(month_max, ' 개월치 (', FORMAT(month_max * pay_monthdefault, 0), ')')"_s,
        passbook,
        onlyFor(u"= 5"_s, u"account_no"_s),
        onlyFor(u"= 5"_s, u"account_jumin"_s),
        onlyFor(u"= 5"_s, codeNames(u"card_cancel_status"_s, {{u"0"_s, u"출금취소전"_s},
                                                              {u"1"_s, u"출금취소중"_s},
                                                              {u"2"_s, u"출금취소불능"_s},
                                                              {u"3"_s, u"출금취소완료"_s}})),
        onlyFor(u"= 1"_s, u"IFNULL("_s
                              + codeNames(u"certificate_kind"_s, {{u"0"_s, u"미선택"_s},
                                                                  {u"1"_s, u"휴대전화"_s},
                                                                  {u"2"_s, u"FAX"_s},
                                                                  {u"3"_s, u"동의서"_s},
                                                                  {u"4"_s, u"해당없음"_s}})
                              + u", '')"_s),
        u"(CASE WHEN settle_accounts IN (1, 5) THEN certificate_number ELSE '' END)"_s,
        onlyFor(u"= 1"_s, u"IFNULL("_s
                              + codeNames(u"certificate_status"_s, {{u"0"_s, u"처리전"_s},
                                                                    {u"Y"_s, u"성공"_s},
                                                                    {u"I"_s, u"처리중"_s},
                                                                    {u"F"_s, u"실패"_s},
                                                                    {u"Z"_s, u"반려"_s},
                                                                    {u"P"_s, u"해당없음"_s}})
                              + u", '')"_s),
        onlyFor(u"= 1"_s, u"certificate_error"_s),
        onlyFor(u"= 1"_s, u"cash_receipt_info"_s),
        onlyFor(u"= 1"_s, u"IFNULL("_s
                              + codeNames(u"cms_agree_status"_s, {{u"0"_s, u"미설정"_s},
                                                                  {u"1"_s, u"설정함"_s},
                                                                  {u"2"_s, u"전송전"_s},
                                                                  {u"3"_s, u"전송함"_s},
                                                                  {u"P"_s, u"해당무"_s}})
                              + u", '기타')"_s),
    };
}

// Conditions, sums and orders work on the stored codes and plain numbers.
void setRawColumns(SessionState& s, const Builder& b)
{
    // Replaces single entries after the shown expressions have been copied into the raw array; run
    // earlier, its work would be overwritten by that copy. Columns not named here keep the shown
    // expression as their raw one.
    const QString installmentLeft = installmentLeftSql();
    const std::pair<int, QString> raw[] = {
        {2, u"branch_inx"_s},        {3, u"agency_inx"_s},       {30, b.holderNumber(false)},
        {34, u"remove"_s},           {35, u"settle_accounts"_s}, {36, u"cms_status"_s},
        {38, u"account_divide"_s},   {39, u"pay_agreement"_s},   {40, u"pay_prossagreement"_s},
        {41, u"pay_monthdefault"_s}, {42, u"pay_nonpayment"_s},  {45, u"total_prosspay"_s},
        {46, u"total_payment"_s},    {47, u"p_tax"_s},           {55, installmentLeft},
        {63, u"month_max"_s},
    };
    for (const auto& [column, expr] : raw)
        s.MemberColumnRawSql[column] = expr;
}

} // namespace

core::Result<void> BuildMemberColumns(SessionState& s, const MemberColumnSources& src)
{
    // Checked before anything is written, so a session without a client database keeps its
    // catalogue unchanged.
    if (const core::Result<QString> client = s.requireClientDatabase(); !client)
        return core::Failure{client.error()};
    const Builder b(s, src);
    setFixedColumns(s);
    // displayColumns reads this permit to choose between the whole and the masked holder number,
    // so it is stored first.
    s.ExcelIdPermit = src.xlsAcntPermit;
    const std::array<QString, kColumns> display = displayColumns(s, b);
    for (int i = 0; i < kColumns; ++i) {
        s.MemberColumnSql[i] = display[i];
        s.MemberColumnRawSql[i] = display[i];
    }
    setRawColumns(s, b);

    // The client's own names of the six free fields.
    for (int k = 0; k < 6 && k < src.infoCaptions.size(); ++k) {
        // Comes after setFixedColumns, which would otherwise put the default titles back. With
        // fewer than six captions the remaining fields keep theirs, and captions past the sixth
        // are ignored. "관리 (지역)" becomes "관리지역".
        QString caption = src.infoCaptions[k];
        caption.remove(u'(');
        caption.remove(u')');
        caption.remove(u' ');
        s.MemberColumnTitles[5 + k] = caption;
    }
    return {};
}

core::Result<void> BuildMemberColumns(SessionState& session)
{
    // Without a connection the catalogue is still built, from empty sources: the free fields keep
    // their default titles, and the holder number is masked outside support mode.
    return BuildMemberColumns(session, session.Connection ? ReadMemberColumnSources(*session.Connection)
                                                          : MemberColumnSources{});
}

} // namespace velto::exporting
