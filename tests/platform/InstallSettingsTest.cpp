/*
 * Takes InstallSettings through ini files in temporary folders. The tests cover what save writes
 * and with which file mode, what load supplies when keys or the whole file are absent, and which
 * lines of an existing file a save leaves alone.
 */
#include "platform/InstallSettings.h"

#include "platform/Paths.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::platform;

namespace {

// The mask drops the file type and keeps the nine permission bits, so the result compares directly
// with 0600. A failed stat gives -1, which no masked mode can equal.
int fileMode(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 0777);
}

} // namespace

TEST(InstallSettings, SaveIsOwnerOnlyAndLoadKeepsDefaultsForMissingKeys)
{
    // Nothing here creates the folder sub, so save has to make it.
    const QString path = joinPath(test::tempFolder(), u"sub"_s, u"install.ini"_s);
    InstallSettings s;
    s.dbServer = u"10.0.0.5"_s;
    s.dbPort = 3307;
    // The next three values hold what an ini reader could take as syntax or trim away: comment
    // signs, a comma, a backslash, quotes and outer blanks. Each must come back unchanged.
    s.dbPassword = u"p;a,s#s\\w\"d"_s;
    s.updatePassword = u"  blanks kept  "_s;
    s.supportAccessCode = u"\"quoted\""_s;
    s.centreFax = u"02-000-0000"_s;
    s.applicationKindLogins = {u"demo"_s, u"kim01"_s};
    s.bulkChangeExportLogins = {u"demo"_s};
    ASSERT_TRUE(s.save(path));
    EXPECT_EQ(fileMode(path), 0600);

    const InstallSettings back = InstallSettings::load(path);
    EXPECT_EQ(back.dbServer, s.dbServer);
    EXPECT_EQ(back.dbPort, 3307);
    EXPECT_EQ(back.dbPassword, s.dbPassword);
    EXPECT_EQ(back.updatePassword, s.updatePassword);
    EXPECT_EQ(back.supportAccessCode, s.supportAccessCode);
    EXPECT_EQ(back.centreFax, s.centreFax);
    EXPECT_EQ(back.applicationKindLogins, s.applicationKindLogins);
    EXPECT_EQ(back.bulkChangeExportLogins, s.bulkChangeExportLogins);

    // A file with a few keys (as the server script writes it): the rest keep their defaults.
    const InstallSettings defaults;
    const QString partial = joinPath(test::tempFolder(), u"install.ini"_s);
    test::writeFile(partial, "[database]\nserver=127.0.0.1\nport=41234\nuser=velto\npassword=ab,cd;ef\n"
                             "[sites]\nkftccms=https://cms.example\n");
    const InstallSettings p = InstallSettings::load(partial);
    EXPECT_EQ(p.dbPort, 41234);
    EXPECT_EQ(p.kftcCmsSite, u"https://cms.example"_s);
    EXPECT_EQ(p.taxServiceSite, defaults.taxServiceSite);
    EXPECT_EQ(p.dbPassword, u"ab,cd;ef"_s) << "a secret is read as written";
    EXPECT_EQ(p.updateHost, defaults.updateHost);
    // A literal rather than defaults.updatePort, so a changed default is noticed here.
    EXPECT_EQ(p.updatePort, 21);
    EXPECT_EQ(p.updateFolder, defaults.updateFolder);
    EXPECT_EQ(p.centrePhone, defaults.centrePhone);
    EXPECT_EQ(p.webBase, defaults.webBase);
    EXPECT_TRUE(p.applicationKindLogins.isEmpty());
    EXPECT_TRUE(p.bulkChangeExportLogins.isEmpty());

    // A missing file is no error for load; it simply yields the defaults.
    const InstallSettings none = InstallSettings::load(joinPath(test::tempFolder(), u"missing.ini"_s));
    EXPECT_EQ(none.dbServer, defaults.dbServer);
    EXPECT_EQ(none.dbUser, defaults.dbUser);
}

TEST(InstallSettings, SaveKeepsLinesItDoesNotOwn)
{
    const QString path = joinPath(test::tempFolder(), u"install.ini"_s);
    test::writeFile(path, "; written by hand\n[database]\nserver=old\nextra=keep me\n\n[other]\nkey=value\n");
    InstallSettings s = InstallSettings::load(path);
    s.dbServer = u"new"_s;
    ASSERT_TRUE(s.save(path));
    const QByteArray text = test::readFile(path);
    // The new value takes the place of the old one on its own line, with the hand-written comment
    // still above it and the extra key still below.
    EXPECT_TRUE(text.startsWith("; written by hand\n[database]\nserver=new\nextra=keep me\n")) << text.constData();
    EXPECT_TRUE(text.contains("\n[other]\nkey=value\n")) << text.constData();
    // Appending a second server line instead of replacing the first would make this 2.
    EXPECT_EQ(text.count("server="), 1);
    EXPECT_EQ(InstallSettings::load(path).dbServer, u"new"_s);
}
