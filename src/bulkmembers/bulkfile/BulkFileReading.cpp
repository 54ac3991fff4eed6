/*
 * Turns a loaded VLX file into staged database rows and a result grid. ReadBulkFile clears the
 * state, reads the preamble and passes the lines to one reader by file kind: registration, change
 * or customer information. A reader checks a record field by field, gathers what is wrong as
 * findings text stored with the row, and gives up the whole file only when a record cannot be
 * taken apart or contradicts the file. Server-side statements then add findings that need the
 * member tables, and the grid is built. BulkFileState carries the staging id, run key, base number
 * and error count to later steps.
 */
#include "bulkmembers/bulkfile/BulkFileReading.h"

#include "core/Database.h"
#include "core/DoubleBuffered.h"
#include "core/JsonBatch.h"
#include "core/SessionState.h"
#include "shared/BankClassifiers.h"
#include "shared/CodeLists.h"
#include "shared/FormHelpers.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/MemberConditions.h"
#include "shared/NumberColumns.h"
#include "shared/WorkTables.h"
#include "members/registration/RegistrationCheck.h"
#include "members/search/ItemRows.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

namespace {

using members::readNumber;
using members::wholePart;

// True when a value was read. Where a number too large to read has to be told from plain text,
// isNoNumber or the tooLarge answer of fileWhole is asked instead.
bool isNumeric(const QString& text)
{
    return readNumber(text).has_value();
}

// Text that is no number at all: neither one read nor one too large to read.
bool isNoNumber(const QString& text)
{
    return members::readNumberText(text).kind == members::NumberReading::Kind::NotANumber;
}

// The caller chooses the number shown: after 500 of 1200 records the registration and customer
// information readers show 499, the change reader 500.
QString progressText(qint64 shown, qint64 maximum)
{
    return u"("_s + QString::number(shown) + u" / "_s + QString::number(maximum) + u" 건 진행)"_s;
}

// Shown with the bar at its end while the staged rows are read back for the grid.
const QString kLookupText = u"데이타를 조회하고 있습니다.."_s;

// Width of the text columns of the staging tables and edit_meminfo; a value
// past it would be refused by the strict connection.
int textWidth(const QString& column)
{
    // Keys are the staging column names without a prefix and are case-sensitive, as in
    // addressDetail.
    static const QHash<QString, int> widths{
        {u"ext_key"_s, 32},
        {u"client_manager"_s, 32},
        {u"client_info1"_s, 32},
        {u"client_info2"_s, 32},
        {u"client_info3"_s, 32},
        {u"client_info4"_s, 32},
        {u"client_info5"_s, 32},
        {u"client_info6"_s, 32},
        {u"client_company"_s, 32},
        {u"president"_s, 32},
        // company_number holds the file's 주민/법인번호, which the member keeps in jumin (16).
        {u"company_number"_s, 16},
        {u"jumin"_s, 16},
        {u"business_condition"_s, 60},
        {u"industry"_s, 60},
        {u"username"_s, 32},
        {u"zipcode"_s, 7},
        {u"address"_s, 60},
        {u"addressDetail"_s, 60},
        {u"tel"_s, 14},
        {u"fax"_s, 14},
        {u"private_tel"_s, 14},
        {u"comment"_s, 255},
        {u"user_email"_s, 30},
        {u"bank_code"_s, 7},
        {u"account_no"_s, 16},
        {u"account_name"_s, 32},
        {u"account_jumin"_s, 16},
        {u"start_date"_s, 7},
        {u"settle_accounts"_s, 2},
        {u"account_divide"_s, 1},
        {u"p_tax"_s, 1},
        {u"certificate_kind"_s, 1},
        {u"certificate_number"_s, 16},
        {u"cash_receipt_info"_s, 20},
        {u"virtual_bank"_s, 4},
        {u"virtual_no"_s, 16},
        {u"ui_name"_s, 30},
        {u"ui_stan"_s, 30},
        {u"pay_monthdefault"_s, 32},
    };
    // -1 makes RegistrationReader::value skip the width check. For a column that isIntegerColumn
    // names as well, such as pay_monthdefault, the integer check comes first and the width is not
    // consulted.
    return widths.value(column, -1);
}

// These columns are bound as qint64 through integerValue; text that is no number there becomes a
// finding and a 0 instead of being handed to the strict connection.
bool isIntegerColumn(const QString& column)
{
    static const QStringList columns{u"branch_inx"_s,    u"agency_inx"_s,     u"payday"_s,
                                     u"inday"_s,         u"ui_cnt"_s,         u"ui_pay"_s,
                                     u"pay_agreement"_s, u"pay_nonpayment"_s, u"pay_monthdefault"_s};
    return columns.contains(column);
}

// The closing comma separates findings, which are appended to one string: the title 규격 gives "규격
// 길이초과,".
QString lengthFinding(const QString& title)
{
    return title + u" 길이초과,"_s;
}

// Also used for a number that was read but does not fit its column, so it does not tell the user
// which of the two it was.
QString numberFinding(const QString& title)
{
    return title + u" 숫자오류,"_s;
}

// The identifiers of a record by the rules the card and the registration hold
// them to: the account and holder numbers stored as digits once cleaned as the
// number boxes are, the resident, business and phone numbers as typed, digits
// and "-" only. Any other text is a finding naming the field (titles: of
// fields 1 on); nothing typed passes.
void checkIdentifiers(QStringList& f, std::initializer_list<int> cleaned, std::initializer_list<int> hyphened,
                      const QStringList& titles, QString& check)
{
    // The cleaned digits replace the field, so what is staged is the cleaned form and not the
    // typed one. Field i has its title at i - 1 because field 0 has none.
    for (const int i : cleaned) {
        if (const std::optional<QString> digits = members::accountNumberText(f.at(i)))
            f[i] = *digits;
        else
            check += numberFinding(titles.at(i - 1));
    }
    // Here the text is tested and left as typed, hyphens included.
    for (const int i : hyphened) {
        if (!members::isDigitsAndHyphens(f.at(i)))
            check += numberFinding(titles.at(i - 1));
    }
}

// A whole number of a file's field: blanks around and thousands separators
// taken; nothing for other text. tooLarge tells a number too large to read
// from text that is no number at all.
std::optional<qint64> fileWhole(const QString& text, bool* tooLarge)
{
    // "1,200" gives 1200. "12.5" gives nothing with tooLarge false, while a number past what can
    // be read gives nothing with tooLarge true, so a caller can word the two differently.
    const members::NumberReading reading = members::readNumberText(text);
    *tooLarge = reading.tooLarge();
    if (!reading.isNumber() || reading.value != std::floor(reading.value))
        return std::nullopt;
    return static_cast<qint64>(reading.value);
}

// An integer column's value: the whole part (an amount: the whole number the
// text is), or nothing when the text is no number or does not fit a 32-bit
// column.
std::optional<qint64> integerValue(const QString& text, bool wide, bool amount)
{
    // Required by fileWhole but not used here: too large and not a number both end as "no value",
    // and the caller writes the same finding for both.
    bool tooLarge = false;
    // "3.5" is 3 for a plain integer column and nothing for an amount, since cutting a quantity or
    // price would change what the member owes.
    const std::optional<qint64> whole = amount ? fileWhole(text, &tooLarge) : std::optional<qint64>(wholePart(text));
    if (!whole)
        return std::nullopt;
    // Without this test 2147483648 would reach a 32-bit column and the strict connection would
    // refuse the insert of the batch. A wide column skips it.
    if (!wide && (*whole > std::numeric_limits<int32_t>::max() || *whole < std::numeric_limits<int32_t>::min()))
        return std::nullopt;
    return *whole;
}

void clearGrid(BulkGrid& grid)
{
    grid = BulkGrid{};
}

// ---- Registration (kind 2) ----

struct GridColumn
{
    QString title;
    // 0 for a column that takes no room but keeps its place, so that the column numbers after it
    // do not shift.
    int width;
    int alignment;
};

// The order must stay that of RegistrationGridCells, which fills the rows: 42 fixed columns, the
// two of the auth block, the virtual account pair, the cash receipt, the findings, the member
// number. A column added in one place alone would put values under the wrong titles.
QList<GridColumn> registrationColumns(const RegistrationSwitches& sw, const QString& settle)
{
    const QList<int> widths{2200, 1000, 1000, 1400, 1400, 1400, 1000, 1800, 1800, 1300, 1200, 1200, 1200, 2000,
                            1200, 800,  1400, 1600, 1600, 1600, 1400, 1400, 1400, 1800, 1800, 1800, 1800, 1400,
                            1200, 2900, 2900, 1400, 1400, 1400, 1800, 4500, 1400, 1400, 1400, 1400, 1400, 1400};
    const QStringList titles = registrationGridTitles(sw);
    QList<GridColumn> columns;
    for (int c = 0; c < 42; ++c) {
        int alignment = 1;
        if (c == 6 || c == 10 || c == 11 || c == 12 || c == 28)
            alignment = 4;
        else if (c >= 15 && c <= 19)
            alignment = 7;
        columns.append({titles.at(c), widths.at(c), alignment});
    }
    if (sw.authBlock) {
        columns.append({titles.at(42), 1300, 1});
        columns.append({titles.at(43), 2000, 1});
    }
    // Index of the first virtual account title. The pair is added even when virtual accounts are
    // off, with width 0. With the auth block and the cash receipt the pair stands at 44 and 45,
    // the receipt at 46, the findings at 47 and the member number at 48.
    const int v = 42 + sw.authFields();
    columns.append({titles.at(v), sw.virtualAccounts ? 1200 : 0, 4});
    columns.append({titles.at(v + 1), sw.virtualAccounts ? 2000 : 0, 1});
    if (sw.cashReceipt)
        columns.append({titles.at(v + 2), 2400, 1});
    // The findings stay second to last and the member number last, whichever optional blocks are
    // present: readBackFindings and registrationGrid reach both by counting from the end.
    columns.append({u"검증결과"_s, 6000, 1});
    columns.append({u"납부자번호"_s, 0, 1});
    // Columns 6 to 9 follow the file's common settle method.
    if (settle == u"3"_s) {
        // Only titles and widths change; the cells below still hold what was staged. A file whose
        // common method is neither 3 nor 4, or that has none, keeps the titles set above.
        columns[6] = {QString(), 0, columns[6].alignment};
        columns[7] = {QString(), 0, 1};
        columns[8] = {u"고객조회번호"_s, 1800, 1};
        columns[9] = {QString(), 0, 1};
    } else if (settle == u"4"_s) {
        columns[6] = {u"통신사코드"_s, 1200, columns[6].alignment};
        columns[7] = {u"전화번호"_s, 1800, 1};
        columns[8] = {u"명의자성명"_s, 1800, 1};
        columns[9] = {u"명의자주민"_s, 1600, 1};
    }
    return columns;
}

// What the reading does with the value of one staging column.
struct ColumnRule
{
    int width; // -1: not checked
    // Decided before the width: an integer column is not checked for text length.
    bool integer;
    bool wide;   // an integer past 32 bits is kept
    bool amount; // a whole number or nothing: no fraction cut to its whole part
    // Set for ui_pay. The computed amount is appended right after that value, at the place
    // insertColumns gives pay_monthdefault; the two must move together.
    bool scheduledAmountFollows;
};

// The amount fields: a blank one is 0, text that is no whole number a finding.
constexpr int kAmountFields[] = {RegQuantity, RegUnitPrice, RegAgreement, RegUnpaid};

// Turns one record line into the values of one staging row. One reader serves the whole file,
// because the column rules are worked out once and the common settle method found in one record
// binds those after it. It writes to the shared state without a lock, so one thread at a time may
// call read.
class RegistrationReader final
{
public:
    // The switches are copied from the state, so the state's must be set before a reader is made;
    // later changes to them do not reach it.
    RegistrationReader(const BulkFileSession& session, BulkFileState& state)
        : m_session(session),
          m_state(state),
          m_sw(state.switches),
          m_throughRelay(session.transferMode == core::TransferModes::Relay),
          m_columns(registrationStagingColumns(m_sw)),
          m_titles(registrationGridTitles(m_sw))
    {
        // The grid has a scheduled amount title that no file field stands behind. With it gone,
        // the title of field i is at i - 1, which the finding texts rely on.
        m_titles.removeAt(kRegistrationGridAmountColumn);
        // Without virtual accounts the file has no such fields, so their two titles go as well.
        // The index is a field number and fits only after the amount title has been removed.
        if (!m_sw.virtualAccounts)
            m_titles.remove(registrationVirtualBankField(m_sw) - 1, 2);
        m_rules.reserve(m_columns.size());
        for (int field = 1; field <= m_columns.size(); ++field) {
            const QString& column = m_columns.at(field - 1);
            // Values in the order of ColumnRule's members. pay_nonpayment is the one column
            // allowed past 32 bits.
            m_rules.append({textWidth(column), isIntegerColumn(column), column == u"pay_nonpayment"_s,
                            std::ranges::find(kAmountFields, field) != std::end(kAmountFields), column == u"ui_pay"_s});
        }
    }

