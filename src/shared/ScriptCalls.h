#pragma once

#include <QString>

#include <functional>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::shared {

struct ServerAnswer;

// The hand-overs to a server script of steps that have no held marks of their
// own (kelt_<n>.script_call), a row a hand-over: written in the unit that
// hands the work over, before the script is called; gone in the unit that
// records a complete answer, or that finds nothing went out. A row that stays
// stands for a call whose outcome nobody knows (no complete answer came, or
// the program or its connection ended during the call): the script may have
// done its work or may still be at it, so the step calls nothing more for
// that hand-over until support has settled the row.

// Made before any unit is opened: the statement commits by itself.
void ensureScriptCalls(core::Database& db);

// The table's name, for a statement that looks a hand-over up beside its rows.
QString scriptCallTable(const core::SessionState& s);

// Claims the hand-over inside the caller's unit: false when its row stands
// already (another PC or an earlier call handed it over).
bool recordScriptCall(core::Database& db, const QString& step, const QString& key);
bool scriptCallStands(core::Database& db, const QString& step, const QString& key);

// The unit that records the answer of a recorded call: the row goes unless
// the outcome is unknown, where it stays and the process log says that
// subject (what was handed over, in the user's words) waits to be checked.
// The step's own writes of the answer run first, inside the same unit.
void settleScriptCall(core::Database& db, const QString& step, const QString& key, const QString& subject,
                      const ServerAnswer& answer, const std::function<void()>& alsoInUnit = {});

// What lists and the process log say of a held hand-over.
QString heldMark();
// The box after a call whose outcome is unknown.
QString unknownOutcomeText(const QString& subject);
// The box of a later press while the hand-over waits to be settled.
QString heldCallText(const QString& subject);
// The box while another PC's step holds the hand-over.
QString callBusyText(const QString& subject);

} // namespace velto::shared
