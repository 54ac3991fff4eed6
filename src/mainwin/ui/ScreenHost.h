#pragma once

#include "core/ui/ScreenRoles.h"
#include "mainwin/OutsideSites.h"
#include "mainwin/ScreenDispatch.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QNetworkAccessManager;
class QWidget;

namespace velto::core {
class AppContext;
class ScreenRegistry;
} // namespace velto::core

namespace velto::mainwin {

class MainWindow;

// Sends a posted form; the program posts it over HTTP, tests record it.
using FormPoster = std::function<void(const FormPost&)>;

// The client area's screens: openMenuEntry opens one child screen at a time as a
// maximised MDI child and closes the previous one. Screens come from the
// registry by catalogue id; an entry whose screen is not registered opens
// nothing, and so does an action that is not.
class ScreenHost final : public QObject, public core::ScreenOpener
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenHost)

public:
    ScreenHost(MainWindow& main, QMdiArea* mdi, core::AppContext& context, const core::ScreenRegistry& screens);
    ~ScreenHost() override;

    // Installs the web-edition logout's sender; an empty one restores the HTTP post.
    void setFormPoster(FormPoster poster);

    // What a menu entry opens, by its group (10 to 60) and entry number: the
    // menus, the panel buttons and the start name entries by the catalogue's
    // menu place.
    void openMenuEntry(int group, int entry);
    // Carries out what the dispatch decided: a refusal's box, the card road,
    // the screen with the final step of entry lastKey, or an action after its question.
    void carryOut(const DispatchResult& r, int lastKey = 0);

    // The open screen of that entry, made (and not shown) when it is not open;
    // nullptr when no screen is registered for it or it failed to load.
    QWidget* load(core::ScreenId id) override;
    // Loads and shows a screen maximised in the client area, on top.
    QWidget* show(core::ScreenId id) override;
    QWidget* showInFileTab(core::ScreenId id, int tab) override;
    QWidget* findOpen(core::ScreenId id) override;
    bool close(core::ScreenId id) override;
    bool run(core::ScreenId id) override;
    // The open window of that name, a catalogue screen or a window a screen opened.
    QWidget* find(const QString& name) const;
    // Asks the screen to close; false when it refused or is not open.
    bool close(const QString& name);
    // Window names of the open work screens in the order they were loaded.
    QStringList openInLoadOrder() const;
    // Every child screen receives its close request; false when one refused.
    bool closeAll();
    // Runs a registered action to its end; false when none is registered.
    bool runAction(core::ScreenId id);

private:
    void customerCard();
    void finalStep(int lastKey);
    void logoutWebEdition();
    void postOverHttp(const FormPost& post);
    void openResult(const DispatchResult& r);
    QList<QWidget*> openWindows() const;

    MainWindow& m_main;
    QMdiArea* m_mdi = nullptr;
    core::AppContext& m_context;
    const core::ScreenRegistry& m_screens;
    FormPoster m_poster;
    QNetworkAccessManager* m_network = nullptr;
    QList<QPointer<QWidget>> m_loaded;
    // The frame last brought to the front; it may have been deleted since.
    const QMdiSubWindow* m_front = nullptr;
};

} // namespace velto::mainwin
