#pragma once

#include "shared/TransferStart.h"

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::shared {

// What this subsystem runs from the menus and panels: the file panel's
// transfer program ("파일 송수신").
void registerSharedScreens(core::ScreenRegistry& screens);

// The transfer windows a start can hand over to.
enum class TransferScreen { KftcModule, Relay };

// Gives the file panel's transfer program the window of one road, which the
// subsystem that has it installs (the other road stays announced as not yet
// available).
void InstallTransferScreen(core::ScreenRegistry& screens, TransferScreen which, TransferScreenOpener open);

} // namespace velto::shared
