#include "mainwin/ui/ScreenHost.h"

#include "platform/EventTurns.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/ProgramEnd.h"
#include "core/AppContext.h"
#include "core/ScreenCatalogue.h"
#include "core/SessionState.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/ScreenRoles.h"
#include "mainwin/MenuLayout.h"
#include "mainwin/ui/MainWindow.h"
#include "mainwin/ui/ResourcesWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

// A screen that fails while it loads, shows or closes does not stop the
// dispatch; only the program-end seam goes through.
template<typename Fn>
void ignoringFailures(Fn&& fn)
{
    try {
        fn();
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "velto.mainwin.screens").warning()
            << "a screen failed and was passed over:" << e.what();
    }
}

QMdiSubWindow* frameOf(QWidget* screen)
{
    return screen ? qobject_cast<QMdiSubWindow*>(screen->parentWidget()) : nullptr;
}

} // namespace

ScreenHost::ScreenHost(MainWindow& main, QMdiArea* mdi, core::AppContext& context, const core::ScreenRegistry& screens)
    : QObject(&main), m_main(main), m_mdi(mdi), m_context(context), m_screens(screens)
{
    // Whatever road brings a screen to the front (a screen opening another, a
    // closed card uncovering the search), the panel lights its place.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        // The main window losing its activation (a box, another program)
        // leaves the same screen in front.
        if (!frame || !frame->widget())
            return;
        m_main.lightPlaceOf(frame->widget()->objectName());
        // Only compared, never followed: the screen in front before may be gone.
        const bool cameBack = m_front && m_front != frame && frame->property("velto_fronted").toBool();
        m_front = frame;
        frame->setProperty("velto_fronted", true);
        if (!cameBack)
            return;
        ignoringFailures([&] {
            if (auto* card = dynamic_cast<core::CustomerCardRole*>(frame->widget()))
                card->cameBackToFront();
        });
    });
}

ScreenHost::~ScreenHost() = default;

void ScreenHost::setFormPoster(FormPoster poster)
{
    m_poster = std::move(poster);
}

