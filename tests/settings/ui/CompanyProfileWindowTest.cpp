/*
 * Checks the company profile window: loading, saving behind a question, the copy of manager
 * changes into the operator's register database, and the password change. The fixture prepares an
 * admin_company row for the session and a separate register database, and the tests compare the
 * recorded messages, the stored columns and the register lines after each click. Answers are used
 * up in the order in which the window asks, so they are queued before the click. The password test
 * ends by running the sign-in's own comparison on the changed row.
 */
#include "settings/ui/CompanyProfileWindow.h"

#include "shared/WorkTableDdl.h"
#include "session/SignIn.h"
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

// Works with two client databases and one row in the shared dornsystem schema; registerDb names
// the database in which copied manager changes are expected.
class CompanyProfileWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"dornsystem.sql"_s);
        // The name of the first client database is kept here, because a second one is created
        // below and the register checks must go on reading the first.
        registerDb = u"kelt_"_s + t.createClientDatabase();
        t.db.ExecuteSql(shared::ddl::scheduleLog(registerDb + u".iltable"_s));
        // client_info6 holds the same value as session.OrgCode below. The relay test reads this
        // row's user_email after a save.
        t.db.ExecuteSql(u"INSERT INTO "_s + registerDb
                        + u".member_user (username, client_info6, remove) VALUES ('한빛상사', '9912345678', '1')"_s);
        t.createClientDatabase();
        t.install.operatorRegisterDatabases = registerDb;
        // The notice is expected to show only the host, cms.kftc.test, without the scheme and the
        // final slash.
        t.install.kftcCmsSite = u"https://cms.kftc.test/"_s;
        // A fixed clock makes the register line's date predictable: 2026-12-17 14:30.
        t.clock.set(QDateTime(QDate(2026, 12, 17), QTime(14, 30)));
        t.session.OrgCode = u"9912345678"_s;
        // With mode 1 the notice for a changed manager names the site; the relay test switches to
        // 2 and expects the text without it.
        t.session.TransferMode = u"1"_s;
        t.session.LoginId = u"cpw"_s + t.session.ClientNumber;
        // pw, accept_address and business_condition are left out, so a later value in them comes
        // from the window.
        t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, pw_org, company, zipcode, address, "
                        u"addressdetail, company_phone, admin_name, admin_phone, admin_email) VALUES (?, ?, 'Old1', "
                        u"'한빛상사', '06236', '서울 강남구', '10층', '02-555-0101', '김담당', '010-1111-2222', "
                        u"'cms@hanbit.example')"_s,
                        {t.session.CompanyIndex, t.session.LoginId});
    }
    void TearDown() override
    {
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
    }
    // The column name becomes part of the SQL text, so it must be a literal. NULL is returned as
    // the word NULL, distinct from an empty string.
    QString stored(const QString& column)
    {
        return t.db
            .QueryValue(u"SELECT IFNULL("_s + column + u", 'NULL') FROM dornsystem.admin_company WHERE inx = ?"_s,
                        {t.session.CompanyIndex})
            .toString();
    }
    qlonglong registerLines()
    {
        return t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + registerDb + u".iltable"_s).toLongLong();
    }

    test::TestDatabase t;
    QString registerDb;
};

