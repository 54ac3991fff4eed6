#pragma once

#include "support/TestDatabase.h"

#include <QString>

namespace velto::test {

// A client with the work-log tables, its title row, and members 1 to 3
// (member 3 under branch 2 and agency 5) without work entries.
struct WorkLogSeed
{
    explicit WorkLogSeed(TestDatabase& t);

    // Adds an entry and answers its key.
    qlonglong entry(qlonglong member, const QString& date, const QString& state, const QString& kind,
                    const QString& detail = {});
    // The client's only branch 강남지사 (2) with its agency 역삼대리점 (5), and
    // 본사직영 (6) straight under the head office; another client has a branch
    // and agencies under the same numbers.
    void branchAndAgencies();
    QString client;
    TestDatabase& t;
};

} // namespace velto::test
