/*
 * Drives the panel against a test database whose clock is pinned to 15 December 2024, so that sums
 * for the current month come out the same on whatever day the tests run. The fixture seeds two
 * members and one payment; the first test clicks the title and reads the four sums, the second
 * clicks the figures themselves. Windows opened by a click are found by object name among the
 * application's top-level widgets.
 */
#include "mainwin/ui/ReceivablesPanel.h"

#include "shared/CodeLists.h"
#include "shared/ServerClock.h"
#include "export/MemberColumns.h"
#include "support/Find.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using velto::test::find;

namespace {

class ReceivablesPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        clientDb = u"kelt_"_s + t.createClientDatabase();
        // Replaces the server's current time for this connection, so it comes before ServerNow and
        // before the panel sums. The payment's signdate 24-12-01 falls in the pinned month.
        t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2024-12-15 10:00:00')"_s);
        t.session.MonthDivide = true;
        ASSERT_TRUE(shared::BuildCodeCaseSql(t.db).ok());
        shared::ServerNow(t.db);
        ASSERT_TRUE(exporting::BuildMemberColumns(t.session, exporting::MemberColumnSources{}).ok());
        t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                        + u".member_user (member_inx, pay_nonpayment, pay_monthdefault, start_date)"
                          u" VALUES (1, 1250000, 1000000, '2024-01'), (2, 0, 500, '2024-01')"_s);
        t.db.ExecuteSql(
            u"INSERT INTO "_s + clientDb
            + u".pay_pross (userlink_inx, paystat, input_pay, signdate) VALUES (1, '0', 1000000, '24-12-01')"_s);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at its first assertion, and without a connection
        // there is no clock to put back.
        if (t.connected())
            t.runScript(u"SET timestamp = DEFAULT"_s);
    }

    test::TestDatabase t;
    QString clientDb;
};

TEST_F(ReceivablesPanelTest, FiguresAppearOnlyWhenTheTitleIsClicked)
{
    mainwin::ReceivablesPanel panel(t.ctx);
    EXPECT_EQ(panel.objectName(), u"sbbinfo"_s);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(panel.figureBox(i)->text().isEmpty()) << "nothing is summed at start-up";
    EXPECT_EQ(find<QLabel>(panel, u"Label4_2"_s)->toolTip(), u"당월 미발생된 매출 금액"_s);

    find<QPushButton>(panel, u"sbbtitlemain"_s)->click();
    // 250,000 equals member 1's 1,250,000 less the payment of 1,000,000; 1,000,500 equals the two
    // monthly defaults added up.
    EXPECT_EQ(panel.figureBox(0)->text(), u"250,000"_s);
    EXPECT_EQ(panel.figureBox(1)->text(), u"1,000,000"_s);
    EXPECT_EQ(panel.figureBox(2)->text(), u"500"_s);
    EXPECT_EQ(panel.figureBox(3)->text(), u"1,000,500"_s);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == u"frmSplash"_s && w->isVisible()) << "the wait window is gone";
    EXPECT_TRUE(find<QPushButton>(panel, u"sbbtitlemain"_s)->isEnabled());
}

TEST_F(ReceivablesPanelTest, ClickOnTheNotRaisedFigureOpensTheList)
{
    mainwin::ReceivablesPanel panel(t.ctx);
    panel.show();
    QString count;
    bool seen = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"popupNoneView"_s && w->isVisible()) {
                timer.stop();
                seen = true;
                count = find<QLabel>(w, u"rtnSearch"_s)->text();
                w->close();
                return;
            }
        }
    });
    // Started before the click: seen is checked straight after it without a wait, so the timer has
    // to fire in the event loop that runs while the list is open.
    timer.start();
    QTest::mouseClick(panel.figureBox(2), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(count, u"2 건"_s);

    // The other figures open nothing.
    seen = false;
    // The callback stopped the timer when it found the list; restarted, it gets about six looks in
    // the 30 ms below.
    timer.start();
    QTest::mouseClick(panel.figureBox(1), Qt::LeftButton);
    QTest::qWait(30);
    timer.stop();
    EXPECT_FALSE(seen);
}

} // namespace
