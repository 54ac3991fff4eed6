/*
 * Exercises the evidence store against a local FTP peer that serves a temporary folder, so the
 * tests can plant and inspect server files straight on disk. SetUp prepares the root and the
 * session, then startPeer launches the peer and writes its port and login into the install
 * settings, which the store needs before it can reach a server. Trouble comes from peer arguments
 * (false listings, wrong sizes, early disconnects), from a link wrapper that refuses uploads, or
 * from a port with no server behind it. Texts meant for the user land in the recorder of the test
 * context.
 */
#include "shared/EvidenceStore.h"

#include "platform/InstallSettings.h"
#include "platform/Paths.h"
#include "core/LoginIni.h"
#include "core/SessionState.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/Peers.h"
#include "support/TestContext.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using platform::joinPath;
using test::readFile;
using test::writeFile;

namespace {

// Lets the case table hold plain UTF-16 literals; the text is read up to its terminating zero.
QString str(const char16_t* text)
{
    return QString::fromUtf16(text);
}

const QString kUser = u"evidence"_s;
const QString kPassword = u"Pw-15-characters"_s;
// Relative to the peer's root; the folders of the single clients lie below it.
const QString kStore = u"html/veltocmskr/web_velto/data/ea_file"_s;

// The real link to the peer with its first uploads refused, as a server that
// drops the data connection would.
int g_refuseUploads = 0;
// Globals, because the link is built inside the store's factory and the test holds no pointer to
// it. SetUp resets both, so no count leaks into the next test.
int g_uploadCalls = 0;

class RefusingLink final : public shared::EvidenceLink
{
public:
    explicit RefusingLink(std::unique_ptr<shared::EvidenceLink> real) : m_real(std::move(real)) {}
    bool connect(const QString& folder) override { return m_real->connect(folder); }
    bool list(const QString& folder, QStringList& names) override { return m_real->list(folder, names); }
    bool makeFolder(const QString& path) override { return m_real->makeFolder(path); }
    bool upload(const QString& localFile, const QString& remotePath) override
    {
        ++g_uploadCalls;
        // Noted before the counter drops, so the last refusal still counts as one. An upload that
        // passes clears the flag, and lastError then answers from the real link again.
        m_refused = g_refuseUploads > 0;
        if (m_refused) {
            --g_refuseUploads;
            return false;
        }
        return m_real->upload(localFile, remotePath);
    }
    bool download(const QString& remotePath, const QString& localFile, qint64* received) override
    {
        return m_real->download(remotePath, localFile, received);
    }
    qint64 fileSize(const QString& remotePath) override { return m_real->fileSize(remotePath); }
    bool remove(const QString& remotePath) override { return m_real->remove(remotePath); }
    QString lastError() const override { return m_refused ? u"426 data connection closed"_s : m_real->lastError(); }

private:
    std::unique_ptr<shared::EvidenceLink> m_real;
    bool m_refused = false;
};

class EvidenceStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = test::tempFolder();
        // Stops above the client's own folder: making that one is the store's job, and two tests
        // depend on it being absent at first.
        QDir().mkpath(joinPath(m_root, kStore));
        m_session.HeadOfficeId = u"dorn01"_s;
        m_session.LoginId = u"branch7"_s; // the head office's folder serves its branches too
        g_refuseUploads = 0;
        g_uploadCalls = 0;
    }

    // The extra arguments go to the peer's command line. A second call replaces the running peer
    // and points the settings at the new port, which lets one test go through several kinds of
    // server.
    void startPeer(const QStringList& extra = {})
    {
        m_peer = test::Peer::startFtp(m_root, kUser, kPassword, extra);
        ASSERT_NE(m_peer, nullptr);
        pointAt(m_peer->port());
    }
    void pointAt(int port)
    {
        platform::InstallSettings& install = m_t.install;
        install.evidenceHost = u"127.0.0.1"_s;
        install.evidencePort = port;
        install.evidenceUser = kUser;
        install.evidencePassword = kPassword;
    }
    // Fixed to the head office dorn01, so it does not follow a test that changes the session; such
    // a test has to build its own path. Without a name it gives the folder itself.
    QString served(const QString& name = {}) const
    {
        const QString folder = joinPath(m_root, kStore, u"dorn01/ei13/agreefile"_s);
        return name.isEmpty() ? folder : joinPath(folder, name);
    }
    // Writes to the peer's disk without going through FTP. The content carries the file's name, so
    // a later comparison also shows which file was fetched.
    void store(const QStringList& names)
    {
        for (const QString& name : names)
            writeFile(served(name), "image of " + name.toUtf8());
    }
    QString local(const QString& name) const
    {
        const QString path = joinPath(test::tempFolder(), name);
        writeFile(path, "scan " + name.toUtf8());
        return path;
    }

    test::TestContext m_t;
    // Bound to the context's session, so m_t must stay declared above it and above the store. The
    // store is built before a test fills in the server settings or changes the session, so it has
    // to read both when an operation runs.
    core::SessionState& m_session = m_t.session;
    shared::EvidenceStore m_store{m_t.ctx};
    QString m_root;
    std::unique_ptr<test::Peer> m_peer;
};

