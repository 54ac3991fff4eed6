/*
 * Runs StartTransferProgram against a test database while message boxes and program starts are
 * recorded instead of shown or run. Transfer mode 1 reads the company row, whose link mode then
 * picks the client program, the link module or the web file manager; transfer mode 2 goes to the
 * relay window. Tests set the session and the row, call run(), then compare the recorded messages
 * and starts. For the web file manager a temporary page is written under TMPDIR, handed to
 * xdg-open and removed after a wait, so its content is captured by a hook during that wait.
 */
#include "shared/TransferStart.h"

#include "platform/Cp949.h"
#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/Paths.h"
#include "core/LoginIni.h"
#include "core/Registry.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/StartRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using platform::joinPath;

namespace {

// What the page looked like while the browser had it.
struct SeenPage
{
    bool existed = false;
    QByteArray bytes;
    QFile::Permissions permissions;
};
// Global because seePage is static and has no fixture object to write to. SetUp empties it, so a
// page seen by an earlier test cannot satisfy a later one.
SeenPage g_page;

// Messages are compared whole, so the blank after the last full stop belongs to the expected text.
const QString kClientMissing = u"DIRUve2 프로그램을 찾을 수 없습니다.\n\n[기초환경>프로그램설정] 화면에서\n"
                               u"DIRUve2 프로그램 실행 폴더를 알맞게 지정해주시기 바랍니다. "_s;
const QString kModuleMissing = u"송수신모듈을 찾을 수 없습니다.\n\n송수신모듈을 다운로드해주시기 바랍니다.\n"
                               u"* 다운로드방법은 도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
const QString kModuleScreenMissing = u"금결원 송수신모듈 화면을 아직 사용할 수 없습니다."_s;
const QString kRelayScreenMissing = u"효성 중계 송수신 화면을 아직 사용할 수 없습니다."_s;

// One byte of content is enough where a test needs only the file's presence, since starts are
// recorded and the file is not run.
void touch(const QString& path, const QByteArray& content = "x")
{
    test::writeFile(path, content);
}

class TransferStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_t.connected());
        m_inx = test::TestDatabase::uniqueClientNumber();
        // Clears a row that may already stand under this number, so that the one inserted next is
        // the only one.
        m_t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {m_inx});
        // The blanks around the password test the order of two steps: trimming first gives
        // pw123456789, and cutting to eight characters then gives pw123456. Cutting first would
        // count the leading blanks. Link mode '0', the client program, is what a test gets unless
        // it calls setLinkMode.
        m_t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, CMSPRO_abled, add_info6) "
                          u"VALUES (?, ?, '0', ?)"_s,
                          {m_inx, QString(u"xfer"_s + QString::number(m_inx)), u"  pw123456789  "_s});
        core::SessionState& s = m_t.session;
        s.CompanyIndex = m_inx;
        s.TransferMode = u"1"_s;
        s.KftcLinkMode = u"9"_s; // as read at sign-in; the company record has changed since
        s.LoginId = u"kimcms"_s;
        s.LoginPassword = u"LoginSecret!"_s;
        s.OrgCode = u"9912345678"_s;
        s.AppFolder = joinPath(test::tempFolder(), u"app"_s);
        s.CmsProFolder = joinPath(test::tempFolder(), u"diruve2"_s);

        m_temp = test::tempFolder();
        // Kept for TearDown, because the environment belongs to the whole test process and would
        // otherwise still point at this test's folder.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp));
        platform::InstallSettings& install = m_t.install;
        // The slash at the end is deliberate input: the page's form action must still have a
        // single slash before kftc.
        install.webBase = u"https://web.example.test/"_s;

        // The general answer for a started program; the entry for xdg-open on the next line takes
        // precedence for that name. Tests in which the client program should start change the
        // general answer to Started.
        m_starts.answer = platform::StartResult::NotRunnable;
        m_starts.answers.insert(u"xdg-open"_s, platform::StartResult::Started); // the desktop opens pages
        g_page = {};
        // Stands in for the real pause, so the tests do not wait and can look at the page before
        // it is removed.
        m_links.pageWait = &seePage;
    }
    void TearDown() override
    {
        qputenv("TMPDIR", m_oldTmp);
        // gtest calls TearDown even when SetUp stopped at its connection check, so the connection
        // is tested again before the row is deleted.
        if (m_t.connected())
            m_t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {m_inx});
    }

    // Changes the row and not the session, because StartTransferProgram reads the mode from the
    // row and overwrites the session's KftcLinkMode with it.
    void setLinkMode(const QString& mode)
    {
        m_t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET CMSPRO_abled = ? WHERE inx = ?"_s, {mode, m_inx});
    }
    void run() { shared::StartTransferProgram(m_t.db, m_links); }

    // The hold while the browser has the page: what the page looked like then.
    static void seePage(int ms)
    {
        EXPECT_EQ(ms, 3000);
        const QString path = shared::webFileManagerPagePath();
        g_page.existed = QFileInfo::exists(path);
        g_page.bytes = test::readFileOrEmpty(path);
        g_page.permissions = QFile::permissions(path);
    }

    test::TestDatabase m_t;
    int m_inx = 0;
    QString m_temp;
    QByteArray m_oldTmp;
    // Another name for the recorder inside m_t; answers set through it are the ones the code under
    // test receives.
    test::StartRecorder& m_starts = m_t.starts;
    shared::TransferLinks m_links; // no transfer screens yet
};

