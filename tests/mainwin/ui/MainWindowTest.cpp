#include "mainwin/ui/MainWindow.h"

#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/Paths.h"
#include "platform/ProgramEnd.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "core/Registry.h"
#include "core/ScreenCatalogue.h"
#include "core/SessionState.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/ScreenRoles.h"
#include "mainwin/ui/Eb11Panel.h"
#include "mainwin/ui/FilePanel.h"
#include "mainwin/ui/LeftPanel.h"
#include "mainwin/ui/MainMenus.h"
#include "mainwin/ui/MainwinScreens.h"
#include "mainwin/ui/ReceivablesPanel.h"
#include "mainwin/ui/RemoteSupportPanel.h"
#include "mainwin/ui/ResourcesWindow.h"
#include "mainwin/ui/ScreenHost.h"
#include "mainwin/ui/TopBar.h"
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
#include <QScreen>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velto;
using mainwin::MainWindow;
using mainwin::ScreenHost;

namespace {

// A child screen standing in for the real ones; it can refuse to let the program end.
class FakeScreen : public QWidget, public core::CloseGuardRole
{
    Q_OBJECT

public:
    bool refuseClose = false;
    int asked = 0;

    bool mayClose() override
    {
        ++asked;
        return !refuseClose;
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }
};

// The member search: three members found, the second selected. It has no grid
// and no property: the card road knows it only by its role.
class FakeMemberList final : public FakeScreen, public core::MemberListRole
{
public:
    qint64 foundCount() const override { return found; }
    QString selectedMemberKey() const override { return selected; }

    qint64 found = 3;
    QString selected = u"0000000002"_s;
};

// The customer card: remembers the member it was asked to load.
class FakeCard final : public FakeScreen, public core::CustomerCardRole
{
public:
    void loadMember(const QString& memberKey) override { loadedKey = memberKey; }

