/*
 * Stands in for a remote evidence store by keeping file names and sizes in a MemoryStore that the
 * test owns and the link only refers to, so the store must outlive the link. Its two flags make
 * connecting or uploading fail on demand.
 */
#pragma once

#include "shared/EvidenceLink.h"

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

namespace velto::test {

// The evidence store held in memory: names with their sizes.
struct MemoryStore
{
    QMap<QString, qint64> files;
    bool reachable = true;
    bool uploads = true;
};

class MemoryLink final : public shared::EvidenceLink
{
public:
    explicit MemoryLink(MemoryStore& store) : m_store(store) {}
    bool connect(const QString&) override { return m_store.reachable; }
    bool list(const QString&, QStringList& names) override
    {
        names = m_store.files.keys();
        return true;
    }
    bool makeFolder(const QString&) override { return true; }
    bool upload(const QString& localFile, const QString& remotePath) override
    {
        if (!m_store.uploads)
            return false;
        // Only the part after the last slash is the key, so a/x.jpg and b/x.jpg share one entry
        // and the later upload replaces the size.
        m_store.files.insert(remotePath.section(u'/', -1), QFile(localFile).size());
        return true;
    }
    bool download(const QString&, const QString&, qint64*) override { return false; }
    qint64 fileSize(const QString& remotePath) override
    {
        return m_store.files.value(remotePath.section(u'/', -1), -1);
    }
    bool remove(const QString& remotePath) override { return m_store.files.remove(remotePath.section(u'/', -1)) > 0; }
    QString lastError() const override { return QStringLiteral("refused"); }

private:
    MemoryStore& m_store;
};

} // namespace velto::test
