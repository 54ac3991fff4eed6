#include "ledger/BulkCollectionRuns.h"

#include "core/Database.h"
#include "support/KillableServer.h"
#include "support/Peers.h"
#include "support/TestEnvironment.h"
#include "RunSeed.h"
#include "ledger/RunCancel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::ledger;

namespace {

using Codes = QMap<int64_t, QString>;

class BulkCollectionRunsTest : public ::testing::Test
{
protected:
    QList<QStringList> runs(const RunRange& range = {QDate(2026, 5, 1), QDate(2026, 5, 31)})
    {
        core::Recordset rs;
        loadRuns(t.db, range, rs);
        return core::gridTexts(rs, runColumns());
    }
    QList<QStringList> detail(int64_t run, RunResultFilter filter = RunResultFilter::All)
    {
        core::Recordset rs;
        loadRunDetail(t.db, run, filter, rs);
        return core::gridTexts(rs, runDetailColumns());
    }

    test::TestDatabase t;
    test::RunSeed seed{t};
};

// Sums and counts per run follow the login: the head office sees every row,
// a branch its branch's members (its agencies' included), an agency its own.
TEST_F(BulkCollectionRunsTest, RunListSumsAndCountsFollowTheLogin)
{
    seed.row(7, 1, u"0"_s, 10000);
    seed.row(7, 3, u"2"_s, 20000);
    seed.row(7, 4, u"1"_s, 30000);
    seed.row(7, 5, u"0"_s, 40000);
    seed.row(8, 1, u"1"_s, 5000, u"26-05-31"_s);
    struct Case
    {
        int branch, agency;
        QList<QStringList> rows;
    };
    const Case cases[] = {
        {0,
         0,
         {{u"8"_s, u"26-05-31"_s, u"0"_s, u"5,000"_s, u"5,000"_s, u"1"_s, u"1"_s, u"0"_s, u"1"_s},
          {u"7"_s, u"26-05-20"_s, u"70,000"_s, u"30,000"_s, u"100,000"_s, u"4"_s, u"4"_s, u"3"_s, u"1"_s}}},
        {1, 0, {{u"7"_s, u"26-05-20"_s, u"20,000"_s, u"30,000"_s, u"50,000"_s, u"2"_s, u"2"_s, u"1"_s, u"1"_s}}},
        {1, 11, {{u"7"_s, u"26-05-20"_s, u"0"_s, u"30,000"_s, u"30,000"_s, u"1"_s, u"1"_s, u"0"_s, u"1"_s}}},
    };
    for (const Case& c : cases) {
        seed.login(c.branch, c.agency);
        EXPECT_EQ(runs(), c.rows) << "branch " << c.branch << " agency " << c.agency;
    }
}

TEST_F(BulkCollectionRunsTest, DateRangeEndsAreInclusiveAndTheDefaultCoversFourMonths)
{
    seed.row(1, 1, u"0"_s, 1000, u"26-04-30"_s);
    seed.row(2, 1, u"0"_s, 1000, u"26-05-01"_s);
    seed.row(3, 1, u"0"_s, 1000, u"26-05-31"_s);
    seed.row(4, 1, u"0"_s, 1000, u"26-06-01"_s);
    QStringList keys;
    for (const QStringList& r : runs())
        keys.append(r[0]);
    EXPECT_EQ(keys, (QStringList{u"3"_s, u"2"_s}));

    const RunRange range = defaultRunRange(QDate(2026, 5, 17));
    EXPECT_EQ(range.from, QDate(2026, 2, 1));
    EXPECT_EQ(range.to, QDate(2026, 5, 31));
    EXPECT_EQ(defaultRunRange(QDate(2026, 1, 31)).from, QDate(2025, 10, 1));
}

TEST_F(BulkCollectionRunsTest, DetailFollowsTheFilterAndTheLoginAndTheDeleteRuleItsScope)
{
    seed.row(7, 1, u"0"_s, 10000);
    seed.row(7, 3, u"2"_s, 20000);
    seed.row(7, 4, u"1"_s, 30000);
    seed.row(7, 99, u"1"_s, 7000); // a member that no longer exists
    const QList<QStringList> all = detail(7);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0], (QStringList{u"26-05-20"_s, u"99"_s, u""_s, u""_s, u""_s, u"7,000"_s, u"0"_s, u"7,000"_s,
                                   u"잔액부족"_s}));
    EXPECT_EQ(all[1], (QStringList{u"26-05-20"_s, u"4"_s, u"X-4"_s, u"회원4"_s, u"이름4"_s, u"30,000"_s, u"0"_s,
                                   u"30,000"_s, u"잔액부족"_s}));
    EXPECT_EQ(all[3][6], u"10,000"_s);
    EXPECT_EQ(detail(7, RunResultFilter::Collected).size(), 2);
    EXPECT_EQ(detail(7, RunResultFilter::Failed).size(), 2);
    EXPECT_FALSE(runHasNothingCollected(t.db, 7));

    // The agency sees only its member's failed row, but the delete button is
    // decided on the whole run: others' rows of it were collected.
    seed.login(1, 11);
    EXPECT_EQ(detail(7).size(), 1);
    EXPECT_FALSE(runHasNothingCollected(t.db, 7));
    seed.login(1, 0);
    EXPECT_FALSE(runHasNothingCollected(t.db, 7));

    // A run of failed rows only: a delete removes the login's own rows and no other.
    seed.row(9, 4, u"1"_s, 30000);
    seed.row(9, 1, u"1"_s, 10000);
    seed.login(1, 11);
    EXPECT_TRUE(runHasNothingCollected(t.db, 9));
    EXPECT_EQ(deleteRunRecord(t.db, 9), 1);
    EXPECT_EQ(seed.codes(9), (Codes{{1, u"1"_s}}));
}

