#pragma once

#include "core/ui/PopupDialog.h"

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::mainwin {

// The notice shown when the remote-support client cannot be
// started here, with the vendor's installer and connection site.
class RemoteNoticeWindow final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteNoticeWindow)

public:
    // first and second are the notice's two lines.
    RemoteNoticeWindow(core::AppContext& context, const QString& first, const QString& second,
                       QWidget* parent = nullptr);

    // The installer, offered by the browser for download.
    void downloadInstaller();
    // The vendor's connection page.
    void openSite();

private:
    core::AppContext& m_context;
};

} // namespace velto::mainwin
