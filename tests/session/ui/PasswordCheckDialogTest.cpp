/*
 * Drives the password confirmation dialog the way its callers do: the current password goes into
 * box 2, the new one into box 0, and the user's repeat into box 1 before a button or Enter is
 * pressed. The answer is read back from pwdSucceeded, the dialog's visibility and the box texts.
 * Messages are checked through the recorder in the test context. Each test gets its own dialog
 * from the fixture, but repeated shows within one test share it.
 */
#include "session/ui/PasswordCheckDialog.h"

#include "support/MessageRecorder.h"
#include "support/TestContext.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::session;

namespace {

class PasswordCheckDialogTest : public ::testing::Test
{
protected:
    // What a caller does: the two passwords in, then the modal show.
    void open(const QString& current, const QString& next)
    {
        dialog.txtPassword(2)->setText(current);
        dialog.txtPassword(0)->setText(next);
        dialog.open();
        // A failed ASSERT leaves only this helper, so the calling test would carry on with a
        // hidden dialog.
        ASSERT_TRUE(dialog.isVisible());
    }
    // Looks only among QPushButton children, so the name has to belong to one; img2 is a
    // QToolButton and needs its own lookup.
    void press(const char16_t* button) { dialog.findChild<QPushButton*>(QString::fromUtf16(button))->click(); }

    test::TestContext t;
    PasswordCheckDialog dialog{t.ctx};
};

TEST_F(PasswordCheckDialogTest, ControlsAsCallersFindThem)
{
    EXPECT_EQ(dialog.findChild<QLabel*>(u"Label2"_s)->text(), u"비밀번호 확인"_s);
    for (int i = 0; i < 3; ++i) {
        auto* box = dialog.findChild<QLineEdit*>(u"txtPassword_"_s + QString::number(i));
        ASSERT_EQ(box, dialog.txtPassword(i));
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    }
}

TEST_F(PasswordCheckDialogTest, MatchingConfirmationSucceeds)
{
    open(u"old-pw"_s, u"NewPw9"_s);
    dialog.txtPassword(1)->setText(u"NewPw9"_s);
    press(u"scrBTN_0");
    EXPECT_TRUE(dialog.pwdSucceeded);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Hidden, not unloaded: the caller still reads its boxes.
    EXPECT_EQ(dialog.txtPassword(0)->text(), u"NewPw9"_s);
    EXPECT_TRUE(t.messages.entries().isEmpty());
}

TEST_F(PasswordCheckDialogTest, MismatchKeepsTheDialogOpen)
{
    open(u"old-pw"_s, u"NewPw9"_s);
    // One try differs only in case and the other only by a trailing blank, so the comparison must
    // neither fold case nor trim.
    for (const QString& typed : {u"newpw9"_s, u"NewPw9 "_s}) {
        t.messages.clear();
        dialog.txtPassword(1)->setText(typed);
        press(u"scrBTN_0");
        ASSERT_EQ(t.messages.entries().size(), 1);
        EXPECT_EQ(t.messages.lastText(), u"암호가 잘못되었습니다. 다시 시도하십시오"_s);
        EXPECT_EQ(t.messages.entries().last().title, u"비밀번호 확인"_s);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.pwdSucceeded);
        // The whole rejected text is selected, so the next key typed replaces it.
        EXPECT_EQ(dialog.txtPassword(1)->selectedText(), typed);
    }
}

TEST_F(PasswordCheckDialogTest, EnterConfirmsOnlyWithAConfirmation)
{
    open(u"old-pw"_s, u"NewPw9"_s);
    // Box 1 is still empty here, so Enter does nothing: no message and no closing.
    QTest::keyClick(dialog.txtPassword(1), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(t.messages.entries().isEmpty());

    dialog.txtPassword(1)->setText(u"NewPw9"_s);
    QTest::keyClick(dialog.txtPassword(2), Qt::Key_Enter); // from any of the three boxes
    EXPECT_TRUE(dialog.pwdSucceeded);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PasswordCheckDialogTest, CancelAndCloseAnswerFalseWhateverCameBefore)
{
    // Both passes use one dialog, so the second starts from the cancelled state the first left
    // behind.
    for (const char16_t* way : {u"scrBTN_1", u"img2"}) {
        SCOPED_TRACE(QString::fromUtf16(way).toStdString());
        // An earlier show answered true.
        open(u"old-pw"_s, u"NewPw9"_s);
        dialog.txtPassword(1)->setText(u"NewPw9"_s);
        press(u"scrBTN_0");
        ASSERT_TRUE(dialog.pwdSucceeded);

        // The next show starts with an empty confirmation; a wrong try, then cancel.
        t.messages.clear();
        open(u"old-pw"_s, u"NewPw9"_s);
        EXPECT_TRUE(dialog.txtPassword(1)->text().isEmpty());
        dialog.txtPassword(1)->setText(u"nope"_s);
        press(u"scrBTN_0");
        EXPECT_EQ(t.messages.entries().size(), 1);
        if (QString::fromUtf16(way) == u"img2"_s)
            dialog.findChild<QToolButton*>(u"img2"_s)->click();
        else
            press(way);
        EXPECT_FALSE(dialog.pwdSucceeded);
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
