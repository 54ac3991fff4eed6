// bench/reports: the per-customer monthly table over 50,000 members (24 month
// columns and the totals row) and a day detail of 20,000 postings, each read
// through the query core into the grid model, against the same statements
// through the mariadb client in batch mode in the same run. Each should stay
// within 1.5 times the client and send its two (table) or one (detail)
// statements, none per row.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990141 is made once and kept for later runs.

#include "platform/ui/FlexGrid.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "reports/CustomerMonthReport.h"
#include "reports/DailyReport.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

constexpr int kMembers = 50000;
constexpr int kPostings = 20000;
const QString kClient = u"990141"_s;
const QString kDb = u"kelt_990141"_s;
const QString kDay = u"26-02-10"_s;

struct Fixture
{
    bench::BenchContext b;
    reports::MonthStatements month;
    reports::ReportStatement detail;
    QList<core::GridColumn> detailColumns;
    bool ready = false;

    Fixture()
    {
        if (!b.connectAs(kClient))
            return;
        if (!bench::setUpKept(*b.db, kDb, u"monthdiv"_s, u"pay_pross"_s, kPostings))
            fill();
        month = reports::monthStatements(b.context.session(), {}, {}, true);
        detail = reports::dayDetailStatement(b.context.session(), {}, kDay, u"1"_s, {}, &detailColumns);
        ready = month.values.isEmpty() && !b.optionFile.isEmpty();
    }

    void fill()
    {
        b.makeClientDatabase(kDb);
        QList<core::SqlValues> members;
        QList<core::SqlValues> months;
        members.reserve(kMembers);
        months.reserve(kMembers);
        for (int r = 1; r <= kMembers; ++r) {
            members.append({r, QString(u"회원"_s + QString::number(r)), QString::number(1 + r % 3),
                            r % 5 == 0 ? u"3"_s : u"1"_s, 30000, (r % 7) * 10000, 600000, 100000, 1 + r % 28,
                            1700000000 + r});
            if (r % 10 == 0)
                continue; // a tenth of the members without figures
            core::SqlValues row{r};
            for (int m = 0; m < 24; ++m)
                row.append((r % 11 + m) * 1000);
            months.append(row);
        }
        b.db->ExecuteBatch(u"INSERT INTO "_s + kDb
                               + u".member_user (member_inx, username, `remove`, account_divide, pay_monthdefault, "
                                 u"pay_nonpayment, pay_agreement, pay_prossagreement, inday, signdate) VALUES "_s,
                           u"(?,?,?,?,?,?,?,?,?,?)"_s, members);
        QString marks = u"(?"_s;
        QString fields;
        for (int m = 1; m <= 12; ++m)
            fields += u", sg"_s + QString::number(m);
        for (int m = 1; m <= 12; ++m)
            fields += u", st"_s + QString::number(m);
        for (int m = 0; m < 24; ++m)
            marks += u",?"_s;
        b.db->ExecuteBatch(u"INSERT INTO "_s + kDb + u".monthdiv (member_inx"_s + fields + u") VALUES "_s, marks + u')',
                           months);
        QList<core::SqlValues> postings;
        for (int r = 1; r <= kPostings / 2; ++r) {
            postings.append({r, u"0"_s, 30000, kDay, u"1"_s, u"CMS출금"_s});
            postings.append({r, u"1"_s, 30000, kDay, u"1"_s, r % 4 == 0 ? u"현금"_s : u"CMS출금"_s});
        }
        b.db->ExecuteBatch(u"INSERT INTO "_s + kDb
                               + u".pay_pross (userlink_inx, paystat, input_pay, signdate, settle_code, settle_title) "
                                 u"VALUES "_s,
                           u"(?,?,?,?,?,?)"_s, postings);
    }
};

Fixture& fixture()
{
    return bench::offscreenFixture<Fixture>();
}

void BM_MonthTableIntoGrid(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    platform::FlexGrid grid;
    const qlonglong statements = bench::timeStatements(
        state, *f.b.db,
        [&] {
            // As the screen does once the server has built the table: the old one goes before the read.
            core::releaseRows(grid);
            core::Recordset rs;
            f.b.db->OpenRecordset(f.month.list, f.month.values, rs);
            core::fillGrid(grid, rs, f.month.columns);
            core::Recordset sums;
            f.b.db->OpenRecordset(f.month.totals, f.month.values, sums);
            grid.AddItem(u"합계\t"_s + reports::totalsRow(f.month.chosenCount, sums).join(u'\t'), 1);
            grid.setFixedRows(2);
        },
        true);
    state.counters["rows"] = grid.Rows() - 2;
    state.counters["statements"] = static_cast<double>(statements);
}

// The same two statements through the query core without the grid: what the grid adds.
void BM_MonthTableStatementsOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    for (auto _ : state) {
        core::Recordset rs;
        f.b.db->OpenRecordset(f.month.list, f.month.values, rs);
        core::Recordset sums;
        f.b.db->OpenRecordset(f.month.totals, f.month.values, sums);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}

void BM_MonthTableThroughMariadbClient(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    bench::timeMariadb(state, f.b.clientArguments(f.month.list + u";\n"_s + f.month.totals + u';'));
}

void BM_DayDetailIntoGrid(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    platform::FlexGrid grid;
    const qlonglong statements = bench::timeStatements(
        state, *f.b.db,
        [&] {
            core::Recordset rs;
            f.b.db->OpenRecordset(f.detail.sql, f.detail.values, rs);
            core::fillGrid(grid, rs, f.detailColumns);
        },
        true);
    state.counters["rows"] = grid.Rows() - 1;
    state.counters["statements"] = static_cast<double>(statements);
}

void BM_DayDetailThroughMariadbClient(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    bench::timeMariadb(state, f.b.clientArguments(bench::inlineValues(f.detail.sql, f.detail.values)));
}

} // namespace

BENCHMARK(BM_MonthTableIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MonthTableStatementsOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MonthTableThroughMariadbClient)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DayDetailIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DayDetailThroughMariadbClient)->Unit(benchmark::kMillisecond)->Iterations(5);
