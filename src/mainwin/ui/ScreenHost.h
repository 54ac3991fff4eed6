#pragma once

#include "mainwin/OutsideSites.h"
#include "mainwin/ScreenDispatch.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QMdiArea;
class QWidget;

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::mainwin {

class MainWindow;

// What a screen is made with.
struct ScreenContext
{
    core::SessionState& session;
    core::Database* db = nullptr;
    MainWindow* main = nullptr;
};

// Makes a child screen (not yet shown); the host names it and owns it.
using ScreenFactory = std::function<QWidget*(const ScreenContext&)>;
// Runs a modal window or a direct action of the file panel to its end.
using ModalEntry = std::function<void(const ScreenContext&)>;
// Sends a posted form; the program posts it over HTTP, tests record it.
using FormPoster = std::function<void(const FormPost&)>;

// The client area's screens: frmShow opens one child screen at a time as a
// maximised MDI child and closes the previous one. Screens plug in by name;
// an entry whose screen is not registered opens nothing.
class ScreenHost final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenHost)

public:
    ScreenHost(MainWindow& main, QMdiArea* mdi);
    ~ScreenHost() override;

    static void registerScreen(const QString& name, ScreenFactory factory);
    static void registerModal(const QString& name, ModalEntry entry);
    static bool hasScreen(const QString& name);
    // Forgets every registration (tests start from none).
    static void clearRegistry();
    // Installs the web-edition logout's sender; an empty one restores the HTTP post.
    static void setFormPoster(FormPoster poster);

    // The dispatcher: menu group 10 to 60 and entry number.
    void frmShow(int Index, int lastKey);

    // The open screen of that name, made (and not shown) when it is not open;
    // nullptr when no screen of that name is registered or it failed to load.
    QWidget* load(const QString& name);
    // Loads and shows a screen maximised in the client area, on top.
    QWidget* show(const QString& name);
    QWidget* find(const QString& name) const;
    // Asks the screen to close; false when it refused or is not open.
    bool close(const QString& name);
    // Names of the open "frmDoc" windows in the order they were loaded.
    QStringList openInLoadOrder() const;
    // Every child screen receives its close request; false when one refused.
    bool closeAll();
    // Runs a registered modal entry; false when none is registered.
    bool runModal(const QString& name);

    ScreenContext context() const;

private:
    void customerCard();
    void finalStep(int lastKey);
    void logoutWebEdition();
    void openResult(const DispatchResult& r);
    QList<QWidget*> openWindows() const;

    MainWindow& m_main;
    QMdiArea* m_mdi = nullptr;
    QList<QPointer<QWidget>> m_loaded;
};

} // namespace velto::mainwin
