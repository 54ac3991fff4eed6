#pragma once

#include "support/TestDatabase.h"

#include <QDateTime>
#include <QString>

namespace velto::test {

// A client database with the phone-bill tables and rows as the operator's
// server writes them.
class PhoneBillSeed
{
public:
    explicit PhoneBillSeed(TestDatabase& t);

    void member(qlonglong inx, const QString& name, const QString& carrier = QStringLiteral("11"));
    void phn13(const QString& name, const QString& state, const QDateTime& made);
    void phn21(const QString& name, const QString& state, const QDateTime& made, qlonglong total,
               qlonglong approved = 0, qlonglong refused = 0, qlonglong fee = 0);
    // A line; result may be a null QVariant (NULL).
    void line13(const QString& key, int seq, const QVariant& kind, qlonglong user, const QString& carrier,
                const QVariant& result, const QString& error = {});
    void line21(const QString& key, int seq, qlonglong user, qlonglong amount, const QVariant& result,
                const QString& error = {}, const QString& carrier = QStringLiteral("00"));
    void collection(qlonglong member, qlonglong amount, const QString& day, const QVariant& memo);

    TestDatabase& t;
    QString client;
};

} // namespace velto::test