    QString loadedKey;
};

// A KFTC file screen: counts how often it was asked to list its work folders again.
class FakeFileScreen final : public FakeScreen,
                             public core::RegistrationFilesRole,
                             public core::WithdrawalFilesRole,
                             public core::BankReceiptFilesRole,
                             public core::AgreementFilesRole
{
public:
    void reloadList() override { ++relisted; }
    void reloadFileLists() override { ++relisted; }
    void applyWaitingEb14() override {}
    void applyWaitingEb22() override {}
    void applyWaitingEb11() override {}
    QString withdrawalDate() const override { return {}; }
    QString transferMonth() const override { return {}; }
    QString transferDay() const override { return {}; }
    void setBulkSalesChoice(const QString&, const QString&, const QString&) override {}
    QString bulkSalesStatus() const override { return {}; }
    void setBulkSalesStatus(const QString&) override {}
    void openTargetsAfterBulkSales() override {}
    bool requestOffered() const override { return true; }

    int relisted = 0;
};

std::map<QString, QPointer<FakeScreen>>& made()
{
    static std::map<QString, QPointer<FakeScreen>> m;
    return m;
}

template<typename T>
T* madeAs(const QString& name)
{
    return dynamic_cast<T*>(made()[name].data());
}

QList<mainwin::FormPost>& posts()
{
    static QList<mainwin::FormPost> p;
    return p;
}

// Screens of the catalogue, by window name; the member searches and the card
// take their roles, the others none.
void registerFakes(core::ScreenRegistry& registry, const QStringList& names)
{
    for (const QString& name : names) {
        const core::ScreenEntry* entry = core::entryByWindow(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        registry.registerScreen(entry->id, [name, id = entry->id](core::AppContext&) -> QWidget* {
            FakeScreen* screen = nullptr;
            if (id == core::ScreenId::MemberSearch || id == core::ScreenId::MemberSearchOther)
                screen = new FakeMemberList;
            else if (id == core::ScreenId::CustomerCard)
                screen = new FakeCard;
            else
                screen = new FakeScreen;
            made()[name] = screen;
            return screen;
        });
    }
}

// A window a screen opens in the client area on its own, as frmDoc32 opens its list.
void openOwnWindow(MainWindow& w, const QString& name)
{
    auto* window = new QWidget;
    window->setObjectName(name);
    QMdiSubWindow* frame = w.mdiArea()->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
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
        made().clear();
        posts().clear();
        registerFakes(registry,
                      {u"frmDoc10"_s, u"frmDoc10_1"_s, u"frmDoc12"_s, u"frmDoc13"_s, u"frmDoc15"_s, u"frmDoc20"_s,
                       u"frmDoc20_1"_s, u"frmDoc22"_s, u"frmDoc27"_s, u"frmDoc30"_s, u"frmDoc31"_s, u"frmDoc31_1"_s,
                       u"frmDoc32"_s, u"frmDoc35"_s, u"frmDoc41"_s, u"frmDoc53"_s, u"frmDoc59_1"_s, u"frmDoc60"_s});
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
    }

    MainWindow& open()
    {
        main = std::make_unique<MainWindow>(m_t.ctx, registry);
        main->screens()->setFormPoster([](const mainwin::FormPost& p) { posts().append(p); });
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
    core::ScreenRegistry registry;
    std::unique_ptr<MainWindow> main;
};

} // namespace

TEST_F(MainWindowTest, AHeadOfficeStartsOnTheMemberGroupAndSearch)
{
    s.WheelHookEnabled = true;
    MainWindow& w = open();
    EXPECT_TRUE(m_t.wheelHook.enabled()) << "the context's hook follows the session";
    EXPECT_EQ(w.objectName(), u"frmMain"_s);
    EXPECT_EQ(w.activeWindowName(), u"frmDoc20"_s);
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
    s.setOption(core::ProgramOption::ResultFilesAtStart, true);
    const QString folder = platform::joinPath(core::SystemDriveRoot(m_t.install), u"morvacms"_s, s.LoginId, u"EB14"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(platform::joinPath(folder, u"EB140315"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    MainWindow& w = open();
    EXPECT_EQ(w.activeWindowName(), u"frmDoc30"_s);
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
    EXPECT_EQ(open().activeWindowName(), u"frmDoc20"_s);
}

// Another screen's road to a file screen (bulk sales to the withdrawal files)
// builds the file menu and lights the file tab as the file menu does.
TEST_F(MainWindowTest, AFileScreenReachedFromAnotherScreenBuildsTheFileMenu)
{
    MainWindow& w = open();
    ASSERT_EQ(s.MenuGroup, 1);
    EXPECT_NE(w.screens()->showInFileTab(core::ScreenId::WithdrawalRequests, 2), nullptr);
    EXPECT_EQ(s.MenuGroup, 2);
    EXPECT_FALSE(w.leftPanel()->filePanel()->isHidden());
    EXPECT_TRUE(lit(fileButton(2)));
    EXPECT_FALSE(lit(fileButton(0)));
    EXPECT_EQ(w.activeWindowName(), u"frmDoc32"_s);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc20"_s, u"frmDoc32"_s}));
}

TEST_F(MainWindowTest, OneChildScreenAtATime)
{
    MainWindow& w = open();
    w.openMenuEntry(10, 2);
    EXPECT_EQ(w.activeWindowName(), u"frmDoc12"_s);
    EXPECT_EQ(screens(), QStringList{u"frmDoc12"_s});
    EXPECT_TRUE(lit(left(2)));

    w.openMenuEntry(10, 3);
    EXPECT_EQ(screens(), QStringList{u"frmDoc13"_s});
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);

    // An entry whose screen is not there yet opens nothing and keeps the current one.
    w.openMenuEntry(40, 3);
    EXPECT_EQ(w.activeWindowName(), u"frmDoc13"_s);
    EXPECT_EQ(screens(), QStringList{u"frmDoc13"_s});

    // A refusal keeps everything as it was.
    s.BranchIndex = 3;
    w.openMenuEntry(10, 5);
    EXPECT_EQ(m_t.messages.lastText(), u"지사/대리점은 프로그램 설정을 하실 수 없습니다."_s);
    EXPECT_EQ(screens(), QStringList{u"frmDoc13"_s});
    s.SupportMode = true;
    w.openMenuEntry(10, 5);
    EXPECT_EQ(screens(), QStringList{u"frmDoc15"_s});
}

// The lit button follows the screen in front, whatever road brought it there:
// a screen opening another, the card over the search, the search again once the card goes.
TEST_F(MainWindowTest, TheLitButtonFollowsTheScreenInFront)
{
    MainWindow& w = open();
    ASSERT_TRUE(lit(left(0)));
    w.openMenuEntry(20, 2);
    ASSERT_NE(madeAs<FakeCard>(u"frmDoc22"_s), nullptr);
    EXPECT_FALSE(lit(left(0))) << "고객 조회 is not the screen in front";
    ASSERT_TRUE(w.screens()->close(u"frmDoc22"_s));
    settle();
    EXPECT_TRUE(lit(left(0)));

    w.BuildSubMenu(2);
    fileButton(0)->click();
    ASSERT_EQ(w.activeWindowName(), u"frmDoc30"_s);
    ASSERT_TRUE(lit(fileButton(0)));
    // The pending files screen opens the EB13 screen of a file.
    w.screens()->show(core::ScreenId::NewAndClosed);
    settle();
    EXPECT_TRUE(lit(fileButton(1)));
    EXPECT_FALSE(lit(fileButton(0)));
    // A screen only another screen opens leaves its opener's button lit.
    w.screens()->show(core::ScreenId::NewAndClosedCreate);
    settle();
    EXPECT_TRUE(lit(fileButton(1)));
}

TEST_F(MainWindowTest, TheCustomerCardOpensOverTheSearchWhichGoesNext)
{
    MainWindow& w = open();
    w.openMenuEntry(20, 2);
    ASSERT_NE(madeAs<FakeCard>(u"frmDoc22"_s), nullptr);
    EXPECT_EQ(madeAs<FakeCard>(u"frmDoc22"_s)->loadedKey, u"0000000002"_s);
    EXPECT_EQ(w.activeWindowName(), u"frmDoc20"_s);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc20"_s, u"frmDoc22"_s}));

    // The next screen closes the search and the card stays; the one after closes the card.
    w.openMenuEntry(10, 2);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc22"_s, u"frmDoc12"_s}));
    w.openMenuEntry(10, 3);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc12"_s, u"frmDoc13"_s}));

    // Away from the search, or with an empty search, the card is refused.
    w.openMenuEntry(20, 2);
    EXPECT_EQ(m_t.messages.lastText(), u"변경할 회원을 선택 하십시요."_s);
    w.openMenuEntry(20, 0);
    madeAs<FakeMemberList>(u"frmDoc20"_s)->found = 0;
    w.openMenuEntry(20, 2);
    EXPECT_EQ(m_t.messages.lastText(), u"변경할 대상이 없습니다."_s);
}

TEST_F(MainWindowTest, MemberSearchTakesTheWithdrawalScreensTargetListAlong)
{
    MainWindow& w = open();
    w.openMenuEntry(30, 2);
    openOwnWindow(w, u"frmDoc32_1"_s);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc32"_s, u"frmDoc32_1"_s}));
    w.openMenuEntry(20, 0);
    EXPECT_EQ(screens(), QStringList{u"frmDoc20"_s});

    // Another entry closes only the withdrawal screen; its list stays until the next call.
    w.openMenuEntry(30, 2);
    openOwnWindow(w, u"frmDoc32_1"_s);
    w.openMenuEntry(30, 1);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc32_1"_s, u"frmDoc31"_s}));
    w.openMenuEntry(30, 6);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc31"_s, u"frmDoc35"_s}));
}

// A window a screen opens in the client area on its own keeps its place in the load order.
TEST_F(MainWindowTest, AScreensOwnWindowIsClosedInTheOrderItWasLoaded)
{
    MainWindow& w = open();
    w.openMenuEntry(30, 2);
    openOwnWindow(w, u"frmDoc32_1"_s);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc32"_s, u"frmDoc32_1"_s}));

    w.openMenuEntry(30, 1);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc32_1"_s, u"frmDoc31"_s}));
    w.openMenuEntry(30, 6);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc31"_s, u"frmDoc35"_s}));
}

TEST_F(MainWindowTest, LeavingTheWebEditionLogsItOutOnce)
{
    s.LoginPassword = u"secret"_s;
    MainWindow& w = open();
    w.openMenuEntry(50, 5);
    s.WebEditionOpen = true; // the module screen's load sets it
    // Opening the module again is no leaving.
    w.openMenuEntry(50, 5);
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_TRUE(s.WebEditionOpen);

    w.openMenuEntry(20, 0);
    ASSERT_EQ(posts().size(), 1);
    EXPECT_TRUE(posts().first().url.endsWith(u"/veltocmskr/web_velto/logout.php"_s));
    EXPECT_FALSE(posts().first().url.contains(u"secret"_s));
    EXPECT_TRUE(posts().first().body().contains("login_pw=secret"));
    EXPECT_FALSE(s.WebEditionOpen);

    w.openMenuEntry(10, 2);
    EXPECT_EQ(posts().size(), 1);
}

TEST_F(MainWindowTest, ResourcesEntryShowsTheOutsidePageAndTheBoard)
{
    MainWindow& w = open();
    w.openMenuEntry(60, 7);
    EXPECT_EQ(opened(), QStringList{w.sites().kftcCms + u"/cms"_s});
    EXPECT_EQ(w.activeWindowName(), u"frmDoc60"_s);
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
    EXPECT_EQ(w.activeWindowName(), u"frmDoc59_1"_s);

    // The bulk uploads refuse a branch from the menu and the panel; neither opens.
    m_t.messages.clear();
    w.menus()->entry(4, 0)->trigger();
    w.menus()->entry(4, 1)->trigger();
    left(0)->click();
    left(1)->click();
    const QString noUpload = u"지점/대리점은 일괄업로드 기능을 사용 하실 수 없습니다."_s;
    EXPECT_EQ(m_t.messages.texts(), (QStringList{noUpload, noUpload, noUpload, noUpload}));
    EXPECT_FALSE(screens().contains(u"frmDoc50"_s));
    EXPECT_FALSE(screens().contains(u"frmDoc55"_s));
}

TEST_F(MainWindowTest, TopButtonsOpenEachGroupsFirstScreen)
{
    MainWindow& w = open();
    w.topBar()->button(3)->click();
    EXPECT_EQ(w.activeWindowName(), u"frmDoc41"_s);
    EXPECT_TRUE(lit(left(1)));
    EXPECT_TRUE(left(0)->isHidden());
    EXPECT_EQ(s.SubMenuButton, 1);

    w.topBar()->button(2)->click();
    EXPECT_EQ(w.activeWindowName(), u"frmDoc30"_s);
    EXPECT_FALSE(w.leftPanel()->filePanel()->isHidden());
    EXPECT_TRUE(lit(w.topBar()->button(2)));
    EXPECT_FALSE(lit(w.topBar()->button(3)));

    // The file menu's entry opens its section's first screen, every time.
    w.menus()->entry(2, 1)->trigger();
    EXPECT_EQ(w.activeWindowName(), u"frmDoc35"_s);
    w.menus()->entry(2, 1)->trigger();
    EXPECT_EQ(w.activeWindowName(), u"frmDoc35"_s);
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
    EXPECT_EQ(w.activeWindowName(), u"frmDoc20"_s);

    // No card merchant: the relay screen is refused.
    fileButton(14)->click();
    EXPECT_EQ(m_t.messages.lastText(), u"신용카드 미사용 업체인 경우 송수신프로그램을 실행 할 수 없습니다."_s);

    // The tab of the open section does nothing; another tab opens its first screen.
    m_t.messages.clear();
    w.leftPanel()->filePanel()->tab(1)->click();
    EXPECT_EQ(w.activeWindowName(), u"frmDoc20"_s);
    w.leftPanel()->filePanel()->tab(2)->click();
    EXPECT_EQ(w.activeWindowName(), u"frmDoc35"_s);
    EXPECT_TRUE(m_t.messages.entries().isEmpty());
}

// The statistics menu's first entry opens nothing: it stands greyed, every other entry is enabled.
TEST_F(MainWindowTest, AnEntryThatOpensNothingIsGreyed)
{
    MainWindow& w = open();
    EXPECT_EQ(w.menus()->entry(3, 0)->text(), u"월별마감현황"_s);
    EXPECT_FALSE(w.menus()->entry(3, 0)->isEnabled());
    for (int g = 0; g < 6; ++g) {
        for (int i = 0; w.menus()->entry(g, i); ++i) {
            if (g != 3 || i != 0) {
                EXPECT_TRUE(w.menus()->entry(g, i)->isEnabled()) << g << "/" << i;
            }
        }
    }
}

// A file screen's button on a screen already open lists its work folders again
// (a result file received meanwhile enables its apply button); a first open leaves
// the listing to the screen's own load.
TEST_F(MainWindowTest, FileButtonOfAnOpenFileScreenListsItAgain)
{
    const struct
    {
        int button;
        QString window;
    } cases[] = {{1, u"frmDoc31"_s}, {2, u"frmDoc32"_s}, {3, u"frmDoc33"_s}, {4, u"frmDoc34"_s}};
    for (const auto& c : cases) {
        const core::ScreenEntry* entry = core::entryByWindow(c.window);
        ASSERT_NE(entry, nullptr);
        registry.registerScreen(entry->id, [name = c.window](core::AppContext&) -> QWidget* {
            auto* screen = new FakeFileScreen;
            made()[name] = screen;
            return screen;
        });
    }
    MainWindow& w = open();
    w.BuildSubMenu(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.toStdString());
        fileButton(c.button)->click();
        ASSERT_EQ(w.activeWindowName(), c.window);
        auto* screen = madeAs<FakeFileScreen>(c.window);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->relisted, 0);
        fileButton(c.button)->click();
        EXPECT_EQ(madeAs<FakeFileScreen>(c.window), screen) << "the open screen stays";
        EXPECT_EQ(screen->relisted, 1);
    }
    EXPECT_TRUE(m_t.messages.entries().isEmpty()) << m_t.messages.texts().join(u'|').toStdString();
}

// The file panel's direct actions run what the registry holds for them, under
// the catalogue's rules: the test account's question, the card merchant and
// the head-office rules.
TEST_F(MainWindowTest, FilePanelButtonsRunTheirRegisteredActions)
{
    // Plain vectors: comparing two empty QLists of an enum hands memcmp a null
    // pointer, which the sanitizer pass refuses.
    std::vector<core::ScreenId> ran;
    for (core::ScreenId id : {core::ScreenId::Ea12Create, core::ScreenId::TransferProgram, core::ScreenId::CardRelay})
        registry.registerAction(id, [this, &ran, id](core::AppContext& c) {
            EXPECT_EQ(&c.session(), &s);
            ran.push_back(id);
        });
    const QString noTransfer = u"지점/대리점인 경우 송수신프로그램를 실행 할 수 없습니다."_s;
    const QString noCard = u"신용카드 미사용 업체인 경우 송수신프로그램을 실행 할 수 없습니다."_s;
    const QString ea12 = u"테스트 계정인경우 EA12 작성만 처리합니다. EA12파일을 작성 하시겠습니까?"_s;
    const struct
    {
        int button;
        int branch;       // BranchIndex
        QString status;   // CompanyStatus
        QString merchant; // CardMerchantId
        bool yes;         // the answer to a question
        QStringList messages;
        std::vector<core::ScreenId> ran;
    } cases[] = {
        {5, 0, u"1"_s, {}, false, {}, {core::ScreenId::TransferProgram}},
        {5, 3, u"1"_s, {}, false, {noTransfer}, {}},
        {3, 0, u"0"_s, {}, true, {ea12}, {core::ScreenId::Ea12Create}},
        {3, 3, u"0"_s, {}, false, {ea12}, {}},
        {14, 0, u"1"_s, u"M01"_s, false, {}, {core::ScreenId::CardRelay}},
        {14, 3, u"1"_s, u"M01"_s, false, {noTransfer}, {}},
        // The merchant is asked about first.
        {14, 3, u"1"_s, u"  "_s, false, {noCard}, {}},
    };
    MainWindow& w = open();
    w.BuildSubMenu(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " branch " << c.branch);
        m_t.messages.clear();
        ran.clear();
        s.BranchIndex = c.branch;
        s.CompanyStatus = c.status;
        s.CardMerchantId = c.merchant;
        if (c.messages.contains(ea12)) {
            if (c.yes)
                m_t.messages.answerYes();
            else
                m_t.messages.answerNo();
        }
        fileButton(c.button)->click();
        EXPECT_EQ(m_t.messages.texts(), c.messages);
        EXPECT_EQ(ran, c.ran);
        EXPECT_TRUE(lit(fileButton(c.button)));
        EXPECT_EQ(w.activeWindowName(), u"frmDoc20"_s);
    }
}

