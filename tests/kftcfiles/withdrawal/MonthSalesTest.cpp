/*
 * Runs RaiseMonthSales against a test database and a local HTTP peer that stands in for the
 * server's posting script. The tests set up members, items and earlier sales, raise a month's
 * sales, then compare the staged payadd rows, the ledger, the log, the message boxes and the
 * requests the peer received. The run key ties these together: it marks the rows of one run in
 * payadd, travels in the call as tablekey and comes back on the posted sales as addmuskey. A
 * peer's address has to be in the fixture before a run starts, since the run calls whatever
 * webBase holds then.
 */
#include "kftcfiles/withdrawal/MonthSales.h"

#include "shared/RunKey.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"
#include "support/Files.h"
#include "support/Peers.h"
#include "support/TestEnvironment.h"
#include "WithdrawalFixture.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::kftcfiles;
using test::WithdrawalFixture;

namespace {

// The defaults describe a member who is due in a December 2026 run for day 20 and passes its
// checks once an item is added. A test names just the fields it bends, so changing a default here
// shifts the expectations of several tests.
struct Member
{
    qlonglong inx = 0;
    int payday = 10;
    // Stored as given, not summed from the items: a member with items of 30000 and 20000 is given
    // 50000 by hand. A run leaves a member out at 999 and takes one in at 1000.
    qint64 monthDefault = 30000;
    // The instalment members below carry "3". Their sale is capped by what is left of the
    // agreement, that is agreement less settled less receivable.
    QString divide = u"1"_s;
    qint64 agreement = 0;
    qint64 settled = 0; // pay_prossagreement
    qint64 receivable = 0;
    QString start = u"2026-01"_s;
    QString remove = u"1"_s;
    QString settle = u"1"_s;
};

// GoogleTest builds a new object for each test, so the database fixture and the peer start afresh
// and the expected run keys can be written as plain numbers.
class MonthSalesTest : public ::testing::Test
{
protected:
    void SetUp() override { startPeer({}); }
    // Returns void because ASSERT_TRUE can only be used in a void function. A second call swaps in
    // a peer with an address and a request list of its own, so webBase is written again and
    // requests() counts from this point.
    void startPeer(const QStringList& args)
    {
        m_peer = test::Peer::startHttp(args);
        ASSERT_TRUE(m_peer);
        f.t.install.webBase = m_peer->baseUrl();
    }
    // An empty item list is a case of its own: the member gets no user_item row, and the run
    // stages one row with a NULL amount and no item name.
    void add(const Member& m, const QList<std::pair<QString, qint64>>& items)
    {
        f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                              + u".member_user (member_inx, username, payday, pay_monthdefault, account_divide, "
                                u"pay_agreement, pay_prossagreement, pay_nonpayment, start_date, `remove`, "
                                u"settle_accounts) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                          {m.inx, QString(u"회원"_s + QString::number(m.inx)), m.payday, m.monthDefault, m.divide,
                           m.agreement, m.settled, m.receivable, m.start, m.remove, m.settle});
        for (const auto& [name, amount] : items) {
            f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                                  + u".user_item (ui_perinx, ui_name, ui_stan, ui_cnt, ui_payment) "
                                    u"VALUES (?, ?, '월', 1, ?)"_s,
                              {m.inx, name, amount});
        }
    }
    // A run key of 0 stands for a sale added in the ledger, another value for the sale of that
    // bulk run. The day is text with a two-digit year, such as 26-12-05, the form signdate is
    // compared in.
    void sale(qlonglong member, const QString& day, qint64 amount, const QString& memo = {}, qint64 runKey = 0)
    {
        f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                              + u".pay_pross (userlink_inx, paystat, input_pay, signdate, memo, addmuskey) "
                                u"VALUES (?, '0', ?, ?, ?, ?)"_s,
                          {member, amount, day, memo, runKey});
    }
    // The run's rows as "member:amount:item:findings:code", in staging order.
    QStringList staged(qint64 key)
    {
        core::Recordset rs;
        // COALESCE keeps a missing amount apart from 0. Without it the row of a member with no
        // items would show an empty text instead of NULL.
        f.t.db.OpenRecordset(u"SELECT add_usrnum, COALESCE(add_monthdefault, 'NULL'), item_name, add_err, "
                             u"add_errcode, create_date FROM "_s
                                 + f.client + u".payadd WHERE add_runkey = ? ORDER BY payadd_inx"_s,
                             {key}, rs);
        QStringList out;
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const QList<QVariant>& r = rs.row(i);
            out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString()}
                       .join(u':');
        }
        return out;
    }
    // The first date is the run's own day, fixed so that the log text "2026-12-17 파일 생성" does not
    // depend on the clock. The ignore flag is the ignorenonpay_use setting.
    MonthSalesChoice choice(const QDate& month, int day, const QString& ignore = u"N"_s)
    {
        return {QDate(2026, 12, 17), month, day, ignore};
    }

    WithdrawalFixture f;
    // Declared after the fixture, so it is destroyed first and the peer is gone before the
    // database fixture is torn down.
    std::unique_ptr<test::Peer> m_peer;
};

