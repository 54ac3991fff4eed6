/*
 * Reads and writes VLX bulk files: CP949 text with a header line, a count line, a key line in
 * change files, then one record per line. readVlxLines yields the lines, readVlxPreamble takes the
 * kind from the header and checks the lines that kind needs, and splitVlxFields or
 * readChangeRecord takes a record apart. For writing, grid rows become records again and the
 * finished lines go to writeVlxFile. The registration functions must get the same switches, as
 * their field, column and title orders depend on each other.
 */
#include "bulkmembers/bulkfile/VlxBulkFile.h"

#include "platform/Cp949.h"
#include "members/search/ItemRows.h"
#include "print/HandOffFile.h"

#include <QFile>

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

namespace {

using Outcome = VlxPreamble::Outcome;

struct HeaderEntry
{
    VlxKind kind;
    QString text;
};

const QList<HeaderEntry>& headers()
{
    static const QList<HeaderEntry> list{
        {VlxKind::Registration, u"[VeltoCMS 일괄등록 화일 Ver3.0]"_s},
        {VlxKind::ChangeShort, u"[VeltoCMS 일괄변경 화일]"_s},
        {VlxKind::Change, u"[VeltoCMS 일괄변경 화일 Ver1.0]"_s},
        {VlxKind::VirtualAccount, u"[VeltoCMS 가상계좌 화일 Ver1.0]"_s},
        {VlxKind::CustomerInfo, u"[VeltoCMS 고객정보일괄변경 파일 Ver1.0]"_s},
        {VlxKind::OldRegistration, u"[VeltoCMS 일괄등록 화일]"_s},
    };
    return list;
}

// The part before the first "=" and the part after it up to the next one, as
// a split at "=" gives elements 0 and 1; nothing when there is no "=".
std::optional<std::pair<QString, QString>> splitAtEquals(const QString& line)
{
    const qsizetype at = line.indexOf(u'=');
    if (at < 0)
        return std::nullopt;
    const qsizetype next = line.indexOf(u'=', at + 1);
    // A length of -1 takes the rest of the line. "a=b=c" gives "a" and "b"; "a=" gives "a" and an
    // empty text.
    return std::pair{line.left(at), line.mid(at + 1, next < 0 ? -1 : next - at - 1)};
}

// Pads to two digits: "5" becomes "05", "12" stays. Fractions are rounded first, and text that
// readNumber rejects comes back unchanged.
QString twoDigits(const QString& value)
{
    const std::optional<double> number = members::readNumber(value);
    if (!number)
        return value;
    return u"%1"_s.arg(static_cast<qint64>(std::llround(*number)), 2, 10, QChar(u'0'));
}

} // namespace

QString notVlxMessage()
{
    return u"정상적인 VLX파일이 아닙니다."_s;
}

QString oldVersionMessage()
{
    return u"일괄등록이 불가능한 버젼입니다. adduser.xls새버전을 받으십시오."_s;
}

QString readFailedMessage()
{
    return u"파일을 읽는중에 오류가 발생 하였습니다."_s;
}

QString recordCountMessage()
{
    return u"파일에 저장된 레코드수가 일치하지 않습니다."_s;
}

QString fieldCountMessage()
{
    return u"파일에 저장된 필드수가 일치하지 않습니다."_s;
}

QString vlxHeader(VlxKind kind)
{
    for (const HeaderEntry& h : headers())
        if (h.kind == kind)
            return h.text;
    return {};
}

VlxKind vlxKindOfHeader(const QString& line)
{
    for (const HeaderEntry& h : headers())
        if (h.text == line)
            return h.kind;
    return VlxKind::NotVlx;
}

bool isChangeKind(VlxKind kind)
{
    return kind == VlxKind::ChangeShort || kind == VlxKind::Change;
}

int vlxPreambleLines(VlxKind kind)
{
    return isChangeKind(kind) ? 3 : 2;
}

