#include "mainwin/RemoteSupport.h"

#include "mainwin/OutsideSites.h"
#include "platform/OutsideProgram.h"
#include "platform/Paths.h"
#include "core/AppContext.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

QString RemoteSupportFolder()
{
    const QString x86 = platform::joinPath(platform::dataRoot(), u"Program Files (x86)"_s, u"WizHelper"_s);
    if (QDir(x86).exists())
        return x86;
    return platform::joinPath(platform::dataRoot(), u"Program Files"_s, u"WizHelper"_s);
}

QString RemoteSupportClientPath()
{
    return platform::joinPath(RemoteSupportFolder(), u"NSProClientDirect.exe"_s);
}

RemoteSupportStart StartRemoteSupport(core::AppContext& context)
{
    const QString client = RemoteSupportClientPath();
    if (!QFileInfo(client).isFile())
        return RemoteSupportStart::NotInstalled;
    switch (context.programs().start(client)) {
    case platform::StartResult::Missing:
    case platform::StartResult::NotRunnable:
        // A Windows client cannot run on this system: the user needs the notice.
        return RemoteSupportStart::NotInstalled;
    case platform::StartResult::Started:
    case platform::StartResult::Failed:
        break;
    }
    return RemoteSupportStart::Started;
}

QString RemoteSupportInstallerUrl()
{
    return OutsideSites::current().remoteVendor + u"/download/SetupClientDirect.exe"_s;
}

QString RemoteSupportConnectPage()
{
    return OutsideSites::current().remoteVendor + u"/dorn"_s;
}

} // namespace velto::mainwin
