/*
 * Checks on a real folder that listFiles returns visible ordinary files by pattern, sorted without
 * regard to case, and that isListedFile turns down hidden files, folders and an empty path.
 */
#include "platform/FileList.h"

#include "platform/Paths.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::platform;

TEST(FileList, OrdinaryFilesOfThePatternsInNameOrderWhateverTheirCase)
{
    const QString folder = velto::test::tempFolder();
    // The mixed case matters: by character code A.wav would sort before a.gif, but a.gif is
    // expected first.
    for (const char* name : {"b.JPG", "A.wav", "c.jpeg", ".hidden.jpg", "d.txt", "e.Mp3", "a.gif"})
        velto::test::writeFile(joinPath(folder, QString::fromLatin1(name)), "x");
    // The name fits *.jpg, so only being a folder can keep it out.
    QDir(folder).mkdir(u"f.jpg"_s);
    EXPECT_EQ(listFiles(folder, u"*.jpg;*.jpeg;*.gif;*.mp3;*.wav"_s),
              (QStringList{u"a.gif"_s, u"A.wav"_s, u"b.JPG"_s, u"c.jpeg"_s, u"e.Mp3"_s}));
    EXPECT_TRUE(listFiles(joinPath(folder, u"missing"_s), u"*.jpg"_s).isEmpty());
    EXPECT_TRUE(isListedFile(joinPath(folder, u"b.JPG"_s)));
    EXPECT_FALSE(isListedFile(joinPath(folder, u".hidden.jpg"_s)));
    EXPECT_FALSE(isListedFile(joinPath(folder, u"f.jpg"_s)));
    EXPECT_FALSE(isListedFile(QString()));
}
