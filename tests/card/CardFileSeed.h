#pragma once

#include "support/TestDatabase.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace velto::test {

// A client database with the card tables, a card merchant, and helpers that
// seed card members, files and relay rows.
struct CardFileSeed
{
    explicit CardFileSeed(TestDatabase& db);
    ~CardFileSeed();

    // A card member; every column the card files read, with working defaults.
    struct Member
    {
        qlonglong inx = 1;
        QString name = QStringLiteral("카드회원");
        QString remove = QStringLiteral("1");
        QString cmsStatus = QStringLiteral("0");
        QString cardNo = QStringLiteral("9410123412341234");
        QString valid = QStringLiteral("2812");
        QString holder = QStringLiteral("홍길동");
        QString mobile = QStringLiteral("01012345678");
        QString pTax = QStringLiteral("0");
        QString email;
        QString goods;
        int inday = 25;
        QString cardCancel = QStringLiteral("0");
    };
    void member(const Member& m);
    QString memberField(qlonglong inx, const QString& column);

    // The server clock at a Korean local time; SET timestamp moves NOW().
    void at(const QDateTime& local);

    void cdmem(const QString& name, const QString& prossStat, qlonglong made = 0);
    void cdmemLine(const QString& yymmdd, int seq, qlonglong user, const QString& kind, const QString& old,
                   const QString& result = {});
    void relay(const QString& name, int stat, const QString& recvdate = {});
    qlonglong count(const QString& sqlFrom);

    TestDatabase& t;
    QString client;
};

QDateTime koreanTime(int y, int m, int d, int h = 10, int n = 0);

} // namespace velto::test
