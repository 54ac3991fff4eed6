#pragma once

#include "core/Database.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace velto::test {

class TestContext;
class TestDatabase;

// The server ends t's connection just before the first round trip that when
// accepts, as if it went away in the middle of a step: that round trip fails
// and the query core's failure path runs (its reconnect finds the server up,
// the shared test server stays). Removed again by db.setStatementObserver({}).
void loseConnectionBefore(TestDatabase& t, std::function<bool(const QString& sql)> when);

// Waits, through db, until the server has let connection go (it holds the
// connection's named locks and tables until then); false after 10 s.
bool waitConnectionGone(core::Database& db, qlonglong connection);

// A MariaDB server of this test program alone, which a test may kill: the
// suite's shared server runs the other programs' cases and must stay up. It is
// started by tools/dbserver.sh in a folder of its own, from a copy of a data
// folder with the schema loaded that the first such program of the run makes
// (below VELTO_DB_DIR), so a start costs a copy and a server start, not a new
// installation. While it lives, VELTO_INSTALL_SETTINGS points at its settings:
// a TestDatabase made then connects to it.
//
// The program becomes the reaper of its orphans, so the server (which the
// script leaves behind) is its child: a kill is waited for until the process
// is gone and its connections are closed.
class KillableServer final
{
public:
    KillableServer();
    // Stops the server and points VELTO_INSTALL_SETTINGS back where it was.
    ~KillableServer();
    KillableServer(const KillableServer&) = delete;
    KillableServer& operator=(const KillableServer&) = delete;

    bool started() const { return m_started; }
    int port() const { return m_port; }
    QString settingsPath() const;

    // SIGKILL to the server's mariadbd (its pid file names it); returns once it is gone.
    void kill();
    // Starts it again on the same data (the server recovers what it had committed).
    bool restart();
    // After a restart: the context's database settings take the new port and
    // its connection opens again (its session's client database stays).
    bool reconnect(TestContext& t);

private:
    bool runScript(const QString& dir, const QString& command);
    bool readPort();

    QString m_dir;
    QByteArray m_savedSettings;
    bool m_hadSettings = false;
    bool m_started = false;
    int m_port = 0;
};

} // namespace velto::test