    // The columns of the insert: the file's, with the scheduled amount after ui_pay.
    QStringList insertColumns() const
    {
        // read and stageRegistrationRecords must supply values in this order: the file's columns
        // with the scheduled amount between them, then the findings. signdate takes no value, as
        // registrationInsert writes a server function for it.
        QStringList c = m_columns;
        c.insert(c.indexOf(u"ui_pay"_s) + 1, u"pay_monthdefault"_s);
        c << u"signdate"_s << u"vlxerror"_s;
        return c;
    }

    // Checks one record. A named failure ends the reading.
    core::Result<StagedRegistration> read(const QString& line)
    {
        QStringList f = splitVlxFields(line, true);
        // Fields count from 1, so this is the number of the last one; field 0 is not staged.
        const qsizetype u = f.size() - 1;
        // The count must match exactly. The field numbers used below are read without a further
        // bounds check, and a shifted record would put values into the wrong columns.
        if (u != registrationHighestField(m_sw))
            return core::Failure{fieldCountMessage()};
        // Ends the reading instead of adding a finding: with the relay and phone use on, the
        // certificate kind has to be a single digit.
        if (m_throughRelay && m_sw.accountPhoneUse
            && (f.at(RegCertificateKind).size() != 1 || !isNumeric(f.at(RegCertificateKind))))
            return core::Failure{fieldCountMessage()};

        // Findings gather here in the order of the checks, and the record is still staged with
        // them so that the user sees it in the grid. The replacements that follow come first,
        // because the checks below read the replaced fields.
        QString check;
        // A number too large to read keeps its text, so that its column's check names the field.
        for (const int i : {RegBranch, RegAgency, RegReceiptKind})
            if (isNoNumber(f.at(i)))
                f[i] = u"0"_s;
        // An amount typed as no number is named by its column's check, never taken as 0.
        for (const int i : kAmountFields)
            if (f.at(i).trimmed().isEmpty())
                f[i] = u"0"_s;
        // Done before the settle method is compared below, so a method typed as "abc" counts as
        // method 1 there.
        for (const int i : {RegSettle, RegSaleKind})
            if (isNoNumber(f.at(i)))
                f[i] = u"1"_s;
        if (m_throughRelay && m_sw.accountPhoneUse && !isNumeric(f.at(RegCertificateKind)))
            f[RegCertificateKind] = u"0"_s;

        const QString settle = f.at(RegSettle);
        // Method 2 and methods from 10 up may stand beside others. The first record with one of
        // the remaining methods fixes it for the file: 1, 2, 1 passes, while 1 followed by 3 ends
        // the reading. The comparison is by text.
        if (settle != u"2"_s && wholePart(settle).value_or(0) < 10) {
            if (m_state.commonSettle.isEmpty())
                m_state.commonSettle = settle;
            else if (m_state.commonSettle != settle)
                return core::Failure{u"VLX파일이 조작되었거나 잘못되었습니다."_s};
        }
        // RegAgreement must be at least 1 for the two kinds tested here. A blank one was set to 0
        // above and so gets the finding; an unreadable one counts as 1 here so that it is not
        // named twice.
        const QString saleKind = f.at(RegSaleKind);
        // A total too large to read is named by its column's check.
        if ((saleKind == shared::SalesKind::Instalment || saleKind == shared::SalesKind::Period)
            && readNumber(f.at(RegAgreement)).value_or(1) < 1)
            check += u"할부총액/기간 오류,"_s;
        // An instalment member owes its receivable with the total, as the card holds it.
        else if (saleKind == shared::SalesKind::Instalment
                 && !members::instalmentOwedFits(wholePart(f.at(RegUnpaid)).value_or(0),
                                                 wholePart(f.at(RegAgreement)).value_or(0)))
            check += u"할부총액/기간 오류,"_s;

        // Identifiers are digit strings, as the card and the registration take them.
        checkIdentifiers(f, {RegAccountNo, RegAccountJumin},
                         {RegBusinessNumber, RegResidentNumber, RegPhone, RegMobile}, m_titles, check);
        // The receipt field is optional: empty passes, anything else must be digits. Its number
        // depends on the switches, as the optional blocks before it move it.
        if (m_sw.cashReceipt) {
            const QString& info = f.at(registrationCashReceiptField(m_sw));
            if (!info.isEmpty() && !shared::IsDigits(info))
                check += numberFinding(m_titles.at(registrationCashReceiptField(m_sw) - 1));
        }
        // The bank field is checked and rewritten for method 1 alone; other methods keep what was
        // typed, within the column's width.
        if (settle == u"1"_s)
            checkBank(f, check);
        if (settle == u"3"_s) {
            // Identifiers are digit strings, never read through a number type.
            const QString giro = f.at(RegAccountName).trimmed();
            // The trimmed text is what is tested and what is stored, so blanks around the number
            // are neither a finding nor staged.
            if (!shared::IsDigits(giro))
                check += u"OCR지로 번호오류,"_s;
            else
                f[RegAccountName] = giro;
        }
        // The bank name is field p and the account number field p + 1.
        if (m_sw.virtualAccounts) {
            const int p = registrationVirtualBankField(m_sw);
            if (u < 43 + m_sw.authFields() + m_sw.cashFields())
                return core::Failure{
                    u"가상계좌 직접입력이 선택 되어 있습니다.(가상계좌 필수).\r\nVLX 파일을 다시 작성 하십시오."_s};
            // Compared as typed, without trimming, so " 우리" with a leading blank is a finding.
            if (!QStringList{u"우리"_s, u"농협"_s, u"신한"_s}.contains(f.at(p)))
                check += u"가상계좌 은행명오류"_s;
            // Tested and stored trimmed, like the giro number: checkStagedRegistrations joins on
            // this text, and a stray blank would keep the account from being found.
            const QString number = f.at(p + 1).trimmed();
            if (!shared::IsDigits(number))
                check += u"가상계좌번호오류,"_s;
            else
                f[p + 1] = number;
        }
        // A blank month is a finding. Other text goes through monthText, so "2024/3" is staged as
        // "2024-03"; what monthText cannot read stays as typed and meets the width check.
        if (f.at(RegStartMonth).trimmed().isEmpty())
            check += u"매출개시월오류,"_s;
        else
            f[RegStartMonth] = monthText(f.at(RegStartMonth));

        // A product past 64 bits is as far out of the column's range as any other.
        qint64 amount = 0;
        // Quantity 3 at a unit price of 12000 gives 36000. A field without a number counts as 0
        // here, since its own column check names it. The builtin reports overflow by returning
        // true, and the amount then becomes the largest value so that the range check below sees
        // it.
        if (__builtin_mul_overflow(wholePart(f.at(RegQuantity)).value_or(0), wholePart(f.at(RegUnitPrice)).value_or(0),
                                   &amount))
            amount = std::numeric_limits<qint64>::max();

        StagedRegistration staged;
        // The extra room is for values added later: the scheduled amount here, the findings and
        // the member number in stageRegistrationRecords.
        staged.values.reserve(static_cast<int>(m_columns.size()) + 4);
        // Value i - 1 belongs to staging column i - 1. Findings of the column checks are added in
        // this loop, after those of the record's own checks.
        for (int i = 1; i <= u; ++i) {
            const ColumnRule& rule = m_rules.at(i - 1);
            staged.values.append(value(rule, i - 1, f.at(i), check));
            if (rule.scheduledAmountFollows) {
                // Whichever way this goes, one value is appended. Leaving it out for a refused
                // amount would shift the values after it by one column.
                if (!members::scheduledAmountRefusal(amount).isEmpty()) {
                    check += numberFinding(u"매출예정액"_s);
                    staged.values.append(qint64{0});
                } else {
                    staged.values.append(amount);
                }
            }
        }
        // 255 characters is the length checkStagedRegistrations also cuts vlxerror to; findings
        // past it are lost from the end, so the earliest ones remain.
        staged.findings = check.left(255);
        return staged;
    }

private:
    // Rewrites RegBank to the form that is staged: three digits of bank and "0000". "4" becomes
    // "0040000", and "0881234" becomes "0880000" because only the first three characters count.
    void checkBank(QStringList& f, QString& check) const
    {
        const QString code = f.at(RegBank).trimmed();
        if (!isNumeric(code)) {
            check += u"은행코드오류,"_s;
            // The field stays as typed, so the grid shows what was wrong. The certificate checks
            // further down are skipped as well.
            return;
        }
        const QString first = code.left(3).trimmed();
        // MergedBankLabel answers the code itself when the bank stands alone; a different answer
        // is the label of the bank to use and goes into the finding. The code is padded first, so
        // that "4" is looked up as "004".
        if (m_session.transferMode == core::TransferModes::DirectKftc) {
            const QString b = first.rightJustified(3, u'0');
            const QString label = shared::MergedBankLabel(b);
            if (label != b)
                check += u"은행코드오류 이용가능대표은행(코드) : "_s + label + u","_s;
        }
        const qint64 bank = wholePart(first).value_or(0);
        f[RegBank] = u"%1"_s.arg(bank, 3, 10, QChar(u'0')) + u"0000"_s;
        // With phone use on, the kind must be 1 or 2. The number is tested for kind 1 when one is
        // given; a blank one passes.
        if (m_throughRelay) {
            const QString kind = f.at(RegCertificateKind);
            if (m_sw.accountPhoneUse && kind != u"1"_s && kind != u"2"_s)
                check += u"회원인증방법오류,"_s;
            const QString phone = f.at(RegCertificateNumber).trimmed();
            if (!phone.isEmpty() && kind == u"1"_s && !shared::IsDigits(phone))
                check += u"계좌주휴대폰오류,"_s;
        }
    }

