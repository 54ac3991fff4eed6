/*
 * Ties the AgreementBulkSetting id to a factory that makes a new AgreementBulkWindow from the
 * application context whenever it is called.
 */
#include "evidence/ui/EvidenceScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "evidence/ui/AgreementBulkWindow.h"

namespace velto::evidence {

void registerEvidenceScreens(core::ScreenRegistry& screens)
{
    screens.registerScreen(core::ScreenId::AgreementBulkSetting,
                           [](core::AppContext& context) -> QWidget* { return new AgreementBulkWindow(context); });
}

} // namespace velto::evidence
