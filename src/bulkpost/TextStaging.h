#pragma once

#include "bulkpost/TextPostingFile.h"

#include <QString>

#include <cstdint>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::bulkpost {

// The staging of a text file in the client's txtadd: one run is the rows of one
// file name and one stamp (the server's Unix time when the read started).
// Rows are written pending ("3" sale, "4" collection); the server's apply
// script turns them into "1" and "2". The import deletes only pending rows,
// and only those of its own run unless the user agreed to more.

// The scripts that post a staged run and take an applied one back, as their
// calls are recorded (shared::recordScriptCall), keyed by the run's stamp.
inline const QString kTextApplyScript = QStringLiteral("updatevlx40.php");
inline const QString kTextCancelScript = QStringLiteral("updatevlx41.php");

// Whether a call of either script for the stamp has an unknown outcome: the
// run's rows stay as they are, and neither script is called for it again.
bool TextRunHeld(core::Database& db, const QString& stamp);

// "kelt_<n>.txtadd" of the signed-in client.
QString textTable(const core::SessionState& session);

// The import screen's opening: the table is optimised each time.
void OptimizeTextTable(core::Database& db);

// The company's account title (the item name of a four-field line) and the
// server's Unix time as decimal text, the stamp of the run about to be read.
struct TextRunStart
{
    QString accountTitle;
    QString stamp;
};
TextRunStart StartTextRun(core::Database& db);

// What txtadd already holds under a file name.
struct TextNameUse
{
    int64_t rows = 0;        // every row of the name, in any state
    int64_t pendingRows = 0; // rows still "3" or "4"
    int64_t heldRows = 0;    // rows of a run held after a call with an unknown outcome (TextRunHeld)
    bool free() const { return rows == 0; }
    // Only pending rows: a read of this name that was never applied.
    bool pendingOnly() const { return rows > 0 && rows == pendingRows; }
};
TextNameUse CheckTextFileName(core::Database& db, const QString& fileName);

// Deletes the pending rows of one run: its file name and its stamp. The rows
// of a held run stay: the apply script may still post them.
void DeletePendingRows(core::Database& db, const QString& fileName, const QString& stamp);
// Deletes every pending row of the file name, whichever run wrote it, held
// runs aside: only after the user agreed.
void DeleteAllPendingRows(core::Database& db, const QString& fileName);

struct TextRunCounts
{
    int64_t rows = 0;
    int64_t errors = 0; // rows with a validation text
};

// Writes the postings as the run's pending rows (with the external key, one row
// per member holding the key, or one row with member 0 when none does), then
// checks the run against the member table and answers its counts; all in one
// transaction, so a failure leaves no row of the run.
TextRunCounts StageTextRun(core::Database& db, const QList<TextPosting>& postings, const QString& fileName,
                           const QString& stamp, TextKeyKind keyKind);

// The run's counts as they stand.
TextRunCounts CountTextRun(core::Database& db, const QString& fileName, const QString& stamp);

// Another file's pending rows under the same stamp: the apply script knows the
// stamp only and would post them too.
bool StampShared(core::Database& db, const QString& fileName, const QString& stamp);

} // namespace velto::bulkpost
