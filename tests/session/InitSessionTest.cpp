/*
 * Runs the steps of a session's start and of the client data upkeep, then checks what they leave
 * in the tables, Login.ini, the folders and the session. The database tests share a fixture that
 * creates a client database with four members; each sets session fields by hand, calls one step
 * and reads the rows back as short strings in insertion order. The remaining tests need no
 * database and work on a test context's data root or on plain values. Several tests depend on the
 * order of their calls, because a step reads what an earlier one stored.
 */
#include "session/InitSession.h"

#include "platform/Paths.h"
#include "platform/ProgramEnd.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "shared/PeriodClosing.h"
#include "support/MessageRecorder.h"
#include "support/TestContext.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// A client with members in every agreement state the upgrade looks at.
class UpgradeTest : public ::testing::Test
{
protected:
    // Also called by hand for each upgrade case, so it sets up the complete starting state every
    // time: a client database, its admin_company row at level 0 and the four members. It
    // overwrites n, so the row of the former client has to be deleted before.
    void SetUp() override
    {
        t.loadSchemaFile(u"dornsystem.sql"_s);
        n = t.createClientDatabase();
        t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, alter_db_structure) VALUES (?, ?, '0')"_s,
                        {n, QString(u"up"_s + n)});
        // member: settle_accounts, cms_status, cms_agree_status
        const char16_t* members[][3] = {
            {u"1", u"3", u"0"}, // 1 registered, evidence still asked
            {u"1", u"0", u"P"}, // 2 new, not applicable
            {u"1", u"2", u"0"}, // 3 new failed, evidence asked
            {u"4", u"3", u"0"}, // 4 phone billing: never touched
        };
        // The members go in one by one in array order. The helpers sort by member_inx, so the
        // first character or entry they return belongs to member 1.
        for (const auto& m : members) {
            t.db.ExecuteSql(u"INSERT INTO "_s + t.session.clientDatabase()
                                + u".member_user (settle_accounts, cms_status, cms_agree_status) VALUES (?, ?, ?)"_s,
                            {QString::fromUtf16(m[0]), QString::fromUtf16(m[1]), QString::fromUtf16(m[2])});
        }
    }
    // Only the row in the shared admin_company table needs deleting here; the client database is
    // dropped when the test context goes.
    void TearDown() override { t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {n}); }

    // One character for each member, in order of creation. Right after SetUp the result is "0P00",
    // which is what tests expect when nothing was changed.
    QString agreeStates()
    {
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT cms_agree_status FROM "_s + t.session.clientDatabase()
                               + u".member_user ORDER BY member_inx"_s,
                           {}, rs);
        QString out;
        for (; !rs.EOF_(); rs.MoveNext())
            out += rs.text(0);
        return out;
    }
    // The lines come in the order they were written, so a comparison with the expected list checks
    // the sequence of the steps too.
    QStringList logLines()
    {
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT prostxt FROM "_s + t.session.clientDatabase() + u".pross_log ORDER BY inx"_s, {},
                           rs);
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext())
            out.append(rs.text(0));
        return out;
    }
    // Reads the level from the database, apart from the copy in the session: the upgrade has to
    // change both.
    QString storedLevel()
    {
        return t.db.QueryValue(u"SELECT alter_db_structure FROM dornsystem.admin_company WHERE inx = ?"_s, {n})
            .toString();
    }

    test::TestDatabase t;
    // The client's number as text, the key of its admin_company row. It changes with each SetUp.
    QString n;
};

// The V1 list an upgrade from level 58 starts from when Login.ini has no such key; in relay mode
// "/68/69/70/71" is then added to it.
const QString kV1Default = u"1/2/3/4/12/33/34/35/36"_s;
// Expected for each start at level 58, even where V1 stays as it was: because it already holds 70,
// or because the mode is KFTC.
const QString kV1Step = u"[인증설정추가처리] Login.ini 파일 V1에 인증설정관련항목 추가 완료"_s;
const QString kStart = u"[동의자료전송기능추가처리] 데이터베이스 구조 및 데이터 변경 시작"_s;
const QString kMembers = u"[동의자료전송기능추가처리] 고객정보 수정 완료"_s;
const QString kDone = u"[동의자료전송기능추가처리] 데이터베이스 구조 및 데이터 변경 처리 완료"_s;

