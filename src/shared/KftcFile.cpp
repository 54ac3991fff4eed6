#include "shared/KftcFile.h"

#include "platform/Cp949.h"
#include "platform/MessageBox.h"
#include "shared/FormHelpers.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

constexpr int DateRecordBytes = 120; // what KftcFileDate and the EI13 count read

struct Field
{
    int start;
    int length;
};

constexpr std::array<Field, 5> CountTotals{{{28, 8}, {36, 8}, {44, 8}, {52, 8}, {60, 8}}};
constexpr std::array<Field, 5> AmountTotals{{{28, 8}, {36, 8}, {44, 13}, {57, 8}, {65, 13}}};

bool isEbKind(const QString& kind)
{
    return kind.size() == 4 && kind.startsWith(u"EB"_s) && KftcCmsFile::recordLength(kind) > 0;
}

QByteArray mmdd(QDate date)
{
    return QString::asprintf("%02d%02d", date.month(), date.day()).toLatin1();
}

QByteArray yymmdd(QDate date)
{
    return QString::asprintf("%02d%02d%02d", date.year() % 100, date.month(), date.day()).toLatin1();
}

QString withoutTrailingSpaces(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// The prefix every header and trailer of the EB kinds shares up to byte 27.
Result<QByteArray> recordPrefix(const char* mark, QStringView kindIn, const QString& orgCode, QDate date)
{
    const QString kind = kindIn.toString().toUpper();
    if (!isEbKind(kind))
        return Failure{u"머리/꼬리 레코드를 만들 수 없는 파일 종류입니다: %1"_s.arg(kind)};
    if (!date.isValid())
        return Failure{u"파일 날짜가 올바르지 않습니다."_s};
    if (ByteLength(orgCode) > KftcCmsFile::OrgCodeWidth)
        return Failure{u"기관코드가 10자리를 넘습니다: %1"_s.arg(orgCode)};
    return QByteArray(QByteArray(mark) + ByteLeft(orgCode, KftcCmsFile::OrgCodeWidth) + kind.toLatin1() + mmdd(date));
}

Result<QByteArray> padRecord(QByteArray record, QStringView kind)
{
    const int length = KftcCmsFile::recordLength(kind.toString().toUpper());
    if (record.size() > length)
        return Failure{u"레코드가 %1바이트를 넘습니다."_s.arg(length)};
    record.append(length - record.size(), ' ');
    return record;
}

// Reads count bytes at offset (fewer where the file ends). The file is closed
// when this returns, on every path.
Result<QByteArray> readAt(const QString& path, qint64 offset, qint64 count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{u"파일을 열 수 없습니다: %1"_s.arg(path)};
    if (offset > 0 && !file.seek(offset))
        return Failure{u"파일을 읽을 수 없습니다: %1"_s.arg(path)};
    QByteArray bytes = file.read(count);
    if (file.error() != QFileDevice::NoError)
        return Failure{u"파일을 읽을 수 없습니다: %1"_s.arg(path)};
    return bytes;
}

bool isSixDigits(const QString& text)
{
    return text.size() == 6 && IsDigits(text);
}

// The last record of a file of fixed-length records: length / recordLength,
// rounded half to even, so a stray line end after the trailer is passed over.
Result<QByteArray> lastRecord(const QString& path, int recordLength)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{u"파일을 열 수 없습니다: %1"_s.arg(path)};
    const qint64 size = file.size();
    qint64 number = size / recordLength;
    const qint64 rest = size % recordLength;
    if (2 * rest > recordLength || (2 * rest == recordLength && number % 2 == 1))
        ++number;
    if (number < 1)
        return Failure{u"레코드가 없는 파일입니다: %1"_s.arg(path)};
    if (!file.seek((number - 1) * recordLength))
        return Failure{u"파일을 읽을 수 없습니다: %1"_s.arg(path)};
    QByteArray record = file.read(recordLength);
    if (file.error() != QFileDevice::NoError)
        return Failure{u"파일을 읽을 수 없습니다: %1"_s.arg(path)};
    return record;
}

} // namespace

