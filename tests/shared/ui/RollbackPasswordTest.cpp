/*
 * Opens the real modal password dialog and answers it from a timer running inside its event loop.
 * Each test sets the configured secret, drives the dialog to its end, then compares the return
 * value, the messages, the recorded pauses and the lines written to the client's log table.
 */
#include "core/Recordset.h"
#include "shared/ui/RollbackPasswordDialog.h"
#include "support/Find.h"
#include "support/TestDatabase.h"
#include "support/TestSecrets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

class RollbackPasswordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.createClientDatabase();
        // A known secret for the test's settings; the dialog compares what is typed with it.
        t.install.rollbackPassword = test::kTestRollbackPassword;
        // Failed attempts record the length of their pause here instead of waiting. ask relies on
        // rollbackPasswordDialog giving the same dialog again.
        shared::rollbackPasswordDialog(t.ctx).setFailurePause([this](int ms) { pauses.append(ms); });
    }

    // Shows the dialog; act runs inside its modal loop and must dismiss it.
    bool ask(const std::function<void(shared::RollbackPasswordDialog&)>& act)
    {
        shared::RollbackPasswordDialog& d = shared::rollbackPasswordDialog(t.ctx);
        // Queued before the blocking call below, so it fires once the modal loop runs. Capturing
        // act by reference works because ask does not return until the dialog is dismissed; an act
        // that leaves it open would hang the test.
        QTimer::singleShot(0, &d, [&d, &act] { act(d); });
        return shared::askRollbackPassword(t.ctx, nullptr);
    }
    static void type(shared::RollbackPasswordDialog& d, const QString& text)
    {
        auto* box = find<QLineEdit>(d, u"txtPassword"_s);
        EXPECT_TRUE(box->text().isEmpty()) << "the box is empty on every showing";
        box->setText(text);
    }
    // Reads the log texts in the order they were written, from the database of the session's
    // client.
    QStringList logLines()
    {
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT prostxt FROM "_s + t.session.clientDatabase() + u".pross_log ORDER BY inx"_s, {},
                           rs);
        QStringList out;
        for (int i = 0; i < rs.RecordCount(); ++i)
            out << rs.row(i).value(0).toString();
        return out;
    }

    test::TestDatabase t;
    QList<int> pauses;
};

TEST_F(RollbackPasswordTest, OnlyTheWholeSecretInItsOwnCaseOpens)
{
    // A wrong case, then the right text with Enter.
    const bool opened = ask([](shared::RollbackPasswordDialog& d) {
        type(d, test::kTestRollbackPassword.toLower());
        find<QPushButton>(d, u"cmdOK"_s)->click();
        auto* box = find<QLineEdit>(d, u"txtPassword"_s);
        EXPECT_EQ(box->selectedText(), test::kTestRollbackPassword.toLower())
            << "the wrong text is selected for typing over";
        box->setText(test::kTestRollbackPassword);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(t.messages.texts(), QStringList{u"암호가 잘못되었습니다. 다시 시도하십시오"_s});
    // One failed attempt gives one pause of 1000 ms; the success that follows adds none.
    EXPECT_EQ(pauses, QList<int>{1000});
    // One line per attempt, never the typed text.
    EXPECT_EQ(logLines(), (QStringList{u"롤백권한 확인 실패"_s, u"롤백권한 확인 성공"_s}));

    // Cancel after a success: no success carries over; Esc cancels as well.
    EXPECT_FALSE(ask([](shared::RollbackPasswordDialog& d) {
        // The correct secret is typed but not confirmed, so a true result could only come from the
        // earlier success or from checking on cancel.
        type(d, test::kTestRollbackPassword);
        find<QPushButton>(d, u"cmdCancel"_s)->click();
    }));
    EXPECT_FALSE(ask([](shared::RollbackPasswordDialog& d) {
        type(d, u"x"_s);
        QTest::keyClick(find<QLineEdit>(d, u"txtPassword"_s), Qt::Key_Escape);
    }));
    EXPECT_EQ(logLines().size(), 2) << "a cancel tries nothing";
}

TEST_F(RollbackPasswordTest, AnEmptySettingNeverMatches)
{
    // With both the setting and the typed text empty, a plain comparison would match; the attempt
    // must fail and be logged as a failure.
    t.install.rollbackPassword.clear();
    EXPECT_FALSE(ask([](shared::RollbackPasswordDialog& d) {
        type(d, QString());
        find<QPushButton>(d, u"cmdOK"_s)->click();
        // The refused attempt leaves the dialog open, so it has to be cancelled for ask to return.
        find<QPushButton>(d, u"cmdCancel"_s)->click();
    }));
    EXPECT_EQ(t.messages.texts(), QStringList{u"암호가 잘못되었습니다. 다시 시도하십시오"_s});
    EXPECT_EQ(logLines(), QStringList{u"롤백권한 확인 실패"_s});
}

} // namespace
