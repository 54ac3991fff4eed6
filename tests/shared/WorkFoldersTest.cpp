/*
 * Checks how dated work files are moved to a yearly archive, deleted, put aside or left alone,
 * using real folders and a real test database. A test writes files into the work folder, sets up
 * the bookkeeping rows that decide their fate, calls the function under test with a date key, and
 * then looks at which folder holds the file and with what content. The fixture ties these
 * together: its session supplies the login and backup folder that appear in the paths, and its
 * client database holds the rows. File names carry month and day, so the year has to come from the
 * key or from the file's header.
 */
#include "shared/WorkFolders.h"

#include "platform/Cp949.h"
#include "platform/Paths.h"
#include "core/LoginIni.h"
#include "shared/KftcFile.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;
using platform::joinPath;
using shared::YieldTurn;
using test::readFile;
using test::writeFile;

namespace {

using Operation = std::function<shared::Result<void>(core::Database&, const QString&, const YieldTurn&)>;

// A signed-in head office with its archive kind folders (as sign-in makes them)
// and a work folder per kind, and the bookkeeping tables the decisions read.
class WorkFoldersTest : public ::testing::Test
{
protected:
    // The order matters: the client database has to exist before its name can go into the scripts.
    // A failed connection ends SetUp at the assertion, and GoogleTest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(m_t.connected());
        m_db = m_t.createClientDatabase();
        const QString db = u"kelt_"_s + m_db;
        // Date columns differ in form, and the test rows must match them: file_ea11 holds eight
        // digits (20250315), file_ei13 six (250315), and a filename column ten characters such as
        // EB13250315. IF NOT EXISTS leaves a table that the client database already has as it is.
        m_t.runScript(u"CREATE TABLE IF NOT EXISTS "_s + db
                      + u".file_ea11 (inx INT AUTO_INCREMENT PRIMARY KEY, reg_date VARCHAR(8), pross_stat CHAR(1));\n"
                        u"CREATE TABLE IF NOT EXISTS "_s
                      + db
                      + u".ea13 (inx INT AUTO_INCREMENT PRIMARY KEY, filename VARCHAR(10), pross_stat CHAR(1));\n"
                        u"CREATE TABLE IF NOT EXISTS "_s
                      + db
                      + u".ea21 (inx INT AUTO_INCREMENT PRIMARY KEY, filename VARCHAR(10), pross_stat CHAR(1));\n"
                        u"CREATE TABLE IF NOT EXISTS "_s
                      + db
                      + u".ei13 (inx INT AUTO_INCREMENT PRIMARY KEY, filename VARCHAR(10), send_stat CHAR(1));\n"
                        u"CREATE TABLE IF NOT EXISTS "_s
                      + db
                      + u".file_ei13 (inx INT AUTO_INCREMENT PRIMARY KEY, reg_date VARCHAR(6), user_no VARCHAR(20), "
                        u"bank_code VARCHAR(10), account_no VARCHAR(20), sign_date VARCHAR(8));\n"_s);
        m_t.session.LoginId = u"tester"_s;
        m_t.session.BackupFolder = joinPath(test::tempFolder(), u"backup"_s);
        // Kind folders are made here without a year folder below them, so a first archive run has
        // to cope with a missing 2025 folder. EI13 gets a work folder in the next loop but no
        // archive folder here.
        for (const char16_t* kind : {u"EB11", u"EB12", u"EB13", u"EB14", u"EB15", u"EB16", u"EB21", u"EB22"})
            QDir().mkpath(joinPath(m_t.session.BackupFolder, u"tester"_s, QString::fromUtf16(kind)));
        for (const char16_t* kind : {u"EB11", u"EB12", u"EB13", u"EB14", u"EB21", u"EB22", u"EI13"})
            QDir().mkpath(work(QString::fromUtf16(kind)));
    }

