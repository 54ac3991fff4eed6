/*
 * Brings a member search or a screen's own recipient query to the general send screen. The calls
 * run in a chain: the button's check passes its conditions to the SendWhere overload, which turns
 * them into a RecipientQuery for the query overload, and that one starts the send.
 */
#include "sms/ui/SmsHandOff.h"

#include "core/AppContext.h"
#include "shared/MemberSearch.h"
#include "sms/RecipientQuery.h"
#include "sms/SmsSender.h"
#include "sms/ui/LmsWindow.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace velto::sms {

void sendSmsToFoundMembers(core::AppContext& context, sms::SmsModule* sms, qint64 foundCount,
                           const shared::SendWhere& send, QWidget* parent)
{
    if (foundCount <= 0 || send.isEmpty()) {
        context.messages().show(u"조회 결과가 없습니다. "_s);
        return;
    }
    // Members can be found and still none of them have a mobile number, so the recipients are
    // counted apart from foundCount, with their own message.
    if (shared::countRecipients(context.db(), send) == 0) {
        context.messages().show(u"조회된 회원 중 핸드폰이 등록된 회원이 없습니다."_s);
        return;
    }
    openSmsSendScreen(context, sms, send, parent);
}

bool openSmsSendScreen(core::AppContext& context, sms::SmsModule* sms, const shared::SendWhere& send, QWidget* parent)
{
    // The search's own conditions name member_user (the ledger sums of the
    // receivable lists do): the statement keeps that name, not the send screen's alias.
    sms::RecipientQuery query;
    query.sql = shared::recipientSql(context.session(), send);
    query.values = shared::recipientConditions(send).values;
    query.widths = sms::memberSearchWidths();
    query.alignments = sms::memberSearchAlignments();
    return openSmsSendScreen(context, sms, query, parent);
}

bool openSmsSendScreen(core::AppContext& context, sms::SmsModule* sms, const sms::RecipientQuery& query,
                       QWidget* parent)
{
    // Declared outside the branch so that a module made here lives until sendToRecipients has
    // returned; sms only points to it.
    std::unique_ptr<sms::SmsModule> own;
    if (!sms) {
        own = std::make_unique<sms::SmsModule>(context);
        own->LoadSmsSender();
        sms = own.get();
    }
    return sms::sendToRecipients(context, *sms, query, parent);
}

} // namespace velto::sms
