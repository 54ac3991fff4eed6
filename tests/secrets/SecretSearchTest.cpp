// The search for leaked secrets finds a planted one wherever the run keeps
// what it searches, and the tests' secrets are the ones it searches for.

#include "platform/Cp949.h"
#include "platform/Paths.h"
#include "support/Files.h"
#include "support/SecretAudit.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/TestSecrets.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace velto;
using test::audit::Finding;
using test::audit::Secret;

namespace {

// Planted values: never one of the run's own secrets, so the search after the run passes over them.
const QList<Secret> kPlanted{{u"planted password"_s, "pl4nted-Zq9x"}, {u"planted code"_s, "60219384751"}};

// The audit recorders put the process id into the names of their files and kept folders, so the
// expected paths below are built from the same decimal text. The cast picks one overload of
// QString::number whatever integer type pid_t is.
QString pid()
{
    return QString::number(static_cast<qint64>(::getpid()));
}

// Points the audit at a folder of its own for the life of the object.
class AuditFolder
{
public:
    // The scratch folder is made while the variable still has its old value, and the variable is
    // switched only in the body. From then on the recorders write below path.
    AuditFolder() : m_before(qgetenv("VELTO_SECRET_AUDIT_DIR")), path(test::tempFolder())
    {
        qputenv("VELTO_SECRET_AUDIT_DIR", path.toUtf8());
    }
    // qgetenv gives an empty array for an unset variable, so an empty earlier value ends as unset.
    // Running in the destructor, this also covers a test left early by a failed ASSERT.
    ~AuditFolder()
    {
        if (m_before.isEmpty())
            qunsetenv("VELTO_SECRET_AUDIT_DIR");
        else
            qputenv("VELTO_SECRET_AUDIT_DIR", m_before);
    }

private:
    QByteArray m_before;

public:
    // Declared after m_before, and members are initialised in that order. Tests read it to search
    // the folder and to build expected places.
    const QString path;
};

// Plants the values in a small tree, searches it with one file and one folder left out, and
// compares the whole list of findings, so a surplus finding fails as well as a missing one.
TEST(SecretSearch, FindsAPlantedSecretInAnyFileBelowTheFolderButTheSettingsFile)
{
    const QString root = test::tempFolder();
    // One character short of the planted password: a partial match must not count.
    test::writeFile(platform::joinPath(root, u"clean.txt"_s), "nothing here but pl4nted-Zq9");
    // The CP949 text around the password is not valid UTF-8, so the secret has to be found in a
    // file that cannot be decoded as UTF-8 as a whole.
    test::writeFile(platform::joinPath(root, u"root/dornsystem/fileback/EB13.txt"_s),
                    platform::Cp949::encode(u"홍길동 "_s) + "pl4nted-Zq9x" + platform::Cp949::encode(u" 확인"_s));
    test::writeFile(platform::joinPath(root, u"Login.ini"_s), "[LOGIN]\nid=60219384751\n");
    test::writeFile(platform::joinPath(root, u"install.ini"_s), "[database]\npassword=pl4nted-Zq9x\n");
    // Only the settings file at its own path is left out: one of that name elsewhere is searched.
    test::writeFile(platform::joinPath(root, u"copy/install.ini"_s), "[database]\npassword=pl4nted-Zq9x\n");
    // A peer's input in the folder left out; one beside it whose name only begins alike is searched.
    test::writeFile(platform::joinPath(root, u"peers/1/scenario.json"_s), "{\"password\": \"pl4nted-Zq9x\"}");
    test::writeFile(platform::joinPath(root, u"peers2/scenario.json"_s), "{\"password\": \"pl4nted-Zq9x\"}");

    // The list of paths to leave out takes files and folders alike: install.ini stands for itself,
    // peers for all that lies below it.
    QList<Finding> found = test::audit::searchFiles(
        root, kPlanted, {platform::joinPath(root, u"install.ini"_s), platform::joinPath(root, u"peers"_s)});
    // The order in which a folder tree is walked is not fixed, so the findings are sorted by
    // place. QString compares by code unit, which puts "Login.ini" before "copy" because capitals
    // come before small letters.
    std::sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) { return a.place < b.place; });
    EXPECT_EQ(found, (QList<Finding>{
                         {platform::joinPath(root, u"Login.ini"_s), u"planted code"_s},
                         {platform::joinPath(root, u"copy/install.ini"_s), u"planted password"_s},
                         {platform::joinPath(root, u"peers2/scenario.json"_s), u"planted password"_s},
                         {platform::joinPath(root, u"root/dornsystem/fileback/EB13.txt"_s), u"planted password"_s}}));
    // This value differs from the planted password in its last character only. With nothing left
    // out, even install.ini and the peers folder are searched and must give no finding.
    EXPECT_TRUE(test::audit::searchFiles(root, {{u"other"_s, "pl4nted-Zq9y"}}, {}).isEmpty());
}

