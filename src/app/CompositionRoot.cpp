#include "app/CompositionRoot.h"

#include "core/SessionState.h"
#include "mainwin/ui/MainWindow.h"

namespace velto::app {

QWidget* makeMainWindow(core::SessionState& session, const QString& caption)
{
    auto* main = new mainwin::MainWindow(session);
    main->setCaption(caption);
    return main;
}

} // namespace velto::app