    QString work(const QString& kind) const
    {
        return joinPath(core::SystemDriveRoot(m_t.install), u"morvacms"_s, u"tester"_s, kind);
    }
    // The default year is that of kKey; a test with another date has to pass its own year, as the
    // 2004 one does.
    QString archive(const QString& kind, const QString& year = u"2025"_s) const
    {
        return joinPath(m_t.session.BackupFolder, u"tester"_s, kind, year);
    }
    // The file takes the kind plus month and day of kKey, for example EB130315. inWork and
    // archived look for the same name, so these helpers fit kKey's date and no other.
    void putWork(const QString& kind, const QByteArray& content = "work")
    {
        writeFile(joinPath(work(kind), kind + u"0315"_s), content);
    }
    bool inWork(const QString& kind) const { return QFile::exists(joinPath(work(kind), kind + u"0315"_s)); }
    bool archived(const QString& kind) const { return QFile::exists(joinPath(archive(kind), kind + u"0315"_s)); }
    // The %1 in a statement becomes the client database name, so %1.ea13 turns into kelt_ plus
    // m_db plus .ea13. Values belong in the ? placeholders; a further %2 or the like in the text
    // would not be filled.
    void sql(const QString& statement, const core::SqlValues& values = {})
    {
        m_t.db.ExecuteSql(statement.arg(u"kelt_"_s + m_db), values);
    }

    test::TestDatabase m_t;
    // Client part of the database name, without the kelt_ prefix that the statements add.
    QString m_db;
};

// One key feeds three spellings: 2025 is the archive year folder, 0315 ends the file name, and
// 250315 ends the filename stored in the ea13, ea21 and ei13 rows.
const QString kKey = u"20250315"_s;

} // namespace

// A single row of the date is enough here, even with pross_stat '0'; the EB12 test below shows the
// stricter rule, where such a row holds the file back.
TEST_F(WorkFoldersTest, Eb11IsArchivedOnceItsLinesAreRecorded)
{
    putWork(u"EB11"_s);
    // Leaving the file in place counts as success, so a caller cannot tell from the result alone
    // whether anything was moved.
    ASSERT_TRUE(shared::ArchiveEb11File(m_t.db, kKey));
    EXPECT_TRUE(inWork(u"EB11"_s)) << "no file_ea11 row of that date: the file stays";

    sql(u"INSERT INTO %1.file_ea11 (reg_date, pross_stat) VALUES ('20250315', '0')"_s);
    int turns = 0;
    ASSERT_TRUE(shared::ArchiveEb11File(m_t.db, kKey, [&] { ++turns; }));
    EXPECT_FALSE(inWork(u"EB11"_s));
    EXPECT_EQ(readFile(joinPath(archive(u"EB11"_s), u"EB110315"_s)), "work");
    EXPECT_EQ(turns, 1) << "one message-loop turn after the copy";

    // A later work file of an archived date is dropped; the first copy stays.
    putWork(u"EB11"_s, "second");
    ASSERT_TRUE(shared::ArchiveEb11File(m_t.db, kKey));
    EXPECT_FALSE(inWork(u"EB11"_s));
    EXPECT_EQ(readFile(joinPath(archive(u"EB11"_s), u"EB110315"_s)), "work");
}

// No file_ea11 row is inserted, yet the file of 2004-03-02 leaves the work folder. It also
// overwrites the copy archived earlier, the reverse of the 2025 case above, where the first copy
// wins.
TEST_F(WorkFoldersTest, Eb11BeforeTheRecordedLinesAlwaysReplacesTheArchive)
{
    const QString old = joinPath(work(u"EB11"_s), u"EB110302"_s);
    writeFile(old, "new copy");
    writeFile(joinPath(archive(u"EB11"_s, u"2004"_s), u"EB110302"_s), "old copy");
    ASSERT_TRUE(shared::ArchiveEb11File(m_t.db, u"20040302"_s));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(readFile(joinPath(archive(u"EB11"_s, u"2004"_s), u"EB110302"_s)), "new copy");
}

