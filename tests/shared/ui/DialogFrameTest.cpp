/*
 * Sends synthetic Qt events to the title strip that DialogFrame::install adds to a window, then
 * checks the helpers SetTopmost, NudgeCaret and BrowseFolderInto. Widgets are really shown, so the
 * checks read outside effects such as window position, visibility, focus and dialog result. For
 * the folder tests a scripted sink takes the place of the folder picker: it records each request
 * and returns a prepared answer, which is then compared with the box text and the helper's return
 * value.
 */
#include "shared/ui/DialogFrame.h"

#include "platform/FileDialog.h"
#include "platform/Paths.h"
#include "shared/ui/FormHelpers.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// A small borderless dialog with the strip, as every picker builds it.
struct Picker
{
    // The layout and an edit box are in place before install runs, so a strip found at layout
    // position 0 must have been put in front of existing content. install relies on the window
    // already having a layout here.
    Picker()
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLineEdit(&dialog));
        strip = shared::DialogFrame::install(u"코드 선택"_s, &dialog);
        dialog.setGeometry(300, 200, 320, 160);
        dialog.show();
    }
    QDialog dialog;
    // Not owned by this struct: the strip lives in the dialog's layout and is therefore a child
    // widget, deleted together with the dialog.
    shared::DialogFrame* strip = nullptr;
};

// Delivers one mouse event to w synchronously, without the real cursor. The global point is worked
// out from where w is at that moment, so the same local point gives another global one after the
// window has moved. For a move, button is NoButton and held carries the buttons that are down, as
// Qt reports it.
void sendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