TEST_F(TransferStartTest, EachLinkModeOpensItsLinkOrSaysWhatIsMissing)
{
    struct Case
    {
        QString mode;
        bool programFile;
        bool moduleFile;
        QStringList messages;
        int starts; // CLOGIN_PRG.exe and xdg-open together
    };
    // Mode 0 looks for the client program, 1 for the module, and 2 opens the web page. An attempt
    // counts as a start even when it fails, which is why the second row expects both one start and
    // the message.
    const Case cases[] = {
        {u"0"_s, false, false, {kClientMissing}, 0},
        // The client program is a Windows program: it is found but cannot run here.
        {u"0"_s, true, false, {kClientMissing}, 1},
        {u"1"_s, false, false, {kModuleMissing}, 0},
        {u"1"_s, false, true, {kModuleScreenMissing}, 0},
        {u"2"_s, false, false, {}, 1},
        // Anything else, a valid mode stored with blanks around it included, opens nothing.
        {u" 1"_s, true, true, {}, 0},
        {u"1 "_s, true, true, {}, 0},
        {u"3"_s, true, true, {}, 0},
        {u""_s, true, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString() + (c.programFile ? " program" : "") + (c.moduleFile ? " module" : ""));
        // Both recorders keep adding up, so without clearing them a row would also be judged by
        // the rows before it.
        m_t.messages.clear();
        m_starts.starts.clear();
        // The second row leaves this file behind; rows that expect no program need it gone.
        QFile::remove(joinPath(m_t.session.CmsProFolder, u"clogin_prg.EXE"_s));
        // Windows matches these names whatever their letter case.
        if (c.programFile)
            touch(joinPath(m_t.session.CmsProFolder, u"clogin_prg.EXE"_s));
        // The module is present once the installation names its link.
        m_t.install.kftcLinkUrl = c.moduleFile ? u"http://127.0.0.1:9"_s : QString();
        // No row stores 9, so finding c.mode in the session afterwards proves that it came from
        // the database.
        m_t.session.KftcLinkMode = u"9"_s;
        setLinkMode(c.mode);
        run();
        EXPECT_EQ(m_t.messages.texts(), c.messages);
        EXPECT_EQ(m_starts.starts.size(), c.starts);
        EXPECT_EQ(m_t.session.KftcLinkMode, c.mode) << "taken from the company record exactly as stored";
        EXPECT_EQ(m_t.session.OrgPassword, u"pw123456"_s) << "first eight characters of the trimmed value";
        for (const auto& e : m_t.messages.entries())
            EXPECT_EQ(e.title, u"확인"_s);
    }
}

TEST_F(TransferStartTest, ClientProgramGetsItsRegistryKeysAndIsStartedWithoutArguments)
{
    const QString program = joinPath(m_t.session.CmsProFolder, u"CLOGIN_PRG.exe"_s);
    touch(program);
    m_starts.answer = platform::StartResult::Started;
    run();
    EXPECT_TRUE(m_t.messages.texts().isEmpty());
    ASSERT_EQ(m_starts.starts.size(), 1);
    // Canonical paths make two spellings of one file equal. They are empty for a file that does
    // not exist, so the comparison means something only because the program was created above.
    EXPECT_EQ(QFileInfo(m_starts.starts[0].program).canonicalFilePath(), QFileInfo(program).canonicalFilePath());
    EXPECT_TRUE(m_starts.starts[0].args.isEmpty());
    // The ID value comes from the session's OrgCode, and the last part of FilePath below from its
    // LoginId.
    EXPECT_EQ(core::ReadRegistryValue(m_t.userSettings, core::RegRoot::CurrentUser,
                                      u"Software\\CMSPro\\CMSPro\\Login"_s, u"ID"_s),
              u"9912345678"_s);
    EXPECT_EQ(core::ReadRegistryValue(m_t.userSettings, core::RegRoot::CurrentUser,
                                      u"Software\\CMSPro\\CMSPro\\Config"_s, u"FilePath"_s),
              joinPath(core::SystemDriveRoot(m_t.install), u"morvacms"_s, u"kimcms"_s));
}

