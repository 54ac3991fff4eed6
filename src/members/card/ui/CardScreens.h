#pragma once

#include "members/card/ui/CustomerCardWindow.h"

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::members {

// The customer card (고객카드). The file history belongs to the main window's
// subsystem: the composition root hands in the way to open it.
void registerCardScreens(core::ScreenRegistry& screens, FileHistoryOpener fileHistory);

} // namespace velto::members
