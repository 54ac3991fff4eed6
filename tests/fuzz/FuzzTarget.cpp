#include "fuzz/FuzzTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace velto::fuzz {

namespace {

QMap<QString, TargetBody>& registry()
{
    static QMap<QString, TargetBody> targets;
    return targets;
}

QTemporaryDir& scratch()
{
    static QTemporaryDir folder(QDir::tempPath() + u"/velto-fuzz-XXXXXX"_s);
    return folder;
}

} // namespace

Registration::Registration(const char* name, TargetBody body)
{
    registry().insert(QString::fromLatin1(name), body);
}

QStringList targetNames()
{
    return registry().keys();
}

TargetBody targetBody(const QString& name)
{
    return registry().value(name);
}

QString scratchFolder()
{
    if (!scratch().isValid()) {
        std::fprintf(stderr, "fuzz: no scratch folder under %s\n", qPrintable(QDir::tempPath()));
        std::abort();
    }
    return scratch().path();
}

QString scratchFile(const uint8_t* data, size_t size, const QString& name)
{
    const QString path = scratchFolder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size)) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

} // namespace velto::fuzz

#ifdef VELTO_FUZZ_ENGINE
// Readers may use what needs an application object (text codecs, paths).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::unique_ptr<QCoreApplication> app = std::make_unique<QCoreApplication>(*argc, *argv);
    return 0;
}
#endif
