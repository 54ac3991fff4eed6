#include "support/TestContext.h"

#include "platform/Paths.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velto::test {

namespace {

platform::InstallSettings throwawayInstall(const QString& folder)
{
    platform::InstallSettings install = platform::InstallSettings::load();
    install.dataRoot = platform::joinPath(folder, u"root"_s);
    QDir().mkpath(install.dataRoot);
    return install;
}

} // namespace

TestContext::TestContext()
    : folder(tempFolder()),
      install(throwawayInstall(folder)),
      userSettings(platform::joinPath(folder, u"user.ini"_s)),
      ctx({messages, fileDialogs, starts, programEnd, userSettings, install, clock, &wheelHook}, folder),
      session(ctx.session()),
      db(ctx.db())
{
}

TestContext::~TestContext()
{
    EXPECT_EQ(messages.unansweredScript(), 0) << "scripted answers left unused";
}

} // namespace velto::test