TEST(DialogFrame, BuildsABorderlessDialogWithTitleAndCloseImage)
{
    Picker p;
    EXPECT_TRUE(p.dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(p.strip->title(), u"코드 선택"_s);
    EXPECT_EQ(p.dialog.findChild<QWidget*>(u"Image1"_s), p.strip);
    // The strip sits on top of the dialog's own controls.
    EXPECT_EQ(p.dialog.layout()->itemAt(0)->widget(), p.strip);
    EXPECT_NE(p.dialog.findChild<QToolButton*>(u"imgClose"_s), nullptr);
}

TEST(DialogFrame, HoldingTheLeftButtonOnTheStripDragsTheWindow)
{
    Picker p;
    const QPoint start = p.dialog.pos();
    const QPoint grip(20, 8);

    sendMouse(p.strip, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    sendMouse(p.strip, QEvent::MouseMove, grip + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
    // With the dialog at (300, 200) this is (340, 225): the window follows the pointer by the full
    // distance from the press point.
    EXPECT_EQ(p.dialog.pos(), start + QPoint(40, 25));
    // The strip moved with the window, so a move measured from its new place still counts from the press.
    sendMouse(p.strip, QEvent::MouseMove, grip + QPoint(-10, 5), Qt::NoButton, Qt::LeftButton);
    // The strip now sits at start + (40, 25), so a local offset of (-10, 5) is globally (30, 30)
    // from the press. Adding local offsets to the start alone would give (-10, 5) instead.
    EXPECT_EQ(p.dialog.pos(), start + QPoint(30, 30));
    // Ends the drag, so the moves below start with no grip left over from the press above.
    sendMouse(p.strip, QEvent::MouseButtonRelease, grip + QPoint(-10, 5), Qt::LeftButton, Qt::NoButton);

    // Without the left button held, or with another button, nothing moves.
    const QPoint settled = p.dialog.pos();
    sendMouse(p.strip, QEvent::MouseMove, grip + QPoint(50, 50), Qt::NoButton, Qt::NoButton);
    sendMouse(p.strip, QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
    sendMouse(p.strip, QEvent::MouseMove, grip + QPoint(50, 50), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(p.dialog.pos(), settled);
}

TEST(DialogFrame, CloseImageClosesWithoutAccepting)
{
    Picker p;
    // Both signals are counted, since a dialog could end with the Rejected result and still have
    // emitted the wrong signal or emitted it twice.
    QSignalSpy accepted(&p.dialog, &QDialog::accepted);
    QSignalSpy rejected(&p.dialog, &QDialog::rejected);
    p.strip->closeImage()->click();
    EXPECT_FALSE(p.dialog.isVisible());
    EXPECT_EQ(p.dialog.result(), QDialog::Rejected);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_EQ(rejected.count(), 1);

    // A plain window is closed (and unloaded when it asks for that).
    QPointer<QWidget> window = new QWidget;
    // With this attribute Qt deletes the widget after it is closed; the QPointer turns null at
    // that moment, which is how the test sees it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    new QVBoxLayout(window);
    auto* strip = shared::DialogFrame::install(u"공지"_s, window);
    window->show();
    strip->closeImage()->click();
    // The deletion is posted as a DeferredDelete event and no event loop is running here, so it
    // has to be flushed by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(FormHelpersUi, SetTopmostSwitchesTheBandAndMovesToTheCorner)
{
    QWidget wait;
    wait.setGeometry(200, 150, 300, 120);
    wait.show();
    // Qt hides a shown widget when setWindowFlags changes its flags, so visibility and size are
    // checked after each switch as well as the flag itself.
    const QSize size = wait.size();

    EXPECT_EQ(shared::SetTopmost(&wait, true), 1);
    EXPECT_TRUE(wait.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.pos(), QPoint(0, 0));
    EXPECT_EQ(wait.size(), size);

    // Moved off the corner first; otherwise the position check after switching off would pass even
    // if the second call moved nothing.
    wait.move(50, 60);
    EXPECT_EQ(shared::SetTopmost(&wait, false), 0);
    EXPECT_FALSE(wait.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.pos(), QPoint(0, 0));
    EXPECT_EQ(wait.size(), size);
}

// Keeps the key presses and releases a box receives.
class KeyLog final : public QObject
{
public:
    // One entry per event in order of arrival, such as "Right down"; any key other than the two
    // arrows is logged as "?" so that a stray key breaks the comparison.
    QStringList keys;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            keys << QString(key == Qt::Key_Right ? u"Right"_s : key == Qt::Key_Left ? u"Left"_s : u"?"_s)
                        + (event->type() == QEvent::KeyPress ? u" down"_s : u" up"_s);
        }
        // The base filter returns false, so the event goes on to the box and the caret really
        // moves while being logged.
        return QObject::eventFilter(watched, event);
    }
};

TEST(FormHelpersUi, NudgeCaretPressesRightThenLeftInTheFocusedBox)
{
    QWidget form;
    auto* box = new QLineEdit(u"안녕하세요 abc"_s, &form);
    KeyLog log;
    box->installEventFilter(&log);
    new QVBoxLayout(&form);
    form.layout()->addWidget(box);
    form.show();
    QApplication::setActiveWindow(&form);
    box->setFocus();
    // Focus arrives once the window is active, which may take some turns of the event loop.
    // Without it the nudge would have no box to reach, so the test stops here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }, 5000));
    // Position 3 of 9 leaves room on both sides. At the end, Right would do nothing and Left would
    // leave the caret at 8, so the position would not come back.
    box->setCursorPosition(3);

    shared::NudgeCaret();
    // Both keys have reached the box by the time it returns, and the caret is back where it was.
    EXPECT_EQ(log.keys, (QStringList{u"Right down"_s, u"Right up"_s, u"Left down"_s, u"Left up"_s}));
    EXPECT_EQ(box->text(), u"안녕하세요 abc"_s);
    EXPECT_EQ(box->cursorPosition(), 3);
}

// Answers folder pickers from a script and keeps the requests.
class ScriptedFolders final : public platform::FileDialogSink
{
public:
    QString saveFile(const platform::FileDialogRequest&) override { return {}; }
    QString openFile(const platform::FileDialogRequest&) override { return {}; }
    QString chooseFolder(const platform::FileDialogRequest& request) override
    {
        requests.append(request);
        return answer;
    }
    // Empty until a test sets it, and an empty answer counts as a cancelled picker.
    QString answer;
    QList<platform::FileDialogRequest> requests;
};

class BrowseFolder : public ::testing::Test
{
protected:
    // install hands back the sink that was active before, which TearDown puts back so that no
    // later test reaches this fixture's destroyed member.
    void SetUp() override { m_previous = platform::FileDialog::install(&folders); }
    void TearDown() override { platform::FileDialog::install(m_previous); }

    ScriptedFolders folders;
    QLineEdit box;

private:
    platform::FileDialogSink* m_previous = nullptr;
};

TEST_F(BrowseFolder, EmptyBoxOpensAtTheDataRootAndCancelLeavesItEmpty)
{
    // The return value is the folder the picker opened at, not the one chosen; here that is the
    // data root although nothing was picked.
    EXPECT_EQ(shared::BrowseFolderInto(&box), platform::dataRoot());
    ASSERT_EQ(folders.requests.size(), 1);
    EXPECT_EQ(folders.requests[0].folder, platform::dataRoot());
    EXPECT_EQ(folders.requests[0].title, u"대상 폴더를 선택 하십시오."_s);
    EXPECT_EQ(box.text(), u""_s);
}

TEST_F(BrowseFolder, OpensAtTheBoxFolderAndWritesTheChoice)
{
    // The blanks around the path are trimmed and a trailing separator is added for the picker,
    // giving "/home/user/backup/".
    box.setText(u" /home/user/backup "_s);
    folders.answer = u"/home/user/archive/"_s;
    EXPECT_EQ(shared::BrowseFolderInto(&box), u"/home/user/backup/"_s);
    EXPECT_EQ(folders.requests.value(0).folder, u"/home/user/backup/"_s);
    // As the system gives a folder: without a trailing separator, the root excepted.
    EXPECT_EQ(box.text(), u"/home/user/archive"_s);

    // Stripping the separator here would leave an empty box, so the root keeps its slash.
    folders.answer = u"/"_s;
    shared::BrowseFolderInto(&box);
    EXPECT_EQ(box.text(), u"/"_s);
}

TEST_F(BrowseFolder, CancelKeepsTheBox)
{
    box.setText(u"/srv/data"_s);
    // The separator is added to the returned start folder while the box keeps its own spelling
    // without it.
    EXPECT_EQ(shared::BrowseFolderInto(&box), u"/srv/data/"_s);
    EXPECT_EQ(box.text(), u"/srv/data"_s);
}

} // namespace