    // Gives back a value in every case, so the row keeps one value per column: 0 for a number that
    // fails, cut text for one too long, each with its finding. field is the column's index from 0,
    // which is also that of its title.
    QVariant value(const ColumnRule& rule, int field, const QString& text, QString& check) const
    {
        if (rule.integer) {
            const std::optional<qint64> n = integerValue(text, rule.wide, rule.amount);
            if (!n) {
                check += numberFinding(m_titles.at(field));
                return qint64{0};
            }
            return *n;
        }
        if (rule.width >= 0 && text.size() > rule.width) {
            check += lengthFinding(m_titles.at(field));
            // Cut to the column's width, because the full text would make the strict connection
            // refuse the batch it is in.
            return text.left(rule.width);
        }
        return text;
    }

    // Kept by reference, as is the state: both must outlive the reader.
    const BulkFileSession& m_session;
    // read writes commonSettle and nothing else of the state.
    BulkFileState& m_state;
    // Declared before the columns and titles on purpose: members are initialised in declaration
    // order, and the initialisers of those two read this one.
    const RegistrationSwitches m_sw;
    const bool m_throughRelay;
    const QStringList m_columns;
    QList<ColumnRule> m_rules; // by staging column
    QStringList m_titles;      // of fields 1 on, without 매출예정액
};

// The staging table's multi-row insert: its head and one row's markers; the
// sign date is the server's own.
struct StagingInsert
{
    QStringList columns; // the reader's, then member_inx
    // The statement up to and including VALUES, the same for each batch.
    QString head;
    QString row;
};

// The marker row and the column list come from one loop over the same names, so they cannot get
// out of step; the bound values are the caller's part.
StagingInsert registrationInsert(const RegistrationReader& reader, const BulkFileState& state)
{
    StagingInsert insert;
    insert.columns = reader.insertColumns();
    insert.columns << u"member_inx"_s;
    QStringList rowMarkers;
    // signdate gets UNIX_TIMESTAMP() in place of a marker, so a row binds one value fewer than it
    // has columns. RegistrationGridCells leaves signdate out for the same reason.
    for (const QString& c : std::as_const(insert.columns))
        rowMarkers.append(c == u"signdate"_s ? u"UNIX_TIMESTAMP()"_s : u"?"_s);
    insert.head = u"INSERT INTO "_s + shared::workTableName(state.stagingId) + u" (`"_s + insert.columns.join(u"`,`"_s)
                  + u"`) VALUES "_s;
    insert.row = u"("_s + rowMarkers.join(u',') + u")"_s;
    return insert;
}

// The grid's columns: the file's (the scheduled amount after ui_pay), the
// virtual account, the cash receipt block when used, the findings and the
// member number; each taken from the staged values (-1: the column's empty
// default). CHAR columns give their values back without trailing blanks.
class RegistrationGridCells
{
public:
    RegistrationGridCells(const BulkFileState& state, const QStringList& insertColumns)
    {
        QStringList select = registrationStagingColumns(state.switches);
        // These three are taken out of their file position and added again behind the fixed
        // columns, where registrationColumns has their titles. The virtual account pair is added
        // even if the file has none.
        select.removeAll(u"virtual_bank"_s);
        select.removeAll(u"virtual_no"_s);
        select.removeAll(u"cash_receipt_info"_s);
        select.insert(select.indexOf(u"ui_pay"_s) + 1, u"pay_monthdefault"_s);
        select << u"virtual_bank"_s << u"virtual_no"_s;
        if (state.switches.cashReceipt)
            select << u"cash_receipt_info"_s;
        select << u"vlxerror"_s << u"member_inx"_s;
        QStringList valued = insertColumns; // the columns with a bound value, in the values' order
        valued.removeAll(u"signdate"_s);
        for (const QString& c : std::as_const(select)) {
            // indexOf gives -1 for a column the insert does not have, such as virtual_bank with
            // virtual accounts off; its cell is then empty.
            m_sources.append(static_cast<int>(valued.indexOf(c)));
            m_fixedWidth.append(c == u"account_divide"_s || c == u"p_tax"_s);
        }
    }

    // Builds the row from the values about to be staged, so that only the findings and the member
    // number have to be read back after the server's check.
    QStringList operator()(const core::SqlValues& values) const
    {
        QStringList cells;
        cells.reserve(m_sources.size());
        for (qsizetype c = 0; c < m_sources.size(); ++c) {
            const int from = m_sources.at(c);
            if (from < 0) {
                cells.append(QString());
                continue;
            }
            const QVariant& v = values.at(from);
            // The reader stages QString and qint64 values. The string is read in place through
            // constData, which is valid because its type was tested just before; anything else is
            // taken as a whole number.
            QString text = v.typeId() == QMetaType::QString ? *static_cast<const QString*>(v.constData())
                                                            : QString::number(v.toLongLong());
            if (m_fixedWidth.at(c)) {
                while (text.endsWith(u' '))
                    text.chop(1);
            }
            cells.append(std::move(text));
        }
        return cells;
    }

private:
    // For each grid column, the index of its bound value.
    QList<int> m_sources;
    // Parallel to m_sources; true for the CHAR columns whose trailing blanks are dropped.
    QList<bool> m_fixedWidth;
};

// Reads, checks and stages every record, each one's grid row kept in rows;
// the refusal of the first record that cannot be read.
std::optional<QString> stageRegistrationRecords(core::Database& db, BulkFileState& state, RegistrationReader& reader,
                                                const QStringList& lines, QList<QStringList>& rows,
                                                const BulkProgress& progress, qint64 maximum)
{
    const StagingInsert insert = registrationInsert(reader, state);
    // Built from the insert's own columns, because the cells are picked by their position in the
    // bound values.
    const RegistrationGridCells gridCells(state, insert.columns);
    const qint64 n = state.recordCount;
    rows.reserve(n);

    // The records are read and checked a batch ahead on a helper thread while
    // this thread stages the batch before, so the server's work on one batch
    // and the reading of the next go on together. Only the helper touches the
    // reader and the grid rows until the loop has ended; the batches pass
    // between the two in turn.
    struct Batch
    {
        QList<core::SqlValues> values;
        qint64 last = 0; // the number of its last record
    };
    // One half is filled while the other is being staged.
    Batch batches[2];
    // Line index of the first record; record next is at first + next - 1.
    const int first = vlxPreambleLines(state.kind);
    // Lives outside the helper's function because each call goes on where the last one stopped.
    // With a batch of 500, 1200 records end at 500, 1000 and 1200, and a fourth call finds nothing
    // left and returns false.
    qint64 next = 1;
    // Written by the helper and read once the loop has ended. Batches staged before a failure stay
    // in the staging table.
    std::optional<QString> failure;
    core::runDoubleBuffered(
        [&](int half) {
            Batch& batch = batches[half];
            batch.values.clear();
            for (; next <= n; ++next) {
                // The preamble promised more records than the file has lines for. Tested before
                // each record, since lines.at must not go past the end.
                if (first + next - 1 >= lines.size()) {
                    failure = recordCountMessage();
                    return false;
                }
                core::Result<StagedRegistration> staged =
                    reader.read(lines.at(static_cast<qsizetype>(first + next - 1)));
                if (!staged) {
                    failure = staged.error();
                    return false;
                }
                core::SqlValues values = std::move(staged->values);
                // Findings first, then the member number: that is the order of the last two insert
                // columns that take a value.
                values.append(std::move(staged->findings));
                // With a base of 1000 the first record gets 1001. readBackFindings turns this
                // number back into a row index, so numbering must stay without gaps.
                values.append(state.baseMemberNumber + next);
                // The cells have to be made before the values are moved into the batch, which
                // leaves the local empty.
                rows.append(gridCells(values));
                batch.values.append(std::move(values));
                if (next % kRegistrationBatch == 0) {
                    // The increment is needed here because returning skips the loop's own; without
                    // it the last record of a batch would be staged again with the next.
                    batch.last = next++;
                    return true;
                }
            }
            batch.last = n;
            // An empty last batch returns false, which ends the loop; it also covers a file of no
            // records.
            return !batch.values.isEmpty();
        },
        [&](int half) {
            const Batch& batch = batches[half];
            // Runs on the calling thread, so the database connection is not used by the helper.
            core::ExecuteJsonBatch(db, insert.head, insert.row, batch.values);
            progress(batch.last, maximum, progressText(batch.last - 1, maximum));
            return true;
        });
    return failure;
}

// The checks on the staged rows as a whole: the virtual accounts' own, then
// the server script's. False when the script failed.
bool checkStagedRegistrations(core::Database& db, const BulkFileSession& session, const BulkFileState& state,
                              const QString& webBase, const ServerCall& call)
{
    // One statement covers the rows of this run that have a virtual number. An account found in
    // virk.virinfo for this client gives its start_date as virtual_code, and one with a user_key
    // other than 0 adds a finding. Findings are appended to the existing ones and cut to 255.
    if (session.switches.virtualAccounts) {
        db.ExecuteSql(u"UPDATE "_s + shared::workTableName(state.stagingId)
                          + u" t JOIN virk.virinfo v ON v.vir_account = t.virtual_no AND v.user_dbname = ? "
                            u"SET t.virtual_code = v.start_date, "
                            u"t.vlxerror = IF(v.user_key <> 0, LEFT(CONCAT(t.vlxerror, ?), 255), t.vlxerror) "
                            u"WHERE t.member_inx > ? AND t.virtual_no <> ''"_s,
                      {session.clientNumber, u"가상계좌번호오류,"_s, state.baseMemberNumber});
    }
    // Without lists the check still runs: FormatCodeList answers an empty text for a place the
    // list does not have.
    const auto lists = shared::BuildImportCodeLists(db, 0);
    const QStringList codeLists = lists ? lists->split(QString::fromUtf16(kVlxFieldSeparator)) : QStringList{};
    const shared::ServerAnswer answer = call(stagingCheckUrl(webBase, state, codeLists));
    // The call counts as failed when it did not go through or answered exactly "실패"; other answers
    // are not looked at.
    return answer.ok && answer.text != u"실패"_s;
}

// The staging check only adds findings: each row shows the values as staged
// beside the findings and member number read back.
void readBackFindings(core::Database& db, const BulkFileState& state, QList<QStringList>& rows)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT vlxerror, member_inx FROM "_s + shared::workTableName(state.stagingId)
                         + u" WHERE member_inx > ? ORDER BY member_inx"_s,
                     {state.baseMemberNumber}, rs);
    const qint64 staged = rows.size();
    for (; !rs.EOF_(); rs.MoveNext()) {
        // The inverse of the numbering at staging: with a base of 1000, member number 1001 is row
        // 0. It relies on the rows still being in file order, before the grid sorts them.
        const qint64 at = rs.number(1) - state.baseMemberNumber - 1;
        // Rows outside the range of this reading are passed over, so a number that does not belong
        // to it cannot index past the list.
        if (at < 0 || at >= staged)
            continue;
        QStringList& cells = rows[at];
        cells[cells.size() - 2] = rs.text(0);
        cells[cells.size() - 1] = rs.text(1);
    }
}

