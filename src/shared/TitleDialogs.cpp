/*
 * Checks and stores a posting's item name in the client's own ledger, and reads, prepares and adds
 * the four bill lines in a table keyed by company index. Bill text goes through cleanBillText
 * before SaveBillLines; ReadBillLines turns back only the notice's line breaks, so the full-width
 * characters stay.
 */
#include "shared/TitleDialogs.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

// Stored rows contain this text: after a change, ReadBillLines would no longer turn the breaks of
// older notices back.
const QString kLineBreakMarker = u"[줄넘김]"_s;

} // namespace

QString itemNameProblem(const QString& text)
{
    // 60 characters pass, 61 do not; blanks at the ends are not counted, since SaveItemName trims
    // them too.
    if (text.trimmed().size() > kItemNameMaxLength)
        return u"품목명은 "_s + QString::number(kItemNameMaxLength) + u"자 이내로 입력하십시오."_s;
    return {};
}

core::Result<QString> SaveItemName(core::Database& db, const QString& payInx, const QString& memberKey,
                                   const QString& text)
{
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client)
        return core::Failure{client.error()};
    const QString name = text.trimmed();
    const ScopeTerms scope = loginScopeTerms(db.session(), u"m."_s);
    QString sql = u"UPDATE "_s + *client + u".pay_pross p"_s;
    if (!scope.sql.isEmpty())
        sql += u" JOIN "_s + *client + u".member_user m ON m.member_inx = p.userlink_inx"_s;
    // The values follow the order of the question marks: name, posting, member, then those of the
    // scope condition.
    core::SqlValues values{name, payInx, memberKey};
    values.append(scope.values);
    db.ExecuteSql(sql + u" SET p.item_name = ? WHERE p.pay_inx = ? AND p.userlink_inx = ?"_s + scope.sql, values);
    return name;
}

QStringList defaultBillLines()
{
    return {u"이용요금"_s, u"이용요금 납부계좌의 잔액을 확인해 주시기 바랍니다."_s,
            u"편리하고 안전한 금융서비스 제공을 위하여 더욱더 노력 하겠습니다. 감사합니다."_s, QString()};
}

QString cleanBillText(const QString& text)
{
    if (text.isEmpty())
        return u" "_s;
    QString out = text;
    out.replace(u'\'', u'’');
    out.replace(u'"', u'”');
    out.replace(u'&', u'＆');
    // A text box may hand over CR LF, a lone LF or a lone CR: each is one line break.
    out.replace(u"\r\n"_s, kLineBreakMarker);
    // Single characters come after the CR LF pairs; the other way round, "a\r\nb" would get two
    // markers instead of one.
    out.replace(u'\n', kLineBreakMarker);
    out.replace(u'\r', kLineBreakMarker);
    return out;
}

std::optional<QStringList> ReadBillLines(core::Database& db, int32_t companyIndex)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT title1, title2, title3, title4 FROM dornsystem.cash_title"
                     u" WHERE prg_code = ? ORDER BY inx DESC LIMIT 1"_s,
                     {companyIndex}, rs);
    if (rs.RecordCount() == 0)
        return std::nullopt;
    QString notice = rs.text(u"title4"_s);
    notice.replace(kLineBreakMarker, u"\n"_s);
    return QStringList{rs.text(u"title1"_s), rs.text(u"title2"_s), rs.text(u"title3"_s), notice};
}

void SaveBillLines(core::Database& db, int32_t companyIndex, const QStringList& cleanedLines)
{
    // value() gives an empty string for a line the list lacks, instead of reading past its end.
    db.ExecuteSql(
        u"INSERT INTO dornsystem.cash_title (prg_code, title1, title2, title3, title4)"
        u" VALUES (?, ?, ?, ?, ?)"_s,
        {companyIndex, cleanedLines.value(0), cleanedLines.value(1), cleanedLines.value(2), cleanedLines.value(3)});
}

} // namespace velto::shared
