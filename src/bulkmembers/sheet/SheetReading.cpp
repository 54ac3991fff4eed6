#include "bulkmembers/sheet/SheetReading.h"

#include "platform/SheetReader.h"
#include "core/SessionState.h"
#include "shared/ByteString.h"
#include "shared/NumberColumns.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

namespace {

const QString kNothingToDo = u"처리가능한 데이타가 없습니다."_s;
const QString kCrLf2 = u"\r\n\r\n"_s;

// The longest value each member column holds (characters); 0 where the
// column is filled by a code or a checked number instead.
constexpr int kColumnLength[kCatalogueSize] = {32, 32, 32, 32, 32, 32, 32,  32, 32, 32, 20, 16, 60, 60, 32,
                                               7,  60, 60, 14, 14, 14, 255, 30, 0,  16, 32, 16, 0,  0,  0,
                                               0,  0,  0,  0,  0,  0,  0,   16, 32, 16, 16, 20, 0};

// Whether a text holds what the reading removes: tabs, backslashes (of a
// doubled pair) and line breaks. Most cells hold none.
bool needsCleaning(const QString& raw)
{
    for (const QChar ch : raw) {
        const char16_t u = ch.unicode();
        if (u == u'\t' || u == u'\\' || u == u'\r' || u == u'\n')
            return true;
    }
    return false;
}

// The text as read, less tabs, doubled backslashes and line breaks.
QString cleaned(const QString& raw)
{
    if (!needsCleaning(raw))
        return raw;
    QString text = raw;
    text.remove(u'\t').remove(u"\\\\"_s).remove(u'\r').remove(u'\n');
    return text;
}

bool outsideBmp(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.isSurrogate(); });
}

// CP949 bytes of a text: ASCII one byte, a Hangul syllable two (CP949
// holds all of them); anything else is counted by the encoder.
int bytesOf(const QString& text)
{
    int bytes = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80)
            bytes += 1;
        else if (u >= 0xAC00 && u <= 0xD7A3)
            bytes += 2;
        else
            return static_cast<int>(shared::ByteLength(text));
    }
    return bytes;
}

// The last text of a column and its value: a column repeats its text from
// row to row more often than not.
struct LastCell
{
    QString text;
    QString value;
    bool valid = false;
};

// Whether a value goes into its member column as it is: a text within the
// column's length, an amount within the column's range, a code within its
// column (settle method, receipt kind, passbook title on a CMS row).
bool fitsMemberColumn(const SheetRules& rules, int cat, const QString& value, bool cmsRow)
{
    switch (cat) {
    case CatInstalmentTotal:
    case CatMonthly: {
        bool ok = false;
        const qint64 amount = value.toLongLong(&ok);
        return ok
               && (cat == CatMonthly ? shared::columns::kPayMonthDefault : shared::columns::kPayAgreement).fits(amount);
    }
    case CatSettle:
        return rules.rtnsavM(cat, value).size() <= 2;
    case CatReceiptKind:
        return rules.rtnsavM(cat, value).size() <= 1;
    case CatPassbook:
        return !cmsRow || value.isEmpty() || rules.rtnsavM(cat, value).size() <= 1;
    default:
        return kColumnLength[cat] == 0 || value.size() <= kColumnLength[cat];
    }
}

// The whole part of an amount cell for the row rules: the stored value, or
// the text as read of a refused cell, which may lie past 64 bits and then
// counts as the largest (or least) whole.
qint64 wholeOf(const QString& text)
{
    bool ok = false;
    const double v = std::floor(text.trimmed().toDouble(&ok));
    if (!ok || !std::isfinite(v))
        return 0;
    constexpr double kPast = 9223372036854775808.0; // 2^63, the first double past qint64
    if (v >= kPast)
        return std::numeric_limits<qint64>::max();
    if (v < -kPast)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

SheetReading refusal(SheetReading reading, const QString& message)
{
    SheetReading out;
    out.message = message;
    out.refused = true;
    out.columns = reading.columns;
    return out;
}

} // namespace

const QString& formatRefusedMessage()
{
    static const QString text = u"EXCEL파일의 형식이 기준에 맞지 않습니다. "_s;
    return text;
}

