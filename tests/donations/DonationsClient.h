#pragma once

#include "support/TestDatabase.h"

#include <memory>

namespace velto::test {

// A suite's connection to the test server with the central schema and a fresh
// client database, whose name ("kelt_<n>") goes into clientDb.
inline std::unique_ptr<TestDatabase> openDonationsClient(QString& clientDb)
{
    auto t = std::make_unique<TestDatabase>();
    if (!t->connected())
        return t;
    t->loadSchemaFile(QStringLiteral("dornsystem.sql"));
    clientDb = QStringLiteral("kelt_") + t->createClientDatabase();
    return t;
}

} // namespace velto::test
