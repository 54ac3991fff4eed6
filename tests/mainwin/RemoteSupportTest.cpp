#include "mainwin/RemoteSupport.h"

#include "platform/OutsideProgram.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::mainwin;

namespace {

QStringList g_started;
platform::StartResult g_answer = platform::StartResult::Started;

platform::StartResult recordStart(const QString& program, const QStringList& args)
{
    g_started.append(program + u'|' + args.join(u' '));
    return g_answer;
}

class RemoteSupportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_started.clear();
        g_answer = platform::StartResult::Started;
        m_previous = platform::OutsideProgram::installHook(&recordStart);
    }
    void TearDown() override { platform::OutsideProgram::installHook(m_previous); }

    static QString folder(const QString& programFiles)
    {
        return platform::joinPath(platform::dataRoot(), programFiles, u"WizHelper"_s);
    }
    static void install(const QString& programFiles, bool withClient)
    {
        ASSERT_TRUE(QDir().mkpath(folder(programFiles)));
        if (withClient) {
            QFile client(platform::joinPath(folder(programFiles), u"NSProClientDirect.exe"_s));
            ASSERT_TRUE(client.open(QIODevice::WriteOnly));
        }
    }

    platform::OutsideProgram::Hook m_previous = nullptr;
};

TEST_F(RemoteSupportTest, NothingInstalledAsksForTheInstaller)
{
    EXPECT_EQ(RemoteSupportFolder(), folder(u"Program Files"_s));
    EXPECT_EQ(StartRemoteSupport(), RemoteSupportStart::NotInstalled);
    EXPECT_TRUE(g_started.isEmpty());
}

TEST_F(RemoteSupportTest, ClientUnderThePlainProgramFolderIsStartedFromThere)
{
    install(u"Program Files"_s, true);
    EXPECT_EQ(StartRemoteSupport(), RemoteSupportStart::Started);
    EXPECT_EQ(g_started, QStringList{platform::joinPath(folder(u"Program Files"_s), u"NSProClientDirect.exe"_s) + u'|'});
}

TEST_F(RemoteSupportTest, AnX86FolderWithoutTheClientWinsOverThePlainOne)
{
    install(u"Program Files (x86)"_s, false);
    install(u"Program Files"_s, true);
    EXPECT_EQ(RemoteSupportFolder(), folder(u"Program Files (x86)"_s));
    EXPECT_EQ(StartRemoteSupport(), RemoteSupportStart::NotInstalled);
    EXPECT_TRUE(g_started.isEmpty());
}

TEST_F(RemoteSupportTest, AClientThatCannotRunHereCountsAsMissing)
{
    install(u"Program Files (x86)"_s, true);
    const std::pair<platform::StartResult, RemoteSupportStart> cases[] = {
        {platform::StartResult::Started, RemoteSupportStart::Started},
        {platform::StartResult::Failed, RemoteSupportStart::Started}, // a failed start is not reported
        {platform::StartResult::NotRunnable, RemoteSupportStart::NotInstalled},
        {platform::StartResult::Missing, RemoteSupportStart::NotInstalled},
    };
    for (const auto& [answer, expected] : cases) {
        g_answer = answer;
        EXPECT_EQ(StartRemoteSupport(), expected) << static_cast<int>(answer);
    }
    // Without the test hook, the Windows client is refused by the system's own check.
    platform::OutsideProgram::installHook(nullptr);
    EXPECT_EQ(StartRemoteSupport(), RemoteSupportStart::NotInstalled);
    platform::OutsideProgram::installHook(&recordStart);
}

TEST_F(RemoteSupportTest, VendorPagesHangBelowTheConfiguredSite)
{
    EXPECT_TRUE(RemoteSupportInstallerUrl().endsWith(u"/download/SetupClientDirect.exe"_s));
    EXPECT_TRUE(RemoteSupportConnectPage().endsWith(u"/dorn"_s));
    EXPECT_FALSE(RemoteSupportConnectPage().contains(u"//dorn"_s));
}

} // namespace
