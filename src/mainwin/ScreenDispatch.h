#pragma once

#include "core/ScreenCatalogue.h"
#include "mainwin/OutsideSites.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::mainwin {

// What one menu entry leads to, decided without any window: the main window
// carries it out.
enum class DispatchKind {
    Open,         // the screen opens and the final step runs
    Refuse,       // a message box, nothing else
    CustomerCard, // the card of the member selected on the member search
    Stay,         // nothing opens; the final step still runs
    Run,          // a direct action runs to its end, after its question
};

struct DispatchResult
{
    DispatchKind kind = DispatchKind::Stay;
    QString screen;                  // Open: the screen that becomes the active one
    core::ScreenId id{};             // Open and CustomerCard: the screen's entry; Run: the action
    QString question;                // Run: asked first, No runs nothing
    QString message;                 // the refusal shown
    bool errorIcon = false;          // Refuse: the box carries the error icon
    QStringList closeFirst;          // Open: windows closed in this order before the screen opens
    bool litFirstFileButton = false; // Open: the file panel's first button becomes the lit one
    QString outsidePage;             // Open: an address shown in the default browser first
    QString paneTitle;               // Open (resources pane): its title
    QString boardPage;               // Open (resources pane): the board page it shows
};

// The dispatch: menu group 10 to 60 and entry number, looked up in the
// screen catalogue under its head-office, branch and agency rules, the support
// mode and the company switches. activeWindowName is the screen shown last.
// Actions are never dispatched here: the file panel's buttons run them.
DispatchResult DispatchScreen(int group, int lastKey, const core::SessionState& session,
                              const QString& activeWindowName, const OutsideSites& sites);

// A file panel button that runs a direct action (the transfer program, the
// card relay, a test account's EA12 file): Run, or Refuse under the action's
// rules. Stay when the button has no action for this login: it goes to the
// dispatch instead.
DispatchResult dispatchFileAction(int button, const core::SessionState& session);

// The file group's top button and menu entries: the group opens with its
// first screen, so a login that may not open that one is refused the whole
// group (Refuse); Stay when it may enter.
DispatchResult enterFileGroup(const core::SessionState& session);

// A left panel button's own rule (group 10 to 60), met before its dispatch:
// Refuse, or Stay when the button goes on to the dispatch.
DispatchResult pressPanelButton(int group, int index, const core::SessionState& session);

// The customer-card road: which member opens, or why none does.
struct CardChoice
{
    QString memberKey; // set when the card opens
    QString message;   // set when it is refused
};

bool IsMemberSearch(const QString& screenName);
// activeWindowName: the screen shown last; foundCount and selectedKey come from that
// screen's member-list role when it is a member search.
CardChoice chooseCustomerCard(const QString& activeWindowName, qint64 foundCount, const QString& selectedKey);

// Whether a window name is a work screen's (their names share one prefix),
// not a popup's or the main window's.
bool isWorkScreen(const QString& windowName);

// The final step's close: the first work screen, in load order, that is not
// the active screen; empty when there is none.
QString windowToClose(const QStringList& openInLoadOrder, const QString& activeWindowName);

// The web edition is logged out when any other screen is opened while it is open.
bool needsWebEditionLogout(const QString& activeWindowName, bool webEditionOpen);

// A form posted to a page: the address carries no field, the body carries them all.
struct FormPost
{
    QString url;
    QList<std::pair<QString, QString>> fields;

    // application/x-www-form-urlencoded, UTF-8, every value percent-encoded.
    QByteArray body() const;
};

FormPost WebEditionLogout(const core::SessionState& session, const OutsideSites& sites);

} // namespace velto::mainwin
