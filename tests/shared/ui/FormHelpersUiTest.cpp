/*
 * Checks NudgeCaret and BrowseFolderInto with a TestContext that supplies the folder picker and
 * the install settings. The caret test records the keys reaching a focused box; the folder tests
 * script the picker's reply before each call, then compare the recorded request, the returned
 * start folder and the box text.
 */
#include "shared/ui/FormHelpers.h"

#include "platform/FileDialog.h"
#include "platform/Paths.h"
#include "support/ScriptedFileDialog.h"
#include "support/TestContext.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// Keeps the key presses and releases a box receives.
class KeyLog final : public QObject
{
public:
    QStringList keys;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Keys other than the two arrows are logged as "?", so an unexpected key fails the
            // comparison instead of passing unseen.
            keys << QString(key == Qt::Key_Right  ? u"Right"_s
                            : key == Qt::Key_Left ? u"Left"_s
                                                  : u"?"_s)
                        + (event->type() == QEvent::KeyPress ? u" down"_s : u" up"_s);
        }
        // The base class returns false, which lets the box handle the key after it has been
        // logged.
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
    // Key presses go to the focused widget, and focus may need several turns of the event loop, so
    // the test waits up to five seconds and stops if it fails.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }, 5000));
    // A caret in the middle can move both ways; at either end one of the two keys would have no
    // effect.
    box->setCursorPosition(3);

    shared::NudgeCaret();
    // Both keys have reached the box by the time it returns, and the caret is back where it was.
    EXPECT_EQ(log.keys, (QStringList{u"Right down"_s, u"Right up"_s, u"Left down"_s, u"Left up"_s}));
    EXPECT_EQ(box->text(), u"안녕하세요 abc"_s);
    EXPECT_EQ(box->cursorPosition(), 3);
}

class BrowseFolder : public ::testing::Test
{
protected:
    test::TestContext t;
    // Refers into t, so it must stay declared after it: members are initialised in order of
    // declaration.
    test::ScriptedFileDialog& folders = t.fileDialogs;
    QLineEdit box;
};

TEST_F(BrowseFolder, EmptyBoxOpensAtTheDataRootAndCancelLeavesItEmpty)
{
    // The reply is set beforehand because the call below asks the picker and returns in one go.
    folders.cancel();
    EXPECT_EQ(shared::BrowseFolderInto(t.ctx, &box), platform::dataRoot(t.install));
    ASSERT_EQ(folders.requests.size(), 1);
    EXPECT_EQ(folders.requests[0].folder, platform::dataRoot(t.install));
    EXPECT_EQ(folders.requests[0].title, u"대상 폴더를 선택 하십시오."_s);
    EXPECT_EQ(box.text(), u""_s);
}

TEST_F(BrowseFolder, OpensAtTheBoxFolderAndWritesTheChoice)
{
    box.setText(u" /home/user/backup "_s);
    folders.answer(u"/home/user/archive/"_s);
    // The result is the trimmed start folder with a separator, even though another folder was
    // chosen and written to the box.
    EXPECT_EQ(shared::BrowseFolderInto(t.ctx, &box), u"/home/user/backup/"_s);
    EXPECT_EQ(folders.requests.value(0).folder, u"/home/user/backup/"_s);
    // As the system gives a folder: without a trailing separator, the root excepted.
    EXPECT_EQ(box.text(), u"/home/user/archive"_s);

    folders.answer(u"/"_s);
    shared::BrowseFolderInto(t.ctx, &box);
    EXPECT_EQ(box.text(), u"/"_s);
}

TEST_F(BrowseFolder, CancelKeepsTheBox)
{
    box.setText(u"/srv/data"_s);
    folders.cancel();
    EXPECT_EQ(shared::BrowseFolderInto(t.ctx, &box), u"/srv/data/"_s);
    EXPECT_EQ(box.text(), u"/srv/data"_s);
}

} // namespace
