/*
 * Lists sent and cancellable files, sends a work file and cancels a sent one, keeping send_stat in
 * the file tables in step with the centre. sendFile sets a row to 1 before the call, to 2 once the
 * call has returned, and at the end to 5 for sent or 0 for may be sent again. A row still at 2
 * makes the next attempt ask for the result instead of sending. The calls share the session's
 * buffers, fileDate and lastResult, so an answer must be used before the next call.
 */
#include "transfer/KftcSend.h"

#include "platform/Cp949.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FileOps.h"
#include "shared/FormHelpers.h"
#include "shared/KftcFile.h"
#include "shared/ProcessLog.h"
#include "shared/ServerClock.h"
#include "shared/WorkFolders.h"
#include "transfer/Eb11KftcSummary.h"
#include "transfer/KftcBookkeeping.h"
#include "transfer/KftcCallModule.h"
#include "transfer/KftcSession.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

constexpr int kSendResultFields = 12;
constexpr int kCancellableFields = 10;
// Fields of the single answer to CP_GetResultSendFile, which sendFile reads up to index 12; the
// two widths above belong to the lists.
constexpr int kResultFields = 13;
// The count must exceed this: 100 errors leave a row plain, 101 emphasise it.
constexpr int kCentreErrorLimit = 100;

// Tells from the centre's wording that a refused file is already there. The texts must match
// exactly, otherwise sendFile sets the row back to 0; the last wording counts only for an EB12.
bool alreadySentText(const QString& name, const QString& error)
{
    return error == u"파일이 이미 송신되었습니다."_s || error == u"파일이 이미 기관송신 되었습니다."_s
           || (name.startsWith(u"EB12"_s) && error == u"분해 조립이 완료되었습니다."_s);
}

// An EB12 answer sent: its bank applications are closed, the EB11 summary
// (when marked) says so, the log and the EB11 screen follow.
void closeEb12(KftcSession& session, const QString& name, const QString& rowDate, bool mark,
               const KftcSendRefresh& refresh)
{
    core::Database& db = session.context().db();
    const core::SessionState& s = db.session();
    // Only applications still at '0' are changed, so closing the same date again alters none of
    // them. The date loses its dashes to match reg_date: "2024-03-15" becomes "20240315".
    db.ExecuteSql(u"UPDATE "_s + s.clientDatabase()
                      + u".file_ea11 SET pross_stat = '1' WHERE reg_date = ? AND pross_stat = '0'"_s,
                  {kftcUndash(rowDate)});
    // Not marked when the send was refused as already made; the summary then stays as it is.
    if (mark) {
        const QString summary =
            db.QueryValue(u"SELECT eb11chk FROM dornsystem.admin_company WHERE inx = ?"_s, {s.CompanyIndex}).toString();
        db.ExecuteSql(u"UPDATE dornsystem.admin_company SET eb11chk = ? WHERE inx = ?"_s,
                      {eb11StatusAnswered(summary), s.CompanyIndex});
    }
    (void)shared::WriteProcessLog(db, name + u" 파일 처리 완료"_s, shared::LogKftcFile);
    if (refresh.eb11)
        refresh.eb11();
}

} // namespace

