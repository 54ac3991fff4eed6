#pragma once

#include "core/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::shared {

// The calls of server scripts that change money or a member's state, a row a
// call in the client's script_call, named by the script's file name and the
// key the call names (a run key, a text run's stamp; 0 for a call without
// one). The row is written in the unit that hands the script its rows, so the
// script sees them committed, and goes in the unit that records an outcome
// that is known: an answer, or a call that reached nobody. A row that stands
// is a call whose outcome nobody knows: its answer broke off, or the program
// or its connection ended during it. The script may have done its work or
// may still be at it, so the step holds what it handed over and never calls
// the script for it again; the support desk settles it.

// Made before any unit is opened: the statement commits by itself.
void ensureScriptCallRecords(core::Database& db);

// The record is the claim another PC checks inside its unit: false, with
// nothing written, when the call stands already.
bool recordScriptCall(core::Database& db, const QString& script, int64_t key);
void endScriptCall(core::Database& db, const QString& script, int64_t key);

inline constexpr int64_t kAnyCallKey = -1;

// Whether a call of one of the scripts stands, with the key or (kAnyCallKey) any key.
bool scriptCallStands(core::Database& db, const QStringList& scripts, int64_t key = kAnyCallKey);

// The keys of the standing calls of the scripts, as a subquery for "column IN (…)", with its bound values.
struct StandingCallKeys
{
    QString sql;
    core::SqlValues values;
};
StandingCallKeys standingCallKeys(const core::SessionState& s, const QStringList& scripts);

// The box of a step whose call has an unknown outcome, now or from an earlier
// press; work names the step as its other boxes do ("일괄매출").
QString unknownOutcomeText(const QString& work);

// The process-log line of such a call: what names the step and its run.
QString unknownOutcomeLogText(const QString& what);

} // namespace velto::shared