TEST_F(WorkFoldersTest, Eb12LeavesOnceNoLineOfItsDateWaits)
{
    putWork(u"EB12"_s);
    // Two lines of one date, one done and one waiting: the single '0' must be enough to keep the
    // file.
    sql(u"INSERT INTO %1.file_ea11 (reg_date, pross_stat) VALUES ('20250315', '1'), ('20250315', '0')"_s);
    ASSERT_TRUE(shared::ArchiveEb12File(m_t.db, kKey));
    EXPECT_TRUE(inWork(u"EB12"_s));

    // Without a WHERE both lines become '1', so no line of the date waits any more and the next
    // call may archive.
    sql(u"UPDATE %1.file_ea11 SET pross_stat = '1'"_s);
    ASSERT_TRUE(shared::ArchiveEb12File(m_t.db, kKey));
    EXPECT_FALSE(inWork(u"EB12"_s));
    EXPECT_TRUE(archived(u"EB12"_s));

    // A date without any line at all: archived too, and a lower-case name is the same file.
    writeFile(joinPath(work(u"EB12"_s), u"eb120316"_s), "lower");
    ASSERT_TRUE(shared::ArchiveEb12File(m_t.db, u"20250316"_s));
    EXPECT_FALSE(QFile::exists(joinPath(work(u"EB12"_s), u"eb120316"_s)));
    EXPECT_EQ(readFile(joinPath(archive(u"EB12"_s), u"EB120316"_s)), "lower");
}