std::optional<KftcListView> querySendList(KftcSession& session, bool cancellableOnly, const QString& selectedSendName)
{
    const QString from = session.fromDate;
    const QString to = session.toDate;
    session.listBuf.clear();
    session.listCount = 0;
    session.yield();
    if (cancellableOnly) {
        session.busy(u"송신취소 가능파일내역 조회 중입니다."_s);
        session.lastResult =
            session.module().CP_GetCancelFileCnf(kKftcListCode, kftcBytes(from), kftcBytes(to), kKftcListSize,
                                                 session.listCount, session.listInfo, session.listBuf);
    } else {
        session.busy(u"파일송신 결과확인내역 조회 중입니다."_s);
        session.lastResult =
            session.module().CP_GetCnfResultSendFile(kKftcListCode, kftcBytes(from), kftcBytes(to), kKftcListSize,
                                                     session.listCount, "0", session.listInfo, session.listBuf);
    }
    session.yield();
    const QString work =
        (cancellableOnly ? u"파일취소 가능 내역 조회("_s : u"파일송신 결과확인("_s) + from + u'-' + to + u')';
    if (session.lastResult != 0) {
        session.showKftcError(work);
        return std::nullopt;
    }
    // One width serves both the check and the field positions: 3 sent files need 36 fields, 3
    // cancellable ones 30.
    const int width = cancellableOnly ? kCancellableFields : kSendResultFields;
    QStringList f;
    if (!splitKftcRecords(kftcText(session.listBuf), session.listCount, width, f)) {
        session.context().messages().show(u"금결원 응답의 건수와 내용이 맞지 않습니다.\n\n작업명 : "_s + work);
        return std::nullopt;
    }
    KftcListView view;
    view.count = static_cast<std::size_t>(std::max<int>(0, session.listCount));
    if (cancellableOnly) {
        // The column sets must match the rows built below: 11 cells for cancellable files, 13 for
        // sent ones, the first cell empty in both.
        view.titles =
            u"0|파일명|파일경로|파일처리일자|파일크기|수신결과|전체건수|전체금액|정상건수|정상금액|송신시간"_s.split(
                u'|');
        view.widths = kftcNumberList(u"0,1000,0,1300,1400,1200,1000,1400,1000,1400,1800"_s);
        view.aligns = kftcNumberList(u"0,2,0,2,1,2,1,1,1,1,2"_s);
    } else {
        view.titles =
            u"|파일명|업무형태|송신결과|전체건수|전체금액|정상건수|정상금액|센터오류건수|센터오류금액|오류확인|에러메시지|송신시각"_s
                .split(u'|');
        view.widths = kftcNumberList(u"0,1000,0,900,900,1200,900,1200,1300,1300,1000,2000,1800"_s);
        view.aligns = kftcNumberList(u"0,2,0,0,1,1,1,1,1,1,2,0,2"_s);
    }
    for (int i = 0; i < session.listCount; ++i) {
        auto at = [&](int k) { return f.value(static_cast<qsizetype>(i) * width + k); };
        QStringList row{QString()};
        if (cancellableOnly) {
            row << at(0) << at(1) << fmtKftcDate(at(2)) << kftcNumber(at(3)) + u"byte"_s << sendResultText(at(4));
            for (int k = 5; k <= 8; ++k)
                row << kftcNumber(at(k));
            row << fmtKftcDate(at(9));
        } else {
            row << at(0) << at(1) << at(2);
            for (int k = 3; k <= 9; ++k)
                row << kftcNumber(at(k));
            row << at(10) << fmtKftcDate(at(11));
            // Cell 8 is field 7, the centre's error count, one place on because of the empty first
            // cell. Commas are removed because toLongLong() would read "1,234" as 0.
            const QString errors = row.value(8).remove(u',').trimmed();
            // The record number serves as the row number, because this loop skips no record.
            if (!selectedSendName.isEmpty() && selectedSendName == at(0)
                && (errors.isEmpty() ? 0 : errors.toLongLong()) > kCentreErrorLimit)
                view.emphasised.append(i);
        }
        view.rows.append(row);
    }
    return view;
}

