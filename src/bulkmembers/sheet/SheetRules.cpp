/*
 * Turns a sheet cell's text into a checked form and later into the value stored for a member.
 * LoadSheetSettings gathers the session's modes and the client's code lists once; SheetRules then
 * answers from those lists without going to the database. chktitle matches a column title to a
 * catalogue index, valueRule gives that index its rule number, and chgstrStyle applies the rule,
 * returning normalised text or the error mark. rtnsavM maps names to codes and uses fallbacks
 * instead of errors. The title, column and rule tables run in parallel, so an index must mean the
 * same entry in all three.
 */
#include "bulkmembers/sheet/SheetRules.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/FormHelpers.h"
#include "shared/LoginScope.h"
#include "bulkmembers/bulkfile/BulkFileReading.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

namespace {

// Entries carry no leading zeros because rule 2 compares them with QString::number output: a cell
// "004" reads as 4 and matches "4".
const QStringList kBanksKftc = u"0,2,3,4,7,11,12,20,23,27,30,31,32,34,35,37,39,45,48,50,54,55,57,60,61,64,71,81,88,"
                               u"89,90,92,209,218,238,240,243,247,261,262,263,264,265,266,267,269,270,278,279,"
                               u"280,287,288,290,291,292,294"_s.split(u',');
const QStringList kBanksRelay =
    u"0,2,3,4,5,7,9,11,20,21,23,24,26,27,31,32,34,35,37,39,45,48,71,81,89,90,92"_s.split(u',');
// The order matters: rtnsavM stores the position plus one, so "할부매출" becomes "3". Moving an entry
// changes what is stored.
const QStringList kSalesKinds{u"월매출"_s, u"수시매출"_s, u"할부매출"_s, u"기간매출"_s};
// Used for the check alone; the stored code comes from the client's receiptKinds. "현금영수증" is
// absent because rule 13 accepts it depending on a setting.
const QStringList kReceiptKinds{u"미발행"_s, u"세금계산서"_s, u"계산서"_s,      u"영수증"_s,
                                u"입금표"_s, u"고지서"_s,     u"기부금영수증"_s};

// The number a text reads as, the way the sheet's numbers are typed.
std::optional<double> numberOf(const QString& text)
{
    // Plain digits, as most cells hold them, without the number parser.
    if (!text.isEmpty()) {
        // Builds the value digit by digit, so "007" gives 7. The first other character, be it a
        // sign, point or blank, leaves the text to the parser below.
        double whole = 0;
        bool digits = true;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < u'0' || u > u'9') {
                digits = false;
                break;
            }
            whole = whole * 10 + (u - u'0');
        }
        if (digits)
            return whole;
    }
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

QString without(QString text, std::initializer_list<char16_t> characters)
{
    for (const char16_t ch : characters)
        text.remove(QChar(ch));
    return text;
}

// A month as a date reads it: year and month, and a day that must exist when
// given ("2024-03", "2024-03-15", "24/3"); two-digit years are 20YY.
std::optional<QDate> monthOf(const QString& text)
{
    QString t = text.trimmed();
    // Brings the three separators to one, so "24/3.15" and "24-3-15" split alike.
    t.replace(u'/', u'-').replace(u'.', u'-');
    const QStringList parts = t.split(u'-');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    bool ok1 = false;
    bool ok2 = false;
    bool ok3 = true;
    int year = parts[0].toInt(&ok1);
    const int month = parts[1].toInt(&ok2);
    // Without a day the first of the month stands in, which lets QDate check the year and month
    // alone.
    const int day = parts.size() == 3 ? parts[2].toInt(&ok3) : 1;
    // The year's length is tested on the text, since 24 and 0024 are the same number but only one
    // of the two is meant as 20YY.
    if (!ok1 || !ok2 || !ok3 || (parts[0].size() != 2 && parts[0].size() != 4))
        return std::nullopt;
    if (parts[0].size() == 2)
        year += 2000;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// An identifier (account, holder, card, phone, cash-receipt number): a digit
// string, kept whole, never read through a number type. The sheet writes a
// number cell below 10^15 as plain digits; one at or past it has lost digits
// already and reads as no identifier.
QString digitsRule(const QString& text)
{
    // "110-234-567890" becomes "110234567890", and leading zeros survive because the text never
    // turns into a number. A blank cell gives empty text, not the mark, so whether the cell is
    // required is left to the caller.
    const QString stripped = without(text, {u',', u'-'}).trimmed();
    if (stripped.contains(u'.'))
        return errorMark();
    if (stripped.isEmpty())
        return {};
    return shared::IsDigits(stripped) ? stripped : errorMark();
}

} // namespace

