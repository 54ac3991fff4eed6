/*
 * Lets several InstanceLock objects in one process play the copies of a program. Objects of the
 * same name share one lock file, so the first to acquire it shuts the others out until it is
 * released or destroyed, or until the process named in the file is gone.
 */
#include "platform/InstanceLock.h"

#include "platform/ProgramEnd.h"
#include "support/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::platform;

namespace {

// A lock name of this test run only, so parallel runs do not meet.
QString lockName(const char* what)
{
    // For process 4321 and "stale" this gives velto-test-4321-stale; the last part keeps the tests
    // of one run apart.
    return u"velto-test-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(QString::fromLatin1(what));
}

} // namespace

TEST(InstanceLock, SecondCopyIsRefusedUntilTheFirstEnds)
{
    const QString name = lockName("second");
    {
        // The inner block ends the first copy: its destructor has to free the lock before later
        // asks for it.
        InstanceLock first(name);
        ASSERT_TRUE(first.acquire());
        EXPECT_TRUE(first.acquire()) << "asking again keeps the lock";
        InstanceLock second(name);
        EXPECT_EQ(second.path(), first.path());
        EXPECT_FALSE(second.acquire());
        EXPECT_FALSE(second.acquire()) << "a second try must not break the first copy's lock";
        EXPECT_TRUE(QFile::exists(first.path()));
    }
    InstanceLock later(name);
    EXPECT_TRUE(later.acquire());
}

TEST(InstanceLock, ReleaseRemovesTheLockFileAsTheProgramEnds)
{
    // The program ends through the program end's clean-ups, not destructors.
    const QString name = lockName("release");
    InstanceLock lock(name);
    ASSERT_TRUE(lock.acquire());
    ASSERT_TRUE(QFile::exists(lock.path()));
    ProgramEnd end(ProgramEnd::Mode::Throw);
    end.addCleanup([&lock] { lock.release(); });
    EXPECT_THROW(end.now(0), ProgramEnded);
    EXPECT_FALSE(QFile::exists(lock.path()));
    InstanceLock next(name);
    EXPECT_TRUE(next.acquire());
}

TEST(InstanceLock, LockOfACopyThatIsGoneIsTakenOver)
{
    QProcess gone;
    gone.start(u"/bin/true"_s, {});
    ASSERT_TRUE(gone.waitForStarted(5000));
    // Read while the process is still known to QProcess, which reports 0 once it has finished.
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(5000));
    ASSERT_GT(deadPid, 0);

    const QString name = lockName("stale");
    InstanceLock lock(name);
    // path() is usable before acquire, so a leftover file can be planted with the ended process's
    // id on its first line.
    test::writeFile(lock.path(), QByteArray::number(deadPid) + "\nveltocms\n\n");
    EXPECT_TRUE(lock.acquire());
}
