#pragma once

#include "shared/EvidenceStore.h"
#include "support/Peers.h"
#include "support/TestDatabase.h"
#include "kftcfiles/ei13/Ei13Evidence.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace velto::test {

// A head office with a client database, its evidence store on a local FTP
// peer and its local evidence folder in a temporary data root.
class Ei13Fixture
{
public:
    Ei13Fixture();

    static QString org() { return QStringLiteral("9900000001"); }
    static QString orgPassword() { return QStringLiteral("pw-secret1"); }

    struct Member
    {
        qlonglong inx = 0;
        QString name;
        QString bankCode = QStringLiteral("0040001");
        QString account;
        QString remove = QStringLiteral("1");
        QString cmsStatus = QStringLiteral("0");
        QString agree = QStringLiteral("1");
        QString settle = QStringLiteral("1");
    };
    void addMember(const Member& m);

    // A file on the store (fetched into the local folder by the run).
    void stored(const QString& name, const QByteArray& bytes);
    QString storedPath(const QString& name) const;
    bool onStore(const QString& name) const;
    // A file in the local evidence folder only, modified at the time given.
    void local(const QString& name, const QByteArray& bytes, const QDateTime& modified = {});
    QString localPath(const QString& name) const;
    bool isLocal(const QString& name) const;
    QStringList localNames() const;

    QString agree(qlonglong inx);
    QString cmsStatus(qlonglong inx);
    QString cmsError(qlonglong inx);
    qlonglong count(const QString& sql, const core::SqlValues& values = {});
    // Process-log texts of a kind, oldest first.
    QStringList logLines(int kind);
    // The work folder's EI13 file of a date, empty when there is none.
    QString workFile(const QDate& date) const;

    // Hooks that count reloads and run onYield at every yield.
    kftcfiles::Ei13Hooks hooks();
    int reloads = 0;
    std::function<void()> onYield;

    TestDatabase t;
    QString client;
    QString storeRoot;
    std::unique_ptr<Peer> peer;
    std::unique_ptr<shared::EvidenceStore> store;
};

} // namespace velto::test
