/*
 * Ties the new-member screen id to a factory that builds a RegistrationWindow from the context
 * whenever the registry calls for one.
 */
#include "members/registration/ui/RegistrationScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "members/registration/ui/RegistrationWindow.h"

namespace velto::members {

void registerRegistrationScreens(core::ScreenRegistry& screens)
{
    screens.registerScreen(core::ScreenId::NewMember,
                           [](core::AppContext& context) -> QWidget* { return new RegistrationWindow(context); });
}

} // namespace velto::members
