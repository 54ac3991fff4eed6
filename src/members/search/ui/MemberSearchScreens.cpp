/*
 * Registers a factory under a ScreenId for both member searches and the duplicate check; a window
 * is made when its factory is called with a context. The two search factories capture the sms
 * pointer itself, so a module passed in must outlive them.
 */
#include "members/search/ui/MemberSearchScreens.h"

#include "core/ui/ScreenRegistry.h"
#include "members/search/ui/DuplicateMembersWindow.h"
#include "members/search/ui/MemberSearchVariantWindow.h"
#include "members/search/ui/MemberSearchWindow.h"

namespace velto::members {

void registerMemberSearchScreens(core::ScreenRegistry& screens, sms::SmsModule* sms)
{
    using core::ScreenId;
    screens.registerScreen(ScreenId::MemberSearch,
                           [sms](core::AppContext& context) { return new MemberSearchWindow(context, sms); });
    screens.registerScreen(ScreenId::MemberSearchOther,
                           [sms](core::AppContext& context) { return new MemberSearchVariantWindow(context, sms); });
    screens.registerScreen(ScreenId::DuplicateMembers,
                           [](core::AppContext& context) { return new DuplicateMembersWindow(context); });
}

} // namespace velto::members
