#include "app/CompositionRoot.h"

#include "core/AppContext.h"
#include "core/SessionState.h"
#include "mainwin/ui/MainWindow.h"
#include "mainwin/ui/MainwinScreens.h"
#include "shared/ui/SharedScreens.h"

namespace velto::app {

void registerAllScreens(core::ScreenRegistry& screens)
{
    shared::registerSharedScreens(screens);
    mainwin::registerMainwinScreens(screens);
}

CompositionRoot::CompositionRoot(core::AppContext& context) : m_context(context)
{
    registerAllScreens(m_screens);
}

QWidget* CompositionRoot::makeMainWindow(core::SessionState& session, const QString& caption)
{
    Q_ASSERT(&session == &m_context.session());
    auto* main = new mainwin::MainWindow(m_context, m_screens);
    main->setCaption(caption);
    return main;
}

session::MainWindowFactory CompositionRoot::mainWindowFactory()
{
    return [this](core::SessionState& session, const QString& caption) { return makeMainWindow(session, caption); };
}

} // namespace velto::app
