#pragma once

#include "mainwin/OutsideSites.h"

#include <QString>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::mainwin {

// The outside vendor's remote-support client: where it is installed below
// the data root (the stand-in for the system drive), and the vendor's pages.

// "Program Files (x86)/WizHelper" when that folder exists, else
// "Program Files/WizHelper", below the data root.
QString RemoteSupportFolder(const platform::InstallSettings& install);
QString RemoteSupportClientPath(const platform::InstallSettings& install);

enum class RemoteSupportStart {
    Started,      // handed to the system; a failed start is not reported
    NotInstalled, // no client in the folder, or one this system cannot run
};

// Starts the client from its folder when it is there.
RemoteSupportStart StartRemoteSupport(core::AppContext& context);

// The installer download and the connection page for the maker's customers,
// on the vendor's site of the installation settings.
QString RemoteSupportInstallerUrl(const OutsideSites& sites);
QString RemoteSupportConnectPage(const OutsideSites& sites);

} // namespace velto::mainwin
