/*
 * Checks what the panel does when the remote support client is absent: a click shows a modal
 * notice whose buttons start outside programs. The click does not come back while the notice is
 * open, so a NoticeDriver is set up beforehand; its timer fires in the notice's event loop,
 * presses the buttons and closes it. The context's recorder holds the programs started, and the
 * tests compare that list.
 */
#include "mainwin/ui/RemoteSupportPanel.h"

#include "platform/OutsideProgram.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "support/Find.h"
#include "support/TestContext.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;
using velto::test::find;

namespace {

// Acts on the notice once it shows modally; nothing happens when it never shows.
class NoticeDriver final
{
public:
    explicit NoticeDriver(std::function<void(QWidget&)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == u"frmRemote"_s && w->isVisible()) {
                    // Stopped before the action runs, because the action may process events itself
                    // and a further tick would then act on the same notice twice.
                    m_timer.stop();
                    m_seen = true;
                    m_action(*w);
                    return;
                }
            }
        });
        m_timer.start();
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(QWidget&)> m_action;
    QTimer m_timer;
    bool m_seen = false;
};

class RemoteSupportPanelTest : public ::testing::Test
{
protected:
    // Each start as the program and its arguments.
    QStringList opened() const
    {
        QStringList out;
        for (const test::StartRecorder::Start& start : t.starts.starts)
            out.append(start.program + u' ' + start.args.join(u' '));
        return out;
    }

    test::TestContext t;
};

TEST_F(RemoteSupportPanelTest, WithoutTheClientTheNoticeOffersInstallerAndSite)
{
    mainwin::RemoteSupportPanel panel(t.ctx);
    panel.show();
    QStringList lines;
    NoticeDriver driver([&lines](QWidget& notice) {
        lines << find<QLabel>(notice, u"Label3"_s)->text() << find<QLabel>(notice, u"Label4"_s)->text();
        // The recorded starts are checked in the order of these clicks, the installer first and
        // the site second. Button 0 comes last because it ends the notice and lets the mouse click
        // return.
        find<QPushButton>(notice, u"scrBTN_1"_s)->click();
        find<QPushButton>(notice, u"scrBTN_2"_s)->click();
        EXPECT_TRUE(notice.isVisible()) << "both offers leave the notice open";
        find<QPushButton>(notice, u"scrBTN_0"_s)->click();
    });
    QTest::mouseClick(panel.button(0), Qt::LeftButton);

    ASSERT_TRUE(driver.seen());
    EXPECT_EQ(lines, (QStringList{u"설치된 원격지원 프로그램이 없습니다."_s, u"프로그램을 설치해주시기 바랍니다."_s}));
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(opened().size(), 2);
    EXPECT_TRUE(opened()[0].startsWith(u"xdg-open "_s));
    EXPECT_TRUE(opened()[0].endsWith(u"/download/SetupClientDirect.exe"_s));
    EXPECT_TRUE(opened()[1].endsWith(u"/dorn"_s));
}

TEST_F(RemoteSupportPanelTest, TheSecondPanelDoesNothing)
{
    mainwin::RemoteSupportPanel panel(t.ctx);
    NoticeDriver driver([](QWidget& notice) { notice.close(); });
    panel.remoteClicked(1);
    // Gives the driver's 5 ms timer about four ticks, enough to find a notice if one had opened.
    QTest::qWait(20);
    EXPECT_FALSE(driver.seen());
    EXPECT_TRUE(opened().isEmpty());
}

} // namespace