// The grid of the staged rows; each row with a finding counts as an error.
BulkGrid registrationGrid(BulkFileState& state, QList<QStringList> rows)
{
    BulkGrid grid;
    const RegistrationSwitches& sw = state.switches;
    // Can be asked only after the last record was read, as the titles depend on the common settle
    // method the reading found.
    const QList<GridColumn> gridColumns = registrationColumns(sw, state.commonSettle);
    for (const GridColumn& c : gridColumns) {
        grid.titles.append(c.title);
        grid.widths.append(c.width);
        grid.alignments.append(c.alignment);
    }
    for (const QStringList& cells : std::as_const(rows)) {
        // Counts on top of the present number, which ReadBulkFile has set to 0.
        if (!cells.at(cells.size() - 2).isEmpty())
            ++state.errorCount;
    }
    grid.rows = std::move(rows);
    grid.checkColumn = registrationGridCheckColumn(sw);
    grid.sortByCheck = true;
    return grid;
}

// Stages the records, has them checked as a whole, reads the findings back and builds the grid, in
// that order: the checks work on the staged rows, and findings read back earlier would miss
// theirs. Loaded is set at the very end, so an early return leaves the reading to be cleared by
// ReadBulkFile.
BulkReading readRegistration(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                             const QStringList& lines, const QString& webBase, const ServerCall& call,
                             const BulkProgress& progress)
{
    BulkReading reading;
    const auto stagingId = shared::EnsureWorkTable(db, shared::WorkTableKind::BulkRegister);
    if (!stagingId) {
        reading.message = readingFailure({});
        return reading;
    }
    state.stagingId = *stagingId;
    // Must be known before the first record is staged, since the staged numbers, the server's
    // check and the read-back all count from it.
    state.baseMemberNumber = ResetStagingAutoIncrement(db, session);
    const qint64 n = state.recordCount;
    // At least 1, so that a file without records does not give the progress display an empty
    // range.
    const qint64 maximum = std::max<qint64>(n, 1);
    progress(1, maximum, QString());

    RegistrationReader reader(session, state);
    QList<QStringList> rows;
    if (const std::optional<QString> failure =
            stageRegistrationRecords(db, state, reader, lines, rows, progress, maximum)) {
        reading.message = readingFailure(*failure);
        return reading;
    }
    if (!checkStagedRegistrations(db, session, state, webBase, call)) {
        reading.message = readingFailure({});
        return reading;
    }
    progress(n, maximum, kLookupText);

    readBackFindings(db, state, rows);
    reading.grid = registrationGrid(state, std::move(rows));
    reading.status = BulkReading::Status::Loaded;
    return reading;
}

// ---- Change files (kinds 3 and 4) ----

// The unit price, quantity and scheduled amount of a change record as the
// staging table takes them: whole numbers by the customer-information rule,
// each within its column (the unit price and quantity within the staging
// table's 32 bits, the amount within the member's scheduled amount), the
// amount staged as the number it reads as. What does not fit is a finding
// naming the field, never a 0 in its place.
struct ChangeAmounts
{
    qint64 unitPrice = 0;
    qint64 quantity = 0;
    // The plain whole number when it fits, "1,500" as "1500"; otherwise the text of the file, so
    // that the grid shows what was refused.
    QString amount;
    QString finding;
};

// The staging table's unit price and quantity.
constexpr shared::NumberColumn kStagedUnitPrice{u"back_", u"ui_pay", shared::kIntLeast, shared::kIntMost};
constexpr shared::NumberColumn kStagedQuantity{u"back_", u"ui_cnt", shared::kIntLeast, shared::kIntMost};

ChangeAmounts readChangeAmounts(const ChangeRecord& record)
{
    ChangeAmounts out;
    out.amount = record.amount;
    bool tooLarge = false;
    // Two different findings: text not read as a number gives 매출예정액오류, while a number with a
    // fraction or outside the column, such as "12.5", gives the 숫자오류 one.
    if (!isNumeric(record.amount)) {
        out.finding += u"매출예정액오류,"_s;
    } else if (const std::optional<qint64> amount = fileWhole(record.amount, &tooLarge);
               amount && shared::columns::kPayMonthDefault.fits(*amount)) {
        out.amount = QString::number(*amount);
    } else {
        out.finding += numberFinding(u"매출예정액"_s);
    }
    // A price that fails stays 0 and carries a finding; the quantity below is treated the same
    // way, and each is checked whether or not the others failed.
    const std::optional<qint64> price = fileWhole(record.unitPrice, &tooLarge);
    if (price && kStagedUnitPrice.fits(*price))
        out.unitPrice = *price;
    else
        out.finding += numberFinding(u"단가"_s);
    const std::optional<qint64> quantity = fileWhole(record.quantity, &tooLarge);
    if (quantity && kStagedQuantity.fits(*quantity))
        out.quantity = *quantity;
    else
        out.finding += numberFinding(u"수량"_s);
    return out;
}

