#include "kftcfiles/eb11/ui/KftcfilesScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "kftcfiles/eb11/ui/Eb11Screen.h"

namespace velto::kftcfiles {

void registerKftcfilesScreens(core::ScreenRegistry& screens)
{
    screens.registerScreen(core::ScreenId::BankReceipts,
                           [](core::AppContext& context) -> QWidget* { return new Eb11Screen(context); });
}

} // namespace velto::kftcfiles