// Request and result pairs by the state of the request's row. A file is only
// ever deleted once applied; a half-applied one ('9') stays for a retry; one
// whose row is gone is archived rather than lost.
TEST_F(WorkFoldersTest, RequestAndResultPairsFollowTheirRow)
{
    // Gone means in neither folder. The checks below compare with Work and Archive separately, so
    // for Gone both must come out false.
    enum Where { Work, Archive, Gone };
    // The two families differ in one case: archiving without a row moves the EB13 pair but leaves
    // the EB21 pair in the work folder. Clearing without a row archives both pairs. A change that
    // merges the two code paths has to keep that difference.
    const struct
    {
        const char* name;
        const char16_t* table;
        const char16_t* request;
        const char16_t* result;
        // Clearing and archiving share one signature, which lets a single loop drive all four
        // functions.
        Operation op;
        const char16_t* stat; // nullptr: no row
        Where expected;
    } cases[] = {
        {"EB13 clear, waiting", u"ea13", u"EB13", u"EB14", shared::ClearEb13WorkFiles, u"0", Work},
        {"EB13 clear, failed apply", u"ea13", u"EB13", u"EB14", shared::ClearEb13WorkFiles, u"9", Work},
        {"EB13 clear, applied", u"ea13", u"EB13", u"EB14", shared::ClearEb13WorkFiles, u"1", Gone},
        {"EB13 clear, no row", u"ea13", u"EB13", u"EB14", shared::ClearEb13WorkFiles, nullptr, Archive},
        {"EB13 archive, waiting", u"ea13", u"EB13", u"EB14", shared::ArchiveEb13Files, u"0", Work},
        {"EB13 archive, failed apply", u"ea13", u"EB13", u"EB14", shared::ArchiveEb13Files, u"9", Work},
        {"EB13 archive, applied", u"ea13", u"EB13", u"EB14", shared::ArchiveEb13Files, u"1", Archive},
        {"EB13 archive, no row", u"ea13", u"EB13", u"EB14", shared::ArchiveEb13Files, nullptr, Archive},
        {"EB21 clear, waiting", u"ea21", u"EB21", u"EB22", shared::ClearEb21WorkFiles, u"0", Work},
        {"EB21 clear, failed apply", u"ea21", u"EB21", u"EB22", shared::ClearEb21WorkFiles, u"9", Work},
        {"EB21 clear, applied", u"ea21", u"EB21", u"EB22", shared::ClearEb21WorkFiles, u"1", Gone},
        {"EB21 clear, no row", u"ea21", u"EB21", u"EB22", shared::ClearEb21WorkFiles, nullptr, Archive},
        {"EB21 archive, waiting", u"ea21", u"EB21", u"EB22", shared::ArchiveEb21Files, u"0", Work},
        {"EB21 archive, failed apply", u"ea21", u"EB21", u"EB22", shared::ArchiveEb21Files, u"9", Work},
        {"EB21 archive, applied", u"ea21", u"EB21", u"EB22", shared::ArchiveEb21Files, u"1", Archive},
        {"EB21 archive, no row", u"ea21", u"EB21", u"EB22", shared::ArchiveEb21Files, nullptr, Work},
    };
    for (const auto& c : cases) {
        const QString request = QString::fromUtf16(c.request);
        const QString result = QString::fromUtf16(c.result);
        // Rows of the previous case would still match the same file name and decide this case too.
        sql(u"DELETE FROM %1."_s + QString::fromUtf16(c.table));
        for (const QString& kind : {request, result}) {
            // An archived copy from an earlier case would satisfy the Archive check by itself, or
            // make the new file count as a duplicate.
            QFile::remove(joinPath(archive(kind), kind + u"0315"_s));
            // Each file holds its own kind as content, so a request archived under the result's
            // name, or the reverse, shows up in the content check.
            putWork(kind, kind.toLatin1());
        }
        if (c.stat) {
            // The row names the request file alone, for example EB13250315, and its state decides
            // for the EB14 result as well.
            sql(u"INSERT INTO %1."_s + QString::fromUtf16(c.table) + u" (filename, pross_stat) VALUES (?, ?)"_s,
                {QString(request + u"250315"_s), QString::fromUtf16(c.stat)});
        }
        // The empty braces pass a default YieldTurn, so the functions have to work without a
        // callback to run.
        const auto done = c.op(m_t.db, kKey, {});
        // Success is expected in the Work cases too: waiting or half-applied files are a normal
        // state, not an error.
        ASSERT_TRUE(done) << c.name << ": " << done.error().toStdString();
        for (const QString& kind : {request, result}) {
            EXPECT_EQ(inWork(kind), c.expected == Work) << c.name << ' ' << kind.toStdString();
            EXPECT_EQ(archived(kind), c.expected == Archive) << c.name << ' ' << kind.toStdString();
            if (c.expected == Archive) {
                EXPECT_EQ(readFile(joinPath(archive(kind), kind + u"0315"_s)), kind.toLatin1()) << c.name;
            }
        }
        // Removes what a Work case left behind. In the other cases the files are already gone and
        // QFile::remove merely returns false.
        QFile::remove(joinPath(work(request), request + u"0315"_s));
        QFile::remove(joinPath(work(result), result + u"0315"_s));
    }
}

