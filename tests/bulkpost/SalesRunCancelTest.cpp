#include "platform/EventTurns.h"
#include "platform/StepMarker.h"
#include "core/Database.h"
#include "core/JsonBatch.h"
#include "shared/ScriptCalls.h"
#include "support/KillableServer.h"
#include "support/Peers.h"
#include "support/TestEnvironment.h"
#include "BulkFixture.h"
#include "ledger/BulkCollectionRuns.h"
#include "ledger/RunCancel.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::ledger;
using test::BulkFixture;

namespace {

class SalesRunCancelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.member({.inx = 1});
        f.member({.inx = 2});
        f.member({.inx = 3, .branch = 1});
        f.member({.inx = 4, .branch = 1, .agency = 11});
        f.member({.inx = 5, .branch = 2});
        f.member({.inx = 6, .agency = 12}); // an agency directly under the head office
    }
    // Rows of run 7 as member:code; a row whose code is (or was, parked) normal has its sale posted.
    void seed(const QList<std::pair<qlonglong, QString>>& rows)
    {
        f.t.runScript(u"DELETE FROM "_s + f.client + u".payadd"_s);
        f.t.runScript(u"DELETE FROM "_s + f.client + u".pay_pross"_s);
        // What a held case recorded of its call goes with its rows.
        shared::ensureScriptCallRecords(f.t.db);
        f.t.runScript(u"DELETE FROM "_s + f.client + u".script_call"_s);
        for (const auto& [member, code] : rows) {
            f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                                  + u".payadd (add_runkey, create_date, add_usrnum, add_monthdefault, add_err, "
                                    u"add_errcode) VALUES (7, '26-04-25', ?, 10000, '', ?)"_s,
                              {member, code});
            const QString own = code.startsWith(u'3') ? code.mid(1) : code;
            if (own != u"1"_s)
                f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                                      + u".pay_pross (userlink_inx, paystat, input_pay, signdate, addkey, addmuskey) "
                                        u"VALUES (?, '0', 10000, '26-04-25', LAST_INSERT_ID(), 7)"_s,
                                  {member});
        }
    }
    QString state()
    {
        return f.list(u"SELECT CONCAT(a.add_usrnum, ':', a.add_errcode, IF(p.pay_inx IS NULL, '', '+')) FROM "
                      u"@C.payadd a LEFT JOIN @C.pay_pross p ON p.addkey = a.payadd_inx AND p.addmuskey = 7 "
                      u"ORDER BY a.add_usrnum"_s);
    }

    BulkFixture f;
};

