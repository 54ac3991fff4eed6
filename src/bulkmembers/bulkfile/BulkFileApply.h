#pragma once

#include "bulkmembers/bulkfile/BulkFileReading.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::bulkmembers {

// What the apply button did, for the screen to show and to reset.
struct BulkApply
{
    enum class Result {
        Nothing,      // no file loaded, or a kind that is not applied
        Refused,      // the findings were written back into the file
        Applied,      // registered or changed
        ChangeFailed, // the change script did not answer "업데이트 완료"
        // The change script's outcome is not known (its answer broke after the
        // request went out, now or at an earlier apply of the same rows): the
        // file is not sent again until its call record is settled.
        Held,
        NoRows, // customer information: no valid pending row of this run
        Error,  // the write-back failed: the message, the state kept
    };
    Result result = Result::Nothing;
    QString message;
    int clearedColumns = 4; // the grid's columns after the reset
    bool keepPath = false;
};

// The apply of the loaded file ("VLX 파일적용"). gridRows: the result grid's data
// rows in their current order, every column, hidden ones included.
BulkApply ApplyBulkFile(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                        const QList<QStringList>& gridRows, const QString& webBase, const ServerCall& call);

// The records written back for the grid's rows: one per staged record (a
// change row by its file position, the grid's last column), in grid order.
QList<QStringList> writeBackRecords(const BulkFileState& state, const QList<QStringList>& gridRows);

// The refusal: the findings written into the file, the staging dropped or
// the run's pending edits purged.
BulkApply RefuseBulkFile(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                         const QList<QStringList>& gridRows);

// Registers the staged rows of a registration file in one transaction; the
// staging table is dropped after the commit. Answers the message.
QString RegisterStagedMembers(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                              qint64 gridRowCount);

// The change script's address.
QString changeScriptUrl(const QString& webBase, const BulkFileSession& session, const BulkFileState& state);

// Applies the run's valid pending customer-information rows in one transaction.
BulkApply ApplyCustomerInfo(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                            qint64 gridRowCount);

} // namespace velto::bulkmembers
