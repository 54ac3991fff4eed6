#pragma once

#include "support/TestDatabase.h"

#include <QString>

namespace velto::test {

// A client for the report tests: settle methods 1 "CMS", 2 "현금", 3 "카드"
// (no name for code 7), receipt kinds, two branches and an agency of this head
// office, and a branch of another head office that shares branch number 1.
// The session's code fragments and member columns are built over them.
class ReportSeed
{
public:
    explicit ReportSeed(TestDatabase& t, const QString& infoCaption = {});

    struct Member
    {
        qlonglong inx = 0;
        QString name;
        QString remove = u"1"_qs;
        int branch = 0;
        int agency = 0;
        QString manager;
        QString settle = u"1"_qs;
        QString company;
        QString info1;
        qlonglong signdate = 0;
        int inday = 0;
        QString accountDivide = u"1"_qs;
        qlonglong monthDefault = 0;
        qlonglong nonPayment = 0;
        qlonglong agreement = 0;
        qlonglong prossAgreement = 0;
    };
    void member(const Member& m);
    // A posting: paystat "0" sale, "1" collection.
    void posting(qlonglong member, const QString& day, const QString& paystat, qlonglong amount, const QString& code,
                 const QString& title);
    // Rebuilds the session's code fragments and member columns (after list rows changed).
    void rebuild();
    // Saves the column set of a screen ("ALL"): catalogue numbers (0-based) joined by "/".
    void columnSet(const QString& form, const QString& numbers);

    TestDatabase& t;
    QString client; // "kelt_<n>"
};

} // namespace velto::test