TEST_F(CompanyProfileWindowTest, SavesBehindTheQuestionAndCopiesAManagerChange)
{
    settings::CompanyProfileWindow w(t.ctx);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(find<QLineEdit>(w, u"indata_2"_s)->text(), u"한빛상사"_s);
    EXPECT_EQ(find<QLineEdit>(w, u"indata_15"_s)->text(), u"서울 강남구"_s);
    EXPECT_EQ(find<QLineEdit>(w, u"indata_5"_s)->text(), u"*******"_s);
    EXPECT_TRUE(find<QLineEdit>(w, u"indata_1"_s)->text().isEmpty());
    for (int box : {0, 2, 3, 4, 5})
        EXPECT_TRUE(find<QLineEdit>(w, u"indata_"_s + QString::number(box))->isReadOnly()) << box;
    EXPECT_FALSE(find<QLineEdit>(w, u"indata_6"_s)->isReadOnly());

    auto* phone = find<QLineEdit>(w, u"indata_11"_s);
    phone->setFocus();
    QTest::keyClick(phone, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(w, u"indata_12"_s)) << "Enter moves on as Tab";
    EXPECT_TRUE(find<QWidget>(w, u"infocus"_s)->isVisible());

    // Enter in the last box asks first; a failing check still ends on the postcode box.
    phone->setText(u"02.555.0101"_s);
    auto* last = find<QLineEdit>(w, u"indata_20"_s);
    last->setFocus();
    // The question is asked before the phone number is checked, so a Yes is needed even for a save
    // that is going to fail.
    t.messages.answerYes();
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(t.messages.texts(),
              (QStringList{u"변경하시겠습니까?"_s, u"대표전화번호는 숫자와 '-' 만 사용가능합니다."_s}));
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(w, u"indata_6"_s));
    EXPECT_EQ(stored(u"accept_address"_s), u"NULL"_s);

    // A changed manager name: the notice, the register entry, the success box.
    phone->setText(u"02-555-0102"_s);
    // The blanks around the name are expected to be gone in the stored column, in the register
    // line and in the reloaded box.
    find<QLineEdit>(w, u"indata_18"_s)->setText(u" 이담당 "_s);
    t.messages.clear();
    t.messages.answerYes();
    find<QPushButton>(w, u"scrBTN_1"_s)->click();
    // Entry 0 is the question, 1 the notice about the manager and 2 the success text.
    ASSERT_EQ(t.messages.entries().size(), 3);
    EXPECT_EQ(t.messages.entries()[1].text,
              u"담당자가 변경된 경우\r\n\r\n금융결제원(cms.kftc.test)사이트에 접속하여 담당자정보를 변경하시고,\r\n"
              u"도른Kelt(1600-0000)로 연락주시기 바랍니다."_s);
    EXPECT_EQ(t.messages.entries()[2].text, u"정상 저장하였습니다. "_s);
    EXPECT_EQ(stored(u"company_phone"_s), u"02-555-0102"_s);
    EXPECT_EQ(stored(u"admin_name"_s), u"이담당"_s);
    EXPECT_EQ(stored(u"accept_address"_s), u"서울 강남구"_s);
    // The text in ilsang itself starts and ends with a blank, hence the one after the bar. The
    // query has no ORDER BY and relies on the register holding a single line.
    EXPECT_EQ(t.db.QueryValue(u"SELECT CONCAT(ildate, '|', ilsang) FROM "_s + registerDb + u".iltable"_s).toString(),
              u"2026-12-17 14:30| 담당자명 : [김담당]->[이담당] "_s);
    EXPECT_EQ(find<QLineEdit>(w, u"indata_18"_s)->text(), u"이담당"_s) << "reloaded";

    // The reload remembered the new name: the same save copies nothing more.
    t.messages.clear();
    t.messages.answerYes();
    find<QPushButton>(w, u"scrBTN_1"_s)->click();
    EXPECT_EQ(t.messages.texts(), (QStringList{u"변경하시겠습니까?"_s, u"정상 저장하였습니다. "_s}));
    // Still the one line from the first save: with the old name remembered instead, this save
    // would have added a second.
    EXPECT_EQ(registerLines(), 1);

    // No to the question writes nothing; "취소" reloads.
    find<QLineEdit>(w, u"indata_9"_s)->setText(u"제조"_s);
    t.messages.answerNo();
    find<QPushButton>(w, u"scrBTN_1"_s)->click();
    // Empty rather than NULL, because the two earlier saves wrote the empty box. What matters is
    // that the text typed before the No is absent.
    EXPECT_EQ(stored(u"business_condition"_s), u""_s);
    find<QPushButton>(w, u"scrBTN_2"_s)->click();
    EXPECT_EQ(find<QLineEdit>(w, u"indata_9"_s)->text(), u""_s);
}

TEST_F(CompanyProfileWindowTest, TheManagerEmailQuestionAndTheRelayNotice)
{
    t.session.TransferMode = u"2"_s;
    settings::CompanyProfileWindow w(t.ctx);
    find<QLineEdit>(w, u"indata_20"_s)->clear();
    // Two questions come in a row: Yes to the change, then No to the one about the emptied email
    // address.
    t.messages.answerYes();
    t.messages.answerNo();
    find<QPushButton>(w, u"scrBTN_1"_s)->click();
    EXPECT_EQ(stored(u"admin_email"_s), u"cms@hanbit.example"_s) << "No writes nothing";

    t.messages.clear();
    t.messages.answerYes();
    t.messages.answerYes();
    find<QPushButton>(w, u"scrBTN_1"_s)->click();
    EXPECT_EQ(stored(u"admin_email"_s), u""_s);
    // Change question, email question, notice and success text make four, so the notice is entry 2
    // here and not entry 1 as in the save without an email question.
    ASSERT_EQ(t.messages.entries().size(), 4);
    EXPECT_EQ(t.messages.entries()[2].text,
              u"담당자가 변경된 경우\r\n\r\n도른Kelt(1600-0000)로 연락주시기 바랍니다."_s);
    // The join has no condition and gives one line because each table holds one row. CONCAT
    // returns NULL if any part is NULL, so a result ending in the bar also shows that user_email
    // was written as an empty string.
    EXPECT_EQ(t.db.QueryValue(u"SELECT CONCAT(ilsang, '|', m.user_email) FROM "_s + registerDb + u".iltable, "_s
                              + registerDb + u".member_user m"_s)
                  .toString(),
              u" 이메일 : [cms@hanbit.example]->[] |"_s);
}