TEST(SecretSearch, FindsAPlantedSecretInTheLogTablesOfAClientDatabase)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    t.createClientDatabase();
    const QString client = t.session.clientDatabase();
    // Other tests drop their client databases meanwhile: this one's own tables are searched.
    const QStringList tables{client + u".pross_log"_s, client + u".iltable"_s};
    // Checks for membership, not for an equal list, because client databases of other tests may be
    // listed at the same moment. Tables are named as "database.table".
    for (const QString& table : tables)
        EXPECT_TRUE(test::audit::logTables(t.db).contains(table)) << table.toStdString();
    // Searching before the inserts shows that the findings further down come from the rows planted
    // here.
    EXPECT_TRUE(test::audit::searchTables(t.db, tables, kPlanted).isEmpty()) << "nothing planted yet";

    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".pross_log (regdate, prosnum, prostxt) VALUES (0, 0, ?)"_s,
                    {u"접속 실패: pl4nted-Zq9x"_s});
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".iltable (usrname, ilsang) VALUES ('상담', ?)"_s,
                    {u"코드 60219384751"_s});
    // A finding names the table and the secret but not the row. Each table holds a different
    // planted value, so a mixed-up place or name would show.
    const QList<Finding> found = test::audit::searchTables(t.db, tables, kPlanted);
    EXPECT_TRUE(found.contains(Finding{client + u".pross_log"_s, u"planted password"_s}));
    EXPECT_TRUE(found.contains(Finding{client + u".iltable"_s, u"planted code"_s}));
}

// The row is already deleted from saveip when the search runs, so the test looks for the password
// in velto_audit.log_rows, where the rows of the shared log tables are kept.
TEST(SecretSearch, TheSharedLogTablesRowsAreKeptWhenATestDeletesThem)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    // The triggers come from the Setup test of the audit run. Started on its own, without that
    // fixture, this test skips instead of failing.
    if (t.db.QueryValue(u"SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_NAME = "
                        u"'velto_audit_saveip_insert'"_s)
            .toLongLong()
        == 0)
        GTEST_SKIP() << "the run's audit set-up (ctest's fixture secret_audit) did not run";

    // saveip is shared by all tests, so the row gets a key of its own and the DELETE below touches
    // no other test's row.
    const QString key = u"a"_s + QString::number(test::TestDatabase::uniqueClientNumber());
    t.db.ExecuteSql(u"INSERT INTO dornsystem.saveip (login_db, login_id, login_company) VALUES (?, ?, ?)"_s,
                    {key, u"sec"_s, u"pl4nted-Zq9x"_s});
    t.db.ExecuteSql(u"DELETE FROM dornsystem.saveip WHERE login_db = ?"_s, {key});
    EXPECT_TRUE(test::audit::searchTables(t.db, {u"velto_audit.log_rows"_s}, kPlanted)
                    .contains(Finding{u"velto_audit.log_rows"_s, u"planted password"_s}));
}

TEST(SecretSearch, TheRecordersKeepBoxesStartsFoldersAndClientLogRowsInTheAuditFolder)
{
    // Declared before everything that records, so it outlives the database context in the inner
    // block, whose clean-up still has to write to this folder.
    const AuditFolder audit;
    test::audit::recordBox(u"확인"_s, u"암호 pl4nted-Zq9x 오류"_s);
    test::audit::recordStart(u"xdg-open"_s, {u"https://127.0.0.1/?code=60219384751"_s});
    const QString program = test::tempFolder();
    test::writeFile(platform::joinPath(program, u"root/prnlist.prn"_s), "pl4nted-Zq9x");
    // The folder is moved, not copied, and its inner layout stays: root/prnlist.prn is looked for
    // under the same relative path below.
    test::audit::keepProgramFolder(program);
    EXPECT_FALSE(QDir(program).exists()) << "moved into the audit folder";
    {
        test::TestDatabase t;
        ASSERT_TRUE(t.connected());
        t.createClientDatabase();
        t.db.ExecuteSql(u"INSERT INTO "_s + t.session.clientDatabase()
                        + u".pross_log (regdate, prosnum, prostxt) VALUES (0, 0, 'pl4nted-Zq9x')"_s);
        // The client database is dropped as the context goes, its log rows kept first.
    }

    QList<Finding> found = test::audit::searchFiles(audit.path, kPlanted);
    // Boxes, starts and table rows each go to one text file per process. For process 4711 the
    // message boxes are expected in boxes/4711.txt below the audit folder.
    const auto at = [&](const QString& kind) { return platform::joinPath(audit.path, kind, pid() + u".txt"_s); };
    EXPECT_TRUE(found.contains(Finding{at(u"boxes"_s), u"planted password"_s}));
    EXPECT_TRUE(found.contains(Finding{at(u"starts"_s), u"planted code"_s}));
    EXPECT_TRUE(found.contains(Finding{at(u"tables"_s), u"planted password"_s}));
    // A kept program folder is named after the process id, a hyphen and its old folder name, so
    // folders from different processes do not collide.
    EXPECT_TRUE(found.contains(Finding{
        platform::joinPath(audit.path, u"kept"_s, pid() + u'-' + QDir(program).dirName(), u"root/prnlist.prn"_s),
        u"planted password"_s}));
}

