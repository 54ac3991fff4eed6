#include "kftcfiles/ResultRun.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "shared/FileOps.h"
#include "shared/KftcFile.h"
#include "shared/ProcessLog.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"
#include "kftcfiles/eb11/Eb11Apply.h"
#include "kftcfiles/steps/ApplySteps.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

bool sameResultFileName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString resultGuardMessage(const QString& requestName)
{
    return u"["_s + requestName + u"] 파일이 적용 진행 중이므로 적용작업을 중단합니다.\r\n\r\n"_s
           + u"※ 다른 컴퓨터에서 적용 중인지 확인해보시기 바랍니다.\r\n"_s
           + u"※ 위의 경우 외에는 도른고객센터(1600-0000)로 연락주시기 바랍니다."_s;
}

QString resultGuardTitle(const QString& requestName)
{
    return u"["_s + requestName + u"] 파일 적용 처리불가"_s;
}

QString calledClaimMessage(const QString& requestName)
{
    return u"["_s + requestName + u"] 파일은 서버 적용을 요청한 뒤 결과를 받지 못해 다시 적용하지 않습니다.\r\n\r\n"_s
           + u"※ 이중 처리를 막기 위해 이 파일은 그대로 두고 다른 파일을 계속 적용합니다.\r\n"_s
           + u"※ 도른고객센터(1600-0000)로 연락주시기 바랍니다."_s;
}

QString resultTotalsText(const QString& kind, int succeeded, int failed)
{
    return kind + u"(승인의뢰결과) 파일을 모두 처리 하였습니다.\r\n\r\n처리결과 : 전체파일 "_s
           + QString::number(succeeded + failed) + u" 건중 ("_s + QString::number(succeeded) + u" 건 성공, "_s
           + QString::number(failed) + u" 건 실패)"_s;
}

int stageInBlocks(core::Database& db, const QString& head, const QString& rowMarkers,
                  const QList<core::SqlValues>& rows, int block)
{
    int statements = 0;
    for (qsizetype from = 0; from < rows.size(); from += block) {
        db.ExecuteBatch(head, rowMarkers, rows.mid(from, block));
        ++statements;
    }
    return statements;
}

