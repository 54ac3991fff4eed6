/*
 * Runs the bulk sales against a small HTTP server that plays the client's scripts. A run calls
 * updatevlx20.php to clean up, stages one payadd row per item with its findings, and then has
 * updatevlx30.php post the rows without findings. Both calls go to webBase, so a server has to be
 * listening and its address set before the run starts. The tests read the outcome, the staged
 * rows, the postings and the requests the server received, and one case after another breaks a
 * single call to see what a second run may do.
 */
#include "bulkpost/BulkSalesRun.h"

#include "shared/ScriptCalls.h"
#include "support/Peers.h"
#include "BulkFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkpost;
using test::BulkFixture;

namespace {

class BulkSalesRunTest : public ::testing::Test
{
protected:
    // The peer is kept in the fixture because its server must still answer when the run calls it,
    // and its requests are read afterwards.
    void startPeer(const QStringList& args = {})
    {
        m_peer = test::Peer::startHttp(args);
        ASSERT_TRUE(m_peer);
        f.t.install.webBase = m_peer->baseUrl();
    }
    BulkSalesResult run(const QString& payday = u"25"_s)
    {
        return BulkSalesRun(f.t.db, buildTargetFilter(f.t.session, {}), {QDate(2026, 4, 7), payday});
    }
    // The run's rows as "member:amount:item:findings:code", in staging order.
    QString rows(qlonglong key)
    {
        // An empty item_name or add_err still leaves its colons, so a row without findings reads
        // 3:20000:할부::0.
        return f.list(u"SELECT CONCAT_WS(':', add_usrnum, add_monthdefault, item_name, add_err, add_errcode) "
                      u"FROM @C.payadd WHERE add_runkey = ? ORDER BY payadd_inx"_s,
                      {key});
    }

    BulkFixture f;
    std::unique_ptr<test::Peer> m_peer;
};

TEST_F(BulkSalesRunTest, StagesChecksAndPostsEveryItemOfTheTargets)
{
    startPeer();
    f.member({.inx = 1}, {{u"회비"_s, 30000}, {u"교재"_s, 20000}});
    // Two items around the lower bound: 900 is refused and 1000 passes, so one member has a failed
    // and a normal row.
    f.member({.inx = 2}, {{u"소액"_s, 900}, {u"딱"_s, 1000}});
    // Only 300000 - 280000 = 20000 of the agreement is left, so the item of 50000 is cut to 20000.
    f.member({.inx = 3, .divide = u"3"_s, .agreement = 300000, .settled = 280000}, {{u"할부"_s, 50000}});
    // Nothing is left of this agreement. The amount becomes 0, which brings two findings: too
    // small, and fully paid.
    f.member({.inx = 4, .divide = u"3"_s, .agreement = 300000, .settled = 300000}, {{u"할부"_s, 50000}});
    // The first month of this member lies after the sale's month, April 2026.
    f.member({.inx = 5, .start = u"2026-05"_s}, {{u"회비"_s, 30000}});
    // Without items there is nothing to stage, so member 6 appears in no row.
    f.member({.inx = 6}, {});
    f.member({.inx = 7}, {{u"회비"_s, 30000}});
    f.sale(7, 10000); // billed this month: not a target
    // The key 57 is put into paymus while the run stages into payadd, and the run still takes 58:
    // keys are counted across both tables.
    f.t.runScript(u"INSERT INTO "_s + f.client + u".paymus (add_runkey, add_usrnum) VALUES (57, 1)"_s);

    const BulkSalesResult r = run();
    ASSERT_EQ(r.outcome, BulkSalesOutcome::Posted);
    EXPECT_EQ(r.runKey, 58);
    // Members are staged from the highest number down, and the items of one member in the order
    // they were stored.
    EXPECT_EQ(rows(58), u"5:30000:회비:이체개시월 [2026-05] 오류 / :1,"
                        u"4:0:할부:매출예정액 1000원 이하 / 할부완납 회원 / :1,3:20000:할부::0,"
                        u"2:900:소액:매출예정액 1000원 이하 / :1,2:1000:딱::0,1:30000:회비::0,1:20000:교재::0"_s);
    // The rows carry the day from the payday box, the 25th, while the posting call and the log
    // below carry the date of the run, the 7th.
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM @C.payadd WHERE add_runkey = 58 AND create_date <> '26-04-25'"_s), 0);
    // These count rows, not members: member 2 is in both numbers.
    EXPECT_EQ(r.normal, 4);
    EXPECT_EQ(r.failed, 3);
    // The server posted the normal rows under the run's key.
    EXPECT_EQ(f.value(u"SELECT SUM(input_pay) FROM @C.pay_pross WHERE addmuskey = 58"_s), 71000);
    const QStringList calls = m_peer->requests();
    ASSERT_EQ(calls.size(), 2);
    // The arguments are encoded more strictly than a URL needs: underscore, dot and hyphen become
    // %5F, %2E and %2D, and a blank becomes a plus sign.
    EXPECT_TRUE(calls[0].startsWith(u"/dornkelt/cs_load/updatevlx20.php?loginuserid=kelt%5F"_s
                                    + f.t.session.ClientNumber
                                    + u"&realWhere=+where+member%5Fuser%2Eremove%3D%271%27+and+"_s))
        << calls[0].toStdString();
    EXPECT_TRUE(calls[1].contains(u"updatevlx30.php?loginuserid=kelt%5F"_s + f.t.session.ClientNumber
                                  + u"&tablekey=58&dt1=26%2D04%2D07&"_s))
        << calls[1].toStdString();
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM @C.pross_log WHERE prosnum = 8 AND prostxt = '2026-04-07 일괄매출 '"_s),
              1);
}

