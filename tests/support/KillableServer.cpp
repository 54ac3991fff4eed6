#include "support/KillableServer.h"

#include "platform/InstallSettings.h"
#include "platform/Paths.h"
#include "support/TestContext.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace velto::test {

namespace {

QString pidFile(const QString& dir)
{
    return platform::joinPath(dir, u"mysqld.pid"_s);
}

pid_t readPid(const QString& dir)
{
    QFile f(pidFile(dir));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<pid_t>(f.readAll().trimmed().toInt());
}

// Whether the process has ended: reaped here when it is a child (the
// program reaps its orphans), else no longer in /proc or a zombie.
bool gone(pid_t pid)
{
    const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
    if (r == pid)
        return true;
    if (r < 0 && errno == ECHILD) {
        QFile stat(u"/proc/"_s + QString::number(pid) + u"/stat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.mid(close + 2, 1) == "Z";
    }
    return false;
}

// Waits (bounded) until the process has ended.
bool waitGone(pid_t pid)
{
    for (int i = 0; i < 30000; ++i) {
        if (gone(pid))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

QString scriptPath()
{
    return platform::joinPath(QStringLiteral(VELTO_SOURCE_DIR), u"tools"_s, u"dbserver.sh"_s);
}

// Holds an exclusive lock on a file for its lifetime.
class FileLock
{
public:
    explicit FileLock(const QString& path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600))
    {
        if (m_fd >= 0)
            (void)::flock(m_fd, LOCK_EX);
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

} // namespace

void loseConnectionBefore(TestDatabase& t, std::function<bool(const QString& sql)> when)
{
    // The connection that ends the other lives as long as the observer does.
    auto killer = std::make_shared<TestDatabase>();
    const qlonglong id = t.db.QueryValue(u"SELECT CONNECTION_ID()"_s).toLongLong();
    t.db.setStatementObserver([killer, id, when = std::move(when), done = false](const QString& sql) mutable {
        if (done || !when(sql))
            return;
        done = true;
        killer->db.ExecuteSql(u"KILL CONNECTION "_s + QString::number(id));
        // KILL only tells the connection's thread to end: until the server has
        // let the thread go it still holds the connection's named locks, and
        // the caller's next run would find its own lock taken by "another PC".
        // A client that died is noticed before its user can start again.
        if (!waitConnectionGone(killer->db, id))
            ADD_FAILURE() << "the server still holds the lost connection " << id;
    });
}

bool waitConnectionGone(core::Database& db, qlonglong connection)
{
    for (int attempt = 0; attempt < 400; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (db.QueryValue(u"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"_s, {connection})
                .toLongLong()
            == 0)
            return true;
    }
    return false;
}

KillableServer::KillableServer()
{
    const QString base = qEnvironmentVariable("VELTO_DB_DIR");
    if (base.isEmpty()) {
        ADD_FAILURE() << "VELTO_DB_DIR is not set: run the tests through tools/test.sh";
        return;
    }
    // The server outlives the script that starts it: as an orphan it comes to this program.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);

    const QString templ = platform::joinPath(base, u"killable-template"_s);
    {
        FileLock lock(templ + u".lock"_s);
        if (!QFileInfo::exists(platform::joinPath(templ, u"data/mysql"_s))) {
            const QString making = templ + u".new"_s;
            QDir(making).removeRecursively();
            if (!runScript(making, u"start"_s)) {
                ADD_FAILURE() << "the template server did not start";
                return;
            }
            const pid_t pid = readPid(making);
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                waitGone(pid);
            }
            QDir(templ).removeRecursively();
            if (!QDir().rename(making, templ)) {
                ADD_FAILURE() << "the template server's folder could not be kept";
                return;
            }
        }
    }

    m_dir = platform::joinPath(tempFolder(), u"db"_s);
    if (QProcess::execute(u"cp"_s, {u"-a"_s, templ, m_dir}) != 0) {
        ADD_FAILURE() << "the template data could not be copied";
        return;
    }
    QFile::remove(pidFile(m_dir));
    if (!runScript(m_dir, u"start"_s) || !readPort()) {
        ADD_FAILURE() << "the killable server did not start";
        return;
    }
    m_hadSettings = qEnvironmentVariableIsSet("VELTO_INSTALL_SETTINGS");
    m_savedSettings = qgetenv("VELTO_INSTALL_SETTINGS");
    qputenv("VELTO_INSTALL_SETTINGS", QFile::encodeName(settingsPath()));
    m_started = true;
}

KillableServer::~KillableServer()
{
    if (m_dir.isEmpty())
        return;
    // Its data is thrown away with the folder: no orderly shutdown is needed.
    if (const pid_t pid = readPid(m_dir); pid > 0 && !gone(pid)) {
        ::kill(pid, SIGKILL);
        waitGone(pid);
    }
    // The data and the server's own settings go with it: nothing of them is
    // left for the search for secrets after the run.
    QDir(m_dir).removeRecursively();
    if (m_started) {
        if (m_hadSettings)
            qputenv("VELTO_INSTALL_SETTINGS", m_savedSettings);
        else
            qunsetenv("VELTO_INSTALL_SETTINGS");
    }
}

QString KillableServer::settingsPath() const
{
    return platform::joinPath(m_dir, u"install.ini"_s);
}

void KillableServer::kill()
{
    const pid_t pid = readPid(m_dir);
    ASSERT_GT(pid, 0) << "no pid file in " << m_dir.toStdString();
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(waitGone(pid)) << "the server did not end";
    // A killed server leaves its pid file behind; the script would take it for a running one.
    QFile::remove(pidFile(m_dir));
}

bool KillableServer::restart()
{
    return runScript(m_dir, u"start"_s) && readPort();
}

bool KillableServer::reconnect(TestContext& t)
{
    t.install.dbPort = m_port;
    t.db.Close();
    return t.db.ConnectDatabase();
}

bool KillableServer::runScript(const QString& dir, const QString& command)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"VELTO_DB_DIR"_s, dir);
    env.remove(u"VELTO_RELOAD_SCHEMA"_s);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(scriptPath(), {command});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "dbserver.sh " << command.toStdString() << ": " << p.readAll().toStdString();
        return false;
    }
    return true;
}

bool KillableServer::readPort()
{
    m_port = platform::InstallSettings::load(settingsPath()).dbPort;
    return m_port > 0;
}

} // namespace velto::test
