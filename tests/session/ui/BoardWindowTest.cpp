#include "session/ui/BoardWindow.h"

#include "platform/InstallSettings.h"
#include "session/Startup.h"
#include "support/Find.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::session;
using velto::test::find;

namespace {

QPointer<BoardWindow> openBoard(const QString& number)
{
    auto install = platform::InstallSettings::current();
    install.supportBoardSite = u"https://board.test"_s;
    platform::InstallSettings::setCurrent(install);

    auto* board = new BoardWindow;
    board->openNotice(u"정기 점검 안내"_s, number);
    board->show();
    return board;
}

void closeByImage(BoardWindow& board)
{
    find<QToolButton>(board, u"img2"_s)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(BoardWindow, ShowsTheNoticeAndItsPage)
{
    QPointer<BoardWindow> board = openBoard(u" 77 "_s);
    EXPECT_EQ(find<QLabel>(board, u"Label2"_s)->text(), u"정기 점검 안내"_s);
    EXPECT_EQ(board->boardInx, 77);
    EXPECT_EQ(board->pageUrl(), u"https://board.test/dornkelt/dorn_board/notice_vlx.php?no=77"_s);
    EXPECT_EQ(find<QCheckBox>(board, u"Check1"_s)->text(), u"다음에 표시 않함."_s);
    EXPECT_NE(board->findChild<QWidget*>(u"WB1"_s), nullptr);
    EXPECT_NE(board->findChild<QWidget*>(u"Image1"_s), nullptr);

    // Closing without the tick leaves the stored notice alone, and unloads the window.
    SaveBoardKey(12);
    closeByImage(*board);
    EXPECT_TRUE(board.isNull());
    EXPECT_EQ(ReadBoardKey(), u"12"_s);
}

TEST(BoardWindow, TickedCloseStoresTheNoticeNumber)
{
    QPointer<BoardWindow> board = openBoard(u"78"_s);
    find<QCheckBox>(board, u"Check1"_s)->setChecked(true);
    // Closing by the program counts as closing by the image.
    board->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(board.isNull());
    EXPECT_EQ(ReadBoardKey(), u"78"_s);
    EXPECT_TRUE(NoticeAlreadySeen(u"78"_s));
}

} // namespace
