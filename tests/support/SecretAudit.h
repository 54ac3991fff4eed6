#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
}

namespace velto::test::audit {

// The search for leaked secrets after a test run. While ctest runs, every
// test process keeps what the program left where a user or an administrator
// could read it in the run's audit folder (VELTO_SECRET_AUDIT_DIR): the
// message boxes and program starts the recorders saw, each test context's
// program folder (with its data root), every test's scratch folder, the
// system's temporary folder of every test (TMPDIR points into the audit
// folder), and the log-table rows of every client database before it is
// dropped. The log-table rows of the shared
// databases are copied by triggers as they are written (installAuditTriggers).
// The last test (tests/secrets) searches all of it, the log tables as they
// stand and ctest's own output for every configured secret.

struct Secret
{
    QString name;
    QByteArray value;
};

struct Finding
{
    QString place;  // a file, or "database.table"
    QString secret; // the secret's name
    bool operator==(const Finding&) const = default;
};

// The run's audit folder; empty when the tests run outside an audit.
QString auditFolder();

// The secrets the tests configure (TestSecrets.h) and the test server's
// database password from the installation settings file.
QList<Secret> configuredSecrets(const QString& installSettingsPath);

// The names of the secrets that occur in bytes.
QStringList secretsIn(const QByteArray& bytes, const QList<Secret>& secrets);

// Every file below folder but those at skippedPaths (a file, or a folder with
// everything below it: the installation settings file, where the secrets are
// kept, and the peers' inputs), whatever the others are named.
QList<Finding> searchFiles(const QString& folder, const QList<Secret>& secrets, const QStringList& skippedPaths = {});

// The folder of the audit folder where tests put the inputs of peers that
// hold a secret on purpose (the KFTC centre's scenario with the institution's
// password, which it checks): the search leaves it out by its path. Empty
// outside an audit.
QString peerInputFolder();

// The log tables of the server db reaches: the process and work logs of every
// client database left, the login log, the SMS queue and its monthly logs, and
// the rows the audit kept of them.
QList<Finding> searchLogTables(core::Database& db, const QList<Secret>& secrets);

// The tables a search of the log tables reads, as "database.table".
QStringList logTables(core::Database& db);

// Every row of the tables named ("database.table").
QList<Finding> searchTables(core::Database& db, const QStringList& tables, const QList<Secret>& secrets);

// What the audit folder's recordings of this process hold; each does nothing outside an audit.
void recordBox(const QString& title, const QString& text);
void recordStart(const QString& program, const QStringList& args);
// Moves a test context's folder into the audit folder, to be searched after the run.
void keepProgramFolder(const QString& folder);
// Copies the rows of a client database's log tables into the audit folder.
void keepClientLogs(core::Database& db, const QString& clientDatabase);

// The audit's own database on the test server, emptied, and triggers that copy
// every row written into the shared log tables into it.
void installAuditTriggers(core::Database& db);

} // namespace velto::test::audit