core::Result<QStringList> checkResultFolder(core::Database& db, const QString& kind, ArchiveOperation archive,
                                            const shared::YieldTurn& yield)
{
    const QString folder = shared::KftcWorkFolder(db.context(), kind);
    if (auto made = shared::MakeFolderIfMissing(folder); !made)
        return core::Failure{made.error()};
    const auto tidy = shared::tidyWorkFolder(db, kind, true);
    if (!tidy)
        return core::Failure{tidy.error()};
    const platform::MessageBox messages = db.context().messages();
    QString failure;
    for (auto it = tidy->crbegin(); it != tidy->crend(); ++it) {
        const QString& name = *it;
        const auto key = shared::workFileKey(messages, shared::findEntry(folder, name));
        if (!key) {
            // A header date that cannot be read names no request file: the file is put aside.
            if (auto aside = shared::rejectWorkFile(db, kind, name, u"헤더의 일자를 읽을 수 없음"_s); !aside)
                failure = aside.error();
            continue;
        }
        if (auto archived = archive(db, *key, yield); !archived)
            failure = archived.error();
    }
    if (!failure.isEmpty())
        return core::Failure{failure};
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

core::Result<QStringList> checkResultFolder(core::Database& db, const ResultRunPolicy& policy,
                                            const shared::YieldTurn& yield)
{
    return checkResultFolder(db, policy.kindName(), policy.archive, yield);
}

void ResultFileSteps::beforeFolderCheck(core::Database&) {}

void ResultFileSteps::beforeFiles(core::Database&) {}

void ResultFileSteps::recordApplied(core::Database&, const QString&) {}

void putResultFileAside(core::Database& db, const QString& kind, const QString& name, const QString& reason)
{
    if (auto aside = shared::rejectWorkFile(db, kind, name, reason); !aside)
        db.context().messages().show(aside.error());
}

namespace {

// One run over a kind's work folder; the steps of one file, each named.
class ResultFilesDriver
{
public:
    ResultFilesDriver(core::Database& db, const ResultRunPolicy& policy, ResultFileSteps& steps,
                      const ResultRunHooks& hooks)
        : m_db(db),
          m_context(db.context()),
          m_messages(m_context.messages()),
          m_policy(policy),
          m_steps(steps),
          m_hooks(hooks),
          m_kind(policy.kindName())
    {
    }

    ResultFilesRun run();

private:
    enum class Step { Next, Stop };

    Step applyFile(const QString& workFolder, const QString& name);
    void refuseFile(const QString& path, const QString& name, const QString& refusal);
    void callScript(const QString& path, const QString& name, const QString& requestName, const QString& workTableId,
                    const QString& day);
    void yield() const
    {
        if (m_hooks.yield)
            m_hooks.yield();
    }
    void panel(bool shown) const
    {
        if (m_hooks.busyPanel)
            m_hooks.busyPanel(shown);
    }
    // The guard's message for the request file: the run ends.
    Step guardStop(const QString& requestName)
    {
        m_messages.show(resultGuardMessage(requestName), platform::Buttons::Ok, resultGuardTitle(requestName));
        panel(false);
        m_run.stopped = true;
        return Step::Stop;
    }

    core::Database& m_db;
    core::AppContext& m_context;
    const platform::MessageBox m_messages;
    const ResultRunPolicy& m_policy;
    ResultFileSteps& m_steps;
    const ResultRunHooks& m_hooks;
    const QString m_kind;
    ResultFilesRun m_run;
};

ResultFilesRun ResultFilesDriver::run()
{
    const bool signedIn = !m_db.session().clientDatabase().isEmpty();
    if (signedIn)
        m_steps.beforeFolderCheck(m_db);
    const auto folder = checkResultFolder(m_db, m_policy, m_hooks.yield);
    if (!folder) {
        m_messages.show(folder.error());
        return m_run;
    }
    m_run.waiting = static_cast<int>(folder->size());
    if (m_hooks.waiting)
        m_hooks.waiting(m_run.waiting);
    if (m_run.waiting == 0 || !signedIn)
        return m_run;
    m_steps.beforeFiles(m_db);

    panel(true);
    yield();
    QStringList names = *folder;
    if (m_policy.order == FileOrder::LastNameFirst)
        std::reverse(names.begin(), names.end());
    const QString workFolder = shared::KftcWorkFolder(m_context, m_kind);
    for (const QString& name : std::as_const(names)) {
        if (applyFile(workFolder, name) == Step::Stop)
            return m_run;
    }

    panel(false);
    yield();
    m_messages.show(resultTotalsText(m_kind, m_run.succeeded, m_run.failed));
    if (m_hooks.reload)
        m_hooks.reload();
    return m_run;
}

ResultFilesDriver::Step ResultFilesDriver::applyFile(const QString& workFolder, const QString& name)
{
    // KFTC file names match in any case, as everywhere.
    if (!name.startsWith(m_kind, Qt::CaseInsensitive)) {
        ++m_run.failed;
        return Step::Next;
    }
    const QString path = shared::findEntry(workFolder, name);
    const auto date = shared::KftcFileDate(m_messages, path);
    if (!date && m_policy.undated == UndatedFile::CountedFailed) {
        ++m_run.failed;
        return Step::Next;
    }
    const QString day = date ? date->mid(2, 6) : QString();
    const QString requestName = QString::fromUtf16(m_policy.requestKind) + day;
    const QString requestTable = QString::fromUtf16(m_policy.requestTable);

    // Staging and the script call of one client run one at a time: another
    // PC's file would overwrite the staged lines. Every run holds the lock
    // from its claim to its recorded answer, so a claim found under it
    // belongs to a run that ended on the way.
    core::NamedLock lock(
        m_db, core::NamedLock::forTable(m_db.session().ClientNumber, QString::fromUtf16(m_policy.stagingTable)));
    const RequestClaim found =
        lock.acquired() ? findRequestClaim(m_db, requestTable, requestName) : RequestClaim::Refused;
    if (found == RequestClaim::Refused)
        return guardStop(requestName);
    if (found == RequestClaim::Called) {
        // Never sent twice: the file stays for the support desk, the others go on.
        m_messages.show(calledClaimMessage(requestName), platform::Buttons::Ok, resultGuardTitle(requestName));
        ++m_run.failed;
        return Step::Next;
    }

    // Every check that can refuse the file comes before its claim: a refused
    // file goes aside and its request stays open for the right one.
    if (const QString refusal = m_steps.read(m_db, path, name, day); !refusal.isEmpty()) {
        refuseFile(path, name, refusal);
        return Step::Next;
    }
    // The staged lines of a file whose script call is in flight are the
    // script's until it answers, and the lock alone does not say so: it goes
    // with a lost connection while the script still reads them.
    const QString requestKind = QString::fromUtf16(m_policy.requestKind);
    if (const QString inFlight = callInFlight(m_db, requestTable, requestKind); !inFlight.isEmpty())
        return guardStop(inFlight);
    // The work table first: making it commits by itself.
    const auto id = shared::EnsureWorkTable(m_db, m_policy.workTable);
    if (!id) {
        m_messages.show(id.error());
        ++m_run.failed;
        return Step::Next;
    }
    // The claim with its step and the staged lines are kept together: a run
    // that ends before the script is called leaves a claim the next run
    // takes over.
    bool claimed = false;
    {
        core::Transaction unit(m_db);
        claimed = callInFlight(m_db, requestTable, requestKind).isEmpty()
                  && claimRequest(m_db, requestTable, requestName, found);
        if (claimed) {
            m_steps.stage(m_db, day);
            unit.commit();
        }
    }
    if (!claimed) {
        shared::DropWorkTable(m_db, *id);
        return guardStop(requestName);
    }
    callScript(path, name, requestName, *id, day);
    shared::DropWorkTable(m_db, *id);
    yield();
    return Step::Next;
}

// A refused file leaves the work folder for the rejected folder, not the
// archive: support can apply it again after a rollback.
void ResultFilesDriver::refuseFile(const QString& path, const QString& name, const QString& refusal)
{
    m_messages.show(refusal, platform::Buttons::Ok, u"["_s + path + u"] 처리불가"_s);
    (void)shared::WriteProcessLog(m_db, name + u" 파일처리 실패"_s, m_policy.logKind);
    putResultFileAside(m_db, m_kind, name, refusal);
    ++m_run.failed;
}

void ResultFilesDriver::callScript(const QString& path, const QString& name, const QString& requestName,
                                   const QString& workTableId, const QString& day)
{
    markScriptCalled(m_db, requestName);
    shared::ServerAnswer answer =
        shared::HttpGetText(m_context.clock(), m_steps.scriptUrl(m_context, workTableId, day));
    if (m_policy.scriptAlwaysAnswers)
        answer.requireText();
    // The call is over, whatever its answer (a time-out included): from now on
    // it holds back no other file.
    markScriptAnswered(m_db, requestName);
    if (answer.notReached()) {
        // The script did nothing: the request is open again for the next run.
        core::Transaction unit(m_db);
        releaseClaim(m_db, QString::fromUtf16(m_policy.requestTable), requestName);
        unit.commit();
    } else if (answer.unknown()) {
        // The script may have applied the file: the claim and its called step
        // stay, so that no run calls it again for this file. Where the script
        // records the applied state itself, the next run's check settles it.
        (void)shared::WriteProcessLog(m_db, shared::unknownOutcomeLogText(name + u" 파일처리"_s), m_policy.logKind);
        m_messages.show(calledClaimMessage(requestName), platform::Buttons::Ok, resultGuardTitle(requestName));
        ++m_run.failed;
        return;
    }
    if (!m_steps.applied(answer)) {
        m_steps.reportFailure(m_db, path, name, answer);
        ++m_run.failed;
        return;
    }
    // The applied state, its log line and the end of the claim go together.
    core::Transaction applied(m_db);
    m_steps.recordApplied(m_db, requestName);
    (void)shared::WriteProcessLog(m_db, name + u" 파일처리 완료"_s, m_policy.logKind);
    forgetClaim(m_db, requestName);
    applied.commit();
    ++m_run.succeeded;
    recheckWaitingEb11(m_db);
}

} // namespace

ResultFilesRun runResultFiles(core::Database& db, const ResultRunPolicy& policy, ResultFileSteps& steps,
                              const ResultRunHooks& hooks)
{
    return ResultFilesDriver(db, policy, steps, hooks).run();
}

} // namespace velto::kftcfiles