const QString& errorMark()
{
    static const QString mark = u"[ERR]"_s;
    return mark;
}

const QStringList& catalogueTitles()
{
    // The order must follow the Catalogue enum. Entries 2 to 7, the 관리 titles, are defaults that
    // LoadSheetSettings overwrites with the client's labels.
    static const QStringList titles =
        u"외부참조키,담당자,관리A,관리B,관리C,관리D,관리E,관리F,상호,대표자,사업자번호,주민번호,업태,업종,고객명,"
        u"우편번호,주소,상세주소,전화,팩스,휴대폰,비고,이메일,은행코드,계좌번호,예금주명,예금주번호,이체개시월,"
        u"매출예정일,이체예정일,수금방식,매출구분,할부총액,매출예정액,영수처리방식,지사,대리점,카드번호,명의자성명,"
        u"유효년월,계좌주휴대폰,현금영수증발행정보,통장기장내역"_s.split(u',');
    return titles;
}

// Entries 24 to 26 (bank account) and 37 to 39 (card) name the same three columns, so one INSERT
// can take just one of the two groups.
const QStringList& memberColumns()
{
    // 매출예정일 fills payday and 이체예정일 inday, as the member record defines them.
    static const QStringList columns =
        u"`ext_key`,`client_manager`,`client_info1`,`client_info2`,`client_info3`,`client_info4`,`client_info5`,"
        u"`client_info6`,`client_company`,`president`,`company_number`,`jumin`,`business_condition`,`industry`,"
        u"`username`,`zipcode`,`address`,`addressDetail`,`tel`,`fax`,`private_tel`,`comment`,`user_email`,"
        u"`bank_code`,`account_no`,`account_name`,`account_jumin`,`start_date`,`payday`,`inday`,"
        u"`settle_accounts`,`account_divide`,`pay_agreement`,`pay_monthdefault`,`p_tax`,`branch_inx`,"
        u"`agency_inx`,`account_no`,`account_name`,`account_jumin`,`certificate_number`,`cash_receipt_info`,"
        u"`cms_printkey`"_s.split(u',');
    return columns;
}

int valueRule(int catalogueIndex)
{
    // Indexed like catalogueTitles: entry 23, the bank code, has rule 2 and entry 42 has rule 17.
    // An index outside the table, such as -1 for an unrecognised column, gets rule 0. No entry has
    // rule 16, so a caller must ask for that one by number.
    static const int rules[kCatalogueSize] = {0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  3, 3, 0,  0,  0,  3, 0, 0, 3, 3, 3, 0,
                                              0, 2, 6, 0, 6, 4, 5, 5, 11, 12, 7, 7, 13, 14, 15, 6, 0, 6, 6, 6, 17};
    return catalogueIndex >= 0 && catalogueIndex < kCatalogueSize ? rules[catalogueIndex] : 0;
}

const QStringList& keyTitles()
{
    // The order must follow the Key enum, which differs from the catalogue's: "수금방식" is key 1 but
    // catalogue entry 30.
    static const QStringList titles = u"고객명,수금방식,매출구분,은행코드,계좌번호,예금주명,예금주번호,이체개시월,"
                                      u"매출예정일,이체예정일,할부총액,매출예정액,영수처리방식,카드번호,명의자성명,"
                                      u"유효년월,계좌주휴대폰"_s.split(u',');
    return titles;
}

QString CodeList::codeOf(const QString& text) const
{
    // With equal texts the first entry wins, so the order in which a list was loaded decides the
    // code.
    const qsizetype at = texts.indexOf(text);
    return at < 0 ? QString() : codes.value(at).trimmed();
}

