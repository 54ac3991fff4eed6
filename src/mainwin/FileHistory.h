#pragma once

#include "core/GridColumn.h"
#include "core/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::mainwin {

// The file kinds of the customer card's history list.
QString FileKindEb13();
QString FileKindEb21();
QString FileKindEb11();

// What the customer card hands the history window: the member shown on it
// and the kind of file chosen there.
struct FileHistoryCard
{
    QString payerNumber;
    QString externalKey; // may be empty
    QString fileKind;    // the text of the card's file-kind list
};

enum class FileHistoryBasis { PayerNumber, ExternalKey };

struct FileHistoryQuery
{
    FileHistoryCard card;
    FileHistoryBasis basis = FileHistoryBasis::PayerNumber;
    QDate from; // both bounds inclusive
    QDate to;
};

struct FileHistoryResult
{
    QString caption;                 // "<kind>조회 결과 [n 건]"
    QList<core::GridColumn> columns; // each shows the field at its own position
    core::Recordset rows;            // newest first
    int count = 0;                   // lines, or files for withdrawals
};

// The period the window opens with: the first day of last month to the last
// day of this month, by the server's date.
std::pair<QDate, QDate> defaultHistoryPeriod(const QDate& today);

// The payer number as the card shows it, read as a whole number the way the
// files keep it; nothing when it holds no number.
std::optional<qlonglong> payerNumberValue(const QString& text);

// The member's lines in one kind of KFTC file over the period.
FileHistoryResult SearchFileHistory(core::Database& db, const FileHistoryQuery& query);

// The two columns of a received EB11 record that are cut from the record
// itself: the handling branch (bytes 86-89) and the channel (byte 110).
QString eb11BranchCode(const QString& record);
QString eb11Channel(const QString& record, const QString& kindWord);

// A holder number of 10 or 6 characters as stored, any other cut to six and masked.
QString maskedHolderNumber(const QString& idNo);

} // namespace velto::mainwin