TEST_F(SalesRunCancelTest, CancelTable)
{
    struct Case
    {
        const char* name;
        QList<std::pair<qlonglong, QString>> rows;
        int branch = 0;
        int agency = 0;
        QStringList peer;
        CancelOutcome outcome = CancelOutcome::Done;
        QString after;
        bool unreachable = false; // nothing listens at the script's address
    };
    const std::vector<Case> cases{
        {"all normal", {{1, u"0"_s}, {2, u"0"_s}}, 0, 0, {}, CancelOutcome::Done, u""_s},
        {"normal and failed: the run goes", {{1, u"0"_s}, {2, u"1"_s}}, 0, 0, {}, CancelOutcome::Done, u""_s},
        {"all failed", {{1, u"1"_s}, {2, u"1"_s}}, 0, 0, {}, CancelOutcome::Done, u""_s},
        {"the server keeps some",
         {{1, u"0"_s}, {2, u"0"_s}, {3, u"1"_s}},
         0,
         0,
         {u"--vlx31-keep"_s, u"1"_s},
         CancelOutcome::Done,
         u"1:2+,3:1"_s},
        {"a branch login cancels its own members only",
         {{1, u"0"_s}, {3, u"0"_s}, {4, u"1"_s}, {5, u"2"_s}},
         1,
         0,
         {},
         CancelOutcome::Done,
         u"1:0+,4:1,5:2+"_s},
        {"an agency login", {{3, u"0"_s}, {4, u"0"_s}}, 1, 11, {}, CancelOutcome::Done, u"3:0+"_s},
        {"an agency directly under the head office",
         {{1, u"0"_s}, {6, u"0"_s}},
         0,
         12,
         {},
         CancelOutcome::Done,
         u"1:0+"_s},
        {"unreachable script",
         {{1, u"2"_s}, {2, u"0"_s}, {3, u"0"_s}},
         1,
         0,
         {},
         CancelOutcome::ScriptFailed,
         u"1:2+,2:0+,3:0+"_s,
         true},
        {"a script that hangs up without an answer holds the branch's rows",
         {{1, u"2"_s}, {2, u"0"_s}, {3, u"0"_s}},
         1,
         0,
         {u"--answer"_s, u"updatevlx31.php=silent"_s},
         CancelOutcome::Unknown,
         u"1:32+,2:30+,3:40+"_s},
        {"the answer dropped after the work: held",
         {{1, u"0"_s}, {2, u"0"_s}, {3, u"1"_s}},
         0,
         0,
         {u"--vlx31-keep"_s, u"1"_s, u"--drop-after"_s, u"3"_s},
         CancelOutcome::Unknown,
         u"1:42+,2:40+,3:1"_s},
        {"stray parked rows come back first", {{1, u"30"_s}, {2, u"31"_s}}, 0, 0, {}, CancelOutcome::Done, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<test::Peer> peer = test::Peer::startHttp(c.peer);
        ASSERT_TRUE(peer);
        f.t.install.webBase =
            c.unreachable ? u"http://127.0.0.1:"_s + QString::number(test::unusedPort()) : peer->baseUrl();
        f.t.session.BranchIndex = c.branch;
        f.t.session.AgencyIndex = c.agency;
        seed(c.rows);
        QStringList steps;
        EXPECT_EQ(cancelRun(
                      f.t.db, {7, u"26-04-25"_s}, [&](const QString& s) { steps << s; }, salesRuns()),
                  c.outcome);
        EXPECT_EQ(state(), c.after);
        if (!c.unreachable) {
            EXPECT_TRUE(peer->requests().value(0).startsWith(u"/dornkelt/cs_load/updatevlx31.php?loginuserid=kelt%5F"_s
                                                             + f.t.session.ClientNumber + u"&tablekey=7&"_s));
        }
        if (c.outcome == CancelOutcome::Done) {
            EXPECT_EQ(steps, (QStringList{u"매출내역 정리중.."_s, u"매출취소불가능 정리중.."_s,
                                          u"매출취소불가능 정리완료.. 취소처리중"_s, u"매출취소 완료"_s}));
        }
    }
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM @C.pross_log WHERE prosnum = 8 AND prostxt = '26-04-25 일괄매출 취소'"_s),
              8);
}

// A run of more rows coded 2 than one statement of the driver takes markers
// gets them all back when the call of the script reaches nobody.
TEST_F(SalesRunCancelTest, AnUnreachedScriptRecodesARunOfAnySize)
{
    constexpr int kRows = 40000;
    QList<core::SqlValues> rows;
    for (int i = 0; i < kRows; ++i)
        rows.append({qlonglong(i % 2 + 1), QString(i % 8 == 0 ? u"0"_s : u"2"_s)});
    core::ExecuteJsonBatch(f.t.db,
                           u"INSERT INTO "_s + f.client
                               + u".payadd (add_runkey, create_date, add_usrnum, add_monthdefault, add_err, "
                                 u"add_errcode) VALUES "_s,
                           u"(7, '26-04-25', ?, 10000, '', ?)"_s, rows);
    f.t.install.webBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
    EXPECT_EQ(cancelRun(f.t.db, {7, u"26-04-25"_s}, {}, salesRuns()), CancelOutcome::ScriptFailed);
    EXPECT_EQ(f.list(u"SELECT CONCAT(add_errcode, ':', COUNT(*)) FROM @C.payadd GROUP BY add_errcode "
                     u"ORDER BY add_errcode"_s),
              u"0:5000,2:35000"_s);
    EXPECT_TRUE(f.t.messages.entries().isEmpty()) << f.t.messages.texts().join(u"|"_s).toStdString();
}

