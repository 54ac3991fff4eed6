#include "kftcfiles/eb13/Eb14Apply.h"

#include "platform/InstallSettings.h"
#include "core/AppContext.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "core/Text.h"
#include "shared/ByteString.h"
#include "shared/KftcFile.h"
#include "shared/ProcessLog.h"
#include "shared/ServerScript.h"
#include "shared/WorkTables.h"
#include "kftcfiles/ResultRun.h"
#include "kftcfiles/eb11/Eb11Apply.h"
#include "kftcfiles/eb13/Eb13List.h"

#include <QFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

const QString kInvalidFile = u"잘못된 승인의뢰(EB14)파일 입니다.(처리불가능)"_s;

QString field(QByteArrayView record, int start, int length)
{
    return core::trimSpaces(shared::FieldOf(record, start, length));
}

// A refused or unanswered file leaves the work folder for the rejected folder,
// not the archive: support can apply it again after a rollback.
void putAside(core::Database& db, const QString& name, const QString& reason)
{
    if (auto aside = shared::rejectWorkFile(db, u"EB14"_s, name, reason); !aside)
        db.context().messages().show(aside.error());
}

// The script writes the applied state of an EB13 file itself: a run that
// ended between its answer and the completion line leaves a claim whose row is
// applied. Its line is written now, once, and the claim ends.
void settleAppliedClaims(core::Database& db)
{
    const QString clientDb = db.session().clientDatabase();
    ensureApplySteps(db);
    core::Recordset rs;
    db.OpenRecordset(u"SELECT s.filename FROM "_s + clientDb + u".file_apply_step s JOIN "_s + clientDb
                         + u".ea13 e ON e.filename = s.filename WHERE s.filename LIKE 'EB13%' AND e.pross_stat = '1'"_s,
                     {}, rs);
    QStringList applied;
    for (; !rs.EOF_(); rs.MoveNext())
        applied << rs.value(0).toString();
    for (const QString& ea13Name : applied) {
        core::Transaction unit(db);
        (void)shared::WriteProcessLog(db, u"EB14"_s + ea13Name.right(4) + u" 파일처리 완료"_s, shared::LogKftcFile);
        forgetClaim(db, ea13Name);
        unit.commit();
    }
}

} // namespace

Eb14Read readEb14Records(const QByteArray& bytes, const QString& name, const QString& fileDay)
{
    Eb14Read read;
    const auto records = static_cast<qsizetype>(std::llround(static_cast<double>(bytes.size()) / kEb14RecordLength));
    bool trailer = false;
    for (qsizetype i = 0; i < records; ++i) {
        const QByteArrayView record = QByteArrayView(bytes)
                                          .sliced(i * kEb14RecordLength)
                                          .first(std::min<qsizetype>(100, bytes.size() - i * kEb14RecordLength));
        const char kind = record.isEmpty() ? ' ' : record.front();
        if (i == 0 && kind != 'H') {
            read.refusal = kInvalidFile;
            break;
        }
        if (kind == 'H') {
            if (field(record, 20, 8) != name) {
                read.refusal = u"승인의뢰(EB14) 헤더의 파일명이 다른 파일 입니다.(처리불가능)"_s;
                break;
            }
            if (field(record, 28, 6) != fileDay) {
                read.refusal = u"승인의뢰(EB14) 헤더의 일자가 다른 파일 입니다.(처리불가능)"_s;
                break;
            }
        } else if (kind == 'R') {
            if (field(record, 92, 1) != u"N")
                continue;
            bool numeric = false;
            const QString seqText = field(record, 2, 8);
            const qint64 seq = seqText.toLongLong(&numeric);
            if (!numeric || seq < 0) {
                read.refusal = kInvalidFile;
                break;
            }
            read.failed.append({seq, u"N"_s, field(record, 93, 4)});
        } else if (kind == 'T') {
            trailer = true;
            break;
        } else {
            read.refusal = kInvalidFile;
            break;
        }
    }
    if (read.refusal.isEmpty() && !trailer)
        read.refusal = kInvalidFile;
    if (!read.refusal.isEmpty())
        read.failed.clear();
    return read;
}

Eb14Read readEb14File(const QString& path, const QString& name, const QString& fileDay)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, kInvalidFile};
    return readEb14Records(file.readAll(), name, fileDay);
}

int stageFailedLines(core::Database& db, const QList<Eb14Line>& lines)
{
    const QString clientDb = db.session().clientDatabase();
    if (clientDb.isEmpty() || lines.isEmpty())
        return 0;
    QList<core::SqlValues> rows;
    for (const Eb14Line& l : lines)
        rows.append({l.seq, l.result, l.code});
    return stageInBlocks(db, u"INSERT INTO "_s + clientDb + u".file_ea13_run (seq_num, result, result_code) VALUES "_s,
                         u"(?, ?, ?)"_s, rows, kEb14StagingBlock);
}

QString eb14ScriptUrl(const platform::InstallSettings& install, const QString& clientNumber, const QString& workTableId,
                      const QString& fileDay)
{
    return install.webBase + u"/dornkelt/cs_load/updatevlx8_EBver_upg1.php?loginuserid="_s
           + shared::UrlEncodeAnsi(u"kelt_"_s + clientNumber) + u"&dboldid="_s + shared::UrlEncodeAnsi(workTableId)
           + u"&fileday="_s + shared::UrlEncodeAnsi(fileDay);
}

