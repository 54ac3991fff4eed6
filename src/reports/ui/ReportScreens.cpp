#include "reports/ui/ReportScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "reports/ui/CollectionFileScreen.h"
#include "reports/ui/CustomerMonthScreen.h"
#include "reports/ui/CustomerReportScreen.h"
#include "reports/ui/DailyReportScreen.h"
#include "reports/ui/MonthlyReportScreen.h"
#include "reports/ui/SmsUsageScreen.h"

namespace velto::reports {

void registerReportScreens(core::ScreenRegistry& screens)
{
    using core::ScreenId;
    screens.registerScreen(ScreenId::CollectionFileStatus,
                           [](core::AppContext& context) -> QWidget* { return new CollectionFileScreen(context); });
    screens.registerScreen(ScreenId::MonthlyStatus,
                           [](core::AppContext& context) -> QWidget* { return new MonthlyReportScreen(context); });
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