// The DIRUve2 folder under the 32-bit program folder: used as set where the
// system root has that folder, else looked for under the plain one; a folder
// spelled in other letter case is never rewritten.
TEST_F(TransferStartTest, ClientFolderUnderThe32BitProgramFolderFallsBackToThePlainOne)
{
    const QString root = core::SystemDriveRoot(m_t.install);
    const QString x86 = joinPath(root, u"Program Files (x86)"_s, u"RUZEraR2"_s);
    const QString plain = joinPath(root, u"Program Files"_s, u"RUZEraR2"_s);
    const QString otherCase = joinPath(root, u"program files (x86)"_s, u"RUZEraR2"_s);
    m_starts.answer = platform::StartResult::Started;
    // Only the plain folder gets the program at first, so the first run can succeed only by
    // falling back.
    touch(joinPath(plain, u"CLOGIN_PRG.exe"_s));

    m_t.session.CmsProFolder = x86;
    run();
    EXPECT_TRUE(m_t.messages.texts().isEmpty());
    ASSERT_EQ(m_starts.starts.size(), 1);
    EXPECT_EQ(QFileInfo(m_starts.starts[0].program).canonicalFilePath(),
              QFileInfo(joinPath(plain, u"CLOGIN_PRG.exe"_s)).canonicalFilePath());
    EXPECT_EQ(m_t.session.CmsProFolder, plain) << "the session goes on with the plain folder";

    m_starts.starts.clear();
    // The plain folder still holds the program here, so the missing-program message shows that no
    // fallback was tried for this spelling.
    m_t.session.CmsProFolder = otherCase;
    run();
    EXPECT_EQ(m_t.messages.texts(), QStringList{kClientMissing});
    EXPECT_TRUE(m_starts.starts.isEmpty());
    EXPECT_EQ(m_t.session.CmsProFolder, otherCase);

    // With the 32-bit folder present the setting is used as it stands.
    m_t.messages.clear();
    // Both folders now hold a program, so the path of the recorded start tells which one was
    // chosen.
    touch(joinPath(x86, u"CLOGIN_PRG.exe"_s));
    m_t.session.CmsProFolder = x86;
    run();
    EXPECT_TRUE(m_t.messages.texts().isEmpty());
    ASSERT_EQ(m_starts.starts.size(), 1);
    EXPECT_EQ(QFileInfo(m_starts.starts[0].program).canonicalFilePath(),
              QFileInfo(joinPath(x86, u"CLOGIN_PRG.exe"_s)).canonicalFilePath());
    EXPECT_EQ(m_t.session.CmsProFolder, x86);
}

TEST_F(TransferStartTest, WebFileManagerPagePostsTheCompanyIndexAndCarriesNoSecret)
{
    const QString page = shared::webFileManagerPagePath();
    EXPECT_TRUE(page.startsWith(m_temp));
    touch(page, "left by an earlier call"); // still held by a browser back then
    setLinkMode(u"2"_s);
    run();

    EXPECT_TRUE(m_t.messages.texts().isEmpty());
    ASSERT_EQ(m_starts.starts.size(), 1);
    EXPECT_EQ(m_starts.starts[0].program, u"xdg-open"_s);
    EXPECT_EQ(m_starts.starts[0].args, QStringList{page}) << "the page file itself, not an address with values";

    // Filled by seePage during run(); the file itself is already gone by now, so its content can
    // be checked only through this copy.
    ASSERT_TRUE(g_page.existed);
    const QString expected = u"<html><head><title>Temporary POST</title></head>"
                             u"<body onload='document.forms[0].submit();'>"
                             u"<form action='https://web.example.test/kftc/kftcrun205/kftc_file_manager.php' "
                             u"method='POST'><input type='hidden' name='cominx' value='"_s
                             + QString::number(m_inx) + u"'></form></body></html>"_s;
    // The whole file is compared: the page as one line in CP949, closed by a Windows line break.
    EXPECT_EQ(g_page.bytes, platform::Cp949::encode(expected) + "\r\n");
    // Takes away the owner's read and write bits and expects nothing to remain. A file of mode
    // 0644 would fail here, with the read bits of group and others left over.
    EXPECT_EQ(g_page.permissions & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
              QFile::Permissions{})
        << "readable only by the user";
    // Both values are in the session while the page is written: the start of the login password
    // and the shortened organisation password.
    for (const QByteArray& secret : {QByteArray("LoginSecret"), QByteArray("pw123456")})
        EXPECT_FALSE(g_page.bytes.contains(secret));
    EXPECT_FALSE(QFileInfo::exists(page)) << "removed after the wait";
}

