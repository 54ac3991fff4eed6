#include "platform/NetClient.h"
#include "platform/Paths.h"
#include "fuzz/FuzzTarget.h"

#include <QDir>

using namespace Qt::StringLiterals;

// The name listing of an FTP folder comes from the server (the updater's and
// the evidence store's folders): every line becomes a name, and a name the
// path check lets through never leads out of the folder it is joined to.
VELTO_FUZZ_TARGET(ftp_listing)
{
    const QByteArray body = velto::fuzz::bytes(data, size);
    const QStringList names = velto::platform::NetClient::listingNames(body);
    if (names.size() > body.count('\n') + 1)
        __builtin_trap();
    const QString folder = u"/data/EVDC"_s;
    for (const QString& name : names) {
        if (name.isEmpty() || name.contains(u'\n'))
            __builtin_trap();
        if (!velto::platform::isPlainFileName(name))
            continue;
        const QString joined = QDir::cleanPath(velto::platform::joinPath(folder, name));
        if (!joined.startsWith(folder + u'/') || joined.size() == folder.size() + 1)
            __builtin_trap();
    }
}
