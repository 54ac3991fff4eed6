/*
 * Checks the dialog that asks for the current password and a confirmation before a new password is
 * accepted. Most tests use a fixture whose check function accepts one fixed text, so they need no
 * database; they show the dialog, fill its boxes, press a button and read result() and the
 * recorded messages. One dialog object may be shown several times, so its state between shows is
 * tested too. The last test leaves out the check function and lets the dialog compare against a
 * real login row.
 */
#include "settings/ui/PasswordCheckDialog.h"

#include "support/Find.h"
#include "support/MessageRecorder.h"
#include "support/TestContext.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::settings;
using velto::test::find;

namespace {

// Box 0 holds the new password, box 1 its confirmation and box 2 the current password.
class PasswordCheckDialogTest : public ::testing::Test
{
protected:
    // The modal show, without waiting for its answer.
    // The modal show, without waiting for its answer; the current password typed right.
    void open()
    {
        dialog.open();
        ASSERT_TRUE(dialog.isVisible());
        dialog.txtPassword(2)->setText(u"old-pw"_s);
    }
    // Finds the control as a QPushButton, so it does not serve for img2, which is a QToolButton.
    void press(const char16_t* button) { find<QPushButton>(dialog, QString::fromUtf16(button))->click(); }
    bool confirmed() const { return dialog.result() == QDialog::Accepted; }

