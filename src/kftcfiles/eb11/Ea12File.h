#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// The test-account files: KFTC's EA11 request and the EA12 answer that
// refuses as many registrations and cancellations as KFTC asked for. Records
// of 100 bytes, CP949, back to back.
inline constexpr int kEa11RecordLength = 100;

// The first EA11 work file as the EA12 screen lists it.
struct Ea11Listing
{
    QString fileName; // empty when the folder holds none
    QString path;
    QList<QStringList> rows; // 신청구분 납부자번호 은행코드 계좌번호 예금주번호 처리결과 신청일자 번호
    int registrations = 0;
    int cancellations = 0;
    QString message;          // the last check that failed; empty when none did
    bool commandShown = true; // false after a record of an unknown kind
};

// The records of an EA11 file: its length divided by 100, rounded to the
// nearest whole number, each padded with spaces to 100 bytes; none when it
// cannot be read.
QList<QByteArray> readEa11Records(const QString& path);

// The listing of one EA11 file, its records checked against the institution code.
Ea11Listing readEa11Listing(const QString& path, const QString& org);

// LoadEa11File: the work folders made, the first file of the EA11 folder
// (by name, "EA*") read and checked against the institution code.
Ea11Listing LoadEa11File(core::Database& db);

// The two counts the user asks for, as the boxes read: an empty box or one
// that is no number counts 0, a fraction by its whole part.
int ea12Count(const QString& box);

// The refusal of the counts, or empty when they may be written.
QString ea12Refusal(const Ea11Listing& listing, int registrations, int cancellations);

// The EA12 content made from the EA11 records: the header, the first
// cancellations and registrations asked for, each refused "N" "A017", the trailer.
QByteArray ea12Content(const QList<QByteArray>& ea11, int registrations, int cancellations);

// The command: writes the EA12 file of the listed EA11 file and archives the
// EA11 file under its year. Shows its refusals and its result; answers
// whether the file was written.
bool writeEa12File(core::Database& db, const Ea11Listing& listing, const QString& registrations,
                   const QString& cancellations);

} // namespace velto::kftcfiles
