#pragma once

#include "bulkpost/TextStaging.h"

#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::bulkpost {

// One read of a text file into a run, as the import screen does it: the
// stamp, the reuse check, the file read and refused whole or staged and checked.
struct TextImportRun
{
    QString fileName; // the run's file name
    QString stamp;    // empty when nothing was staged
    TextRunCounts counts;
    bool staged() const { return !stamp.isEmpty(); }
};

// Reads path with the key kind into a new run named fileName. Every refusal
// is shown in a box of the context and answers a run without stamp. A name
// with only pending rows of an earlier read is offered for deletion first.
TextImportRun ImportTextFile(core::Database& db, const QString& path, const QString& fileName, TextKeyKind keyKind);

// The key kind that Login.ini keeps, and writing it.
TextKeyKind storedKeyKind(core::Database& db);
void storeKeyKind(core::Database& db, TextKeyKind keyKind);

} // namespace velto::bulkpost
