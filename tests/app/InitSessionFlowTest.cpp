/*
 * Drives session::InitSession from a seeded database through to the main window, and checks what
 * it leaves in the session, ini file, user settings, folders and member rows. The fixture builds a
 * client database plus one head-office and one branch login before each test, and the tests sign
 * in through a shared helper. The last test calls the login check and the initialisation
 * separately, so that it can drop the client database between them. Everything hangs on one test
 * environment object, whose context, session and database connection are shared by the code under
 * test and by the assertions.
 */
#include "session/ui/InitSessionFlow.h"

#include "platform/InstallSettings.h"
#include "platform/Paths.h"
#include "platform/ProgramEnd.h"
#include "core/AppContext.h"
#include "core/LoginIni.h"
#include "core/Registry.h"
#include "sms/SmsSender.h"
#include "session/SignIn.h"
#include "app/CompositionRoot.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// Ignores its argument and gives the same successful answer each time, so the login check in
// signIn has a fixed reply to work with.
shared::ServerAnswer noAddress(const QString&)
{
    return {true, 200, u"192.0.2.1"_s, {}};
}

// Signs a seeded login in and runs the initialisation as the login window does.
class InitSessionFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.loadSchemaFile(u"dornsystem.sql"_s);
        // The returned n keys everything seeded below: with n = 7 the head office is row 7 with
        // login fh7, and the branch points to it through perinx 7 with login fb7.
        n = t.createClientDatabase();
        t.session.ProgramVersion = u"26020315"_s;
        t.session.Connection = &t.db;
        t.session.BackupFolder = platform::joinPath(platform::dataRoot(t.install), u"fileback"_s);
        t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, pw_org, company, org_code, stat_company, "
                        u"cmsrunprg, alter_db_structure, sendphone, sendname, installment_chk_use) "
                        u"VALUES (?, ?, 'pw1', '한빛상사', '9912345678', ?, '1', '67', '02-555-0101', '한빛', 'Y')"_s,
                        {n, QString(u"fh"_s + n), status});
        t.db.ExecuteSql(u"INSERT INTO dornsystem.company_branch (brinx, perinx, id, pw, company) "
                        u"VALUES (3, ?, ?, 'pw1', '강남지사')"_s,
                        {n, QString(u"fb"_s + n)});
        // This row carries certificate values '1' and 'Y', which the tests later read back joined:
        // emptied in the head-office test, still "1Y" after the switch to cmsrunprg '2'.
        t.db.ExecuteSql(
            u"INSERT INTO "_s + t.session.clientDatabase()
            + u".member_user (settle_accounts, certificate_kind, certificate_status) VALUES ('1', '1', 'Y')"_s);
        // An instalment paid up, and a fixed period that has run out: the
        // initialisation closes both.
        t.db.ExecuteSql(u"INSERT INTO "_s + t.session.clientDatabase()
                        + u".member_user (member_inx, client_company, settle_accounts, account_divide, `remove`, "
                          u"cms_status, pay_agreement, pay_prossagreement) "
                          u"VALUES (901, '할부회원', '1', '3', '1', '3', 120000, 120000)"_s);
        t.db.ExecuteSql(u"INSERT INTO "_s + t.session.clientDatabase()
                        + u".member_user (member_inx, client_company, settle_accounts, account_divide, `remove`, "
                          u"cms_status, p_seday) VALUES (902, '기간회원', '1', '4', '1', '0', '20-01')"_s);
    }
    void TearDown() override
    {
        // These rows sit in dornsystem rather than in the client database, so they are removed by
        // key. The saveip rows are not seeded in SetUp, but are cleared here by the same n.
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {n});
        t.db.ExecuteSql(u"DELETE FROM dornsystem.company_branch WHERE perinx = ?"_s, {n});
        t.db.ExecuteSql(u"DELETE FROM dornsystem.saveip WHERE login_db = ?"_s, {n});
    }

    // Follows the order of a real login: credentials first, then the session fields, then the
    // initialisation. The check uses EXPECT because gtest's ASSERT macros need a function
    // returning void, so a refused login is reported but InitSession still runs. The caller owns
    // the returned window and must test it for null; its destruction also keeps it out of later
    // scans of the top-level widgets.
    std::unique_ptr<QWidget> signIn(const QString& loginId)
    {
        EXPECT_EQ(session::CheckLogin(t.db, loginId, u"pw1"_s, &noAddress), session::SignedIn);
        t.session.LoginId = loginId;
        t.session.LoginSucceeded = true;
        return std::unique_ptr<QWidget>(session::InitSession(t.ctx, m_sms, root.mainWindowFactory()));
    }

    static bool splashShown()
    {
        // Qt lists hidden top-level widgets too, so a splash that exists but is hidden does not
        // count as shown.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"frmSplash"_s && w->isVisible())
                return true;
        }
        return false;
    }

    // Must stay declared before m_sms and root: both are built from t.ctx, and members are
    // constructed in declaration order and destroyed in reverse.
    test::TestDatabase t;
    sms::SmsModule m_sms{t.ctx};
    app::CompositionRoot root{t.ctx};
    QString n;
    QString status = u"1"_s;
};

