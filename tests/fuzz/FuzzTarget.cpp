#include "fuzz/FuzzTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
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

QString childReportFormat()
{
    return u"    #%n %p %F %L [module %m] [file %s]"_s;
}

bool reportContained(const QString& report, const QStringList& containedLibraries, const QString& sourceRoot)
{
    static const QRegularExpression frame(uR"(^\s*#(\d+) .*\[module ([^\]]*)\] \[file ([^\]]*)\]\s*$)"_s);
    const QString root = sourceRoot.endsWith(u'/') ? sourceRoot : sourceRoot + u'/';
    // What a sanitizer writes at exit with no fault found: the suppressions that matched.
    if (!report.contains(u"ERROR: "_s) && !report.contains(u"runtime error:"_s))
        return true;
    int stacks = 0;
    bool decided = false;   // the current stack reached a deciding frame
    bool described = false; // the current "stack" names the frame an address lies in: no path to the fault
    QString before;         // the last line that is no frame
    for (const QString& line : report.split(u'\n')) {
        const QRegularExpressionMatch m = frame.match(line);
        if (!m.hasMatch()) {
            before = line;
            continue;
        }
        if (m.captured(1).toInt() == 0) {
            described = before.contains(u"is located in stack of thread"_s);
            if (described)
                continue;
            if (stacks > 0 && !decided)
                return false;
            ++stacks;
            decided = false;
        }
        if (decided || described)
            continue;
        if (m.captured(3).startsWith(root))
            return false;
        const QString module = m.captured(2).section(u'/', -1);
        for (const QString& library : containedLibraries)
            decided = decided || module.startsWith(library);
    }
    return stacks > 0 && decided;
}

namespace {

QString childReportFolder()
{
    return scratchFolder() + u"/child-reports"_s;
}

// The checkout this file was compiled from: our sources lie below it.
QString sourceRoot()
{
    const QString self = QString::fromUtf8(__FILE__);
    return self.left(self.size() - QStringView(u"tests/fuzz/FuzzTarget.cpp").size());
}

#ifdef VELTO_FUZZ_ENGINE
// The sanitizer options of this process's children: their reports go to
// files of the report folder, each frame with its module and source file.
void sendChildReportsToFiles()
{
    QDir().mkpath(childReportFolder());
    const QString options =
        u":log_path='"_s + childReportFolder() + u"/report':stack_trace_format='"_s + childReportFormat() + u"'"_s;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        qputenv(name, qgetenv(name) + options.toUtf8());
}
#endif

} // namespace

ChildReports::ChildReports(QStringList containedLibraries) : m_contained(std::move(containedLibraries)) {}

ChildReports::~ChildReports()
{
    QDir folder(childReportFolder());
    bool ours = false;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        const QString report = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        file.close();
        folder.remove(name);
        if (reportContained(report, m_contained, sourceRoot()))
            continue;
        std::fprintf(stderr, "fuzz: a program started by the reader reported a fault of ours:\n%s\n",
                     qUtf8Printable(report));
        ours = true;
    }
    if (ours)
        __builtin_trap();
}

} // namespace velto::fuzz

#ifdef VELTO_FUZZ_ENGINE
// Readers may use what needs an application object (text codecs, paths).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::unique_ptr<QCoreApplication> app = std::make_unique<QCoreApplication>(*argc, *argv);
    velto::fuzz::sendChildReportsToFiles();
    return 0;
}
#endif