// The row stays at '1' throughout, so the state rule says archive each time. What changes from
// call to call is the content of the archive: empty, then holding other content, then holding the
// same content.
TEST_F(WorkFoldersTest, ASecondPairOfAnArchivedDateIsDroppedAndTheFirstCopyKept)
{
    sql(u"INSERT INTO %1.ea13 (filename, pross_stat) VALUES ('EB13250315', '1')"_s);
    putWork(u"EB13"_s, "first 13");
    putWork(u"EB14"_s, "first 14");
    ASSERT_TRUE(shared::ArchiveEb13Files(m_t.db, kKey));
    putWork(u"EB13"_s, "second 13");
    putWork(u"EB14"_s, "second 14");
    ASSERT_TRUE(shared::ArchiveEb13Files(m_t.db, kKey));
    EXPECT_FALSE(inWork(u"EB13"_s));
    EXPECT_FALSE(inWork(u"EB14"_s));
    EXPECT_EQ(readFile(joinPath(archive(u"EB13"_s), u"EB130315"_s)), "first 13");
    EXPECT_EQ(readFile(joinPath(archive(u"EB14"_s), u"EB140315"_s)), "first 14");
    // Files of other content than their archived namesakes are put aside, not lost.
    const auto rejected = [&](const QString& kind) {
        // The rejected folder lies beside the year folders and has no year of its own, so files of
        // the same day from different years would meet there under one name.
        return joinPath(m_t.session.BackupFolder, u"tester"_s, kind, u"rejected"_s, kind + u"0315"_s);
    };
    EXPECT_EQ(readFile(rejected(u"EB13"_s)), "second 13");
    EXPECT_EQ(readFile(rejected(u"EB14"_s)), "second 14");

    // The same file received again is simply dropped.
    putWork(u"EB13"_s, "first 13");
    putWork(u"EB14"_s, "first 14");
    ASSERT_TRUE(shared::ArchiveEb13Files(m_t.db, kKey));
    EXPECT_FALSE(inWork(u"EB13"_s));
    EXPECT_FALSE(inWork(u"EB14"_s));
    // The plain name is already taken by the second pair, so another file put aside would be
    // expected as EB130315_2. Its absence shows that the identical file was dropped.
    EXPECT_FALSE(QFile::exists(rejected(u"EB13"_s) + u"_2"_s));
    EXPECT_FALSE(QFile::exists(rejected(u"EB14"_s) + u"_2"_s));

    // A result whose request file is gone: the result alone is archived.
    QFile::remove(joinPath(archive(u"EB14"_s), u"EB140315"_s));
    // Both archived copies have to go: an old EB14 would turn the new one into a duplicate, and an
    // old EB13 would make the last check fail.
    QFile::remove(joinPath(archive(u"EB13"_s), u"EB130315"_s));
    putWork(u"EB14"_s, "alone");
    ASSERT_TRUE(shared::ArchiveEb13Files(m_t.db, kKey));
    EXPECT_EQ(readFile(joinPath(archive(u"EB14"_s), u"EB140315"_s)), "alone");
    EXPECT_FALSE(archived(u"EB13"_s));
}

// The EB21 pair demands both files, unlike the EB13 pair, whose result can be archived alone. The
// EB21 file is present and its row is applied, so its staying behind shows that the missing EB22
// stops the work before the request is moved.
TEST_F(WorkFoldersTest, MovesWithoutTheExistenceTestFailWhenTheFileIsMissing)
{
    sql(u"INSERT INTO %1.ea21 (filename, pross_stat) VALUES ('EB21250315', '1')"_s);
    putWork(u"EB21"_s);
    const auto done = shared::ArchiveEb21Files(m_t.db, kKey);
    EXPECT_FALSE(done) << "the EB22 the caller listed is not there";
    EXPECT_TRUE(inWork(u"EB21"_s)) << "nothing after the failure is touched";

    // This key has two digits of the kind before the date: 11 and 20250315 lead to EB110315 in the
    // EB11 archive of 2025. No file_ea11 row exists in this test, so the move does not depend on
    // one.
    EXPECT_FALSE(shared::ArchiveSentFile(m_t.db, u"11"_s + kKey));
    putWork(u"EB11"_s);
    ASSERT_TRUE(shared::ArchiveSentFile(m_t.db, u"11"_s + kKey));
    EXPECT_FALSE(inWork(u"EB11"_s));
    EXPECT_TRUE(archived(u"EB11"_s));
}

TEST_F(WorkFoldersTest, KeysThatAreNotEightDigitsTouchNothing)
{
    putWork(u"EB12"_s);
    // Three of these bad keys are eight characters long, so a length test alone would let them
    // through. The date has no file_ea11 row, which would allow archiving with a good key; the
    // file staying put is therefore due to the key.
    for (const QString& key : {u"2025031"_s, u"../03150"_s, u"ABCD0315"_s, u"2025 315"_s, QString()}) {
        const auto done = shared::ArchiveEb12File(m_t.db, key);
        EXPECT_FALSE(done) << key.toStdString();
    }
    EXPECT_FALSE(shared::ArchiveSentFile(m_t.db, u"1x"_s + kKey));
    EXPECT_TRUE(inWork(u"EB12"_s));
    // The key ABCD0315 ends like the real file's name, so using it unchecked would have moved
    // EB120315 into a year folder called ABCD.
    EXPECT_FALSE(QDir(joinPath(m_t.session.BackupFolder, u"tester"_s, u"EB12"_s, u"ABCD"_s)).exists());
}

