#include "support/TestEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velto::fuzz {
namespace {

QString corpusFolder(const QString& target)
{
    return QFileInfo(test::fixture(u"../fuzz/corpus/"_s + target)).absoluteFilePath();
}

QStringList corpusFiles(const QString& target)
{
    return QDir(corpusFolder(target)).entryList(QDir::Files, QDir::Name);
}

class FuzzReplay : public ::testing::TestWithParam<std::string>
{
};

// Every seed and every input that ever found a fault, once: the fuzz build
// finds new faults, this keeps the found ones fixed in every build.
TEST_P(FuzzReplay, EveryCorpusInputRunsClean)
{
    const QString target = QString::fromStdString(GetParam());
    const TargetBody body = targetBody(target);
    ASSERT_NE(body, nullptr);
    const QStringList files = corpusFiles(target);
    ASSERT_FALSE(files.isEmpty()) << "no seed corpus in " << corpusFolder(target).toStdString();
    for (const QString& name : files) {
        QFile file(corpusFolder(target) + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray input = file.readAll();
        SCOPED_TRACE(name.toStdString());
        // A copy of its own, so that reading past the end is seen by the sanitizers.
        const std::unique_ptr<uint8_t[]> copy(new uint8_t[std::max<qsizetype>(input.size(), 1)]);
        std::copy(input.begin(), input.end(), copy.get());
        body(copy.get(), static_cast<size_t>(input.size()));
    }
}

std::vector<std::string> targetParams()
{
    std::vector<std::string> names;
    for (const QString& name : targetNames())
        names.push_back(name.toStdString());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targetParams()),
                         [](const ::testing::TestParamInfo<std::string>& target) { return target.param; });

// Targets and corpus folders match one to one: a target that never joined
// this program, or a corpus that went missing, fails here rather than
// leaving the replay above with nothing to run.
TEST(FuzzCorpus, EveryCorpusFolderBelongsToATarget)
{
    const QString root = QFileInfo(test::fixture(u"../fuzz/corpus"_s)).absoluteFilePath();
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const QStringList targets = targetNames();
    ASSERT_FALSE(folders.isEmpty()) << "no corpus folders in " << root.toStdString();
    ASSERT_FALSE(targets.isEmpty()) << "no fuzz target joined the test program";
    for (const QString& folder : folders)
        EXPECT_TRUE(targets.contains(folder)) << "corpus without a target: " << folder.toStdString();
    for (const QString& target : targets)
        EXPECT_FALSE(corpusFiles(target).isEmpty()) << "target without a corpus: " << target.toStdString();
}

} // namespace
} // namespace velto::fuzz
