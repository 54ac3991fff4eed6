#include "support/TestEnvironment.h"

#include "platform/Paths.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velto::test {

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

int g_counter = 0;

} // namespace

void prepareTestProgram()
{
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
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
