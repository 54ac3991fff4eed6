#include "mainwin/ui/MainWindow.h"

#include "mainwin/ui/Eb11Panel.h"
#include "mainwin/ui/FilePanel.h"
#include "mainwin/ui/LeftPanel.h"
#include "mainwin/ui/MainMenus.h"
#include "mainwin/ui/ReceivablesPanel.h"
#include "mainwin/ui/RemoteSupportPanel.h"
#include "mainwin/ui/ResourcesWindow.h"
#include "mainwin/ui/ScreenHost.h"
#include "mainwin/ui/TopBar.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/Paths.h"
#include "platform/ProgramEnd.h"
#include "platform/ui/FlexGrid.h"
#include "core/LoginIni.h"
#include "core/Registry.h"
#include "core/SessionState.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using mainwin::MainWindow;
using mainwin::ScreenHost;

namespace {

// A child screen standing in for the real ones: it remembers the member the
// card was asked to load and can refuse its close request.
class FakeScreen final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint64 recordCnt MEMBER recordCnt)

public:
    Q_INVOKABLE void readData(const QString& key) { loadedKey = key; }

    qint64 recordCnt = 0;
    QString loadedKey;
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }
};

std::map<QString, QPointer<FakeScreen>>& made()
{
    static std::map<QString, QPointer<FakeScreen>> m;
    return m;
}

QList<mainwin::FormPost>& posts()
{
    static QList<mainwin::FormPost> p;
    return p;
}

void registerFakes(const QStringList& names)
{
    for (const QString& name : names) {
        ScreenHost::registerScreen(name, [name](const mainwin::ScreenContext&) -> QWidget* {
            auto* screen = new FakeScreen;
            if (name.startsWith(u"frmDoc20"_s)) {
                // Header row, three members, the member number in the last column.
                auto* grid = new platform::FlexGrid(screen);
                grid->setObjectName(u"MSH1"_s);
                grid->setCols(3);
                grid->setRows(4);
                grid->setFixedRows(1);
                grid->setTextMatrix(0, 2, u"회원번호"_s);
                for (int r = 1; r <= 3; ++r)
                    grid->setTextMatrix(r, 2, u"000000000%1"_s.arg(r));
                grid->setRow(2);
                screen->recordCnt = 3;
            }
            made()[name] = screen;
            return screen;
        });
    }
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScreenHost::clearRegistry();
        made().clear();
        posts().clear();
        ScreenHost::setFormPoster([](const mainwin::FormPost& p) { posts().append(p); });
        registerFakes({u"frmDoc10"_s, u"frmDoc10_1"_s, u"frmDoc12"_s, u"frmDoc13"_s, u"frmDoc15"_s, u"frmDoc20"_s,
                       u"frmDoc20_1"_s, u"frmDoc22"_s, u"frmDoc27"_s, u"frmDoc30"_s, u"frmDoc31"_s, u"frmDoc32"_s,
                       u"frmDoc32_1"_s, u"frmDoc35"_s, u"frmDoc41"_s, u"frmDoc53"_s, u"frmDoc59_1"_s,
                       u"frmDoc60"_s});
        // These windows run without the central connection: the left panel's summaries stay empty.
        s.Connection = nullptr;
        s.LoginId = u"head01"_s;
        s.CompanyStatus = u"1"_s;
        s.AgreementFilesEnabled = true;
    }
    void TearDown() override
    {
        main.reset();
        settle();
        ScreenHost::setFormPoster({});
        ScreenHost::clearRegistry();
    }

    MainWindow& open()
    {
        main = std::make_unique<MainWindow>(m_t.ctx);
        main->show();
        settle();
        return *main;
    }

    QStringList screens() const
    {
        settle();
        return main->screens()->openInLoadOrder();
    }

    QPushButton* left(int i) const { return main->leftPanel()->button(i); }
    QPushButton* fileButton(int i) const { return main->leftPanel()->filePanel()->button(i); }
    static bool lit(const QWidget* w) { return w->property("lit").toBool(); }

    // What was handed to the desktop to open.
    QStringList opened() const
    {
        QStringList out;
        for (const test::StartRecorder::Start& start : m_t.starts.starts)
            out.append(start.args.value(0));
        return out;
    }

    test::TestContext m_t;
    core::SessionState& s = m_t.session;
    std::unique_ptr<MainWindow> main;
};

} // namespace