TEST_F(InitSessionFlowTest, AHeadOfficeReachesTheMainWindow)
{
    const QString login = u"fh"_s + n;
    std::unique_ptr<QWidget> main = signIn(login);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->objectName(), u"frmMain"_s);
    ASSERT_NE(qobject_cast<QMainWindow*>(main.get()), nullptr);
    EXPECT_NE(qobject_cast<QMdiArea*>(qobject_cast<QMainWindow*>(main.get())->centralWidget()), nullptr);
    // The caption joins values set in SetUp: ProgramVersion, the company name, the login and
    // org_code.
    EXPECT_EQ(main->windowTitle(),
              u" VeltoCMS VER.26020315 [한빛상사 / "_s + login + u" / 금결원 이용기관코드 : 9912345678]"_s);
    EXPECT_FALSE(splashShown());
    // Any recorded message fails the test, and the last one is printed to show why.
    EXPECT_TRUE(t.messages.entries().isEmpty()) << t.messages.lastText().toStdString();

    // Folders and the KFTC client's keys of a head office.
    EXPECT_TRUE(QFileInfo(platform::joinPath(t.session.BackupFolder, login, u"EB22"_s)).isDir());
    EXPECT_TRUE(QFileInfo(platform::joinPath(platform::dataRoot(t.install), u"morvacms"_s, login)).isDir());
    EXPECT_FALSE(core::ReadRegistryValue(t.userSettings, core::RegRoot::CurrentUser,
                                         u"Software\\CMSPro\\CMSPro\\Login"_s, u"ID"_s)
                     .isEmpty());

    // What the session holds afterwards.
    EXPECT_EQ(t.session.BankCodeKey, u"bank"_s);
    EXPECT_EQ(t.session.RecentMonths[0].size(), 5);
    EXPECT_EQ(t.session.MemberColumnTitles[0], u"납부자번호"_s);
    EXPECT_FALSE(t.session.CodeCaseSql[0].isEmpty());
    EXPECT_EQ(t.session.MakerSiteUrl, t.install.makerSiteUrl);
    EXPECT_FALSE(t.session.WheelHookEnabled);
    EXPECT_EQ(core::ReadIniFile(t.ctx.loginIni().path(), u"PRGSTAT"_s, u"PROGRAMSTAT"_s, {}), u"실시"_s);
    EXPECT_EQ(m_sms.SmsSenderNumber, u"02-555-0101"_s);
    EXPECT_FALSE(core::ReadIniFile(t.ctx.loginIni().path(), u"SMS"_s, u"MSG3"_s, {}).isEmpty());
    // The paid-up instalment and the run-out period are cancelled, the first logged.
    auto state = [&](int member) {
        return t.db
            .QueryValue(u"SELECT CONCAT(cms_status, '/', `remove`) FROM "_s + t.session.clientDatabase()
                            + u".member_user WHERE member_inx = ?"_s,
                        {member})
            .toString();
    };
    EXPECT_EQ(state(901), u"11/2"_s);
    EXPECT_EQ(state(902), u"13/2"_s);
    // The log text pads the member number to ten digits, 901 becoming 0000000901, and groups the
    // amount as 120,000.
    EXPECT_EQ(t.db.QueryValue(u"SELECT prostxt FROM "_s + t.session.clientDatabase()
                              + u".pross_log WHERE prostxt LIKE '%할부금%'"_s)
                  .toString(),
              u"할부회원 (0000000901) 할부금120,000원 납부완료. 해지회원으로 변경"_s);
    // KFTC client: the members' authentication fields are emptied at every sign-in.
    EXPECT_EQ(t.db.QueryValue(u"SELECT CONCAT(certificate_kind, certificate_status) FROM "_s
                              + t.session.clientDatabase() + u".member_user"_s)
                  .toString(),
              u""_s);
}

