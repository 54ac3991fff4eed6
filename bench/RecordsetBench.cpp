// A large snapshot through the query core, against the same query through the
// server's own command-line client in batch mode. List screens read tens of
// thousands of member rows at once; the snapshot should cost no more than
// about one and a half times what the plain client needs to fetch and print them.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the table is made once in the database velto_bench and kept for later runs.

#include "platform/FileDialog.h"
#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/ProgramEnd.h"
#include "platform/UserSettings.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using velto::core::Database;
using velto::core::Recordset;
using velto::core::SqlValues;
using velto::platform::InstallSettings;

namespace {

constexpr int kRows = 100000;
const QString kQuery = u"SELECT * FROM velto_bench.wide ORDER BY id"_s;

// One connection and the table, made on first use and kept for every benchmark.
struct Fixture
{
    QTemporaryDir scratch;
    velto::platform::ConsoleMessageSink messages;
    velto::platform::NoFileDialogs fileDialogs;
    velto::platform::OutsideProgram programs;
    velto::platform::ProgramEnd programEnd;
    InstallSettings install = InstallSettings::load();
    velto::platform::UserSettings userSettings{scratch.filePath(u"user.ini"_s)};
    velto::core::SystemClock clock;
    // No Login.ini in the scratch folder: the server is the installation's.
    velto::core::AppContext context{{messages, fileDialogs, programs, programEnd, userSettings, install, clock},
                                    scratch.path()};
    Database* db = &context.db();
    QString optionFile; // the client's password, in a file only we can read
    bool ready = false;

    Fixture()
    {
        if (!db->ConnectDatabase())
            return;
        const QVariant count = db->QueryValue(
            u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'velto_bench' AND table_name = 'wide'"_s);
        if (count.toLongLong() == 0 || db->QueryValue(u"SELECT COUNT(*) FROM velto_bench.wide"_s).toLongLong() != kRows)
            fill();
        optionFile = velto::bench::writeClientOptionFile(scratch.path(), install);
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

    QStringList clientArguments() const
    {
        return velto::bench::mariadbArguments(optionFile, install, {u"--batch"_s}, kQuery);
    }
};

Fixture& fixture()
{
    static int argc = 1;
    static char name[] = "velto_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}

void BM_OpenRecordset(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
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
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    const QStringList args = f.clientArguments();
    for (auto _ : state) {
        if (!velto::bench::runMariadb(args)) {
            state.SkipWithError("the mariadb client failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_OpenRecordset)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_MariadbClientBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
