// The bulk runs over 10,000 generated members with two items each, against
// floors on the same server: the bulk sales run (staging, checks and codes of
// 20,000 payadd rows; the server scripts answer at once) within 2 times of one
// multi-row INSERT of the same rows and the same check updates through the
// mariadb client; the bulk collection run (postings, result rows, totals and
// links) within 2 times of LOAD DATA LOCAL INFILE of the same pay_pross and
// paymus rows. The statements of a run do not grow with the member count.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990030 is made afresh for every run.

#include "platform/InstallSettings.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/ServerClock.h"
#include "export/MemberColumns.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "bulkpost/BulkCollectionRun.h"
#include "bulkpost/BulkSalesRun.h"

#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using velto::core::SqlValues;
namespace bulkpost = velto::bulkpost;

namespace {

constexpr int kMembers = 10000;
// The session connects with this number while the SQL names kClientDb, so the two constants have
// to change together.
const QString kClient = u"990030"_s;
const QString kClientDb = u"kelt_990030"_s;

// Both sides of each comparison draw on this: the seeded client database for the runs, the scratch
// files for the floors. The constructor prepares them once, and reset restores the tables before
// each timed pass.
struct Fixture : velto::bench::BenchContext
{
    QProcess peer;
    QString salesFloor;   // sources the multi-row INSERT and the check updates
    QString postingsFile; // pay_pross rows of a collection run
    QString resultsFile;  // paymus rows of a collection run
    bool ready = false;

    // Members go in first, then the floor files are written, and the peer starts last because
    // ready takes its value from startPeer. An early return leaves ready false, and usable then
    // skips the benchmarks.
    Fixture()
    {
        if (!connectAs(kClient))
            return;
        velto::core::SessionState& s = context.session();
        makeClientDatabase(kClientDb);
        velto::shared::ServerNow(*db);
        if (!velto::shared::BuildCodeCaseSql(*db).ok()
            || !velto::exporting::BuildMemberColumns(s, velto::exporting::MemberColumnSources{}).ok())
            return;
        QList<SqlValues> members;
        QList<SqlValues> items;
        // The two items add up to the monthly amount: 20000 + 10000 = 30000. Each member gets
        // payday 25, the day the sales run asks for, and an outstanding 20000, the amount each row
        // of the collection floor posts.
        for (int r = 1; r <= kMembers; ++r) {
            members.append({QVariant(r), QVariant(u"회원"_s + QString::number(r)), QVariant(u"1"_s), QVariant(u"1"_s),
                            QVariant(30000), QVariant(20000), QVariant(25), QVariant(u"2026-01"_s)});
            items.append({QVariant(r), QVariant(u"회비"_s), QVariant(20000)});
            items.append({QVariant(r), QVariant(u"교재"_s), QVariant(10000)});
        }
        db->ExecuteBatch(u"INSERT INTO "_s + kClientDb
                             + u".member_user (member_inx, username, settle_accounts, `remove`, pay_monthdefault, "
                               u"pay_nonpayment, payday, start_date) VALUES "_s,
                         u"(?,?,?,?,?,?,?,?)"_s, members);
        db->ExecuteBatch(u"INSERT INTO "_s + kClientDb + u".user_item (ui_perinx, ui_name, ui_payment) VALUES "_s,
                         u"(?,?,?)"_s, items);
        writeFloors();
        ready = startPeer();
    }

    // Qt warns when a QProcess is destroyed while its child still runs, so the peer is killed and
    // waited for first. If it never started, both calls return at once.
    ~Fixture()
    {
        peer.kill();
        peer.waitForFinished();
    }