// Runs the upgrade from several levels in both transfer modes and compares every trace it leaves:
// stored and session level, V1, log lines, reported steps and member states.
TEST_F(UpgradeTest, BringsEachStartingLevelToTheProgramsLevel)
{
    struct Case
    {
        const char* name;
        // Put both into the admin_company row and into the session before the call.
        QString level;
        QString transferMode;
        bool agreementFiles;
        QString v1Before; // empty: no V1 key
        QString v1After;  // empty: no V1 key
        // Lower levels end at 67, while 70 stays 70: a level above the program's own is not
        // lowered.
        QString levelAfter;
        QStringList log;
        // The texts handed to the progress callback. They lack the bracketed prefix of the log
        // lines, and the members step is logged but not reported.
        QStringList steps;
        QString agree; // cms_agree_status of the four members afterwards
    };
    const QStringList fullLog{kStart, kMembers, kDone};
    const QStringList steps{u"데이터베이스 구조 및 데이터 변경 시작"_s,
                            u"데이터베이스 구조 및 데이터 변경 처리 완료"_s};
    // In "58 relay" the states go from 0P00 to P000: member 1 turns to P, member 2 to 0, and
    // members 3 and 4 stay. KFTC gives PPP0 without evidence files and 0000 with them. At level 67
    // the KFTC states are still adjusted, but nothing is logged or reported; at 70 in relay mode
    // they stay 0P00.
    const Case cases[] = {
        {"58 relay, default V1",
         u"58"_s,
         u"2"_s,
         false,
         {},
         kV1Default + u"/68/69/70/71"_s,
         u"67"_s,
         QStringList{kV1Step} + fullLog,
         steps,
         u"P000"_s},
        {"58 relay, V1 holds 70", u"58"_s, u"2"_s, false, u"1/70/3"_s, u"1/70/3"_s, u"67"_s,
         QStringList{kV1Step} + fullLog, steps, u"P000"_s},
        {"58 KFTC", u"58"_s, u"1"_s, false, {}, {}, u"67"_s, QStringList{kV1Step} + fullLog, steps, u"PPP0"_s},
        {"59 relay", u"59"_s, u"2"_s, false, {}, {}, u"67"_s, fullLog, steps, u"P000"_s},
        {"0 KFTC with evidence", u"0"_s, u"1"_s, true, {}, {}, u"67"_s, fullLog, steps, u"0000"_s},
        {"67 KFTC without evidence", u"67"_s, u"1"_s, false, {}, {}, u"67"_s, {}, {}, u"PPP0"_s},
        {"67 KFTC with evidence", u"67"_s, u"1"_s, true, {}, {}, u"67"_s, {}, {}, u"0000"_s},
        {"70 relay", u"70"_s, u"2"_s, false, {}, {}, u"70"_s, {}, {}, u"0P00"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, and each case needs fresh members and an empty
        // log. TearDown comes first because it deletes by the n that SetUp replaces; the
        // framework's own TearDown clears up after the last case.
        TearDown();
        SetUp();
        t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET alter_db_structure = ? WHERE inx = ?"_s, {c.level, n});
        // A new folder for each case, so a V1 written by one case cannot be read by the next. The
        // path is asked for only after the folder is set.
        t.ctx.loginIni().setFolder(test::tempFolder());
        const QString loginIni = t.ctx.loginIni().path();
        if (!c.v1Before.isEmpty())
            core::WriteIniFile(loginIni, u"VIEW"_s, u"V1"_s, c.v1Before);
        t.session.SchemaVersion = c.level;
        t.session.TransferMode = c.transferMode;
        t.session.AgreementFilesEnabled = c.agreementFiles;

        QStringList seen;
        int yields = 0;
        session::UpgradeClientData(
            t.db, [&](const QString& text) { seen.append(text); }, [&] { ++yields; });

        EXPECT_EQ(storedLevel(), c.levelAfter);
        EXPECT_EQ(t.session.SchemaVersion, c.levelAfter);
        // Read with an empty default, so a missing key gives an empty string, which is how the
        // table writes "no V1 key".
        EXPECT_EQ(core::ReadIniFile(loginIni, u"VIEW"_s, u"V1"_s, {}), c.v1After);
        EXPECT_EQ(logLines(), c.log);
        EXPECT_EQ(seen, c.steps);
        EXPECT_EQ(agreeStates(), c.agree);
    }
}

TEST_F(UpgradeTest, ALevelThatIsNoNumberEndsTheProgram)
{
    // Only the session gets the bad level; the stored one is still the 0 from SetUp.
    t.session.SchemaVersion = u"x58"_s;
    // In the table above KFTC mode ends in PPP0 or 0000, both different from 0P00, so the last
    // check would notice an upgrade that went on to the members.
    t.session.TransferMode = u"1"_s;
    EXPECT_PROGRAM_ENDS(session::UpgradeClientData(t.db));
    // The user gets the general message about a failed connection, not one about the level.
    EXPECT_EQ(
        t.messages.lastText(),
        u"데이타베이스 연결에 실패 하였습니다.(인터넷연결 상태를 확인하여 주십시오.)\n\n프로그램을 종료 합니다."_s);
    EXPECT_EQ(agreeStates(), u"0P00"_s); // nothing changed
}

TEST_F(UpgradeTest, PeriodMembersPastTheirPeriodAreCancelled)
{
    const QString members = t.session.clientDatabase() + u".member_user"_s;
    // The fixture's four members would add rows to the result, so only the ones below remain.
    t.db.ExecuteSql(u"DELETE FROM "_s + members);
    // p_seday, cms_status, settle_accounts
    const char16_t* rows[][3] = {
        {u"26-03", u"3", u"1"},  // this month: stays
        {u"26-02", u"0", u"1"},  // never at the bank: cancelled
        {u"26-02", u"7", u"1"},  // at the bank: to cancel
        {u"26-02", u"6", u"1"},  // withdrawal sent: waits
        {u"26-02", u"3", u"3"},  // below 10 as a number
        {u"26-02", u"8", u"5"},  // card members too
        {u"26-02", u"3", u"12"}, // not a built-in method
        {u"", u"3", u"1"},       // no end month: no ended period
        {u"2602", u"0", u"1"},   // no "yy-mm": kept as well
    };
    for (const auto& r : rows) {
        t.db.ExecuteSql(u"INSERT INTO "_s + members
                            + u" (account_divide, p_seday, cms_status, settle_accounts) VALUES ('4', ?, ?, ?)"_s,
                        {QString::fromUtf16(r[0]), QString::fromUtf16(r[1]), QString::fromUtf16(r[2])});
    }
    // The current month comes first. With 26-03 in front, an end month of 26-02 is over and 26-03
    // is not.
    t.session.RecentMonths = {u"26-03"_s, u"26-02"_s, u"26-01"_s};
    shared::CancelExpiredPeriodMembers(t.db);
    core::Recordset rs;
    t.db.OpenRecordset(u"SELECT CONCAT(`remove`, ':', cms_status) FROM "_s + members + u" ORDER BY member_inx"_s, {},
                       rs);
    QStringList got;
    for (; !rs.EOF_(); rs.MoveNext())
        got.append(rs.text(0));
    // Each entry is "remove:cms_status", in the order of the rows above. Cancelled members get
    // remove 2, with status 13 when they were at 0 and 11 when they were at 3, 7 or 8. The others
    // keep remove 1 and their old status, among them the one waiting at 6.
    EXPECT_EQ(got, (QStringList{u"1:3"_s, u"2:13"_s, u"2:11"_s, u"1:6"_s, u"2:11"_s, u"2:11"_s, u"1:3"_s, u"1:3"_s,
                                u"1:0"_s}));
    // The newest log line counts only the members really cancelled: the second, third, fifth and
    // sixth rows make 4.
    EXPECT_EQ(t.db.QueryValue(u"SELECT prostxt FROM "_s + t.session.clientDatabase()
                              + u".pross_log ORDER BY inx DESC LIMIT 1"_s)
                  .toString(),
              u"기간만료 회원 해지처리 : 4건"_s);
}

// The lookup goes by the session's client number, so changing that field alone must turn the
// answer to false, for an unused number as well as for text that is no number.
TEST_F(UpgradeTest, ClientDatabaseIsFoundByItsExactName)
{
    EXPECT_TRUE(session::ClientDatabaseExists(t.db));
    const QString own = t.session.ClientNumber;
    t.session.ClientNumber = u"1999999999"_s;
    EXPECT_FALSE(session::ClientDatabaseExists(t.db));
    t.session.ClientNumber = u"abc"_s;
    EXPECT_FALSE(session::ClientDatabaseExists(t.db));
    // Put back so that the clean-up finds the session as SetUp left it.
    t.session.ClientNumber = own;
}

TEST_F(UpgradeTest, CertificatesAreEmptied)
{
    const QString members = t.session.clientDatabase() + u".member_user"_s;
    // Without a WHERE clause this fills the three columns for all four members; otherwise the
    // count of 0 below could hold before the call too.
    t.db.ExecuteSql(u"UPDATE "_s + members
                    + u" SET certificate_kind = '1', certificate_status = 'Y', "
                      u"certificate_error = 'x'"_s);
    shared::ClearMemberCertificates(t.db);
    // A column set to NULL would not be counted either, as NULL <> '' is not true in SQL.
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + members
                              + u" WHERE certificate_kind <> '' "
                                u"OR certificate_status <> '' OR certificate_error <> ''"_s)
                  .toInt(),
              0);
}

