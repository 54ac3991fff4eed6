#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// The bank-lodged application file EB11: 120-byte CP949 records, one header,
// data records, one trailer. Positions are 1-based byte positions.
inline constexpr int kEb11RecordLength = 120;

// The texts a row of file_ea11 ends with (result, result_char, result_code).
struct Eb11Outcome
{
    QString result;
    QString resultChar;
    QString resultCode;

    bool refused() const { return resultChar == u"N"; }
    bool operator==(const Eb11Outcome&) const = default;
};

// Every outcome the intake and the passes give a row.
namespace outcomes {
Eb11Outcome otherInstitution();
Eb11Outcome wrongPayerLength();
Eb11Outcome deletedAtIntake();
Eb11Outcome notRegistered();
Eb11Outcome notCmsMember();
Eb11Outcome deleted();
Eb11Outcome mismatch(bool bankDiffers, bool accountDiffers);
Eb11Outcome waiting();
Eb11Outcome alreadyCancelled();
Eb11Outcome registered();
Eb11Outcome cancelled();
} // namespace outcomes

// The text that marks a waiting row at its end.
QString waitingMark();

// The records of a work file: its length divided by 120, rounded to the
// nearest whole number, so a last record cut short but past its half is read.
core::Result<QList<QByteArray>> readEb11Records(const QString& path);

// The representative bank of a merged bank: the whole 7-character code is
// matched; any other code comes back unchanged.
QString BankCodeChk_EB11(const QString& bankCode);

// "신규", "해지", "임의해지" for kinds "1", "3", "7"; empty for any other.
QString eb11KindText(const QString& kind);

// The reception channel text of a record from its channel (byte 110) and
// change marker (bytes 86-89); kindText is the row's 신청구분.
QString eb11ChannelText(const QString& channel, const QString& marker, const QString& kindText);

// One listed pending file as the screen's list holds it.
struct PendingFile
{
    QString name; // "EB11" + MMDD
    QString date; // "yyyy-mm-dd"
    QString status;
};

// The check of one pending file ("0" to "3", chkEB11Apply): refused records,
// another institution's file, a date already applied, payers in progress and
// files without a request.
QString checkEb11File(core::Database& db, const QString& path, const PendingFile& file);

} // namespace velto::kftcfiles
