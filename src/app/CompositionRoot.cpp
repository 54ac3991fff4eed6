#include "app/CompositionRoot.h"

#include "core/AppContext.h"
#include "shared/ui/SharedScreens.h"
#include "mainwin/ui/MainWindow.h"
#include "mainwin/ui/MainwinScreens.h"
#include "evidence/ui/EvidenceScreens.h"

namespace velto::app {

void registerAllScreens(core::ScreenRegistry& screens)
{
    shared::registerSharedScreens(screens);
    evidence::registerEvidenceScreens(screens);
    mainwin::registerMainwinScreens(screens);
}

CompositionRoot::CompositionRoot(core::AppContext& context) : m_context(context)
{
    registerAllScreens(m_screens);
}

QWidget* CompositionRoot::makeMainWindow(core::AppContext& context, const QString& caption)
{
    Q_ASSERT(&context == &m_context);
    auto* main = new mainwin::MainWindow(m_context, m_screens);
    main->setCaption(caption);
    return main;
}

session::MainWindowFactory CompositionRoot::mainWindowFactory()
{
    return [this](core::AppContext& context, const QString& caption) { return makeMainWindow(context, caption); };
}

} // namespace velto::app
