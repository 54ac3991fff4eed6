#pragma once

#include "core/Database.h"
#include "core/Result.h"
#include "shared/WorkFolders.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::kftcfiles {

// What the runs over result files (EB14, EB22) share: the guard's texts, the
// closing totals, the staging in blocks and the check of the work folder.

// "[<request>] 파일이 적용 진행 중이므로 ..." and its title, for the request file named.
QString resultGuardMessage(const QString& requestName);
QString resultGuardTitle(const QString& requestName);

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

// Records, before the server script is called, that it may have been: a later
// run never calls it a second time for this file.
void markScriptCalled(core::Database& db, const QString& requestName);

// Forgets the claim's step once the file's answer is recorded (inside the unit that records it).
void forgetClaim(core::Database& db, const QString& requestName);

// The message and title for a file left at '9' after a script call without a
// recorded answer: it is not applied again; the support desk takes it up.
QString calledClaimMessage(const QString& requestName);

// The closing box of a run over the result files of kind.
QString resultTotalsText(const QString& kind, int succeeded, int failed);

// Inserts rows into a staging table, block rows to a statement; answers the
// number of statements.
int stageInBlocks(core::Database& db, const QString& head, const QString& rowMarkers,
                  const QList<core::SqlValues>& rows, int block);

// The archive operation of a kind's request and result files (shared::ArchiveEb13Files, ...).
using ArchiveOperation = core::Result<void> (*)(core::Database&, const QString&, const shared::YieldTurn&);

// The work folder of kind after its clean-up: misnamed and empty files put
// aside (with exactPrefix, also names whose kind is not written in capitals),
// the files whose request was applied archived with it. Answers the names left.
core::Result<QStringList> checkResultFolder(core::Database& db, const QString& kind, ArchiveOperation archive,
                                            bool exactPrefix, const shared::YieldTurn& yield);

} // namespace velto::kftcfiles
