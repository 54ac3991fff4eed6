// The relay queue: queueing a 10,000-line PAY file (its 10,000 file_ea21 rows
// read, S, H, D... and T built by CP949 bytes, written in inserts of 500, the
// closing and the status, in one transaction) against a plain multi-row
// insert of 10,000 records of the same width into ravo.filedetail on the same
// connection: within 2 times, at most 3 statements per 1,000 records.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990029 is made afresh for every run. The rows each
// iteration writes are deleted again, untimed.

#include "core/SessionState.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "transfer/RelayQueue.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

constexpr int kLines = 10000;
const QString kClient = u"990029"_s;
const QString kDb = u"kelt_990029"_s;
const QString kOrg = u"HS990029"_s;

struct Fixture
{
    bench::BenchContext b;
    QList<core::SqlValues> plainRows;
    bool ready = false;

    Fixture()
    {
        if (!b.db->ConnectDatabase())
            return;
        b.useClient(kClient);
        core::SessionState& s = b.context.session();
        s.OrgCode = kOrg;
        s.OrgPassword = u"benchpw1"_s;
        s.CompanyName = u"중계벤치"_s;
        b.makeClientDatabase(kDb);
        b.db->ExecuteSql(u"DELETE FROM ravo.filerun WHERE id = ?"_s, {kOrg});
        QList<core::SqlValues> lines;
        for (int i = 1; i <= kLines; ++i)
            lines.append({i, u"250317"_s, QString::number(i).rightJustified(10, u'0'), 10000 + i,
                          QString(u"0101234"_s + QString::number(i).rightJustified(4, u'0'))});
        b.db->ExecuteBatch(u"INSERT INTO "_s + kDb
                               + u".file_ea21 (seq_num, reg_date, user_no, amount, cash_rcpt_info) VALUES "_s,
                           u"(?, ?, ?, ?, ?)"_s, lines);
        // The floor's records: as wide as the PAY records, made once beforehand.
        const QString record = QString(u"D"_s + kOrg.leftJustified(10, u' ') + QString(232, u'x'));
        for (int i = 1; i <= kLines; ++i)
            plainRows.append({0, QString::number(i).leftJustified(10, u' '), record});
        ready = true;
    }

    void clear()
    {
        b.db->ExecuteSql(u"DELETE d FROM ravo.filedetail d JOIN ravo.filerun r ON r.inx = d.u_inx WHERE r.id = ?"_s,
                         {kOrg});
        b.db->ExecuteSql(u"DELETE FROM ravo.filerun WHERE id = ?"_s, {kOrg});
        b.db->ExecuteSql(u"DELETE FROM ravo.filedetail WHERE u_inx = 0"_s);
    }
};

Fixture& fixture()
{
    static int argc = 1;
    static char name[] = "relay_queue";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}

void BM_QueueRelayFile(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    qlonglong statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        const qlonglong before = f.b.questions();
        state.ResumeTiming();
        transfer::queueRelayFile(*f.b.db, u"EB21250317"_s, u"10,000"_s, u"150,050,005"_s, u"25031412"_s, u"25031812"_s);
        state.PauseTiming();
        statements = f.b.questions() - before - 1;
        state.ResumeTiming();
    }
    f.clear();
    state.counters["statements"] = static_cast<double>(statements);
    state.counters["per_1000"] = static_cast<double>(statements) * 1000.0 / kLines;
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_PlainMultiRowInsert(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
        f.b.db->ExecuteBatch(u"INSERT INTO ravo.filedetail (u_inx, u_seq, u_detail, u_rtn, c_rtn) VALUES "_s,
                             u"(?, ?, ?, '', '')"_s, f.plainRows);
    }
    f.clear();
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

BENCHMARK(BM_QueueRelayFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainMultiRowInsert)->Unit(benchmark::kMillisecond)->MinTime(2.0);
