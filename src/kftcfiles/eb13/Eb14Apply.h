#pragma once

#include "core/Database.h"
#include "shared/ProcessLog.h"
#include "shared/WorkFolders.h"
#include "kftcfiles/ResultRun.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::kftcfiles {

// The EB14 result file as the program reads it: 120-byte CP949 records (only
// the first 100 bytes of each are looked at), one header "H", data records
// "R", one trailer "T"; reading ends at the first trailer.
inline constexpr int kEb14RecordLength = 120;
// The failed lines are staged this many to a multi-row statement.
inline constexpr int kEb14StagingBlock = 5000;

// One failed line: its sequence number, "N" and the KFTC result code.
struct Eb14Line
{
    qint64 seq = 0;
    QString result;
    QString code;
    bool operator==(const Eb14Line&) const = default;
};

// What reading a file gave: the failed lines, or the refusal that makes the
// file invalid (then nothing of it is staged or sent).
struct Eb14Read
{
    QList<Eb14Line> failed;
    QString refusal;
};

// Reads the records of an EB14 file named name whose file day (YYMMDD) is
// fileDay. A file whose first record is not a header, that holds no trailer,
// a record of another kind, a header naming another file or day, or a failed
// line without a numeric sequence number is refused.
Eb14Read readEb14Records(const QByteArray& bytes, const QString& name, const QString& fileDay);
Eb14Read readEb14File(const QString& path, const QString& name, const QString& fileDay);

// Inserts the failed lines into the client's file_ea13_run, kEb14StagingBlock
// rows to a statement; answers the number of statements.
int stageFailedLines(core::Database& db, const QList<Eb14Line>& lines);

// The address of the server script that applies one staged file.
QString eb14ScriptUrl(const platform::InstallSettings& install, const QString& clientNumber, const QString& workTableId,
                      const QString& fileDay);

// What the screen gives the run: its yield, its busy panel and its reload.
struct Eb14Hooks
{
    shared::YieldTurn yield;
    std::function<void(bool shown)> busyPanel;
    std::function<void()> reload; // lists the files again, after the totals
};

using Eb14Run = ResultFilesRun;

// How a run over EB14 files differs from one over EB22 files.
inline constexpr ResultRunPolicy kEb14Results{
    .kind = u"EB14",
    .requestKind = u"EB13",
    .requestTable = u"ea13",
    .stagingTable = u"file_ea13_run",
    .workTable = shared::WorkTableKind::RegisterResult,
    .logKind = shared::LogKftcFile,
    .archive = &shared::ArchiveEb13Files,
    .order = FileOrder::LastNameFirst,
    .undated = UndatedFile::CountedFailed,
    .scriptAlwaysAnswers = false,
};

// applyWaitingEb14: every EB14 file of the work folder run as kEb14Results says
// (runResultFiles); a claim whose request the script applied without its
// completion line being written is settled first.
Eb14Run applyWaitingEb14(core::Database& db, const Eb14Hooks& hooks = {});

} // namespace velto::kftcfiles
