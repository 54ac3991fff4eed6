#pragma once

#include "core/ui/ScreenRegistry.h"
#include "sms/SmsSender.h"
#include "session/ui/InitSessionFlow.h"

#include <QString>

#include <memory>

class QWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::mainwin {
class Eb11KftcCheck;
} // namespace velto::mainwin

namespace velto::app {

// The status check the main window's EB11 panel asks KFTC with: through the
// transfer link.
std::unique_ptr<mainwin::Eb11KftcCheck> makeEb11KftcCheck(core::AppContext& context);

// Registers the screens and actions of every subsystem that builds some.
// sms: the running program's SMS module, for the screens that send or change
// its sender; tests go without.
void registerAllScreens(core::ScreenRegistry& screens, sms::SmsModule* sms = nullptr);

// What the running program is put together from: the application context it
// was given and the screens of every subsystem, registered once. It must
// outlive the windows it makes.
class CompositionRoot final
{
public:
    explicit CompositionRoot(core::AppContext& context);
    CompositionRoot(const CompositionRoot&) = delete;
    CompositionRoot& operator=(const CompositionRoot&) = delete;

    core::ScreenRegistry& screens() { return m_screens; }
    // The session's SMS module: the sign-in loads its sender, the screens that send use it.
    sms::SmsModule& sms() { return m_sms; }
    const core::ScreenRegistry& screens() const { return m_screens; }

    // The main window of a signed-in session, its caption set, not yet shown.
    // The context is the root's own.
    QWidget* makeMainWindow(core::AppContext& context, const QString& caption);
    // makeMainWindow for the post-login flow, so the flow never reaches the
    // main window's library itself.
    session::MainWindowFactory mainWindowFactory();

private:
    core::AppContext& m_context;
    sms::SmsModule m_sms;
    core::ScreenRegistry m_screens;
};

} // namespace velto::app