Eb14Run applyWaitingEb14(core::Database& db, const Eb14Hooks& hooks)
{
    Eb14Run run;
    core::AppContext& context = db.context();
    const platform::MessageBox messages = context.messages();
    const core::SessionState& s = db.session();
    const QString clientDb = s.clientDatabase();

    if (!clientDb.isEmpty())
        settleAppliedClaims(db);
    const auto folder = checkEb14Folder(db, hooks.yield);
    if (!folder) {
        messages.show(folder.error());
        return run;
    }
    run.waiting = static_cast<int>(folder->size());
    if (run.waiting == 0 || clientDb.isEmpty())
        return run;

    const auto yield = [&] {
        if (hooks.yield)
            hooks.yield();
    };
    const auto panel = [&](bool shown) {
        if (hooks.busyPanel)
            hooks.busyPanel(shown);
    };
    panel(true);
    yield();

    const QString workFolder = shared::KftcWorkFolder(context, u"EB14"_s);
    for (auto it = folder->crbegin(); it != folder->crend(); ++it) {
        const QString& name = *it;
        if (!name.startsWith(u"EB14"_s, Qt::CaseInsensitive)) {
            ++run.failed;
            continue;
        }
        const QString path = shared::findEntry(workFolder, name);
        const auto date = shared::KftcFileDate(messages, path);
        if (!date) {
            ++run.failed;
            continue;
        }
        const QString day = date->mid(2, 6);
        const QString ea13Name = u"EB13"_s + day;

        // Staging and the script call of one client run one at a time: another
        // PC's file would overwrite the staged lines. Every run holds the lock
        // from its claim to its recorded answer, so a claim found under it
        // belongs to a run that ended on the way.
        core::NamedLock lock(db, core::NamedLock::forTable(s.ClientNumber, u"file_ea13_run"_s));
        const RequestClaim found = lock.acquired() ? findRequestClaim(db, u"ea13"_s, ea13Name) : RequestClaim::Refused;
        const auto guardStop = [&] {
            messages.show(resultGuardMessage(ea13Name), platform::Buttons::Ok, resultGuardTitle(ea13Name));
            panel(false);
            run.stopped = true;
            return run;
        };
        if (found == RequestClaim::Refused)
            return guardStop();
        if (found == RequestClaim::Called) {
            // Never sent twice: the file stays for the support desk, the others go on.
            messages.show(calledClaimMessage(ea13Name), platform::Buttons::Ok, resultGuardTitle(ea13Name));
            ++run.failed;
            continue;
        }

        // The work table first: making it commits by itself.
        const auto id = shared::EnsureWorkTable(db, shared::WorkTableKind::RegisterResult);
        if (!id) {
            messages.show(id.error());
            ++run.failed;
            continue;
        }
        const Eb14Read read = readEb14File(path, name, day);
        // The claim with its step and the staged lines are kept together: a run
        // that ends before the script is called leaves a claim the next run
        // takes over.
        bool claimed = false;
        {
            core::Transaction unit(db);
            claimed = claimRequest(db, u"ea13"_s, ea13Name, found);
            if (claimed) {
                if (read.refusal.isEmpty())
                    stageFailedLines(db, read.failed);
                unit.commit();
            }
        }
        if (!claimed) {
            shared::DropWorkTable(db, *id);
            return guardStop();
        }
        if (!read.refusal.isEmpty()) {
            messages.show(read.refusal, platform::Buttons::Ok, u"["_s + path + u"] 처리불가"_s);
            (void)shared::WriteProcessLog(db, name + u" 파일처리 실패"_s, shared::LogKftcFile);
            putAside(db, name, read.refusal);
            ++run.failed;
        } else {
            markScriptCalled(db, ea13Name);
            const shared::ServerAnswer answer =
                shared::HttpGetText(context.clock(), eb14ScriptUrl(context.install(), s.ClientNumber, *id, day));
            if (!answer.ok) {
                (void)shared::WriteProcessLog(db, name + u" 파일처리 실패 : 서버 응답 없음"_s, shared::LogKftcFile);
                putAside(db, name, u"서버 응답 없음"_s);
                ++run.failed;
            } else if (answer.text.isEmpty()) {
                // The script wrote the applied state; its log line and the end of the claim go together.
                core::Transaction applied(db);
                (void)shared::WriteProcessLog(db, name + u" 파일처리 완료"_s, shared::LogKftcFile);
                forgetClaim(db, ea13Name);
                applied.commit();
                ++run.succeeded;
                recheckWaitingEb11(db);
            } else {
                (void)shared::WriteProcessLog(db, name + u" 파일처리 실패 : "_s + answer.text, shared::LogKftcFile);
                ++run.failed;
            }
        }
        shared::DropWorkTable(db, *id);
        yield();
    }

    panel(false);
    yield();
    messages.show(resultTotalsText(u"EB14"_s, run.succeeded, run.failed));
    if (hooks.reload)
        hooks.reload();
    return run;
}

} // namespace velto::kftcfiles
