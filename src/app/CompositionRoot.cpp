#include "app/CompositionRoot.h"

#include "core/AppContext.h"
#include "mainwin/ui/MainWindow.h"

namespace velto::app {

QWidget* makeMainWindow(core::AppContext& context, const QString& caption)
{
    auto* main = new mainwin::MainWindow(context);
    main->setCaption(caption);
    return main;
}

} // namespace velto::app
