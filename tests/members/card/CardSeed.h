#pragma once

#include "support/TestDatabase.h"

#include <QString>
#include <QVariantMap>

namespace velto::test {

// A client for the customer card: its collection methods, receipt kinds,
// banks, two branches with an agency, the company row and the payer-code map.
class CardSeed
{
public:
    explicit CardSeed(TestDatabase& t);
    ~CardSeed();
    CardSeed(const CardSeed&) = delete;
    CardSeed& operator=(const CardSeed&) = delete;

    // Inserts one member; fields name member_user columns, the rest keep their defaults.
    void addMember(const QVariantMap& fields);
    // One value of a stored member, as text (empty when there is no such member).
    QString member(qlonglong key, const QString& column);
    void addAccount(const QString& bank, const QString& account, qlonglong key = 0, const QString& recipient = {},
                    const QString& chkpay = QStringLiteral("0"));

    TestDatabase& t;
    QString client;
    QString clientDb;
    int company = 0;
};

} // namespace velto::test
