#include "mainwin/ui/ResourcesWindow.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "support/TestContext.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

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
        EXPECT_EQ(pane.findChild<QToolButton*>(u"Image1_"_s + QString::number(i))->toolTip(), tips[i]);

    // A board address is only recorded; nothing waits for the network.
    const QUrl board(u"https://127.0.0.1:1/dornkelt/dorn_board/notice.php?mode=list"_s);
    pane.openPage(u"▶ 공지사항"_s, board);
    EXPECT_EQ(pane.title(), u"▶ 공지사항"_s);
    EXPECT_EQ(pane.findChild<QLabel*>(u"Label1"_s)->text(), u"▶ 공지사항"_s);
    EXPECT_EQ(pane.pageUrl(), board);

    // Going back, forward or stopping with no history is no error.
    for (int i = 0; i < 3; ++i)
        pane.findChild<QToolButton*>(u"Image1_"_s + QString::number(i))->click();
}

TEST_F(ResourcesWindowTest, F5AndTheRefreshButtonReloadThePage)
{
    const QString path = test::tempFolder() + u"/page.html"_s;
    {
        QFile page(path);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>board</body></html>");
    }
    mainwin::ResourcesWindow pane(t.ctx);
    pane.resize(800, 600);
    pane.show();
    QSignalSpy finished(pane.browser(), &QWebEngineView::loadFinished);
    pane.openPage(u"▶ 자료실"_s, QUrl::fromLocalFile(path));
    ASSERT_TRUE(finished.wait(20000));

    QSignalSpy started(pane.browser(), &QWebEngineView::loadStarted);
    QTest::keyRelease(pane.browser(), Qt::Key_F5);
    ASSERT_TRUE(started.wait(10000) || started.count() > 0) << "F5 anywhere in the pane reloads";
    ASSERT_TRUE(finished.wait(20000));

    started.clear();
    QTest::keyRelease(pane.findChild<QToolButton*>(u"Image1_0"_s), Qt::Key_F4);
    pane.findChild<QToolButton*>(u"Image1_3"_s)->click();
    ASSERT_TRUE(started.wait(10000) || started.count() > 0);
}

} // namespace
