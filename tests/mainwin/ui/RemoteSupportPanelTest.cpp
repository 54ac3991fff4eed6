#include "mainwin/ui/RemoteSupportPanel.h"

#include "platform/OutsideProgram.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "support/Find.h"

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

QStringList g_opened;
platform::StartResult recordStart(const QString& program, const QStringList& args)
{
    g_opened.append(program + u' ' + args.join(u' '));
    return platform::StartResult::Started;
}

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
    void SetUp() override
    {
        g_opened.clear();
        m_previous = platform::OutsideProgram::installHook(&recordStart);
    }
    void TearDown() override { platform::OutsideProgram::installHook(m_previous); }

    core::SessionState state;
    core::Database db{state};
    platform::OutsideProgram::Hook m_previous = nullptr;
};

TEST_F(RemoteSupportPanelTest, WithoutTheClientTheNoticeOffersInstallerAndSite)
{
    mainwin::RemoteSupportPanel panel(db);
    panel.show();
    QStringList lines;
    NoticeDriver driver([&lines](QWidget& notice) {
        lines << find<QLabel>(notice, u"Label3"_s)->text() << find<QLabel>(notice, u"Label4"_s)->text();
        find<QPushButton>(notice, u"scrBTN_1"_s)->click();
        find<QPushButton>(notice, u"scrBTN_2"_s)->click();
        EXPECT_TRUE(notice.isVisible()) << "both offers leave the notice open";
        find<QPushButton>(notice, u"scrBTN_0"_s)->click();
    });
    QTest::mouseClick(panel.button(0), Qt::LeftButton);

    ASSERT_TRUE(driver.seen());
    EXPECT_EQ(lines, (QStringList{u"설치된 원격지원 프로그램이 없습니다."_s, u"프로그램을 설치해주시기 바랍니다."_s}));
    ASSERT_EQ(g_opened.size(), 2);
    EXPECT_TRUE(g_opened[0].startsWith(u"xdg-open "_s));
    EXPECT_TRUE(g_opened[0].endsWith(u"/download/SetupClientDirect.exe"_s));
    EXPECT_TRUE(g_opened[1].endsWith(u"/dorn"_s));
}

TEST_F(RemoteSupportPanelTest, TheSecondPanelDoesNothing)
{
    mainwin::RemoteSupportPanel panel(db);
    NoticeDriver driver([](QWidget& notice) { notice.close(); });
    panel.remoteClicked(1);
    QTest::qWait(20);
    EXPECT_FALSE(driver.seen());
    EXPECT_TRUE(g_opened.isEmpty());
}

} // namespace
