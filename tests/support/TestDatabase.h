#pragma once

#include "core/Database.h"
#include "core/SessionState.h"
#include "support/TestContext.h"

#include <QString>
#include <QStringList>

namespace velto::test {

// A test context whose central connection is open to the test server that
// tools/test.sh starts (its settings come from VELTO_INSTALL_SETTINGS). A
// missing server fails the test. Client databases made through it are
// dropped again when it goes.
class TestDatabase final : public TestContext
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool connected() const { return m_connected; }

    // Makes a fresh kelt_<n> with the client schema, sets session.ClientNumber
    // and CompanyIndex, and answers n.
    QString createClientDatabase();

    // Runs the statements of a schema file below db/schema, with "@CLIENT_DB@" replaced.
    void loadSchemaFile(const QString& name, const QString& clientDb = {});
    void runScript(const QString& sqlText);

    // A client number of this process that no other test program uses.
    static int uniqueClientNumber();
    // The next block of twenty client numbers of this test run.
    static int nextClientBlock();

    // How many statements db has sent to the server so far, these readings
    // left out: two equal readings show that a step ran no SQL at all.
    qlonglong statementsSent();

private:
    bool m_connected = false;
    QStringList m_created;
    qlonglong m_readings = 0;
};

// Splits a script into statements at ";" ending a line; "--" lines are skipped.
QStringList splitSqlScript(const QString& text);

} // namespace velto::test
