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
