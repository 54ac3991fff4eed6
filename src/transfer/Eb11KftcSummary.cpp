/*
 * Condenses the state of an EB11 file at KFTC into one short line. The check lists the received
 * files from the lookup date to tomorrow, takes the first EB11 entry in state 08 or 06, and lets
 * mark() choose its symbol from the database and the centre's EB12 result. Module calls share the
 * session's buffers and lastResult, so each result is read before the next call. An unreadable
 * list leaves as a CheckError, which the entry function turns into a box and a fixed text.
 */
#include "transfer/Eb11KftcSummary.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/ServerClock.h"
#include "transfer/KftcSession.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

// Fields per list record: field n of record k is at kRecvFields * k + n, so the state of the
// second record (k = 1, n = 4) is at 14.
constexpr int kRecvFields = 10;

// A check that cannot go on: its description in a box, "확인중오류".
struct CheckError
{
    QString description;
};

QString mark(KftcSession& session, const QString& name, const QString& state, const QString& date)
{
    core::Database& db = session.context().db();
    if (state == u"06"_s)
        return u"×"_s;
    // Lines of the file's date that still wait for their answer.
    core::Recordset rs;
    // SUM over no rows is NULL; COALESCE makes it 0, so a date without lines counts as nothing
    // waiting.
    db.OpenRecordset(u"SELECT COALESCE(SUM(pross_stat = '0'), 0), COALESCE(SUM(pross_stat = '1'), 0) FROM "_s
                         + db.session().clientDatabase() + u".file_ea11 WHERE reg_date = ?"_s,
                     {date}, rs);
    const qlonglong waiting = rs.EOF_() ? 0 : rs.number(0);
    rs.close();
    QString out = waiting > 0 ? u"◎"_s : u"○"_s;

    session.fileDate = date;
    session.listBuf.clear();
    QString eb12 = name;
    // The answer file is looked up under the same name with the other prefix: EB110315 becomes
    // EB120315.
    eb12.replace(u"EB11"_s, u"EB12"_s);
    session.lastResult = session.module().CP_GetResultSendFile(kKftcListCode, date.toLatin1(), kftcBytes(eb12),
                                                               kKftcListSize, session.listInfo, session.listBuf);
    session.yield();
    // Success alone does not give ●: the fourth field of the reply must read 완료, else the mark
    // found from the database stays.
    if (session.lastResult == 0) {
        if (kftcText(session.listBuf).split(u'|').value(3) == u"완료"_s)
            out = u"●"_s;
    } else if (session.lastResult == 8) {
        out = u"●"_s;
    } else {
        out = u"△"_s;
    }
    return out;
}

QString check(KftcSession& session, const Eb11CheckSplash& splash)
{
    core::AppContext& context = session.context();
    const bool open = session.open();
    session.yield();
    if (splash.show)
        splash.show(kEb11CheckSplashText);
    session.yield();
    if (!open) {
        session.fetchLastError();
        return u"초기화실패"_s;
    }

    session.fromDate = shared::ResultLookupDate(context.db()).toString(u"yyyyMMdd"_s);
    session.toDate = context.clock().pcToday().addDays(1).toString(u"yyyyMMdd"_s);
    session.listBuf.clear();
    session.listCount = 0;
    session.lastResult = session.module().CP_GetRecvFileContents(kKftcListCode, session.fromDate.toLatin1(),
                                                                 session.toDate.toLatin1(), 'A', kKftcListSize,
                                                                 session.listCount, session.listInfo, session.listBuf);
    session.yield();
    if (session.lastResult != 0)
        return u"확인실패"_s;
    if (session.listCount < 1)
        return u"대상없음"_s;

    QStringList f;
    // The records are copied into f here, because mark() clears and refills listBuf for its own
    // call.
    if (!splitKftcRecords(kftcText(session.listBuf), session.listCount, kRecvFields, f))
        throw CheckError{u"첨자 사용이 잘못되었습니다."_s};
    // The first entry that passes the filter returns, so mark() runs at most once and later EB11
    // entries are not looked at.
    for (int k = 0; k < session.listCount; ++k) {
        const QString name = f[kRecvFields * k];
        const QString state = f[kRecvFields * k + 4];
        if (!name.startsWith(u"EB11"_s) || (state != u"08"_s && state != u"06"_s))
            continue;
        bool number = false;
        const qlonglong total = f[kRecvFields * k + 5].trimmed().toLongLong(&number);
        if (!number)
            throw CheckError{u"형식이 일치하지 않습니다."_s};
        if (total <= 0)
            return name + u" √[0]"_s;
        // The date without hyphens, 2024-03-15 as 20240315, serves both the reg_date query and the
        // module call.
        const QString date = fmtKftcDate(f[kRecvFields * k + 2]).left(10).remove(u'-');
        // With 1234 records and lines still waiting this can read "EB110315 ◎[1,234]"; the English
        // locale sets the commas whatever the PC's own.
        return name + u' ' + mark(session, name, state, date) + u'[' + QLocale(QLocale::English).toString(total) + u']';
    }
    return {};
}

} // namespace

QString EB11KFTCCheck(KftcSession& session, const Eb11CheckSplash& splash)
{
    if (session.context().session().TransferMode.trimmed().toInt() != core::TransferModes::DirectKftc.toInt())
        return {};
    QString result;
    try {
        result = check(session, splash);
    } catch (const CheckError& e) {
        if (splash.close)
            splash.close();
        session.context().messages().show(e.description, platform::Buttons::Ok, u"확인"_s);
        return u"확인중오류"_s;
    }
    if (splash.close)
        splash.close();
    return result;
}

QString eb11StatusAnswered(const QString& status)
{
    // Nine characters are the eight of the name and the space: "EB110315 ◎[1,234]" becomes
    // "EB110315 ●[1,234]". The status must be a line with a bracket, not one of the plain texts
    // such as 대상없음.
    return status.left(9) + u"●["_s + status.mid(status.lastIndexOf(u'[') + 1);
}

} // namespace velto::transfer