// In an audited run every test's temporary files lie in the audit folder, and
// the peers' inputs apart, in the folder the search leaves out.
TEST(SecretSearch, EveryTestsTemporaryFilesLieInTheAuditFolder)
{
    const QString audit = test::audit::auditFolder();
    if (audit.isEmpty())
        GTEST_SKIP() << "the tests run outside an audit";
    // The slash added to the folder makes the match end at a folder boundary: "/a/scratch2/x" is
    // not below "/a/scratch". Both sides are made absolute first, as the comparison is on plain
    // text.
    const auto below = [](const QString& path, const QString& folder) {
        return QFileInfo(path).absoluteFilePath().startsWith(QFileInfo(folder).absoluteFilePath() + u'/');
    };
    EXPECT_TRUE(below(test::tempFolder(), platform::joinPath(audit, u"scratch"_s)));
    // The "/x" lets the temporary path be the audit folder itself or a folder below it, since
    // below() is false for the folder's own path.
    EXPECT_TRUE(below(QDir::tempPath() + u"/x"_s, audit)) << QDir::tempPath().toStdString();
    const QString input = test::peerInputFile(u"scenario.json"_s);
    EXPECT_TRUE(below(input, test::audit::peerInputFolder())) << input.toStdString();
    // A peer's input holds a secret on purpose. In the scratch folder it would be searched after
    // the run and reported as a leak.
    EXPECT_FALSE(below(input, platform::joinPath(audit, u"scratch"_s)));
}

TEST(SecretSearch, SearchesForEveryConfiguredSecretAndTheServersPassword)
{
    const QString settings = platform::joinPath(test::tempFolder(), u"install.ini"_s);
    // Only the database password stands in this file, so the other nine names expected below must
    // come from somewhere else than the settings.
    test::writeFile(settings, "[database]\nuser=velto\npassword=db-pw-0a1b2c\n");
    QStringList names;
    QList<QByteArray> values;
    for (const Secret& s : test::audit::configuredSecrets(settings)) {
        names << s.name;
        values << s.value;
    }
    // Names and order are compared exactly: a secret added to, renamed in or dropped from the
    // search has to be changed here too.
    EXPECT_EQ(names, (QStringList{u"update FTP password"_s, u"evidence FTP password"_s, u"KFTC password"_s,
                                  u"card merchant password"_s, u"rollback password"_s, u"support access code"_s,
                                  u"relay partner password"_s, u"demo KFTC password"_s,
                                  u"demo card merchant password"_s, u"database password"_s}));
    EXPECT_TRUE(values.contains("db-pw-0a1b2c"));
    EXPECT_TRUE(values.contains(test::kTestRollbackPassword.toUtf8()));

    // Every test context starts with the installation's secrets the search knows.
    test::TestContext t;
    EXPECT_EQ(t.install.updatePassword, test::kTestUpdatePassword);
    EXPECT_EQ(t.install.evidencePassword, test::kTestEvidencePassword);
    EXPECT_EQ(t.install.rollbackPassword, test::kTestRollbackPassword);
    EXPECT_EQ(t.install.supportAccessCode, test::kTestSupportAccessCode);
    EXPECT_EQ(t.install.relayPartnerSecond, test::kTestRelayPartnerPassword);

    // The demo head office signs in with the demo secrets the search knows.
    const QString demo = test::fixture(u"../../db/demo"_s);
    // The quotes belong to the searched text, so the password must be the complete SQL string
    // literal and not a part of a longer one.
    const auto quoted = [](const QString& value) { return QByteArray("'" + value.toUtf8() + "'"); };
    EXPECT_TRUE(test::readFile(platform::joinPath(demo, u"demo.sql"_s)).contains(quoted(test::kDemoOrgPassword)));
    EXPECT_TRUE(test::readFile(platform::joinPath(demo, u"card_files.sql"_s))
                    .contains(quoted(test::kDemoCardMerchantPassword)));
}

} // namespace
