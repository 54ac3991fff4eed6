#pragma once

#include "support/TestDatabase.h"

#include <QString>

namespace velto::test {

// A client with a tax-invoice code, two collection methods, a branch with an
// agency, supplier rows for its head office, branch and agency logins, and a
// second client whose branch has the same number and whose login ids collide.
struct EtaxSeed
{
    explicit EtaxSeed(TestDatabase& db);
    ~EtaxSeed();
    EtaxSeed(const EtaxSeed&) = delete;
    EtaxSeed& operator=(const EtaxSeed&) = delete;

    struct Member
    {
        qlonglong inx = 0;
        QString pTax = QStringLiteral("7");
        int branch = 0;
        int agency = 0;
        QString manager = QString();
        QString remove = QStringLiteral("1");
        QString companyNumber = QStringLiteral("123-45-67890");
        QString jumin = QString();
        QString company = QStringLiteral("상회");
        QString president = QStringLiteral("대표");
        QString email = QStringLiteral("buyer@example.kr");
        qlonglong monthDefault = 11000;
        QString settle = QStringLiteral("1");
    };
    void member(const Member& m);
    // One posting: paystat "0" sale, "1" collection.
    void posting(qlonglong member, const QString& paystat, qlonglong amount, const QString& day,
                 const QString& settleCode = QStringLiteral("1"), const QString& settleTitle = QStringLiteral("CMS"));

    // Signs the session in as the head office, its branch 1 or that branch's agency 1.
    void loginHeadOffice();
    void loginBranch();
    void loginAgency();

    TestDatabase& t;
    QString client;
    int other = 0; // the second client's number
    QString hqId;  // the login ids; the second client's branch uses branchId as well
    QString branchId;
    QString agencyId;
};

} // namespace velto::test