// Opening the runs screen repairs parked rows run by run under the run's lock:
// the rows of a run another PC is cancelling (a branch login's, whose other
// branches' rows are parked) and of a run held after an unanswered script stay.
TEST_F(SalesRunCancelTest, ParkedRowsAreRepairedOnlyWhereNoCancelHoldsThem)
{
    seed({{3, u"0"_s}, {5, u"30"_s}});
    const auto park = [&](qlonglong run, qlonglong member, const QString& code) {
        f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                              + u".payadd (add_runkey, create_date, add_usrnum, add_monthdefault, add_err, "
                                u"add_errcode) VALUES (?, '26-04-25', ?, 10000, '', ?)"_s,
                          {run, member, code});
    };
    park(8, 1, u"31"_s); // left by a cancel that broke off
    park(9, 3, u"40"_s); // held: the script's answer never came
    park(9, 5, u"30"_s);
    const QString codes = u"SELECT CONCAT(add_runkey, ':', add_usrnum, ':', add_errcode) FROM @C.payadd "
                          u"ORDER BY add_runkey, add_usrnum"_s;
    {
        test::TestDatabase other;
        const core::NamedLock cancelling(other.db,
                                         core::NamedLock::forTable(f.t.session.ClientNumber, u"payadd"_s) + u".7"_s);
        ASSERT_TRUE(cancelling.acquired());
        restoreParkedRows(f.t.db, salesRuns());
        EXPECT_EQ(f.list(codes), u"7:3:0,7:5:30,8:1:1,9:3:40,9:5:30"_s);
    }
    // The other PC is done (here without having finished): the run's rows come back.
    restoreParkedRows(f.t.db, salesRuns());
    EXPECT_EQ(f.list(codes), u"7:3:0,7:5:0,8:1:1,9:3:40,9:5:30"_s);
}

// The sales-runs screen repairs parked rows when it opens; opened while a
// cancel of the run waits for its script, it would find the run's lock held by
// its own connection. The lock is not granted again, so the rows the cancel
// set aside stay as they are until the cancel is over.
TEST_F(SalesRunCancelTest, ACancelsOwnConnectionRepairsNothingWhileTheCancelRuns)
{
    seed({{3, u"0"_s}, {5, u"30"_s}});
    const QString codes = u"SELECT CONCAT(add_runkey, ':', add_usrnum, ':', add_errcode) FROM @C.payadd "
                          u"ORDER BY add_runkey, add_usrnum"_s;
    {
        const platform::StepMarker cancel(f.t.ctx.messages());
        const core::NamedLock cancelling(f.t.db,
                                         core::NamedLock::forTable(f.t.session.ClientNumber, u"payadd"_s) + u".7"_s);
        ASSERT_TRUE(cancelling.acquired());
        restoreParkedRows(f.t.db, salesRuns());
        EXPECT_EQ(f.list(codes), u"7:3:0,7:5:30"_s) << "on the cancel's own connection";
        bool ran = false;
        QTimer::singleShot(0, [&] {
            restoreParkedRows(f.t.db, salesRuns());
            ran = true;
        });
        for (int i = 0; i < 50 && !ran; ++i)
            platform::eventturns::take();
        ASSERT_TRUE(ran);
        EXPECT_EQ(f.list(codes), u"7:3:0,7:5:30"_s) << "from inside the cancel's wait";
    }
    restoreParkedRows(f.t.db, salesRuns());
    EXPECT_EQ(f.list(codes), u"7:3:0,7:5:0"_s);
}

