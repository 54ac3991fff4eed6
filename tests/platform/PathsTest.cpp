/*
 * Checks the path helpers as tables of input and expected result: joining pieces, telling a plain
 * file name from a path, comparing names, and finding the data root from the settings.
 */
#include "platform/Paths.h"

#include "platform/InstallSettings.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::platform;

// Slashes are merged only where pieces meet, so a slash at the very end stays: "a//" and "//b/"
// give "a/b/". A leading "/" stays as the root, backslashes turn into slashes, and an empty piece
// adds no slash of its own.
TEST(Paths, JoinPathUsesOneSlashBetweenPieces)
{
    struct Case
    {
        QStringList pieces;
        QString expected;
    };
    const Case cases[] = {
        {{u"a"_s, u"b"_s}, u"a/b"_s},
        {{u"a/"_s, u"/b"_s}, u"a/b"_s},
        {{u"a//"_s, u"//b/"_s}, u"a/b/"_s},
        {{u"/"_s, u"x"_s}, u"/x"_s},
        {{u"/data/root/"_s, u"morvacms"_s, u"kim"_s}, u"/data/root/morvacms/kim"_s},
        {{u"C:\\"_s, u"dornsystem\\fileback"_s}, u"C:/dornsystem/fileback"_s},
        {{QString(), u"a"_s}, u"a"_s},
        {{u"a"_s, QString(), u"/"_s, u"b"_s}, u"a/b"_s},
        {{u"/data"_s, u"백업"_s, u"EB13.txt"_s}, u"/data/백업/EB13.txt"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces.join(u'|').toStdString());
        EXPECT_EQ(joinPath(c.pieces), c.expected);
    }
    EXPECT_EQ(joinPath(u"/a"_s, u"b"_s, u"c"_s), u"/a/b/c"_s);
}

TEST(Paths, PlainFileNamesOnly)
{
    // Refused are separators of either kind, the two dot names, the empty name and control
    // characters, among them NUL, line ends, tab and 0x7f.
    for (const QString& bad :
         {u"../x"_s, u"a/b"_s, u"a\\b"_s, u".."_s, u"."_s, QString(), u"..\\x"_s, u"x/.."_s, u"/etc/passwd"_s,
          QString(u"a"_s + QChar(0) + u"b"_s), u"12_nl.jpg\n"_s, u"12_cr\r.jpg"_s, u"a\tb"_s, u"a\x7f"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(isPlainFileName(bad));
    }
    // Blanks, Hangul and a leading dot are allowed.
    for (const QString& good : {u"EB130203"_s, u"EB13.txt"_s, u"동의서 홍길동.pdf"_s, u".hidden"_s}) {
        SCOPED_TRACE(good.toStdString());
        EXPECT_TRUE(isPlainFileName(good));
    }
    EXPECT_TRUE(sameFileName(u"eb130203"_s, u"EB130203"_s));
    EXPECT_FALSE(sameFileName(u"EB13"_s, u"EB14"_s));
}

TEST(Paths, DataRootIsTheSettingWithATrailingSlash)
{
    InstallSettings s;
    s.dataRoot = u"/srv/velto"_s;
    EXPECT_EQ(dataRoot(s), u"/srv/velto/"_s);
    s.dataRoot = u"/srv/velto/"_s;
    EXPECT_EQ(dataRoot(s), u"/srv/velto/"_s);
    // An empty setting falls back to VeltoCMS in the home folder, again with the closing slash.
    s.dataRoot.clear();
    EXPECT_EQ(dataRoot(s), joinPath(QDir::homePath(), u"VeltoCMS"_s) + u'/');
}