int KftcCmsFile::recordLength(QStringView kind)
{
    static const QStringList eb1{u"EB11"_s, u"EB12"_s, u"EB13"_s, u"EB14"_s};
    static const QStringList eb2{u"EB21"_s, u"EB22"_s};
    static const QStringList ea{u"EA11"_s, u"EA12"_s};
    const QString k = kind.toString().toUpper();
    if (eb1.contains(k))
        return 120;
    if (eb2.contains(k))
        return 150;
    if (ea.contains(k))
        return 100;
    return 0;
}

QString KftcCmsFile::familyOf(QStringView path)
{
    return path.right(8).left(2).toString().toUpper();
}

QString KftcCmsFile::kindOf(QStringView path)
{
    return path.right(8).left(4).toString().toUpper();
}

QString KftcCmsFile::fileName(QStringView kind, QDate date)
{
    return kind.toString().toUpper() + QString::fromLatin1(mmdd(date));
}

Result<QByteArray> KftcCmsFile::headerRecord(QStringView kind, const QString& orgCode, QDate date,
                                             QByteArrayView perKind)
{
    auto prefix = recordPrefix("H00000000", kind, orgCode, date);
    if (!prefix)
        return prefix;
    return padRecord(*prefix + yymmdd(date) + perKind.toByteArray(), kind);
}

Result<QByteArray> KftcCmsFile::trailerTotals(QStringView kind, const std::array<qint64, 5>& totals)
{
    const QString k = kind.toString().toUpper();
    if (!isEbKind(k))
        return Failure{u"꼬리 레코드 합계가 없는 파일 종류입니다: %1"_s.arg(k)};
    const auto& fields = recordLength(k) == 150 ? AmountTotals : CountTotals;
    QByteArray out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto value = ZeroPad(totals[i], fields[i].length);
        if (!value)
            return Failure{value.error()};
        out += *value;
    }
    return out;
}

Result<QByteArray> KftcCmsFile::trailerRecord(QStringView kind, const QString& orgCode, QDate date,
                                              QByteArrayView totalsAndRest)
{
    auto prefix = recordPrefix("T99999999", kind, orgCode, date);
    if (!prefix)
        return prefix;
    return padRecord(*prefix + totalsAndRest.toByteArray(), kind);
}

Result<QByteArray> KftcCmsFile::evidenceHeaderBlock(QDate date, const QString& orgCode, int evidenceFiles)
{
    if (!date.isValid())
        return Failure{u"파일 날짜가 올바르지 않습니다."_s};
    if (ByteLength(orgCode) > 20)
        return Failure{u"기관코드가 20자리를 넘습니다: %1"_s.arg(orgCode)};
    auto count = ZeroPad(evidenceFiles, 7);
    if (!count)
        return Failure{count.error()};
    QByteArray block = "AE1112110000000"
                       + QString::asprintf("%04d%02d%02d", date.year(), date.month(), date.day()).toLatin1()
                       + ByteLeft(orgCode, 20) + *count;
    block.append(EvidenceHeaderSize - block.size(), ' ');
    return block;
}

Result<KftcHeader> KftcCmsFile::readHeader(QByteArrayView record)
{
    if (record.size() < 33 || !record.startsWith("H00000000"))
        return Failure{u"머리 레코드가 아닙니다."_s};
    return KftcHeader{withoutTrailingSpaces(FieldOf(record, 10, 10)), FieldOf(record, 20, 4), FieldOf(record, 24, 4),
                      FieldOf(record, 28, 6)};
}

Result<KftcTrailer> KftcCmsFile::readTrailer(QByteArrayView record)
{
    if (record.size() < 27 || !record.startsWith("T99999999"))
        return Failure{u"꼬리 레코드가 아닙니다."_s};
    const QString kind = FieldOf(record, 20, 4);
    if (!isEbKind(kind.toUpper()))
        return Failure{u"꼬리 레코드의 파일 종류를 알 수 없습니다: %1"_s.arg(kind)};
    return KftcTrailer{withoutTrailingSpaces(FieldOf(record, 10, 10)), kind, FieldOf(record, 24, 4),
                       totalsOf(record, QStringView(kind).mid(2, 2))};
}

