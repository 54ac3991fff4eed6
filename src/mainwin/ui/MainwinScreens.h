#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::mainwin {

// The screens this subsystem builds: the resources pane.
void registerMainwinScreens(core::ScreenRegistry& screens);

} // namespace velto::mainwin
