#pragma once

#include "LedgerSeed.h"

#include <QMap>
#include <QString>

#include <cstdint>

namespace velto::test {

// A client with members of the head office (1, 2), of branch 1 (3; 4 under
// its agency 11) and of branch 2 (5), each owing 10,000 won from one sale,
// and the bulk-collection runs the cases add.
class RunSeed
{
public:
    explicit RunSeed(TestDatabase& t);

    // One row of a run; a row coded "0" or "2" (or set aside from them) gets
    // its collection posted through the posting rule. Answers payadd_inx.
    int64_t row(int64_t run, int64_t member, const QString& code, qlonglong amount = 10000,
                const QString& date = QStringLiteral("26-05-20"));

    // add_errcode of the run's rows by member; a deleted row is missing.
    QMap<int64_t, QString> codes(int64_t run);
    // The run's collection postings of a member.
    qlonglong postings(int64_t run, int64_t member);
    qlonglong receivable(int64_t member);
    qlonglong collections(int64_t member);
    qlonglong logLines(const QString& text);

    void login(int branch, int agency);

    LedgerSeed ledger;
    TestDatabase& t;
    QString client;
};

} // namespace velto::test
