#pragma once

#include "support/TestDatabase.h"

#include <QString>

namespace velto::test {

// A client with its bill table and bills, for the bill tests.
class BillSeed
{
public:
    explicit BillSeed(TestDatabase& t);

    struct Bill
    {
        QString month = QStringLiteral("2026-05");
        QString stamp = QStringLiteral("2026-05-20 10:00:00");
        QString name = QStringLiteral("가나상사");
        qint64 amount = 10000; // cr4; cr5 is cr3 + cr4
        qint64 unpaid = 0;     // cr3
        QString email = QStringLiteral("a@example.com");
        int mailed = 0;
        qint64 member = 1; // cr0
    };
    // Inserts the bill and answers its number.
    qint64 bill(const Bill& b);
    void layout(const QString& title = QStringLiteral("청구서"));
    qint64 value(const QString& sql);

    TestDatabase& t;
    QString client; // kelt_<n>
};

} // namespace velto::test
