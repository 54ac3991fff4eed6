/*
 * Checks EB22 result files against the requests they answer, stages their lines for a server
 * script and writes the request's figures once the script reports success. applyWaitingEb22 hands
 * one Eb22Steps object to runResultFiles, which works through the files with it. Its read step
 * builds the expectation from the database and keeps the parsed file in m_read. The stage and
 * recordApplied steps work from that same state, so they must follow the read of their own file.
 */
#include "kftcfiles/withdrawal/Eb22Apply.h"

#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/JsonBatch.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "core/Text.h"
#include "shared/ByteString.h"
#include "shared/FileOps.h"
#include "shared/KftcFile.h"
#include "shared/ProcessLog.h"
#include "shared/ServerScript.h"
#include "shared/WorkTables.h"
#include "kftcfiles/ResultRun.h"
#include "kftcfiles/steps/ApplySteps.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

const QString kInvalidFile = u"잘못된 승인의뢰(EB22)파일 입니다.(처리불가능)"_s;

QString field(QByteArrayView record, int start, int length)
{
    return core::trimSpaces(shared::FieldOf(record, start, length));
}

// Zero-padded digits pass, so "00000012" gives 12. Blank text fails, and "-5" is refused although
// value has by then been set to -5, so callers must go by the answer.
bool wholeNumber(const QString& text, qint64& value)
{
    bool numeric = false;
    value = text.toLongLong(&numeric);
    return numeric && value >= 0;
}

// The trailer's count is later held against ea21.total_cnt, the sequence numbers and amounts
// against the file_ea21 rows of the same date. For "261130" the request is the row named
// "EB21261130".
Eb22Expect expectationOf(core::Database& db, const QString& name, const QString& yymmdd)
{
    const core::SessionState& s = db.session();
    const QString clientDb = s.clientDatabase();
    Eb22Expect e;
    e.name = name;
    e.yymmdd = yymmdd;
    e.orgCode = s.OrgCode;
    e.totalCount = db.QueryValue(u"SELECT total_cnt FROM "_s + clientDb + u".ea21 WHERE filename = ?"_s,
                                 {QString(u"EB21"_s + yymmdd)})
                       .toLongLong();
    core::Recordset rs;
    db.OpenRecordset(u"SELECT seq_num, amount FROM "_s + clientDb + u".file_ea21 WHERE reg_date = ?"_s, {yymmdd}, rs);
    for (; !rs.EOF_(); rs.MoveNext())
        e.requested.insert(rs.value(0).toLongLong(), rs.value(1).toLongLong());
    return e;
}

} // namespace

bool isNoFeeCode(const QString& code)
{
    // The match is exact, so a code absent from this list, a blank one included, counts as bearing
    // a fee.
    static const QStringList codes = {u"A012"_s, u"0011"_s, u"0096"_s, u"0061"_s, u"0062"_s, u"0068"_s, u"0075"_s,
                                      u"0081"_s, u"0087"_s, u"0088"_s, u"0089"_s, u"0090"_s, u"0098"_s, u"9999"_s};
    return codes.contains(code);
}

