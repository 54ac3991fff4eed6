/*
 * Hands every EvidenceLink call unchanged to a platform::NetClient, so the evidence store depends
 * on the interface alone and another link can stand in for it. The adapter class is local to these
 * lines; other code gets one through the factory function.
 */
#include "shared/EvidenceLink.h"

namespace velto::shared {

namespace {

class NetClientLink final : public EvidenceLink
{
public:
    explicit NetClientLink(const platform::NetClient::FtpLogin& login) : m_net(login) {}

    bool connect(const QString& folder) override { return m_net.connect(folder); }
    bool list(const QString& folder, QStringList& names) override { return m_net.list(folder, names); }
    bool upload(const QString& localFile, const QString& remotePath) override
    {
        return m_net.upload(localFile, remotePath);
    }
    bool download(const QString& remotePath, const QString& localFile, qint64* received) override
    {
        return m_net.download(remotePath, localFile, received);
    }
    qint64 fileSize(const QString& remotePath) override { return m_net.fileSize(remotePath); }

    bool makeFolder(const QString& path) override { return m_net.makeFolder(path); }
    bool remove(const QString& remotePath) override { return m_net.remove(remotePath); }

    QString lastError() const override { return m_net.lastError(); }

private:
    platform::NetClient m_net;
};

} // namespace

// Its signature fits EvidenceLinkFactory, which lets EvidenceStore use its address as the default
// factory. The NetClient lives inside the returned link and goes with it.
std::unique_ptr<EvidenceLink> makeNetClientLink(const platform::NetClient::FtpLogin& login)
{
    return std::make_unique<NetClientLink>(login);
}

} // namespace velto::shared