    // Renders the floor rows once, so that building text is never part of a timed pass. The local
    // QFile objects close on return, which flushes the data before a client reads it.
    void writeFloors()
    {
        QStringList rows;
        QByteArray postings;
        QByteArray results;
        for (int r = kMembers; r >= 1; --r) {
            // One payadd row per item, with 20000 and 10000 as add_monthdefault. The .arg calls
            // fill %1, %2 and %3 in that order.
            for (const auto& [name, amount] : {std::pair{u"회비"_s, 20000}, std::pair{u"교재"_s, 10000}})
                rows << u"(%1, '26-04-25', 1, '2026-01', '1', %2, 20000, 0, 0, UNIX_TIMESTAMP(), '%3', '', 0)"_s.arg(r)
                            .arg(amount)
                            .arg(name);
            // Fourteen fields in the order of the pay_pross column list in BM_BulkCollectionFloor;
            // the seven of results follow the paymus list there. A field added, dropped or moved
            // here needs the same change in that list.
            postings += QStringLiteral(
                            "%1\t20000\t0\t0\t1\t1\t대체수금\t1\t26-04-20\t1776000000\t26년 04월 일괄수금\t회비\t\t1\n")
                            .arg(r)
                            .toUtf8();
            results += QStringLiteral("%1\t26-04-20\t1\t1\t20000\t\t0\n").arg(r).toUtf8();
        }
        // MariaDB normally evaluates the assignments of a single-table UPDATE from left to right,
        // so each add_err expression sees the text left by the one before, and add_errcode has to
        // wait until add_err is final. No check strikes these rows: '2026-01' gives '26-01', which
        // is not after '26-04', the amounts are at least 10000 and add_accountdivide is '1'. So
        // add_err ends empty and add_errcode is '0'.
        salesFloor = u"INSERT INTO payadd (add_usrnum, create_date, add_runkey, add_startdate, add_accountdivide, "
                     u"add_monthdefault, add_nonpayment, add_agreement, add_prossagreement, add_create, item_name, "
                     u"item_stan, item_cnt) VALUES "_s
                     + rows.join(u',')
                     + u"; UPDATE payadd SET add_err = '', add_err = IF(SUBSTRING(add_startdate, 3, 5) > '26-04', "
                       u"CONCAT('이체개시월 [', add_startdate, '] 오류 / '), add_err), add_err = IF(add_monthdefault "
                       u"< 1000, CONCAT(add_err, '매출예정액 1000원 이하 / '), add_err), add_err = IF(add_monthdefault "
                       u"IS NULL, CONCAT(add_err, '매출예정액 오류 / '), add_err), add_err = IF(add_accountdivide = "
                       u"'3' AND (add_agreement - add_prossagreement) - add_nonpayment < 1, CONCAT(add_err, "
                       u"'할부완납 회원 / '), add_err) WHERE add_runkey = 1; UPDATE payadd SET add_errcode = "
                       u"IF(add_err = '', '0', '1') WHERE add_runkey = 1;"_s;
        // Too long for a command line: the client reads it from our own scratch file.
        const QString salesFile = scratch.filePath(u"sales.sql"_s);
        QFile sql(salesFile);
        if (sql.open(QIODevice::WriteOnly))
            sql.write(salesFloor.toUtf8());
        salesFloor = u"source "_s + salesFile;
        postingsFile = scratch.filePath(u"postings.tsv"_s);
        resultsFile = scratch.filePath(u"results.tsv"_s);
        QFile p(postingsFile);
        QFile m(resultsFile);
        if (p.open(QIODevice::WriteOnly) && m.open(QIODevice::WriteOnly)) {
            p.write(postings);
            m.write(results);
        }
    }

    // Waits up to ten seconds for the peer to print its port on its first output line, then puts
    // that port into webBase. Text that is no number turns into 0 and counts as a failure.
    bool startPeer()
    {
        // The scripts answer at once: the server's own work is not ours to measure.
        peer.start(u"python3"_s, {QStringLiteral(VELTO_SOURCE_DIR) + u"/tests/peers/http_peer.py"_s, u"--lifetime"_s,
                                  u"3600"_s, u"--answer"_s, u"updatevlx30.php=처리완료"_s});
        if (!peer.waitForReadyRead(10000))
            return false;
        const int port = QString::fromLatin1(peer.readLine()).trimmed().toInt();
        install.webBase = u"http://127.0.0.1:"_s + QString::number(port);
        return port > 0;
    }