void ScreenHost::postOverHttp(const FormPost& post)
{
    // Made on the first post; it lives as long as the main window does.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(post.url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    QNetworkReply* reply = m_network->post(request, post.body());
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void ScreenHost::openMenuEntry(int group, int entry)
{
    carryOut(DispatchScreen(group, entry, m_main.session(), m_main.activeWindowName(), m_main.sites()), entry);
}

void ScreenHost::carryOut(const DispatchResult& r, int lastKey)
{
    switch (r.kind) {
    case DispatchKind::Refuse:
        m_main.context().messages().show(r.message, platform::Buttons::Ok, platform::MessageBox::defaultTitle(),
                                         r.errorIcon ? platform::Icon::Error : platform::Icon::Plain);
        return;
    case DispatchKind::CustomerCard:
        customerCard();
        return;
    case DispatchKind::Stay:
        finalStep(lastKey);
        return;
    case DispatchKind::Open:
        if (!m_screens.hasScreen(r.id))
            return;
        openResult(r);
        finalStep(lastKey);
        return;
    case DispatchKind::Run:
        if (!r.question.isEmpty() && !m_main.context().messages().ask(r.question))
            return;
        runAction(r.id);
        return;
    }
}

void ScreenHost::openResult(const DispatchResult& r)
{
    for (const QString& name : r.closeFirst)
        ignoringFailures([&] { close(name); });
    if (r.litFirstFileButton)
        m_main.HighlightFileTab(0);
    if (!r.outsidePage.isEmpty())
        m_main.context().openInDefaultProgram(r.outsidePage);

    if (r.boardPage.isEmpty()) {
        m_main.setActiveWindowName(r.screen);
        ignoringFailures([&] { show(r.id); });
        return;
    }
    // The resources pane: its title and page are set before it shows.
    ignoringFailures([&] {
        QWidget* pane = load(r.id);
        if (!pane)
            return;
        if (auto* resources = qobject_cast<ResourcesWindow*>(pane)) {
            resources->openPage(r.paneTitle, QUrl(r.boardPage));
            show(r.id);
            return;
        }
        if (auto* title = pane->findChild<QLabel*>(u"Label1"_s))
            title->setText(r.paneTitle);
        if (QObject* browser = pane->findChild<QObject*>(u"WB1"_s))
            browser->setProperty("url", QUrl(r.boardPage));
        show(r.id);
    });
    m_main.setActiveWindowName(r.screen);
}

void ScreenHost::customerCard()
{
    const QString active = m_main.activeWindowName();
    qint64 found = 0;
    QString key;
    // A search screen that does not list members counts as one that found none.
    QWidget* search = IsMemberSearch(active) ? find(active) : nullptr;
    if (const auto* list = dynamic_cast<const core::MemberListRole*>(search)) {
        found = list->foundCount();
        key = list->selectedMemberKey();
    }
    const CardChoice choice = chooseCustomerCard(active, found, key);
    if (!choice.message.isEmpty()) {
        m_main.context().messages().show(choice.message);
        return;
    }
    // The search stays open beneath the card and stays the active screen.
    ignoringFailures([&] {
        QWidget* card = load(core::ScreenId::CustomerCard);
        if (!card)
            return;
        if (auto* role = dynamic_cast<core::CustomerCardRole*>(card))
            role->loadMember(choice.memberKey);
        show(core::ScreenId::CustomerCard);
    });
}

void ScreenHost::finalStep(int lastKey)
{
    if (lastKey > 0)
        m_main.HighlightMenuButton(lastKey);
    const QString active = m_main.activeWindowName();
    if (active.isEmpty())
        return;
    if (needsWebEditionLogout(active, m_main.session().WebEditionOpen))
        logoutWebEdition();
    const QString previous = windowToClose(openInLoadOrder(), active);
    if (!previous.isEmpty())
        ignoringFailures([&] { close(previous); });
}

void ScreenHost::logoutWebEdition()
{
    const FormPost post = WebEditionLogout(m_main.session(), m_main.sites());
    ignoringFailures([&] {
        auto* page = dynamic_cast<core::WebEditionPageRole*>(findOpen(core::ScreenId::TaxInvoiceModule));
        if (page)
            page->postForm(post.url, post.body());
        else if (m_poster)
            m_poster(post);
        else
            postOverHttp(post);
    });
    m_main.session().WebEditionOpen = false;
    platform::eventturns::take();
}

QWidget* ScreenHost::load(core::ScreenId id)
{
    // A view's window is its host's.
    const core::ScreenId screenId = core::entryOf(id).host;
    const QString name = core::windowOf(screenId);
    if (QWidget* open = find(name))
        return open;
    if (!m_screens.hasScreen(screenId))
        return nullptr;
    QWidget* screen = nullptr;
    ignoringFailures([&] { screen = m_screens.makeScreen(screenId, m_context); });
    if (!screen)
        return nullptr;
    screen->setObjectName(name);
    if (auto* opens = dynamic_cast<core::OpensScreensRole*>(screen))
        opens->setScreenOpener(this);
    QMdiSubWindow* frame = m_mdi->addSubWindow(screen, Qt::SubWindow | Qt::FramelessWindowHint);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    m_loaded.append(screen);
    return screen;
}

QWidget* ScreenHost::show(core::ScreenId id)
{
    QWidget* screen = load(id);
    if (QMdiSubWindow* frame = frameOf(screen)) {
        frame->setProperty("velto_shown", true);
        frame->showMaximized();
        m_mdi->setActiveSubWindow(frame);
    } else if (screen) {
        screen->show();
    }
    return screen;
}

QWidget* ScreenHost::showInFileTab(core::ScreenId id, int tab)
{
    m_main.BuildSubMenu(kFileGroup);
    m_main.HighlightFileTab(tab);
    m_main.setActiveWindowName(core::entryOf(id).window);
    QWidget* screen = show(id);
    platform::eventturns::take();
    return screen;
}

QList<QWidget*> ScreenHost::openWindows() const
{
    const auto loadedHere = [this](const QWidget* w) {
        return std::any_of(m_loaded.cbegin(), m_loaded.cend(), [w](const QPointer<QWidget>& p) { return p == w; });
    };
    QList<QWidget*> out;
    // The client area keeps its children in the order they were made, whoever made them,
    // so a window a screen opened on its own (the withdrawal targets of the EB21 screen) keeps its place
    // between the screens opened here.
    for (QMdiSubWindow* frame : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        QWidget* w = frame->widget();
        if (!w)
            continue;
        // A screen loaded here counts before it is shown; one that closed itself is gone
        // even before its frame is deleted.
        const bool closedItself = frame->property("velto_shown").toBool() && frame->isHidden();
        if (loadedHere(w) ? !closedItself : frame->isVisible())
            out.append(w);
    }
    for (const QPointer<QWidget>& w : m_loaded) {
        if (w && !frameOf(w) && !out.contains(w.data()))
            out.append(w.data());
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && isWorkScreen(w->objectName()) && !out.contains(w))
            out.append(w);
    }
    return out;
}

QWidget* ScreenHost::find(const QString& name) const
{
    for (QWidget* w : openWindows()) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}

QStringList ScreenHost::openInLoadOrder() const
{
    QStringList names;
    for (QWidget* w : openWindows()) {
        if (isWorkScreen(w->objectName()))
            names.append(w->objectName());
    }
    return names;
}

bool ScreenHost::close(const QString& name)
{
    QWidget* screen = find(name);
    if (!screen)
        return false;
    QMdiSubWindow* frame = frameOf(screen);
    const bool closed = frame ? frame->close() : screen->close();
    if (closed)
        m_loaded.removeAll(screen);
    return closed;
}

bool ScreenHost::closeAll()
{
    // Every screen is asked first: one that refuses keeps all of them open,
    // rather than leave the ones before it closed and the exit cancelled.
    // Windows that screens run over the main window on their own (the transfer
    // screens) are asked too, and close first.
    const QList<QWidget*> open = openWindows();
    QList<QWidget*> over;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &m_main && w->isVisible() && !open.contains(w) && dynamic_cast<core::CloseGuardRole*>(w))
            over.append(w);
    }
    for (QWidget* w : over + open) {
        if (auto* role = dynamic_cast<core::CloseGuardRole*>(w); role && !role->mayClose())
            return false;
    }
    for (QWidget* w : std::as_const(over)) {
        if (!w->close())
            return false;
    }
    for (QWidget* w : open) {
        if (!close(w->objectName()))
            return false;
    }
    return true;
}

QWidget* ScreenHost::findOpen(core::ScreenId id)
{
    return find(core::windowOf(id));
}

bool ScreenHost::close(core::ScreenId id)
{
    return close(core::windowOf(id));
}

bool ScreenHost::run(core::ScreenId id)
{
    return runAction(id);
}

bool ScreenHost::runAction(core::ScreenId id)
{
    return m_screens.runAction(id, m_context, this);
}

} // namespace velto::mainwin