// One cancel per case: the login, the script's behaviour and the rows before
// give the codes left, the postings left and the members' receivables.
TEST_F(BulkCollectionRunsTest, CancelTable)
{
    struct Case
    {
        const char* name;
        int branch, agency;
        QStringList peer;
        Codes before;
        CancelOutcome outcome;
        Codes after;
        QList<int64_t> postingsLeft; // members whose collection of the run stays
        QList<int64_t> owing;        // members owing 10,000 again
    };
    const Case cases[] = {
        {"head office, the script keeps member 2",
         0,
         0,
         {u"--vlx32-keep=2"_s},
         {{1, u"0"_s}, {2, u"2"_s}, {3, u"1"_s}, {5, u"0"_s}},
         CancelOutcome::Done,
         {{2, u"2"_s}, {3, u"1"_s}},
         {2},
         {1, 3, 4, 5}},
        {"branch with two branches' rows",
         1,
         0,
         {},
         {{1, u"0"_s}, {3, u"0"_s}, {4, u"2"_s}, {5, u"0"_s}, {99, u"0"_s}},
         CancelOutcome::Done,
         {{1, u"0"_s}, {5, u"0"_s}, {99, u"0"_s}},
         {1, 5, 99},
         {2, 3, 4}},
        {"agency",
         1,
         11,
         {u"--vlx32=empty"_s},
         {{3, u"0"_s}, {4, u"0"_s}},
         CancelOutcome::Done,
         {{3, u"0"_s}},
         {3},
         {1, 2, 4, 5}},
        {"all-failed remainder goes",
         0,
         0,
         {},
         {{1, u"0"_s}, {3, u"1"_s}},
         CancelOutcome::Done,
         {},
         {},
         {1, 2, 3, 4, 5}},
        {"status 500: nothing deleted, the branch's rows held, the others' set aside",
         1,
         0,
         {u"--vlx32=status500"_s},
         {{1, u"0"_s}, {3, u"2"_s}, {4, u"0"_s}},
         CancelOutcome::Unknown,
         {{1, u"30"_s}, {3, u"40"_s}, {4, u"40"_s}},
         {1, 3, 4},
         {2, 5}},
        {"no answer at all: held",
         0,
         0,
         {u"--vlx32=silent"_s},
         {{1, u"2"_s}},
         CancelOutcome::Unknown,
         {{1, u"40"_s}},
         {1},
         {2, 3, 4, 5}},
        {"rows stranded by a broken cancel are repaired first",
         0,
         0,
         {u"--vlx32-keep=3"_s},
         {{1, u"30"_s}, {2, u"31"_s}, {3, u"0"_s}},
         CancelOutcome::Done,
         {{2, u"1"_s}, {3, u"2"_s}},
         {3},
         {1, 2, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestDatabase td;
        test::RunSeed s{td};
        for (auto it = c.before.cbegin(); it != c.before.cend(); ++it)
            s.row(9, it.key(), it.value());
        const auto peer = test::Peer::startHttp(c.peer);
        td.install.webBase = peer->baseUrl();
        s.login(c.branch, c.agency);
        QStringList steps;
        EXPECT_EQ(cancelRun(td.db, {9, u"26-05-20"_s}, [&](const QString& step) { steps.append(step); }), c.outcome);
        EXPECT_EQ(s.codes(9), c.after);
        for (const int64_t m : {1, 2, 3, 4, 5}) {
            EXPECT_EQ(s.postings(9, m), c.postingsLeft.contains(m) ? 1 : 0) << "member " << m;
            EXPECT_EQ(s.receivable(m), c.owing.contains(m) ? 10000 : 0) << "member " << m;
            EXPECT_EQ(s.collections(m), c.owing.contains(m) ? 0 : 10000) << "member " << m;
        }
        ASSERT_EQ(peer->requests().size(), 1);
        EXPECT_EQ(peer->requests()[0].section(u"&real="_s, 0, 0).toStdString(),
                  QString(u"/dornkelt/cs_load/updatevlx32.php?loginuserid=kelt%5F"_s + td.session.ClientNumber
                          + u"&tablekey=9"_s)
                      .toStdString());
        const bool done = c.outcome == CancelOutcome::Done;
        EXPECT_EQ(s.logLines(u"26-05-20 일괄수금 취소"_s), done ? 1 : 0);
        EXPECT_EQ(s.logLines(u"26-05-20 일괄수금 취소 실패 : 서버 응답 없음"_s),
                  c.outcome == CancelOutcome::ScriptFailed ? 1 : 0);
        EXPECT_EQ(s.logLines(u"26-05-20 일괄수금 취소 확인 필요 : 서버 처리 결과 미확인"_s),
                  c.outcome == CancelOutcome::Unknown ? 1 : 0);
        EXPECT_EQ(steps.size(), done ? 3 : 2);
    }
}

// The script corrects the totals and then stays silent past the time-out: what
// it did is unknown. The run stays held, and a retry calls the script no more,
// so no member's totals are corrected twice.
TEST_F(BulkCollectionRunsTest, AnUnansweredScriptHoldsTheRunAndARetryCallsItNoMore)
{
    const Codes before{{1, u"0"_s}, {3, u"0"_s}, {4, u"2"_s}, {5, u"0"_s}};
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        seed.row(9, it.key(), it.value());
    seed.login(1, 0);
    {
        const auto peer = test::Peer::startHttp({u"--vlx32=late"_s, u"--vlx32-late=4"_s});
        t.install.webBase = peer->baseUrl();
        EXPECT_EQ(cancelRun(t.db, {9, u"26-05-20"_s, 1000}), CancelOutcome::Unknown);
        EXPECT_EQ(peer->requests().size(), 1);
    }
    const Codes held{{1, u"30"_s}, {3, u"40"_s}, {4, u"40"_s}, {5, u"30"_s}};
    EXPECT_EQ(seed.codes(9), held);
    EXPECT_EQ(seed.logLines(u"26-05-20 일괄수금 취소 확인 필요 : 서버 처리 결과 미확인"_s), 1);
    EXPECT_EQ(seed.logLines(u"26-05-20 일괄수금 취소 실패 : 서버 응답 없음"_s), 0);

    const auto peer = test::Peer::startHttp();
    t.install.webBase = peer->baseUrl();
    EXPECT_EQ(cancelRun(t.db, {9, u"26-05-20"_s}), CancelOutcome::Unknown);
    EXPECT_TRUE(peer->requests().isEmpty()) << "the script is not called a second time";
    EXPECT_EQ(seed.codes(9), held);
    for (const int64_t m : {1, 3, 4, 5}) {
        EXPECT_EQ(seed.postings(9, m), 1) << "member " << m;
        // The script took members 3 and 4's collections back out of their totals, once.
        EXPECT_EQ(seed.receivable(m), m == 3 || m == 4 ? 10000 : 0) << "member " << m;
    }
}

// Each outcome of the script's call, then the user's second press. First the
// fault of the report: the script corrects the totals and the connection
// drops in the middle of its answer. The call went out and no whole answer
// came back, so the run is held and the second press calls nothing: each
// member's receivable is corrected once (0 to 10,000), never twice. A call
// that reached nobody puts the rows back, and the second press cancels the
// run with one call. A complete answer is not examined: the cancel goes on.
TEST_F(BulkCollectionRunsTest, EachOutcomeOfTheScriptAndTheSecondPress)
{
    struct Case
    {
        const char* name;
        QStringList peer; // empty: nothing listens at the script's address
        CancelOutcome first;
        Codes held;
        qlonglong owedAfterFirst; // members 1 and 2 each
        CancelOutcome second;
        qsizetype secondCalls;
        qlonglong owed;
    };
    const Codes back{{1, u"0"_s}, {2, u"2"_s}};
    const Codes gone{};
    const Codes heldRows{{1, u"40"_s}, {2, u"40"_s}};
    const QStringList dropped{u"--drop-after"_s, u"3"_s};
    const QStringList refused{u"--answer"_s, u"updatevlx32.php=오류"_s};
    using O = CancelOutcome;
    const Case cases[] = {
        {"the work done, the answer dropped", dropped, O::Unknown, heldRows, 10000, O::Unknown, 0, 10000},
        {"no answer", {u"--vlx32=silent"_s}, O::Unknown, heldRows, 0, O::Unknown, 0, 0},
        {"status 500", {u"--vlx32=status500"_s}, O::Unknown, heldRows, 0, O::Unknown, 0, 0},
        {"not reached", {}, O::ScriptFailed, back, 0, O::Done, 1, 10000},
        {"a complete error answer", refused, O::Done, gone, 0, O::Done, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestDatabase td;
        test::RunSeed s{td};
        s.row(9, 1, u"0"_s);
        s.row(9, 2, u"2"_s);
        std::unique_ptr<test::Peer> peer;
        if (c.peer.isEmpty()) {
            td.install.webBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
        } else {
            peer = test::Peer::startHttp(c.peer);
            td.install.webBase = peer->baseUrl();
        }
        EXPECT_EQ(cancelRun(td.db, {9, u"26-05-20"_s}), c.first);
        if (peer) {
            EXPECT_EQ(peer->requests().size(), 1);
        }
        EXPECT_EQ(s.codes(9), c.held);
        for (const int64_t m : {1, 2})
            EXPECT_EQ(s.receivable(m), c.owedAfterFirst) << "member " << m;

        // As on the screen: only a run that still has rows is listed to be cancelled.
        const auto second = test::Peer::startHttp();
        td.install.webBase = second->baseUrl();
        if (!s.codes(9).isEmpty()) {
            EXPECT_EQ(cancelRun(td.db, {9, u"26-05-20"_s}), c.second);
        }
        EXPECT_EQ(second->requests().size(), c.secondCalls);
        EXPECT_EQ(s.codes(9), c.second == CancelOutcome::Done ? gone : c.held);
        for (const int64_t m : {1, 2}) {
            EXPECT_EQ(s.receivable(m), c.owed) << "member " << m << ": corrected at most once";
            EXPECT_EQ(s.postings(9, m), c.second == CancelOutcome::Done ? 0 : 1) << "member " << m;
        }
    }
}

// A branch login's cancel whose script never answered holds the run: its own
// rows are held, the other branches' stay set aside. The list and the detail
// show every login the run as it was before the cancel.
TEST_F(BulkCollectionRunsTest, AHeldRunKeepsItsFigures)
{
    seed.row(9, 1, u"0"_s);
    seed.row(9, 2, u"1"_s);
    seed.row(9, 3, u"0"_s);
    seed.row(9, 4, u"2"_s);
    seed.row(9, 5, u"0"_s);
    struct View
    {
        int branch;
        QList<QStringList> runs;
        qsizetype collected, failed;
    };
    QList<View> before;
    for (const int branch : {0, 2}) {
        seed.login(branch, 0);
        before.append(
            {branch, runs(), detail(9, RunResultFilter::Collected).size(), detail(9, RunResultFilter::Failed).size()});
    }
    ASSERT_EQ(before[0].runs.value(0).value(2), u"40,000"_s);

    seed.login(1, 0);
    {
        const auto peer = test::Peer::startHttp({u"--vlx32=late"_s, u"--vlx32-late=4"_s});
        t.install.webBase = peer->baseUrl();
        ASSERT_EQ(cancelRun(t.db, {9, u"26-05-20"_s, 1000}), CancelOutcome::Unknown);
    }
    ASSERT_EQ(seed.codes(9), (Codes{{1, u"30"_s}, {2, u"31"_s}, {3, u"40"_s}, {4, u"40"_s}, {5, u"30"_s}}));
    for (const View& v : std::as_const(before)) {
        SCOPED_TRACE(v.branch);
        seed.login(v.branch, 0);
        EXPECT_EQ(runs(), v.runs);
        EXPECT_EQ(detail(9, RunResultFilter::Collected).size(), v.collected);
        EXPECT_EQ(detail(9, RunResultFilter::Failed).size(), v.failed);
        EXPECT_FALSE(runHasNothingCollected(t.db, 9));
    }
}

// The program ends while the script works (its connection, and the run's lock
// with it, are gone before the answer is recorded): the script took the
// collections back out of the totals. The cancel started again, on this PC or
// another, holds the run instead of calling the script a second time.
TEST_F(BulkCollectionRunsTest, ACancelThatEndedDuringItsScriptIsNotCalledAgain)
{
    seed.row(9, 1, u"0"_s);
    seed.row(9, 2, u"0"_s);
    {
        const auto peer = test::Peer::startHttp();
        t.install.webBase = peer->baseUrl();
        test::loseConnectionBefore(t, [](const QString& sql) { return sql.startsWith(u"DELETE pp FROM"_s); });
        EXPECT_PROGRAM_ENDS(cancelRun(t.db, {9, u"26-05-20"_s}));
        t.db.setStatementObserver({});
        EXPECT_EQ(peer->requests().size(), 1);
    }
    for (const int64_t m : {1, 2})
        ASSERT_EQ(seed.receivable(m), 10000) << "member " << m;

    const auto peer = test::Peer::startHttp();
    t.install.webBase = peer->baseUrl();
    EXPECT_EQ(cancelRun(t.db, {9, u"26-05-20"_s}), CancelOutcome::Unknown);
    EXPECT_TRUE(peer->requests().isEmpty()) << "the script is not called a second time";
    for (const int64_t m : {1, 2}) {
        EXPECT_EQ(seed.receivable(m), 10000) << "member " << m << ": corrected once";
        EXPECT_EQ(seed.postings(9, m), 1) << "member " << m;
    }
    EXPECT_EQ(seed.codes(9), (Codes{{1, u"0"_s}, {2, u"0"_s}}));
}

// A second PC cancelling the same run meanwhile: this one changes nothing.
TEST_F(BulkCollectionRunsTest, TwoCancelsOfOneRunAreSerialised)
{
    seed.row(9, 1, u"2"_s);
    test::TestDatabase other;
    other.session.ClientNumber = t.session.ClientNumber;
    const core::NamedLock held(other.db, core::NamedLock::forTable(t.session.ClientNumber, u"paymus"_s) + u".9"_s);
    ASSERT_TRUE(held.acquired());
    t.install.webBase = u"http://127.0.0.1:1"_s;
    EXPECT_EQ(cancelRun(t.db, {9, u"26-05-20"_s}), CancelOutcome::Busy);
    EXPECT_EQ(seed.codes(9), (Codes{{1, u"2"_s}}));
    // Another run is not held up.
    seed.row(10, 2, u"1"_s);
    const auto peer = test::Peer::startHttp();
    t.install.webBase = peer->baseUrl();
    EXPECT_EQ(cancelRun(t.db, {10, u"26-05-20"_s}), CancelOutcome::Done);
    EXPECT_TRUE(seed.codes(10).isEmpty());
}

} // namespace
