#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::kftcfiles {

// The KFTC file screens this subsystem builds: the EB11 screen (frmDoc33).
void registerKftcfilesScreens(core::ScreenRegistry& screens);

} // namespace velto::kftcfiles
