/*
 * Hands the registry two factories that build screens and two actions that open the rollback
 * window, each under its screen id and run with the application context.
 */
#include "kftcfiles/registration/ui/RegistrationFileScreens.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/ScreenRegistry.h"
#include "kftcfiles/registration/ui/Eb13CreateScreen.h"
#include "kftcfiles/registration/ui/Ei13Screen.h"
#include "kftcfiles/registration/ui/RollbackWindow.h"

namespace velto::kftcfiles {

void registerRegistrationFileScreens(core::ScreenRegistry& screens)
{
    // Neither factory gives its screen a parent; the caller has to take it over.
    screens.registerScreen(core::ScreenId::NewAndClosedCreate,
                           [](core::AppContext& context) -> QWidget* { return new Eb13CreateScreen(context); });
    screens.registerScreen(core::ScreenId::AgreementEvidence,
                           [](core::AppContext& context) -> QWidget* { return new Ei13Screen(context); });
    screens.registerAction(core::ScreenId::Eb13Rollback, [](core::AppContext& context) {
        // The transfer mode is read when the action runs, so it follows the session of that
        // moment.
        showRollbackWindow(context, RollbackKind::eb13(context.db().session().TransferMode == u"2"));
    });
    screens.registerAction(core::ScreenId::Ei13Rollback,
                           [](core::AppContext& context) { showRollbackWindow(context, RollbackKind::ei13()); });
}

} // namespace velto::kftcfiles
