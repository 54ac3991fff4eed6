/*
 * Ties the AgreementBulkSetting screen id to a factory that builds a new AgreementBulkWindow from
 * the application context whenever the registry calls it.
 */
#include "members/registration/ui/EvidenceScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "members/registration/ui/AgreementBulkWindow.h"

namespace velto::members {

void registerEvidenceScreens(core::ScreenRegistry& screens)
{
    screens.registerScreen(core::ScreenId::AgreementBulkSetting,
                           [](core::AppContext& context) -> QWidget* { return new AgreementBulkWindow(context); });
}

} // namespace velto::members
