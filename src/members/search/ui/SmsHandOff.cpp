/*
 * Guards the way from a search result to the SMS send screen. The result count and the condition
 * are tested first, so the database is asked for recipients only after a search that found
 * something; zero recipients also ends in a message.
 */
#include "members/search/ui/SmsHandOff.h"

#include "core/AppContext.h"
#include "members/search/MemberSearch.h"

using namespace Qt::StringLiterals;

namespace velto::members {

void sendSmsToFoundMembers(core::AppContext& context, qint64 recordCnt, const SendWhere& send, QWidget* parent)
{
    if (recordCnt <= 0 || send.isEmpty()) {
        context.messages().show(u"조회 결과가 없습니다. "_s);
        return;
    }
    const qint64 count = countRecipients(context.db(), send);
    if (count == 0) {
        context.messages().show(u"조회된 회원 중 핸드폰이 등록된 회원이 없습니다."_s);
        return;
    }
    openSmsSendScreen(context, send, count, parent);
}

bool openSmsSendScreen(core::AppContext&, const SendWhere&, qint64, QWidget*)
{
    return false;
}

} // namespace velto::members