TEST(InitSessionSteps, HeadOfficeFoldersAreMadeBelowTheBackupFolderAndTheWorkRoot)
{
    test::TestContext t;
    auto root = [&t] { return platform::dataRoot(t.install); };
    core::SessionState& s = t.session;
    s.LoginId = u"demo"_s;
    s.BackupFolder = platform::joinPath(root(), u"dornsystem"_s, u"fileback"_s);
    // Only the parent is created here. The fileback folder, the login's folder in it and the eight
    // kinds are left to the step.
    QDir().mkpath(platform::joinPath(root(), u"dornsystem"_s));
    session::MakeHeadOfficeFolders(t.ctx);
    for (const char16_t* kind : {u"EB11", u"EB12", u"EB13", u"EB14", u"EB15", u"EB16", u"EB21", u"EB22"})
        EXPECT_TRUE(QFileInfo(platform::joinPath(s.BackupFolder, u"demo"_s, QString::fromUtf16(kind))).isDir());
    // The work root gets just the login's folder. The folders for the kinds are made below the
    // backup folder only, as the missing EB21 shows.
    EXPECT_TRUE(QFileInfo(platform::joinPath(root(), u"morvacms"_s, u"demo"_s)).isDir());
    EXPECT_FALSE(QFileInfo::exists(platform::joinPath(root(), u"morvacms"_s, u"demo"_s, u"EB21"_s)));

    // A login id that cannot stand as a folder name makes no folder of its own.
    s.LoginId = u"../up"_s;
    // Taken as it stands, "../up" below morvacms would lead to an "up" folder directly in the data
    // root, which is the place checked next.
    session::MakeHeadOfficeFolders(t.ctx);
    EXPECT_FALSE(QFileInfo::exists(platform::joinPath(root(), u"up"_s)));
}