// Members 1 to 6 are staged, and of these 1 and 2 pass their checks. Members 7 to 13 each miss the
// run by a single condition, so a condition that is dropped shows up as an extra staged row.
TEST_F(MonthSalesTest, StagesChecksAndPostsTheMonthsSales)
{
    add({.inx = 1, .monthDefault = 50000, .receivable = 10000}, {{u"회비"_s, 30000}, {u"교재"_s, 20000}});
    // The agreement of 300000 less 200000 settled less 50000 receivable leaves 50000, so the item
    // of 70000 is staged as a last instalment of 50000.
    add({.inx = 2, .divide = u"3"_s, .agreement = 300000, .settled = 200000, .receivable = 50000},
        {{u"할부"_s, 70000}});
    // Nothing is left of this agreement: the item of 30000 is staged as 0 and collects two
    // findings, the amount too low and the instalments complete.
    add({.inx = 3, .divide = u"3"_s, .agreement = 100000, .settled = 100000}, {{u"할부"_s, 30000}});
    add({.inx = 4}, {});
    // The scheduled amount of 1000 just makes the member due, while the item of 900 fails the
    // amount check. The two limits are tested on different columns.
    add({.inx = 5, .monthDefault = 1000}, {{u"소액"_s, 900}});
    add({.inx = 6, .start = u"2027-01"_s}, {{u"회비"_s, 30000}});
    // Not due: no day, a later day, cancelled, not a CMS account, a scheduled amount of 999.
    add({.inx = 7, .payday = 0}, {{u"회비"_s, 30000}});
    add({.inx = 8, .payday = 25}, {{u"회비"_s, 30000}});
    add({.inx = 9, .remove = u"2"_s}, {{u"회비"_s, 30000}});
    add({.inx = 10, .settle = u"2"_s}, {{u"회비"_s, 30000}});
    add({.inx = 11, .monthDefault = 999}, {{u"회비"_s, 30000}});
    // Already billed this month: a sale added in the ledger, and a bulk sale of run 3.
    add({.inx = 12}, {{u"회비"_s, 30000}});
    sale(12, u"26-12-05"_s, 30000);
    add({.inx = 13}, {{u"회비"_s, 30000}});
    sale(13, u"26-12-05"_s, 30000, u"26년 12월 일괄매출"_s, 3);
    // The bulk collections hold the largest key.
    f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client + u".paymus (add_runkey, add_usrnum) VALUES (57, 1)"_s);
    // Member 1's latest posting by date has a newer row number before it: the tidy-up writes the latest.
    f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                      + u".pay_pross (pay_inx, userlink_inx, paystat, input_pay, signdate, regdate, pros_nonpayment) "
                        u"VALUES (901, 1, '0', 10000, '26-11-10', UNIX_TIMESTAMP('2026-11-10'), 0), "
                        u"(902, 1, '0', 10000, '26-10-10', UNIX_TIMESTAMP('2026-10-10'), 10000)"_s);

    QStringList statuses;
    // Starts at -1 so that a hook that was not called cannot pass for a total of 0.
    int progressTotal = -1;
    MonthSalesHooks hooks;
    hooks.status = [&](const QString& s) { statuses << s; };
    hooks.progressStarted = [&](int total) { progressTotal = total; };
    const MonthSalesRun run = RaiseMonthSales(f.t.db, choice({2026, 12, 1}, 20), hooks);
    // Fatal, because the key and the rows checked below mean nothing unless the run posted.
    ASSERT_EQ(run.outcome, MonthSalesOutcome::Posted);
    // The next key is one above the largest in use across the tables: 57 in paymus beats the 3 in
    // pay_pross, giving 58.
    EXPECT_EQ(run.runKey, 58);
    EXPECT_EQ(run.staged, 7);
    // Members come out from the highest number down, but the items of one member keep the order
    // they were added in. Code 1 marks a row with findings, code 0 one that may be posted.
    EXPECT_EQ(staged(58), (QStringList{u"6:30000:회비:이체개시월 [2027-01] 오류 / :1"_s,
                                       u"5:900:소액:매출예정액 1000원 이하 / :1"_s, u"4:NULL::매출예정액 오류 / :1"_s,
                                       u"3:0:할부:매출예정액 1000원 이하 / 할부완납 회원 / :1"_s, u"2:50000:할부::0"_s,
                                       u"1:30000:회비::0"_s, u"1:20000:교재::0"_s}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.payadd WHERE add_runkey = 58 AND create_date <> '26-12-20'"_s), 0);
    // Member 1's receivable of 10000 lands on row 901, dated 26-11-10, although row 902 has the
    // higher number. It is the amount before this run's sales are added.
    EXPECT_EQ(f.count(u"SELECT pros_nonpayment FROM @C.pay_pross WHERE pay_inx = 901"_s), 10000);
    EXPECT_EQ(progressTotal, 1);
    EXPECT_EQ(statuses.last(), u"매출발생완료 --> 파일생성화면으로 이동합니다. 잠시만 기다려 주십시오."_s);
    EXPECT_EQ(f.t.messages.texts().first(), u"20일 이전인 회원에 대하여 일괄매출을 발생합니다."_s);
    EXPECT_EQ(f.text(u"SELECT prostxt FROM @C.pross_log WHERE prosnum = 8"_s),
              u"자동일괄매출 26-12-20일 이전인 회원을 2026-12-17 파일 생성"_s);
    // The call carries the first of the month as dt1, not the chosen day 20, and its hyphens are
    // encoded as %2D. The comparison stops at "real=", so the value after it is left open.
    EXPECT_TRUE(m_peer->requests().last().startsWith(u"/dornkelt/cs_load/updatevlx30.php?loginuserid="_s
                                                     + shared::UrlEncodeAnsi(u"kelt_"_s + f.t.session.ClientNumber)
                                                     + u"&tablekey=58&dt1=26%2D12%2D01&real="_s))
        << m_peer->requests().last().toStdString();

    // The peer posted the checked rows: member 1's two sales and member 2's last instalment.
    EXPECT_EQ(f.memberField(1, u"pay_nonpayment"_s), u"60000"_s);
    // The receivable of 50000 plus the capped instalment of 50000; an uncapped item would have
    // made it 120000.
    EXPECT_EQ(f.memberField(2, u"pay_nonpayment"_s), u"100000"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.pay_pross WHERE addmuskey = 58 AND memo = '26년 12월 일괄매출'"_s), 3);

    // With ignorenonpay_use "Y" a sale added in the ledger keeps nobody out; a bulk sale still does,
    // and the rows that failed their checks made no sale.
    const MonthSalesRun second = RaiseMonthSales(f.t.db, choice({2026, 12, 1}, 20, u"Y"_s));
    EXPECT_EQ(second.runKey, 59);
    QStringList members;
    for (const QString& row : staged(59))
        members << row.section(u':', 0, 0);
    // Member 12 comes in because its ledger sale is ignored now. Member 13 stays out through its
    // bulk sale of run 3, and members 1 and 2 through the sales run 58 has just posted.
    EXPECT_EQ(members, (QStringList{u"12"_s, u"6"_s, u"5"_s, u"4"_s, u"3"_s}));
}

// November has no day 31. The staged create_date keeps the chosen day as the text 26-11-31, while
// the month handed back, the call and the posted sale use 26-11-30.
TEST_F(MonthSalesTest, DayThirtyOneOfAThirtyDayMonthAndTheFirstKey)
{
    add({.inx = 1, .payday = 31}, {{u"회비"_s, 30000}});
    // An invalid date until the hook runs, so a hook that stays silent fails the comparison below.
    QDate moved;
    MonthSalesHooks hooks;
    hooks.monthMoved = [&](const QDate& d) { moved = d; };
    const MonthSalesRun run = RaiseMonthSales(f.t.db, choice({2026, 11, 1}, 31), hooks);
    ASSERT_EQ(run.outcome, MonthSalesOutcome::Posted);
    EXPECT_EQ(run.runKey, 1);
    EXPECT_EQ(moved, QDate(2026, 11, 30));
    EXPECT_EQ(run.transferMonth, QDate(2026, 11, 30));
    EXPECT_EQ(f.text(u"SELECT create_date FROM @C.payadd WHERE add_runkey = 1"_s), u"26-11-31"_s);
    EXPECT_TRUE(m_peer->requests().last().contains(u"&tablekey=1&dt1=26%2D11%2D30&"_s));
    EXPECT_EQ(f.text(u"SELECT signdate FROM @C.pay_pross WHERE addmuskey = 1"_s), u"26-11-30"_s);
}

TEST_F(MonthSalesTest, NoKeyNoRun)
{
    // Member 1 is due throughout this test, so a refusal below comes from the run key and not from
    // having nobody to bill.
    add({.inx = 1}, {{u"회비"_s, 30000}});
    // The last key of the range is still given; past it the run is refused.
    sale(2, u"20-01-01"_s, 1000, {}, 32766);
    {
        // The key lives in its own block and is given up at the closing brace, before the runs
        // below ask for theirs.
        const shared::RunKey key(f.t.db);
        EXPECT_TRUE(key.taken());
        EXPECT_EQ(key.value(), 32767);
    }
    sale(2, u"20-01-01"_s, 1000, {}, 32767);
    // Counted before the first refusal and compared after the second, so one number covers both.
    const qlonglong logged = f.count(u"SELECT COUNT(*) FROM @C.pross_log"_s);
    MonthSalesRun run = RaiseMonthSales(f.t.db, choice({2026, 12, 1}, 20));
    EXPECT_EQ(run.outcome, MonthSalesOutcome::Refused);
    EXPECT_TRUE(f.t.messages.lastText().startsWith(u"일괄처리 번호가 최대값(32767)을 넘어"_s));

    // Another PC holds the run key: a message, nothing staged, nothing logged.
    f.t.db.ExecuteSql(u"DELETE FROM "_s + f.client + u".pay_pross"_s);
    test::TestDatabase other;
    ASSERT_TRUE(other.connected());
    // Both connections act for the same client, so they compete for the same run key.
    other.session.ClientNumber = f.t.session.ClientNumber;
    {
        const shared::RunKey held(other.db);
        ASSERT_TRUE(held.taken());
        run = RaiseMonthSales(f.t.db, choice({2026, 12, 1}, 20));
        EXPECT_EQ(run.outcome, MonthSalesOutcome::Refused);
        EXPECT_EQ(f.t.messages.lastText(),
                  u"다른 컴퓨터에서 일괄매출 또는 일괄수금을 처리하고 있습니다. 잠시 후 다시 실행해 주십시오."_s);
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.payadd"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.pross_log"_s), logged);
    // With the other connection's key given up the same choice posts, which shows that the held
    // key was the sole reason for the refusal.
    EXPECT_EQ(RaiseMonthSales(f.t.db, choice({2026, 12, 1}, 20)).outcome, MonthSalesOutcome::Posted);
}

// A complete answer other than "처리완료", or a call that reached nobody, fails the run.
TEST_F(MonthSalesTest, AnyOtherAnswerFailsAndKeepsTheStagedRows)
{
    add({.inx = 1}, {{u"회비"_s, 30000}});
    qint64 key = 0;
    // The second answer has the right word with a line break after it: the log shows it trimmed,
    // yet the run fails, so the answer is compared as received. The last pair holds a null text,
    // which isNull tells apart from an empty one and which stands for an address where nobody
    // listens.
    for (const auto& [answer, said] :
         {std::pair{u"오류"_s, u"오류"_s}, {u"처리완료\r\n"_s, u"처리완료"_s}, {{}, u""_s}}) {
        startPeer({u"--answer"_s, u"updatevlx30.php="_s + answer});
        if (answer.isNull()) {
            f.t.install.webBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
        }
        f.t.messages.clear();
        const MonthSalesRun run = RaiseMonthSales(f.t.db, choice({2026, 12, 1}, 20));
        EXPECT_EQ(run.outcome, MonthSalesOutcome::Failed) << answer.toStdString();
        // A failed run keeps its staged rows and so uses up its key. The member has no sale yet
        // and is staged again under the next one: 1, 2, 3.
        EXPECT_EQ(run.runKey, ++key);
        EXPECT_TRUE(f.t.messages.lastText().startsWith(u"매출을 발생하던 중 오류가 발생 하였습니다.\r\n\r\n"_s));
        EXPECT_EQ(f.logLines().last(), u"매출발생중 오류발생 updatevlx30내용:"_s + said + u"/URL내용: &tablekey="_s
                                           + QString::number(key) + u"&dt1=26-12-01)"_s);
        EXPECT_EQ(staged(key), (QStringList{u"1:30000:회비::0"_s}));
    }
}

// A posting whose call went out without a whole answer coming back (none, an
// error status, an empty answer, an answer dropped after the script posted)
// has an unknown outcome: the run is held, the box says so, and the second
// press stages nothing and calls nothing, so no member is billed twice. A
// call that reached nobody fails, and the second press posts the month once.
TEST_F(MonthSalesTest, EachOutcomeOfThePostingAndTheSecondPress)
{
    struct Case
    {
        const char* name;
        // An empty answer is therefore written as answer({}), a list that still holds the option
        // and its value.
        QStringList peer; // empty: nothing listens at the script's address
        MonthSalesOutcome outcome;
        QString row; // the run's row after the first press
        qint64 posted;
        MonthSalesOutcome second;
        qsizetype secondCalls;
        qint64 postedAfter;
    };
    const auto answer = [](const QString& text) { return QStringList{u"--answer"_s, u"updatevlx30.php="_s + text}; };
    const QStringList dropped{u"--drop-after"_s, u"3"_s};
    using O = MonthSalesOutcome;
    // A first press that ends in Unknown leaves its row at code 40 and the second press makes no
    // call. The dropped answer differs in that its 30000 is in the ledger already and has to stay
    // 30000.
    const Case cases[] = {
        {"not reached", {}, O::Failed, u"1:30000:회비::0"_s, 0, O::Posted, 1, 30000},
        {"no answer", answer(u"silent"_s), O::Unknown, u"1:30000:회비::40"_s, 0, O::Unknown, 0, 0},
        {"status 500", answer(u"status500"_s), O::Unknown, u"1:30000:회비::40"_s, 0, O::Unknown, 0, 0},
        {"an empty answer", answer({}), O::Unknown, u"1:30000:회비::40"_s, 0, O::Unknown, 0, 0},
        {"posted, the answer dropped", dropped, O::Unknown, u"1:30000:회비::40"_s, 30000, O::Unknown, 0, 30000},
    };
    add({.inx = 1}, {{u"회비"_s, 30000}});
    // Needed before the loop, whose first round already deletes from script_call.
    shared::ensureScriptCallRecords(f.t.db);
    const QString held =
        u"서버의 응답이 없어 일괄매출 작업의 결과를 확인할 수 없습니다.\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties what the previous case left; a held run or a posted sale would otherwise decide
        // the next case.
        for (const char* table : {"payadd", "pay_pross", "script_call", "pross_log"})
            f.t.runScript(u"DELETE FROM "_s + f.client + u'.' + QString::fromLatin1(table));
        startPeer(c.peer);
        if (c.peer.isEmpty()) {
            f.t.install.webBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
        }
        f.t.messages.clear();
        const MonthSalesRun run = RaiseMonthSales(f.t.db, choice({2026, 12, 1}, 20));
        EXPECT_EQ(run.outcome, c.outcome);
        EXPECT_EQ(staged(run.runKey), QStringList{c.row});
        EXPECT_EQ(f.count(u"SELECT IFNULL(SUM(input_pay), 0) FROM @C.pay_pross"_s), c.posted);
        if (c.outcome == O::Unknown) {
            EXPECT_EQ(f.t.messages.lastText(), held);
            EXPECT_EQ(f.logLines().last(), u"자동일괄매출 확인 필요 : 서버 처리 결과 미확인/URL내용: &tablekey="_s
                                               + QString::number(run.runKey) + u"&dt1=26-12-01)"_s);
        }

        // The second press meets a peer that answers normally. A call made by mistake would
        // therefore succeed and be counted, so zero requests shows the run stopped before calling.
        startPeer({});
        f.t.messages.clear();
        const qlonglong logged = f.count(u"SELECT COUNT(*) FROM @C.pross_log"_s);
        const MonthSalesRun again = RaiseMonthSales(f.t.db, choice({2026, 12, 1}, 20));
        EXPECT_EQ(again.outcome, c.second);
        EXPECT_EQ(m_peer->requests().size(), c.secondCalls);
        if (c.second == O::Unknown) {
            // The whole list is compared, so even the opening box that announces the run must not
            // appear.
            EXPECT_EQ(f.t.messages.texts(), QStringList{held}) << "the held box, and nothing else";
            EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.payadd"_s), 1) << "nothing staged again";
            EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.pross_log"_s), logged);
        }
        EXPECT_EQ(f.count(u"SELECT IFNULL(SUM(input_pay), 0) FROM @C.pay_pross"_s), c.postedAfter)
            << "the month billed once";
    }
}

