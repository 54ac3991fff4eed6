/*
 * Puts together the program's main window and runs it from the saved placement to the end of the
 * program. The constructor builds the shell, then opens the start screen; from then on clicks go
 * through the navigator, which calls back into this window to open screens and light buttons. The
 * current group and lit button are kept in the shared session state, the file section in the
 * window itself. Closing asks first, then closes the screens, the connection and the program in
 * that order.
 */
#include "mainwin/ui/MainWindow.h"

#include "platform/EventTurns.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/ProgramEnd.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Registry.h"
#include "core/ScreenCatalogue.h"
#include "core/SessionState.h"
#include "core/ui/WheelHook.h"
#include "mainwin/MenuLayout.h"
#include "mainwin/StartScreen.h"
#include "mainwin/WindowPlacement.h"
#include "mainwin/ui/FilePanel.h"
#include "mainwin/ui/LeftPanel.h"
#include "mainwin/ui/MainMenus.h"
#include "mainwin/ui/Navigator.h"
#include "mainwin/ui/PanelLook.h"
#include "mainwin/ui/ScreenHost.h"
#include "mainwin/ui/TopBar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

Q_LOGGING_CATEGORY(lcMainWindow, "velto.mainwin.mainwindow")

// The program ends whatever fails on the way out; what failed goes to the log.
template<typename Fn>
void ignoringFailures(const char* step, Fn&& fn)
{
    // The exception that ends the program must travel on, so it is caught first and thrown again;
    // other standard exceptions are logged and the next step runs.
    try {
        fn();
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        qCWarning(lcMainWindow) << step << "failed while the program ends:" << e.what();
    }
}

} // namespace

