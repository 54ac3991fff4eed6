#pragma once

#include "support/TestDatabase.h"
#include "kftcfiles/eb13/RegistrationTargets.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::test {

// A head office of the KFTC road with a client database, its work folders
// below the test's data root and the server clock on a Tuesday afternoon.
class RegistrationFixture
{
public:
    RegistrationFixture();
    ~RegistrationFixture();

    // Removes this fixture's rows (its own and the other organisation's) from the shared file-run
    // tables of the KFTC centre and the relay, leaving those of other test programs alone.
    void clearSharedRows();

    static QString org() { return QStringLiteral("9900000001"); }
    // Keys of the shared kftc and ravo tables that no other test program uses:
    // an institution code of this client, another one, and another company.
    QString ownOrg() const;
    QString otherOrg() const;
    QString otherCompany() const;
    // 2026-12-15, a Tuesday: past noon the day is its own EB13 file date.
    static QDate today() { return {2026, 12, 15}; }

    struct Member
    {
        qlonglong inx = 0;
        QString name = QStringLiteral("회원");
        QString accountName = QStringLiteral("예금주");
        QString bankCode = QStringLiteral("0040001");
        QString account = QStringLiteral("12345678901");
        QString jumin = QStringLiteral("800101");
        QString remove = QStringLiteral("1");
        QString cmsStatus = QStringLiteral("0");
        QString agree = QStringLiteral("2");
        QString certKind = QStringLiteral("3");
        QString certNumber;
        int inday = 0;
        int payday = 0;
    };
    void addMember(const Member& m);

    // A listed target of the member, as the target list reads it.
    static kftcfiles::RegistrationTarget target(qlonglong inx, const QString& kind = QStringLiteral("신규"),
                                                const QString& jumin = QStringLiteral("800101"),
                                                const QString& cmsStatus = QStringLiteral("0"));

    QString text(const QString& sql, const core::SqlValues& values = {});
    qlonglong count(const QString& sql, const core::SqlValues& values = {});
    QString memberField(qlonglong inx, const QString& column);
    // Process-log texts of kind 5, oldest first.
    QStringList logLines();
    QString workFolder(const QString& kind) const;

    TestDatabase t;
    QString client;
};

} // namespace velto::test
