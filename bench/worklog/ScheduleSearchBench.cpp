// bench/worklog: a "회원조회" search of the schedule screen over 50,000 members
// (half with an extra-field row) — its count and list statements through the
// query core and the list into the grid, by the screen's own searchIntoGrid —
// against the mariadb client fetching
// the same two statements in batch mode in the same run. The search should
// stay within 1.5 times the client and send two statements, none per row.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990081 is made once and kept for later runs.

#include "platform/ui/FlexGrid.h"
#include "core/Recordset.h"
#include "core/ui/GridColumns.h"
#include "shared/WorkTables.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "worklog/ScheduleSearch.h"
#include "worklog/ui/ScheduleSearchWindow.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

constexpr int kMembers = 50000;
const QString kClient = u"990081"_s;
const QString kDb = u"kelt_990081"_s;

struct Fixture
{
    bench::BenchContext b;
    worklog::SearchStatements statements;
    std::array<QString, 16> titles;
    bool ready = false;

    Fixture()
    {
        if (!b.db->ConnectDatabase())
            return;
        b.useClient(kClient);
        const QVariant have = b.db->QueryValue(
            u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ? AND table_name = 'iltable_ext'"_s,
            {kDb});
        if (have.toLongLong() == 0
            || b.db->QueryValue(u"SELECT COUNT(*) FROM "_s + kDb + u".member_user"_s).toLongLong() != kMembers)
            fill();
        for (int i = 0; i < 16; ++i)
            titles[static_cast<size_t>(i)] = u"정보-"_s + QString::number(i + 1);
        worklog::ScheduleFilter f;
        f.view = worklog::SearchView::Members;
        statements = worklog::buildScheduleSearch(b.context.session(), f);
        ready = statements.list.values.isEmpty() && !b.optionFile.isEmpty();
    }

    void fill()
    {
        b.makeClientDatabase(kDb);
        (void)shared::EnsureScheduleTables(*b.db);
        QList<core::SqlValues> rows;
        rows.reserve(kMembers);
        for (int r = 1; r <= kMembers; ++r) {
            rows.append({QVariant(r), QVariant(u"회원"_s + QString::number(r)),
                         QVariant(u"상호"_s + QString::number(r % 97)), QVariant(QString::number(1 + r % 3)),
                         QVariant(r % 3 == 0 ? 1 : 0)});
        }
        b.db->ExecuteBatch(u"INSERT INTO "_s + kDb
                               + u".member_user (member_inx, username, client_company, `remove`, branch_inx) VALUES "_s,
                           u"(?,?,?,?,?)"_s, rows);
        QList<core::SqlValues> extra;
        for (int r = 2; r <= kMembers; r += 2)
            extra.append({QVariant(r), QVariant(r % 4 == 0 ? u"VIP"_s : u"일반"_s), QVariant(u"서울"_s)});
        b.db->ExecuteBatch(u"INSERT INTO "_s + kDb + u".iltable_ext (extlinkinx, extcbo1, ext1) VALUES "_s,
                           u"(?,?,?)"_s, extra);
    }
};

Fixture& fixture()
{
    return bench::offscreenFixture<Fixture>();
}

void BM_MemberViewSearchIntoGrid(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("no server or client");
        return;
    }
    platform::FlexGrid grid;
    const QList<core::GridColumn> columns = worklog::searchColumns(worklog::SearchView::Members, f.titles);
    qlonglong statements = 0;
    for (auto _ : state) {
        // Counting the statements asks the server too: it stays out of the time.
        state.PauseTiming();
        const qlonglong before = f.b.questions();
        state.ResumeTiming();
        const qlonglong count = worklog::searchIntoGrid(*f.b.db, grid, f.statements, columns);
        state.PauseTiming();
        statements = f.b.questions() - before - 1; // the first reading counts itself
        state.ResumeTiming();
        benchmark::DoNotOptimize(count);
    }
    state.counters["rows"] = grid.Rows() - 1;
    state.counters["statements"] = static_cast<double>(statements);
}

// The same two statements through the query core without the grid: what the grid adds.
void BM_MemberViewStatementsOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("no server or client");
        return;
    }
    for (auto _ : state) {
        const qlonglong count = f.b.db->QueryValue(f.statements.count.sql, f.statements.count.values).toLongLong();
        core::Recordset rs;
        f.b.db->OpenRecordset(f.statements.list.sql, f.statements.list.values, rs);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}

void BM_MemberViewThroughMariadbClient(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("no server or client");
        return;
    }
    const QString script = f.statements.count.sql + u"; "_s + f.statements.list.sql + u';';
    for (auto _ : state) {
        if (!f.b.client(script)) {
            state.SkipWithError("the mariadb client failed");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_MemberViewSearchIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MemberViewStatementsOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MemberViewThroughMariadbClient)->Unit(benchmark::kMillisecond)->Iterations(5);