    // Without this a second pass would start from other rows and balances than the first. TRUNCATE
    // also restarts auto-increment counters, and pay_nonpayment returns to the 20000 the
    // constructor inserted.
    void reset()
    {
        for (const QString& t : {u"payadd"_s, u"paymus"_s, u"pay_pross"_s, u"pross_log"_s})
            db->ExecuteSql(u"TRUNCATE TABLE "_s + kClientDb + u'.' + t);
        db->ExecuteSql(u"UPDATE "_s + kClientDb
                       + u".member_user SET pay_nonpayment = 20000, total_payment = 0, pay_prossagreement = 0"_s);
    }
};

Fixture& fixture()
{
    return velto::bench::offscreenFixture<Fixture>();
}

bool usable(benchmark::State& state)
{
    return velto::bench::fixtureReady(state, fixture().ready, "the database server or the web peer is not reachable");
}

// The reset runs with the clock stopped; step then returns true if the run has posted. The
// statement counter keeps the last pass only: two readings of 500 and 541 count as 41 - 1 = 40.
void runTimed(benchmark::State& state, const std::function<bool()>& step)
{
    Fixture& f = fixture();
    qlonglong statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        const qlonglong before = f.questions();
        if (!step()) {
            state.SkipWithError("the run did not post");
            break;
        }
        statements = f.questions() - before - 1;
    }
    state.counters["statements"] = static_cast<double>(statements);
    state.SetItemsProcessed(state.iterations() * kMembers);
}

void runFloor(benchmark::State& state, const QString& script)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        if (!f.client(script, kClientDb)) {
            state.SkipWithError("the mariadb client failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}

// The filter is built before the loop, so its cost stays out of the figure. Date and payday text
// both name the 25th, the payday of the seeded members.
void BM_BulkSalesRun(benchmark::State& state)
{
    if (!usable(state))
        return;
    Fixture& f = fixture();
    const bulkpost::TargetFilter filter = bulkpost::buildTargetFilter(f.context.session(), {});
    runTimed(state, [&] {
        return bulkpost::BulkSalesRun(*f.db, filter, {QDate(2026, 4, 25), u"25"_s}).outcome
               == bulkpost::BulkSalesOutcome::Posted;
    });
}

// The usable check comes first because salesFloor is filled only if the constructor got as far as
// writeFloors.
void BM_BulkSalesFloor(benchmark::State& state)
{
    if (usable(state))
        runFloor(state, fixture().salesFloor);
}

void BM_BulkCollectionRun(benchmark::State& state)
{
    if (!usable(state))
        return;
    Fixture& f = fixture();
    const bulkpost::TargetFilter filter =
        bulkpost::buildTargetFilter(f.context.session(), {.kind = bulkpost::BulkKind::Collections});
    runTimed(state, [&] {
        return bulkpost::BulkCollectionRun(*f.db, filter,
                                           {QDate(2026, 4, 20), bulkpost::CollectionMode::WholeReceivable, u"회비"_s})
                   .outcome
               == bulkpost::BulkCollectionOutcome::Posted;
    });
}

// Both loads go to the client as one script, so a pass fills pay_pross and paymus together. The
// doubled backslash leaves an escape in the SQL text that the server reads as a tab.
void BM_BulkCollectionFloor(benchmark::State& state)
{
    if (!usable(state))
        return;
    Fixture& f = fixture();
    // Our own scratch files: nothing from outside enters the text.
    runFloor(state,
             u"LOAD DATA LOCAL INFILE '"_s + f.postingsFile
                 + u"' INTO TABLE pay_pross CHARACTER SET utf8mb4 FIELDS TERMINATED BY '\\t' (userlink_inx, input_pay, "
                   u"pros_nonpayment, pay_prossag, paystat, addmuskey, settle_title, settle_code, signdate, regdate, "
                   u"memo, item_name, item_stan, item_cnt); LOAD DATA LOCAL INFILE '"_s
                 + f.resultsFile
                 + u"' INTO TABLE paymus CHARACTER SET utf8mb4 FIELDS TERMINATED BY '\\t' (add_usrnum, create_date, "
                   u"add_runkey, add_accountdivide, add_monthdefault, add_err, add_errcode);"_s);
}

} // namespace

BENCHMARK(BM_BulkSalesRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BulkSalesFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BulkCollectionRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BulkCollectionFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
