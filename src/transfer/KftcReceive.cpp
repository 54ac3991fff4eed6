/*
 * Lists the files the centre holds for the session's period, receives them, fetches one again and
 * shows the deposit figures of an EB22. The calls share one path: show the busy text, call the
 * module between yields, keep its code in session.lastResult and, when that is not 0, show the
 * error before using an answer. The buffers and fileDate in the session are overwritten by the
 * next call. An expired EB11 goes on from the work folder to the archive of its year and then to
 * the caller's export.
 */
#include "transfer/KftcReceive.h"

#include "platform/Cp949.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "shared/FileOps.h"
#include "shared/WorkFolders.h"
#include "transfer/KftcCallModule.h"
#include "transfer/KftcSession.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

// Both receivable lists use records of this width; the completeness check and the field positions
// in queryRecvList rest on it.
constexpr int kRecvFields = 10;

// Copies the work copy into the archive (through a temporary name, replacing
// an older copy of the same year) and only then deletes the work copy.
bool archiveExpired(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    // A failure here returns with the work copy still in place, and an older archive copy survives
    // because only commit() replaces it.
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit())
        return false;
    // Closed first, because Windows normally refuses to delete a file that is still open.
    in.close();
    return QFile::remove(from);
}

} // namespace

QString recvStatusText(const QString& code)
{
    if (code == u"06"_s)
        return u"미수신"_s;
    if (code == u"08"_s)
        return u"수신완료"_s;
    if (code == u"09"_s)
        return u"기간만료파일"_s;
    // An unknown code stays readable in the cell. The comparisons are exact, so "6" ends here as
    // well.
    return u"["_s + code + u"] : 알수없는 상태값입니다. 도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
}

QString expiredEb11Folder(const core::SessionState& session, const QString& processingDate)
{
    // The date comes from the link: only its year's digits become a folder.
    const QString year = processingDate.left(4);
    // "20240315" gives the folder "2024"; a text such as "../2" does not match and gives an empty
    // path, on which receiveFiles archives nothing.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(u"[0-9]{4}"_s));
    if (!digits.match(year).hasMatch())
        return QString();
    return platform::joinPath(shared::kftcArchiveFolder(session, u"EB11"_s), u"ExpiredEB11"_s, year);
}