    // Must stay declared before dialog: members are constructed in order of declaration, and the
    // dialog is built from t.ctx.
    test::TestContext t;
    // What a caller does: the new password in. The server's answer stands in a check.
    PasswordCheckDialog dialog{t.ctx, u"NewPw9"_s, [](const QString& typed) { return typed == u"old-pw"_s; }};
};

TEST_F(PasswordCheckDialogTest, ControlsAsCallersFindThem)
{
    EXPECT_EQ(find<QLabel>(dialog, u"Label2"_s)->text(), u"비밀번호 확인"_s);
    for (int i = 0; i < 3; ++i) {
        // The object name and the accessor must lead to the same widget, since callers use either.
        auto* box = dialog.findChild<QLineEdit*>(u"txtPassword_"_s + QString::number(i));
        ASSERT_EQ(box, dialog.txtPassword(i));
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    }
    // The new password stands in its box; the current one and the confirmation are typed.
    EXPECT_TRUE(dialog.txtPassword(2)->text().isEmpty());
    EXPECT_EQ(dialog.txtPassword(0)->text(), u"NewPw9"_s);
    EXPECT_TRUE(dialog.txtPassword(1)->text().isEmpty());
    EXPECT_TRUE(dialog.txtPassword(0)->isReadOnly());
    EXPECT_FALSE(dialog.txtPassword(1)->isReadOnly());
    EXPECT_FALSE(dialog.txtPassword(2)->isReadOnly());
}

TEST_F(PasswordCheckDialogTest, ExecAnswersWhetherTheNewPasswordWasConfirmed)
{
    // The accepted round comes first on the same dialog, so a result left over from it would make
    // the cancel round fail.
    for (const bool typedRight : {true, false}) {
        SCOPED_TRACE(typedRight);
        // Queued before exec(), which blocks; the function runs in the dialog's event loop and
        // closes it with one of the buttons.
        QTimer::singleShot(0, &dialog, [this, typedRight] {
            if (typedRight) {
                dialog.txtPassword(2)->setText(u"old-pw"_s);
                dialog.txtPassword(1)->setText(u"NewPw9"_s);
                press(u"scrBTN_0");
            } else {
                press(u"scrBTN_1");
            }
        });
        EXPECT_EQ(dialog.exec() == QDialog::Accepted, typedRight);
    }
}

TEST_F(PasswordCheckDialogTest, MatchingConfirmationSucceeds)
{
    open();
    dialog.txtPassword(1)->setText(u"NewPw9"_s);
    press(u"scrBTN_0");
    EXPECT_TRUE(confirmed());
    EXPECT_FALSE(dialog.isVisible());
    // Hidden, not unloaded: its boxes stay as they were.
    EXPECT_EQ(dialog.txtPassword(0)->text(), u"NewPw9"_s);
    EXPECT_TRUE(t.messages.entries().isEmpty());
}

TEST_F(PasswordCheckDialogTest, MismatchKeepsTheDialogOpen)
{
    open();
    // One text differs in letter case and the other in a trailing blank, so the confirmation is
    // compared exactly, without trimming.
    for (const QString& typed : {u"newpw9"_s, u"NewPw9 "_s}) {
        t.messages.clear();
        dialog.txtPassword(1)->setText(typed);
        press(u"scrBTN_0");
        ASSERT_EQ(t.messages.entries().size(), 1);
        EXPECT_EQ(t.messages.lastText(), u"암호가 잘못되었습니다. 다시 시도하십시오"_s);
        EXPECT_EQ(t.messages.entries().last().title, u"비밀번호 확인"_s);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(confirmed());
        // The whole wrong entry is selected, so the next key typed replaces it.
        EXPECT_EQ(dialog.txtPassword(1)->selectedText(), typed);
    }
}

TEST_F(PasswordCheckDialogTest, AWrongCurrentPasswordChangesNothing)
{
    open();
    // Nothing typed, wrong letter case and a different text. The confirmation is right in each
    // round, so the message can only come from the current password.
    for (const QString& typed : {u""_s, u"OLD-PW"_s, u"someone-else"_s}) {
        t.messages.clear();
        dialog.txtPassword(2)->setText(typed);
        dialog.txtPassword(1)->setText(u"NewPw9"_s);
        press(u"scrBTN_0");
        EXPECT_EQ(t.messages.texts(), QStringList{u"기존 비밀번호가 맞지 않습니다."_s});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(confirmed());
    }
}

TEST_F(PasswordCheckDialogTest, EnterConfirmsOnlyWithAConfirmation)
{
    open();
    // Enter with an empty confirmation does nothing: no message, and the dialog stays, although
    // the current password is already right.
    QTest::keyClick(dialog.txtPassword(1), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(t.messages.entries().isEmpty());

    dialog.txtPassword(1)->setText(u"NewPw9"_s);
    QTest::keyClick(dialog.txtPassword(2), Qt::Key_Enter); // from any of the three boxes
    EXPECT_TRUE(confirmed());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PasswordCheckDialogTest, CancelAndCloseAnswerFalseWhateverCameBefore)
{
    // Runs once for the cancel button and once for the close image, each after an accepted show,
    // so that an old Accepted result would be noticed.
    for (const char16_t* way : {u"scrBTN_1", u"img2"}) {
        SCOPED_TRACE(QString::fromUtf16(way).toStdString());
        // An earlier show answered true.
        open();
        dialog.txtPassword(1)->setText(u"NewPw9"_s);
        press(u"scrBTN_0");
        ASSERT_TRUE(confirmed());

        // The next show starts with an empty confirmation; a wrong try, then cancel.
        t.messages.clear();
        // Shows the same object again and types the current password anew; the confirmation from
        // the accepted show must be gone.
        open();
        EXPECT_TRUE(dialog.txtPassword(1)->text().isEmpty());
        dialog.txtPassword(1)->setText(u"nope"_s);
        press(u"scrBTN_0");
        EXPECT_EQ(t.messages.entries().size(), 1);
        if (QString::fromUtf16(way) == u"img2"_s)
            find<QToolButton>(dialog, u"img2"_s)->click();
        else
            press(way);
        EXPECT_FALSE(confirmed());
        EXPECT_FALSE(dialog.isVisible());
    }
}

// Stands outside the fixture because it needs a database. The dialog gets no check function here
// and looks up the password of session.LoginId.
TEST(PasswordCheckDialogOnTheServer, TheCurrentPasswordIsTheSignedInLoginsOwn)
{
    test::TestDatabase t;
    t.loadSchemaFile(u"dornsystem.sql"_s);
    const QString n = t.createClientDatabase();
    const QString login = u"pwchk"_s + n;
    t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, pw_org) VALUES (?, ?, 'Right-pw1')"_s, {n, login});
    t.session.LoginId = login;
    PasswordCheckDialog dialog(t.ctx, u"NewPw9"_s);
    dialog.open();
    dialog.txtPassword(1)->setText(u"NewPw9"_s);
    // The first text differs in letter case only. The second contains quotes that would change the
    // condition if it were pasted into the SQL, and it must simply count as a wrong password.
    for (const QString& wrong : {u"right-pw1"_s, u"x' OR '1'='1"_s}) {
        dialog.txtPassword(2)->setText(wrong);
        find<QPushButton>(dialog, u"scrBTN_0"_s)->click();
        EXPECT_TRUE(dialog.isVisible()) << wrong.toStdString();
    }
    dialog.txtPassword(2)->setText(u"Right-pw1"_s);
    find<QPushButton>(dialog, u"scrBTN_0"_s)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // One message for each wrong try and none for the right one.
    EXPECT_EQ(t.messages.texts(),
              (QStringList{u"기존 비밀번호가 맞지 않습니다."_s, u"기존 비밀번호가 맞지 않습니다."_s}));
    // The checks above are EXPECTs, which do not leave the test when they fail, so the row is
    // still deleted then.
    t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {n});
}

} // namespace
