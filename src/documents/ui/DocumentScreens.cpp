/*
 * Ties each document screen to its screen id by handing the registry a factory. Registering
 * constructs no widget: a screen is built when its lambda is called with the application context.
 */
#include "documents/ui/DocumentScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "documents/ui/AddressLabelScreen.h"
#include "documents/ui/BillCreationScreen.h"
#include "documents/ui/BillsScreen.h"
#include "documents/ui/EtaxExcelScreen.h"
#include "documents/ui/EtaxModuleScreen.h"

namespace velto::documents {

void registerDocumentScreens(core::ScreenRegistry& screens)
{
    using core::ScreenId;
    // The factories pass no parent, so the caller receives an unowned widget and has to parent or
    // delete it. The explicit QWidget* return type gives the lambdas the same signature although
    // each builds a different class.
    screens.registerScreen(ScreenId::Bills,
                           [](core::AppContext& context) -> QWidget* { return new BillsScreen(context); });
    screens.registerScreen(ScreenId::BillCreation,
                           [](core::AppContext& context) -> QWidget* { return new BillCreationScreen(context); });
    screens.registerScreen(ScreenId::AddressLabels,
                           [](core::AppContext& context) -> QWidget* { return new AddressLabelScreen(context); });
    screens.registerScreen(ScreenId::TaxInvoiceExcel,
                           [](core::AppContext& context) -> QWidget* { return new EtaxExcelScreen(context); });
    screens.registerScreen(ScreenId::TaxInvoiceModule,
                           [](core::AppContext& context) -> QWidget* { return new EtaxModuleScreen(context); });
}

} // namespace velto::documents