MainWindow::MainWindow(core::AppContext& context, const core::ScreenRegistry& screens, Eb11KftcCheckFactory eb11Check,
                       QWidget* parent)
    : QMainWindow(parent),
      m_context(context),
      m_session(context.session()),
      m_registry(screens),
      m_eb11Check(std::move(eb11Check)),
      m_sites(OutsideSites::of(context.install())),
      m_mdi(new QMdiArea(this))
{
    setObjectName(u"frmMain"_s);
    m_mdi->setObjectName(u"mdiArea"_s);
    setCentralWidget(m_mdi);
    // The normal geometry is set before the maximised state, so that a maximised window has a
    // place to return to.
    setGeometry(startGeometry(availableArea(), frameAround()));
    if (core::GetUserSetting(context.userSettings(), core::UserSettingKeys::MainMaximized) == u"2"_s)
        setWindowState(windowState() | Qt::WindowMaximized);

    m_context.wheelHook().setEnabled(m_session.WheelHookEnabled);
    buildShell();
    loadStartScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildShell()
{
    m_menus = new MainMenus(menuBar());
    m_top = new TopBar(this);
    m_top->setStyleSheet(PanelLook::styleSheet());
    addToolBar(Qt::TopToolBarArea, m_top);

    m_left = new LeftPanel(database() ? &m_context : nullptr, m_eb11Check, this);
    m_left->setStyleSheet(PanelLook::styleSheet());
    auto* dock = new QDockWidget(this);
    dock->setObjectName(u"leftDock"_s);
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setWidget(m_left);
    addDockWidget(Qt::LeftDockWidgetArea, dock);

    m_screens = new ScreenHost(*this, m_mdi, m_context, m_registry);
    m_navigator = new Navigator(*this);

    // Connected last, since the menus, the panels and the navigator must exist by then.
    connect(m_menus, &MainMenus::entryChosen, m_navigator, &Navigator::menuEntry);
    connect(m_menus, &MainMenus::exitChosen, this, &QWidget::close);
    connect(m_top, &TopBar::groupClicked, m_navigator, &Navigator::topButton);
    connect(m_left, &LeftPanel::buttonClicked, m_navigator, &Navigator::leftButton);
    connect(m_left->filePanel(), &FilePanel::buttonClicked, m_navigator, &Navigator::fileButton);
    connect(m_left->filePanel(), &FilePanel::tabClicked, m_navigator, &Navigator::fileTab);
}

void MainWindow::loadStartScreen()
{
    const StartChoice start = chooseStartScreen(m_context);
    if (start.kind == StartKind::PendingFiles) {
        // The EB11 summary keeps its first texts on this road.
        BuildSubMenu(kFileGroup);
        OpenFileSection(1);
        m_activeWindowName = start.screen;
        m_screens->show(start.id);
        return;
    }
    BuildSubMenu(1);
    OpenFileSection(1);
    m_left->refreshEb11Summary();
    m_activeWindowName = start.screen;
    m_screens->show(start.id);
    platform::eventturns::take();
}

core::Database* MainWindow::database() const
{
    return m_session.Connection;
}

void MainWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

QString MainWindow::caption() const
{
    return windowTitle();
}

void MainWindow::openMenuEntry(int group, int entry)
{
    m_screens->openMenuEntry(group, entry);
}

// Shows the panel of a group and makes it the session's current one. The exit group lights its top
// button and goes no further; the file group keeps its own panel and gets just the title; the
// others have their buttons laid out anew, with button 0 lit. A caller that wants another button
// lit calls HighlightMenuButton afterwards.
void MainWindow::BuildSubMenu(int group)
{
    FilePanel* files = m_left->filePanel();
    if (group == kFileGroup) {
        m_left->showFilePanel(true);
        if (!m_session.AgreementFilesEnabled)
            files->button(4)->setEnabled(false);
    } else {
        m_left->showFilePanel(false);
    }
    // The old button is put out before MenuGroup is overwritten, because MenuGroup is what tells
    // which one was lit.
    PanelLook::setLit(m_top->button(m_session.MenuGroup), false);
    m_session.MenuGroup = static_cast<int16_t>(group);
    PanelLook::setLit(m_top->button(group), true);
    if (group == kExitGroup)
        return;
    m_left->title()->setText(u"    "_s + GroupTitle(group));
    if (group == kFileGroup)
        return;
    m_left->applyButtons(LayoutPanel(group));
    HighlightMenuButton(0);
}

void MainWindow::HighlightMenuButton(int index)
{
    // Passing the current index puts the button out and lights it again, so it ends lit; setLit
    // ignores a null button.
    PanelLook::setLit(m_left->button(m_session.SubMenuButton), false);
    m_session.SubMenuButton = static_cast<int16_t>(index);
    PanelLook::setLit(m_left->button(index), true);
}

void MainWindow::HighlightFileTab(int index)
{
    FilePanel* files = m_left->filePanel();
    PanelLook::setLit(files->button(m_session.FileTabButton), false);
    m_session.FileTabButton = static_cast<int16_t>(index);
    PanelLook::setLit(files->button(index), true);
}

void MainWindow::lightPlaceOf(const QString& window)
{
    const core::ScreenEntry* entry = core::entryByWindow(window);
    // Catalogue groups come in tens: a screen in group 40 gives 40 / 10 - 1 = 3 and lights its
    // button just when the panel of group 3 is shown. Groups below 10 and negative entries have no
    // place in a panel.
    if (!entry || entry->group < 10 || entry->entry < 0 || entry->group / 10 - 1 != m_session.MenuGroup)
        return;
    if (m_session.MenuGroup == kFileGroup)
        HighlightFileTab(entry->entry);
    else
        HighlightMenuButton(entry->entry);
}

void MainWindow::OpenFileSection(int section)
{
    FilePanel* files = m_left->filePanel();
    PanelLook::setLit(files->tab(m_activeFileSection), false);
    m_activeFileSection = section;
    PanelLook::setLit(files->tab(section), true);
    const int first = FirstFileButton(section);
    // A section without a first button still becomes the active one with its tab lit; the lit
    // button and the placing stay as they were.
    if (first < 0)
        return;
    HighlightFileTab(first);
    files->placeSections(section);
}

void MainWindow::navigateBrowser(const QUrl& url)
{
    if (url.isEmpty() || url.toString() == u"about:blank"_s)
        return;
    m_context.openInDefaultProgram(url.toString());
}

bool MainWindow::queryUnload()
{
    // A no stops here before anything is closed; after a yes, closeAll() can still cancel by
    // returning false.
    if (!m_context.messages().ask(u"프로그램을 종료 하시겠습니까?"_s))
        return false;
    navigateBrowser(QUrl(u"about:blank"_s));
    platform::eventturns::take();
    return m_screens->closeAll();
}

void MainWindow::unload()
{
    // Each step is guarded by itself, so that a connection that fails to close does not cost the
    // saved placement. Ending the program comes last because it does not return.
    ignoringFailures("closing the connection", [this] {
        if (core::Database* db = database())
            db->Close();
    });
    if (!isMinimized())
        ignoringFailures("saving the window placement", [this] { savePlacement(); });
    m_context.programEnd().now(0);
}

void MainWindow::savePlacement()
{
    platform::UserSettings& store = m_context.userSettings();
    const bool maximized = isMaximized();
    // The constructor reads this value back and maximises on "2".
    core::SaveUserSetting(store, core::UserSettingKeys::MainMaximized, maximized ? u"2"_s : u"0"_s);
    // The normal-state placement, also of a maximised window.
    const QRect r = maximized ? normalGeometry() : geometry();
    // Stored at 15 twips to the pixel: a width of 1280 is written as 19200. The product is formed
    // in 64 bits, so that it cannot overflow.
    auto twips = [](int pixels) { return QString::number(static_cast<qint64>(pixels) * 15); };
    core::SaveUserSetting(store, core::UserSettingKeys::MainLeft, twips(r.x()));
    core::SaveUserSetting(store, core::UserSettingKeys::MainTop, twips(r.y()));
    core::SaveUserSetting(store, core::UserSettingKeys::MainWidth, twips(r.width()));
    core::SaveUserSetting(store, core::UserSettingKeys::MainHeight, twips(r.height()));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!queryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    unload();
}

QRect MainWindow::availableArea() const
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? shown->availableGeometry() : QRect(QPoint(), kDesignedSize);
}

QMargins MainWindow::frameAround() const
{
    const QRect f = frameGeometry();
    const QRect g = geometry();
    // Each margin is the gap between frame and client area: a frame starting at x 100 around a
    // client area at 108 gives a left margin of 8. While no frame is known both rectangles are
    // equal and the margins are null.
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// The frame is known only once the window manager has put it on: the first
// normal window that then stands out of the available area is placed again.
void MainWindow::fitFrameOnce()
{
    if (m_frameFitted || windowState() != Qt::WindowNoState || !isVisible())
        return;
    const QMargins frame = frameAround();
    // No frame yet: the flag stays unset, and a later show, move or resize event tries again.
    if (frame.isNull())
        return;
    // Set before setGeometry, whose own move and resize events come back into this method.
    m_frameFitted = true;
    const QRect available = availableArea();
    if (!available.contains(frameGeometry()))
        setGeometry(startGeometry(available, frame));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    fitFrameOnce();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    fitFrameOnce();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    fitFrameOnce();
    const QSize smallest = smallestNormalSize(availableArea(), frameAround());
    // Raises just the side that is short: with 800 x 600 as the smallest, 700 x 650 becomes 800 x
    // 650. The resize event this causes finds neither side short and goes no further.
    if (width() < smallest.width() || height() < smallest.height())
        resize(size().expandedTo(smallest));
}

} // namespace velto::mainwin