QString sheetFileTitle(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

SheetReading ReadRegistrationSheet(const QString& path, const SheetRules& rules, const Progress& progress,
                                   const Progress& checking)
{
    const std::optional<platform::SheetTable> sheet = platform::readSheet1(path);
    if (!sheet) {
        SheetReading failed;
        failed.message = formatRefusedMessage();
        return failed;
    }
    return ReadRegistrationSheet(*sheet, rules, progress, checking);
}

namespace {

// The sheet's titles: the catalogue column each stands for, the keys found and
// the titles no rule knows (shown red).
void readTitles(const platform::SheetTable& sheet, const SheetRules& rules, SheetReading& reading)
{
    const SheetSettings& s = rules.settings();
    SheetColumns& c = reading.columns;
    const int n = static_cast<int>(sheet.titles.size());
    c.titles = sheet.titles;
    c.catalogueIndex = QList<int>(n, -1);
    reading.redTitles = QList<bool>(n, false);
    for (int i = 0; i < n; ++i) {
        const QString& t = sheet.titles[i];
        if (t.trimmed() == u"수금방식")
            c.settleColumn = i;
        else if (t.trimmed() == u"영수처리방식")
            c.receiptColumn = i;
        if (s.applicationKindHonoured && t == u"신청구분") {
            c.applicationKindColumn = i;
            continue;
        }
        c.catalogueIndex[i] = rules.chktitle(t);
        for (int k = 0; k < kKeyCount; ++k) {
            if (keyTitles()[k] == t)
                c.keys[k] = i;
        }
        reading.redTitles[i] = c.catalogueIndex[i] < 0;
    }
}

// What a row needs of its settle method or receipt kind besides its own text.
struct RowKinds
{
    bool cms = false;
    QString receiptText;
};

// The value of one cell by the rule of its catalogue column; errorMark() when it breaks the rule.
QString cellValue(const SheetRules& rules, const SheetColumns& c, int cat, const QString& text, const RowKinds& kinds)
{
    const SheetSettings& s = rules.settings();
    const bool cms = kinds.cms;
    const QString& receiptText = kinds.receiptText;
    QString value;
    if (cat < 0) {
        value = rules.chgstrStyle(0, text);
    } else {
        switch (cat) {
        case CatAccountJumin:
            value = rules.chgstrStyle(6, text);
            if (cms && value != errorMark() && value.size() > 10)
                value = errorMark();
            break;
        case CatHolderPhone:
            value = rules.chgstrStyle(cms ? 16 : 6, text);
            break;
        case CatCashReceipt:
            value = s.cashReceiptUse > 0 ? rules.chgstrStyle(6, text) : errorMark();
            if (value != errorMark() && c.receiptColumn >= 0 && receiptText == u"현금영수증") {
                const qsizetype len = value.size();
                if (!(len == 10 || len == 11 || (s.transferMode == core::TransferModes::Relay && len == 16)))
                    value = errorMark();
            }
            break;
        case CatPassbook:
            value = cms ? rules.chgstrStyle(17, text) : QString();
            break;
        default:
            value = rules.chgstrStyle(valueRule(cat), text);
            break;
        }
        // What the member table cannot hold never goes further.
        if (value != errorMark() && (outsideBmp(value) || !fitsMemberColumn(rules, cat, value, cms)))
            value = errorMark();
    }
    return value;
}

// A row's cell of a key column (after the row's error list); empty when the sheet has no such column.
QString keyCell(const SheetColumns& c, const QStringList& row, int key)
{
    return c.keys[key] >= 0 ? row[c.keys[key] + 1] : QString();
}

// A column every row of a method needs and the sheet lacks: the refusal, or nothing.
std::optional<QString> missingMethodColumns(const SheetReading& reading)
{
    const SheetColumns& c = reading.columns;
    const auto cell = [&c](const QStringList& row, int key) { return keyCell(c, row, key); };
    for (const QStringList& row : std::as_const(reading.rows)) {
        const QString settle = cell(row, KeySettle);
        if (settle == u"CMS"
            && (c.keys[KeyAccountJumin] < 0 || c.keys[KeyAccountName] < 0 || c.keys[KeyAccountNo] < 0
                || c.keys[KeyBankCode] < 0))
            return u"Excel 처리 CMS 최소정보가 부족합니다 "_s + kCrLf2 + u"[예금주번호,예금주명,계좌번호,은행코드]"_s;
        if (settle == u"신용카드결제"
            && (c.keys[KeyHolderPhone] < 0 || c.keys[KeyCardName] < 0 || c.keys[KeyCardNo] < 0
                || c.keys[KeyCardExpiry] < 0))
            return u"Excel 처리 신용카드결제 최소정보가 부족합니다 "_s + kCrLf2
                   + u"[카드번호,명의자성명,유효년월,계좌주휴대폰]"_s;
    }
    for (const QStringList& row : std::as_const(reading.rows)) {
        const QString kind = cell(row, KeySalesKind);
        if ((kind == u"기간매출" || kind == u"할부매출") && c.keys[KeyInstalmentTotal] < 0)
            return u"할부/기간 매출정보가 부족합니다."_s + kCrLf2 + u"[할부총액]"_s;
    }
    return std::nullopt;
}

// The checks across a row's cells: each adds its error to the row's list.
void markRowErrors(SheetReading& reading, bool phoneNeeded, const Progress& checking)
{
    const SheetColumns& c = reading.columns;
    const int total = static_cast<int>(reading.rows.size());
    const auto cell = [&c](const QStringList& row, int key) { return keyCell(c, row, key); };
    for (int r = 0; r < total; ++r) {
        QStringList& row = reading.rows[r];
        const QString settle = cell(row, KeySettle);
        if (settle == u"CMS") {
            const QString bank = cell(row, KeyBankCode);
            if (bank == u"0" || bank.isEmpty() || cell(row, KeyAccountJumin).isEmpty()
                || cell(row, KeyAccountName).isEmpty() || cell(row, KeyAccountNo).isEmpty()
                || (phoneNeeded && cell(row, KeyHolderPhone).isEmpty()))
                row[0] += u"CMS필수정보 오류,"_s;
        }
        if (settle == u"신용카드결제"
            && (cell(row, KeyCardNo).isEmpty() || cell(row, KeyCardName).isEmpty() || cell(row, KeyCardExpiry).isEmpty()
                || cell(row, KeyHolderPhone).isEmpty()))
            row[0] += u"신용카드결제필수정보 오류,"_s;
        const QString kind = cell(row, KeySalesKind);
        if (kind == u"할부매출" && wholeOf(cell(row, KeyMonthly)) > wholeOf(cell(row, KeyInstalmentTotal)))
            row[0] += u"할부총액 오류,"_s;
        if (kind == u"기간매출" && wholeOf(cell(row, KeyInstalmentTotal)) < 1)
            row[0] += u"할부기간 오류,"_s;
        if (checking)
            checking(r + 1, total);
    }
}

} // namespace

SheetReading ReadRegistrationSheet(const platform::SheetTable& sheet, const SheetRules& rules, const Progress& progress,
                                   const Progress& checking)
{
    const SheetSettings& s = rules.settings();
    SheetReading reading;
    const int total = static_cast<int>(sheet.rows.size());
    if (total < 1) {
        reading.message = kNothingToDo;
        return reading;
    }
    readTitles(sheet, rules, reading);
    const SheetColumns& c = reading.columns;
    const int n = static_cast<int>(sheet.titles.size());
    const bool phoneNeeded = s.transferMode == core::TransferModes::Relay && s.accountPhoneUse;
    for (const int k : {KeyUserName, KeySettle, KeySalesKind, KeyStartMonth, KeyWithdrawDay, KeyMonthly}) {
        if (c.keys[k] < 0 || (phoneNeeded && c.keys[KeyHolderPhone] < 0))
            return refusal(reading, u"Excel 처리 최소정보가 부족합니다 "_s + kCrLf2
                                        + u"[고객명,수금방식,매출구분,이체개시월,이체예정일,매출예정액"_s
                                        + (phoneNeeded ? u",계좌주휴대폰"_s : QString()) + u"]"_s);
    }

    reading.header = QStringList{u"오류내역"_s} + sheet.titles + QStringList{u"처리순번"_s};
    QList<int> bytes(n, 0);
    for (int i = 0; i < n; ++i)
        bytes[i] = bytesOf(sheet.titles[i]);
    reading.rows.reserve(total);
    QList<LastCell> last(n);
    for (int r = 0; r < total; ++r) {
        const QStringList& line = sheet.rows[r];
        const QString settleText = c.settleColumn >= 0 ? cleaned(line.value(c.settleColumn)) : QString();
        const QString receiptText = c.receiptColumn >= 0 ? cleaned(line.value(c.receiptColumn)) : QString();
        const bool cms = settleText == u"CMS";
        QStringList row;
        row.reserve(n + 2);
        row.append(QString()); // the error list, below
        QString errors;
        for (int i = 0; i < n; ++i) {
            static const QString none;
            const QString& raw = i < line.size() ? line.at(i) : none;
            QString stripped;
            const QString& text = needsCleaning(raw) ? (stripped = cleaned(raw)) : raw;
            const int cat = c.catalogueIndex[i];
            // These cells' rules also read the row's settle method or receipt kind.
            const bool byRow =
                cat == CatAccountJumin || cat == CatHolderPhone || cat == CatCashReceipt || cat == CatPassbook;
            QString value;
            const bool known = !byRow && last[i].valid && last[i].text == text;
            if (known) {
                value = last[i].value;
            } else {
                value = cellValue(rules, c, cat, text, {cms, receiptText});
            }
            if (!byRow && !known)
                last[i] = {text, value, true};
            if (cat >= 0 && value == errorMark()) {
                errors += s.titles[cat] + u',';
                row.append(text);
            } else {
                row.append(std::move(value));
            }
            if (text.size() * 2 > bytes[i]) // no text takes more than two bytes a character
                bytes[i] = std::max(bytes[i], bytesOf(text));
        }
        row[0] = std::move(errors);
        row.append(QString::number(r + 1));
        reading.rows.append(std::move(row));
        if (progress)
            progress(r + 1, total);
    }

    reading.widths.append(2500);
    for (int i = 0; i < n; ++i)
        reading.widths.append(bytes[i] > 9 ? bytes[i] * 100 : 1000);

    if (const std::optional<QString> missing = missingMethodColumns(reading))
        return refusal(reading, *missing);
    reading.executable = std::any_of(reading.rows.cbegin(), reading.rows.cend(),
                                     [](const QStringList& row) { return row[0].isEmpty(); });
    markRowErrors(reading, phoneNeeded, checking);
    return reading;
}

} // namespace velto::bulkmembers
