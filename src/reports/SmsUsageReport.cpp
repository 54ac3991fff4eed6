/*
 * Lists a client's sent messages from log tables that are split by month. The steps run in order:
 * smsMonthTables names the tables of the period, ExistingSmsTables keeps those the server has, and
 * smsUsageQuery joins them into one statement. smsUsageColumns describes the grid for that
 * statement, turning result codes into text through smsResultText.
 */
#include "reports/SmsUsageReport.h"

#include "core/Recordset.h"
#include "sms/SmsSender.h"

using namespace Qt::StringLiterals;

namespace velto::reports {

QStringList smsMonthTables(const QDate& from, const QDate& to)
{
    QStringList out;
    if (!from.isValid() || !to.isValid())
        return out;
    // Counting from the first of the month keeps the last month in: 2024-01-31 to 2024-03-01 gives
    // 202401, 202402 and 202403, while stepping from the 31st would pass the end before March.
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1)) {
        out.append(u"BIZ_LOG_"_s + QString::number(m.year()).rightJustified(4, u'0')
                   + QString::number(m.month()).rightJustified(2, u'0'));
    }
    return out;
}

QStringList ExistingSmsTables(sms::SmsModule& sms, const QStringList& names)
{
    QStringList out;
    // An empty IN () is not valid SQL, so no names means no query.
    if (names.isEmpty())
        return out;
    QStringList marks;
    core::SqlValues values;
    for (const QString& name : names) {
        marks.append(u"?"_s);
        values.append(name);
    }
    core::Recordset rs;
    sms.OpenSmsRecordset(u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'bizclient' "
                         u"AND TABLE_NAME IN ("_s
                             + marks.join(u", "_s) + u')',
                         values, rs);
    if (!rs.isOpen())
        return out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Only names of our own making reach the statement that reads them.
        if (names.contains(rs.text(0)))
            out.append(rs.text(0));
    }
    return out;
}

QString smsResultText(const QString& code)
{
    if (code.isEmpty())
        return u"결과대기"_s;
    if (code == u"4100" || code == u"6600")
        return u"전송완료"_s;
    if (code == u"4400" || code == u"6603")
        return u"음영지역"_s;
    if (code == u"4410" || code == u"6606")
        return u"오류번호"_s;
    return u"기타에러("_s + code + u')';
}

QString cleanSmsSearchText(const QString& text)
{
    QString out = text;
    out.remove(u'"');
    out.remove(u'\'');
    return out.trimmed();
}

SmsUsageQuery smsUsageQuery(const QStringList& tables, const SmsUsageFilters& f)
{
    // DATE drops the time of day, so messages sent late on the last day still count.
    QStringList terms{u"DATE(SEND_TIME) BETWEEN ? AND ?"_s, u"CINFO = ?"_s};
    core::SqlValues values{f.from.toString(u"yyyy-MM-dd"_s), f.to.toString(u"yyyy-MM-dd"_s), f.client};
    // A choice that matches none of these branches adds no condition.
    if (f.result == u"전송완료")
        terms.append(u"CALL_STATUS IN ('4100', '6600')"_s);
    else if (f.result == u"전송전")
        terms.append(u"CALL_STATUS = ''"_s);
    else if (f.result == u"음영지역")
        terms.append(u"CALL_STATUS IN ('4400', '6603')"_s);
    else if (f.result == u"번호오류")
        terms.append(u"CALL_STATUS IN ('4410', '6606')"_s);
    else if (f.result == u"기타에러")
        terms.append(u"CALL_STATUS NOT IN ('', '4100', '4400', '4410', '6600', '6603', '6606')"_s);
    if (f.type == u"SMS")
        terms.append(u"MSG_TYPE = '0'"_s);
    else if (f.type == u"LMS")
        terms.append(u"MSG_TYPE = '5'"_s);
    if (!f.text.isEmpty()) {
        QString column;
        if (f.field == u"내용")
            column = u"MSG_BODY"_s;
        else if (f.field == u"수신자명")
            column = u"DEST_NAME"_s;
        else if (f.field == u"수신번호")
            column = u"DEST_PHONE"_s;
        else if (f.field == u"발신번호")
            column = u"SEND_PHONE"_s;
        // A field that is not one of the four leaves the column empty, and the search text is then
        // ignored.
        if (!column.isEmpty()) {
            terms.append(column + u" LIKE CONCAT('%', ?, '%')"_s);
            values.append(f.text);
        }
    }
    SmsUsageQuery q;
    QStringList selects;
    for (const QString& table : tables) {
        selects.append(u"SELECT SEND_TIME, CALL_STATUS, SEND_PHONE, DEST_PHONE, DEST_NAME, MSG_BODY FROM bizclient."_s
                       + table + u" WHERE "_s + terms.join(u" AND "_s));
        // Each SELECT repeats all the conditions, so the values are repeated too: two tables with
        // a search text bind 2 x 4 = 8 values.
        q.values.append(values);
    }
    // The ORDER BY applies to the whole union and sorts by SEND_TIME. At least one table is
    // needed, or the text would hold no SELECT.
    q.sql = selects.join(u" UNION ALL "_s) + u" ORDER BY 1 DESC"_s;
    return q;
}

QList<core::GridColumn> smsUsageColumns()
{
    QList<core::GridColumn> out =
        fixedColumns({u"발송일"_s, u"처리결과"_s, u"발송번호"_s, u"수신번호"_s, u"수신자명"_s, u"내용"_s},
                     {1800, 900, 1200, 1200, 1700, 7000}, {4, 4, 4, 4, 1, 1});
    // The positions 1 and 5 are those of CALL_STATUS and MSG_BODY in the select list of
    // smsUsageQuery; moving a column there means moving its format here.
    out[1].format = [](const QVariant& value, const QList<QVariant>&) { return smsResultText(value.toString()); };
    out[5].format = [](const QVariant& value, const QList<QVariant>&) {
        QString body = value.toString();
        body.replace(u'\n', u'_');
        return body;
    };
    return out;
}

} // namespace velto::reports