TEST(EvidenceMatching, CaseInsensitivePrefixAndEmptyMatchesNothing)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* text;
        bool matches;
    };
    // "112_004.jpg" contains "12_" but does not start with it, so a search anywhere in the name
    // would fail here. "12" is shorter than the text it is compared with, and the empty text must
    // not count as a prefix of everything.
    const Case cases[] = {
        {u"12_004_1234_20250101_1.jpg", u"12_", true},
        {u"12_ABC.JPG", u"12_abc", true},
        {u"12_abc.jpg", u"12_ABC.JPG", true},
        {u"112_004.jpg", u"12_", false},
        {u"12", u"12_", false},
        {u"12_a.jpg", u"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shared::EvidenceStore::matches(str(c.name), str(c.text)), c.matches)
            << str(c.name).toStdString() << " / " << str(c.text).toStdString();
}

TEST_F(EvidenceStoreTest, UploadMakesTheClientFolderAndIsFoundByItsPrefix)
{
    startPeer();
    const QString scan = local(u"scan.jpg"_s);
    EXPECT_TRUE(m_store.upload(scan, u"12_004_1234_20250101_1.jpg"_s));
    EXPECT_TRUE(m_t.messages.texts().isEmpty());
    // Compares whole contents, so a truncated or altered transfer would show up as well.
    EXPECT_EQ(readFile(served(u"12_004_1234_20250101_1.jpg"_s)), readFile(scan));

    EXPECT_TRUE(m_store.findMatching(u"12_004_1234"_s));
    EXPECT_EQ(m_store.lastFoundName, u"12_004_1234_20250101_1.jpg"_s);
    // A miss keeps the name of the last find.
    EXPECT_FALSE(m_store.findMatching(u"112_"_s));
    EXPECT_EQ(m_store.lastFoundName, u"12_004_1234_20250101_1.jpg"_s);
}

TEST_F(EvidenceStoreTest, UploadIsTriedOnceMoreBeforeTheUserHears)
{
    startPeer();
    // The factory receives the login and wraps the real link, so uploads that are not refused
    // still reach the peer and leave a file to check.
    shared::EvidenceStore store(m_t.ctx, [](const platform::NetClient::FtpLogin& login) {
        return std::make_unique<RefusingLink>(shared::makeNetClientLink(login));
    });
    const QString scan = local(u"scan.jpg"_s);

    // One refusal: the first call fails and the second passes, which makes two calls and no
    // message.
    g_refuseUploads = 1;
    EXPECT_TRUE(store.upload(scan, u"12_a.jpg"_s));
    EXPECT_EQ(g_uploadCalls, 2);
    EXPECT_TRUE(m_t.messages.texts().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(served(u"12_a.jpg"_s)));

    // Two refusals use up both attempts. A third try would succeed and break the expected count of
    // 2.
    g_refuseUploads = 2;
    g_uploadCalls = 0;
    EXPECT_FALSE(store.upload(scan, u"12_b.jpg"_s));
    EXPECT_EQ(g_uploadCalls, 2);
    // Comparing the whole list also proves that the user hears once and not per attempt. The
    // link's last error closes the text.
    EXPECT_EQ(m_t.messages.texts(),
              QStringList{u"[서버] 동의자료 파일 업로드에 실패하였습니다.\n시스템관리자에게 문의 바랍니다. \n\n"
                          u"426 data connection closed"_s});
    EXPECT_FALSE(QFileInfo::exists(served(u"12_b.jpg"_s)));
    EXPECT_FALSE(store.findMatching(u"12_b"_s));
}

TEST_F(EvidenceStoreTest, DeleteTakesEveryNameWithThePrefixWhateverItsCase)
{
    startPeer();
    store({u"12_a.jpg"_s, u"12_B.JPG"_s, u"112_c.jpg"_s, u"120_d.jpg"_s});
    // "12_B.JPG" goes too, giving 2. "120_d.jpg" stays because its third character is "0" and not
    // "_".
    EXPECT_EQ(m_store.deleteMatching(u"12_"_s), 2);
    QStringList left = QDir(served()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{u"112_c.jpg"_s, u"120_d.jpg"_s}));

    // An empty text removes nothing and finds nothing.
    EXPECT_EQ(m_store.deleteMatching(QString()), 0);
    EXPECT_FALSE(m_store.findMatching(QString()));
    EXPECT_EQ(QDir(served()).entryList(QDir::Files).size(), 2);
}

