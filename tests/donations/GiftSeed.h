#pragma once

#include "support/TestDatabase.h"

#include <QString>

namespace velto::test {

// A client with the receipt tables (their later columns too) and what the
// receipt tests put in them: members, collections, runs and their donors.
class GiftSeed final
{
public:
    explicit GiftSeed(TestDatabase& db);

    struct Member
    {
        qint64 number = 0;
        QString name = QStringLiteral("홍길동");
        QString company{};
        QString remove = QStringLiteral("1");
        QString address = QStringLiteral("서울특별시 중구 세종대로 110");
        QString mobile = QStringLiteral("010-1234-5678");
    };
    void member(const Member& m);
    // A collection (paystat '1') of the member on the day (yy-mm-dd).
    void collection(qint64 member, const QString& day, qint64 amount, const QString& mark = QStringLiteral("0"));

    struct Run
    {
        QString period = QStringLiteral("24-01-01 ~ 24-12-31");
        QString written = QStringLiteral("20250115");
        QString code = QStringLiteral("40");
    };
    qint64 run(const Run& r);
    struct Donor
    {
        QString name = QStringLiteral("홍길동");
        QString company{};
        QString address = QStringLiteral("서울특별시 중구 세종대로 110");
        qint64 member = 0;
        QString number{}; // out_no
    };
    qint64 donor(qint64 run, const Donor& d);

    // A value of the client's tables; "@C" stands for the client database.
    QVariant value(const QString& sql);

    TestDatabase& t;
    QString client;
};

} // namespace velto::test
