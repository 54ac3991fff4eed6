#pragma once

#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

// What the benchmark programs share to set up their databases and to run the
// mariadb client as the floor they are measured against.
namespace velto::bench {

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

} // namespace velto::bench