QStringList KftcCmsFile::totalsOf(QByteArrayView record, QStringView kindNumber)
{
    const QString number = kindNumber.toString();
    const std::array<Field, 5>* fields = nullptr;
    if (number == u"21"_s || number == u"22"_s)
        fields = &AmountTotals;
    else if (number == u"11"_s || number == u"12"_s || number == u"13"_s || number == u"14"_s)
        fields = &CountTotals;
    if (!fields)
        return {};
    QStringList values;
    for (const Field& f : *fields)
        values.append(FieldOf(record, f.start, f.length));
    return values;
}

Result<QString> KftcFileDate(const platform::MessageBox& messages, const QString& path)
{
    if (path.isEmpty())
        return u""_s;
    const auto head = readAt(path, 0, DateRecordBytes);
    if (!head)
        return Failure{head.error()};

    // Byte positions of YYMMDD; the EI13 header holds YYYYMMDD at 16-23.
    const QString family = KftcCmsFile::familyOf(path);
    int position = 0;
    if (family == u"EA"_s)
        position = 27;
    else if (family == u"EB"_s)
        position = 28;
    else if (family == u"EI"_s)
        position = 18;
    const QString six = position > 0 ? FieldOf(*head, position, 6) : u""_s;

    // Only six digits make a date: a sign, a point or blanks in the field mean
    // the file is not what its name says, and a date read from it would be wrong.
    if (!isSixDigits(six)) {
        messages.show(u"처리할 수 없는 형식의 파일입니다."_s, platform::Buttons::Ok,
                      platform::MessageBox::programTitle());
        return six;
    }
    const int yy = six.mid(0, 2).toInt();
    const int mm = six.mid(2, 2).toInt();
    const int dd = six.mid(4, 2).toInt();
    // Month and day out of range roll over as calendar arithmetic does:
    // month 13 is January of the next year, day 00 the last day of the month before.
    // Every two-digit year is 20YY: a window into 19YY would file the
    // headers of 2030 and later under 1930.
    const QDate date = QDate(2000 + yy, 1, 1).addMonths(mm - 1).addDays(dd - 1);
    return QString::asprintf("%04d%02d%02d", date.year(), date.month(), date.day());
}

namespace {

// The totals joined by commas; a comma inside a total (a damaged trailer) is
// shown as a blank, so that the list never reads it as a sixth total.
QString joinTotals(QStringList totals)
{
    for (QString& t : totals)
        t.replace(u',', u' ');
    return totals.join(u',');
}

} // namespace

Result<QString> KftcFileTotals(const QString& path)
{
    if (path.isEmpty())
        return u""_s;
    const QString family = KftcCmsFile::familyOf(path);
    const QString number = path.right(6).left(2).toUpper();

    if (family == u"EI"_s) {
        if (number != u"13"_s)
            return u""_s;
        const auto head = readAt(path, 0, DateRecordBytes);
        if (!head)
            return Failure{head.error()};
        const QString count = FieldOf(*head, 44, 7);
        return joinTotals({count, count, u"0"_s, u"0"_s, u"0"_s});
    }
    if (family != u"EB"_s)
        return u""_s;
    const int length = KftcCmsFile::recordLength(QString(family + number));
    if (length == 0)
        return u""_s;
    const auto record = lastRecord(path, length);
    if (!record)
        return Failure{record.error()};
    // Only a whole trailer holds totals: the digits at those places of a data
    // record, of records shifted by line ends, or of a trailer cut short are
    // no totals at all.
    if (record->size() != length || !record->startsWith('T'))
        return Failure{u"합계 레코드가 없는 파일입니다: %1"_s.arg(path)};
    return joinTotals(KftcCmsFile::totalsOf(*record, number));
}

QString eb11KindText(const QString& kind)
{
    if (kind == u"1")
        return u"신규"_s;
    if (kind == u"3")
        return u"해지"_s;
    if (kind == u"7")
        return u"임의해지"_s;
    return {};
}

QList<QByteArray> eb11RecordsOf(const QByteArray& bytes)
{
    const qsizetype count = (bytes.size() + kEb11RecordLength / 2) / kEb11RecordLength;
    QList<QByteArray> records;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        records.append(bytes.mid(i * kEb11RecordLength, kEb11RecordLength));
    return records;
}

core::Result<QList<QByteArray>> readEb11Records(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return core::Failure{u"파일을 읽을 수 없습니다. ("_s + path + u')'};
    return eb11RecordsOf(file.readAll());
}

} // namespace velto::shared
