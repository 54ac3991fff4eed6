#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::reports {

// The report screens of the menu 통계,보고서: the per-collection-file,
// monthly, daily, per-customer, per-customer monthly and SMS usage reports.
void registerReportScreens(core::ScreenRegistry& screens);

} // namespace velto::reports
