#pragma once

#include "core/Result.h"
#include "shared/ByteString.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace velto::platform {
class MessageBox;
} // namespace velto::platform

namespace velto::shared {

// The common part of a header record of the EB kinds, as it stands in the file.
struct KftcHeader
{
    QString orgCode; // trailing spaces removed
    QString kind;
    QString mmdd;
    QString yymmdd;
};

// The common part of a trailer record of the EB kinds; totals are the five
// values exactly as they stand (zero-padded digits, neither trimmed nor read).
struct KftcTrailer
{
    QString orgCode;
    QString kind;
    QString mmdd;
    QStringList totals;
};

// Framing shared by every KFTC CMS file: CP949 fixed-length records written
// back to back with no line ends, one header, data records, one trailer; EI13
// is binary behind a 1024-byte header block. Each kind's own layout belongs to
// its writer or reader. Kinds are accepted in any letter case, as Windows
// file names are.
class KftcCmsFile final
{
public:
    static constexpr char HeaderType = 'H';
    static constexpr char DataType = 'R';
    static constexpr char TrailerType = 'T';
    static constexpr int EvidenceHeaderSize = 1024;
    static constexpr int OrgCodeWidth = 10;

    // 120 for EB11-EB14, 150 for EB21/EB22, 100 for EA11/EA12; 0 for EI13
    // (binary) and for anything else.
    static int recordLength(QStringView kind);

    // The family ("EB", "EA", "EI") and kind ("EB21") of a work file, taken
    // from the last eight characters of its path and upper-cased.
    static QString familyOf(QStringView path);
    static QString kindOf(QStringView path);

    // The name of a work file: kind followed by MMDD, no extension.
    static QString fileName(QStringView kind, QDate date);

    // Header record of an EB kind, padded with spaces to the record length;
    // perKind follows the date from byte 34. Fails for other kinds, an
    // institution code past 10 bytes or a perKind part that does not fit.
    static Result<QByteArray> headerRecord(QStringView kind, const QString& orgCode, QDate date,
                                           QByteArrayView perKind = {});

    // The trailer totals of an EB kind from byte 28, zero-padded to their widths:
    // five 8-digit counts for EB11-EB14; count, count, 13-digit amount, count,
    // 13-digit amount for EB21/EB22. Fails when a value does not fit its width.
    static Result<QByteArray> trailerTotals(QStringView kind, const std::array<qint64, 5>& totals);

    // Trailer record of an EB kind: the prefix, then totalsAndRest from byte 28,
    // padded with spaces to the record length.
    static Result<QByteArray> trailerRecord(QStringView kind, const QString& orgCode, QDate date,
                                            QByteArrayView totalsAndRest);

    // The 1024-byte header block of an EI13 file.
    static Result<QByteArray> evidenceHeaderBlock(QDate date, const QString& orgCode, int evidenceFiles);

    // Readers of the header and trailer records of the EB kinds.
    static Result<KftcHeader> readHeader(QByteArrayView record);
    static Result<KftcTrailer> readTrailer(QByteArrayView record);

    // The five trailer totals of an EB record by the layout of its kind number
    // ("11".."14" or "21"/"22"); an empty list for any other.
    static QStringList totalsOf(QByteArrayView record, QStringView kindNumber);
};

// The date of a work file from its header, "yyyymmdd". A date field that is not
// six digits gets the message "처리할 수 없는 형식의 파일입니다." and comes back
// as it stands (empty for a name outside the EA, EB and EI families). An empty
// path gives "". Fails when the file cannot be read.
Result<QString> KftcFileDate(const platform::MessageBox& messages, const QString& path);

// The five trailer totals of a work file joined by commas, read from the last
// record only; "" for an empty path or a name of no known kind. Fails when the
// file cannot be read, holds no record, or its last record is not a whole
// trailer ("T" record).
Result<QString> KftcFileTotals(const QString& path);

// The 신청구분 of an EB11 record: "신규", "해지", "임의해지" for kinds "1", "3",
// "7"; empty for any other.
QString eb11KindText(const QString& kind);

// The bank-lodged application file EB11: 120-byte CP949 records, one header
// (H), data records (R), one trailer (T). Every reader of it cuts the records
// and reads their fields here.
inline constexpr int kEb11RecordLength = 120;

// The records of a file's bytes: its length divided by 120, rounded to the
// nearest whole number, so a last record cut short but past its half is read
// (shorter than 120 bytes).
QList<QByteArray> eb11RecordsOf(const QByteArray& bytes);
// The same of a work file.
core::Result<QList<QByteArray>> readEb11Records(const QString& path);

// The fields of one record, as they stand (not trimmed); the record must
// outlive this view of it. Positions are 1-based byte positions.
class Eb11Record final
{
public:
    explicit Eb11Record(QByteArrayView record) : m_record(record) {}

    // 'H', 'R', 'T' or whatever byte comes first; '\0' for an empty record.
    char type() const { return m_record.isEmpty() ? '\0' : m_record.front(); }
    QString org() const { return FieldOf(m_record, 10, 10); }

    // The header's file name (EB11MMDD) and date (YYMMDD).
    QString fileName() const { return FieldOf(m_record, 20, 8); }
    QString fileDate() const { return FieldOf(m_record, 28, 6); }

    // A data record's fields.
    QString seq() const { return FieldOf(m_record, 2, 8); }
    QString requestDate() const { return FieldOf(m_record, 20, 6); }
    QString kind() const { return FieldOf(m_record, 26, 1); }
    QString payer() const { return FieldOf(m_record, 27, 20); }
    QString bank() const { return FieldOf(m_record, 47, 7); }
    QString bankPrefix() const { return FieldOf(m_record, 47, 3); }
    QString account() const { return FieldOf(m_record, 54, 16); }
    QString holder() const { return FieldOf(m_record, 70, 16); }
    QString marker() const { return FieldOf(m_record, 86, 4); }
    QString moneyKind() const { return FieldOf(m_record, 90, 2); }
    QString phone() const { return FieldOf(m_record, 98, 12); }
    QString channel() const { return FieldOf(m_record, 110, 1); }

    // The trailer's counts of registrations, cancellations and arbitrary
    // cancellations, and its MAC.
    QString registrations() const { return FieldOf(m_record, 36, 8); }
    QString cancellations() const { return FieldOf(m_record, 52, 8); }
    QString arbitrary() const { return FieldOf(m_record, 60, 8); }
    QString mac() const { return FieldOf(m_record, 111, 10); }

private:
    QByteArrayView m_record;
};

} // namespace velto::shared
