/*
 * Tests the platform helpers together in one program: paths, CP949 text, the instance lock, the
 * program end, install settings, outside programs and file lists. Each test builds its own
 * objects; files go to temporary folders and lock names carry the process id, so the tests do not
 * depend on each other's order. The helpers meet in places: joinPath builds most of the file
 * paths, and a ProgramEnd clean-up releases an InstanceLock.
 */
#include "platform/Cp949.h"
#include "platform/FileList.h"
#include "platform/InstallSettings.h"
#include "platform/InstanceLock.h"
#include "platform/OutsideProgram.h"
#include "platform/Paths.h"
#include "platform/ProgramEnd.h"
#include "support/Files.h"
#include "support/StartRecorder.h"
#include "support/TestEnvironment.h"
#include "support/WarningRecorder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::platform;

namespace {

// Returns the nine permission bits alone, since st_mode also carries the file type. If stat fails
// the result is -1, so a missing file cannot pass for one with mode 0.
int fileMode(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 0777);
}

// A lock name of this test run only, so parallel runs do not meet.
QString lockName(const char* what)
{
    // Process 4321 asking for "second" gets velto-test-4321-second. Each test passes its own word,
    // so a lock left by one cannot block another.
    return u"velto-test-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(QString::fromLatin1(what));
}

} // namespace

// One slash is left at each joint, however many the pieces bring: "a/" and "/b" give "a/b".
// Slashes at the outer ends are kept, which is why "/" and "x" give "/x" and a final "b/" keeps
// its slash. Backslashes become slashes, also inside a piece.
TEST(Paths, JoinPathUsesOneSlashBetweenPieces)
{
    struct Case
    {
        QStringList pieces;
        QString expected;
    };
    const Case cases[] = {
        {{u"a"_s, u"b"_s}, u"a/b"_s},
        {{u"a/"_s, u"/b"_s}, u"a/b"_s},
        {{u"a//"_s, u"//b/"_s}, u"a/b/"_s},
        {{u"/"_s, u"x"_s}, u"/x"_s},
        {{u"/data/root/"_s, u"morvacms"_s, u"kim"_s}, u"/data/root/morvacms/kim"_s},
        {{u"C:\\"_s, u"dornsystem\\fileback"_s}, u"C:/dornsystem/fileback"_s},
        {{QString(), u"a"_s}, u"a"_s},
        {{u"a"_s, QString(), u"/"_s, u"b"_s}, u"a/b"_s},
        {{u"/data"_s, u"백업"_s, u"EB13.txt"_s}, u"/data/백업/EB13.txt"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces.join(u'|').toStdString());
        EXPECT_EQ(joinPath(c.pieces), c.expected);
    }
    // The form with separate arguments has to agree with the list form used above.
    EXPECT_EQ(joinPath(u"/a"_s, u"b"_s, u"c"_s), u"/a/b/c"_s);
}

