#include "reports/ui/ReportScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "reports/ui/CollectionFileScreen.h"
#include "reports/ui/MonthlyReportScreen.h"

namespace velto::reports {

void registerReportScreens(core::ScreenRegistry& screens)
{
    using core::ScreenId;
    screens.registerScreen(ScreenId::CollectionFileStatus,
                           [](core::AppContext& context) -> QWidget* { return new CollectionFileScreen(context); });
    screens.registerScreen(ScreenId::MonthlyStatus,
                           [](core::AppContext& context) -> QWidget* { return new MonthlyReportScreen(context); });
}

} // namespace velto::reports
