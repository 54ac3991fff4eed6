#pragma once

#include "core/Database.h"
#include "core/Result.h"
#include "shared/WorkFolders.h"
#include "shared/WorkTables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::shared {
struct ServerAnswer;
} // namespace velto::shared

namespace velto::kftcfiles {

// What the runs over result files (EB14, EB22) share: the driver and the
// policy that names where the kinds differ, the guard's texts, the closing
// totals, the staging in blocks and the check of the work folder.

// Whether a result file's name and the name its header gives are one file's:
// KFTC file names match in any case, as the work folders' names do.
bool sameResultFileName(const QString& a, const QString& b);

// "[<request>] 파일이 적용 진행 중이므로 ..." and its title, for the request file named.
QString resultGuardMessage(const QString& requestName);
QString resultGuardTitle(const QString& requestName);

// The message and title for a file left at '9' after a script call without a
// recorded answer (or whose answer broke): it is not applied again; the
// support desk takes it up.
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
// aside (names match the kind in any case), the files whose request was
// applied archived with it. Answers the names left.
core::Result<QStringList> checkResultFolder(core::Database& db, const QString& kind, ArchiveOperation archive,
                                            const shared::YieldTurn& yield);

// In which order a run takes the files its folder check left (sorted by name).
enum class FileOrder {
    LastNameFirst,  // EB14
    FirstNameFirst, // EB22
};

// What a run does with a file whose header date cannot be read.
enum class UndatedFile {
    CountedFailed, // the file counts as failed and the run goes on (EB14)
    // The file names the request of no day ("EB21" alone), which no row has:
    // the guard's message ends the run (EB22).
    NamesNoRequest,
};

// Where one kind of result file differs from another in a run over its work
// folder. Everything else runResultFiles does the same way for every kind.
struct ResultRunPolicy
{
    const char16_t* kind;         // the result files' kind and work folder: "EB14"
    const char16_t* requestKind;  // the request file a result answers, by its day: "EB13"
    const char16_t* requestTable; // the request files' rows: "ea13"
    const char16_t* stagingTable; // the staged lines, the run's lock named after them: "file_ea13_run"
    shared::WorkTableKind workTable;
    int logKind;              // the process log's kind of the file's lines
    ArchiveOperation archive; // the request and result files archived by the folder check
    FileOrder order;
    UndatedFile undated;
    // The apply script writes an answer whatever it did (EB22), so that an
    // empty complete answer is no answer; EB14's says nothing when it applied.
    bool scriptAlwaysAnswers;

    QString kindName() const { return QString::fromUtf16(kind); }
};

// The work folder of the policy's kind after its clean-up (checkResultFolder).
core::Result<QStringList> checkResultFolder(core::Database& db, const ResultRunPolicy& policy,
                                            const shared::YieldTurn& yield);

// The steps of one kind of result file that the driver calls; the kind keeps
// what it read of the current file from read to stage and recordApplied.
class ResultFileSteps
{
public:
    virtual ~ResultFileSteps() = default;

    // Before the folder's check, when a client is signed in.
    virtual void beforeFolderCheck(core::Database& db);
    // Before the first file, when files wait.
    virtual void beforeFiles(core::Database& db);
    // Reads and checks the file: its refusal, or the empty text.
    virtual QString read(core::Database& db, const QString& path, const QString& name, const QString& day) = 0;
    // Inside the claim's unit: the lines read go to the staging table.
    virtual void stage(core::Database& db, const QString& day) = 0;
    // The address of the server script that applies the staged file.
    virtual QString scriptUrl(core::AppContext& context, const QString& workTableId, const QString& day) const = 0;
    // Whether the script's answer says the file was applied.
    virtual bool applied(const shared::ServerAnswer& answer) const = 0;
    // Inside the unit that records an applied file, before its log line.
    virtual void recordApplied(core::Database& db, const QString& requestName);
    // An answer that did not apply the file, or a call that reached nothing:
    // what the user and the log are told.
    virtual void reportFailure(core::Database& db, const QString& path, const QString& name,
                               const shared::ServerAnswer& answer) = 0;
};

// Puts a result file aside in the rejected folder; a failure to do so is shown.
void putResultFileAside(core::Database& db, const QString& kind, const QString& name, const QString& reason);

// What the screen gives a run: its yield, its busy panel, the count of files
// waiting after the folder's check and its reload (after the totals).
struct ResultRunHooks
{
    shared::YieldTurn yield;
    std::function<void(bool shown)> busyPanel;
    std::function<void(int waiting)> waiting;
    std::function<void()> reload;
};

// What a run did.
struct ResultFilesRun
{
    int waiting = 0; // files in the folder after its check
    int succeeded = 0;
    int failed = 0;
    bool stopped = false; // the guard ended the run
};

// Every result file of the policy's kind in its work folder: checked, its
// request claimed under the kind's staging lock while no other file's script
// call is in flight (callInFlight), staged and applied by the server script; the waiting EB11 records are judged again
// after each applied file. A call that reached nothing gives the request
// back; one whose outcome is unknown leaves it claimed, says so and is never
// made again for that file. The totals box and the reload follow unless
// nothing waited or the guard stopped the run.
ResultFilesRun runResultFiles(core::Database& db, const ResultRunPolicy& policy, ResultFileSteps& steps,
                              const ResultRunHooks& hooks);

} // namespace velto::kftcfiles