TEST_F(MainWindowTest, AHeadOfficeStartsOnTheMemberGroupAndSearch)
{
    s.WheelHookEnabled = true;
    MainWindow& w = open();
    EXPECT_TRUE(m_t.wheelHook.enabled()) << "the context's hook follows the session";
    EXPECT_EQ(w.objectName(), u"frmMain"_s);
    EXPECT_EQ(w.activeFrmName(), u"frmDoc20"_s);
    EXPECT_EQ(screens(), QStringList{u"frmDoc20"_s});
    EXPECT_TRUE(w.mdiArea()->subWindowList().first()->isMaximized());

    // The member group's six buttons, placed as designed (twips / 15), the first lit.
    EXPECT_EQ(s.MenuGroup, 1);
    EXPECT_EQ(w.leftPanel()->title()->text(), u"    회원관리"_s);
    const QList<std::pair<int, int>> shown = {{0, 6}, {1, 50}, {2, 86}, {7, 130}, {8, 174}, {9, 210}};
    QList<std::pair<int, int>> actual;
    for (int i = 0; i < mainwin::kPanelButtons; ++i) {
        if (!left(i)->isHidden())
            actual.append({i, left(i)->y()});
    }
    EXPECT_EQ(actual, shown);
    EXPECT_EQ(left(3)->text(), u"     매출관리"_s);
    EXPECT_TRUE(lit(left(0)));
    EXPECT_TRUE(lit(w.topBar()->button(1)));
    EXPECT_FALSE(w.leftPanel()->buttonList()->isHidden());
    EXPECT_TRUE(w.leftPanel()->filePanel()->isHidden());
    EXPECT_EQ(w.leftPanel()->width(), 2685 / 15);
    EXPECT_TRUE(m_t.messages.entries().isEmpty());
}