VlxCountLine readCountLine(const QString& line)
{
    const auto parts = splitAtEquals(line);
    if (!parts)
        return {Outcome::Broken, 0};
    if (parts->first != QStringView(kVlxCountKey))
        return {};
    const std::optional<double> value = members::readNumber(parts->second);
    if (!value || std::floor(*value) <= 0)
        return {};
    // The floor test wants at least 1, so 0.9 is turned down although it would round to 1. In the
    // default rounding mode halves go to the even number: 2.5 counts 2, 3.5 counts 4.
    return {Outcome::Valid, static_cast<qint64>(std::nearbyint(*value))};
}

VlxKeyLine readKeyLine(const QString& line)
{
    const auto parts = splitAtEquals(line);
    if (!parts)
        return {Outcome::Broken, false};
    if (parts->first != QStringView(kVlxKeyKindKey) || !members::readNumber(parts->second))
        return {};
    // The value must be a number, but just the exact text "1" selects the payer number; "0" or "2"
    // is Valid too and selects the other key.
    return {Outcome::Valid, parts->second == u"1"_s};
}

VlxPreamble readVlxPreamble(const QStringList& lines)
{
    VlxPreamble p;
    if (lines.isEmpty()) {
        p.outcome = Outcome::Broken;
        return p;
    }
    // The kind is stored before the checks that can fail, so the caller has it beside a Broken or
    // OldVersion outcome as well.
    p.kind = vlxKindOfHeader(lines.at(0));
    if (p.kind == VlxKind::OldRegistration) {
        p.outcome = Outcome::OldVersion;
        return p;
    }
    if (p.kind == VlxKind::NotVlx)
        return p;
    if (lines.size() < 2) {
        p.outcome = Outcome::Broken;
        return p;
    }
    const VlxCountLine count = readCountLine(lines.at(1));
    if (count.outcome != Outcome::Valid) {
        p.outcome = count.outcome;
        return p;
    }
    // The count stays set when the key line fails afterwards, so test the outcome before using it.
    p.recordCount = count.count;
    if (isChangeKind(p.kind)) {
        if (lines.size() < 3) {
            p.outcome = Outcome::Broken;
            return p;
        }
        const VlxKeyLine key = readKeyLine(lines.at(2));
        if (key.outcome != Outcome::Valid) {
            p.outcome = key.outcome;
            return p;
        }
        p.keyByPayerNumber = key.byPayerNumber;
    }
    p.outcome = Outcome::Valid;
    return p;
}

QStringList splitVlxFields(const QString& line, bool dropApostrophes)
{
    // Splitting an empty text would give one empty field; the empty list makes the field count 0.
    // The same holds below for a line of nothing but apostrophes.
    if (line.isEmpty())
        return {};
    if (!dropApostrophes)
        return line.split(QString::fromUtf16(kVlxFieldSeparator));
    QString cleaned = line;
    cleaned.remove(u'\'');
    if (cleaned.isEmpty())
        return {};
    return cleaned.split(QString::fromUtf16(kVlxFieldSeparator));
}

QString vlxFieldText(const QString& value)
{
    return print::cellText(value);
}

// Separators stand between values and none at the end, so an empty last value still keeps its
// place when the line is split again.
QString joinVlxFields(const QStringList& values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += QStringView(kVlxFieldSeparator);
        line += vlxFieldText(values.at(i));
    }
    return line;
}

// ---- Registration ----

int registrationHighestField(const RegistrationSwitches& sw)
{
    // The optional blocks follow RegInfo6 in a fixed order: authentication, virtual account, cash
    // receipt. The two functions below and registrationStagingColumns rely on that order.
    return RegInfo6 + sw.authFields() + sw.virtualFields() + sw.cashFields();
}

int registrationVirtualBankField(const RegistrationSwitches& sw)
{
    return RegInfo6 + 1 + sw.authFields();
}

int registrationCashReceiptField(const RegistrationSwitches& sw)
{
    return RegInfo6 + 1 + sw.authFields() + sw.virtualFields();
}