Eb22Read readEb22Records(const QByteArray& bytes, const Eb22Expect& expect)
{
    Eb22Read read;
    // Lines and counters gathered before the fault are dropped, so a caller that gets a refusal
    // never sees half a file.
    const auto refuse = [&read](const QString& text) {
        read.refusal = text;
        read.lines.clear();
        read.failedLines = read.feeLines = 0;
        read.failureAmount = 0;
        return read;
    };
    // Eb22Steps::read passes empty bytes for a file it could not open, so that case ends here too.
    // The length must be whole records: 450 bytes are three, while 452 are refused.
    if (bytes.isEmpty() || bytes.size() % kEb22RecordLength != 0)
        return refuse(kInvalidFile);
    const qsizetype records = bytes.size() / kEb22RecordLength;
    QSet<qint64> seen;
    for (qsizetype i = 0; i < records; ++i) {
        const QByteArrayView record = QByteArrayView(bytes).sliced(i * kEb22RecordLength, kEb22RecordLength);
        const char kind = record.front();
        // Both sides must agree: a first record other than "H" is refused, and so is an "H"
        // further down.
        if ((i == 0) != (kind == 'H'))
            return refuse(kInvalidFile);
        if (kind == 'H') {
            if (!sameResultFileName(field(record, 20, 8), expect.name))
                return refuse(u"승인의뢰(EB22) 헤더의 파일명이 다른 파일 입니다.(처리불가능)"_s);
            if (field(record, 28, 6) != expect.yymmdd)
                return refuse(u"승인의뢰(EB22) 헤더의 일자가 다른 파일 입니다.(처리불가능)"_s);
            if (field(record, 10, 10) != expect.orgCode)
                return refuse(kInvalidFile);
        } else if (kind == 'R') {
            Eb22Line line;
            // wholeNumber fills line.seq before the two lookups use it, so the order of these
            // conditions matters. A number met twice or absent from the request refuses the whole
            // file.
            if (!wholeNumber(field(record, 2, 8), line.seq) || !wholeNumber(field(record, 43, 13), line.amount)
                || seen.contains(line.seq) || !expect.requested.contains(line.seq))
                return refuse(kInvalidFile);
            seen.insert(line.seq);
            line.result = field(record, 69, 1);
            line.code = field(record, 70, 4);
            if (line.result == u"N") {
                ++read.failedLines;
                if (!isNoFeeCode(line.code))
                    ++read.feeLines;
                read.failureAmount += line.amount;
            } else if (line.result == u"P") {
                // A partial line names what was withdrawn; the rest of the request failed.
                const qint64 requested = expect.requested.value(line.seq);
                // This also keeps the sum below from shrinking. With 50,000 requested and 30,000
                // withdrawn, 20,000 is added to failureAmount; failedLines stays as it is, so
                // recordApplied counts a partial line among the withdrawn ones.
                if (line.amount > requested)
                    return refuse(kInvalidFile);
                read.failureAmount += requested - line.amount;
            }
            read.lines.append(line);
        } else if (kind == 'T') {
            qint64 count = 0;
            // The trailer must be the last record, so a file with three data records has it at
            // index 4. Its count has to match both the lines read and total_cnt, which catches a
            // file cut short or mixed up with another request.
            if (i != records - 1 || !wholeNumber(field(record, 28, 8), count) || count != read.lines.size()
                || count != expect.totalCount)
                return refuse(kInvalidFile);
            return read;
        } else {
            return refuse(kInvalidFile);
        }
    }
    return refuse(kInvalidFile); // no trailer
}

int stageResultLines(core::Database& db, const QList<Eb22Line>& lines)
{
    const QString clientDb = db.session().clientDatabase();
    if (clientDb.isEmpty() || lines.isEmpty())
        return 0;
    const QString head =
        u"INSERT INTO "_s + clientDb + u".file_ea21_run (seq_num, result, result_code, div_amount) VALUES "_s;
    // One commit for the file's lines: the script reads them all or none.
    core::Transaction unit(db);
    int statements = 0;
    // 12,000 lines go out as blocks of 5,000, 5,000 and 2,000, so the answer is 3.
    for (qsizetype from = 0; from < lines.size(); from += kEb22StagingBlock) {
        QList<core::SqlValues> rows;
        rows.reserve(std::min<qsizetype>(kEb22StagingBlock, lines.size() - from));
        for (qsizetype i = from; i < std::min<qsizetype>(from + kEb22StagingBlock, lines.size()); ++i) {
            const Eb22Line& l = lines[i];
            // Only a partial line stages its withdrawn amount; the others carry 0 whatever amount
            // the file names.
            rows.append({l.seq, l.result, l.code, l.result == u"P" ? l.amount : 0});
        }
        core::ExecuteJsonBatch(db, head, u"(?, ?, ?, ?)"_s, rows);
        ++statements;
    }
    unit.commit();
    return statements;
}

