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
    Failed,      // any other answer, or a call that reached nobody
    StampShared, // apply refused before the call: another file's pending rows carry the stamp
    // The call went out and no whole answer came back, now or at an earlier
    // press (TextRunHeld): the script may have posted or taken back the run.
    // The call stays recorded, the run's rows stay, and neither script is
    // called for the run until the support desk settled it.
    Unknown,
};

struct TextBatchOutcome
{
    TextBatchResult result = TextBatchResult::Failed;
    QString answer; // the answer as judged (empty when no whole answer came)
};

// One call of the script for the run, judged, and its process-log entry. An
// apply first makes sure no other file's pending rows share the stamp. The
// call is recorded before it is made and until its outcome is known.
TextBatchOutcome RunTextBatch(core::Database& db, TextBatchAction action, const QString& stamp,
                              const QString& fileName);

// The user's texts of an outcome.
inline const QString kTextBatchDone = QStringLiteral("정상 처리 되었습니다.");
QString textBatchFailureText();
QString textStampSharedText();
QString textBatchUnknownText(TextBatchAction action);

} // namespace velto::bulkpost