TEST_F(WorkFoldersTest, Ei13MovesWithItsEvidenceImages)
{
    const QString agree = joinPath(work(u"EI13"_s), u"agree_file"_s);
    // Images are archived in agree_file directly under the kind, without a year folder.
    const QString archivedImages = joinPath(m_t.session.BackupFolder, u"tester"_s, u"EI13"_s, u"agree_file"_s);
    putWork(u"EI13"_s);
    writeFile(joinPath(agree, u"M001_088_1234_20250301.jpg"_s), "image 1");
    writeFile(joinPath(agree, u"M002_004_5678_20250302.jpg"_s), "image 2");
    writeFile(joinPath(agree, u"other_evidence.jpg"_s), "other");
    // An image name is built from the row as user_no, the first three characters of bank_code,
    // account_no and sign_date, so M001, 0881, 1234 and 20250301 give M001_088_1234_20250301.jpg.
    // The third row would give a path that leads out of the folder.
    sql(u"INSERT INTO %1.file_ei13 (reg_date, user_no, bank_code, account_no, sign_date) VALUES "
        u"('250315', 'M001', '0881', '1234', '20250301'), ('250315', 'M002', '004', '5678', '20250302'),"
        u"('250315', '../x', '004', '1', '2')"_s);

    // The bad third row does not fail this call: as long as the file itself has to stay, the
    // images are not handled.
    ASSERT_TRUE(shared::ArchiveEi13File(m_t.db, kKey));
    EXPECT_TRUE(inWork(u"EI13"_s)) << "no ei13 row with send_stat 5";

    sql(u"INSERT INTO %1.ei13 (filename, send_stat) VALUES ('EI13250315', '5')"_s);
    // A failure here does not mean that nothing happened: the file and both well-named images are
    // moved, and the one bad row is what gets reported.
    const auto done = shared::ArchiveEi13File(m_t.db, kKey);
    EXPECT_FALSE(done) << "a stored name that is no plain file name is reported";
    EXPECT_FALSE(inWork(u"EI13"_s));
    EXPECT_TRUE(archived(u"EI13"_s));
    EXPECT_EQ(readFile(joinPath(archivedImages, u"M001_088_1234_20250301.jpg"_s)), "image 1");
    EXPECT_EQ(readFile(joinPath(archivedImages, u"M002_004_5678_20250302.jpg"_s)), "image 2");
    EXPECT_FALSE(QFile::exists(joinPath(agree, u"M001_088_1234_20250301.jpg"_s)));
    EXPECT_TRUE(QFile::exists(joinPath(agree, u"other_evidence.jpg"_s))) << "images of other names stay";

    // Already archived: the work file goes, its images stay in the work folder.
    putWork(u"EI13"_s);
    writeFile(joinPath(agree, u"M003_004_9_20250303.jpg"_s), "image 3");
    sql(u"INSERT INTO %1.file_ei13 (reg_date, user_no, bank_code, account_no, sign_date) VALUES "
        u"('250315', 'M003', '004', '9', '20250303')"_s);
    // Succeeds although the bad row is still there, because an already archived file ends the work
    // before its images.
    ASSERT_TRUE(shared::ArchiveEi13File(m_t.db, kKey));
    EXPECT_FALSE(inWork(u"EI13"_s));
    EXPECT_TRUE(QFile::exists(joinPath(agree, u"M003_004_9_20250303.jpg"_s)));
}

