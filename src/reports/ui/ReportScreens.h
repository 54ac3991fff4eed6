#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::reports {

// The report screens of the menu 통계,보고서: the daily (frmDoc43),
// per-customer (frmDoc44), per-customer monthly (frmDoc45) and SMS usage
// (frmDoc46) reports.
void registerReportScreens(core::ScreenRegistry& screens);

} // namespace velto::reports