TEST_F(InitSessionFlowTest, ABranchMakesNoFoldersAndShowsItsOwnName)
{
    const QString login = u"fb"_s + n;
    std::unique_ptr<QWidget> main = signIn(login);
    ASSERT_NE(main, nullptr);
    // The branch's own name replaces the head office's, and the code after the colon stays empty
    // although the parent row has one.
    EXPECT_EQ(main->windowTitle(), u" VeltoCMS VER.26020315 [강남지사 / "_s + login + u" / 금결원 이용기관코드 : ]"_s);
    // Checks the backup root itself, so even an empty folder there would fail the test.
    EXPECT_FALSE(QFileInfo::exists(t.session.BackupFolder));
    EXPECT_FALSE(QFileInfo::exists(platform::joinPath(platform::dataRoot(t.install), u"morvacms"_s)));
    EXPECT_TRUE(core::ReadRegistryValue(t.userSettings, core::RegRoot::CurrentUser,
                                        u"Software\\CMSPro\\CMSPro\\Login"_s, u"ID"_s)
                    .isEmpty());
}

TEST_F(InitSessionFlowTest, ATestAccountIsMarkedInTheCaption)
{
    // Has to run before signIn, since SetUp has already stored '1' in both columns. Here
    // stat_company '0' accounts for the caption suffix and the ini status, and cmsrunprg '2' for
    // the other agency label and the key "bank2".
    t.db.ExecuteSql(u"UPDATE dornsystem.admin_company SET stat_company = '0', cmsrunprg = '2' WHERE inx = ?"_s, {n});
    std::unique_ptr<QWidget> main = signIn(u"fh"_s + n);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->windowTitle().endsWith(u" / 효성 이용기관코드 : 9912345678]-테스트중"_s));
    EXPECT_EQ(t.session.BankCodeKey, u"bank2"_s);
    EXPECT_EQ(core::ReadIniFile(t.ctx.loginIni().path(), u"PRGSTAT"_s, u"PROGRAMSTAT"_s, {}), u"테스트"_s);
    // Relay clients keep the authentication fields.
    EXPECT_EQ(t.db.QueryValue(u"SELECT CONCAT(certificate_kind, certificate_status) FROM "_s
                              + t.session.clientDatabase() + u".member_user"_s)
                  .toString(),
              u"1Y"_s);
}

TEST_F(InitSessionFlowTest, AMissingClientDatabaseEndsTheProgramWithItsMessage)
{
    ASSERT_EQ(session::CheckLogin(t.db, u"fh"_s + n, u"pw1"_s), session::SignedIn);
    t.session.LoginId = u"fh"_s + n;
    // Dropped only after the login check has passed, so that the failure arises in the
    // initialisation and not in the login.
    t.db.ExecuteSql(u"DROP DATABASE "_s + t.session.clientDatabase());
    EXPECT_PROGRAM_ENDS(session::InitSession(t.ctx, m_sms, root.mainWindowFactory()));
    // Comparing the whole list also proves that no second message was shown.
    EXPECT_EQ(t.messages.texts(),
              QStringList{u"데이타 데이스를 찾을수 없습니다. 도른CMS(1600-0000)로 문의주시기 바랍니다."_s});
    EXPECT_FALSE(splashShown());
    // Visibility is not tested here, so a main window that was created but never shown would fail
    // as well.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), u"frmMain"_s);
}

} // namespace