// The 41 fixed columns come first and the switched blocks behind them; with all three on there are
// 46. A column added in one place only would shift the match with the record's fields.
QStringList registrationStagingColumns(const RegistrationSwitches& sw)
{
    QStringList columns{
        u"ext_key"_s,
        u"branch_inx"_s,
        u"agency_inx"_s,
        u"client_manager"_s,
        u"settle_accounts"_s,
        u"account_divide"_s,
        u"bank_code"_s,
        u"account_no"_s,
        u"account_name"_s,
        u"account_jumin"_s,
        u"start_date"_s,
        u"payday"_s,
        u"inday"_s,
        u"ui_name"_s,
        u"ui_stan"_s,
        u"ui_cnt"_s,
        u"ui_pay"_s,
        u"pay_agreement"_s,
        u"pay_nonpayment"_s,
        u"p_tax"_s,
        u"client_company"_s,
        u"president"_s,
        u"jumin"_s,
        u"company_number"_s,
        u"business_condition"_s,
        u"industry"_s,
        u"username"_s,
        u"zipcode"_s,
        u"address"_s,
        u"addressDetail"_s,
        u"tel"_s,
        u"fax"_s,
        u"private_tel"_s,
        u"user_email"_s,
        u"comment"_s,
        u"client_info1"_s,
        u"client_info2"_s,
        u"client_info3"_s,
        u"client_info4"_s,
        u"client_info5"_s,
        u"client_info6"_s,
    };
    if (sw.authBlock)
        columns << u"certificate_kind"_s << u"certificate_number"_s;
    if (sw.virtualAccounts)
        columns << u"virtual_bank"_s << u"virtual_no"_s;
    if (sw.cashReceipt)
        columns << u"cash_receipt_info"_s;
    return columns;
}

int registrationGridColumns(const RegistrationSwitches& sw)
{
    // 46 is the 42 fixed titles, the virtual account pair, the check result and the payer number.
    // The pair is counted even with virtualAccounts off, because registrationGridTitles adds it
    // regardless.
    return 46 + sw.authFields() + sw.cashFields();
}

int registrationGridCheckColumn(const RegistrationSwitches& sw)
{
    return registrationGridColumns(sw) - 2;
}

QStringList registrationGridTitles(const RegistrationSwitches& sw)
{
    QStringList titles{
        u"외부참조키"_s,    u"지사코드"_s,  u"대리점"_s,       u"담당자"_s,     u"수금방식코드"_s, u"매출구분코드"_s,
        u"은행코드"_s,      u"계좌번호"_s,  u"예금주명"_s,     u"예금주번호"_s, u"매출개시월"_s,   u"매출예정일"_s,
        u"이체예정일"_s,    u"품목명"_s,    u"규격"_s,         u"수량"_s,       u"단가"_s,         u"매출예정액"_s,
        u"할부총액/기간"_s, u"미납액"_s,    u"영수처리방식"_s, u"상호"_s,       u"대표자"_s,       u"사업자번호"_s,
        u"주민/법인번호"_s, u"업태"_s,      u"업종"_s,         u"고객명"_s,     u"우편번호"_s,     u"주소1"_s,
        u"주소2"_s,         u"전화"_s,      u"팩스"_s,         u"휴대폰"_s,     u"이메일"_s,       u"비고"_s,
        u"추가정보1"_s,     u"추가정보2"_s, u"추가정보3"_s,    u"추가정보4"_s,  u"추가정보5"_s,    u"추가정보6"_s,
    };
    if (sw.authBlock)
        titles << u"회원인증방법"_s << u"계좌주휴대폰"_s;
    titles << u"가상은행"_s << u"가상계좌번호"_s;
    if (sw.cashReceipt)
        titles << u"현금영수증발행정보"_s;
    titles << u"검증결과"_s << u"납부자번호"_s;
    return titles;
}