TEST(Paths, PlainFileNamesOnly)
{
    // A plain name must stay inside the folder it is joined to, so both kinds of slash and the
    // names "." and ".." are refused on every platform. Empty names and control characters are
    // refused as well.
    for (const QString& bad :
         {u"../x"_s, u"a/b"_s, u"a\\b"_s, u".."_s, u"."_s, QString(), u"..\\x"_s, u"x/.."_s, u"/etc/passwd"_s,
          QString(u"a"_s + QChar(0) + u"b"_s), u"12_nl.jpg\n"_s, u"12_cr\r.jpg"_s, u"a\tb"_s, u"a\x7f"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(isPlainFileName(bad));
    }
    // The check is not limited to ASCII letters: Hangul, a blank and a leading dot pass.
    for (const QString& good : {u"EB130203"_s, u"EB13.txt"_s, u"동의서 홍길동.pdf"_s, u".hidden"_s}) {
        SCOPED_TRACE(good.toStdString());
        EXPECT_TRUE(isPlainFileName(good));
    }
    // Names that differ only in case count as the same file, even on a file system that would keep
    // them apart.
    EXPECT_TRUE(sameFileName(u"eb130203"_s, u"EB130203"_s));
    EXPECT_FALSE(sameFileName(u"EB13"_s, u"EB14"_s));
}

TEST(Paths, DataRootIsTheSettingWithATrailingSlash)
{
    InstallSettings s;
    s.dataRoot = u"/srv/velto"_s;
    EXPECT_EQ(dataRoot(s), u"/srv/velto/"_s);
    s.dataRoot = u"/srv/velto/"_s;
    // With no setting the root is built from the home folder. The slash is added by hand because
    // joinPath ends without one here.
    EXPECT_EQ(dataRoot(s), u"/srv/velto/"_s);
    s.dataRoot.clear();
    EXPECT_EQ(dataRoot(s), joinPath(QDir::homePath(), u"VeltoCMS"_s) + u'/');
}

TEST(Cp949, HangulRoundTripAndUnencodableCharacters)
{
    const QString text = u"가나다 ABC 123 홍길동"_s;
    const QByteArray bytes = Cp949::encode(text);
    // The bytes are spelled out because a round trip alone would also pass if encode and decode
    // shared the same mistake. Each Hangul syllable takes two bytes and each ASCII character one,
    // so 15 characters become 21 bytes.
    EXPECT_EQ(bytes, QByteArray("\xb0\xa1\xb3\xaa\xb4\xd9 ABC 123 \xc8\xab\xb1\xe6\xb5\xbf"));
    EXPECT_EQ(Cp949::decode(bytes), text);

    // A syllable outside KS X 1001 is still CP949 (the extended area).
    EXPECT_EQ(Cp949::decode(Cp949::encode(u"똠방각하 펲"_s)), u"똠방각하 펲"_s);

    struct Case
    {
        QString text;
        QByteArray expected;
    };
    const Case cases[] = {
        {u"a\U0001F600b"_s, "a?b"},               // one "?" for a character outside the BMP
        {u"\u0E01"_s, "?"},                       // Thai
        {u"x"_s + QChar(0xD800) + u"A"_s, "x?A"}, // a lone high surrogate eats nothing after it
        {QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(Cp949::encode(c.text), c.expected);
    }
    // 0xff cannot begin a CP949 character, so it becomes U+FFFD and the B after it survives. The
    // literal is in two parts because "\xffB" would be read as one longer hex escape.
    EXPECT_EQ(Cp949::decode(QByteArray("A\xff"
                                       "B")),
              u"A\uFFFDB"_s);
}

TEST(InstanceLock, SecondCopyIsRefusedUntilTheFirstEnds)
{
    const QString name = lockName("second");
    {
        // The block limits the life of both locks. second never held the lock and is destroyed
        // before first; later can acquire only when both are gone.
        InstanceLock first(name);
        ASSERT_TRUE(first.acquire());
        EXPECT_TRUE(first.acquire()) << "asking again keeps the lock";
        InstanceLock second(name);
        EXPECT_EQ(second.path(), first.path());
        EXPECT_FALSE(second.acquire());
        EXPECT_FALSE(second.acquire()) << "a second try must not break the first copy's lock";
        // The refused tries must leave the holder's file in place.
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
    // The clean-up captures lock by reference, so lock has to outlive the call to end.now.
    end.addCleanup([&lock] { lock.release(); });
    EXPECT_THROW(end.now(0), ProgramEnded);
    // lock is still alive here, so it is release, not the destructor, that removed the file.
    EXPECT_FALSE(QFile::exists(lock.path()));
    InstanceLock next(name);
    EXPECT_TRUE(next.acquire());
}

TEST(InstanceLock, LockOfACopyThatIsGoneIsTakenOver)
{
    QProcess gone;
    gone.start(u"/bin/true"_s, {});
    ASSERT_TRUE(gone.waitForStarted(5000));
    // The id must be taken before waitForFinished, because QProcess answers 0 when no process is
    // running.
    const qint64 deadPid = gone.processId();
    // Waiting for the end makes sure the id no longer belongs to the running child when the lock
    // is tried.
    ASSERT_TRUE(gone.waitForFinished(5000));
    ASSERT_GT(deadPid, 0);

    const QString name = lockName("stale");
    InstanceLock lock(name);
    // Plants the file a vanished copy would leave, with the dead process's id first. acquire has
    // to notice that the owner is gone and take the lock over.
    test::writeFile(lock.path(), QByteArray::number(deadPid) + "\nveltocms\n\n");
    EXPECT_TRUE(lock.acquire());
}

TEST(ProgramEnd, RunsEveryCleanUpThenThrowsInTests)
{
    // In Throw mode now() throws ProgramEnded instead of ending the process, so the test can look
    // at what ran.
    ProgramEnd end(ProgramEnd::Mode::Throw);
    std::vector<int> ran;
    const int a = end.addCleanup([&] { ran.push_back(1); });
    const int b = end.addCleanup([&] { throw std::runtime_error("clean-up failed"); });
    const int c = end.addCleanup([&] { ran.push_back(3); });
    // Taken out again before the end, so 99 must never appear in ran.
    const int removed = end.addCleanup([&] { ran.push_back(99); });
    end.removeCleanup(removed);

    ASSERT_TRUE(end.throwing());
    {
        // Catches the warning about the failing clean-up, so its text can be checked below; the
        // block ends the recording before the second now().
        const test::WarningRecorder log;
        try {
            end.now(7);
            ADD_FAILURE() << "now() returned";
        } catch (const ProgramEnded& e) {
            EXPECT_EQ(e.code(), 7);
        }
        // The warning is a fixed text followed by the exception's what(). One entry is expected,
        // since only b throws.
        EXPECT_EQ(log.of("velto.platform.programend"),
                  QStringList{u"a clean-up failed while the program ends: clean-up failed"_s});
    }
    // Latest first, and a failing clean-up does not keep the others from running.
    EXPECT_EQ(ran, (std::vector<int>{3, 1}));
    // With every clean-up removed, the second now() still ends the program but adds nothing, so
    // ran stays at two entries.
    for (int id : {a, b, c})
        end.removeCleanup(id);
    EXPECT_PROGRAM_ENDS(end.now());
    EXPECT_EQ(ran.size(), 2u);
}

TEST(ProgramEnd, TheProgramsOwnEndsTheProcessAfterItsCleanUps)
{
    EXPECT_FALSE(ProgramEnd().throwing());
    // Without Throw mode now() really ends the process, so GoogleTest runs this block in a child
    // process. It compares the child's exit code with 3 and searches its stderr for the text,
    // which is why the clean-up prints there.
    EXPECT_EXIT(
        {
            ProgramEnd end;
            end.addCleanup([] { std::fputs("connection closed\n", stderr); });
            end.now(3);
        },
        ::testing::ExitedWithCode(3), "connection closed");
}

TEST(InstallSettings, SaveIsOwnerOnlyAndLoadKeepsDefaultsForMissingKeys)
{
    // The folder sub does not exist yet; saving has to create it along with the file.
    const QString path = joinPath(test::tempFolder(), u"sub"_s, u"install.ini"_s);
    InstallSettings s;
    s.dbServer = u"10.0.0.5"_s;
    s.dbPort = 3307;
    // Comment signs, a comma, a backslash, quotes and outer blanks are all things an ini format
    // may split, unescape or trim. The comparisons after load show that none of it is lost.
    s.dbPassword = u"p;a,s#s\\w\"d"_s;
    s.updatePassword = u"  blanks kept  "_s;
    s.supportAccessCode = u"\"quoted\""_s;
    s.centreFax = u"02-000-0000"_s;
    s.applicationKindLogins = {u"demo"_s, u"kim01"_s};
    s.bulkChangeExportLogins = {u"demo"_s};
    ASSERT_TRUE(s.save(path));
    // Only the owner may read or write the file, as it holds passwords.
    EXPECT_EQ(fileMode(path), 0600);

    const InstallSettings back = InstallSettings::load(path);
    EXPECT_EQ(back.dbServer, s.dbServer);
    EXPECT_EQ(back.dbPort, 3307);
    EXPECT_EQ(back.dbPassword, s.dbPassword);
    EXPECT_EQ(back.updatePassword, s.updatePassword);
    EXPECT_EQ(back.supportAccessCode, s.supportAccessCode);
    EXPECT_EQ(back.centreFax, s.centreFax);
    EXPECT_EQ(back.applicationKindLogins, s.applicationKindLogins);
    EXPECT_EQ(back.bulkChangeExportLogins, s.bulkChangeExportLogins);

    // A file with a few keys (as the server script writes it): the rest keep their defaults.
    const InstallSettings defaults;
    const QString partial = joinPath(test::tempFolder(), u"install.ini"_s);
    // Here the password stands without quotes or escapes, unlike a value that went through save,
    // and its comma and semicolon must still belong to it.
    test::writeFile(partial, "[database]\nserver=127.0.0.1\nport=41234\nuser=velto\npassword=ab,cd;ef\n"
                             "[sites]\nkftccms=https://cms.example\n");
    const InstallSettings p = InstallSettings::load(partial);
    EXPECT_EQ(p.dbPort, 41234);
    EXPECT_EQ(p.kftcCmsSite, u"https://cms.example"_s);
    EXPECT_EQ(p.taxServiceSite, defaults.taxServiceSite);
    EXPECT_EQ(p.dbPassword, u"ab,cd;ef"_s) << "a secret is read as written";
    EXPECT_EQ(p.updateHost, defaults.updateHost);
    // The number is written out, so changing the default port breaks this check, while comparisons
    // with defaults would go on passing.
    EXPECT_EQ(p.updatePort, 21);
    EXPECT_EQ(p.updateFolder, defaults.updateFolder);
    EXPECT_EQ(p.centrePhone, defaults.centrePhone);
    EXPECT_EQ(p.webBase, defaults.webBase);
    EXPECT_TRUE(p.applicationKindLogins.isEmpty());
    EXPECT_TRUE(p.bulkChangeExportLogins.isEmpty());

    // Loading a path with no file gives a usable object with the default values.
    const InstallSettings none = InstallSettings::load(joinPath(test::tempFolder(), u"missing.ini"_s));
    EXPECT_EQ(none.dbServer, defaults.dbServer);
    EXPECT_EQ(none.dbUser, defaults.dbUser);
}

TEST(InstallSettings, SaveKeepsLinesItDoesNotOwn)
{
    const QString path = joinPath(test::tempFolder(), u"install.ini"_s);
    test::writeFile(path, "; written by hand\n[database]\nserver=old\nextra=keep me\n\n[other]\nkey=value\n");
    // Loading first matters: save writes all settings, so an object built from scratch would carry
    // defaults instead of the file's values.
    InstallSettings s = InstallSettings::load(path);
    s.dbServer = u"new"_s;
    ASSERT_TRUE(s.save(path));
    const QByteArray text = test::readFile(path);
    // Checks position as well as content: server=new stands where server=old stood, between the
    // comment and the key that InstallSettings does not know.
    EXPECT_TRUE(text.startsWith("; written by hand\n[database]\nserver=new\nextra=keep me\n")) << text.constData();
    EXPECT_TRUE(text.contains("\n[other]\nkey=value\n")) << text.constData();
    // Exactly one server line may remain, or a later load could meet the old value.
    EXPECT_EQ(text.count("server="), 1);
    EXPECT_EQ(InstallSettings::load(path).dbServer, u"new"_s);
}

TEST(OutsideProgram, WindowsProgramsAreNotRunnableHere)
{
    OutsideProgram programs;
    const QString folder = test::tempFolder();
    const QString exe = joinPath(folder, u"RUZEraR2.exe"_s);
    test::writeFile(exe, "MZ");
    // The Windows check applies to a file that is there; the missing setup.MSI in the next line is
    // reported as Missing instead. The endings .exe and .msi come in mixed case here.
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
    // The first argument names the output file and is shifted off, so the script reports only the
    // other two: the count 2, then each in brackets. The rename at the end makes the output appear
    // complete, as the loop below waits only for its existence.
    test::writeFile(script, "#!/bin/sh\n"
                            "out=\"$1\"; shift\n"
                            "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$out.part\"\n"
                            "mv \"$out.part\" \"$out\"\n");
    // The script is run directly by its path, so it needs the execute bit.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString out = joinPath(folder, u"out.txt"_s);

    const QString tricky = u"청구 \"2월\" 'x' $(touch pwned); *.xls"_s;
    OutsideProgram programs;
    ASSERT_EQ(programs.start(script, {out, tricky, u"second"_s}), StartResult::Started);

    QDeadlineTimer deadline(10000);
    // start returns while the script may still be running, hence the polling with a limit of 10
    // seconds.
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(out)) << "the script did not run";
    // Brackets and the count would show an argument that was split, expanded or stripped of its
    // quotes.
    EXPECT_EQ(QString::fromUtf8(test::readFile(out)), u"2\n["_s + tricky + u"]\n[second]\n"_s);
    EXPECT_FALSE(QFile::exists(joinPath(folder, u"pwned"_s)));
}

TEST(OutsideProgram, AnOpenerThatFindsNoProgramIsAFailure)
{
    // Stand-ins for xdg-open first on the path: one whose desktop has a
    // program for the file, one whose desktop has none (xdg-open's code 3).
    const QString bin = test::tempFolder();
    const QString previousPath = qEnvironmentVariable("PATH");
    // Restores PATH on every way out of the test, because the change reaches the whole process.
    const auto restore = qScopeGuard([&] { qputenv("PATH", previousPath.toUtf8()); });
    qputenv("PATH", (bin + u':' + previousPath).toUtf8());
    // The same script serves both rounds with another exit code. Starting it works each time, so
    // Failed for 3 shows that openWithDefault waits for the code and uses it.
    for (const auto& [code, expected] : {std::pair{0, StartResult::Started}, std::pair{3, StartResult::Failed}}) {
        test::writeFile(bin + u"/xdg-open"_s, "#!/bin/sh\nexit " + QByteArray::number(code) + "\n");
        QFile::setPermissions(bin + u"/xdg-open"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        OutsideProgram programs;
        EXPECT_EQ(programs.openWithDefault(u"/data/엑셀 파일.xls"_s), expected) << code;
    }
}

TEST(OutsideProgram, OpeningWithTheDefaultProgramIsAStartOfXdgOpen)
{
    // Records the program and arguments of each start and returns the answer set here, so no
    // desktop program is opened.
    test::StartRecorder starts;
    starts.answer = StartResult::Failed;
    EXPECT_EQ(starts.openWithDefault(u"/data/엑셀 파일.xls"_s), StartResult::Failed);
    ASSERT_EQ(starts.starts.size(), 1);
    EXPECT_EQ(starts.starts[0].program, u"xdg-open"_s);
    // The path is a single argument, blank included, with no quoting added.
    EXPECT_EQ(starts.starts[0].args, QStringList{u"/data/엑셀 파일.xls"_s});
}

TEST(FileList, OrdinaryFilesOfThePatternsInNameOrderWhateverTheirCase)
{
    const QString folder = velto::test::tempFolder();
    // Covers each reason to keep or drop a name: endings in other case, a hidden file, and d.txt,
    // which fits no pattern.
    for (const char* name : {"b.JPG", "A.wav", "c.jpeg", ".hidden.jpg", "d.txt", "e.Mp3", "a.gif"})
        velto::test::writeFile(joinPath(folder, QString::fromLatin1(name)), "x");
    QDir(folder).mkdir(u"f.jpg"_s);
    // Order ignores case, since by character code A.wav would come first.
    EXPECT_EQ(listFiles(folder, u"*.jpg;*.jpeg;*.gif;*.mp3;*.wav"_s),
              (QStringList{u"a.gif"_s, u"A.wav"_s, u"b.JPG"_s, u"c.jpeg"_s, u"e.Mp3"_s}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(listFiles(joinPath(folder, u"missing"_s), u"*.jpg"_s).isEmpty());
    EXPECT_TRUE(isListedFile(joinPath(folder, u"b.JPG"_s)));
    EXPECT_FALSE(isListedFile(joinPath(folder, u".hidden.jpg"_s)));
    // f.jpg is a folder, so a fitting name is not enough.
    EXPECT_FALSE(isListedFile(joinPath(folder, u"f.jpg"_s)));
    EXPECT_FALSE(isListedFile(QString()));
}
