// The per-file report's CMS detail of a 50,000-item result file: the saved
// columns and the detail statement through the query core, filled into the
// grid, against the same statement through the server's command-line client
// in batch mode: within 1.5 times, at most three statements.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990138 is made once and kept for later runs.

#include "platform/ui/FlexGrid.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "reports/CmsReport.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using velto::core::SqlValues;
namespace reports = velto::reports;

namespace {

constexpr int kItems = 50000;
const QString kClient = u"990138"_s;
const QString kClientDb = u"kelt_990138"_s;
// The digits 261210 at the end also stand as reg_date in the filled items and as the literal in
// the client's script, so all three must change together.
const QString kFile = u"EB21261210"_s;

// Holds the connection and the filled client database for both benchmarks. ready turns true only
// at the end of the constructor, so a failed connection makes them stop before anything is timed.
struct Fixture : velto::bench::BenchContext
{
    bool ready = false;

    Fixture()
    {
        if (!connectAs(kClient))
            return;
        context.session().TransferMode = u"1"_s;
        if (!velto::bench::setUpKept(*db, kClientDb, u"file_ea21"_s, u"file_ea21"_s, kItems))
            fill();
        ready = true;
    }

    // The database has to exist before the three inserts: members, their items, then the one file
    // row whose total_cnt equals the number of items.
    void fill()
    {
        makeClientDatabase(kClientDb);
        const QString names[] = {u"김민준"_s, u"이서연"_s, u"박지훈"_s, u"최수아"_s, u"정우진"_s};
        QList<SqlValues> members;
        QList<SqlValues> items;
        members.reserve(kItems);
        items.reserve(kItems);
        const QString results[] = {u""_s, u""_s, u""_s, u"P"_s, u"N"_s};
        for (int r = 1; r <= kItems; ++r) {
            // 5 and 997 share no factor, so a name comes back only after 4,985 members; r = 7
            // gives the third name followed by 7.
            const QString name = names[r % 5] + QString::number(r % 997);
            members.append({r, QString(u"E-"_s + QString::number(r)), r % 3, name, name, QString(u"김담당"_s),
                            1 + r % 28, QString(u"06236"_s), QString(u"서울 강남구"_s), QString(u"1층"_s)});
            // Each item belongs to the member with the same r, padded to ten digits: 7 becomes
            // 0000000007. The remainder by 5 picks the outcome: r = 8 leaves 3, so result P with
            // div_amount 5000 and code 0000; r = 9 leaves 4, so N with code 0014 and no
            // div_amount. The other three fifths keep an empty result.
            items.append({r, QString(u"261210"_s), QString::number(r).rightJustified(10, u'0'), 10000 + r % 50000,
                          r % 5 == 3 ? 5000 : 0, results[r % 5], QString(r % 5 == 4 ? u"0014"_s : u"0000"_s),
                          QString(u"0040001"_s), QString(u"4000"_s + QString::number(r)), QString(u"8001011234567"_s)});
        }
        db->ExecuteBatch(u"INSERT INTO "_s + kClientDb
                             + u".member_user (member_inx, ext_key, branch_inx, username, account_name, "
                               u"client_manager, inday, zipcode, address, addressDetail) VALUES "_s,
                         u"(?,?,?,?,?,?,?,?,?,?)"_s, members);
        db->ExecuteBatch(u"INSERT INTO "_s + kClientDb
                             + u".file_ea21 (seq_num, reg_date, user_no, amount, div_amount, result, result_code, "
                               u"bank_code, account_no, id_no) VALUES "_s,
                         u"(?,?,?,?,?,?,?,?,?,?)"_s, items);
        db->ExecuteSql(
            u"INSERT INTO "_s + kClientDb
                + u".ea21 (filename, pross_stat, makedate, total_cnt) VALUES (?, '1', UNIX_TIMESTAMP(), ?)"_s,
            {kFile, kItems});
    }
};

Fixture& fixture()
{
    return velto::bench::offscreenFixture<Fixture>();
}

void BM_CmsDetailIntoGrid(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    // The grid outlives the iterations, so every pass after the first fills one that already holds
    // rows.
    velto::platform::FlexGrid grid;
    const qlonglong statements = velto::bench::timeStatements(
        state, *f.db,
        [&] {
            const reports::ReportDetail d = reports::ListCmsDetail(*f.db, kFile, {}, reports::CmsResultFilter::All);
            velto::core::fillGrid(grid, d.list.rs, d.list.columns);
            // Rows counts the heading row too, hence 50,001. A short or empty detail would
            // otherwise pass as a fast run.
            if (grid.Rows() != kItems + 1)
                state.SkipWithError("unexpected detail size");
        },
        true);
    state.counters["statements"] = static_cast<double>(statements);
    // The limit is enforced here, not just shown in the counter: three statements pass, a fourth
    // marks the run as failed.
    if (statements > 3)
        state.SkipWithError("more than three statements");
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_MariadbCmsDetail(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    // The one bound value is the file's date, which the benchmark owns.
    reports::DetailStatement st =
        reports::cmsDetailStatement(f.context.session(), kFile, {}, reports::CmsResultFilter::All, {});
    // A script given on the command line has no bound values, so the placeholder becomes a
    // literal. The replacement matches the exact text f.reg_date = ?; if the statement words it
    // differently, the question mark stays in the script.
    const QString script = QString(st.sql).replace(u"f.reg_date = ?"_s, u"f.reg_date = '261210'"_s) + u';';
    velto::bench::timeMariadb(state, f.clientArguments(script));
    state.SetItemsProcessed(state.iterations() * kItems);
}

} // namespace

// Wall time is measured because much of the work is waiting for the server, which this process's
// CPU time would leave out.
BENCHMARK(BM_CmsDetailIntoGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_MariadbCmsDetail)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
