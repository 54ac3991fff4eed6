// A large snapshot through the query core, against the same query through the
// server's own command-line client in batch mode. List screens read tens of
// thousands of member rows at once; the snapshot should cost no more than
// about one and a half times what the plain client needs to fetch and print them.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the table is made once in the database velto_bench and kept for later runs.

#include "core/Database.h"
#include "core/Recordset.h"
#include "BenchContext.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using velto::core::Database;
using velto::core::Recordset;
using velto::core::SqlValues;

namespace {

constexpr int kRows = 100000;
const QString kQuery = u"SELECT * FROM velto_bench.wide ORDER BY id"_s;

// One connection and the table, made on first use and kept for every benchmark.
// No Login.ini in the scratch folder: the server is the installation's.
struct Fixture : velto::bench::BenchContext
{
    bool ready = false;

    Fixture()
    {
        if (!db->ConnectDatabase())
            return;
        if (!velto::bench::setUpKept(*db, u"velto_bench"_s, u"wide"_s, u"wide"_s, kRows))
            fill();
        ready = true;
    }

    void fill()
    {
        db->ExecuteSql(u"CREATE DATABASE IF NOT EXISTS velto_bench CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci"_s);
        db->ExecuteSql(u"DROP TABLE IF EXISTS velto_bench.wide"_s);
        QString ddl = u"CREATE TABLE velto_bench.wide (id INT NOT NULL PRIMARY KEY"_s;
        for (int i = 1; i <= 9; ++i)
            ddl += u", n%1 INT NULL"_s.arg(i);
        for (int i = 1; i <= 10; ++i)
            ddl += u", t%1 VARCHAR(20) NULL"_s.arg(i);
        ddl += u") ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci"_s;
        db->ExecuteSql(ddl);

        QList<SqlValues> rows;
        rows.reserve(kRows);
        const QString names[] = {u"홍길동"_s, u"member"_s, u"김철수 02"_s, u"A-1234"_s, u"서울 강남"_s};
        for (int r = 0; r < kRows; ++r) {
            SqlValues row{r + 1};
            for (int i = 1; i <= 9; ++i)
                row.append(i == 9 && r % 10 == 0 ? QVariant() : QVariant((r * 31 + i * 977) % 1000003));
            for (int i = 1; i <= 10; ++i)
                row.append(QString(names[(r + i) % 5] + QString::number(r % 997)));
            rows.append(row);
        }
        QString markers = u"(?"_s + QString(u",?"_s).repeated(19) + u')';
        db->ExecuteBatch(u"INSERT INTO velto_bench.wide VALUES "_s, markers, rows);
    }
};

Fixture& fixture()
{
    return velto::bench::offscreenFixture<Fixture>();
}

void BM_OpenRecordset(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    for (auto _ : state) {
        Recordset rs;
        f.db->OpenRecordset(kQuery, {}, rs);
        if (rs.RecordCount() != kRows || rs.fieldCount() != 20)
            state.SkipWithError("unexpected snapshot size");
        benchmark::DoNotOptimize(rs.row(kRows - 1));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_MariadbClientBatch(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    velto::bench::timeMariadb(state, f.clientArguments(kQuery));
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_OpenRecordset)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_MariadbClientBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
