/*
 * Reads waiting EB14 result files, stages their failed lines in file_ea13_run and supplies the
 * EB14 steps that runResultFiles calls. A file's bytes become an Eb14Read, which ends up with
 * either failed lines or a refusal text. Eb14Steps keeps that result between its read and stage
 * calls, then gives the address of the server script and judges the answer. Claims that an
 * interrupted run left behind are settled in the step before the folder check.
 */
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
#include "kftcfiles/steps/ApplySteps.h"

#include <QFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

// Also answered for a file that cannot be opened, so to the run it looks the same as a malformed
// one.
const QString kInvalidFile = u"잘못된 승인의뢰(EB14)파일 입니다.(처리불가능)"_s;

QString field(QByteArrayView record, int start, int length)
{
    return core::trimSpaces(shared::FieldOf(record, start, length));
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
    // The names are gathered first, so the recordset is read to its end before the loop below
    // starts writing.
    QStringList applied;
    for (; !rs.EOF_(); rs.MoveNext())
        applied << rs.value(0).toString();
    for (const QString& ea13Name : applied) {
        // The completion line and the end of the claim share one transaction per file. Committed
        // apart, a stop between them would keep the claim and the next run would log the file
        // again. The last four characters carry over: EB130412 is logged as EB140412.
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
    // Rounded to the nearest record, so a last record cut short by up to half still counts: 300
    // bytes are 2.5 records and give 3, the third a view of 60 bytes, while 290 bytes give 2 and
    // the last 50 bytes are not looked at.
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
            if (!sameResultFileName(field(record, 20, 8), name)) {
                read.refusal = u"승인의뢰(EB14) 헤더의 파일명이 다른 파일 입니다.(처리불가능)"_s;
                break;
            }
            if (field(record, 28, 6) != fileDay) {
                read.refusal = u"승인의뢰(EB14) 헤더의 일자가 다른 파일 입니다.(처리불가능)"_s;
                break;
            }
        } else if (kind == 'R') {
            // Skipped before the sequence number is parsed, so an unreadable number refuses the
            // file only on a failed line.
            if (field(record, 92, 1) != u"N")
                continue;
            bool numeric = false;
            // A blank sequence fails the conversion too and refuses the file; "00000042" gives 42.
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
    // Empty input has no records, hence no trailer, and is refused here.
    if (read.refusal.isEmpty() && !trailer)
        read.refusal = kInvalidFile;
    // Failed lines collected before the refusal are dropped, so a half-read file leaves nothing to
    // stage.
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
    // 12,000 failed lines go out as blocks of 5000, 5000 and 2000.
    return stageInBlocks(db, u"INSERT INTO "_s + clientDb + u".file_ea13_run (seq_num, result, result_code) VALUES "_s,
                         u"(?, ?, ?)"_s, rows, kEb14StagingBlock);
}

QString eb14ScriptUrl(const platform::InstallSettings& install, const QString& clientNumber, const QString& workTableId,
                      const QString& fileDay)
{
    // Each value is encoded on its own, so an "&" inside one cannot begin another parameter.
    return install.webBase + u"/dornkelt/cs_load/updatevlx8_EBver_upg1.php?loginuserid="_s
           + shared::UrlEncodeAnsi(u"kelt_"_s + clientNumber) + u"&dboldid="_s + shared::UrlEncodeAnsi(workTableId)
           + u"&fileday="_s + shared::UrlEncodeAnsi(fileDay);
}

namespace {

// The EB14 steps of a run over result files: the failed lines are staged, an
// empty answer says the file was applied.
class Eb14Steps final : public ResultFileSteps
{
public:
    void beforeFolderCheck(core::Database& db) override { settleAppliedClaims(db); }
    QString read(core::Database&, const QString& path, const QString& name, const QString& day) override
    {
        // Replaced with each file read; stage takes its lines from here, so it has to follow the
        // read of the same file.
        m_read = readEb14File(path, name, day);
        return m_read.refusal;
    }
    void stage(core::Database& db, const QString&) override { stageFailedLines(db, m_read.failed); }
    QString scriptUrl(core::AppContext& context, const QString& workTableId, const QString& day) const override
    {
        return eb14ScriptUrl(context.install(), context.session().ClientNumber, workTableId, day);
    }
    // Both parts count: a call that failed may have an empty text as well, and that must not pass
    // for an applied file.
    bool applied(const shared::ServerAnswer& answer) const override { return answer.ok && answer.text.isEmpty(); }
    void reportFailure(core::Database& db, const QString&, const QString& name,
                       const shared::ServerAnswer& answer) override
    {
        // A call that reached nothing leaves the file in its folder: its request is open again.
        (void)shared::WriteProcessLog(
            db, name + u" 파일처리 실패 : "_s + (answer.ok ? answer.text : u"서버 응답 없음"_s), shared::LogKftcFile);
    }

private:
    Eb14Read m_read;
};

} // namespace

Eb14Run applyWaitingEb14(core::Database& db, const Eb14Hooks& hooks)
{
    Eb14Steps steps;
    return runResultFiles(db, kEb14Results, steps, {hooks.yield, hooks.busyPanel, {}, hooks.reload});
}

} // namespace velto::kftcfiles
