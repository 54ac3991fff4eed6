/*
 * Drives the branch profile window against a real database row and checks both what the boxes show
 * and what the table holds afterwards. The fixture writes one branch row that the session is
 * signed in to, each test opens a window on that session, and stored() reads the row back. Message
 * boxes go through a recorder, so an answer has to be queued before the action that asks. The
 * password tests cover the confirmation step twice, once with a replaced callback and once with
 * the real modal dialog.
 */
#include "settings/ui/BranchProfileWindow.h"

#include "support/Find.h"
#include "support/TestDatabase.h"
#include "settings/ui/PasswordCheckDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

// The inserted row and the session must agree: brinx 2 is BranchIndex, perinx is CompanyIndex and
// id is LoginId.
class BranchProfileWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.loadSchemaFile(u"dornsystem.sql"_s);
        // A number of its own for each test keeps the login id distinct, so TearDown's delete by
        // id hits this test's row alone.
        n = QString::number(test::TestDatabase::uniqueClientNumber());
        t.session.CompanyIndex = n.toInt();
        t.session.BranchIndex = 2;
        t.session.LoginId = u"wpb"_s + n;
        t.db.ExecuteSql(u"INSERT INTO dornsystem.company_branch (brinx, perinx, id, pw, company, zipcode, address, "
                        u"addressdetail, sendphone, sendname) VALUES (2, ?, ?, 'pass1', '강남지사', '06236', "
                        u"'서울 강남구', '10층', '02-555-0101', '강남')"_s,
                        {n, t.session.LoginId});
    }
    void TearDown() override
    {
        t.db.ExecuteSql(u"DELETE FROM dornsystem.company_branch WHERE id = ?"_s, {t.session.LoginId});
    }
    // The column name is joined into the SQL text, so pass literals only. A NULL column comes back
    // as the text NULL, which tells a column that was not written from one saved as an empty
    // string.
    QString stored(const QString& column)
    {
        return t.db
            .QueryValue(u"SELECT IFNULL("_s + column + u", 'NULL') FROM dornsystem.company_branch WHERE id = ?"_s,
                        {t.session.LoginId})
            .toString();
    }

    test::TestDatabase t;
    QString n;
};

TEST_F(BranchProfileWindowTest, EnterInTheLastBoxSavesAndTheRowIsReloaded)
{
    settings::BranchProfileWindow w(t.ctx, nullptr);
    w.show();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below depend on this.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(find<QLineEdit>(w, u"indata_2"_s)->text(), u"강남지사"_s);
    EXPECT_EQ(find<QLineEdit>(w, u"indata_15"_s)->text(), u"서울 강남구"_s);
    EXPECT_EQ(find<QLineEdit>(w, u"inidta_4"_s)->text(), u"02-555-0101"_s);

    auto* phone = find<QLineEdit>(w, u"indata_11"_s);
    phone->setFocus();
    QTest::keyClick(phone, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(w, u"indata_12"_s)) << "Enter moves on as Tab";

    // The space makes the number invalid. The successful save further down fills accept_address,
    // so its staying NULL here shows that the refused save wrote nothing.
    find<QLineEdit>(w, u"indata_13"_s)->setText(u"010 1234"_s);
    auto* last = find<QLineEdit>(w, u"indata_20"_s);
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(t.messages.lastText(), u"대표휴대전화는 숫자와 '-' 만 사용가능합니다."_s);
    EXPECT_EQ(stored(u"accept_address"_s), u"NULL"_s);

    find<QLineEdit>(w, u"indata_13"_s)->setText(u"010-1234"_s);
    t.messages.answerYes();
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(t.messages.lastText(), u"정상 저장하였습니다. "_s);
    EXPECT_EQ(stored(u"master_phone"_s), u"010-1234"_s);
    EXPECT_EQ(stored(u"accept_address"_s), u"서울 강남구"_s);
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(w, u"indata_6"_s));
}

TEST_F(BranchProfileWindowTest, ThePasswordChangesOnlyWhenTheDialogConfirms)
{
    settings::BranchProfileWindow w(t.ctx, nullptr);
    QStringList asked;
    bool answer = false;
    // Both locals are captured by reference: setting answer to true later changes what this same
    // callback returns on the next click.
    w.setPasswordConfirm([&](core::AppContext&, const QString& newPassword) {
        asked << newPassword;
        return answer;
    });
    auto* box = find<QLineEdit>(w, u"indata_1"_s);
    auto* change = find<QPushButton>(w, u"scrBTN_0"_s);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);

    change->click();
    EXPECT_TRUE(asked.isEmpty()) << "unchanged: nothing happens";
    EXPECT_TRUE(t.messages.entries().isEmpty());

    box->setText(u"새암호"_s);
    change->click();
    EXPECT_EQ(t.messages.lastText(), u"비밀번호는 숫자,영문자만 사용 가능합니다."_s);

    box->setText(u"next22"_s);
    change->click();
    EXPECT_EQ(asked, QStringList{u"next22"_s});
    EXPECT_EQ(t.messages.lastText(), u"비밀번호 변경을 취소 하였습니다."_s);
    EXPECT_EQ(stored(u"pw"_s), u"pass1"_s);

    answer = true;
    change->click();
    EXPECT_EQ(stored(u"pw"_s), u"next22"_s);
    EXPECT_EQ(stored(u"company"_s), u"강남지사"_s) << "the password change writes nothing else";
}

TEST_F(BranchProfileWindowTest, TheDialogAsksForTheCurrentPassword)
{
    settings::BranchProfileWindow w(t.ctx, nullptr);
    find<QLineEdit>(w, u"indata_1"_s)->setText(u"next22"_s);
    // First a wrong current password (the dialog stays), then a cancel.
    QTimer::singleShot(0, &w, [this] {
        auto* dialog = qobject_cast<settings::PasswordCheckDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->txtPassword(2)->text().isEmpty());
        EXPECT_EQ(dialog->txtPassword(0)->text(), u"next22"_s);
        dialog->txtPassword(2)->setText(u"wrong1"_s);
        dialog->txtPassword(1)->setText(u"next22"_s);
        dialog->confirm();
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    // click() does not return until the modal dialog closes, so the timer is set first and its
    // function runs inside the dialog's own event loop. A failed ASSERT in there leaves only that
    // function, not the test.
    find<QPushButton>(w, u"scrBTN_0"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"비밀번호 변경을 취소 하였습니다."_s);
    EXPECT_EQ(stored(u"pw"_s), u"pass1"_s);

    QTimer::singleShot(0, &w, [] {
        auto* dialog = qobject_cast<settings::PasswordCheckDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->txtPassword(2)->setText(u"pass1"_s);
        dialog->txtPassword(1)->setText(u"next22"_s);
        dialog->confirm();
    });
    find<QPushButton>(w, u"scrBTN_0"_s)->click();
    EXPECT_EQ(stored(u"pw"_s), u"next22"_s);
}

} // namespace
