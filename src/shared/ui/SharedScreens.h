#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::shared {

// What this subsystem runs from the menus and panels: the file panel's
// transfer program ("파일 송수신").
void registerSharedScreens(core::ScreenRegistry& screens);

} // namespace velto::shared
