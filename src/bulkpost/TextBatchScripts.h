#pragma once

#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::bulkpost {

// The operator's server applies a staged text run (updatevlx40.php) and takes
// an applied one back (updatevlx41.php); both know the run by its stamp only.
enum class TextBatchAction { Apply, Cancel };

enum class TextBatchResult {
    Done,        // the script answered exactly "처리완료"
    Failed,      // any other answer, or no answer at all
    StampShared, // apply refused before the call: another file's pending rows carry the stamp
};

struct TextBatchOutcome
{
    TextBatchResult result = TextBatchResult::Failed;
    QString answer; // the answer as judged (empty after a transport failure)
};

// One call of the script for the run, judged, and its process-log entry. An
// apply first makes sure no other file's pending rows share the stamp.
TextBatchOutcome RunTextBatch(core::Database& db, TextBatchAction action, const QString& stamp,
                              const QString& fileName);

// The user's texts of an outcome.
inline const QString kTextBatchDone = QStringLiteral("정상 처리 되었습니다.");
QString textBatchFailureText();
QString textStampSharedText();

} // namespace velto::bulkpost
