#pragma once

#include "support/TestDatabase.h"

#include <QString>

#include <cstdint>

namespace velto::test {

// A fresh client database with a few members for the ledger's cases.
class LedgerSeed
{
public:
    explicit LedgerSeed(TestDatabase& t);

    // A member with its totals; account_divide "3" makes an instalment member.
    void member(int64_t inx, const QString& name, const QString& divide, const QString& settle = QStringLiteral("1"),
                qlonglong agreement = 0, qlonglong collected = 0, qlonglong nonpayment = 0,
                qlonglong monthDefault = 30000, const QString& remove = QStringLiteral("1"));
    // A posting as a channel writes it, with its entry moment.
    int64_t posting(int64_t member, int paystat, qlonglong amount, const QString& signdate, const QString& settleCode,
                    const QString& settleTitle, qlonglong regdate, const QString& memo = {}, qlonglong addKey = 0);

    qlonglong value(const QString& sql, const core::SqlValues& values = {});

    TestDatabase& t;
    QString client; // kelt_<n>
};

} // namespace velto::test
