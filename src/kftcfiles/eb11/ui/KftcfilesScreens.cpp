#include "kftcfiles/eb11/ui/KftcfilesScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "kftcfiles/eb11/ui/Eb11Screen.h"
#include "kftcfiles/eb13/ui/Eb13Screen.h"

namespace velto::kftcfiles {

void registerKftcfilesScreens(core::ScreenRegistry& screens, sms::SmsModule* sms)
{
    screens.registerScreen(core::ScreenId::NewAndClosed,
                           [sms](core::AppContext& context) -> QWidget* { return new Eb13Screen(context, sms); });
    screens.registerScreen(core::ScreenId::BankReceipts,
                           [](core::AppContext& context) -> QWidget* { return new Eb11Screen(context); });
}

} // namespace velto::kftcfiles
