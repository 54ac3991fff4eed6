/*
 * Gives the screen registry a maker for the resources pane; the window is built when that maker is
 * called with a context.
 */
#include "mainwin/ui/MainwinScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "mainwin/ui/ResourcesWindow.h"

namespace velto::mainwin {

void registerMainwinScreens(core::ScreenRegistry& screens)
{
    screens.registerScreen(core::ScreenId::ResourcesPane,
                           [](core::AppContext& context) -> QWidget* { return new ResourcesWindow(context); });
}

} // namespace velto::mainwin
