#pragma once

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::session {

class UpdateProgress;

// Keeps KFTC's communication module and security installers current from the
// update server, for a client that links to KFTC through the module
// (KftcLinkMode "1", read afresh from the company record). Installers fetched
// anew are announced and started. Called as the pending-files screen finishes
// loading; the screen goes on when it returns.
void UpdateKftcModules(core::AppContext& context, UpdateProgress* progress = nullptr);

} // namespace velto::session
