#include "members/search/ui/MemberSearchScreens.h"

#include "core/ui/ScreenRegistry.h"
#include "members/search/ui/DuplicateMembersWindow.h"
#include "members/search/ui/MemberSearchVariantWindow.h"
#include "members/search/ui/MemberSearchWindow.h"

namespace velto::members {

void registerMemberSearchScreens(core::ScreenRegistry& screens)
{
    using core::ScreenId;
    screens.registerScreen(ScreenId::MemberSearch,
                           [](core::AppContext& context) { return new MemberSearchWindow(context); });
    screens.registerScreen(ScreenId::MemberSearchOther,
                           [](core::AppContext& context) { return new MemberSearchVariantWindow(context); });
    screens.registerScreen(ScreenId::DuplicateMembers,
                           [](core::AppContext& context) { return new DuplicateMembersWindow(context); });
}

} // namespace velto::members