TEST_F(EvidenceStoreTest, CheckOnANewClientMakesItsEmptyFolders)
{
    startPeer();
    // Changed after the store was built, so the client folder must be worked out from the current
    // session.
    m_session.HeadOfficeId = u"newco"_s;
    // Finding nothing is the right answer, yet the search leaves the folder behind as a side
    // effect.
    EXPECT_FALSE(m_store.findMatching(u"1_"_s));
    EXPECT_TRUE(QFileInfo(joinPath(m_root, kStore, u"newco/ei13/agreefile"_s)).isDir());
}

TEST_F(EvidenceStoreTest, SeveralMatchesNameTheLastInTheServersOrder)
{
    store({u"12_first.jpg"_s, u"12_second.jpg"_s});
    // The peer reports the names in reverse alphabetical order. The last one that matches "12_" is
    // "12_first.jpg", while a store that sorted the names would answer "12_second.jpg".
    startPeer({u"--fake-listing"_s, u"12_second.jpg,12_first.jpg,7_x.jpg"_s});
    EXPECT_TRUE(m_store.findMatching(u"12_"_s));
    EXPECT_EQ(m_store.lastFoundName, u"12_first.jpg"_s);
}

TEST_F(EvidenceStoreTest, ListingNamesThatLeaveTheFolderAreRefused)
{
    // A file beside the client's folder, and a listing that points at it.
    writeFile(joinPath(m_root, kStore, u"dorn01/ei13/12_escape.jpg"_s), "outside");
    store({u"12_a.jpg"_s});
    // Only "12_a.jpg" is a plain name. The others climb out of the folder, are the parent itself,
    // or lead into a subfolder.
    startPeer({u"--fake-listing"_s, u"../12_escape.jpg,12_a.jpg,..,sub/12_b.jpg"_s});

    EXPECT_TRUE(m_store.findMatching(u"12_"_s));
    EXPECT_EQ(m_store.lastFoundName, u"12_a.jpg"_s);
    // "../12_escape.jpg" does start with this text, so a miss shows that the entry was dropped
    // before the matching.
    EXPECT_FALSE(m_store.findMatching(u"../"_s));

    m_store.downloadAll();
    const QString folder = m_store.localFolder();
    // The local path is spelt differently from the server's: "EI13" in capitals and "agree_file"
    // with an underscore.
    EXPECT_EQ(folder, joinPath(core::SystemDriveRoot(m_t.install), u"morvacms/dorn01/EI13/agree_file"_s));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"12_a.jpg"_s});
    EXPECT_FALSE(QFileInfo::exists(joinPath(folder, u"../12_escape.jpg"_s)));

    // "." is a prefix of both ".." and "../12_escape.jpg", so a count above 0 would mean that a
    // refused entry had reached the delete.
    EXPECT_EQ(m_store.deleteMatching(u"."_s), 0);
    EXPECT_EQ(m_store.deleteMatching(u"12_"_s), 1);
    EXPECT_EQ(readFile(joinPath(m_root, kStore, u"dorn01/ei13/12_escape.jpg"_s)), QByteArray("outside"));
}

TEST_F(EvidenceStoreTest, DownloadsOverwriteLocalCopiesAndFetchByPrefix)
{
    startPeer();
    store({u"12_a.jpg"_s, u"12_b.jpg"_s, u"13_c.jpg"_s});
    const QString folder = m_store.localFolder();
    // An older local copy with other content, which the download has to replace.
    writeFile(joinPath(folder, u"12_a.jpg"_s), "stale");
    m_store.downloadAll();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{u"12_a.jpg"_s, u"12_b.jpg"_s, u"13_c.jpg"_s}));
    EXPECT_EQ(readFile(joinPath(folder, u"12_a.jpg"_s)), QByteArray("image of 12_a.jpg"));

    // The test does not make this folder, so the download has to.
    const QString dated = joinPath(test::tempFolder(), u"20250314"_s);
    m_store.downloadMatching(u"12_"_s, dated);
    EXPECT_EQ(QDir(dated).entryList(QDir::Files, QDir::Name), (QStringList{u"12_a.jpg"_s, u"12_b.jpg"_s}));
}

