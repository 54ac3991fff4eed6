#pragma once

#include <QString>

class QWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::app {

// The main window of a signed-in session, its caption set, not yet shown.
// The post-login flow receives it as its factory, so the flow never reaches
// the main window's library itself.
QWidget* makeMainWindow(core::AppContext& context, const QString& caption);

} // namespace velto::app
