/*
 * Asks the relay service to query a line's authentication again, with the table ravo.rsch_auth as
 * the mailbox. queueAuthRequery inserts a fixed-width request and returns its key, readAuthAnswer
 * looks at that row once per call, and the text functions turn the outcome into messages for the
 * user.
 */
#include "kftcfiles/eb13/AuthRequery.h"

#include "platform/InstallSettings.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

// Pads on the right and, because of the last argument, also cuts longer text, so an overlong field
// cannot shift the ones after it. "AB" at width 10 becomes AB and eight spaces.
QString padded(const QString& text, int width)
{
    return text.leftJustified(width, u' ', true);
}

} // namespace

RelayPartner RelayPartner::of(const platform::InstallSettings& install)
{
    return {install.relayPartnerFirst, install.relayPartnerSecond};
}

QString authQueryRecord(const QString& orgCode, const QString& orgPassword, const RelayPartner& partner,
                        const QDate& today, const QString& payer)
{
    // The widths add up to kAuthRecordLength: 1 + 4 x 10 + 8 + 20 + 113 = 182. A change to one
    // field has to be balanced in the trailing filler.
    return u"A"_s + padded(orgCode, 10) + padded(orgPassword, 10) + padded(partner.first, 10)
           + padded(partner.second, 10) + today.toString(u"yyyyMMdd"_s) + padded(payer.trimmed(), 20)
           + QString(113, u' ');
}

QString authEndArea(const QString& serverStamp)
{
    // 61 + 14 + 6 + 2 for CR LF makes 83, which is kAuthEndLength.
    return QString(61, u' ') + padded(serverStamp, 14) + QString(6, u' ') + u"\r\n"_s;
}

qint64 queueAuthRequery(core::Database& db, const QString& memInx, const QString& file13Inx,
                        const RelayPartner& partner, const QDate& today)
{
    const core::SessionState& s = db.session();
    const QString stamp = db.QueryValue(u"SELECT DATE_FORMAT(NOW(), '%Y%m%d%H%i%s')"_s).toString();
    const QString payer = memInx.trimmed();
    db.ExecuteSql(u"INSERT INTO ravo.rsch_auth (a_org_code, a_company, a_com_inx, a_user_inx, a_file13_inx, a_stat, "
                  u"a_sendtime, a_recvtime, a_record, a_rtn, a_end) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  {s.OrgCode, s.CompanyName, s.ClientNumber, payer, file13Inx.trimmed(), u"1"_s, stamp, QString(),
                   authQueryRecord(s.OrgCode, s.OrgPassword, partner, today, payer), QString(kAuthAnswerLength, u' '),
                   authEndArea(stamp)});
    // LAST_INSERT_ID() is kept per connection, so it must follow the insert on the same db with no
    // other insert in between.
    return db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
}

AuthAnswer readAuthAnswer(core::Database& db, qint64 key)
{
    AuthAnswer answer;
    // A key of 0 and a row that is not found both read as Pending, the default state.
    if (key == 0)
        return answer;
    core::Recordset rs;
    db.OpenRecordset(u"SELECT a_stat, LEFT(a_rtn, 1) FROM ravo.rsch_auth WHERE auth_inx = ?"_s, {key}, rs);
    if (rs.EOF_())
        return answer;
    const int stat = rs.text(0).trimmed().toInt();
    if (stat == 9) {
        answer.state = AuthState::Answered;
        answer.letter = rs.text(1).trimmed();
    } else if (stat == 3 || stat == 6 || stat == 11) {
        answer.state = AuthState::Failed;
    }
    return answer;
}

QString authAnswerText(const QString& letter)
{
    if (letter == u"Y")
        return u"인증결과 : [성공] 입니다."_s;
    if (letter == u"I")
        return u"인증결과 : [처리중] 입니다."_s;
    if (letter == u"F")
        return u"인증결과 : [실패] 입니다."_s;
    if (letter == u"Z")
        return u"인증결과 : [반려] 입니다."_s;
    return {};
}

QString authFailureText()
{
    return u"인증결과조회를 실패 하였습니다. 처리불가능한 상태입니다.\r\n\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
}

} // namespace velto::kftcfiles
