#include "support/TestEnvironment.h"

#include "platform/InstallSettings.h"
#include "platform/Paths.h"
#include "platform/UserSettings.h"
#include "core/LoginIni.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace velto::test {

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

int g_counter = 0;

class SeamListener final : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        const QString folder = tempFolder();
        platform::UserSettings::setCurrentPath(platform::joinPath(folder, u"user.ini"_s));
        core::LoginIni::setFolder(folder + u'/');
        auto install = platform::InstallSettings::load();
        install.dataRoot = platform::joinPath(folder, u"root"_s);
        QDir().mkpath(install.dataRoot);
        platform::InstallSettings::setCurrent(install);
    }
};

} // namespace

void installSeams()
{
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamListener);
}

QString tempFolder()
{
    const QString path = scratch().filePath(QString::number(++g_counter));
    QDir().mkpath(path);
    return path;
}

QString fixture(const QString& name)
{
    return platform::joinPath(QStringLiteral(VELTO_FIXTURES_DIR), name);
}

} // namespace velto::test
