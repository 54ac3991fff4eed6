#pragma once

#include "core/Result.h"
#include "shared/KftcFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// The bank-lodged application file EB11 (shared/KftcFile.h): its records and
// their fields.
using shared::Eb11Record;
using shared::kEb11RecordLength;
using shared::readEb11Records;

// The two rule sets of bank-lodged applications: the standard one, and the one
// of a client that accepts new registrations lodged at the bank (its members
// are made from the file, payer numbers are member numbers).
enum class Eb11Variant { Standard, BankReceipt };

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
// The bank-receipt rules' own outcomes.
namespace receipt {
Eb11Outcome deleted();
Eb11Outcome alreadyRegistered();
Eb11Outcome reactivated();
Eb11Outcome mismatch(bool bankDiffers, bool accountDiffers, bool holderDiffers);
Eb11Outcome notRegistered();
Eb11Outcome payerNotANumber();
Eb11Outcome reservedPayer();
Eb11Outcome created();
} // namespace receipt
} // namespace outcomes

// The text that marks a waiting row at its end.
QString waitingMark();

// The representative bank of a merged bank: the whole 7-character code is
// matched; any other code comes back unchanged.
QString mergedBankCodeEb11(const QString& bankCode);
// The bank-receipt rules merge fewer banks; the same matching on their own table.
QString mergedBankCodeReceipt(const QString& bankCode);
QString mergedBankCode(Eb11Variant variant, const QString& bankCode);

// The payer number of a bank-receipt record (bytes 27-46 trimmed) as the
// member number it names: its whole-number value, leading zeros dropped; empty
// when it is not a whole number. key is the number as a member key, -1 when
// it names none (not a number, or past any member number).
struct ReceiptPayer
{
    QString number;
    qlonglong key = -1;
    bool reserved = false; // 9000000000 or more
};
ReceiptPayer receiptPayer(const QString& field);

using shared::eb11KindText;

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
// files without a request. The bank-receipt rules know no "3", and a payer in
// progress keeps any file in the folder ("2").
QString checkEb11File(core::Database& db, const QString& path, const PendingFile& file,
                      Eb11Variant variant = Eb11Variant::Standard);

} // namespace velto::kftcfiles
