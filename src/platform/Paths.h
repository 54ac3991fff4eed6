#pragma once

#include <QString>
#include <QStringList>

namespace velto::platform {

struct InstallSettings;

// Joins path pieces with "/", whatever separators the pieces end or begin with.
QString joinPath(const QStringList& pieces);

template<typename... Pieces>
QString joinPath(const QString& first, const Pieces&... rest)
{
    return joinPath(QStringList{first, QString(rest)...});
}

// The folder with exactly one trailing "/" (a folder of a file picked, kept for the next pick).
QString withTrailingSeparator(const QString& folder);

// The data root that stands in for the system drive root: the installation's
// setting, else the folder "VeltoCMS" in the user's home. Always ends in "/".
QString dataRoot(const InstallSettings& install);

// Name equality as the Windows file system has it (case-insensitive).
bool sameFileName(const QString& a, const QString& b);

// True when a name taken from outside (an FTP listing, a file, a sheet) is a
// plain file name: no separator, no "..", not empty.
bool isPlainFileName(const QString& name);

} // namespace velto::platform