TEST_F(WorkFoldersTest, MisnamedAndEmptyFilesArePutAsideAndLogged)
{
    const QString folder = work(u"EB13"_s);
    writeFile(joinPath(folder, u"EB130315"_s), "good");
    writeFile(joinPath(folder, u"eb130316"_s), "good, lower case");
    writeFile(joinPath(folder, u"EB130317"_s), "");
    // One digit short of the eight-character name, which makes it misnamed although its kind is
    // right.
    writeFile(joinPath(folder, u"EB13031"_s), "short");
    writeFile(joinPath(folder, u"EB140315"_s), "wrong kind");
    const QString rejected = joinPath(m_t.session.BackupFolder, u"tester"_s, u"EB13"_s, u"rejected"_s);
    writeFile(joinPath(rejected, u"EB13031"_s), "rejected before");

    const auto kept = shared::tidyWorkFolder(m_t.db, u"EB13"_s, true);
    ASSERT_TRUE(kept) << kept.error().toStdString();
    // Accepted names come back spelled as on disk; the lower-case one is neither renamed nor
    // rejected.
    EXPECT_EQ(*kept, (QStringList{u"EB130315"_s, u"eb130316"_s}));
    EXPECT_EQ(readFile(joinPath(rejected, u"EB13031"_s)), "rejected before") << "an earlier rejected file is kept";
    EXPECT_EQ(readFile(joinPath(rejected, u"EB13031_2"_s)), "short");
    EXPECT_EQ(readFile(joinPath(rejected, u"EB140315"_s)), "wrong kind");
    EXPECT_EQ(readFile(joinPath(rejected, u"EB130317"_s)), "");
    // Five files were written and three put aside, so the two listed above must be all that is
    // left.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);

    // The pattern joins work folder and file name, so it matches the place the file came from. A
    // path through the rejected folder would have a further part between the two.
    const QVariant logged =
        m_t.db.QueryValue(u"SELECT COUNT(*) FROM kelt_"_s + m_db + u".pross_log WHERE prosnum = 5 AND prostxt LIKE ?"_s,
                          {u"%EB13/EB140315%"_s});
    EXPECT_EQ(logged.toLongLong(), 1);

    // Without the emptiness rule an empty file is left for its screen to decide.
    writeFile(joinPath(folder, u"EB130318"_s), "");
    // The third argument switches the emptiness rule. EB130318 is correctly named, so nothing but
    // its size could send it away.
    const auto again = shared::tidyWorkFolder(m_t.db, u"EB13"_s, false);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->contains(u"EB130318"_s));
}

TEST_F(WorkFoldersTest, FileKeyIsTheHeaderYearAndTheNamesDate)
{
    const QString good = joinPath(work(u"EB13"_s), u"EB130315"_s);
    // The header is made by the production code rather than typed in, so the date sits where the
    // reader expects it.
    const auto header = shared::KftcCmsFile::headerRecord(u"EB13", u"9990000001"_s, QDate(2025, 3, 15));
    ASSERT_TRUE(header);
    writeFile(good, *header);
    const auto key = shared::workFileKey(m_t.ctx.messages(), good);
    ASSERT_TRUE(key) << key.error().toStdString();
    EXPECT_EQ(*key, u"20250315"_s);

    QByteArray broken = *header;
    // Six bytes replace six, so the record keeps its length and just the date turns bad. The file
    // name still carries a valid 0316, which leaves the header as the one cause of the failure.
    broken.replace(27, 6, "ABCDEF");
    const QString bad = joinPath(work(u"EB13"_s), u"EB130316"_s);
    writeFile(bad, broken);
    EXPECT_FALSE(shared::workFileKey(m_t.ctx.messages(), bad)) << "a header date of letters makes no key";
    // One text in total: the bad file is reported once to the user, and the good file before it
    // caused no message.
    EXPECT_EQ(m_t.messages.texts(), QStringList{u"처리할 수 없는 형식의 파일입니다."_s});
}