// Sends one work file and settles its row. The returns before the busy text leave the row
// untouched; after a call, only kKftcLinkUnknown leaves it at 2, while the other outcomes set 5 or
// 0.
void sendFile(KftcSession& session, const WorkFileRow& row, const KftcSendRefresh& refresh)
{
    core::AppContext& context = session.context();
    core::Database& db = context.db();
    const core::SessionState& s = context.session();
    const platform::MessageBox messages = context.messages();
    const QString name = row.name;
    const QString kind = name.left(4);
    const QString path = platform::joinPath(shared::KftcWorkFolder(context, kind), name);
    const auto date = shared::KftcFileDate(messages, path);
    if (!date) {
        messages.show(date.error());
        return;
    }
    session.fileDate = *date;
    // The tables keep the year in the name: the work file "EB130315" dated 20240315 is the row
    // "EB13240315", so the same day of another year is another row.
    const QString yymmdd = session.fileDate.mid(2);

    // An EB13 whose second total is not "0" may go only after the EI13 of the same date stands at
    // '5'. A missing total is an empty text, so the check runs for it too.
    if (s.AgreementFilesEnabled && name.startsWith(u"EB13"_s) && row.totals.value(1).trimmed() != u"0"_s) {
        const qlonglong sent = db.QueryValue(u"SELECT COUNT(*) FROM "_s + s.clientDatabase()
                                                 + u".ei13 WHERE SUBSTRING(filename, 5) = ? AND send_stat = '5'"_s,
                                             {yymmdd})
                                   .toLongLong();
        if (sent == 0) {
            messages.show(name + u" 파일의 동의자료인 EI13"_s + yymmdd.mid(2)
                          + u" 파일이 송신되지 않았습니다.\r\n\r\n"_s + u"* EI13 파일부터 송신해야합니다."_s);
            return;
        }
    }

    session.busy(name + u" 파일송신 중입니다."_s);
    const QString table = fileTableOf(name);
    const QString dbName = kind + yymmdd;
    // A row left at 2 is a send whose answer never came: the centre may hold the
    // file, so it is asked for the file's result instead of being sent it again.
    if (sendStatOf(db, table, dbName) != 2) {
        setSendStat(db, table, dbName, 1, 0);
        const auto size = shared::FileSize(path);
        session.yield();
        session.replyBuf.clear();
        session.lastResult = session.module().CP_SendCMSFile(kftcBytes(name), size ? *size : 0, session.replyBuf);
        // Set before the result code is looked at, so that a run that ends here still leads the
        // next attempt to ask for the result.
        setSendStat(db, table, dbName, 2, 1);
        session.yield();

        if (session.lastResult != 0) {
            session.showKftcError(u"["_s + name + u"] 파일송신"_s);
            // The file may have reached the centre, so the row stays at 2 and the next attempt
            // skips the send.
            if (session.lastResult == kKftcLinkUnknown)
                return;
            // Code 8 alone is not enough here; the text must also say that the centre has the
            // file. The row then becomes 5, otherwise 0.
            const bool already = session.lastResult == 8 && alreadySentText(name, session.errText);
            if (already && name.mid(2, 2) == u"12"_s)
                closeEb12(session, name, row.date, false, refresh);
            setSendStat(db, table, dbName, already ? 5 : 0, 2);
            return;
        }

        // The centre gets some time before it is asked for the result, with yields between the
        // pauses; a row that stood at 2 is asked for at once.
        session.pause(1000);
        session.yield();
        session.pause(1000);
        session.yield();
    }
    session.listBuf.clear();
    session.lastResult = session.module().CP_GetResultSendFile(
        kKftcListCode, kftcBytes(session.fileDate), kftcBytes(name), kKftcListSize, session.listInfo, session.listBuf);
    session.yield();
    // An unknown outcome leaves the row at 2, to be asked for again. Unlike after the send, code 8
    // counts as sent here whatever its text says.
    if (session.lastResult != 0) {
        session.showKftcError(u"["_s + name + u"] 파일송신 결과"_s);
        // Another failure is the centre's word: without the file it may be sent again.
        if (session.lastResult != kKftcLinkUnknown)
            setSendStat(db, table, dbName, session.lastResult == 8 ? 5 : 0, 2);
        return;
    }
    for (int round = 0; round < 6; ++round) {
        session.yield();
        session.pause(500);
    }

    // The size is tested before the fields are read with [], which must not go past the end, up to
    // f[12].
    QStringList f = kftcText(session.listBuf).split(u'|');
    if (f.size() < kResultFields) {
        // An answer without its fields is no result: the file may be sent again.
        messages.show(u"["_s + name + u"] 파일송신 결과를 확인할 수 없습니다."_s, platform::Buttons::Ok,
                      u"파일송신 결과확인"_s);
        setSendStat(db, table, dbName, 0, 2);
        return;
    }
    // The way through CP949 and back also trims, so a message of blanks alone counts as none.
    const QString error = kftcText(kftcBytes(f[11]));
    QString text = u"파일명 : "_s + f[1] + u"\r\n송신결과 : "_s + f[3] + u"\r\n"_s;
    if (!error.isEmpty())
        text += u"에러메시지 : "_s + error + u"\r\n"_s;
    text += u"송신시간 : "_s + fmtKftcDate(f[12]);
    // The kind is taken from the file name in the answer: "EB210315" gives "21", and only for that
    // kind is f[0] shown as the remaining limit.
    if (f[1].mid(2, 2) == u"21"_s)
        text += u"\r\n잔여한도조회 : "_s + kftcNumber(f[0]);
    if (f[1].mid(2, 2) == u"12"_s)
        closeEb12(session, name, row.date, true, refresh);
    messages.show(text, platform::Buttons::Ok, u"파일송신 결과확인"_s);
    // "Y" in field 10 opens the row for another send. This is written before the callbacks below,
    // so a screen that reads the table again finds the settled value.
    setSendStat(db, table, dbName, f[10] == u"Y"_s ? 0 : 5, 2);
    if (f[1].startsWith(u"EB13"_s) && refresh.eb13)
        refresh.eb13();
    if (f[1].startsWith(u"EI13"_s) && refresh.ei13)
        refresh.ei13();
}

