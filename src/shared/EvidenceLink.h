#pragma once

#include "platform/NetClient.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace velto::shared {

// The FTP work the evidence store does within one operation. Paths are
// relative to the FTP user's start folder. The store's own link runs over
// NetClient; tests put one in front of it that fails on purpose.
class EvidenceLink
{
public:
    virtual ~EvidenceLink() = default;

    // Logs in (when not yet) and makes folder the current one; empty: the start folder.
    virtual bool connect(const QString& folder) = 0;
    virtual bool list(const QString& folder, QStringList& names) = 0;
    virtual bool makeFolder(const QString& path) = 0;
    virtual bool upload(const QString& localFile, const QString& remotePath) = 0;
    virtual bool download(const QString& remotePath, const QString& localFile, qint64* received) = 0;
    // -1 when the server cannot tell.
    virtual qint64 fileSize(const QString& remotePath) = 0;
    virtual bool remove(const QString& remotePath) = 0;
    // What the last failed call reported; never holds the password.
    virtual QString lastError() const = 0;
};

using EvidenceLinkFactory = std::function<std::unique_ptr<EvidenceLink>(const platform::NetClient::FtpLogin&)>;

// The link over libcurl that the program uses.
std::unique_ptr<EvidenceLink> makeNetClientLink(const platform::NetClient::FtpLogin& login);

} // namespace velto::shared