TEST_F(TransferStartTest, PageIsNeverWrittenThroughALinkLeftUnderItsName)
{
    const QString victim = joinPath(test::tempFolder(), u"victim.txt"_s);
    touch(victim, "keep me");
    // Opening this name for writing would follow the link and overwrite victim.txt. The old
    // content staying there while the page shows value='42' means the link was replaced by a file
    // of its own.
    ASSERT_TRUE(QFile::link(victim, shared::webFileManagerPagePath()));
    shared::OpenWebFileManager(m_t.ctx, u"42"_s, &seePage);
    EXPECT_EQ(test::readFile(victim), QByteArray("keep me"));
    EXPECT_TRUE(g_page.bytes.contains("value='42'"));
}

TEST_F(TransferStartTest, PageAttributesCannotBeBrokenOutOf)
{
    // The page puts its attribute values in single quotes, so an unescaped apostrophe would end
    // the value and let onclick become an attribute. Escaped, ' turns into &#39; and & into &amp;.
    const QString line = shared::webFileManagerPageLine(u"https://h/p?a=1&b=2"_s, u"1' onclick='x"_s);
    EXPECT_TRUE(line.contains(u"action='https://h/p?a=1&amp;b=2'"_s));
    EXPECT_TRUE(line.contains(u"value='1&#39; onclick=&#39;x'"_s));
}

TEST_F(TransferStartTest, PageThatCannotBeWrittenEndsTheStartWithTheErrorBox)
{
    // The page cannot be created in a folder that does not exist. TearDown restores the value
    // saved in SetUp, which undoes this second change as well.
    qputenv("TMPDIR", QFile::encodeName(joinPath(m_temp, u"no-such-folder"_s)));
    setLinkMode(u"2"_s);
    run();
    ASSERT_EQ(m_t.messages.entries().size(), 1);
    EXPECT_TRUE(m_t.messages.lastText().startsWith(u"Error: 75 "_s));
    // Errors carry the program's own title, while the ordinary messages of this start are titled
    // 확인.
    EXPECT_EQ(m_t.messages.entries()[0].title, platform::MessageBox::programTitle());
    EXPECT_TRUE(m_starts.starts.isEmpty()) << "nothing is opened after a failed write";
}

TEST_F(TransferStartTest, MissingCompanyRowShowsTheErrorBoxAndOpensNothing)
{
    // Transfer mode is still 1 from SetUp, so the start has to read the company record and finds
    // no row.
    m_t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {m_inx});
    run();
    ASSERT_EQ(m_t.messages.entries().size(), 1);
    EXPECT_TRUE(m_t.messages.lastText().startsWith(u"Error: 3021 "_s));
    EXPECT_EQ(m_t.messages.entries()[0].title, platform::MessageBox::programTitle());
    EXPECT_TRUE(m_starts.starts.isEmpty());
}

TEST_F(TransferStartTest, LaterScreensOpenThroughTheirRegisteredWindows)
{
    int moduleOpened = 0;
    int relayOpened = 0;
    // The callbacks hold references to the local counters, so they may be called only while this
    // test body runs.
    m_links.kftcModule = [&](core::Database&) { ++moduleOpened; };
    m_links.relay = [&](core::Database&) { ++relayOpened; };

    // Naming the link makes the module count as present; with a window registered, that window
    // opens where the table test above gets a message.
    m_t.install.kftcLinkUrl = u"http://127.0.0.1:9"_s;
    setLinkMode(u"1"_s);
    run();
    EXPECT_EQ(moduleOpened, 1);
    EXPECT_EQ(relayOpened, 0);

    // The relay opens whatever the link mode, without reading the company record.
    m_t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {m_inx});
    // With the row deleted, reading it would bring up the error box, so the empty message list
    // below proves that it was not read.
    m_t.session.TransferMode = u"2"_s;
    m_t.session.KftcLinkMode = u"0"_s;
    run();
    EXPECT_EQ(relayOpened, 1);
    EXPECT_EQ(moduleOpened, 1);
    EXPECT_TRUE(m_t.messages.texts().isEmpty());

    // Unregistered, the relay says so; any other transfer mode does nothing at all.
    m_links.relay = {};
    run();
    EXPECT_EQ(m_t.messages.texts(), QStringList{kRelayScreenMissing});
    m_t.messages.clear();
    m_t.session.TransferMode = u"3"_s;
    run();
    EXPECT_TRUE(m_t.messages.texts().isEmpty());
    // The starts are not cleared anywhere in this test, so this covers all the runs above.
    EXPECT_TRUE(m_starts.starts.isEmpty());
}

} // namespace
