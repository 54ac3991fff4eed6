/*
 * Checks how outside programs are started and how the outcome is reported as Started, Failed,
 * Missing or NotRunnable. Real shell scripts show that arguments arrive intact and that the
 * opener's exit code counts. A recorder in place of real starts shows that openWithDefault goes
 * through start with xdg-open as the program.
 */
#include "platform/OutsideProgram.h"

#include "platform/Paths.h"
#include "support/Files.h"
#include "support/StartRecorder.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::platform;

TEST(OutsideProgram, WindowsProgramsAreNotRunnableHere)
{
    OutsideProgram programs;
    const QString folder = test::tempFolder();
    const QString exe = joinPath(folder, u"RUZEraR2.exe"_s);
    // This file exists, so its answer is NotRunnable. The setup.MSI below is never created and
    // answers Missing, although its ending is a Windows one too.
    test::writeFile(exe, "MZ");
    EXPECT_EQ(programs.start(exe), StartResult::NotRunnable);
    EXPECT_EQ(programs.start(joinPath(folder, u"setup.MSI"_s)), StartResult::Missing);
    EXPECT_EQ(programs.start(joinPath(folder, u"no such program"_s)), StartResult::Missing);
    EXPECT_EQ(programs.start(u"velto-no-such-program-anywhere"_s), StartResult::Missing);
    EXPECT_TRUE(OutsideProgram::isWindowsProgram(u"C:\\x\\Setup.Exe"_s));
    EXPECT_FALSE(OutsideProgram::isWindowsProgram(u"/usr/bin/xdg-open"_s));
}

TEST(OutsideProgram, ArgumentsReachTheProgramWhole)
{
    const QString folder = joinPath(test::tempFolder(), u"with space"_s);
    QDir().mkpath(folder);
    const QString script = joinPath(folder, u"show args.sh"_s);
    // The script shifts its first argument, the output path, away before counting, so the two left
    // give 2 and two bracketed lines. It writes to a .part file and renames it, because the wait
    // below looks only for existence and could otherwise read half a file.
    test::writeFile(script, "#!/bin/sh\n"
                            "out=\"$1\"; shift\n"
                            "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$out.part\"\n"
                            "mv \"$out.part\" \"$out\"\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString out = joinPath(folder, u"out.txt"_s);

    // A shell would act on the quotes, $(...), the semicolon and the star; the text must arrive as
    // one argument, unchanged.
    const QString tricky = u"청구 \"2월\" 'x' $(touch pwned); *.xls"_s;
    OutsideProgram programs;
    ASSERT_EQ(programs.start(script, {out, tricky, u"second"_s}), StartResult::Started);

    // Started does not mean finished, so the test polls every 20 ms for up to 10 seconds.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(out)) << "the script did not run";
    EXPECT_EQ(QString::fromUtf8(test::readFile(out)), u"2\n["_s + tricky + u"]\n[second]\n"_s);
    EXPECT_FALSE(QFile::exists(joinPath(folder, u"pwned"_s)));
}

TEST(OutsideProgram, AnOpenerThatFindsNoProgramIsAFailure)
{
    // Stand-ins for xdg-open first on the path: one whose desktop has a
    // program for the file, one whose desktop has none (xdg-open's code 3).
    const QString bin = test::tempFolder();
    const QString previousPath = qEnvironmentVariable("PATH");
    // PATH belongs to the whole process; the guard puts it back for later tests however this one
    // leaves.
    const auto restore = qScopeGuard([&] { qputenv("PATH", previousPath.toUtf8()); });
    qputenv("PATH", (bin + u':' + previousPath).toUtf8());
    // Both openers start properly, so only the exit code can tell the cases apart: 0 gives
    // Started, 3 gives Failed.
    for (const auto& [code, expected] : {std::pair{0, StartResult::Started}, std::pair{3, StartResult::Failed}}) {
        test::writeFile(bin + u"/xdg-open"_s, "#!/bin/sh\nexit " + QByteArray::number(code) + "\n");
        QFile::setPermissions(bin + u"/xdg-open"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        OutsideProgram programs;
        EXPECT_EQ(programs.openWithDefault(u"/data/엑셀 파일.xls"_s), expected) << code;
    }
}

TEST(OutsideProgram, OpeningWithTheDefaultProgramIsAStartOfXdgOpen)
{
    test::StartRecorder starts;
    // The recorder gives this answer for the start, and openWithDefault must hand it on unchanged.
    starts.answer = StartResult::Failed;
    EXPECT_EQ(starts.openWithDefault(u"/data/엑셀 파일.xls"_s), StartResult::Failed);
    ASSERT_EQ(starts.starts.size(), 1);
    EXPECT_EQ(starts.starts[0].program, u"xdg-open"_s);
    EXPECT_EQ(starts.starts[0].args, QStringList{u"/data/엑셀 파일.xls"_s});
}
