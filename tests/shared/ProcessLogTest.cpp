/*
 * Checks what WriteProcessLog stores in the client database's pross_log table and how it answers
 * when it can't write. Each test gets its own client database, writes through the function and
 * reads the rows back with readLog. Two kinds of failure are kept apart: an unusable client number
 * comes back as an error without any SQL, while a failing insert ends the program through the
 * failure path.
 */
#include "shared/ProcessLog.h"

#include "platform/ProgramEnd.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using velto::core::Recordset;
using velto::shared::WriteProcessLog;
using velto::test::TestDatabase;

namespace {

class ProcessLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.createClientDatabase();
        clientDb = t.session.clientDatabase();
    }

    // The pinned timestamp belongs to the connection, so it is put back to the running clock after
    // each test.
    void TearDown() override { t.runScript(u"SET timestamp = DEFAULT"_s); }

    // Uses the name saved in SetUp rather than the session, so it doesn't depend on a client
    // number that a test has changed. Ordering by inx lets rows be compared in the order they were
    // written.
    Recordset readLog()
    {
        Recordset rs;
        t.db.OpenRecordset(u"SELECT regdate, prosnum, prostxt FROM "_s + clientDb + u".pross_log ORDER BY inx"_s, {},
                           rs);
        return rs;
    }

    TestDatabase t;
    QString clientDb;
};

TEST_F(ProcessLogTest, EveryKindIsStoredWithTheServerClock)
{
    // The server's clock, not the PC's: pin it and every row carries it.
    t.runScript(u"SET timestamp = 1700000000"_s);
    const QList<int> kinds = {
        velto::shared::LogSystem,           velto::shared::LogMember,      velto::shared::LogKftcFile,
        velto::shared::LogCollectionResult, velto::shared::LogLedger,      velto::shared::LogBulkChangeAnswer,
        velto::shared::LogCardMember,       velto::shared::LogCardPayment, velto::shared::LogVirtualAccount};
    // Pins the numeric values, because they are what prosnum holds; renumbering a kind would
    // change the meaning of rows already stored.
    EXPECT_EQ(kinds, (QList<int>{0, 3, 5, 7, 8, 10, 11, 12, 20}));
    for (int kind : kinds)
        EXPECT_TRUE(WriteProcessLog(t.db, u"종류 %1"_s.arg(kind), kind).ok());

    Recordset rs = readLog();
    // A fatal check, since the loop below steps through the rows and the kinds together.
    ASSERT_EQ(rs.RecordCount(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i, rs.MoveNext()) {
        EXPECT_EQ(rs.number(u"prosnum"_s), kinds[i]);
        EXPECT_EQ(rs.text(u"prostxt"_s), u"종류 %1"_s.arg(kinds[i]));
        EXPECT_EQ(rs.number(u"regdate"_s), 1700000000) << "two rows of one second share their time";
    }
    EXPECT_TRUE(t.messages.entries().isEmpty());
}

TEST_F(ProcessLogTest, ApostrophesAreStoredAsCaretsAndNothingElseChanges)
{
    const QString text = u"회원삭제 'O\\Brien' ; -- \"x\" ^ 100%"_s;
    ASSERT_TRUE(WriteProcessLog(t.db, text, velto::shared::LogMember).ok());
    Recordset rs = readLog();
    ASSERT_EQ(rs.RecordCount(), 1);
    // Both apostrophes become carets and the caret already in the text stays, so a stored caret
    // doesn't tell which it was. The backslash, quotes, semicolon and percent sign arrive
    // unchanged.
    EXPECT_EQ(rs.text(u"prostxt"_s), u"회원삭제 ^O\\Brien^ ; -- \"x\" ^ 100%"_s);
}

TEST_F(ProcessLogTest, BeforeSignInNothingIsWritten)
{
    // Before sign-in, or with a client number that is not ours, no statement
    // runs: the failure is answered instead.
    const QString own = t.session.ClientNumber;
    // An empty number, digits followed by a letter, and SQL text: each must be turned down before
    // it can become part of a database name.
    for (const QString& unusable : {QString(), u"12a"_s, u"1 OR 1"_s}) {
        t.session.ClientNumber = unusable;
        const qlonglong before = t.statementsSent();
        const velto::core::Result<void> written = WriteProcessLog(t.db, u"로그인 전"_s, velto::shared::LogSystem);
        EXPECT_EQ(t.statementsSent(), before) << unusable.toStdString();
        EXPECT_FALSE(written.ok());
        EXPECT_EQ(written.error(), u"고객 데이터베이스가 정해지지 않았습니다."_s);
    }
    t.session.ClientNumber = own;
    EXPECT_EQ(readLog().RecordCount(), 0);
    EXPECT_TRUE(t.messages.entries().isEmpty());
}

TEST_F(ProcessLogTest, AFailingInsertTakesTheFailurePathOnce)
{
    // With the table gone the client number is still valid, so the call passes the earlier check
    // and fails at the insert itself.
    t.runScript(u"DROP TABLE "_s + clientDb + u".pross_log"_s);
    EXPECT_PROGRAM_ENDS((void)WriteProcessLog(t.db, u"기록"_s, velto::shared::LogLedger));
    // One box: the failure path's own log write fails quietly and does not come back round.
    ASSERT_EQ(t.messages.entries().size(), 1);
    EXPECT_TRUE(t.messages.lastText().contains(u"- 오류 정보 : ["_s));
    // The failed statement leaves the connection open.
    EXPECT_TRUE(t.db.IsOpen());
}

} // namespace
