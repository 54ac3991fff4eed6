/*
 * Works out the texts of the EB11 panel for the session's client. RefreshEb11Summary chooses a
 * path by transfer mode: the direct one may ask KFTC, stores the answer and reads it back, while
 * the relay one takes both figures from a single status table. Both fill the same Eb11Summary.
 */
#include "mainwin/Eb11Status.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

const QString kNothing = u"대상없음"_s;

// "EB11" + the last four characters of the newest date, and its row count.
QString newestGroup(core::Database& db, const QString& sql, const core::SqlValues& values)
{
    core::Recordset rs;
    db.OpenRecordset(sql, values, rs);
    if (rs.EOF_())
        return kNothing;
    // The query must select the date first and the count second. Date 20240531 with 12 rows gives
    // "EB110531 [12]".
    return u"EB11"_s + rs.text(0).right(4) + u" ["_s + QString::number(rs.number(1)) + u']';
}

QString statusToolTip()
{
    return QStringList{u"미수신 : [×], "_s,   u"수신완료 : [○], "_s, u"적용완료 : [◎], "_s, u"처리완료 : [●], "_s,
                       u"송신실패 : [△], "_s, u"기간만료 : [□], "_s, u"확인불가 : [※]"_s}
        .join(u"\r\n"_s);
}

void kftcRows(core::Database& db, bool askKftc, Eb11KftcCheck& check, Eb11Summary& out)
{
    const core::SessionState& s = db.session();
    const QVariant company = QVariant::fromValue<qlonglong>(s.CompanyIndex);
    out.label = u"금 결 원"_s;
    // The order matters: with askKftc false the question is never put to the user.
    if (askKftc
        && db.context().messages().ask(u"금결원(KFTC)의 정보를 상세조회 하시겠습니까?"_s, u"EB11 최근내역 조회"_s)) {
        const QString status = check.check();
        // Whatever the check answers is stored, a failure word included, and replaces the earlier
        // status.
        db.ExecuteSql(u"UPDATE dornsystem.admin_company SET eb11chk = ? WHERE inx = ?"_s, {status, company});
    }
    // Read in either case, so a refresh without a new check shows the last stored status.
    const QVariant stored = db.QueryValue(u"SELECT eb11chk FROM dornsystem.admin_company WHERE inx = ?"_s, {company});
    const QString status = stored.toString();
    if (!stored.isNull() && !status.trimmed().isEmpty()) {
        out.pending = status;
        out.pendingMarked = eb11StatusNeedsAttention(status);
    } else {
        out.pending = kNothing;
    }
    out.pendingToolTip = statusToolTip();

    const QString clientDb = s.clientDatabase();
    // The table name is built from the client database, so without one there is nothing to query.
    out.latest = clientDb.isEmpty()
                     ? kNothing
                     : newestGroup(db,
                                   u"SELECT reg_date, COUNT(*) FROM "_s + clientDb
                                       + u".file_ea11 GROUP BY reg_date ORDER BY reg_date DESC LIMIT 1"_s,
                                   {});
}

void relayRows(core::Database& db, Eb11Summary& out)
{
    const QVariant company = QVariant::fromValue<qlonglong>(db.session().CompanyIndex);
    out.label = u"효    성"_s;
    // Counts only rows with status '2' or result 'W', while the latest figure below counts all
    // rows of the company; the two may therefore name different dates.
    out.pending = newestGroup(db,
                              u"SELECT asc_reg_date, COUNT(*) FROM ravo.acnt_status_check WHERE asc_cominx = ?"
                              u" AND (asc_pross_status = '2' OR asc_result = 'W')"
                              u" GROUP BY asc_reg_date ORDER BY asc_reg_date DESC LIMIT 1"_s,
                              {company});
    out.latest = newestGroup(db,
                             u"SELECT asc_reg_date, COUNT(*) FROM ravo.acnt_status_check WHERE asc_cominx = ?"
                             u" GROUP BY asc_reg_date ORDER BY asc_reg_date DESC LIMIT 1"_s,
                             {company});
}

} // namespace

QString UnavailableEb11KftcCheck::check()
{
    // Holds none of the marks, so the panel does not highlight it.
    return u"초기화실패"_s;
}

QString Eb11InitialPending()
{
    return u"해당없음"_s;
}

QString Eb11InitialLatest()
{
    return u"EB110102 [0]"_s;
}

bool eb11StatusNeedsAttention(const QString& status)
{
    // The other marks of the tooltip, ●, □ and ※, do not count.
    for (const QChar mark : {u'△', u'◎', u'○', u'×'}) {
        if (status.contains(mark))
            return true;
    }
    return false;
}

Eb11Summary RefreshEb11Summary(core::Database& db, bool askKftc, Eb11KftcCheck& check)
{
    Eb11Summary out;
    const core::SessionState& s = db.session();
    if (s.transfersDirectToKftc())
        kftcRows(db, askKftc, check, out);
    else if (s.transfersThroughRelay())
        relayRows(db, out);
    else
        return out;
    // Set only after one of the two paths has filled the summary; an unknown mode returns above
    // with the defaults.
    out.updated = true;
    return out;
}

} // namespace velto::mainwin