// Stages the records of both change kinds in batches, then looks the members up with one joined
// query whose rows become the grid. Unlike the registration, the grid comes wholly from the
// database, as the member numbers and some findings arise in the join.
BulkReading readChange(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                       const QStringList& lines, const BulkProgress& progress)
{
    BulkReading reading;
    const auto stagingId = shared::EnsureWorkTable(db, shared::WorkTableKind::BulkChange);
    if (!stagingId) {
        reading.message = readingFailure({});
        return reading;
    }
    state.stagingId = *stagingId;
    const QString back = shared::workTableName(state.stagingId);
    const qint64 n = state.recordCount;
    const qint64 maximum = std::max<qint64>(n, 1);
    progress(1, maximum, QString());
    const QString head = u"INSERT INTO "_s + back
                         + u" (member_inx, ext_key, ui_name, ui_stan, ui_pay, ui_cnt, pay_monthdefault, vlxerror, "
                           u"sortlimits) VALUES "_s;
    const QString row = u"(?,?,?,?,?,?,?,?,?)"_s;
    QList<core::SqlValues> batch;
    for (qint64 i = 1; i <= n; ++i) {
        // Record 1 is at line index 3, behind three preamble lines.
        if (2 + i >= lines.size()) {
            reading.message = readingFailure(recordCountMessage());
            return reading;
        }
        const auto record = readChangeRecord(state.kind, lines.at(static_cast<qsizetype>(2 + i)));
        // A record that cannot be taken apart ends the reading; batches already written stay in
        // the staging table.
        if (!record) {
            reading.message = readingFailure({});
            return reading;
        }
        QString check;
        const QString key = record->key;
        qint64 member = 0;
        QString extKey;
        if (state.keyByPayerNumber) {
            // A payer number is a digit string: one that is none finds no member.
            const QString digits = key.trimmed();
            // Up to 18 digits always fit 64 bits. Longer or other text becomes 0, and the outer
            // join below then adds the finding for an unregistered number.
            member = shared::IsDigits(digits) && digits.size() <= 18 ? digits.toLongLong() : 0;
        } else {
            // The key is kept as typed; trimming serves only to tell a blank one.
            extKey = key;
            if (key.trimmed().isEmpty())
                check += u"외부참조키 오류,"_s;
            else if (key.size() > 32)
                check += lengthFinding(u"외부참조키"_s);
        }
        // Item names are taken from files of kind Change only. A blank name becomes the company's
        // name, and the width check further down applies to that one too.
        QString name = state.kind == VlxKind::Change ? record->itemName.trimmed() : QString();
        if (name.isEmpty())
            name = session.companyName;
        const ChangeAmounts amounts = readChangeAmounts(*record);
        check += amounts.finding;
        if (name.size() > 30)
            check += lengthFinding(u"품목명"_s);
        if (record->spec.size() > 30)
            check += lengthFinding(u"규격"_s);
        if (record->amount.size() > 32)
            check += lengthFinding(u"매출예정액"_s);
        // Texts are cut to their columns, with the finding already noted, so that one long field
        // does not fail the batch. i is stored as sortlimits, the record's place in the file. The
        // order must follow the column list in head.
        batch.append({member, extKey.left(32), name.left(30), record->spec.left(30), amounts.unitPrice,
                      amounts.quantity, amounts.amount.left(32), check.left(255), i});
        // The last batch is usually short, hence the test for n.
        if (i % kChangeBatch == 0 || i == n) {
            db.ExecuteBatch(head, row, batch);
            batch.clear();
            progress(i, maximum, progressText(i, maximum));
        }
    }
    progress(n, maximum, kLookupText);

    shared::MemberConditions scope;
    // Only members in these two states can be found; for a record naming any other member the join
    // yields the unregistered finding.
    scope.add(u"remove IN ("_s + shared::sqlCodes({shared::MemberState::Normal, shared::MemberState::OnHold}) + u')');
    core::SqlValues values;
    QString sql;
    const QString members = session.clientDatabase() + u".member_user"_s;
    // The outer join keeps records without a member, so that they show in the grid with a finding.
    // The finding's text is bound first because its marker stands in the select list, ahead of
    // those of the scope.
    if (state.keyByPayerNumber) {
        sql = u"SELECT t1.member_inx, IFNULL(t2.ext_key, ''), t1.ui_name, t1.ui_stan, t1.ui_pay, t1.ui_cnt, "
              u"t1.pay_monthdefault, CONCAT(t1.vlxerror, IF(t2.member_inx IS NULL, ?, '')), t1.sortlimits FROM "_s
              + back + u" t1 LEFT JOIN (SELECT member_inx, ext_key FROM "_s + members + u" WHERE "_s;
        values.append(u"미등록된 납부자번호"_s);
    } else {
        // A key held by several members resolves to the highest number: with members 10 and 25
        // under one key, the change goes to 25. Grouping also keeps a record from appearing once
        // per member.
        sql = u"SELECT t2.member_inx, t1.ext_key, t1.ui_name, t1.ui_stan, t1.ui_pay, t1.ui_cnt, "
              u"t1.pay_monthdefault, CONCAT(t1.vlxerror, IF(t2.member_inx IS NULL, ?, '')), t1.sortlimits FROM "_s
              + back + u" t1 LEFT JOIN (SELECT ext_key, MAX(member_inx) AS member_inx FROM "_s + members + u" WHERE "_s;
        values.append(u"미등록된 외부참조키"_s);
        // Members without a key are left out, and the join skips records without one, so that two
        // blanks do not match each other.
        scope.add(u"ext_key <> ''"_s);
    }
    // Limits the lookup to the members this login may see. It must be added before scope.sql() and
    // scope.values are taken, as the two have to agree marker for marker.
    shared::addLoginScope(scope, db.session());
    sql += scope.sql();
    values.append(scope.values);
    sql += state.keyByPayerNumber
               ? u") t2 ON t2.member_inx = t1.member_inx ORDER BY t1.member_inx DESC, t1.sortlimits"_s
               : u" GROUP BY ext_key) t2 ON t2.ext_key = t1.ext_key AND t1.ext_key <> '' "
                 u"ORDER BY t2.member_inx DESC, t1.sortlimits"_s;
    core::Recordset rs;
    db.OpenRecordset(sql, values, rs);
    reading.grid.titles = {u"납부자번호"_s, u"외부참조키"_s, u"품목명"_s,     u"규격"_s,
                           u"단가"_s,       u"수량"_s,       u"매출예정액"_s, u"검증결과"_s};
    reading.grid.widths = {1800, 1800, 1800, 1200, 1400, 1200, 1500, 6000};
    reading.grid.alignments = {1, 1, 1, 1, 7, 7, 7, 1};
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cells;
        // Nine cells for eight titles: the last is sortlimits, the file position, by which a row
        // is traced to its record after sorting.
        for (int c = 0; c < 9; ++c)
            cells.append(rs.text(c));
        if (!cells.at(7).isEmpty())
            ++state.errorCount;
        reading.grid.rows.append(cells);
    }
    reading.grid.checkColumn = 7;
    reading.status = BulkReading::Status::Loaded;
    return reading;
}

// ---- Customer information (kind 6) ----

// The columns of a staged customer-information row, new values by field.
const QStringList& infoNewColumns()
{
    // The order is that of the file's fields from 1 on. infoStaging names them n0 to n26 by
    // position and stageInfoChunk binds the fields in the same order, so a column cannot be moved
    // here alone.
    static const QStringList c{u"em_meminx"_s,
                               u"em_extkey"_s,
                               u"applykey_div"_s,
                               u"em_account_divide"_s,
                               u"em_start_date"_s,
                               u"em_payday"_s,
                               u"em_ui_name"_s,
                               u"em_ui_stan"_s,
                               u"em_ui_cnt"_s,
                               u"em_pay_monthdefault"_s,
                               u"em_client_company"_s,
                               u"em_jumin"_s,
                               u"em_username"_s,
                               u"em_client_manager"_s,
                               u"em_zipcode"_s,
                               u"em_address"_s,
                               u"em_addressDetail"_s,
                               u"em_tel"_s,
                               u"em_fax"_s,
                               u"em_private_tel"_s,
                               u"em_user_email"_s,
                               u"em_client_info1"_s,
                               u"em_client_info2"_s,
                               u"em_client_info3"_s,
                               u"em_client_info4"_s,
                               u"em_client_info5"_s,
                               u"em_client_info6"_s};
    return c;
}

// The em_pre_ columns and the member columns they come from (m. or i.).
const QStringList& infoPreSources()
{
    // The two-character prefix does double duty: it tells member from item column, and cutting it
    // gives the staging name, "m.payday" becoming em_pre_payday. infoStaging picks the numeric
    // ones by position, so inserting an entry means changing those positions too.
    static const QStringList c{u"m.account_divide"_s, u"m.pay_agreement"_s, u"m.pay_prossagreement"_s,
                               u"m.start_date"_s,     u"m.payday"_s,        u"i.ui_name"_s,
                               u"i.ui_stan"_s,        u"i.ui_cnt"_s,        u"m.pay_monthdefault"_s,
                               u"m.client_company"_s, u"m.jumin"_s,         u"m.username"_s,
                               u"m.client_manager"_s, u"m.zipcode"_s,       u"m.address"_s,
                               u"m.addressDetail"_s,  u"m.tel"_s,           u"m.fax"_s,
                               u"m.private_tel"_s,    u"m.user_email"_s,    u"m.client_info1"_s,
                               u"m.client_info2"_s,   u"m.client_info3"_s,  u"m.client_info4"_s,
                               u"m.client_info5"_s,   u"m.client_info6"_s};
    return c;
}

// Widths of em_ columns (fields 1 to 27), -1 where the value is checked otherwise.
const QList<int>& infoWidths()
{
    // Apart from the first, these are the widths EnsureEditMemInfoTable gives the columns, and
    // both have to change together.
    static const QList<int> w{-1, 32, 1,  1,  7,  2,  30, 30, 10, 11, 32, 16, 32, 32,
                              7,  60, 60, 14, 14, 14, 30, 32, 32, 32, 32, 32, 32};
    return w;
}

struct InfoRecord
{
    // The fields as they are staged: month, day, amounts and overlong texts are already rewritten.
    QStringList f;
    QString check;
    // "1" payer number, "2" external key, "3" both; empty when the file names another kind, which
    // makes the lookup find no member.
    QString keyKind;
    // Set when the text is digits and fits 64 bits, whatever the key kind.
    std::optional<qint64> payer;
    // Trimmed, for the lookup; the staged key in f keeps its blanks.
    QString extKey;
};

// The statement that stages a chunk of records: the records (r, in file
// order) beside the first row a lookup of each record's member alone would
// give: the member by number (m1, key kinds 1 and 3) or the lowest member by
// key (m2, key kind 2), with the member's first item. The current values are
// read and the rows staged by that one statement.
struct InfoStaging
{
    QString head;
    QString firstRecord;
    // Markers without names: in a UNION ALL the column names come from the first SELECT.
    QString otherRecord;
    QString tail;
    // Bound once for each place the login scope stands in the tail.
    core::SqlValues scopeValues;
};

