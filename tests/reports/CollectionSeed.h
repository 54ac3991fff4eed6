#pragma once

#include "support/TestDatabase.h"

#include <QString>

namespace velto::test {

// A client for the report tests: its company row (fees 120 + 80 per CMS item,
// 300 per virtual-account deposit), two branches (1 강남지사, 2 강북지사), an
// agency under branch 1 (1 역삼대리점) and one directly under the head office
// (2 본점대리점), the collection methods 1 CMS출금, 3 OCR지로 and 5 신용카드결제,
// and the session's code fragments and member columns built over them.
class CollectionSeed
{
public:
    explicit CollectionSeed(TestDatabase& db);
    ~CollectionSeed();
    CollectionSeed(const CollectionSeed&) = delete;
    CollectionSeed& operator=(const CollectionSeed&) = delete;

    // A member; extKey defaults to "K" + inx.
    void member(qlonglong inx, const QString& name, int branch, int agency, const QString& manager,
                const QString& remove = QStringLiteral("1"), const QString& extKey = {});

    // A CMS result file "EB21" + date, applied, with stored figures.
    void ea21(const QString& date, const QString& prossStat = QStringLiteral("1"), qlonglong makedate = 0);
    void item(const QString& date, int seq, const QString& userNo, qlonglong amount, const QString& result,
              const QString& code = {}, qlonglong divAmount = 0, const QString& idNo = {});

    void deposit(qlonglong member, qlonglong amount, const QString& savetime,
                 const QString& cancel = QStringLiteral("N"));

    void cdpay(const QString& date);
    void cardLine(const QString& date, qlonglong member, qlonglong amount, const QString& kind, const QString& result,
                  const QString& approval = {});

    void posting(qlonglong member, const QString& signdate, const QString& paystat, qlonglong amount,
                 const QString& code, const QString& title);

    // Signs the session in as the head office, a branch or an agency.
    void signInAs(int branch, int agency);

    TestDatabase& t;
    QString n;      // client number
    QString client; // kelt_<n>
};

} // namespace velto::test
