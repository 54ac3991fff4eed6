/*
 * Exercises the browser pane: its title and address, its history buttons and its reload. Pages
 * that must really load are small HTML files in the test's temporary folder, so no server is
 * needed. Loading is asynchronous, so the tests put signal spies on the web view before they
 * trigger a navigation and wait for its end before they look at the address or the history.
 */
#include "mainwin/ui/ResourcesWindow.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/TestContext.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;
using velto::test::find;

namespace {

class ResourcesWindowTest : public ::testing::Test
{
protected:
    test::TestContext t;
};

TEST_F(ResourcesWindowTest, TheDispatcherSetsTitleAndPage)
{
    mainwin::ResourcesWindow pane(t.ctx);
    EXPECT_EQ(pane.objectName(), u"frmDoc60"_s);
    EXPECT_EQ(pane.title(), u"▶ 자료실"_s);
    EXPECT_NE(pane.findChild<QWebEngineView*>(u"WB1"_s), nullptr);
    const QStringList tips{u"뒤로"_s, u"앞으로"_s, u"중지"_s, u"새로고침(F5)"_s};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(find<QToolButton>(pane, u"Image1_"_s + QString::number(i))->toolTip(), tips[i]);

    // A board address is only recorded; nothing waits for the network.
    const QUrl board(u"https://127.0.0.1:1/dornkelt/dorn_board/notice.php?mode=list"_s);
    pane.openPage(u"▶ 공지사항"_s, board);
    EXPECT_EQ(pane.title(), u"▶ 공지사항"_s);
    EXPECT_EQ(find<QLabel>(pane, u"Label1"_s)->text(), u"▶ 공지사항"_s);
    EXPECT_EQ(pane.pageUrl(), board);
}

TEST_F(ResourcesWindowTest, BackAndForwardWalkThePagesSeen)
{
    QUrl pages[2];
    for (int i = 0; i < 2; ++i) {
        const QString path = test::tempFolder() + u"/board%1.html"_s.arg(i);
        // The file object goes out of scope at the end of the pass, which flushes and closes the
        // page before the browser reads it.
        QFile page(path);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>board</body></html>");
        pages[i] = QUrl::fromLocalFile(path);
    }
    mainwin::ResourcesWindow pane(t.ctx);
    pane.resize(800, 600);
    pane.show();
    auto button = [&](int i) { return pane.findChild<QToolButton*>(u"Image1_"_s + QString::number(i)); };
    // Runs a navigation and answers the address shown once it has loaded.
    auto navigate = [&](const std::function<void()>& go) {
        // The spy exists before go() runs, so a load that finishes quickly is still recorded. The
        // result of the wait is not checked here: after a timeout the returned address simply
        // fails the caller's comparison.
        QSignalSpy finished(pane.browser(), &QWebEngineView::loadFinished);
        go();
        finished.wait(20000);
        return pane.browser()->url().toString();
    };

    // Fatal, because the back and forward steps mean nothing unless both pages are in the history.
    ASSERT_EQ(navigate([&] { pane.openPage(u"▶ 공지사항"_s, pages[0]); }), pages[0].toString());
    ASSERT_EQ(navigate([&] { pane.openPage(u"▶ 자료실"_s, pages[1]); }), pages[1].toString());
    EXPECT_EQ(navigate([&] { button(0)->click(); }), pages[0].toString()) << "back";
    EXPECT_EQ(navigate([&] { button(1)->click(); }), pages[1].toString()) << "forward";
    // Back and then forward ends on the newer of the two pages, so one page lies behind it and
    // none ahead.
    EXPECT_TRUE(pane.browser()->history()->canGoBack());
    EXPECT_FALSE(pane.browser()->history()->canGoForward());
}

TEST_F(ResourcesWindowTest, F5AndTheRefreshButtonReloadThePage)
{
    const QString path = test::tempFolder() + u"/page.html"_s;
    test::writeFile(path, "<html><body>board</body></html>");
    mainwin::ResourcesWindow pane(t.ctx);
    pane.resize(800, 600);
    pane.show();
    QSignalSpy finished(pane.browser(), &QWebEngineView::loadFinished);
    pane.openPage(u"▶ 자료실"_s, QUrl::fromLocalFile(path));
    ASSERT_TRUE(finished.wait(20000));

    QSignalSpy started(pane.browser(), &QWebEngineView::loadStarted);
    // Just the key release is sent, without a press, so the reload has to hang on the release.
    QTest::keyRelease(pane.browser(), Qt::Key_F5);
    // wait() reports signals that arrive during the wait. A load that started while the key was
    // being handled is already counted, and the second condition accepts it.
    ASSERT_TRUE(started.wait(10000) || started.count() > 0) << "F5 anywhere in the pane reloads";
    ASSERT_TRUE(finished.wait(20000));

    // Drops the start caused by F5, which would otherwise satisfy the count check for the button.
    started.clear();
    QTest::keyRelease(find<QToolButton>(pane, u"Image1_0"_s), Qt::Key_F4);
    find<QToolButton>(pane, u"Image1_3"_s)->click();
    ASSERT_TRUE(started.wait(10000) || started.count() > 0);
}

} // namespace