// Built once per file and reused for each chunk, as only the number of records in the middle
// varies. insertColumns and selected are filled side by side and must stay in the same order: run
// key, new values, current values, findings.
InfoStaging infoStaging(core::Database& db, const BulkFileSession& session, const QString& table)
{
    QStringList insertColumns{u"em_runkey"_s};
    insertColumns += infoNewColumns();
    for (const QString& source : infoPreSources())
        insertColumns.append(u"em_pre_"_s + source.mid(2));
    insertColumns.append(u"em_errmsg"_s);
    const QString members = session.clientDatabase() + u".member_user"_s;
    const QString items = session.clientDatabase() + u".user_item"_s;
    shared::MemberConditions scope;
    shared::addLoginScope(scope, db.session());

    const QString kept = u"remove <> "_s + shared::sqlCode(shared::MemberState::Deleted);
    // The members this login may see, without deleted ones. It is used twice in the tail, so its
    // markers occur twice.
    const QString memberSource = u"(SELECT * FROM "_s + members + u" WHERE "_s + kept
                                 + (scope.isEmpty() ? QString() : u" AND "_s + scope.sql()) + u")"_s;
    QStringList recordColumns{u"o"_s, u"look"_s, u"payer"_s, u"ekey"_s};
    for (qsizetype c = 0; c < infoNewColumns().size(); ++c)
        recordColumns.append(u"n"_s + QString::number(c));
    recordColumns << u"chk"_s << u"sale"_s << u"saleOther"_s;
    QStringList namedMarkers;
    for (const QString& c : recordColumns)
        namedMarkers.append(u"? AS "_s + c);
    const QString firstRecord = u"SELECT "_s + namedMarkers.join(u", "_s);
    const QString otherRecord = u" UNION ALL SELECT "_s + u"?, "_s.repeated(recordColumns.size() - 1) + u"?"_s;
    QStringList selected{u"?"_s}; // em_runkey
    for (qsizetype c = 0; c < infoNewColumns().size(); ++c)
        selected.append(u"r.n"_s + QString::number(c));
    for (qsizetype p = 0; p < infoPreSources().size(); ++p) {
        const QString& source = infoPreSources().at(p);
        const QString column = source.mid(2);
        // A record matches through m1 or m2 but not both, since their join conditions ask for
        // different look values. The value is taken from whichever has a member.
        const QString value = source.startsWith(u"i."_s)
                                  ? source
                                  : u"IF(m1.member_inx IS NULL, m2."_s + column + u", m1."_s + column + u")"_s;
        // The positions of pay_agreement, pay_prossagreement, payday, ui_cnt and pay_monthdefault.
        // They default to 0, the text columns to an empty string, when no member or item was
        // found.
        const bool number = p == 1 || p == 2 || p == 4 || p == 7 || p == 8;
        selected.append(u"IFNULL("_s + value + (number ? u", 0)"_s : u", '')"_s));
    }
    // The record's own findings, then one when neither lookup found a member, then one on the sale
    // kind. A sale kind may be given only to turn an instalment member into a monthly one: any
    // other target, or a member of another kind, is a finding. 100 is the width of em_errmsg.
    selected.append(u"LEFT(CONCAT(r.chk, IF(m1.member_inx IS NULL AND m2.member_inx IS NULL, ?, ''), "_s
                    u"IF(r.sale = 1 AND (r.saleOther = 1 OR IFNULL(IF(m1.member_inx IS NULL, m2.account_divide, "_s
                    u"m1.account_divide), '') <> "_s
                    + shared::sqlCode(shared::SalesKind::Instalment) + u"), ?, '')), 100)"_s);
    const QString head = u"INSERT INTO "_s + table + u" (`"_s + insertColumns.join(u"`,`"_s) + u"`) SELECT "_s
                         + selected.join(u", "_s) + u" FROM ("_s;
    // NOT EXISTS keeps the lowest member number for a key and the lowest ui_inx for a member's
    // item, so a record yields one row and not several. ORDER BY r.o makes the auto-increment
    // em_inx follow the file, and showInfoRows sorts by it.
    const QString tail =
        u") r LEFT JOIN "_s + memberSource
        + u" m1 ON r.look IN (1, 3) AND m1.member_inx = r.payer AND (r.look = 1 OR m1.ext_key = r.ekey) "
          u"LEFT JOIN "_s
        + memberSource + u" m2 ON r.look = 2 AND m2.ext_key = r.ekey AND NOT EXISTS (SELECT 1 FROM "_s + members
        + u" z WHERE z.ext_key = r.ekey AND z.member_inx < m2.member_inx AND z."_s + kept
        + (scope.isEmpty() ? QString() : u" AND "_s + scope.sql()) + u") LEFT JOIN "_s + items
        + u" i ON i.ui_perinx = IFNULL(m1.member_inx, m2.member_inx) AND NOT EXISTS (SELECT 1 FROM "_s + items
        + u" y WHERE y.ui_perinx = i.ui_perinx AND y.ui_inx < i.ui_inx) ORDER BY r.o"_s;
    return {head, firstRecord, otherRecord, tail, scope.values};
}

// done is the number of the chunk's last record, from which the others are counted back.
void stageInfoChunk(core::Database& db, const InfoStaging& staging, qint64 runKey, const QList<InfoRecord>& chunk,
                    qint64 done)
{
    QString sql = staging.head;
    // Bound in the order the markers stand in the statement: the run key and the two finding texts
    // of the head, then the records, then the scopes of the tail.
    core::SqlValues values{runKey, u"변경대상 조회불가,"_s, u"매출구분코드 오류,"_s};
    for (qsizetype k = 0; k < chunk.size(); ++k) {
        const InfoRecord& r = chunk.at(k);
        sql += k == 0 ? staging.firstRecord : staging.otherRecord;
        const bool byNumber = r.payer.has_value();
        const bool byKey = !r.extKey.isEmpty();
        // 0 matches no join, so a record whose kind is unknown or whose key is unusable for its
        // kind gets the finding for a member not found.
        int look = 0;
        if (r.keyKind == u"1"_s && byNumber)
            look = 1;
        else if (r.keyKind == u"2"_s && byKey)
            look = 2;
        else if (r.keyKind == u"3"_s && byNumber && byKey)
            look = 3;
        // With done at 500 and a chunk of 200, the first record is 301.
        values.append(done - chunk.size() + k + 1);
        values.append(look);
        values.append(r.payer.value_or(0));
        values.append(r.extKey);
        // The payer number a second time: the first is what the lookup joins on, this one is the
        // value staged in em_meminx.
        values.append(r.payer.value_or(0));
        // Fills n1 onwards. The number of fields bound here must equal infoNewColumns less its
        // first column, or the markers after them take the wrong values.
        for (int i = InfoExtKey; i <= InfoInfo6; ++i)
            values.append(r.f.at(i));
        const QString saleKind = r.f.at(InfoSaleKind).trimmed();
        values.append(r.check);
        values.append(saleKind.isEmpty() ? 0 : 1);
        // 1 for a target other than monthly, a blank one included; the statement looks at it only
        // when the flag before it says a sale kind was given.
        values.append(saleKind != shared::SalesKind::Monthly ? 1 : 0);
    }
    // Three times, for m1, m2 and the inner lookup for a lower member number, in the order they
    // stand in the tail.
    values.append(staging.scopeValues);
    values.append(staging.scopeValues);
    values.append(staging.scopeValues);
    db.ExecuteSql(sql + staging.tail, values);
}

// One record's fields as the apply reads them, with the findings of their own.
InfoRecord readInfoRecord(QStringList fields, const QStringList& titles)
{
    InfoRecord r;
    r.f = std::move(fields);
    // A reference, so that the rewrites below land in the record that is returned.
    QStringList& f = r.f;
    r.keyKind = f.at(InfoKeyKind);
    const QString payer = f.at(InfoPayerNumber).trimmed();
    const QString key = f.at(InfoExtKey).trimmed();
    // The payer number is an identifier: digits, never read through a number type.
    bool payerFits = false;
    const qint64 payerNumber = payer.toLongLong(&payerFits);
    // Both tests are needed: toLongLong alone would take "+5", and digits alone may run past 64
    // bits.
    const bool payerOk = shared::IsDigits(payer) && payerFits;
    if (r.keyKind == u"1"_s) {
        if (!payerOk)
            r.check += u"납부자번호 오류,"_s;
    } else if (r.keyKind == u"2"_s) {
        if (key.isEmpty())
            r.check += u"외부참조키 오류,"_s;
        if (!payerOk)
            f[InfoPayerNumber] = u"0"_s;
    } else if (r.keyKind == u"3"_s) {
        if (!payerOk || key.isEmpty())
            r.check += u"납부자번호 및 외부참조키 오류,"_s;
    } else {
        r.check += u"기준코드 오류,"_s;
        // Cleared so that stageInfoChunk looks up nothing for a kind it does not know.
        r.keyKind.clear();
    }
    if (payerOk)
        r.payer = payerNumber;
    r.extKey = key;
    const QString month = f.at(InfoStartMonth).trimmed();
    // A blank month means no change and stays blank.
    if (!month.isEmpty())
        f[InfoStartMonth] = monthText(f.at(InfoStartMonth));
    const QString day = f.at(InfoDay).trimmed();
    if (!day.isEmpty()) {
        const std::optional<double> d = readNumber(day);
        // Whole days from 1 to 31: "05" is staged as "5", while "0", "32" and "5.5" are findings
        // and stay as typed.
        if (!d || *d != std::floor(*d) || *d < 1 || *d > 31)
            r.check += u"이체예정일 오류,"_s;
        else
            f[InfoDay] = QString::number(static_cast<int>(*d)); // as the apply reads it
    }
    // Staged as the apply reads them: "10,000" as 10000.
    const InfoAmounts amounts = readInfoAmounts(f.at(InfoQuantity), f.at(InfoAmount));
    r.check += amounts.finding;
    // Set when an amount was given and nothing was wrong. A blank quantity beside "10,000" is then
    // staged as "1" and "10000"; in other cases both fields keep the file's text.
    if (amounts.amount) {
        f[InfoQuantity] = QString::number(amounts.count);
        f[InfoAmount] = QString::number(*amounts.amount);
    }
    // The marker that empties a field is no number, and stands.
    QStringList identifiers = f;
    // Done on a copy, so that the marker is passed by the check and still staged in f.
    for (const int k : {InfoResidentNumber, InfoPhone, InfoMobile})
        if (identifiers.at(k) == QStringView(kVlxEmptied))
            identifiers[k].clear();
    checkIdentifiers(identifiers, {}, {InfoResidentNumber, InfoPhone, InfoMobile}, titles, r.check);
    // Last, because the rewrites above can change a field's length. The text is cut as well as
    // reported, so that the chunk's insert is not refused.
    for (int k = InfoExtKey; k <= InfoInfo6; ++k) {
        const int width = infoWidths().at(k - 1);
        if (width >= 0 && f.at(k).size() > width) {
            r.check += lengthFinding(titles.at(k - 1));
            f[k] = f.at(k).left(width);
        }
    }
    return r;
}