TEST_F(MonthSalesTest, TheDemoMembersShowWhatTheRunDoes)
{
    const QDir top(QDir(test::fixture(u"."_s)).absoluteFilePath(u"../.."_s));
    QString sql = QString::fromUtf8(test::readFile(top.absoluteFilePath(u"db/demo/month_sales.sql"_s)));
    // The client's own rows only: the company row is the demo server's.
    sql = sql.mid(sql.indexOf(u"INSERT IGNORE INTO kelt_1."_s)).replace(u"kelt_1."_s, f.client + u'.');
    f.t.runScript(sql);
    const MonthSalesRun run = RaiseMonthSales(f.t.db, choice({2026, 12, 1}, 1));
    ASSERT_EQ(run.outcome, MonthSalesOutcome::Posted);
    EXPECT_EQ(
        staged(run.runKey),
        (QStringList{u"3065:20000:정회원 월회비::0"_s, u"3064:25000:정회원 월회비:이체개시월 [2027-02] 오류 / :1"_s,
                     u"3063:0:정수기 할부:매출예정액 1000원 이하 / 할부완납 회원 / :1"_s,
                     u"3062:50000:안마의자 할부::0"_s, u"3061:30000:정회원 월회비::0"_s, u"3061:15000:교재비::0"_s}));
    EXPECT_EQ(f.count(u"SELECT pros_nonpayment FROM @C.pay_pross WHERE pay_inx = 30653"_s), 20000);
    // The 20000 receivable written to row 30653 plus this run's sale of 20000.
    EXPECT_EQ(f.memberField(3065, u"pay_nonpayment"_s), u"40000"_s);
}

