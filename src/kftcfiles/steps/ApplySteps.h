#pragma once

#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// The client's record of the step each applied KFTC file has reached
// (file_apply_step): the request files that the result runs (EB14, EB22) claim,
// and the EB12 answers an EB11 apply owes. The runs and the kinds' own
// applies both keep their steps here, so the record stands below all of them.

// What a run holding the kind's staging lock finds of a request file's row.
enum class RequestClaim {
    Open,    // '0': claim it
    Resume,  // '9' of a run that died before its script call: take it over and apply again
    Called,  // '9' after a script call whose answer was never recorded (or a failure answer)
    Refused, // no row of that name, several rows, or applied: the guard's message
};

// The claims of result files and the step each reached live in the client's
// file_apply_step (made when missing: call it before a unit is opened, the
// statement commits by itself).
void ensureApplySteps(core::Database& db);

// The state of the request file's row in table ("ea13", "ea21"). Only a caller
// holding the kind's staging lock may trust Resume and Called: every run holds
// it from the claim to the recorded answer, so a '9' seen under it has no
// living holder.
RequestClaim findRequestClaim(core::Database& db, const QString& table, const QString& requestName);

// Inside the caller's unit: claims an Open row ('0' to '9') and records the
// step "staged", or takes over a Resume row. Answers whether exactly this run
// holds the claim now.
bool claimRequest(core::Database& db, const QString& table, const QString& requestName, RequestClaim found);

// Records, before the server script is called, that it may have been, and
// when: a later run never calls it a second time for this file.
void markScriptCalled(core::Database& db, const QString& requestName);

// Records that the call's answer came (any answer, or a time-out): the call is over.
void markScriptAnswered(core::Database& db, const QString& requestName);

// Inside the caller's unit: gives a claimed request back ('9' to '0') and
// forgets its step, after a call that reached nothing: the next run applies
// the file.
void releaseClaim(core::Database& db, const QString& table, const QString& requestName);

// A request of the kind (requestKind "EB13", its rows in table "ea13") whose
// script call is in flight: called within the script's time-out (by the
// server's own time, which no session moves), no answer
// recorded and still claimed. While one is, the kind's staged lines are the
// script's: no run empties them or calls the script for another file. A call
// whose program ended during it holds them until its time-out has passed;
// the request itself stays claimed for the support desk. Empty for none.
QString callInFlight(core::Database& db, const QString& table, const QString& requestKind);

// Forgets the claim's step once the file's answer is recorded (inside the unit that records it).
void forgetClaim(core::Database& db, const QString& requestName);

} // namespace velto::kftcfiles