// The ordinary and the reverse list have records of the same shape, so one loop builds the rows;
// the modes differ in the call, the column titles and the EB11 filter. Nothing comes back after a
// failed call or an answer too short for its count, and the user has then already been told.
std::optional<KftcListView> queryRecvList(KftcSession& session, RecvMode mode)
{
    const QString from = session.fromDate;
    const QString to = session.toDate;
    session.listBuf.clear();
    std::int16_t count = 0;
    QString work;
    session.yield();
    if (mode == RecvMode::Reverse) {
        session.busy(u"역수신 파일 가능내역 조회 중입니다."_s);
        // Only the reverse query leaves its count in the session; the ordinary one counts into the
        // local variable and does not touch session.listCount.
        session.listCount = 0;
        session.lastResult =
            session.module().CP_GetReverseRecvFileCnf(kKftcListCode, kftcBytes(from), kftcBytes(to), kKftcListSize,
                                                      session.listCount, session.listInfo, session.listBuf);
        count = session.listCount;
        work = u"역수신 파일 가능내역 조회("_s + from + u'-' + to + u')';
    } else {
        session.busy(u"파일 수신 가능내역 조회 중입니다."_s);
        // The module takes the mode as one letter; All is what remains when neither of the other
        // two applies.
        const char kind = mode == RecvMode::NotReceived ? 'M' : mode == RecvMode::ExpiredEb11 ? 'E' : 'A';
        session.lastResult =
            session.module().CP_GetRecvFileContents(kKftcListCode, kftcBytes(from), kftcBytes(to), kind, kKftcListSize,
                                                    count, session.listInfo, session.listBuf);
        work = u"파일수신가능내역 조회("_s + from + u'-' + to + u')';
    }
    session.yield();
    if (session.lastResult != 0) {
        session.showKftcError(work);
        return std::nullopt;
    }
    QStringList f;
    // This must stand before the loop: a count of 3 needs at least 30 fields, and a negative count
    // is refused here too.
    if (!splitKftcRecords(kftcText(session.listBuf), count, kRecvFields, f)) {
        session.context().messages().show(u"금결원 응답의 건수와 내용이 맞지 않습니다.\n\n작업명 : "_s + work);
        return std::nullopt;
    }
    KftcListView view;
    view.count = static_cast<std::size_t>(std::max<int>(0, count));
    if (mode == RecvMode::Reverse) {
        // Titles, widths, alignments and the cells of a row must agree in number and order: 11
        // columns, the first an empty one with no field of its own, so field k stands in column k
        // + 1.
        view.titles =
            u"|파일명|파일경로|파일처리일자|파일크기|수신결과|전체건수|전체금액|정상건수|정상금액|송신시간"_s.split(
                u'|');
        view.widths = kftcNumberList(u"300,1300,0,1300,1300,1200,900,1200,900,1200,1800"_s);
    } else {
        view.titles =
            u"|파일명|파일경로|파일처리일자|파일크기|수신결과|전체건수|전체금액|부분출금건수|부분출금금액|수신완료시각"_s
                .split(u'|');
        view.widths = kftcNumberList(u"300,1300,0,1300,1300,1200,900,1200,1300,1300,1800"_s);
    }
    view.aligns = kftcNumberList(u"0,2,0,2,1,2,1,1,1,1,2"_s);
    for (int i = 0; i < count; ++i) {
        // Field k of record i: the status (k = 4) of record 2 is field 24.
        auto at = [&](int k) { return f.value(static_cast<qsizetype>(i) * kRecvFields + k); };
        // An EB11 with the total "0" is left out, while one with an empty total stays; the second
        // test is needed because toLongLong() reads an empty text as 0 too.
        if (mode != RecvMode::Reverse && at(0).startsWith(u"EB11"_s) && at(5).trimmed().toLongLong() == 0
            && !at(5).trimmed().isEmpty())
            continue;
        QStringList row{
            QString(), at(0), at(1), fmtKftcDate(at(2)), kftcNumber(at(3)) + u"byte"_s, recvStatusText(at(4))};
        for (int k = 5; k <= 8; ++k)
            row << kftcNumber(at(k));
        row << fmtKftcDate(at(9));
        view.rows.append(row);
    }
    return view;
}

// A file that fails does not stop the others: its error is shown and the loop goes on with the
// next one.
void receiveFiles(KftcSession& session, RecvMode mode, const QList<RecvTarget>& ticked, const Eb11Export& exportEb11)
{
    core::AppContext& context = session.context();
    const platform::MessageBox messages = context.messages();
    double expiredSize = 0;
    for (const RecvTarget& t : ticked) {
        session.fileDate = kftcUndash(t.dateColumn);
        session.replyBuf.clear();
        if (mode == RecvMode::All || mode == RecvMode::NotReceived) {
            session.busy(t.name + u" 파일수신 중입니다."_s);
            double size = 0;
            session.yield();
            session.lastResult =
                session.module().CP_GetCMSFile(kftcBytes(t.name), kftcBytes(session.fileDate), size, session.replyBuf);
            session.yield();
            if (session.lastResult != 0)
                session.showKftcError(u"["_s + t.name + u"] 파일수신"_s);
        } else if (mode == RecvMode::ExpiredEb11) {
            session.busy(t.name + u" 기간 만료된 파일수신 중입니다."_s);
            session.yield();
            session.lastResult = session.module().CP_GetExpiredCMSFile(kftcBytes(t.name), kftcBytes(session.fileDate),
                                                                       expiredSize, session.replyBuf);
            session.yield();
            if (session.lastResult != 0) {
                session.showKftcError(u"["_s + t.name + u"] 기간 만료된 파일수신"_s);
                continue;
            }
            // The month and day after the kind: "EB110315" gives "0315".
            const QString mmdd = t.name.mid(4);
            const QString folder = expiredEb11Folder(context.session(), session.fileDate);
            // The file has been received at this point; only archiving and export are skipped. The
            // name is checked here because the paths below are built from it.
            if (folder.isEmpty() || !t.name.startsWith(u"EB11"_s) || !isKftcWorkFileName(t.name.toLatin1())) {
                messages.show(u"["_s + t.name + u"] 기간 만료된 파일을 보관하지 못했습니다."_s);
                continue;
            }
            const QString work = shared::findEntry(shared::KftcWorkFolder(context, u"EB11"_s), u"EB11"_s + mmdd);
            const QString archived = platform::joinPath(folder, u"EB11"_s + mmdd);
            // Without a work copy there is nothing to move, and the export still runs on the
            // archived path.
            if (QFileInfo(work).isFile()) {
                const auto made = shared::MakeFolderIfMissing(folder);
                if (!made || !archiveExpired(work, archived)) {
                    messages.show(u"["_s + t.name + u"] 기간 만료된 파일을 보관하지 못했습니다."_s);
                    // Skips the export, which would otherwise read an archive copy that was not
                    // written by this run.
                    continue;
                }
            }
            // A missing callback counts as a failed export; it is tested first because calling an
            // empty std::function throws.
            if (!exportEb11 || !exportEb11(archived, t.name))
                messages.show(u"["_s + t.name + u"] Excel파일 생성이 중단 또는 실패했습니다. 다시 시도해주십시오."_s,
                              platform::Buttons::Ok, platform::MessageBox::programTitle());
        }
    }
}

