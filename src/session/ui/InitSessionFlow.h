#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::session {

// The post-login initialisation, run once after a successful sign-in: local
// folders and KFTC keys of a head office, the test-or-live mark, the code
// fragments, server clock and member column catalogue, the client database
// check and data upgrade (with the splash window up), the main window with
// its caption, the member-state changes of every sign-in and the SMS sender
// (into sms, the program's SMS module).
// Answers the main window, shown; it belongs to the caller. A missing client
// database or a fatal step ends the program here.
//
// The main window itself is made by the program (it sits above this flow):
// the factory answers it with its caption set, not yet shown.
using MainWindowFactory = std::function<QWidget*(core::AppContext& context, const QString& caption)>;
QWidget* InitSession(core::AppContext& context, sms::SmsModule& sms, const MainWindowFactory& makeMainWindow);

} // namespace velto::session
