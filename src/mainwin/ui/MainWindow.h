#pragma once

#include "mainwin/Eb11Status.h"
#include "mainwin/OutsideSites.h"

#include <QMainWindow>

class QMdiArea;
class QUrl;

namespace velto::core {
class AppContext;
class Database;
class ScreenRegistry;
struct SessionState;
} // namespace velto::core

namespace velto::mainwin {

class LeftPanel;
class MainMenus;
class Navigator;
class ScreenHost;
class TopBar;

// The one MDI parent window of the program: the menu bar, the top
// bar of group buttons, the left panel and the client area in which every
// child screen opens, one at a time. Creating it runs its load step, which
// opens the first screen; closing it asks first and ends the program.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    // The database is the session's central connection; without one the left
    // panel's summaries stay empty. Child screens and actions come from screens;
    // eb11Check makes the EB11 summary's status check (none: KFTC is not asked).
    MainWindow(core::AppContext& context, const core::ScreenRegistry& screens, Eb11KftcCheckFactory eb11Check = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The caption the post-login initialisation composes.
    void setCaption(const QString& caption);
    QString caption() const;

    QMdiArea* mdiArea() const { return m_mdi; }
    core::AppContext& context() const { return m_context; }
    core::SessionState& session() const { return m_session; }
    core::Database* database() const;
    const OutsideSites& sites() const { return m_sites; }

    // What a menu entry opens, by its group (10 to 60) and entry number: the
    // menus, the panel buttons and the start name entries by the catalogue's
    // menu place.
    void openMenuEntry(int group, int entry);
    // The left panel of a group (0 to 6); also called by the bulk-sales screen.
    void BuildSubMenu(int group);
    void HighlightMenuButton(int index);
    void HighlightFileTab(int index);
    // Lights the button of the screen's own place in the panel shown (none
    // when its place has no button there); a screen only other screens open
    // leaves the lit button as it is.
    void lightPlaceOf(const QString& window);
    void OpenFileSection(int section);

    // The window name of the screen in front (the catalogue's name for it).
    QString activeWindowName() const { return m_activeWindowName; }
    void setActiveWindowName(const QString& name) { m_activeWindowName = name; }
    int activeFileSection() const { return m_activeFileSection; }

    // The main window's browser, borrowed by other screens for downloads and
    // pages: the desktop's default browser shows them.
    void navigateBrowser(const QUrl& url);

    // The exit question and the children's close requests; false cancels the close.
    bool queryUnload();
    // Closes the connection, writes the placement (unless minimised) and ends the program.
    [[noreturn]] void unload();

    ScreenHost* screens() const { return m_screens; }
    LeftPanel* leftPanel() const { return m_left; }
    TopBar* topBar() const { return m_top; }
    MainMenus* menus() const { return m_menus; }
    Navigator* navigator() const { return m_navigator; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildShell();
    void loadStartScreen();
    void savePlacement();
    QRect availableArea() const;
    QMargins frameAround() const;
    void fitFrameOnce();

    core::AppContext& m_context;
    core::SessionState& m_session;
    const core::ScreenRegistry& m_registry;
    Eb11KftcCheckFactory m_eb11Check;
    OutsideSites m_sites;
    QMdiArea* m_mdi = nullptr;
    LeftPanel* m_left = nullptr;
    TopBar* m_top = nullptr;
    MainMenus* m_menus = nullptr;
    ScreenHost* m_screens = nullptr;
    Navigator* m_navigator = nullptr;
    QString m_activeWindowName;
    int m_activeFileSection = 0;
    bool m_frameFitted = false; // placed again once the window manager's frame was known
};

} // namespace velto::mainwin
