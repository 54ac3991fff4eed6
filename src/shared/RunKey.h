#pragma once

#include "core/Database.h"

#include <QString>

#include <cstdint>

namespace velto::shared {

// The bulk runs of a client (bulk sales in payadd, bulk collections in
// paymus, card sales) share one key space with the ledger rows a run made
// (pay_pross.addmuskey). A new run takes one more than the largest key in use
// in the three tables, 1 when none is. The columns that keep a key elsewhere
// hold at most 32767, so a key past that is refused, never wrapped.
inline constexpr int64_t kLargestRunKey = 32767;

// The largest key in use plus one (1 when none), read now; no reservation.
int64_t NextRunKey(core::Database& db);

// A new run's key, reserved for the run: the client's run-key lock is taken
// first and held while the object lives, so two PCs of one client never draw
// the same key. Keep it until the run's rows are in and the server has
// answered for them.
class RunKey final
{
public:
    explicit RunKey(core::Database& db);
    RunKey(const RunKey&) = delete;
    RunKey& operator=(const RunKey&) = delete;

    // True when the lock is held and the key fits; false otherwise, with the
    // reason for the user in refusal().
    bool taken() const { return m_refusal.isEmpty(); }
    int64_t value() const { return m_key; }
    const QString& refusal() const { return m_refusal; }

    // The lock's name for a client: another PC drawing a key for it waits on this.
    static QString lockName(const QString& clientNumber);

private:
    core::NamedLock m_lock;
    int64_t m_key = 0;
    QString m_refusal;
};

} // namespace velto::shared