TEST_F(CompanyProfileWindowTest, ThePasswordNeedsTheCurrentOneAndSignsInAfterwards)
{
    settings::CompanyProfileWindow w(t.ctx);
    auto* box = find<QLineEdit>(w, u"indata_1"_s);
    auto* change = find<QPushButton>(w, u"scrBTN_0"_s);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    // An edit left unsaved on purpose: at the end it must still be in the box and must not have
    // reached the table.
    find<QLineEdit>(w, u"indata_9"_s)->setText(u"미저장"_s);

    // The first click meets an empty box and the second a hyphen. Each gives its own message, and
    // neither opens the dialog, which would block here.
    change->click();
    box->setText(u"new-pass"_s);
    change->click();
    EXPECT_EQ(t.messages.texts(),
              (QStringList{u"비밀번호를 입력하십시오."_s, u"비밀번호는 숫자,영문자만 사용 가능합니다."_s}));

    // A wrong current password keeps the dialog open; cancelling writes nothing.
    box->setText(u" New2026 "_s);
    // Queued before the click, because the click blocks in the modal dialog until this function
    // closes it. The dialog receives the new password without the blanks typed around it.
    QTimer::singleShot(0, &w, [this] {
        auto* dialog = qobject_cast<settings::PasswordCheckDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->txtPassword(2)->text().isEmpty());
        EXPECT_EQ(dialog->txtPassword(0)->text(), u"New2026"_s);
        dialog->txtPassword(2)->setText(u"old1"_s); // letter case counts
        dialog->txtPassword(1)->setText(u"New2026"_s);
        dialog->confirm();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(t.messages.lastText(), u"암호가 잘못되었습니다. 다시 시도하십시오"_s);
        dialog->reject();
    });
    change->click();
    EXPECT_EQ(t.messages.lastText(), u"비밀번호 변경을 취소 하였습니다."_s);
    EXPECT_EQ(stored(u"pw_org"_s), u"Old1"_s);

    QTimer::singleShot(0, &w, [] {
        auto* dialog = qobject_cast<settings::PasswordCheckDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->txtPassword(2)->setText(u"Old1"_s);
        dialog->txtPassword(1)->setText(u"New2026"_s);
        dialog->confirm();
    });
    t.messages.clear();
    change->click();
    EXPECT_TRUE(t.messages.entries().isEmpty()) << "no message after a change";
    EXPECT_EQ(stored(u"pw_org"_s), u"New2026"_s);
    // A change writes two columns: pw_org takes the password as typed and pw its MD5 value. The
    // expected hash is computed by the database server.
    EXPECT_EQ(stored(u"pw"_s), t.db.QueryValue(u"SELECT MD5('New2026')"_s).toString());
    EXPECT_TRUE(session::currentPasswordMatches(t.db, u"New2026"_s)) << "the sign-in's comparison takes it";
    // CheckLogin takes a function that supplies a server answer; this one returns a
    // default-constructed answer whatever it is asked.
    const auto noAddress = [](const QString&) { return shared::ServerAnswer{}; };
    const QString id = t.session.LoginId;
    // The old password and the new one in the wrong letter case are both refused; only the exact
    // text signs in.
    EXPECT_EQ(session::CheckLogin(t.db, id, u"Old1"_s, noAddress), session::WrongPassword);
    EXPECT_EQ(session::CheckLogin(t.db, id, u"new2026"_s, noAddress), session::WrongPassword);
    EXPECT_EQ(session::CheckLogin(t.db, id, u"New2026"_s, noAddress), session::SignedIn);
    EXPECT_EQ(find<QLineEdit>(w, u"indata_9"_s)->text(), u"미저장"_s) << "the screen is not reloaded";
    EXPECT_EQ(stored(u"business_condition"_s), u"NULL"_s);
}

} // namespace
