#include "members/card/CardActions.h"

#include "shared/FormHelpers.h"
#include "shared/OperatorPages.h"

using namespace Qt::StringLiterals;

namespace velto::members {

QString cardMemberNumber(qint64 memberInx)
{
    return QString::number(memberInx).rightJustified(10, u'0');
}

DeleteResult deleteMember(core::Database&, const CardMember&, const QString&)
{
    return {};
}

AccountButtonCase accountButtonCase(const QString& shownAccount, bool virtualAccountUse)
{
    if (!shownAccount.isEmpty())
        return AccountButtonCase::ReceiverPanel;
    return virtualAccountUse ? AccountButtonCase::Lookup : AccountButtonCase::Automatic;
}

ReceiverPanelView toggleReceiverPanel(bool shownNow)
{
    ReceiverPanelView view;
    view.shown = !shownNow;
    return view;
}

ReceiverSettings readReceiverSettings(core::Database&, const QString&)
{
    return {};
}

AccountRegistration registerPickedAccount(core::Database&, const CardMember&, qint64, const QString&)
{
    return {};
}

AccountRegistration registerAutomaticAccount(core::Database&, const CardMember&, const AutomaticChoice&)
{
    return {};
}

void releaseVirtualAccount(core::Database&, const CardMember&, const QString&, const QString&) {}

QString readPayerCode(core::Database&, qint64)
{
    return {};
}

PayerCodeChange changePayerCode(core::Database&, const CardMember&, const QString&, const QString&)
{
    return {};
}

QString statusPageUrl(const platform::InstallSettings& install, const QString& businessNumber)
{
    return shared::businessNumberPageUrl(install, shared::businessNumberDigits(businessNumber));
}

} // namespace velto::members
