/*
 * Ties four screen ids to the lambdas that build their report widgets. Registering builds no
 * screen: a widget is made when its lambda is run, with the application context passed on to the
 * constructor. The lambdas capture nothing, and they return a widget made with new, without
 * handing it a parent.
 */
#include "reports/ui/ReportScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "reports/ui/CustomerMonthScreen.h"
#include "reports/ui/CustomerReportScreen.h"
#include "reports/ui/DailyReportScreen.h"
#include "reports/ui/SmsUsageScreen.h"

namespace velto::reports {

void registerReportScreens(core::ScreenRegistry& screens)
{
    using core::ScreenId;
    screens.registerScreen(ScreenId::DailyStatus,
                           [](core::AppContext& context) -> QWidget* { return new DailyReportScreen(context); });
    screens.registerScreen(ScreenId::MemberStatus,
                           [](core::AppContext& context) -> QWidget* { return new CustomerReportScreen(context); });
    screens.registerScreen(ScreenId::MemberMonthlyExcel,
                           [](core::AppContext& context) -> QWidget* { return new CustomerMonthScreen(context); });
    screens.registerScreen(ScreenId::SmsUsage,
                           [](core::AppContext& context) -> QWidget* { return new SmsUsageScreen(context); });
}

} // namespace velto::reports