TEST_F(BulkSalesRunTest, TheSaleDateFollowsThePaydayBox)
{
    // The box replaces the day of the date and is padded to two digits, 5 to 05. With 전체 the date
    // keeps its own day.
    EXPECT_EQ(bulkSaleDate({QDate(2026, 4, 7), u"25"_s}), u"26-04-25"_s);
    EXPECT_EQ(bulkSaleDate({QDate(2026, 4, 7), u"5"_s}), u"26-04-05"_s);
    EXPECT_EQ(bulkSaleDate({QDate(2026, 4, 7), u"전체"_s}), u"26-04-07"_s);
}

// Each outcome of the clean-up's and of the posting's call, then the user's
// second press. A call that reached nobody, or a complete answer other than
// "처리완료", fails as it always did, and the second press raises the run.
// A call that went out without a whole answer coming back (none, an error
// status, an empty answer, an answer dropped after the script's work) leaves
// the outcome unknown: the box says so, a posted run's rows are held, and the
// second press calls neither script, so no member is billed twice.
TEST_F(BulkSalesRunTest, AnswersOfTheScriptsAndTheSecondPress)
{
    enum class Heard { Done, Failed, Unknown };
    struct Case
    {
        const char* name;
        bool posting;        // the fault is the posting's; else the clean-up's
        QStringList peer;    // the script's server; empty: nothing listens at its address
        Heard heard;         // what the run makes of it
        bool worked = false; // the script did its work before its answer broke off
    };
    // Builds the server's arguments to give one script a fixed answer. An empty text leaves
    // nothing after the equals sign, which is the empty answer of the cases below.
    const auto answer = [](const char* script, const QString& text) {
        return QStringList{u"--answer"_s, QString::fromLatin1(script) + u'=' + text};
    };
    const QStringList dropped{u"--drop-after"_s, u"3"_s};
    const std::vector<Case> cases{
        {"blank-padded answer", false, answer("updatevlx20.php", u" 처리완료 "_s), Heard::Done},
        {"clean-up not reached", false, {}, Heard::Failed},
        {"clean-up refused", false, answer("updatevlx20.php", u"오류"_s), Heard::Failed},
        {"clean-up: an empty answer", false, answer("updatevlx20.php", {}), Heard::Unknown},
        {"clean-up: status 500", false, answer("updatevlx20.php", u"status500"_s), Heard::Unknown},
        {"clean-up: no answer", false, answer("updatevlx20.php", u"silent"_s), Heard::Unknown},
        {"clean-up: the answer dropped", false, dropped, Heard::Unknown, true},
        {"posting not reached", true, {}, Heard::Failed},
        {"posting refused", true, answer("updatevlx30.php", u"오류"_s), Heard::Failed},
        {"posting: an empty answer", true, answer("updatevlx30.php", {}), Heard::Unknown},
        {"posting: status 500", true, answer("updatevlx30.php", u"status500"_s), Heard::Unknown},
        {"posting: no answer", true, answer("updatevlx30.php", u"silent"_s), Heard::Unknown},
        {"posting: posted, the answer dropped", true, dropped, Heard::Unknown, true},
    };
    const QString tail = u" 작업의 결과를 확인할 수 없습니다.\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
    const QString cleanupUnknown = u"서버의 응답이 없어 미수금 정리"_s + tail;
    const QString postingUnknown = u"서버의 응답이 없어 일괄매출"_s + tail;
    const QString cleanupLog = u"2026-04-07 일괄매출 미수금 정리 확인 필요 : 서버 처리 결과 미확인"_s;
    const QString postingLog = u"2026-04-07 일괄매출 확인 필요 : 서버 처리 결과 미확인"_s;
    f.member({.inx = 1}, {{u"회비"_s, 30000}});
    // Needed ahead of the loop, whose first pass already deletes from script_call.
    shared::ensureScriptCallRecords(f.t.db);
    const QString closed = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
    const auto posted = [&] { return f.value(u"SELECT IFNULL(SUM(input_pay), 0) FROM @C.pay_pross"_s); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A held run is remembered in the database, so rows left by one case would also stop the
        // run of the next.
        for (const char* table : {"payadd", "pay_pross", "script_call", "pross_log"})
            f.t.runScript(u"DELETE FROM "_s + f.client + u'.' + QString::fromLatin1(table));
        f.t.messages.clear();
        const auto faulty = test::Peer::startHttp(c.peer);
        const auto working = test::Peer::startHttp();
        ASSERT_TRUE(faulty && working);
        // A case without server arguments uses the address where nothing listens; the server
        // started for it is not asked.
        const QString faultAt = c.peer.isEmpty() ? closed : faulty->baseUrl();
        f.t.install.webBase = c.posting ? working->baseUrl() : faultAt;
        // Once the clean-up is done the posting is asked at its own address.
        BulkSalesHooks hooks;
        // The status text comes between the two calls, so changing the address here lets the fault
        // hit just one of them. The text must match the run's own exactly, or both calls go to the
        // first address.
        hooks.status = [&](const QString& step) {
            if (step == u"미수금 정리완료 -> 일괄매출 발생중"_s)
                f.t.install.webBase = c.posting ? faultAt : working->baseUrl();
        };
        const BulkSalesResult r =
            BulkSalesRun(f.t.db, buildTargetFilter(f.t.session, {}), {QDate(2026, 4, 7), u"25"_s}, hooks);
        const bool unknown = c.heard == Heard::Unknown;
        const BulkSalesOutcome failed = c.posting ? BulkSalesOutcome::PostingFailed : BulkSalesOutcome::CleanupFailed;
        EXPECT_EQ(r.outcome, c.heard == Heard::Done ? BulkSalesOutcome::Posted
                             : unknown              ? BulkSalesOutcome::Unknown
                                                    : failed);
        const QString held = c.posting ? postingUnknown : cleanupUnknown;
        const QString refused = QString::fromUtf16(c.posting ? kPostingFailed : kCleanupFailed);
        EXPECT_EQ(f.t.messages.lastText(), c.heard == Heard::Done ? QString() : unknown ? held : refused);
        // A posting held keeps its rows held; a clean-up's fault stages nothing.
        const QString rows = !c.posting && c.heard != Heard::Done ? QString() : unknown ? u"1:40"_s : u"1:0"_s;
        EXPECT_EQ(f.list(u"SELECT CONCAT(add_usrnum, ':', add_errcode) FROM @C.payadd ORDER BY payadd_inx"_s), rows);
        // The sale exists after a success, and also when the posting did its work but its answer
        // was lost. That second case is the one where a repeated call would bill the member twice.
        const qlonglong once = c.heard == Heard::Done || (c.posting && c.worked) ? 30000 : 0;
        EXPECT_EQ(posted(), once);
        EXPECT_EQ(
            f.value(u"SELECT COUNT(*) FROM @C.pross_log WHERE prostxt = ?"_s, {c.posting ? postingLog : cleanupLog}),
            unknown ? 1 : 0);

        const auto second = test::Peer::startHttp();
        ASSERT_TRUE(second);
        // The second run gets a healthy server for both calls, so only what the first run left in
        // the database can hold it back.
        f.t.install.webBase = second->baseUrl();
        f.t.messages.clear();
        // After a success the second run also reports Posted and calls both scripts, but the
        // member is billed for the month and no longer a target, so the sum stays at 30000.
        EXPECT_EQ(run().outcome, unknown ? BulkSalesOutcome::Unknown : BulkSalesOutcome::Posted);
        EXPECT_EQ(second->requests().size(), unknown ? 0 : 2) << "a held run calls neither script";
        EXPECT_EQ(f.t.messages.lastText(), unknown ? held : QString());
        EXPECT_EQ(posted(), unknown ? once : 30000) << "every item billed once";
    }
}