// Turns a grid row back into a file record: the check result moves to field 0, the amount column
// is left out, and the payer number is not reached because the loop stops at the check column.
// With all switches off, the 44 cells before the check column lose the amount and the virtual
// pair, leaving 41, so the record has 42 fields.
QStringList registrationRecordFromGrid(const QStringList& gridRow, const RegistrationSwitches& sw)
{
    const int checkColumn = registrationGridCheckColumn(sw);
    const int virtualColumn = registrationVirtualBankField(sw); // the grid's pair sits where block V's fields would
    const auto cell = [&gridRow](int c) { return c < gridRow.size() ? gridRow.at(c) : QString(); };
    QStringList record{cell(checkColumn)};
    for (int c = 0; c < checkColumn; ++c) {
        if (c == kRegistrationGridAmountColumn)
            continue;
        if (!sw.virtualAccounts && (c == virtualColumn || c == virtualColumn + 1))
            continue;
        // The record's size is the index of the field about to be added, which stays right across
        // skipped columns. Before the amount column a field's index is one above its grid column;
        // behind it both agree, since the check result in front makes up for the amount left out.
        const auto field = static_cast<int>(record.size());
        QString value = cell(c);
        // A bank cell "004 ABC" is cut to "004". An unpaid amount that reads as 0 becomes empty;
        // text that is no number gives an empty optional, which does not equal 0.0, and is kept.
        if (field == RegBank)
            value = value.left(3);
        else if (field == RegSaleDay || field == RegWithdrawDay)
            value = twoDigits(value);
        else if (field == RegUnpaid && members::readNumber(value) == 0.0)
            value.clear();
        record.append(value);
    }
    return record;
}

// ---- Change files ----

core::Result<ChangeRecord> readChangeRecord(VlxKind kind, const QString& line)
{
    const QStringList f = splitVlxFields(line, false);
    ChangeRecord r;
    if (kind == VlxKind::ChangeShort) {
        // Fields past the second are ignored. The one amount also serves as unit price with
        // quantity 1, so "3000" is stored as 3000 × 1 = 3000.
        if (f.size() < 2)
            return core::Failure{readFailedMessage()};
        r.key = f.at(0);
        r.unitPrice = f.at(1);
        r.quantity = u"1"_s;
        r.amount = f.at(1);
        return r;
    }
    if (kind != VlxKind::Change || f.size() < 6)
        return core::Failure{readFailedMessage()};
    r.key = f.at(0);
    r.itemName = f.at(1);
    r.spec = f.at(2);
    r.unitPrice = f.at(3);
    r.quantity = f.at(4);
    r.amount = f.at(5);
    // An amount without a quantity replaces the unit price too: price 500, no quantity, amount
    // 3000 becomes 3000 × 1, so the product matches the amount.
    if (!r.amount.isEmpty() && r.quantity.isEmpty()) {
        r.quantity = u"1"_s;
        r.unitPrice = r.amount;
    }
    return r;
}

QString changeRecordLine(const ChangeRecord& r)
{
    // The check goes last, as a seventh field; readChangeRecord needs six and ignores the rest, so
    // a written-back line can be read again.
    return joinVlxFields({r.key, r.itemName, r.spec, r.unitPrice, r.quantity, r.amount, r.check});
}

ChangeRecord changeRecordFromGrid(const QStringList& gridRow, bool keyByPayerNumber)
{
    const auto cell = [&gridRow](int c) { return c < gridRow.size() ? gridRow.at(c) : QString(); };
    // ChangeRecord is filled by position, so reordering its members would shift values without a
    // compile error.
    return {keyByPayerNumber ? cell(0) : cell(1), cell(2), cell(3), cell(4), cell(5), cell(6), cell(7)};
}

QStringList changeFileLines(const QList<ChangeRecord>& records, bool keyByPayerNumber)
{
    QStringList lines{vlxHeader(VlxKind::Change), QStringView(kVlxCountKey) + u"="_s + QString::number(records.size()),
                      QStringView(kVlxKeyKindKey) + (keyByPayerNumber ? u"=1"_s : u"=0"_s)};
    lines.reserve(records.size() + 3);
    for (const ChangeRecord& r : records)
        lines.append(changeRecordLine(r));
    return lines;
}

// ---- Customer information ----

