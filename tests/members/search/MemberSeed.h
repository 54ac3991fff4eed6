#pragma once

#include "support/TestDatabase.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace velto::test {

// A client with the member column catalogue, its code lists, two branches
// with agencies, and the members of memberRows().
class MemberSeed
{
public:
    explicit MemberSeed(TestDatabase& t);

    // Inserts one member; fields name member_user columns, the rest keep their defaults.
    void addMember(const QVariantMap& fields);
    // The standard members of the search tests (see the table in the source).
    void addStandardMembers();
    // Member keys of a query's first column, in the order returned.
    QList<qlonglong> keys(const QString& sql, const core::SqlValues& values = {});

    TestDatabase& t;
    QString clientDb;
};

} // namespace velto::test