QString eb22ScriptUrl(const platform::InstallSettings& install, const QString& clientNumber, const QString& workTableId,
                      const QString& yymmdd)
{
    // The script gets the date in both forms: "261130" as fileday and "26-11-30" as saveday.
    const QString saveday = yymmdd.left(2) + u'-' + yymmdd.mid(2, 2) + u'-' + yymmdd.mid(4, 2);
    return install.webBase + u"/dornkelt/cs_load/updatevlx9_EBver_upg1.php?loginuserid="_s
           + shared::UrlEncodeAnsi(u"kelt_"_s + clientNumber) + u"&dboldid="_s + shared::UrlEncodeAnsi(workTableId)
           + u"&fileday="_s + shared::UrlEncodeAnsi(yymmdd) + u"&saveday="_s + shared::UrlEncodeAnsi(saveday);
}

bool eb22Applied(bool ok, const QString& text)
{
    // Only blanks around the answer are forgiven; a line break after it is no success.
    return ok && core::trimSpaces(text) == u"처리완료";
}

core::Result<QStringList> checkEb22Folder(core::Database& db, const shared::YieldTurn& yield)
{
    return checkResultFolder(db, kEb22Results, yield);
}

namespace {

// The EB22 steps of a run over result files: the file is checked against its
// request's lines, every line is staged, "처리완료" says the file was applied
// and the request then gets its figures.
class Eb22Steps final : public ResultFileSteps
{
public:
    void beforeFiles(core::Database& db) override { ensureApplySteps(db); }
    QString read(core::Database& db, const QString& path, const QString& name, const QString& day) override
    {
        // A file that does not open reads as empty bytes, which readEb22Records refuses. m_read is
        // replaced whole, so nothing of the previous file reaches the later steps.
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        m_read = readEb22Records(bytes, expectationOf(db, name, day));
        return m_read.refusal;
    }
    void stage(core::Database& db, const QString& day) override
    {
        // The request's lines lose the results of an earlier file of the day.
        db.ExecuteSql(u"UPDATE "_s + db.session().clientDatabase()
                          + u".file_ea21 SET result = '', result_code = '' WHERE reg_date = ?"_s,
                      {day});
        stageResultLines(db, m_read.lines);
    }
    QString scriptUrl(core::AppContext& context, const QString& workTableId, const QString& day) const override
    {
        return eb22ScriptUrl(context.install(), context.session().ClientNumber, workTableId, day);
    }
    bool applied(const shared::ServerAnswer& answer) const override { return eb22Applied(answer.ok, answer.text); }
    void recordApplied(core::Database& db, const QString& requestName) override
    {
        // The commission columns are multiplied in place, so this may run only once per applied
        // request. With total_cnt 10, two failed lines and ok_commission 100, the column becomes
        // 800; a second run would multiply the 800 again. failedLines sets the withdrawn count,
        // while feeLines, which leaves out the codes without a fee, sets the failure fee.
        db.ExecuteSql(u"UPDATE "_s + db.session().clientDatabase()
                          + u".ea21 SET rtnok_money = total_money - ?, rtnfalse_money = ?, pross_stat = '1', "
                            u"ok_commission = ok_commission * (total_cnt - ?), "
                            u"false_commission = false_commission * ? WHERE filename = ?"_s,
                      {m_read.failureAmount, m_read.failureAmount, m_read.failedLines, m_read.feeLines, requestName});
    }
    void reportFailure(core::Database& db, const QString& path, const QString& name,
                       const shared::ServerAnswer& answer) override
    {
        db.context().messages().show(u"["_s + path
                                         + u"] 처리중 오류\r\n이 오류메세지를 종료하지 마시고 도른CMS(1600-0000)로 "
                                           u"문의주시기 바랍니다."_s,
                                     platform::Buttons::Ok, u"["_s + path + u"] 파일처리 실패"_s);
        (void)shared::WriteProcessLog(db, name + u" 파일처리 실패 : "_s + (answer.ok ? answer.text : answer.error),
                                      shared::LogCollectionResult);
    }

private:
    Eb22Read m_read;
};

} // namespace

Eb22Run applyWaitingEb22(core::Database& db, const Eb22Hooks& hooks)
{
    Eb22Steps steps;
    return runResultFiles(db, kEb22Results, steps, hooks);
}

} // namespace velto::kftcfiles
