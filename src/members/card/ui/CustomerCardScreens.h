#pragma once

#include "members/card/ui/CustomerCardWindow.h"

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::members {

// The customer card (고객카드). The file history belongs to the main window's
// subsystem and the work-log panel to the work log's: the composition root
// hands in the way to open the one and to make the other.
void registerCustomerCardScreens(core::ScreenRegistry& screens, FileHistoryOpener fileHistory,
                                 std::function<shared::CardWorkLog*(core::AppContext&, QWidget*)> workLog = {});

} // namespace velto::members
