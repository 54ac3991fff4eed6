#include "shared/RollbackPassword.h"

#include "platform/InstallSettings.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "shared/ProcessLog.h"

#include <QByteArray>
#include <QThread>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

// Every byte of the longer text is visited whatever the other holds, so the
// time tells nothing about where a guess went wrong.
bool sameInConstantTime(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::max(a.size(), b.size());
    unsigned diff = a.size() == b.size() ? 0U : 1U;
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        diff |= static_cast<unsigned>(x ^ y);
    }
    return diff == 0;
}

} // namespace

void sleepAfterFailure(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool checkRollbackPassword(core::Database& db, const QString& typed, const FailurePause& pause)
{
    const QString& secret = db.context().install().rollbackPassword;
    const bool match = !secret.isEmpty() && sameInConstantTime(typed.toUtf8(), secret.toUtf8());
    (void)shared::WriteProcessLog(db, match ? u"롤백권한 확인 성공"_s : u"롤백권한 확인 실패"_s, shared::LogKftcFile);
    if (!match && pause)
        pause(kRollbackFailurePauseMs);
    return match;
}

} // namespace velto::shared