// A key that more than one record of the run names is a finding of each.
void markDuplicateKeys(core::Database& db, const QString& table, qint64 runKey)
{
    // Runs after the last chunk, as two records with one key may lie in different chunks. Keys are
    // counted among records of key kind 2, but the finding goes to each row of the run with that
    // key. The grouped lookup sits in derived tables because MySQL does not let an update read its
    // own target in a plain subquery.
    db.ExecuteSql(u"UPDATE "_s + table + u" e JOIN (SELECT em_extkey FROM (SELECT em_extkey FROM "_s + table
                      + u" WHERE em_runkey = ? AND applykey_div = '2' AND em_extkey <> '' GROUP BY em_extkey "
                        u"HAVING COUNT(*) > 1) x) d ON e.em_extkey = d.em_extkey "
                        u"SET e.em_errmsg = LEFT(CONCAT(IFNULL(e.em_errmsg, ''), ?), 100) WHERE e.em_runkey = ?"_s,
                  {runKey, u"외부참조키중복,"_s, runKey});
}

// The staged rows with their findings, as the grid shows them.
void showInfoRows(core::Database& db, const QString& table, BulkFileState& state, const QStringList& titles,
                  BulkGrid& grid)
{
    // The findings come last, after the 27 new values, which makes kCustomerInfoFields columns in
    // all.
    QStringList select = infoNewColumns();
    select.append(u"em_errmsg"_s);
    core::Recordset rs;
    db.OpenRecordset(u"SELECT `"_s + select.join(u"`,`"_s) + u"` FROM "_s + table
                         + u" WHERE em_runkey = ? ORDER BY em_inx"_s,
                     {state.runKey}, rs);
    grid.titles = titles;
    grid.titles.append(u"검증결과"_s);
    grid.widths = {1200, 1800, 1000, 1400, 1200, 1200, 1800, 1200, 800,  1400, 1800, 1400, 1800, 1400,
                   1000, 2200, 2200, 1200, 1200, 1200, 1800, 1400, 1400, 1400, 1400, 1400, 1400, 6000};
    grid.alignments = QList<int>(kCustomerInfoFields, 1);
    for (const int c : {2, 3, 4, 5, 7, 14})
        grid.alignments[c] = 4;
    grid.alignments[8] = 7;
    grid.alignments[9] = 7;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < kCustomerInfoFields; ++c)
            cells.append(rs.text(c));
        // The last cell is em_errmsg.
        if (!cells.last().isEmpty())
            ++state.errorCount;
        grid.rows.append(cells);
    }
    grid.checkColumn = kCustomerInfoFields - 1;
    grid.sortByCheck = true;
}

// Stages the file in edit_meminfo, a table shared by the client's runs, whose rows are told apart
// by the run key. Chunks are staged first, then duplicates are marked, then the grid is read, so
// that it shows the duplicate findings too.
BulkReading readCustomerInfo(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                             const QStringList& lines, const BulkProgress& progress)
{
    BulkReading reading;
    EnsureEditMemInfoTable(db, session);
    // Taken before the run key is read: the key is the highest one plus 1, so two PCs reading at
    // the same time could otherwise get the same key and mix their rows.
    core::NamedLock lock(db, core::NamedLock::forTable(session.clientNumber, u"edit_meminfo"_s));
    if (!lock.acquired()) {
        reading.status = BulkReading::Status::Failed;
        reading.message = lock.refusal(editTableBusyMessage());
        return reading;
    }
    const QString table = session.clientDatabase() + u".edit_meminfo"_s;
    const qint64 n = state.recordCount;
    const qint64 maximum = std::max<qint64>(n, 1);
    progress(1, maximum, QString());
    // 1 for an empty table, so 0 stays free to mean "no run", as PurgePendingEdits takes it. It is
    // put into the state before the first row is staged, so rows left by a broken reading can
    // still be purged.
    state.runKey = db.QueryValue(u"SELECT IFNULL(MAX(em_runkey), 0) + 1 FROM "_s + table).toLongLong();
    const QStringList titles = customerInfoTitles();
    const InfoStaging staging = infoStaging(db, session, table);

    QList<InfoRecord> chunk;
    for (qint64 i = 1; i <= n; ++i) {
        // Record 1 is at line index 2, behind two preamble lines.
        if (1 + i >= lines.size()) {
            reading.message = readingFailure(recordCountMessage());
            return reading;
        }
        QStringList fields = splitVlxFields(lines.at(static_cast<qsizetype>(1 + i)), true);
        // readInfoRecord reads fields by number without a bounds check, so the count must be exact
        // here.
        if (fields.size() != kCustomerInfoFields) {
            reading.message = readingFailure(fieldCountMessage());
            return reading;
        }
        chunk.append(readInfoRecord(std::move(fields), titles));
        // The second test flushes the remainder, which is usually shorter than a full batch.
        if (chunk.size() == kCustomerInfoLookupBatch || i == n) {
            stageInfoChunk(db, staging, state.runKey, chunk, i);
            chunk.clear();
            progress(i, maximum, progressText(i - 1, maximum));
        }
    }
    markDuplicateKeys(db, table, state.runKey);
    progress(n, maximum, kLookupText);
    showInfoRows(db, table, state, titles, reading.grid);
    // Set only after the whole file was staged and shown.
    state.editTableReady = true;
    reading.status = BulkReading::Status::Loaded;
    return reading;
}

} // namespace

// Quantity "3" and amount "10,000" give count 3, amount 10000 and total 30000. The result is
// filled in only when nothing was found wrong; otherwise it carries the findings and an empty
// amount, which a caller has to test before using the count or total.
InfoAmounts readInfoAmounts(const QString& quantity, const QString& amount)
{
    InfoAmounts out;
    const bool noCount = quantity.trimmed().isEmpty();
    const bool noAmount = amount.trimmed().isEmpty();
    bool countTooLarge = false;
    bool amountTooLarge = false;
    // A blank quantity is 1, while a blank amount is no amount at all.
    const std::optional<qint64> count = noCount ? std::optional<qint64>(1) : fileWhole(quantity, &countTooLarge);
    const std::optional<qint64> value = noAmount ? std::nullopt : fileWhole(amount, &amountTooLarge);
    // A number too large to read still counts as a number, so that it gets the finding naming its
    // field further down and not the general one for text.
    const bool countNumber = noCount || countTooLarge || isNumeric(quantity);
    const bool amountNumber = noAmount || amountTooLarge || isNumeric(amount);
    if (!countNumber || !amountNumber)
        out.finding += u"매출예정액오류,"_s;
    // Without an amount the quantity is not written.
    if (noAmount || !amountNumber)
        return out;
    const bool countFits = count.has_value() && shared::columns::kItemCount.fits(count.value_or(0));
    // Names a quantity such as "2.5", or one outside its column. Text that is no number already
    // has the general finding and is not named twice.
    if (countNumber && !countFits)
        out.finding += numberFinding(customerInfoTitles().at(InfoQuantity - 1));
    bool amountFits = value.has_value() && shared::columns::kItemPrice.fits(value.value_or(0));
    qint64 total = 0;
    // The product is worked out only from two values that fit; a quantity that does not fit has
    // its finding already and is not held against the amount.
    if (amountFits && countFits) {
        const std::optional<qint64> product = shared::checkedProduct(value.value_or(0), count.value_or(0));
        total = product.value_or(0);
        // The total must fit both the member's scheduled amount and the item's amount, since
        // either would refuse it. A total that is too large is reported on the amount field.
        amountFits = product.has_value() && shared::columns::kPayMonthDefault.fits(total)
                     && shared::columns::kItemAmount.fits(total);
    }
    if (!amountFits)
        out.finding += numberFinding(customerInfoTitles().at(InfoAmount - 1));
    if (out.finding.isEmpty()) {
        out.amount = value;
        out.count = count.value_or(1);
        out.total = total;
    }
    return out;
}

// Only reads: the client's highest member number, or 0 without members. No counter is changed, and
// the number is as of this moment.
qint64 ResetStagingAutoIncrement(core::Database& db, const BulkFileSession& session)
{
    return db.QueryValue(u"SELECT IFNULL(MAX(member_inx), 0) FROM "_s + session.clientDatabase() + u".member_user"_s)
        .toLongLong();
}

// Copies what the reading needs, so that it works on fixed values.
BulkFileSession BulkFileSession::of(const core::SessionState& s)
{
    BulkFileSession b;
    b.clientNumber = s.ClientNumber;
    b.companyIndex = s.CompanyIndex;
    b.branchIndex = s.BranchIndex;
    b.agencyIndex = s.AgencyIndex;
    b.companyName = s.CompanyName;
    b.transferMode = s.TransferMode;
    b.switches.authBlock = s.transfersThroughRelay();
    b.switches.accountPhoneUse = s.AccountPhoneUse;
    b.switches.virtualAccounts = s.VirtualAccountUse;
    // The setting is text: a number above 0 turns the receipt on, and text that is no number
    // counts as off.
    b.switches.cashReceipt = readNumber(s.CashReceiptUse).value_or(0) > 0;
    return b;
}

// The specific reason, when there is one, stands a blank line above the general message.
QString readingFailure(const QString& named)
{
    if (named.isEmpty())
        return readFailedMessage();
    return named + u"\r\n\r\n"_s + readFailedMessage();
}

QString virtualAccountRefusal()
{
    return u"가상계좌를 사용 하실 수 없습니다."_s;
}

QString editTableBusyMessage()
{
    return u"다른 PC에서 고객정보 일괄변경 파일을 읽고 있습니다. 잠시 후 다시 시도하십시오."_s;
}

// Brings a typed date to "yyyy-mm" or gives the text back unchanged; it reports nothing. "2024/3"
// gives "2024-03" and "2024.12.05" gives "2024-12", while "2024/02/30" comes back as it is because
// there is no such day.
QString monthText(const QString& value)
{
    // "yyyy-mm" already: the value itself whether or not it names a month.
    const auto digit = [&value](int i) { return value.at(i) >= u'0' && value.at(i) <= u'9'; };
    // The length is tested first, as digit reads positions without a bounds check. "2024-13"
    // passes through here unchanged.
    if (value.size() == 7 && digit(0) && digit(1) && digit(2) && digit(3) && value.at(4) == u'-' && digit(5)
        && digit(6))
        return value;
    static const QRegularExpression date(u"^\\s*(\\d{4})[-/.](\\d{1,2})(?:[-/.](\\d{1,2}))?\\s*$"_s);
    const QRegularExpressionMatch m = date.match(value);
    if (!m.hasMatch())
        return value;
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    // Without a day the first stands in, so that the year and month can be tested as a date.
    const int day = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
    if (!QDate(year, month, day).isValid())
        return value;
    return u"%1-%2"_s.arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
}