// A modal window that hands its choice back to the screen that ran it gets the host.
TEST_F(MainWindowTest, AnActionRunByAScreenGetsTheHost)
{
    core::ScreenOpener* got = nullptr;
    registry.registerOpenerAction(core::ScreenId::WithdrawalBulkSales,
                                  [&got](core::AppContext&, core::ScreenOpener* opener) { got = opener; });
    MainWindow& w = open();
    EXPECT_TRUE(w.screens()->run(core::ScreenId::WithdrawalBulkSales));
    EXPECT_EQ(got, w.screens());
}

// The card road knows the member search and the card only by their roles.
TEST_F(MainWindowTest, TheCardRoadFindsTheListAndTheCardByTheirRoles)
{
    // A search that only looks like the old one, with a foundCount property, lists nobody.
    registry.registerScreen(core::ScreenId::MemberSearch, [](core::AppContext&) -> QWidget* {
        auto* screen = new FakeScreen;
        screen->setProperty("foundCount", 3);
        made()[u"frmDoc20"_s] = screen;
        return screen;
    });
    MainWindow& w = open();
    w.openMenuEntry(20, 2);
    EXPECT_EQ(m_t.messages.lastText(), u"변경할 대상이 없습니다."_s);
    EXPECT_EQ(made().count(u"frmDoc22"_s), 0U);

    // The second search style's list: its selected key, trimmed; a totals row selects nobody.
    main.reset();
    settle();
    s.MemberSearchStyle[0] = 1;
    MainWindow& again = open();
    ASSERT_NE(madeAs<FakeMemberList>(u"frmDoc20_1"_s), nullptr);
    madeAs<FakeMemberList>(u"frmDoc20_1"_s)->selected = u"합계"_s;
    again.openMenuEntry(20, 2);
    EXPECT_EQ(m_t.messages.lastText(), u"변경할 회원을 선택 하십시요."_s);
    madeAs<FakeMemberList>(u"frmDoc20_1"_s)->selected = u" 17 "_s;
    again.openMenuEntry(20, 2);
    ASSERT_NE(madeAs<FakeCard>(u"frmDoc22"_s), nullptr);
    EXPECT_EQ(madeAs<FakeCard>(u"frmDoc22"_s)->loadedKey, u"17"_s);
    EXPECT_EQ(screens(), (QStringList{u"frmDoc20_1"_s, u"frmDoc22"_s}));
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

TEST_F(MainWindowTest, ARefusalAfterOtherScreensKeepsEveryScreenOpen)
{
    // Three screens open in load order; the second refuses. The first must not
    // be gone while the exit is cancelled.
    MainWindow& w = open();
    ScreenHost& host = *w.screens();
    host.load(core::entryByWindow(u"frmDoc12"_s)->id);
    host.load(core::entryByWindow(u"frmDoc13"_s)->id);
    const QStringList before = screens();
    ASSERT_EQ(before.size(), 3) << before.join(u","_s).toStdString();
    made()[before.at(1)]->refuseClose = true;
    m_t.messages.answerYes();
    EXPECT_FALSE(w.queryUnload());
    EXPECT_EQ(screens(), before);
    EXPECT_EQ(made()[before.at(0)]->asked, 1) << "the screens are asked before any closes";

    // Once none refuses, all of them close.
    made()[before.at(1)]->refuseClose = false;
    m_t.messages.answerYes();
    EXPECT_TRUE(w.queryUnload());
    EXPECT_TRUE(screens().isEmpty());
}

TEST_F(MainWindowTest, AWindowRunOverTheMainWindowAnswersTheExitQuestionToo)
{
    // A transfer screen runs over the main window on its own, outside the
    // client area; while it works it refuses, and every screen stays open.
    MainWindow& w = open();
    const QStringList before = screens();
    ASSERT_FALSE(before.isEmpty());
    FakeScreen transfer;
    transfer.setObjectName(u"frmFileSend_kftc"_s);
    transfer.show();
    transfer.refuseClose = true;
    m_t.messages.answerYes();
    EXPECT_FALSE(w.queryUnload());
    EXPECT_EQ(transfer.asked, 1);
    EXPECT_TRUE(transfer.isVisible());
    EXPECT_EQ(screens(), before);

    transfer.refuseClose = false;
    m_t.messages.answerYes();
    EXPECT_TRUE(w.queryUnload());
    EXPECT_FALSE(transfer.isVisible());
    EXPECT_TRUE(screens().isEmpty());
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

// The designed 1024 by 768, or what the screen's available area holds.
TEST_F(MainWindowTest, TheNormalWindowKeepsItsSmallestSize)
{
    MainWindow& w = open();
    w.resize(300, 200);
    settle();
    const QSize screen = w.screen()->availableGeometry().size();
    EXPECT_GE(w.frameGeometry().width(), std::min(1024, screen.width()));
    EXPECT_GE(w.frameGeometry().height(), std::min(768, screen.height()));
}

TEST_F(MainWindowTest, TheWindowOpensInsideTheScreensAvailableArea)
{
    MainWindow& w = open();
    EXPECT_TRUE(w.screen()->availableGeometry().contains(w.frameGeometry()))
        << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width() << "x"
        << w.frameGeometry().height();
    EXPECT_FALSE(w.isMaximized());
}

TEST_F(MainWindowTest, AWindowClosedMaximisedOpensMaximised)
{
    const QString app = platform::MessageBox::programTitle();
    {
        MainWindow& w = open();
        w.showMaximized();
        settle();
        EXPECT_PROGRAM_ENDS(w.unload());
        main.reset();
    }
    ASSERT_EQ(m_t.userSettings.get(app, u"Settings"_s, u"MeMax"_s), u"2"_s);
    MainWindow& again = open();
    EXPECT_TRUE(again.isMaximized());
    EXPECT_PROGRAM_ENDS(again.unload());
    main.reset();

    m_t.userSettings.save(app, u"Settings"_s, u"MeMax"_s, u"0"_s);
    EXPECT_FALSE(open().isMaximized());
}

// With the central connection the left panel carries its three summaries.
TEST(MainWindowDatabaseTest, TheLeftPanelCarriesTheSummaries)
{
    test::TestDatabase t;
    t.loadSchemaFile(u"dornsystem.sql"_s);
    const QString n = t.createClientDatabase();
    t.session.Connection = &t.db;
    t.session.TransferMode = u"1"_s;
    t.session.LoginId = u"head"_s + n;
    t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, eb11chk) VALUES (?, ?, ?)"_s,
                    {n, t.session.LoginId, u"EB110315 ○[3]"_s});
    {
        core::ScreenRegistry registry;
        mainwin::registerMainwinScreens(registry);
        // The EB11 summary asks KFTC through the check the window is given.
        struct AnsweringCheck final : mainwin::Eb11KftcCheck
        {
            QString check() override { return u"EB110316 ×[2]"_s; }
        };
        QList<core::AppContext*> checksMade;
        MainWindow w(t.ctx, registry, [&checksMade](core::AppContext& context) {
            checksMade.append(&context);
            return std::make_unique<AnsweringCheck>();
        });
        EXPECT_EQ(checksMade, QList<core::AppContext*>{&t.ctx});
        EXPECT_NE(qobject_cast<mainwin::ReceivablesPanel*>(w.leftPanel()->receivablesBlock()), nullptr);
        EXPECT_NE(qobject_cast<mainwin::RemoteSupportPanel*>(w.leftPanel()->remoteBlock()), nullptr);
        auto* eb11 = qobject_cast<mainwin::Eb11Panel*>(w.leftPanel()->eb11Block());
        ASSERT_NE(eb11, nullptr);
        // The member start refreshes the EB11 summary from the stored status.
        EXPECT_EQ(eb11->pendingBox()->text(), u"EB110315 ○[3]"_s);

        // The resources pane is the window's own screen.
        w.openMenuEntry(60, 1);
        auto* pane = qobject_cast<mainwin::ResourcesWindow*>(w.screens()->find(u"frmDoc60"_s));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->title(), u"▶ FAQ"_s);
        EXPECT_TRUE(pane->pageUrl().toString().endsWith(u"member_board.php?act=dornboard5"_s));
        EXPECT_TRUE(t.messages.entries().isEmpty()) << t.messages.lastText().toStdString();

        // Asked again, the summary shows what the window's check answers.
        t.messages.answerYes();
        eb11->RefreshEb11Summary();
        EXPECT_EQ(eb11->pendingBox()->text(), u"EB110316 ×[2]"_s);
    }
    t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {n});
}

#include "MainWindowTest.moc"
