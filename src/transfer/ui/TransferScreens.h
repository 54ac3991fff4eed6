#pragma once

#include "transfer/ui/PendingFilesScreen.h"

namespace velto::core {
class AppContext;
class ScreenRegistry;
} // namespace velto::core

namespace velto::transfer {

// The pending result files screen (30, 0).
void registerTransferScreens(core::ScreenRegistry& screens, AfterPendingLoad afterLoad = {});

// Installs the KFTC send and receive screen as the window every transfer
// start opens for the KFTC module road: the load checks, the module of the
// installation settings, the screen modally.
void installKftcTransferScreen(core::AppContext& context);

} // namespace velto::transfer
