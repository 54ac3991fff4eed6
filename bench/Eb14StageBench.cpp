// The EB14 application's own share of the work and the EB13 detail:
// - reading a 20,000-record EB14 file of which 10,000 lines failed and staging
//   those lines (100 to a statement) against one LOAD DATA of the same 10,000
//   rows on the same server: within three times, with 100 inserts and no
//   statement for a successful line;
// - the detail of a 10,000-line EB13 file (ListEb13Detail) against the same
//   SELECT through the mariadb client: within two times.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990013 is made afresh for every run.

#include "platform/FileDialog.h"
#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/ProgramEnd.h"
#include "platform/UserSettings.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/WorkTables.h"
#include "BenchSupport.h"
#include "kftcfiles/eb13/Eb13Detail.h"
#include "kftcfiles/eb13/Eb14Apply.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using velto::core::SqlValues;

namespace {

// Must stay twice kLines: the fixture fails the even sequence numbers, so 20,000 records give
// 10,000 failed lines, and BM_Eb14ReadAndStage checks the count it reads against kLines.
constexpr int kRecords = 20000;
constexpr int kLines = 10000;
// Digits only, because the session takes the same text as a number for its CompanyIndex. It is
// also the tail of the database name.
const QString kClient = u"990013"_s;

// Pads with spaces to the fixed 120 bytes of a record. The header passed below is 9 + 10 + 8 + 6 =
// 33 bytes and so gets 87 spaces. Input must not be longer than 120, as nothing is cut off.
QByteArray record(const QByteArray& bytes)
{
    return bytes + QByteArray(120 - bytes.size(), ' ');
}

// Holds the surroundings of the application and the test data shared by the four benchmarks.
// Members are built in the order written, and the context takes the ones above it, so that order
// must be kept. When the constructor stops early, ready stays false and the benchmarks skip
// themselves.
struct Fixture
{
    // First member, hence destroyed last: the settings file, the staged rows and the client's
    // option file lie in this folder, which is removed with the object.
    QTemporaryDir scratch;
    velto::platform::ConsoleMessageSink messages;
    velto::platform::NoFileDialogs fileDialogs;
    velto::platform::OutsideProgram programs;
    velto::platform::ProgramEnd programEnd;
    velto::platform::InstallSettings install = velto::platform::InstallSettings::load();
    velto::platform::UserSettings userSettings{scratch.filePath(u"user.ini"_s)};
    velto::core::SystemClock clock;
    velto::core::AppContext context{{messages, fileDialogs, programs, programEnd, userSettings, install, clock},
                                    scratch.path()};
    velto::core::Database& db = context.db();
    // The EB14 file as bytes in memory, with no line ends between records: 20,002 records of 120
    // bytes, 2,400,240 in all.
    QByteArray file;
    QString tsv;
    QString optionFile;
    bool ready = false;