// Checks a single record without staging it. The state's switches must be set beforehand, and its
// common settle method carries over from one call to the next, so records of different files need
// it cleared between them.
core::Result<StagedRegistration> checkRegistrationRecord(const BulkFileSession& session, BulkFileState& state,
                                                         const QString& line)
{
    return RegistrationReader(session, state).read(line);
}

// The entry point. The outcome is in the returned status and message; the state is filled along
// the way and is meaningful for an apply only after Loaded.
BulkReading ReadBulkFile(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                         bool virtualFileAllowed, const QString& webBase, const ServerCall& call,
                         const BulkProgress& progress)
{
    // Cleared before anything can fail, so that a failed reading does not leave the staging id or
    // error count of the file before.
    state.stagingId.clear();
    state.errorCount = 0;
    state.commonSettle.clear();
    state.switches = session.switches;
    BulkReading reading;
    const core::Result<QStringList> lines = readVlxLines(state.path);
    if (!lines) {
        reading.message = readingFailure({});
        return reading;
    }
    const VlxPreamble preamble = readVlxPreamble(*lines);
    // Set even when the preamble is refused below.
    state.kind = preamble.kind;
    switch (preamble.outcome) {
    case VlxPreamble::Outcome::OldVersion:
        reading.status = BulkReading::Status::Refused;
        reading.message = oldVersionMessage();
        return reading;
    case VlxPreamble::Outcome::NotVlx:
        reading.status = BulkReading::Status::Refused;
        reading.message = notVlxMessage();
        return reading;
    case VlxPreamble::Outcome::Broken:
        reading.message = readingFailure({});
        return reading;
    case VlxPreamble::Outcome::Valid:
        break;
    }
    // Decided before the record count and preamble are stored and before any table is touched.
    if (preamble.kind == VlxKind::VirtualAccount && !virtualFileAllowed) {
        reading.status = BulkReading::Status::Refused;
        reading.message = virtualAccountRefusal();
        return reading;
    }
    state.recordCount = preamble.recordCount;
    state.keyByPayerNumber = preamble.keyByPayerNumber;
    // The lines ahead of the first record, as many as this kind has.
    state.preamble = lines->mid(0, vlxPreambleLines(preamble.kind));
    switch (preamble.kind) {
    case VlxKind::Registration:
        reading = readRegistration(db, session, state, *lines, webBase, call, progress);
        break;
    case VlxKind::ChangeShort:
    case VlxKind::Change:
        reading = readChange(db, session, state, *lines, progress);
        break;
    case VlxKind::CustomerInfo:
        reading = readCustomerInfo(db, session, state, *lines, progress);
        break;
    // Kinds without a reader here, an allowed virtual account file among them. The record count
    // and preamble stay in the state, as this returns ahead of the clearing below.
    default:
        reading.status = BulkReading::Status::Ignored;
        return reading;
    }
    // A broken reading may have part of a grid; it is dropped with the count, while the status and
    // message are kept for the screen.
    if (reading.status != BulkReading::Status::Loaded) {
        state.recordCount = 0;
        clearGrid(reading.grid);
    }
    return reading;
}

void EnsureEditMemInfoTable(core::Database& db, const BulkFileSession& session)
{
    const QString table = session.clientDatabase() + u".edit_meminfo"_s;
    // em_status starts as '0', the value PurgePendingEdits takes as pending, and em_inx rises with
    // each insert, which gives the grid its file order. An existing table is left as it is, which
    // is why two columns are looked for separately below.
    db.ExecuteSql(u"CREATE TABLE IF NOT EXISTS "_s + table + uR"( (
  `em_inx` BIGINT(15) UNSIGNED ZEROFILL NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `em_meminx` BIGINT(10) NOT NULL DEFAULT '0',
  `em_extkey` VARCHAR(32) NOT NULL DEFAULT '',
  `applykey_div` CHAR(1) DEFAULT NULL,
  `em_status` CHAR(1) DEFAULT '0',
  `em_errmsg` VARCHAR(100) NULL,
  `em_client_manager` VARCHAR(32) NULL, `em_client_info1` VARCHAR(32) NULL, `em_client_info2` VARCHAR(32) NULL,
  `em_client_info3` VARCHAR(32) NULL, `em_client_info4` VARCHAR(32) NULL, `em_client_info5` VARCHAR(32) NULL,
  `em_client_info6` VARCHAR(32) NULL, `em_client_company` VARCHAR(32) NULL,
  `em_jumin` VARCHAR(16) NULL,
  `em_username` VARCHAR(32) NULL,
  `em_zipcode` VARCHAR(7) NULL,
  `em_address` VARCHAR(60) NULL, `em_addressDetail` VARCHAR(60) NULL,
  `em_tel` VARCHAR(14) NULL, `em_fax` VARCHAR(14) NULL, `em_private_tel` VARCHAR(14) NULL,
  `em_user_email` VARCHAR(30) NULL,
  `em_start_date` VARCHAR(7) NULL,
  `em_payday` VARCHAR(2) NULL,
  `em_ui_name` VARCHAR(30) NULL, `em_ui_stan` VARCHAR(30) NULL,
  `em_ui_cnt` VARCHAR(10) NULL,
  `em_pay_monthdefault` VARCHAR(11) NULL,
  `em_account_divide` CHAR(1) NULL,
  `em_pre_client_manager` VARCHAR(32) NULL, `em_pre_client_info1` VARCHAR(32) NULL,
  `em_pre_client_info2` VARCHAR(32) NULL, `em_pre_client_info3` VARCHAR(32) NULL,
  `em_pre_client_info4` VARCHAR(32) NULL, `em_pre_client_info5` VARCHAR(32) NULL,
  `em_pre_client_info6` VARCHAR(32) NULL, `em_pre_client_company` VARCHAR(32) NULL,
  `em_pre_jumin` VARCHAR(16) NULL,
  `em_pre_username` VARCHAR(32) NULL,
  `em_pre_zipcode` VARCHAR(7) NULL,
  `em_pre_address` VARCHAR(60) NULL, `em_pre_addressDetail` VARCHAR(60) NULL,
  `em_pre_tel` VARCHAR(14) NULL, `em_pre_fax` VARCHAR(14) NULL, `em_pre_private_tel` VARCHAR(14) NULL,
  `em_pre_user_email` VARCHAR(30) NULL,
  `em_pre_start_date` VARCHAR(7) NULL,
  `em_pre_payday` INT(2) NULL,
  `em_pre_ui_name` VARCHAR(30) NULL, `em_pre_ui_stan` VARCHAR(30) NULL,
  `em_pre_ui_cnt` INT(10) NULL,
  `em_pre_pay_monthdefault` INT(11) NULL,
  `em_pre_account_divide` CHAR(1) NULL,
  `em_pre_pay_agreement` INT(11) NULL,
  `em_pre_pay_prossagreement` INT(11) NULL,
  `em_runkey` INT(10) NULL,
  KEY `em_key` (`em_meminx`, `em_extkey`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci)"_s);
    // Asks the server's catalogue, as CREATE TABLE IF NOT EXISTS says nothing about the columns of
    // a table already there.
    const auto missing = [&](const QString& column) {
        return db.QueryValue(u"SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? "
                             u"AND TABLE_NAME = 'edit_meminfo' AND COLUMN_NAME = ?"_s,
                             {session.clientDatabase(), column})
                   .toLongLong()
               == 0;
    };
    if (missing(u"em_pre_pay_agreement"_s))
        db.executeQuietly(u"ALTER TABLE "_s + table
                          + u" ADD COLUMN `em_pre_pay_agreement` INT(11) NULL AFTER `em_pre_account_divide`"_s);
    // Has to come after the other one: it is placed behind em_pre_pay_agreement, which must exist
    // by then.
    if (missing(u"em_pre_pay_prossagreement"_s))
        db.executeQuietly(u"ALTER TABLE "_s + table
                          + u" ADD COLUMN `em_pre_pay_prossagreement` INT(11) NULL AFTER `em_pre_pay_agreement`"_s);
}

void PurgePendingEdits(core::Database& db, const BulkFileSession& session, const BulkFileState& state)
{
    // Run keys start at 1, so 0 means that no customer information file was staged.
    if (state.runKey == 0)
        return;
    // Rows of this run with another status are kept, as are those of other runs.
    db.ExecuteSql(u"DELETE FROM "_s + session.clientDatabase()
                      + u".edit_meminfo WHERE em_runkey = ? AND (em_status = '0' OR em_status IS NULL)"_s,
                  {state.runKey});
}

// A position past the end gives an empty string, so a short or missing list needs no test by the
// caller.
QString FormatCodeList(const QStringList& codeLists, int n)
{
    return codeLists.value(n);
}

// maxcount is the base member number, above which the rows of this run lie. The lists are taken
// from the odd positions 1 to 11, and sqlb is filled only when the file's common settle method is
// 1. The staging id and lists are encoded, since they may hold characters with a meaning in an
// address.
QString stagingCheckUrl(const QString& webBase, const BulkFileState& state, const QStringList& codeLists)
{
    const auto list = [&codeLists](int n) { return shared::UrlEncodeAnsi(FormatCodeList(codeLists, n)); };
    return webBase + u"/dornkelt/cs_load/updatevlx1_upg.php?dboldid="_s + shared::UrlEncodeAnsi(state.stagingId)
           + u"&maxcount="_s + QString::number(state.baseMemberNumber) + u"&sqla="_s + list(1) + u"&sqlb="_s
           + (state.commonSettle == u"1"_s ? list(3) : QString()) + u"&sqlc="_s + list(5) + u"&sqld="_s + list(7)
           + u"&sqle="_s + list(9) + u"&sqlf="_s + list(11);
}

} // namespace velto::bulkmembers