// A branch login's cancel whose program ends while the script works: the run
// stays held. Opening the screen leaves the other branches' parked rows as they
// are, and the cancel started again calls the script no more.
TEST_F(SalesRunCancelTest, ACancelThatEndedDuringItsScriptHoldsTheRun)
{
    seed({{1, u"0"_s}, {3, u"0"_s}});
    f.t.session.BranchIndex = 1;
    {
        const std::unique_ptr<test::Peer> peer = test::Peer::startHttp();
        ASSERT_TRUE(peer);
        f.t.install.webBase = peer->baseUrl();
        test::loseConnectionBefore(f.t, [](const QString& sql) { return sql.startsWith(u"DELETE pp FROM"_s); });
        EXPECT_PROGRAM_ENDS(cancelRun(f.t.db, {7, u"26-04-25"_s}, {}, salesRuns()));
        f.t.db.setStatementObserver({});
        EXPECT_EQ(peer->requests().size(), 1);
    }
    restoreParkedRows(f.t.db, salesRuns());
    EXPECT_EQ(state(), u"1:30+,3:0+"_s);

    const std::unique_ptr<test::Peer> peer = test::Peer::startHttp();
    ASSERT_TRUE(peer);
    f.t.install.webBase = peer->baseUrl();
    EXPECT_EQ(cancelRun(f.t.db, {7, u"26-04-25"_s}, {}, salesRuns()), CancelOutcome::Unknown);
    EXPECT_TRUE(peer->requests().isEmpty()) << "the script is not called a second time";
    EXPECT_EQ(state(), u"1:30+,3:0+"_s);
}

// A run whose posting call is recorded without an answer (the program ended
// while the server posted it) may be posted or may still be posting: its
// cancel holds it like its own unanswered call, and calls nothing.
TEST_F(SalesRunCancelTest, ARunWhosePostingHasAnUnknownOutcomeIsNotCancelled)
{
    seed({{1, u"0"_s}, {2, u"1"_s}});
    {
        core::Transaction unit(f.t.db);
        ASSERT_TRUE(shared::recordScriptCall(f.t.db, salesRuns().postingScript, 7));
        unit.commit();
    }
    const std::unique_ptr<test::Peer> peer = test::Peer::startHttp();
    ASSERT_TRUE(peer);
    f.t.install.webBase = peer->baseUrl();
    EXPECT_EQ(cancelRun(f.t.db, {7, u"26-04-25"_s}, {}, salesRuns()), CancelOutcome::Unknown);
    EXPECT_TRUE(peer->requests().isEmpty());
    EXPECT_EQ(state(), u"1:0+,2:1"_s);
}

TEST_F(SalesRunCancelTest, ListsAndDeletesRunsWithoutSales)
{
    seed({{1, u"31"_s}, {2, u"1"_s}});
    restoreParkedRows(f.t.db, salesRuns());
    EXPECT_EQ(state(), u"1:1,2:1"_s);
    core::Recordset rs;
    loadRuns(f.t.db, {QDate(2026, 4, 1), QDate(2026, 4, 30)}, rs, salesRuns());
    QStringList titles;
    for (const core::GridColumn& c : runColumns(salesRuns()))
        titles << c.title;
    EXPECT_EQ(titles.join(u'|'), u"번호|매출일자|정상매출|불능매출|일괄매출액|회원수|의뢰건수|정상건수|불능건수"_s);
    EXPECT_EQ(core::gridTexts(rs, runColumns(salesRuns())).value(0).join(u'|'),
              u"7|26-04-25|0|20,000|20,000|2|2|0|2"_s);
    EXPECT_TRUE(runHasNothingCollected(f.t.db, 7, salesRuns()));
    EXPECT_EQ(deleteRunRecord(f.t.db, 7, salesRuns()), 2);
    EXPECT_EQ(state(), u""_s);
}

} // namespace
