// The search for leaked secrets around a whole test run. ctest runs Setup
// before every other test and NothingLeaked after the last one (the fixture
// secret_audit, tests/CMakeLists.txt); see support/SecretAudit.h for what the
// tests keep for it in between.

#include "platform/Paths.h"
#include "core/Recordset.h"
#include "support/SecretAudit.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

struct Coverage
{
    int files = 0;
    qint64 bytes = 0;
};

Coverage coverageOf(const QString& folder)
{
    Coverage c;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++c.files;
        c.bytes += it.fileInfo().size();
    }
    return c;
}

// The output of every test so far, as ctest keeps it while it runs (under a
// temporary name until the run ends); the last complete one when there is none.
QStringList ctestLogs()
{
    const QDir dir(qEnvironmentVariable("VELTO_CTEST_LOG_DIR"));
    QFileInfoList logs = dir.entryInfoList({u"LastTest*.log.tmp"_s}, QDir::Files);
    if (logs.isEmpty())
        logs = dir.entryInfoList({u"LastTest*.log"_s}, QDir::Files);
    QStringList out;
    for (const QFileInfo& f : logs)
        out.append(f.absoluteFilePath());
    return out;
}

TEST(SecretAuditRun, Setup)
{
    const QString audit = test::audit::auditFolder();
    ASSERT_FALSE(audit.isEmpty()) << "VELTO_SECRET_AUDIT_DIR is not set";
    // Emptied before this process makes its own scratch folder there.
    QDir(audit).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(audit));
    // The system's temporary folder of every test (TMPDIR, tests/CMakeLists.txt).
    ASSERT_TRUE(QDir().mkpath(platform::joinPath(audit, u"tmp"_s)));
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::audit::installAuditTriggers(t.db);
}

TEST(SecretAuditRun, NothingLeaked)
{
    const QString audit = test::audit::auditFolder();
    ASSERT_FALSE(audit.isEmpty()) << "VELTO_SECRET_AUDIT_DIR is not set";
    ASSERT_TRUE(QFileInfo::exists(audit)) << "the audit's set-up did not run";
    const QList<test::audit::Secret> secrets =
        test::audit::configuredSecrets(qEnvironmentVariable("VELTO_INSTALL_SETTINGS"));

    QList<test::audit::Finding> findings;
    std::printf("secrets searched for:");
    for (const test::audit::Secret& s : secrets)
        std::printf(" %s;", qUtf8Printable(s.name));
    std::printf("\n");

    // What the tests kept: program folders with their data roots, every
    // test's scratch folder and system temporary folder, message boxes,
    // program starts and the client databases' log rows. Left out by their
    // paths: the installation settings file, the one place the secrets
    // belong, and the peers' inputs that hold one on purpose.
    findings += test::audit::searchFiles(
        audit, secrets, {qEnvironmentVariable("VELTO_INSTALL_SETTINGS"), test::audit::peerInputFolder()});
    for (const QString& kind : {u"kept"_s, u"scratch"_s, u"tmp"_s, u"boxes"_s, u"starts"_s, u"tables"_s}) {
        const Coverage c = coverageOf(platform::joinPath(audit, kind));
        std::printf("%s: %d files, %lld bytes\n", qUtf8Printable(kind), c.files, static_cast<long long>(c.bytes));
        // The tests leave files in their scratch folders: none there means they went unsearched.
        if (kind == u"scratch"_s) {
            EXPECT_GT(c.files, 0) << "nothing the tests left in their scratch folders was kept for the search";
        }
    }
    const QStringList logs = ctestLogs();
    EXPECT_FALSE(logs.isEmpty()) << "no output log of ctest in "
                                 << qEnvironmentVariable("VELTO_CTEST_LOG_DIR").toStdString();
    for (const QString& log : logs) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& name : test::audit::secretsIn(file.readAll(), secrets))
                findings.append({log, name});
        }
        std::printf("ctest output: %s, %lld bytes\n", qUtf8Printable(log),
                    static_cast<long long>(QFileInfo(log).size()));
    }

    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_NAME LIKE "
                              u"'velto!_audit!_%' ESCAPE '!'"_s)
                  .toLongLong(),
              4)
        << "the triggers that keep the shared log tables' rows are missing";
    const QStringList tables = test::audit::logTables(t.db);
    findings += test::audit::searchLogTables(t.db, secrets);
    std::printf("log tables: %s\n", qUtf8Printable(tables.join(u", "_s)));

    for (const test::audit::Finding& f : findings)
        ADD_FAILURE() << "the " << f.secret.toStdString() << " appears in " << f.place.toStdString();
}

} // namespace