// Each case judges the text alone, without the row's other cells. Some rules return the input
// unchanged after the check and others rewrite it, so callers must keep the returned text. A rule
// number without a case gives empty text, which would drop the cell's content.
QString SheetRules::chgstrStyle(int inStyle, const QString& inString) const
{
    // These rules have no meaning for an empty cell, so a blank one is an error here, while the
    // other rules decide about blanks themselves.
    if ((inStyle == 4 || inStyle == 5 || inStyle == 11 || inStyle == 12 || inStyle == 13) && blank(inString))
        return errorMark();
    switch (inStyle) {
    case 0:
        return without(inString, {u'\'', u'"'});
    case 2: {
        if (inString.isEmpty())
            return u"0"_s;
        // Only an entirely empty cell counts as 0; one holding just spaces is no number and is
        // refused. The fraction is dropped before the limit, so 999.5 passes this test and 1000
        // does not.
        const std::optional<double> v = numberOf(inString);
        if (!v || std::floor(*v) > 999)
            return errorMark();
        // Other transfer modes have no bank list here: a number up to 999 gives empty text, which
        // rtnsavM later turns into "0000000".
        if (m_s.transferMode != core::TransferModes::DirectKftc && m_s.transferMode != core::TransferModes::Relay)
            return {};
        // No bank code is below zero; far below, the number would not even
        // fit a whole number.
        if (*v < 0)
            return errorMark();
        const QString whole = QString::number(static_cast<qint64>(std::floor(*v)));
        return (m_s.transferMode == core::TransferModes::DirectKftc ? kBanksKftc : kBanksRelay).contains(whole)
                   ? whole
                   : errorMark();
    }
    case 3: {
        // Hyphens are removed for the test only: "02-123-4567" is returned with them, and a cell
        // of nothing but hyphens becomes empty.
        const QString rest = inString.trimmed().remove(u'-').trimmed();
        if (rest.isEmpty())
            return {};
        return shared::IsDigits(rest) ? inString : errorMark();
    }
    case 4: {
        // The length is taken before trimming, so surrounding blanks count. Five characters hold a
        // two-digit year and a month: "24/03" becomes "24/03-01" and gives "2024-03". A plain
        // number such as "45366" fails on its five-digit year, and "2024-02-30" on its day.
        const qsizetype length = inString.size();
        const std::optional<QDate> date = length == 5
                                              ? monthOf(inString + u"-01"_s)
                                              : (length >= 6 && length <= 10 ? monthOf(inString) : std::nullopt);
        return date ? date->toString(u"yyyy-MM"_s) : errorMark();
    }
    case 5: {
        // A day goes into a whole-number column: a fraction is refused, not rounded by the server.
        bool ok = false;
        // toInt fails on "5.0" as well as on words. The range ends at 25, so 26 is refused.
        const int day = inString.trimmed().toInt(&ok);
        return ok && day >= 1 && day <= 25 ? inString : errorMark();
    }
    case 6:
        return digitsRule(inString);
    case 7: {
        // "1,200,000" becomes "1200000" before it is read. A point refuses the cell, and a blank
        // one is stored as "0".
        const QString stripped = without(inString, {u',', u'-'});
        if (stripped.contains(u'.'))
            return errorMark();
        if (stripped.trimmed().isEmpty())
            return u"0"_s;
        // Read as the bulk file's amounts are, with the one item the import
        // makes of it (count 1); text that is no number is refused, not 0.
        const InfoAmounts amount = readInfoAmounts(QString(), stripped);
        return amount.amount ? QString::number(*amount.amount) : errorMark();
    }
    case 11:
        return m_s.settleMethods.contains(inString) ? inString : errorMark();
    case 12:
        return kSalesKinds.contains(inString) ? inString : errorMark();
    case 13:
        // "현금영수증" passes only when the session's cash receipt setting is 1.
        return kReceiptKinds.contains(inString) || (m_s.cashReceiptUse == 1 && inString == u"현금영수증") ? inString
                                                                                                          : errorMark();
    case 14:
    case 15: {
        // An empty cell is the login's own branch (the head office's 0), or its agency (none).
        if (blank(inString))
            return inString;
        return (inStyle == 14 ? m_s.branches : m_s.agencies).contains(inString) ? inString : errorMark();
    }
    case 16: {
        // Under Relay a number must begin with 01: "01012345678" passes and "0212345678" is
        // refused. An empty cell passes in each mode.
        const QString value = digitsRule(inString);
        if (value != errorMark() && m_s.transferMode == core::TransferModes::Relay && !value.isEmpty()
            && !value.startsWith(u"01"))
            return errorMark();
        return value;
    }
    case 17: {
        if (inString.isEmpty())
            return inString;
        // Only the title is trimmed, so a cell with blanks around it matches nothing. rtnsavM
        // compares in the same way, and the two must stay alike for an accepted title to find its
        // code.
        for (const QString& title : m_s.passbookTitles.texts) {
            if (title.trimmed() == inString)
                return inString;
        }
        return errorMark();
    }
    default:
        return {};
    }
}