void reverseReceive(KftcSession& session, const RecvTarget& target)
{
    session.fileDate = kftcUndash(target.dateColumn);
    session.busy(target.name + u" 역수신 파일수신 중입니다."_s);
    double size = 0;
    session.replyBuf.clear();
    session.yield();
    session.lastResult = session.module().CP_GetReverseRecvFile(kftcBytes(target.name), kftcBytes(session.fileDate),
                                                                size, session.replyBuf);
    session.yield();
    if (session.lastResult != 0) {
        session.showKftcError(u"["_s + target.name + u"] 역수신 파일 수신"_s);
        // Keeps the completion message from following the error box.
        return;
    }
    session.context().messages().show(u"["_s + target.name + u"] 역수신 파일 수신 완료"_s);
}

void depositNotice(KftcSession& session, const QString& name)
{
    const platform::MessageBox messages = session.context().messages();
    const QString trimmed = name.trimmed();
    // A blank name ends without a message, and a name of another kind with one; both happen before
    // the module is called, so session.lastResult keeps its value.
    if (trimmed.isEmpty())
        return;
    if (!trimmed.startsWith(u"EB22"_s)) {
        messages.show(u"["_s + name + u"] 는 출금이체 입금 통지서 내역조회에 적합한 파일이 아닙니다."_s);
        return;
    }
    session.busy(name + u" 출금이체 입금 통지서 내역 조회 중입니다."_s);
    // The answer goes into local buffers, which start zeroed, so the list and reply buffers of the
    // session keep their content.
    KftcReplyBuffer bank, date, billed, withdrawn, fee, net;
    std::int32_t billedCount = 0;
    std::int32_t withdrawnCount = 0;
    session.yield();
    session.lastResult = session.module().CP_ReceiptInfoReq(kftcBytes(name), bank, date, billedCount, billed,
                                                            withdrawnCount, withdrawn, fee, net);
    session.yield();
    if (session.lastResult != 0) {
        session.showKftcError(u"["_s + name + u"] 출금이체 입금 통지서 내역조회"_s);
        return;
    }
    // The two counts arrive as integers, the amounts as text in buffers, which is why only the
    // amounts pass through kftcText and kftcNumber.
    const QStringList lines{
        u"파일명 : "_s + name,
        u"은행명 : "_s + kftcText(bank),
        u"입금예정일 : "_s + fmtKftcDate(kftcText(date)),
        u"청구건수 : "_s + QString::number(billedCount),
        u"청구금액 : "_s + kftcNumber(kftcText(billed)),
        u"출금건수 : "_s + QString::number(withdrawnCount),
        u"출금금액 : "_s + kftcNumber(kftcText(withdrawn)),
        u"출금 은행수수료 : "_s + kftcNumber(kftcText(fee)),
        u"실입금액 : "_s + kftcNumber(kftcText(net)),
    };
    messages.show(lines.join(u"\r\n"_s), platform::Buttons::Ok, u"출금이체 입금 통지서 내역조회"_s);
}

} // namespace velto::transfer
