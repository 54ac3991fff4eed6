#pragma once

#include <QString>

#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// How long a wrong rollback password holds the box back, so that guessing is slow.
inline constexpr int kRollbackFailurePauseMs = 1000;

// The PC's wait after a wrong password; tests record it instead.
using FailurePause = std::function<void(int milliseconds)>;
void sleepAfterFailure(int milliseconds);

// Whether typed is the installation's rollback password: compared whole,
// letter case counting, in time that does not depend on where the texts
// differ. An empty setting never matches. Every attempt writes one
// process-log line that tells the outcome, never the typed text; a wrong one
// waits through pause before it answers.
bool checkRollbackPassword(core::Database& db, const QString& typed, const FailurePause& pause = &sleepAfterFailure);

} // namespace velto::shared