int SheetRules::chktitle(const QString& titleName) const
{
    // Searches the client's own labels, not the default titles, so a renamed 관리 column is
    // recognised under its new name only.
    return static_cast<int>(m_s.titles.indexOf(titleName));
}

QString SheetRules::rtnsavM(int selkey, const QString& inTxt) const
{
    switch (selkey) {
    case CatBankCode:
        // Pads to three digits and adds four zeros: "88" becomes "0880000". Text that toInt cannot
        // read counts as 0.
        return u"%1"_s.arg(inTxt.trimmed().toInt(), 3, 10, QChar(u'0')) + u"0000"_s;
    case CatSettle: {
        // An unknown method is stored as "1" instead of being reported; refusing it is the work of
        // rule 11.
        const QString code = m_s.settleMethods.codeOf(inTxt);
        return code.isEmpty() ? u"1"_s : code;
    }
    case CatSalesKind: {
        const qsizetype at = kSalesKinds.indexOf(inTxt);
        return at < 0 ? QString() : QString::number(at + 1);
    }
    case CatReceiptKind:
        return m_s.receiptKinds.value(inTxt);
    case CatBranch:
    case CatAgency: {
        const QString code = (selkey == CatBranch ? m_s.branches : m_s.agencies).codeOf(inTxt);
        // An empty or unknown name falls back to the login's own branch or agency, which is "0"
        // for a head office login.
        return inTxt.isEmpty() || code.isEmpty() ? (selkey == CatBranch ? m_s.ownBranch : m_s.ownAgency) : code;
    }
    case CatPassbook: {
        for (qsizetype k = 0; k < m_s.passbookTitles.texts.size(); ++k) {
            if (m_s.passbookTitles.texts[k].trimmed() == inTxt)
                return m_s.passbookTitles.codes.value(k).trimmed();
        }
        // A title that matches nothing gets the code of the account title itself.
        return u"0"_s;
    }
    default:
        // Line breaks typed inside a cell are removed without a blank in their place, so the words
        // on either side join.
        return without(inTxt, {u'\r', u'\n'});
    }
}

QHash<QString, QString> ReadReceiptKinds(core::Database& db)
{
    QHash<QString, QString> kinds;
    const core::Result<QList<shared::CodeEntry>> list = shared::ReadClientCodeList(db, u"tallysheet"_s);
    // A failed read looks the same to the caller as a client without receipt kinds: the map is
    // empty.
    if (!list)
        return kinds;
    for (const shared::CodeEntry& e : *list) {
        // QHash::insert would replace an earlier entry, so this test is what keeps the first row
        // of a repeated text.
        if (!kinds.contains(e.text))
            kinds.insert(e.text, QString::number(e.code));
    }
    return kinds;
}