// Member 1 is billed. Member 2 falls one day past the cut-off, member 3 is a CMS member, and
// member 4 has no items and is staged with a finding.
TEST_F(MonthSalesTest, TheCardRunBillsCardMembersUpToTheCutOff)
{
    add({.inx = 1, .settle = u"5"_s}, {{u"회비"_s, 30000}, {u"교재"_s, 20000}});
    add({.inx = 2, .payday = 21, .settle = u"5"_s}, {{u"회비"_s, 30000}});
    add({.inx = 3, .settle = u"1"_s}, {{u"회비"_s, 30000}});
    add({.inx = 4, .settle = u"5"_s}, {});
    MonthSalesChoice card = choice({2026, 12, 1}, 20);
    // These two fields turn the same run into the card run: the first picks the members by
    // settle_accounts, the second moves the start line from log kind 8 to 12.
    card.settleAccounts = u"5"_s;
    card.startLogKind = shared::LogCardPayment;
    const MonthSalesRun run = RaiseMonthSales(f.t.db, card);
    ASSERT_EQ(run.outcome, MonthSalesOutcome::Posted);
    EXPECT_EQ(run.runKey, 1);
    EXPECT_EQ(staged(1), (QStringList{u"4:NULL::매출예정액 오류 / :1"_s, u"1:30000:회비::0"_s, u"1:20000:교재::0"_s}));
    EXPECT_EQ(f.text(u"SELECT prostxt FROM @C.pross_log WHERE prosnum = 12"_s),
              u"자동일괄매출 26-12-20일 이전인 회원을 2026-12-17 파일 생성"_s);
    EXPECT_EQ(f.t.messages.texts().value(0), u"20일 이전인 신용카드 회원에 대하여 일괄매출을 발생합니다."_s);

    // The server's failure is the run's: the staged rows stay, the popup hands nothing over.
    startPeer({u"--answer"_s, u"updatevlx30.php=오류"_s});
    const MonthSalesRun failed = RaiseMonthSales(f.t.db, card);
    EXPECT_EQ(failed.outcome, MonthSalesOutcome::Failed);
    EXPECT_EQ(failed.runKey, 2);
    EXPECT_EQ(staged(2).size(), 1); // member 1 is billed now; member 4 again
    EXPECT_TRUE(f.t.messages.lastText().startsWith(u"매출을 발생하던 중 오류가 발생 하였습니다."_s));
}

} // namespace