TEST_F(MainWindowTest, APendingResultFileOpensTheFilePanelAndPendingFiles)
{
    s.ProgramOptions[2] = 1;
    const QString folder = platform::joinPath(core::SystemDriveRoot(m_t.install), u"morvacms"_s, s.LoginId, u"EB14"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(platform::joinPath(folder, u"EB140315"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    MainWindow& w = open();
    EXPECT_EQ(w.activeFrmName(), u"frmDoc30"_s);
    EXPECT_EQ(screens(), QStringList{u"frmDoc30"_s});
    EXPECT_EQ(s.MenuGroup, 2);
    EXPECT_FALSE(w.leftPanel()->filePanel()->isHidden());
    EXPECT_TRUE(w.leftPanel()->buttonList()->isHidden());
    EXPECT_EQ(w.activeFileSection(), 1);
    EXPECT_TRUE(lit(w.leftPanel()->filePanel()->tab(1)));
    EXPECT_TRUE(lit(fileButton(0)));
    EXPECT_EQ(w.leftPanel()->filePanel()->section(0)->height(), 3075 / 15);

    // A branch login with the same files starts on the member search.
    main.reset();
    s.BranchIndex = 3;
    EXPECT_EQ(open().activeFrmName(), u"frmDoc20"_s);
}

TEST_F(MainWindowTest, OneChildScreenAtATime)
{
    MainWindow& w = open();
    w.frmShow(10, 2);
    EXPECT_EQ(w.activeFrmName(), u"frmDoc12"_s);
    EXPECT_EQ(screens(), QStringList{u"frmDoc12"_s});
    EXPECT_TRUE(lit(left(2)));

    w.frmShow(10, 3);
    EXPECT_EQ(screens(), QStringList{u"frmDoc13"_s});
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);

    // An entry whose screen is not there yet opens nothing and keeps the current one.
    w.frmShow(40, 3);
    EXPECT_EQ(w.activeFrmName(), u"frmDoc13"_s);
    EXPECT_EQ(screens(), QStringList{u"frmDoc13"_s});

    // A refusal keeps everything as it was.
    s.BranchIndex = 3;
    w.frmShow(10, 5);
    EXPECT_EQ(m_t.messages.lastText(), u"지사/대리점은 프로그램 설정을 하실 수 없습니다."_s);
    EXPECT_EQ(screens(), QStringList{u"frmDoc13"_s});
    s.SupportMode = true;
    w.frmShow(10, 5);
    EXPECT_EQ(screens(), QStringList{u"frmDoc15"_s});
}

TEST_F(MainWindowTest, TheCustomerCardOpensOverTheSearchWhichGoesNext)
{
    MainWindow& w = open();
    w.frmShow(20, 2);
    ASSERT_TRUE(made()[u"frmDoc22"_s]);
    EXPECT_EQ(made()[u"frmDoc22"_s]->loadedKey, u"0000000002"_s);
    EXPECT_EQ(w.activeFrmName(), u"frmDoc20"_s);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc20"_s, u"frmDoc22"_s}));

    // The next screen closes the search and the card stays; the one after closes the card.
    w.frmShow(10, 2);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc22"_s, u"frmDoc12"_s}));
    w.frmShow(10, 3);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc12"_s, u"frmDoc13"_s}));

    // Away from the search, or with an empty search, the card is refused.
    w.frmShow(20, 2);
    EXPECT_EQ(m_t.messages.lastText(), u"변경할 회원을 선택 하십시요."_s);
    w.frmShow(20, 0);
    made()[u"frmDoc20"_s]->recordCnt = 0;
    w.frmShow(20, 2);
    EXPECT_EQ(m_t.messages.lastText(), u"변경할 대상이 없습니다."_s);
}

TEST_F(MainWindowTest, MemberSearchTakesTheWithdrawalScreensTargetListAlong)
{
    MainWindow& w = open();
    w.frmShow(30, 2);
    w.screens()->show(u"frmDoc32_1"_s);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc32"_s, u"frmDoc32_1"_s}));
    w.frmShow(20, 0);
    EXPECT_EQ(screens(), QStringList{u"frmDoc20"_s});

    // Another entry closes only the withdrawal screen; its list stays until the next call.
    w.frmShow(30, 2);
    w.screens()->show(u"frmDoc32_1"_s);
    w.frmShow(30, 1);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc32_1"_s, u"frmDoc31"_s}));
    w.frmShow(30, 6);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc31"_s, u"frmDoc35"_s}));
}

// A window a screen opens in the client area on its own keeps its place in the load order.
TEST_F(MainWindowTest, AScreensOwnWindowIsClosedInTheOrderItWasLoaded)
{
    MainWindow& w = open();
    w.frmShow(30, 2);
    auto* list = new QWidget;
    list->setObjectName(u"frmDoc32_1"_s);
    QMdiSubWindow* frame = w.mdiArea()->addSubWindow(list);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    EXPECT_EQ(screens(), (QStringList{u"frmDoc32"_s, u"frmDoc32_1"_s}));

    w.frmShow(30, 1);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc32_1"_s, u"frmDoc31"_s}));
    w.frmShow(30, 6);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc31"_s, u"frmDoc35"_s}));
}

TEST_F(MainWindowTest, LeavingTheWebEditionLogsItOutOnce)
{
    s.LoginPassword = u"secret"_s;
    MainWindow& w = open();
    w.frmShow(50, 5);
    s.WebEditionOpen = true; // the module screen's load sets it
    // Opening the module again is no leaving.
    w.frmShow(50, 5);
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_TRUE(s.WebEditionOpen);

    w.frmShow(20, 0);
    ASSERT_EQ(posts().size(), 1);
    EXPECT_TRUE(posts().first().url.endsWith(u"/veltocmskr/web_velto/logout.php"_s));
    EXPECT_FALSE(posts().first().url.contains(u"secret"_s));
    EXPECT_TRUE(posts().first().body().contains("login_pw=secret"));
    EXPECT_FALSE(s.WebEditionOpen);

    w.frmShow(10, 2);
    EXPECT_EQ(posts().size(), 1);
}

TEST_F(MainWindowTest, ResourcesEntryShowsTheOutsidePageAndTheBoard)
{
    MainWindow& w = open();
    w.frmShow(60, 7);
    EXPECT_EQ(opened(), QStringList{w.sites().kftcCms + u"/cms"_s});
    EXPECT_EQ(w.activeFrmName(), u"frmDoc60"_s);
    EXPECT_EQ(screens(), QStringList{u"frmDoc60"_s});
}

TEST_F(MainWindowTest, MenusFollowTheRulesOfEachLogin)
{
    s.BranchIndex = 3;
    MainWindow& w = open();

    // A refused menu entry still switches the panel and lights the entry.
    w.menus()->entry(0, 1)->trigger();
    EXPECT_EQ(m_t.messages.lastText(), u"지사/대리점은 서비스 정보를 보실 수 없습니다."_s);
    EXPECT_EQ(s.MenuGroup, 0);
    EXPECT_TRUE(lit(left(1)));
    EXPECT_EQ(screens(), QStringList{u"frmDoc20"_s});

    // The file group refuses a branch from the top bar and the menu; nothing moves.
    m_t.messages.clear();
    w.topBar()->button(2)->click();
    w.menus()->entry(2, 1)->trigger();
    const QString refused = u"지사/대리점인 경우 파일생성을 하실 수 없습니다.(본사만 처리가능)"_s;
    EXPECT_EQ(m_t.messages.texts(), (QStringList{refused, refused}));
    EXPECT_EQ(s.MenuGroup, 0);
    EXPECT_EQ(screens(), QStringList{u"frmDoc20"_s});

    // The e-tax module refuses a branch from the panel only.
    w.topBar()->button(4)->click();
    m_t.messages.clear();
    left(5)->click();
    EXPECT_EQ(m_t.messages.lastText(), u"지점/대리점은 세금계산서 프로그램에 로그인 하실 수 없습니다."_s);
    left(9)->click();
    EXPECT_TRUE(m_t.messages.lastText().startsWith(u"VeltoBill 세금계산서 프로그램은 지원이 종료되었습니다."_s));
    EXPECT_EQ(m_t.messages.entries().last().icon, platform::Icon::Error);
    w.menus()->entry(4, 5)->trigger();
    EXPECT_EQ(w.activeFrmName(), u"frmDoc59_1"_s);
}

TEST_F(MainWindowTest, TopButtonsOpenEachGroupsFirstScreen)
{
    MainWindow& w = open();
    w.topBar()->button(3)->click();
    EXPECT_EQ(w.activeFrmName(), u"frmDoc41"_s);
    EXPECT_TRUE(lit(left(1)));
    EXPECT_TRUE(left(0)->isHidden());
    EXPECT_EQ(s.SubMenuButton, 1);

    w.topBar()->button(2)->click();
    EXPECT_EQ(w.activeFrmName(), u"frmDoc30"_s);
    EXPECT_FALSE(w.leftPanel()->filePanel()->isHidden());
    EXPECT_TRUE(lit(w.topBar()->button(2)));
    EXPECT_FALSE(lit(w.topBar()->button(3)));

    // The file menu's entry opens its section's first screen, every time.
    w.menus()->entry(2, 1)->trigger();
    EXPECT_EQ(w.activeFrmName(), u"frmDoc35"_s);
    w.menus()->entry(2, 1)->trigger();
    EXPECT_EQ(w.activeFrmName(), u"frmDoc35"_s);
    EXPECT_EQ(w.activeFileSection(), 2);
    EXPECT_TRUE(lit(fileButton(6)));
    EXPECT_EQ(w.leftPanel()->filePanel()->section(1)->height(), 2235 / 15);
}

TEST_F(MainWindowTest, FilePanelButtons)
{
    s.CompanyStatus = u"0"_s;
    s.AgreementFilesEnabled = false;
    MainWindow& w = open();
    w.BuildSubMenu(2);
    EXPECT_FALSE(fileButton(4)->isEnabled());

    // A test account is asked about EA12; No only lights the button.
    m_t.messages.answerNo();
    fileButton(3)->click();
    EXPECT_EQ(m_t.messages.lastText(), u"테스트 계정인경우 EA12 작성만 처리합니다. EA12파일을 작성 하시겠습니까?"_s);
    EXPECT_TRUE(lit(fileButton(3)));
    EXPECT_EQ(w.activeFrmName(), u"frmDoc20"_s);

    // No card merchant: the relay screen is refused.
    fileButton(14)->click();
    EXPECT_EQ(m_t.messages.lastText(), u"신용카드 미사용 업체인 경우 송수신프로그램을 실행 할 수 없습니다."_s);

    // The tab of the open section does nothing; another tab opens its first screen.
    m_t.messages.clear();
    w.leftPanel()->filePanel()->tab(1)->click();
    EXPECT_EQ(w.activeFrmName(), u"frmDoc20"_s);
    w.leftPanel()->filePanel()->tab(2)->click();
    EXPECT_EQ(w.activeFrmName(), u"frmDoc35"_s);
    EXPECT_TRUE(m_t.messages.entries().isEmpty());
}

TEST_F(MainWindowTest, ExitAnsweredNoChangesNothing)
{
    MainWindow& w = open();
    m_t.messages.answerNo();
    EXPECT_FALSE(w.close());
    EXPECT_EQ(m_t.messages.lastText(), u"프로그램을 종료 하시겠습니까?"_s);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(screens(), QStringList{u"frmDoc20"_s});
    EXPECT_TRUE(m_t.userSettings.get(platform::MessageBox::programTitle(), u"Settings"_s, u"MeMax"_s).isEmpty());
}

TEST_F(MainWindowTest, ExitAnsweredYesClosesScreensAndWritesThePlacement)
{
    MainWindow& w = open();
    w.setGeometry(40, 60, 1100, 800);
    settle();
    m_t.messages.answerYes();
    EXPECT_TRUE(w.queryUnload());
    EXPECT_TRUE(screens().isEmpty());
    EXPECT_PROGRAM_ENDS(w.unload());

    const QString app = platform::MessageBox::programTitle();
    auto setting = [&](const QString& key) { return m_t.userSettings.get(app, u"Settings"_s, key); };
    EXPECT_EQ(setting(u"MeMax"_s), u"0"_s);
    EXPECT_EQ(setting(u"MainWidth"_s), u"16500"_s);
    EXPECT_EQ(setting(u"MainHeight"_s), u"12000"_s);
    EXPECT_FALSE(setting(u"MainLeft"_s).isEmpty());
}

TEST_F(MainWindowTest, AMaximisedWindowWritesItsNormalPlacement)
{
    MainWindow& w = open();
    w.setGeometry(40, 60, 1100, 800);
    settle();
    w.showMaximized();
    settle();
    ASSERT_TRUE(w.isMaximized());
    EXPECT_PROGRAM_ENDS(w.unload());
    const QString app = platform::MessageBox::programTitle();
    EXPECT_EQ(m_t.userSettings.get(app, u"Settings"_s, u"MeMax"_s), u"2"_s);
    EXPECT_EQ(m_t.userSettings.get(app, u"Settings"_s, u"MainWidth"_s), u"16500"_s);
    EXPECT_EQ(m_t.userSettings.get(app, u"Settings"_s, u"MainHeight"_s), u"12000"_s);
}

TEST_F(MainWindowTest, AChildThatRefusesToCloseCancelsTheExit)
{
    MainWindow& w = open();
    made()[u"frmDoc20"_s]->refuseClose = true;
    m_t.messages.answerYes();
    EXPECT_FALSE(w.queryUnload());
    EXPECT_EQ(screens(), QStringList{u"frmDoc20"_s});
}

TEST_F(MainWindowTest, MinimisedWindowWritesNoPlacement)
{
    MainWindow& w = open();
    w.showMinimized();
    settle();
    if (!w.isMinimized())
        GTEST_SKIP() << "this platform plugin does not minimise windows";
    EXPECT_PROGRAM_ENDS(w.unload());
    EXPECT_TRUE(m_t.userSettings.get(platform::MessageBox::programTitle(), u"Settings"_s, u"MeMax"_s).isEmpty());
}

TEST_F(MainWindowTest, TheNormalWindowKeepsItsSmallestSize)
{
    MainWindow& w = open();
    w.resize(600, 400);
    settle();
    EXPECT_GE(w.width(), 1024);
    EXPECT_GE(w.height(), 768);
}

// With the central connection the left panel carries its three summaries.
TEST(MainWindowDatabaseTest, TheLeftPanelCarriesTheSummaries)
{
    ScreenHost::clearRegistry();
    test::TestDatabase t;
    t.loadSchemaFile(u"dornsystem.sql"_s);
    const QString n = t.createClientDatabase();
    t.session.Connection = &t.db;
    t.session.TransferMode = u"1"_s;
    t.session.LoginId = u"head"_s + n;
    t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, eb11chk) VALUES (?, ?, ?)"_s,
                    {n, t.session.LoginId, u"EB110315 ○[3]"_s});
    {
        MainWindow w(t.ctx);
        EXPECT_NE(qobject_cast<mainwin::ReceivablesPanel*>(w.leftPanel()->receivablesBlock()), nullptr);
        EXPECT_NE(qobject_cast<mainwin::RemoteSupportPanel*>(w.leftPanel()->remoteBlock()), nullptr);
        auto* eb11 = qobject_cast<mainwin::Eb11Panel*>(w.leftPanel()->eb11Block());
        ASSERT_NE(eb11, nullptr);
        // The member start refreshes the EB11 summary from the stored status.
        EXPECT_EQ(eb11->pendingBox()->text(), u"EB110315 ○[3]"_s);

        // The resources pane is the window's own screen.
        w.frmShow(60, 1);
        auto* pane = qobject_cast<mainwin::ResourcesWindow*>(w.screens()->find(u"frmDoc60"_s));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->title(), u"▶ FAQ"_s);
        EXPECT_TRUE(pane->pageUrl().toString().endsWith(u"member_board.php?act=dornboard5"_s));
        EXPECT_TRUE(t.messages.entries().isEmpty()) << t.messages.lastText().toStdString();
    }
    t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {n});
    ScreenHost::clearRegistry();
}

#include "MainWindowTest.moc"