QStringList customerInfoTitles()
{
    return {u"납부자번호"_s, u"외부참조키"_s, u"기준코드"_s, u"매출구분코드"_s, u"이체개시월"_s, u"이체예정일"_s,
            u"품목명"_s,     u"규격"_s,       u"수량"_s,     u"매출예정액"_s,   u"상호"_s,       u"주민/법인번호"_s,
            u"고객명"_s,     u"담당자"_s,     u"우편번호"_s, u"주소1"_s,        u"주소2"_s,      u"전화"_s,
            u"팩스"_s,       u"휴대폰"_s,     u"이메일"_s,   u"추가정보1"_s,    u"추가정보2"_s,  u"추가정보3"_s,
            u"추가정보4"_s,  u"추가정보5"_s,  u"추가정보6"_s};
}

QStringList customerInfoRecordFromGrid(const QStringList& gridRow)
{
    const auto cell = [&gridRow](int c) { return c < gridRow.size() ? gridRow.at(c) : QString(); };
    // The last of the kCustomerInfoFields columns goes to the front, so grid column 0 becomes
    // field 1. Short rows are filled with empty texts.
    QStringList record{cell(kCustomerInfoFields - 1)};
    for (int c = 0; c < kCustomerInfoFields - 1; ++c)
        record.append(cell(c));
    return record;
}

// ---- Files ----

core::Result<QStringList> readVlxLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return core::Failure{readFailedMessage()};
    const QByteArray bytes = file.readAll();
    // readAll hands back what it got before an error, so without this test a cut-off file would
    // pass as a short one.
    if (file.error() != QFileDevice::NoError)
        return core::Failure{readFailedMessage()};
    QString text = platform::Cp949::decode(bytes);
    // CRLF pairs must go before lone CRs, or each pair would become two line breaks and put an
    // empty line between records.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        return QStringList{};
    // One closing line break belongs to the last line: "a\r\nb\r\n" gives two lines. Further blank
    // lines at the end stay and count as lines.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

// The last line gets its CRLF as well; readVlxLines drops just that one, so the line count
// survives a round trip.
QByteArray encodeVlxLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += u"\r\n"_s;
    }
    return platform::Cp949::encode(text);
}

// The temporary file lies in the target's folder, as the rename in writeVlxFile cannot cross file
// systems. "a.VLX" gives "a_back.vlx", "data" gives "data_back.vlx"; a file already there under
// that name is overwritten.
QString vlxTemporaryPath(const QString& path)
{
    if (path.endsWith(u".vlx"_s, Qt::CaseInsensitive))
        return path.left(path.size() - 4) + u"_back.vlx"_s;
    return path + u"_back.vlx"_s;
}

core::Result<void> writeVlxFile(const QString& path, const QStringList& lines)
{
    const QString temporary = vlxTemporaryPath(path);
    const core::Failure failure{u"VLX 파일을 저장할 수 없습니다: "_s + path};
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failure;
    const QByteArray bytes = encodeVlxLines(lines);
    // A short write or failed flush, as on a full disk, counts as failure: the temporary file is
    // removed and the old file stays.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    // rename(2) replaces the old file in one step: a reader never meets half a file.
    if (!written || file.error() != QFileDevice::NoError
        || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        return failure;
    }
    return {};
}

QStringList writeBackLines(const QStringList& preamble, VlxKind kind, const QList<QStringList>& records)
{
    QStringList lines = preamble.mid(0, vlxPreambleLines(kind));
    while (lines.size() < vlxPreambleLines(kind))
        lines.append(QString());
    if (kind == VlxKind::ChangeShort)
        lines[0] = vlxHeader(VlxKind::Change);
    // A count line that agrees with the records is kept as read. With "10" in it and 9 records it
    // is rewritten to 9; a padded empty line has no "=" and is rewritten too.
    const VlxCountLine count = readCountLine(lines.at(1));
    if (count.outcome != Outcome::Valid || count.count != records.size())
        lines[1] = QStringView(kVlxCountKey) + u"="_s + QString::number(records.size());
    lines.reserve(lines.size() + records.size());
    for (const QStringList& record : records)
        lines.append(joinVlxFields(record));
    return lines;
}

} // namespace velto::bulkmembers