TEST_F(BulkSalesRunTest, AKeyPastTheRangeIsRefused)
{
    startPeer();
    f.member({.inx = 1}, {{u"회비"_s, 30000}});
    // The next key would be 32768, one more than a signed 16-bit number can hold. The run must
    // stop before staging, which the count of 1 below shows.
    f.t.runScript(u"INSERT INTO "_s + f.client + u".payadd (add_runkey, add_usrnum) VALUES (32767, 1)"_s);
    EXPECT_EQ(run().outcome, BulkSalesOutcome::Refused);
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM @C.payadd"_s), 1);
    EXPECT_TRUE(f.t.messages.lastText().contains(u"32767"_s));
}

TEST_F(BulkSalesRunTest, TheRoadByLoginSwitchAndNormalRows)
{
    struct Case
    {
        int16_t allPayMain;
        int branch;
        qlonglong normal;
        bool withdrawal;
    };
    // The first case leads on to the withdrawal files. The others each change one value of it: the
    // switch is off, the login belongs to a branch, or no row was normal.
    for (const Case& c : std::vector<Case>{{1, 0, 1, true}, {0, 0, 1, false}, {1, 3, 1, false}, {1, 0, 0, false}}) {
        f.t.session.setOption(core::ProgramOption::WithdrawalFilesAfterBulkSales, c.allPayMain);
        f.t.session.BranchIndex = c.branch;
        BulkSalesResult r;
        r.normal = c.normal;
        EXPECT_EQ(leadsToWithdrawalFiles(f.t.session, r), c.withdrawal);
    }
    BulkSalesResult r;
    r.normal = 2;
    r.failed = 1;
    EXPECT_EQ(
        bulkSalesDoneQuestion(QDate(2026, 4, 7), r, false),
        u"2026-04-07일자로 일괄매출(정상: 2 건/불능: 1 건) 을 완료 하였습니다.\r\n\r\n 결과화면으로 이동 하시겠습니까?"_s);
}

} // namespace
