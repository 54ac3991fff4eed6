/*
 * Prepares member search text and carries out the bank-side cancellation of one member. The test
 * of whether that cancellation may be offered works on the card's loaded tags alone and is
 * separate from the write, which checks only the key and the login's scope.
 */
#include "members/card/CardSearch.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/MemberConditions.h"
#include "shared/ProcessLog.h"
#include "members/card/CardLoad.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace velto::members {

QString cleanSearchText(const QString& text)
{
    // Spaces stay, inside and at the ends: a tab in "12<tab>3" goes, giving "123".
    QString out = text;
    for (const QChar c : {u'\t', u'\r', u'\n', u'"'})
        out.remove(c);
    out.remove(u'\'');
    return out;
}

QString emptySearchMessage()
{
    return u"조회내용을 입력 하십시오."_s;
}

bool cancellationCompletionAllowed(bool supportMode, const QString& transferMode, const QString& settleTag,
                                   const QString& cmsStatusTag)
{
    using namespace shared;
    // An empty status tag passes, since only the four listed codes block.
    return supportMode && transferMode == core::TransferModes::Relay && settleTag.trimmed() == u"1"_s
           && !QStringList{CmsStatus::Requested, CmsStatus::WithdrawalRequested, CmsStatus::CancelRequested,
                           CmsStatus::Superseded}
                   .contains(cmsStatusTag.trimmed());
}

bool completeCancellation(core::Database& db, const QString& memberKey, const QString& memberName)
{
    const std::optional<qint64> key = memberKeyValue(memberKey);
    if (!key)
        return false;
    shared::MemberConditions where;
    where.add(u"member_inx = ?"_s, {*key});
    // Must come before where.sql() and where.values are read, so the scope narrows the UPDATE.
    shared::addLoginScope(where, db.session());
    // State and status codes are inlined, leaving the WHERE values as the only bound ones. The
    // date is the database server's.
    const int64_t changed =
        db.ExecuteSql(u"UPDATE "_s + shared::memberTable(db.session()) + u" SET `remove` = "_s
                          + shared::sqlCode(shared::MemberState::Cancelled) + u", cms_status = "_s
                          + shared::sqlCode(shared::CmsStatus::CancelDone)
                          + u", cms_error = CONCAT('[', DATE_FORMAT(NOW(), '%y-%m-%d'), '] 은행해지') "
                            u"WHERE "_s
                          + where.sql(),
                      where.values);
    // No row matched, so nothing is logged. Otherwise key 1234 is logged as 0000001234.
    if (changed == 0)
        return false;
    (void)shared::WriteProcessLog(
        db, memberName + u" ("_s + QString::number(*key).rightJustified(10, u'0') + u") 은행해지 처리"_s,
        shared::LogMember);
    return true;
}

} // namespace velto::members
