#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace benchmark {
class State;
} // namespace benchmark

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

// What the benchmark programs share to set up their databases and to run the
// mariadb client as the floor they are measured against.
namespace velto::bench {

// Runs every statement of a script: lines starting "--" left out, a
// statement ended by ";" at the end of a line.
void runStatements(core::Database& db, const QString& sqlText);

// Runs every statement of a file of db/schema: lines starting "--" left out,
// a statement ended by ";" at the end of a line, @CLIENT_DB@ standing for clientDb.
void runSchema(core::Database& db, const QString& fileName, const QString& clientDb = {});

// The client database clientDb with the client schema: made afresh, or kept
// (its tables made where missing) when keep is set.
void makeClientDatabase(core::Database& db, const QString& clientDb, bool keep = false);

// The database password in a client option file that only its owner can read
// (it never stands on a command line); answers the file's path.
QString writeClientOptionFile(const QString& folder, const platform::InstallSettings& install);

// The mariadb client's arguments for the installation's server: the option
// file, options, the login and port, then the statements to run.
QStringList mariadbArguments(const QString& optionFile, const platform::InstallSettings& install,
                             const QStringList& options, const QString& statements);

// Runs the mariadb client to its end with its output dropped; false when it
// failed, with its error output in errors when asked.
bool runMariadb(const QStringList& arguments, QByteArray* errors = nullptr);

// A statement with its bound values written in (texts quoted), for the
// mariadb client, ended by ";".
QString inlineValues(const QString& sql, const QList<QVariant>& values);

// How many statements the connection has sent so far (its Questions), this reading included.
qlonglong statementsSent(core::Database& db);

// True when database has the table marker (the last one a set-up makes) and
// the table counted holds exactly rows rows: a set-up kept from an earlier
// run, not to be made again.
bool setUpKept(core::Database& db, const QString& database, const QString& marker, const QString& counted,
               qlonglong rows);

// False, the benchmark skipped with why, when its fixture is not ready.
bool fixtureReady(benchmark::State& state, bool ready, const char* why = "the database server is not reachable");

// Runs step once an iteration of state and answers how many statements one
// run sent (the count's own reading left out). With sameEachRun a count that
// changes between runs skips the benchmark with an error.
qlonglong timeStatements(benchmark::State& state, core::Database& db, const std::function<void()>& step,
                         bool sameEachRun);

// Runs the mariadb client with arguments once an iteration of state; a failed
// run prints the client's errors and skips the benchmark.
void timeMariadb(benchmark::State& state, const QStringList& arguments);

} // namespace velto::bench
