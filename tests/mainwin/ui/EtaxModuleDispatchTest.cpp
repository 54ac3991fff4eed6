#include "core/SessionState.h"
#include "core/ui/ScreenRegistry.h"
#include "mainwin/ui/MainWindow.h"
#include "mainwin/ui/ScreenHost.h"
#include "support/Peers.h"
#include "support/TestDatabase.h"
#include "documents/ui/DocumentScreens.h"
#include "documents/ui/EtaxModuleScreen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// Runs the event loop until the peer has logged count POST lines (or 20 s pass).
QStringList posts(const test::Peer& peer, int count)
{
    QDeadlineTimer deadline(20000);
    QStringList out;
    while (!deadline.hasExpired()) {
        out = peer.requests().filter(u"POST "_s);
        if (out.size() >= count)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return out;
}

// The module signs in by a post to the web edition; leaving it sends exactly
// one sign-out through its browser, with the sign-in's cookie; moving between
// two other screens sends none, and choosing the module again no new sign-in.
TEST(EtaxModuleDispatch, SignInOnceAndOneSignOutWithTheSessionCookie)
{
    auto peer = test::Peer::startHttp();
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    t.createClientDatabase();
    t.install.webEditionSite = peer->baseUrl();
    t.session.LoginId = u"etaxweb"_s;
    t.session.LoginPassword = u"s3cret-pw"_s;
    t.session.CompanyStatus = u"1"_s;
    t.messages.answerYes(); // the closing question of the main window, should it come
    core::ScreenRegistry registry;
    documents::registerDocumentScreens(registry);
    for (const core::ScreenId id : {core::ScreenId::MemberSearch, core::ScreenId::BaseCodes})
        registry.registerScreen(id, [](core::AppContext&) -> QWidget* { return new QWidget; });

    auto main = std::make_unique<mainwin::MainWindow>(t.ctx, registry);
    main->show();
    t.messages.clear();
    main->openMenuEntry(50, 5);
    EXPECT_TRUE(t.session.WebEditionOpen);
    QStringList got = posts(*peer, 1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0], u"POST /veltocmskr/web_velto/vb_login.php keys=login_id,login_pw,usepage cookie="_s);
    // The peer records the sign-in when it arrives; the page has the session's
    // cookie only once it has read the answer, as a user's click would wait for.
    QDeadlineTimer answered(20000);
    const auto loading = [&main] {
        const QList<QWebEngineView*> views = main->findChildren<QWebEngineView*>();
        return views.isEmpty() || std::ranges::any_of(views, [](QWebEngineView* v) { return v->page()->isLoading(); });
    };
    while (loading() && !answered.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    main->openMenuEntry(50, 5);

    main->openMenuEntry(20, 0);
    EXPECT_FALSE(t.session.WebEditionOpen);
    got = posts(*peer, 2);
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(
        got[1].startsWith(u"POST /veltocmskr/web_velto/logout.php keys=login_id,login_pw,usepage cookie=VELTOSESS=s"_s))
        << got[1].toStdString();
    main->openMenuEntry(10, 2);
    main->openMenuEntry(20, 0);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(peer->requests().filter(u"POST "_s).size(), 2);
    for (const QString& line : peer->requests())
        EXPECT_FALSE(line.contains(u"s3cret"_s)) << "no password in a recorded address";
    main.reset();
}

} // namespace
