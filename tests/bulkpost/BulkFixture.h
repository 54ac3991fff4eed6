#pragma once

#include "support/TestDatabase.h"

#include <QString>
#include <QStringList>

namespace velto::test {

// A member of the bulk cases with the fields the filter and the runs read.
struct BulkMember
{
    qlonglong inx = 0;
    int branch = 0;
    int agency = 0;
    QVariant manager = QString();
    QVariant info1 = QString();
    int payday = 10;
    QString divide = QStringLiteral("1");
    QString settle = QStringLiteral("1");
    qlonglong monthDefault = 30000;
    qlonglong receivable = 0;
    qlonglong agreement = 0;
    qlonglong settled = 0; // pay_prossagreement
    QString start = QStringLiteral("2026-01");
    QString remove = QStringLiteral("1");
};

// A fresh client on the server date 2026-04-15 with its member column catalogue.
class BulkFixture
{
public:
    BulkFixture();
    ~BulkFixture();

    void member(const BulkMember& m, const QList<std::pair<QString, qlonglong>>& items = {});
    // A sale of this month in the ledger.
    void sale(qlonglong member, qlonglong amount, const QString& day = QStringLiteral("26-04-02"));
    qlonglong value(const QString& sql, const core::SqlValues& values = {});
    // The member numbers a query's first column lists, joined by ",".
    QString list(const QString& sql, const core::SqlValues& values = {});

    TestDatabase t;
    QString client; // kelt_<n>
};

} // namespace velto::test
