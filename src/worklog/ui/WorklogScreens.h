#pragma once

#include "shared/ui/CardWorkLog.h"

#include <functional>

class QWidget;

namespace velto::core {
class AppContext;
class ScreenRegistry;
} // namespace velto::core

namespace velto::worklog {

// The work log's screens: the schedule search, 회원관리 > 일정관리.
void registerWorklogScreens(core::ScreenRegistry& screens);

// The work-log panel the customer card shows as its third tab; the composition
// root hands it to the card, which sits below this library.
shared::CardWorkLog* makeCardWorkLog(core::AppContext& context, QWidget* parent);

} // namespace velto::worklog
