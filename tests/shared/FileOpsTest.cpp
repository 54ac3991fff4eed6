/*
 * Tests the file size query and the folder creation on real temporary files. Both answer with a
 * result object that holds either success or an error text, so the tests look at ok() before they
 * rely on the value or the error.
 */
#include "shared/FileOps.h"

#include "platform/Paths.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace velto::shared;
using velto::platform::joinPath;

// Declared in the global namespace, where QByteArray lives, so googletest finds it by
// argument-dependent lookup when it prints a failed comparison.
void PrintTo(const QByteArray& bytes, std::ostream* os);

namespace {

QString fileOfSize(qint64 size)
{
    const QString path = joinPath(velto::test::tempFolder(), u"EB210315"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(size)); // sparse: no disk is used for the large ones
    return path;
}

} // namespace

TEST(FileSize, AnswersTheSizeUpToTheThirtyTwoBitLimit)
{
    EXPECT_EQ(FileSize(fileOfSize(0)).value(), 0);
    EXPECT_EQ(FileSize(fileOfSize(750)).value(), 750);
    // 2147483647 is the largest signed 32-bit value, so this is the last size that is still
    // answered.
    EXPECT_EQ(FileSize(fileOfSize(2147483647LL)).value(), 2147483647);
}

TEST(FileSize, FailsForMissingFilesFoldersAndTwoGigabytes)
{
    const QString folder = velto::test::tempFolder();
    // The first path is missing because fileOfSize puts its file of the same name into a temporary
    // folder of its own. The last file is one byte over the limit and must fail, not wrap to a
    // negative size.
    for (const QString& path : {joinPath(folder, u"EB210315"_s), folder, fileOfSize(2147483648LL)}) {
        const auto size = FileSize(path);
        EXPECT_FALSE(size.ok()) << qPrintable(path);
        EXPECT_FALSE(size.error().isEmpty());
    }
}

TEST(MakeFolderIfMissing, MakesEveryMissingLevel)
{
    const QString parent = velto::test::tempFolder();
    const QString folder = joinPath(parent, u"EB21"_s);
    EXPECT_TRUE(MakeFolderIfMissing(folder).ok());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(MakeFolderIfMissing(folder).ok()); // already there: nothing to do

    // A new installation: not even the data root exists yet.
    const QString deep = joinPath(parent, u"missing"_s, u"dornsystem"_s, u"excel"_s);
    EXPECT_TRUE(MakeFolderIfMissing(deep).ok());
    EXPECT_TRUE(QFileInfo(deep).isDir());

    // Under a file no folder can be made: the failure names the folder.
    const QString file = joinPath(parent, u"plain.txt"_s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString blocked = joinPath(file, u"sub"_s);
    const auto r = MakeFolderIfMissing(blocked);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), u"폴더를 만들 수 없습니다: "_s + blocked);
}

TEST(MakeFolderIfMissing, LeavesAFileOfThatNameAlone)
{
    const QString path = joinPath(velto::test::tempFolder(), u"EB11"_s);
    velto::test::writeFile(path, "keep");
    // Success here means only that the name is taken, so a caller cannot conclude from it that a
    // folder exists.
    EXPECT_TRUE(MakeFolderIfMissing(path).ok());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(velto::test::readFile(path), QByteArray("keep"));
}