SheetSettings LoadSheetSettings(core::Database& db, bool honoured)
{
    const core::SessionState& session = db.session();
    SheetSettings s;
    s.transferMode = session.TransferMode;
    s.cashReceiptUse = session.CashReceiptUse.trimmed().toInt();
    s.accountPhoneUse = session.AccountPhoneUse;
    s.applicationKindHonoured = honoured;
    s.companyName = session.CompanyName;

    if (const auto labels = shared::ReadClientCodeList(db, u"c_info"_s); labels) {
        // The labels replace titles 2 to 7. With fewer than six labels, or when the read fails,
        // the remaining titles keep their defaults.
        for (int i = 0; i < 6 && i < labels->size(); ++i)
            s.titles[2 + i] = labels->at(i).text;
    }
    if (const auto settle = shared::ReadClientCodeList(db, u"settleacnt"_s); settle) {
        for (const shared::CodeEntry& e : *settle) {
            // Only these codes enter the list, so a cell naming another method of the client is
            // refused by rule 11.
            if (e.code == 1 || e.code == 2 || e.code == 5 || e.code > 9) {
                s.settleMethods.texts.append(e.text);
                s.settleMethods.codes.append(QString::number(e.code));
            }
        }
    }
    // Both queries bind the company first; the login's own condition is added behind it, so its
    // value must be appended last.
    const core::SqlValues company{session.CompanyIndex};
    // A branch or agency login names only its own branch, and the agencies it may register into.
    s.scoped = shared::isScopedLogin(session);
    QString ownBranches;
    QString ownAgencies;
    core::SqlValues branchValues = company;
    core::SqlValues agencyValues = company;
    if (s.scoped) {
        s.ownBranch = QString::number(session.BranchIndex);
        // An agency index below zero is stored as 0, which means no agency.
        s.ownAgency = QString::number(std::max(session.AgencyIndex, 0));
        ownBranches = u" AND brinx = ?"_s;
        branchValues.append(session.BranchIndex);
        // An agency login sees its own agency alone; a branch login sees each agency under its
        // branch.
        if (session.AgencyIndex > 0) {
            ownAgencies = u" AND aginx = ?"_s;
            agencyValues.append(session.AgencyIndex);
        } else {
            ownAgencies = u" AND rootbrinx = ?"_s;
            agencyValues.append(session.BranchIndex);
        }
    }
    core::Recordset rs;
    db.OpenRecordset(u"SELECT company, brinx FROM dornsystem.company_branch WHERE perinx = ?"_s + ownBranches
                         + u" ORDER BY brinx"_s,
                     branchValues, rs);
    // Texts and codes are appended in pairs, since codeOf relies on equal positions. Of two
    // branches with one name, the ORDER BY makes the lower number win.
    for (int i = 0; i < rs.RecordCount(); ++i) {
        s.branches.texts.append(rs.row(i).value(0).toString());
        s.branches.codes.append(rs.row(i).value(1).toString());
    }
    core::Recordset agencies;
    db.OpenRecordset(u"SELECT company, aginx FROM dornsystem.company_agency WHERE rootinx = ?"_s + ownAgencies
                         + u" ORDER BY aginx"_s,
                     agencyValues, agencies);
    for (int i = 0; i < agencies.RecordCount(); ++i) {
        s.agencies.texts.append(agencies.row(i).value(0).toString());
        s.agencies.codes.append(agencies.row(i).value(1).toString());
    }
    core::Recordset titles;
    db.OpenRecordset(u"SELECT account_title, cms_print FROM dornsystem.admin_company WHERE inx = ?"_s, company, titles);
    // Without a company row both texts are empty, and the list still gets its entry for code 0.
    const QString accountTitle = titles.RecordCount() > 0 ? titles.row(0).value(0).toString() : QString();
    const QString printItems = titles.RecordCount() > 0 ? titles.row(0).value(1).toString() : QString();
    // Code 0 is the account title and the print items count from 1: with items "A,B" the codes are
    // 0, 1 and 2.
    s.passbookTitles.texts.append(accountTitle);
    s.passbookTitles.codes.append(u"0"_s);
    // Grows together with the list below, so a stored key names the same item in both. Items "A,B"
    // give WHEN '1' THEN 'A' WHEN '2' THEN 'B'. The texts become part of the SQL itself and cannot
    // be bound, hence quoteSqlText on each.
    QString caseSql = u"CASE `cms_printkey` WHEN '0' THEN "_s + shared::quoteSqlText(shared::HalfWidth(accountTitle));
    if (!printItems.isEmpty()) {
        const QStringList items = printItems.split(u',');
        for (qsizetype k = 0; k < items.size(); ++k) {
            s.passbookTitles.texts.append(items[k]);
            s.passbookTitles.codes.append(QString::number(k + 1));
            caseSql += u" WHEN "_s + shared::quoteSqlText(QString::number(k + 1)) + u" THEN "_s
                       + shared::quoteSqlText(shared::HalfWidth(items[k]));
        }
    }
    // A member whose key matches no item shows the company name.
    s.passbookTitleCase = caseSql + u" ELSE "_s + shared::quoteSqlText(s.companyName) + u" END"_s;
    s.receiptKinds = ReadReceiptKinds(db);
    return s;
}

} // namespace velto::bulkmembers
