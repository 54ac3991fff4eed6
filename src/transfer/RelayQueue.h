#pragma once

#include "core/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

// The relay queue: a request file handed to a relay service as one run row
// (<database>.filerun) and one record row per fixed-width record
// (<database>.filedetail: S, H, every D in line order, T).
//
// Two layers, so that every relay queues the same way:
//
// 1. The record builder and the queueing step, for any relay:
//    - a record is built from a RecordLayout (its fields' byte widths and
//      fills) and one text per field by buildRecord(), which pads and cuts by
//      CP949 bytes and never splits a two-byte character;
//    - RelayTables describes a relay's tables: the database, the detail
//      columns written empty at the insert and the values the closing gives
//      them, and the run columns the closing sets again;
//    - queueRelayRecords() writes the run row at stat "0", the records in
//      multi-row inserts of kRelayInsertRows in the order given (so d_inx
//      follows record order), the closing (u_end = d_inx in 10 characters +
//      CR LF) and stat "1", all in one transaction: a failure leaves neither
//      the run row nor any record, and no one sees a record before its
//      closing, so the closing values of the other detail columns go in with
//      the records (u_end as a placeholder of its width: the closing rewrites
//      each row in place).
//
// 2. The bank relay (database ravo, EB13 as "MEM", EB21 as "PAY"): its
//    layouts, record functions and the screen's operations (queueRelayFile,
//    relayRowsOfFile, removeRelayRows, relayFileStatus).
//
// A second record set (the card relay in quelo) plugs in with its own
// RecordLayouts (288-byte S, H, D, T), its RelayTables (database "quelo",
// detailClosing {{"u_rtn", 35}, {"u_approval_rtn", 0}}, no runClosing) and
// its run columns (filename, filediv, id, company, senddate, recvdate), then
// calls queueRelayRecords() with the records it built by buildRecord(), e.g.
//     static const RelayTables card{u"quelo"_s, {{u"u_rtn"_s, 35}, {u"u_approval_rtn"_s, 0}}, {}};
//     queueRelayRecords(db, card, {{u"filename"_s, name}, ...}, records);
// Nothing of layer 2 is needed for that.

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::transfer {

// ---- Layer 1: any relay ----

// How a field takes its value.
enum class FieldFill {
    Left,  // the value as given, left-aligned, padded with spaces, cut at the width
    Zeros, // the value trimmed, right-aligned, filled with leading zeros; a longer value keeps its last characters
};

struct RecordField
{
    int width = 0; // CP949 bytes
    FieldFill fill = FieldFill::Left;
};

// The fields of one record kind, in order; their widths add up to the record length.
using RecordLayout = QList<RecordField>;

// The byte length of records of a layout.
int recordLength(const RecordLayout& layout);

// One record: values[i] placed in field i by CP949 bytes (a missing value is
// empty; a two-byte character that a cut would split leaves a space), as text.
QString buildRecord(const RecordLayout& layout, const QStringList& values);

// One record row: u_seq (10 characters) and u_detail.
struct RelayRecord
{
    QString seq;
    QString detail;
};

// What differs between the relays' queue tables. Column names are the
// program's own constants, never input.
struct RelayTables
{
    QString database; // "ravo", "quelo"
    // Detail columns and how many spaces they hold once the file is closed
    // (written with the records, inside the queueing's transaction; 0 for a
    // column that stays empty).
    QList<std::pair<QString, int>> detailClosing;
    // Run columns written at the insert and set again at the closing (ravover).
    QList<std::pair<QString, QVariant>> runClosing;
};

// The columns of the run row besides inx and stat, in insert order.
using RelayRunColumns = QList<std::pair<QString, QVariant>>;

// Record rows per multi-row insert.
inline constexpr int kRelayInsertRows = 500;

// Queues one file in one transaction and answers the new run row's inx.
qint64 queueRelayRecords(core::Database& db, const RelayTables& tables, const RelayRunColumns& run,
                         const QList<RelayRecord>& records);

// ---- Layer 2: the bank relay ----

// The value trimmed, followed by width spaces, cut to width characters.
QString padRight(const QString& value, int width);

// The version of the record layouts that the bank relay reads.
inline constexpr auto kRavoVersion = u"140512";

const RelayTables& bankRelayTables();

// The bank relay's layouts.
const RecordLayout& startLayout();     // S, 243 bytes
const RecordLayout& memHeaderLayout(); // H of MEM, 182 bytes
const RecordLayout& payHeaderLayout(); // H of PAY, 243 bytes
const RecordLayout& memDetailLayout(); // D of MEM, 182 bytes
const RecordLayout& payDetailLayout(); // D of PAY, 243 bytes
const RecordLayout& trailerLayout();   // T, 243 bytes

// The login that the start record carries: the institution's and the relay
// partner's. Bound into the record only; never logged or shown.
struct RelayLogin
{
    QString orgCode;
    QString orgPassword;
    QString partnerId;
    QString partnerPassword;

    static RelayLogin of(const core::SessionState& session, const platform::InstallSettings& install);
};

// A line row of file_ea13 (MEM) or file_ea21 (PAY); a null column reads as empty.
struct RelayLine
{
    QString seqNum;
    QString regKind;
    QString userNo;
    QString accountName;
    QString bankCode;
    QString accountNo;
    QString idNo;
    QString certifiKind;
    QString userPhone;
    QString amount;
    QString cashReceipt;
};

// kind "13" (MEM) or "21" (PAY); yymmdd the file date.
QString startRecord(const RelayLogin& login, const QString& kind, const QString& yymmdd);
QString headerRecord(const QString& orgCode, const QString& kind, qint64 count, qint64 amount);
QString detailRecord(const QString& orgCode, const QString& kind, const QString& yymmdd, const RelayLine& line);
QString trailerRecord(const QString& orgCode);

// A shown count or amount ("1,234") as a number; 0 when it is none.
qint64 shownNumber(const QString& text);

// The records of a file (S, H, the D of its line rows in ascending seq_num, T).
QList<RelayRecord> relayRecordsOfFile(core::Database& db, const QString& fileName, qint64 count, qint64 amount);

// Queues the bank relay file fileName ("EB13" or "EB21" + yymmdd) and answers
// its inx. count and amount as the upload screen shows them; deadlines "yymmddhh".
qint64 queueRelayFile(core::Database& db, const QString& fileName, const QString& count, const QString& amount,
                      const QString& sendDeadline, const QString& expectedResult);

// The inx of every run row of the file (name from its third character) and the institution.
QList<qint64> relayRowsOfFile(core::Database& db, const QString& fileName);
// Deletes those run rows; their records stay.
void removeRelayRows(core::Database& db, const QString& fileName);
// The stat of run row inx; none when the row is gone or holds no status.
// The card relay's rows lie in database "quelo".
std::optional<int> relayFileStatus(core::Database& db, qint64 inx, const QString& database = QStringLiteral("ravo"));

} // namespace velto::transfer