// The three calls build on each other: the mark each one writes to Login.ini tells the next
// whether this PC was in test before. Only the change from test to live empties work folders.
TEST(InitSessionSteps, TestAndLiveMarkFollowTheAccount)
{
    test::TestContext t;
    auto root = [&t] { return platform::dataRoot(t.install); };
    const QString loginIni = t.ctx.loginIni().path();
    core::SessionState& s = t.session;
    s.LoginId = u"demo"_s;
    const QString work = platform::joinPath(root(), u"morvacms"_s, u"demo"_s);
    // One empty file in each of three folders: EB13 and EB22 belong to the folders that get
    // emptied, EB15 does not.
    for (const char16_t* kind : {u"EB13", u"EB15", u"EB22"}) {
        QDir().mkpath(platform::joinPath(work, QString::fromUtf16(kind)));
        QFile f(platform::joinPath(work, QString::fromUtf16(kind), u"EB130315"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Builds a new QDir on each call, so the count shows the folder as it is now and not an
    // earlier listing.
    auto left = [&](const char16_t* kind) {
        return QDir(platform::joinPath(work, QString::fromUtf16(kind))).entryList(QDir::Files).size();
    };

    s.CompanyStatus = u"1"_s; // live, never in test on this PC: the files stay
    session::SyncProgramStatus(t.ctx);
    EXPECT_EQ(left(u"EB13"), 1);
    EXPECT_EQ(core::ReadIniFile(loginIni, u"PRGSTAT"_s, u"PROGRAMSTAT"_s, {}), u"실시"_s);

    // Going to test changes the mark but deletes nothing.
    s.CompanyStatus = u"0"_s;
    session::SyncProgramStatus(t.ctx);
    EXPECT_EQ(core::ReadIniFile(loginIni, u"PRGSTAT"_s, u"PROGRAMSTAT"_s, {}), u"테스트"_s);
    EXPECT_EQ(left(u"EB13"), 1);

    s.CompanyStatus = u"1"_s; // first live sign-in after the test period
    session::SyncProgramStatus(t.ctx);
    EXPECT_EQ(left(u"EB13"), 0);
    EXPECT_EQ(left(u"EB22"), 0);
    EXPECT_EQ(left(u"EB15"), 1); // not one of the six work folders
    // The files are deleted, but the folder itself has to stay.
    EXPECT_TRUE(QFileInfo(platform::joinPath(work, u"EB13"_s)).isDir());
    EXPECT_EQ(core::ReadIniFile(loginIni, u"PRGSTAT"_s, u"PROGRAMSTAT"_s, {}), u"실시"_s);
}

TEST(InitSessionSteps, BankKeyCaptionAndWheelHook)
{
    // Of the values tried, only "2" leads to the second key; an empty mode falls back to the
    // first.
    EXPECT_EQ(session::bankCodeKeyFor(u"1"_s), u"bank"_s);
    EXPECT_EQ(session::bankCodeKeyFor(u"2"_s), u"bank2"_s);
    EXPECT_EQ(session::bankCodeKeyFor(u""_s), u"bank"_s);

    core::SessionState s;
    s.ProgramVersion = u"26020315"_s;
    s.CompanyName = u"강남지사"_s;
    s.LoginId = u"demobr"_s;
    s.TransferMode = u"1"_s;
    s.CompanyStatus = u"1"_s;
    // OrgCode is not set yet, so the caption ends right after the colon. Below, mode 2 changes the
    // name in front of the code, and status 0 adds the test mark at the end.
    EXPECT_EQ(session::mainCaption(s), u" VeltoCMS VER.26020315 [강남지사 / demobr / 금결원 이용기관코드 : ]"_s);
    s.TransferMode = u"2"_s;
    s.OrgCode = u"9912345678"_s;
    s.CompanyStatus = u"0"_s;
    EXPECT_EQ(session::mainCaption(s),
              u" VeltoCMS VER.26020315 [강남지사 / demobr / 효성 이용기관코드 : 9912345678]-테스트중"_s);

    // Only the file name's spelling differs between the first three paths. All small letters and
    // "DORNSystem" match but "DornSystem.exe" does not, so this is no comparison that simply
    // ignores case.
    EXPECT_TRUE(session::wheelHookFor(u"/opt/velto/dornsystem.exe"_s));
    EXPECT_TRUE(session::wheelHookFor(u"/opt/velto/DORNSystem"_s));
    EXPECT_FALSE(session::wheelHookFor(u"/opt/velto/DornSystem.exe"_s));
    EXPECT_FALSE(session::wheelHookFor(u"/opt/velto/veltocms"_s));
}

} // namespace
