#pragma once

#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::bench {

// The floors of the database benchmarks run their statements through the
// mariadb client, on the server of the installation settings.

// Writes the client's option file with the password into folder, readable by
// its owner only; answers its path, or empty text when it could not be written.
QString writeClientOptionFile(const QString& folder, const platform::InstallSettings& install);

// The client's arguments for one script, LOAD DATA LOCAL INFILE allowed.
QStringList clientArguments(const platform::InstallSettings& install, const QString& optionFile, const QString& script);

// Runs the client to its end: empty text when it succeeded, else its error output.
QString runClient(const QStringList& arguments);

// How many statements the connection has sent so far (its Questions), this reading included.
qlonglong statementsSent(core::Database& db);

} // namespace velto::bench
