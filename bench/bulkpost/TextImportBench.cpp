// The text import of sales and collections: reading a 10,000-line file (forms A
// and B by payer number), staging it in txtadd and checking the run against
// the members, against one LOAD DATA LOCAL INFILE of the same 10,000 txtadd
// rows through the mariadb client on the same server: within 3 times, and at
// most 12 statements per 1,000 lines.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990105 is made afresh for every run.

#include "platform/Cp949.h"
#include "core/Database.h"
#include "shared/WorkTables.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "bulkpost/TextImport.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

constexpr int kLines = 10000;
const QString kClient = u"990105"_s;
const QString kDb = u"kelt_990105"_s;

// Holds one set of 10,000 lines in two shapes: textFile for the import and the reader, tsv with
// the matching txtadd rows for LOAD DATA.
struct Fixture
{
    bench::BenchContext base;
    QString textFile;
    QString tsv;
    bool ready = false;

    Fixture()
    {
        // The option file is for the mariadb client of the LOAD DATA benchmark; without it the
        // whole fixture counts as not ready.
        if (!base.db->ConnectDatabase() || base.optionFile.isEmpty())
            return;
        base.useClient(kClient);
        base.makeClientDatabase(kDb);
        if (!shared::EnsureWorkTable(*base.db, shared::WorkTableKind::TextImport).ok())
            return;
        // admin_company lies outside the client database, so a row left by an earlier run is
        // removed first. The title has to match the name that form A rows carry in the tsv.
        base.db->ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {kClient.toInt()});
        base.db->ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, account_title) VALUES (?, '벨토회비')"_s,
                            {kClient.toInt()});
        QList<core::SqlValues> members;
        QString text;
        QByteArray rows;
        for (int m = 1; m <= kLines; ++m) {
            members.append(core::SqlValues{m, QString(u"K"_s + QString::number(m)), u"1"_s});
            const bool sale = m % 3 != 0;
            const QString kind = sale ? u"매출"_s : u"수금"_s;
            const QString date = u"26-12-"_s + QString::number(m % 28 + 1).rightJustified(2, u'0');
            const bool formA = m % 2 == 0;
            text += kind + u","_s + QString::number(m) + u",1000,"_s + date
                    + (formA ? QString() : u",12월이용료,A4,2"_s) + u"\r\n"_s;
            const QString name = formA ? u"벨토회비"_s : u"12월이용료"_s;
            rows += QString(QString(sale ? u"3"_s : u"4"_s) + u'\t' + QString::number(m) + u'\t'
                            + (formA ? u"1000"_s : u"2000"_s) + u'\t' + date + u'\t' + name + u'\t'
                            + (formA ? QString() : u"A4"_s) + u'\t' + (formA ? u"1"_s : u"2"_s)
                            + u"\tbench\t1797000000\t["_s + date + u"] TEXT일괄작업\n"_s)
                        .toUtf8();
        }
        base.db->ExecuteBatch(u"INSERT INTO "_s + kDb + u".member_user (member_inx, ext_key, `remove`) VALUES "_s,
                              u"(?,?,?)"_s, members);
        textFile = base.scratch.filePath(u"bench.txt"_s);
        tsv = base.scratch.filePath(u"txtadd.tsv"_s);
        QFile out(textFile);
        QFile rowsOut(tsv);
        if (!out.open(QIODevice::WriteOnly) || !rowsOut.open(QIODevice::WriteOnly))
            return;
        // The import file is CP949 but the tsv is UTF-8, which the floor names in its LOAD DATA.
        // Both files close when the constructor ends, before a benchmark opens them.
        out.write(platform::Cp949::encode(text));
        rowsOut.write(rows);
        ready = true;
    }

    // BM_LoadDataTxtadd compares the table's row count with kLines after each load, so rows left
    // from the pass before would fail it.
    void reset() { base.db->ExecuteSql(u"DELETE FROM "_s + kDb + u".txtadd"_s); }
};

Fixture& fixture()
{
    // QCoreApplication keeps references to argc and argv, so they are static and outlive it. Since
    // app is constructed before f, it is also destroyed after it.
    static int argc = 1;
    static char name[] = "text_import";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}

void BM_ImportTextFile(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the fixture could not be made");
        return;
    }
    qlonglong statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        const qlonglong before = f.base.questions();
        state.ResumeTiming();
        const bulkpost::TextImportRun run =
            bulkpost::ImportTextFile(*f.base.db, f.textFile, u"bench"_s, bulkpost::TextKeyKind::PayerNumber);
        state.PauseTiming();
        // Both readings are taken with the clock stopped, so counting adds nothing to the time. A
        // result of 120 statements gives per_1000 = 120 * 1000 / 10000 = 12, the stated limit.
        statements = f.base.questions() - before - 1;
        if (!run.staged() || run.counts.rows != kLines || run.counts.errors != 0)
            state.SkipWithError("the run was not staged whole");
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(statements);
    state.counters["per_1000"] = static_cast<double>(statements) * 1000.0 / kLines;
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The reader alone, for where the time goes.
void BM_ReadTextFile(benchmark::State& state)
{
    Fixture& f = fixture();
    QFile file(f.textFile);
    if (!f.ready || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the fixture could not be made");
        return;
    }
    // The bytes are loaded once before the loop, so reading the disk does not enter the figure.
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        const bulkpost::TextPostingRead read =
            bulkpost::ReadTextPostingFile(bytes, u"벨토회비"_s, bulkpost::TextKeyKind::PayerNumber);
        benchmark::DoNotOptimize(read.postings.size());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_LoadDataTxtadd(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the fixture could not be made");
        return;
    }
    // Our own scratch file: nothing from outside enters the text.
    const QString sql =
        u"LOAD DATA LOCAL INFILE '"_s + f.tsv + u"' INTO TABLE "_s + kDb
        + u".txtadd CHARACTER SET utf8mb3 FIELDS TERMINATED BY '\\t' (bcm_stat, bcm_member_inx,"
          u" bcm_pay, bcm_signdate, bcm_name, bcm_stan, bcm_cnt, bcm_filename, bcm_regdate, bcm_memo)"_s;
    const QStringList args =
        bench::mariadbArguments(f.base.optionFile, f.base.install, {u"--batch"_s, u"--local-infile=1"_s}, sql);
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        if (!bench::runMariadb(args)) {
            state.SkipWithError("the mariadb client failed");
            break;
        }
        state.PauseTiming();
        // With LOCAL the server turns bad or duplicate rows into warnings, so the client can
        // succeed although rows are missing; the count shows that.
        if (f.base.db->QueryValue(u"SELECT COUNT(*) FROM "_s + kDb + u".txtadd"_s).toInt() != kLines)
            state.SkipWithError("the rows were not all loaded");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

// Wall-clock time is used because work done in the server or in the client process does not show
// in this process's CPU time.
BENCHMARK(BM_ImportTextFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReadTextFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LoadDataTxtadd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
