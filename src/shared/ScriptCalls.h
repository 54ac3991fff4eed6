#pragma once

#include "core/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::shared {

struct ServerAnswer;

// The calls of server scripts that change money, a member's state or what was
// sent in the client's name, a row a call in the client's script_call, named
// by what was called (the script's file name, or the step's own name where one
// script serves several hand-overs) and the key the call names (a run key, a
// stamp, a bill's number; 0 for a call without one). The row is written in
// the unit that hands the script its rows, so the script sees them committed,
// and goes in the unit that records an outcome that is known: an answer, or a
// call that reached nobody. A row that stands is a call whose outcome nobody
// knows: its answer broke off, or the program or its connection ended during
// it. The script may have done its work or may still be at it, so the step
// holds what it handed over and never calls the script for it again; the
// support desk settles it.

// Made before any unit is opened: the statement commits by itself.
void ensureScriptCallRecords(core::Database& db);

// The table's name, for a statement that looks a call up beside its rows.
QString scriptCallTable(const core::SessionState& s);

// The record is the claim another PC checks inside its unit: false, with
// nothing written, when the call stands already.
bool recordScriptCall(core::Database& db, const QString& script, const QString& key);
bool recordScriptCall(core::Database& db, const QString& script, int64_t key);
void endScriptCall(core::Database& db, const QString& script, const QString& key);
void endScriptCall(core::Database& db, const QString& script, int64_t key);

inline constexpr int64_t kAnyCallKey = -1;

// Whether a call of one of the scripts stands, with the key or (kAnyCallKey) any key.
bool scriptCallStands(core::Database& db, const QStringList& scripts, int64_t key = kAnyCallKey);
bool scriptCallStands(core::Database& db, const QString& script, const QString& key);

// The keys of the standing calls of the scripts, as a subquery for "column IN (…)", with its bound values.
struct StandingCallKeys
{
    QString sql;
    core::SqlValues values;
};
StandingCallKeys standingCallKeys(const core::SessionState& s, const QStringList& scripts);

// The unit that records the answer of a recorded call: the record goes unless
// the outcome is unknown, where it stays and the process log says that
// subject (what was handed over, in the user's words) waits to be checked.
// The step's own writes of the answer run first, inside the same unit.
void settleScriptCall(core::Database& db, const QString& script, const QString& key, const QString& subject,
                      const ServerAnswer& answer, const std::function<void()>& alsoInUnit = {});

// What lists say of a held hand-over.
QString heldMark();

// The box of a step whose call has an unknown outcome, now or from an earlier
// press; work names the step as its other boxes do ("일괄매출").
QString unknownOutcomeText(const QString& work);

// The process-log line of such a call: what names the step and its run.
QString unknownOutcomeLogText(const QString& what);

// The box of a later press while the hand-over waits to be settled.
QString heldCallText(const QString& subject);
// The box while another PC's step holds the hand-over.
QString callBusyText(const QString& subject);

} // namespace velto::shared
