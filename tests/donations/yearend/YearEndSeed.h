#pragma once

#include "support/TestDatabase.h"

#include <QList>
#include <QPair>
#include <QString>

namespace velto::test {

// The runs and donors of a client's receipt tables for the year-end tests.
class YearEndSeed
{
public:
    explicit YearEndSeed(TestDatabase& t);

    struct Donor
    {
        qlonglong subinx = 0; // 0: the table's next number
        qlonglong memberKey = 0;
        QString name;
        QString company;
        QString jumin;
        QString businessNo;
        QList<QPair<QString, qlonglong>> gifts; // date (yy-mm-dd) and amount per pair; an empty date ends nothing
    };

    // A run row (giftbill) with its receipt date and code.
    void run(qlonglong giftinx, const QString& repDay, const QString& code);
    // A donor row of a run; answers its subinx.
    qlonglong donor(qlonglong run, const Donor& donor);
    // Many donors at once, one donation each (payer numbers from first on).
    void manyDonors(qlonglong run, int count, qlonglong firstKey = 1);
    // A member row of the client.
    void member(qlonglong inx, int branch, int agency, const QString& manager, const QString& state);

    TestDatabase& t;
    QString clientDb;
};

} // namespace velto::test