// Gives the day ten days before the file's own date, as yymmdd. The name holds only month and day,
// so the year comes from the processing date, and a day later in the year than that date belongs
// to the year before. "EB131228" processed on 20250103: 1228 is greater than 103, so the date is
// 2024-12-28 and the result "241218".
QString cancelWindowStart(const QString& name, const QString& processingDate, const QDate& serverDate)
{
    // Cutting to 8 characters drops a time after the date; the server's date serves only when no
    // valid date is left.
    QDate base = QDate::fromString(kftcUndash(processingDate).left(8), u"yyyyMMdd"_s);
    if (!base.isValid())
        base = serverDate;
    const int month = name.mid(4, 2).toInt();
    const int day = name.mid(6, 2).toInt();
    int year = base.year();
    if (month * 100 + day > base.month() * 100 + base.day())
        --year;
    const QDate own(year, month, day);
    // A name without month and day, or 0229 in a year without that day, gives the empty text, and
    // cancelSentFile then changes no row.
    if (!own.isValid())
        return {};
    return own.addDays(-10).toString(u"yyMMdd"_s);
}

// Cancels at the centre first and reopens the row only after that succeeded, so a declined
// question or a failed call leaves the table as it is.
void cancelSentFile(KftcSession& session, const QString& name, const QString& dateColumn)
{
    core::AppContext& context = session.context();
    core::Database& db = context.db();
    const platform::MessageBox messages = context.messages();
    session.fileDate = kftcUndash(dateColumn);
    const QString table = fileTableOf(name);
    if (!messages.ask(name + u" 파일을 송신취소 하시겠습니까?"_s))
        return;
    session.busy(name + u" 파일송신취소 중입니다."_s);
    session.yield();
    session.replyBuf.clear();
    session.lastResult = session.module().CP_CancelSendFile(kKftcListCode, kftcBytes(session.fileDate), kftcBytes(name),
                                                            session.replyBuf);
    session.yield();
    if (session.lastResult != 0) {
        session.showKftcError(u"["_s + name + u"] 파일 송신 취소"_s);
        return;
    }
    messages.show(u"["_s + name + u"] 파일 송신 취소완료"_s, platform::Buttons::Ok, u"파일 송신 취소확인"_s);
    if (table != u"ea13"_s && table != u"ea21"_s && table != u"ei13"_s)
        return; // an EB12 has no file table
    shared::ServerNow(db);
    const QString start = cancelWindowStart(name, session.fileDate, shared::lastServerTime(db.session()).date());
    if (start.isEmpty())
        return;
    // Position 7 of the stored name is the month and day, position 5 the date with its year. For
    // "EB131228" and the start "241218", the row "EB13241228" is reopened, while "EB13231228" of
    // the year before is not. Comparing as text works because both sides are six digits.
    db.ExecuteSql(u"UPDATE "_s + db.session().clientDatabase() + u'.' + table
                      + u" SET send_stat = '0' WHERE send_stat = '5' AND SUBSTRING(filename, 7) = ? "_s
                        u"AND SUBSTRING(filename, 5) > ?"_s,
                  {name.mid(4), start});
}

} // namespace velto::transfer
