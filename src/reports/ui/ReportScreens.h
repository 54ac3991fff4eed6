#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::reports {

// The statistics and reports screens of the 통계,보고서 menu.
void registerReportScreens(core::ScreenRegistry& screens);

} // namespace velto::reports