    Fixture()
    {
        if (!db.ConnectDatabase())
            return;
        velto::core::SessionState& s = context.session();
        s.ClientNumber = kClient;
        s.CompanyIndex = kClient.toInt();
        s.LoginId = u"benchuser"_s;
        s.TransferMode = u"1"_s;
        // An SQL expression over member_user.bank_code. The members made in reset() have bank code
        // 0880000, so they take its first branch and not the empty ELSE.
        s.CodeCaseSql[6] = u"CASE LEFT(member_user.bank_code, 3) WHEN '088' THEN '신한은행' ELSE '' END"_s;

        // The file name and date in this header are the same ones BM_Eb14ReadAndStage hands to
        // readEb14Records, so change them together.
        file = record("H00000000"
                      "9900000013"
                      "EB141210"
                      "261210");
        QByteArray rows;
        for (int seq = 1; seq <= kRecords; ++seq) {
            const bool failed = seq % 2 == 0;
            // The result starts at byte offset 1 + 8 + 82 = 91. Sequence number 2 gives R00000002,
            // 82 spaces and N0011, and the padding fills the remaining 24 bytes.
            file += record("R" + QByteArray::number(seq).rightJustified(8, '0') + QByteArray(82, ' ')
                           + (failed ? "N0011" : "Y0000"));
            // Collects the same failed lines as tab-separated text, the default field and line
            // format of LOAD DATA, in the column order that BM_LoadDataFloor names.
            if (failed)
                rows += QByteArray::number(seq) + "\tN\t0011\n";
        }
        file += record("T99999999"
                       "9900000013");
        tsv = scratch.filePath(u"staged.tsv"_s);
        QFile out(tsv);
        out.open(QIODevice::WriteOnly);
        out.write(rows);
        // Closing flushes the buffered rows, so the server finds the complete file when it opens
        // it by path.
        out.close();
        // The server reads the file as the same user; the folder is ours only.
        QFile::setPermissions(scratch.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        reset();
        optionFile = velto::bench::writeClientOptionFile(scratch.path(), install);
        ready = true;
    }

    // Builds the client database with its result work table, then one member and one EB13 line for
    // each number from 1 to kLines. The constructor calls it once; between passes only the staging
    // table is emptied.
    void reset()
    {
        const QString c = u"kelt_"_s + kClient;
        velto::bench::makeClientDatabase(db, c);
        (void)velto::shared::EnsureWorkTable(db, velto::shared::WorkTableKind::RegisterResult);
        QList<SqlValues> members;
        QList<SqlValues> lines;
        for (int m = 1; m <= kLines; ++m) {
            members.append({m, QString(u"회원"_s + QString::number(m)), u"0880000"_s, u"1"_s, u"1"_s});
            // Gives the lines some variety. Multiples of 3 get reg_kind 3, which is 3,333 lines,
            // and multiples of 5 get result N with code 0011, which is 2,000 lines. The user
            // number is m padded to ten digits: 42 becomes 0000000042.
            lines.append({m, u"261210"_s, m % 3 ? u"1"_s : u"3"_s, QString::number(m).rightJustified(10, u'0'),
                          u"0880001"_s, QString(u"111"_s + QString::number(m)), u"8001011234567"_s,
                          m % 5 ? u""_s : u"N"_s, m % 5 ? u"0000"_s : u"0011"_s});
        }
        db.ExecuteBatch(u"INSERT INTO "_s + c
                            + u".member_user (member_inx, username, bank_code, `remove`, cms_status) VALUES "_s,
                        u"(?,?,?,?,?)"_s, members);
        db.ExecuteBatch(u"INSERT INTO "_s + c
                            + u".file_ea13 (seq_num, reg_date, reg_kind, user_no, bank_code, account_no, id_no, "
                              u"result, result_code) VALUES "_s,
                        u"(?,?,?,?,?,?,?,?,?)"_s, lines);
    }

    // A running count, useful only as the difference between two calls. Asking for it is itself a
    // statement.
    qlonglong questions() { return velto::bench::statementsSent(db); }

    // Called with the clock stopped before each pass of the two staging benchmarks, so that both
    // write into an empty table and rows of earlier passes do not pile up.
    void emptyStaging() { db.ExecuteSql(u"TRUNCATE TABLE kelt_"_s + kClient + u".file_ea13_run"_s); }
};

// Builds the fixture on first use and shares it afterwards. The order of the statics matters:
// QCoreApplication must exist before the fixture's Qt objects and outlive them, and it keeps
// references to argc and argv, which therefore have to be static as well.
Fixture& fixture()
{
    static int argc = 1;
    static char name[] = "eb14_stage";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}

// Times the parsing of the file in memory together with the staging of its failed lines. Emptying
// the table and counting statements happen while the clock is stopped.
void BM_Eb14ReadAndStage(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    qlonglong inserts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.emptyStaging();
        const qlonglong before = f.questions();
        state.ResumeTiming();
        const auto read = velto::kftcfiles::readEb14Records(f.file, u"EB141210"_s, u"261210"_s);
        velto::kftcfiles::stageFailedLines(f.db, read.failed);
        state.PauseTiming();
        // The second count includes its own query, hence the 1 taken off: 100 inserts show as a
        // difference of 101. A statement sent for a successful line would raise the figure above
        // 100.
        inserts = f.questions() - before - 1;
        if (read.failed.size() != kLines)
            state.SkipWithError("the failed lines were not all read");
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(inserts);
    state.SetItemsProcessed(state.iterations() * kLines);
}

// Gives the floor for staging: the server itself reads the 10,000 prepared rows in one statement.
// The file path is resolved on the server's side, so the server has to run on this machine.
void BM_LoadDataFloor(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.emptyStaging();
        state.ResumeTiming();
        // The statement takes no marker for its file: the path is our own scratch file.
        f.db.ExecuteSql(u"LOAD DATA INFILE "_s + velto::shared::quoteSqlText(f.tsv) + u" INTO TABLE kelt_"_s + kClient
                        + u".file_ea13_run (seq_num, result, result_code)"_s);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// Shared by the two detail benchmarks so that both run the same selection. The name ends in
// 261210, the reg_date that reset() gives its lines.
velto::kftcfiles::Eb13DetailQuery detailQuery()
{
    return {u"EB13261210"_s, {QDate(2026, 12, 1), QDate(2026, 12, 31)}, {}, velto::kftcfiles::Eb13ResultFilter::All};
}

void BM_Eb13Detail(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    for (auto _ : state) {
        const auto detail = velto::kftcfiles::ListEb13Detail(f.db, detailQuery());
        if (detail.rows.size() != kLines)
            state.SkipWithError("the detail lost lines");
        // Keeps the optimiser from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(detail.rows.last());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// Gives the floor for the detail. The statement and arguments are prepared once before the loop,
// so a pass covers running the client and not the building of the text.
void BM_Eb13DetailMariadbClient(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    // The same statement with its one value (digits) written in.
    const auto statement = velto::kftcfiles::eb13DetailStatement(f.db, detailQuery());
    QString sql = statement.sql;
    // Replaces the first question mark only and adds quotes without escaping, so it holds just
    // while the statement has a single marker and its value is plain digits.
    sql.replace(sql.indexOf(u'?'), 1, u'\'' + statement.values.value(0).toString() + u'\'');
    const QStringList args = velto::bench::mariadbArguments(f.optionFile, f.install,
                                                            {u"--batch"_s, u"--default-character-set=utf8mb4"_s}, sql);
    for (auto _ : state) {
        if (!velto::bench::runMariadb(args)) {
            state.SkipWithError("the mariadb client failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

// Real time is used because much of the work is done in the server or client process, which this
// process's CPU time would not show. Each benchmark repeats until it has run for at least two
// seconds.
BENCHMARK(BM_Eb14ReadAndStage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LoadDataFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Eb13Detail)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Eb13DetailMariadbClient)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