TEST_F(EvidenceStoreTest, IncompleteDownloadKeepsTheOldCopy)
{
    store({u"12_a.jpg"_s});
    // A size the transfer does not meet, and a server that goes away after a few bytes.
    for (const QStringList& peerArgs :
         {QStringList{u"--bad-size"_s, u"12_a.jpg"_s}, QStringList{u"--drop-after"_s, u"5"_s}}) {
        SCOPED_TRACE(peerArgs.join(u' ').toStdString());
        startPeer(peerArgs);
        const QString copy = joinPath(m_store.localFolder(), u"12_a.jpg"_s);
        // Written anew in each round, so the second kind of failure does not lean on what the
        // first one left. The served file has 17 bytes, more than the 5 after which the second
        // peer stops.
        writeFile(copy, "the copy from last time");
        m_store.downloadAll();
        EXPECT_EQ(readFile(copy), QByteArray("the copy from last time"));
        // Hidden files are listed too, otherwise a leftover whose name starts with a dot would go
        // unnoticed.
        EXPECT_EQ(QDir(m_store.localFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{u"12_a.jpg"_s})
            << "no temporary file is left behind";
    }
}

TEST_F(EvidenceStoreTest, UnreachableServerFailsQuietlyExceptForTheUpload)
{
    pointAt(test::unusedPort());
    EXPECT_FALSE(m_store.findMatching(u"12_"_s));
    EXPECT_EQ(m_store.deleteMatching(u"12_"_s), 0);
    m_store.downloadAll();
    EXPECT_TRUE(m_t.messages.texts().isEmpty());
    EXPECT_FALSE(m_store.upload(local(u"scan.jpg"_s), u"12_a.jpg"_s));
    // An assertion, because the lines below read the last message and need one to exist.
    ASSERT_EQ(m_t.messages.entries().size(), 1);
    EXPECT_TRUE(m_t.messages.lastText().startsWith(u"[서버] 동의자료 파일 업로드에 실패하였습니다."_s));
    // The transfer library names the server it could not reach: the address and
    // the login are installation secrets and stay out of the box.
    const QString shown = m_t.messages.lastText();
    for (const QString& secret : {kPassword, u"127.0.0.1"_s, kUser})
        EXPECT_FALSE(shown.contains(secret)) << shown.toStdString();
}

} // namespace

TEST_F(EvidenceStoreTest, ConfirmationWantsTheExactNameWithTheLocalSize)
{
    startPeer();
    const QString scan = local(u"scan.jpg"_s); // "scan scan.jpg": 13 bytes
    store({u"12_004_1_20250101_1.jpg"_s});     // "image of ...": another size
    // The planted file has 32 bytes ("image of " is 9, the name 23), so the right name with size
    // 13 is still refused.
    EXPECT_FALSE(m_store.confirmStored(u"12_004_1_20250101_1.jpg"_s, 13));
    EXPECT_FALSE(m_store.confirmStored(u"12_004_1_20250101_1"_s, 13)) << "a prefix confirms nothing";
    // The upload replaces the planted file under the same name, and only then does the size agree.
    ASSERT_TRUE(m_store.upload(scan, u"12_004_1_20250101_1.jpg"_s));
    EXPECT_TRUE(m_store.confirmStored(u"12_004_1_20250101_1.jpg"_s, 13));
    EXPECT_FALSE(m_store.confirmStored(u"12_004_1_20250101_9.jpg"_s, 13));
    EXPECT_FALSE(m_store.confirmStored(u"../12_004_1_20250101_1.jpg"_s, 13));
}

TEST_F(EvidenceStoreTest, ABatchLogsInOnceForItsOperations)
{
    const QString log = joinPath(test::tempFolder(), u"ftp.log"_s);
    startPeer({u"--command-log"_s, log});
    const QString scan = local(u"scan.jpg"_s);
    // An FTP login opens with the USER command, so its count in the peer's log is the number of
    // logins.
    auto logins = [&] { return QString::fromUtf8(test::readFileOrEmpty(log)).count(u"USER "_s); };
    {
        // The shared login lasts as long as this object, hence the inner block. The count is taken
        // before the block ends.
        const shared::EvidenceStore::Batch batch(m_store);
        EXPECT_TRUE(m_store.upload(scan, u"12_a.jpg"_s));
        EXPECT_TRUE(m_store.confirmStored(u"12_a.jpg"_s, 13));
        EXPECT_TRUE(m_store.findMatching(u"12_"_s));
        EXPECT_EQ(logins(), 1);
    }
    EXPECT_TRUE(m_store.findMatching(u"12_"_s));
    const int afterOne = logins();
    // The log still holds the batch's login, so one more operation brings the count to at least 2.
    EXPECT_GT(afterOne, 1);
    EXPECT_TRUE(m_store.findMatching(u"12_"_s));
    EXPECT_GT(logins(), afterOne) << "without a batch, every operation logs in";
}
