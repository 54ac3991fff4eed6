#pragma once

#include "core/Database.h"
#include "shared/ProcessLog.h"
#include "shared/WorkFolders.h"
#include "kftcfiles/ResultRun.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::kftcfiles {

// The EB22 result file: 150-byte CP949 records, one header "H", a data record
// "R" per request line, one trailer "T" last.
inline constexpr int kEb22RecordLength = 150;
inline constexpr int kEb22StagingBlock = 5000;

// One result line as staged in file_ea21_run.
struct Eb22Line
{
    qint64 seq = 0;
    QString result;    // "" withdrawn, "N" not withdrawn, "P" partly withdrawn
    QString code;      // the KFTC result code
    qint64 amount = 0; // the amount at position 43: withdrawn on a "P" line
    bool operator==(const Eb22Line&) const = default;
};

// What the file must match: its request file's lines and count.
struct Eb22Expect
{
    QString name;                    // "EB22" + MMDD
    QString yymmdd;                  // the request file's date
    QString orgCode;                 // the client's institution code
    qint64 totalCount = 0;           // ea21.total_cnt
    QHash<qint64, qint64> requested; // seq_num -> amount of each request line
};

// What reading a file gave: its lines and counters, or the refusal that makes
// the file invalid (then nothing of it is staged or sent).
struct Eb22Read
{
    QList<Eb22Line> lines;
    int failedLines = 0;      // "N"
    int feeLines = 0;         // "N" lines outside the codes without a failure fee
    qint64 failureAmount = 0; // the requested amounts of the "N" lines and the parts not withdrawn of the "P" lines
    QString refusal;
};

// Whether an "N" line with this code carries no failure fee.
bool isNoFeeCode(const QString& code);

// Reads and checks an EB22 file against its request: one header first naming
// the file, its date and the institution, one trailer last whose count is the
// count of the data records and of the request, sequence numbers each once and
// all of the request.
Eb22Read readEb22Records(const QByteArray& bytes, const Eb22Expect& expect);

// Inserts the lines into the client's file_ea21_run, up to kEb22StagingBlock
// lines a statement, committed together; answers the number of statements.
int stageResultLines(core::Database& db, const QList<Eb22Line>& lines);

// The address of the server script that applies one staged file.
QString eb22ScriptUrl(const platform::InstallSettings& install, const QString& clientNumber, const QString& workTableId,
                      const QString& yymmdd);

// Whether the server script's answer says the file was applied.
bool eb22Applied(bool ok, const QString& text);

// The work folder after its clean-up: misnamed and empty files put aside,
// files whose request was applied archived with it. Answers the names left.
core::Result<QStringList> checkEb22Folder(core::Database& db, const shared::YieldTurn& yield = {});

// What the screen gives the run: its yield, its busy panel, the count of
// files waiting (WaitingResultCount, and the button it enables) and its reload.
using Eb22Hooks = ResultRunHooks;

using Eb22Run = ResultFilesRun;

// How a run over EB22 files differs from one over EB14 files.
inline constexpr ResultRunPolicy kEb22Results{
    .kind = u"EB22",
    .requestKind = u"EB21",
    .requestTable = u"ea21",
    .stagingTable = u"file_ea21_run",
    .workTable = shared::WorkTableKind::WithdrawResult,
    .logKind = shared::LogCollectionResult,
    .archive = &shared::ArchiveEb21Files,
    .order = FileOrder::FirstNameFirst,
    .undated = UndatedFile::NamesNoRequest,
    .scriptAlwaysAnswers = true,
};

// applyWaitingEb22: every EB22 file of the work folder run as kEb22Results says
// (runResultFiles); an applied file's request gets its withdrawn and failed
// figures.
Eb22Run applyWaitingEb22(core::Database& db, const Eb22Hooks& hooks = {});

} // namespace velto::kftcfiles
