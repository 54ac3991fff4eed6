// The bulk agreement-evidence screen's two heavy steps against their floors.
// Reading a 5,000-row agreement sheet (FreeXL plus the batched member lookups)
// should take at most twice FreeXL's raw read of the same cells plus one
// select of the same members. Applying 1,000 rows against a local FTP store
// (one upload and one size question per row, two statements per row) should
// take at most twice the plain upload of the same files over one curl session.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS); the
// client database kelt_990001 is made once and kept. The FTP store is the
// tests' peer, started here on loopback. Each upload run leaves a thousand data
// connections waiting out their close, which slows the next runs on the same
// machine: the two upload benchmarks run once each, best a minute apart
// (--benchmark_filter=Curl, then =Apply).

#include "platform/InstallSettings.h"
#include "platform/NetClient.h"
#include "platform/Paths.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/EvidenceStore.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "members/registration/AgreementBulk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <freexl.h>

using namespace Qt::StringLiterals;
using velto::core::SqlValues;
using velto::platform::InstallSettings;
using velto::platform::joinPath;

namespace {

// Has to equal the number of data rows in the sheet, which the reading benchmarks check, and the
// number of members in the client database.
constexpr int kMembers = 5000;
// Must not exceed kMembers, because row i to be applied names member i.
constexpr int kApplied = 1000;
const QString kClient = u"990001"_s;
// The folder is fixed when the program is built: VELTO_BENCH_DIR has to be a string literal, as it
// is joined to the rest of the path by the compiler.
const QString kSheet = QStringLiteral(VELTO_BENCH_DIR "/fixtures/agree_5000.xls");

// Adds the client database, a running FTP peer and the files to upload to the shared bench
// context, from which db, context, install and scratch come. The base is destroyed after this
// part, so the scratch folder is still there while the peer is being stopped.
struct Fixture : velto::bench::BenchContext
{
    QProcess peer;
    QString storeRoot;
    QString files;
    // The rows to apply, built in memory and not read from the sheet. Both upload benchmarks take
    // their file paths from here.
    QList<velto::members::AgreementRow> rows;
    bool ready = false;

    // The steps stop at the first failure and leave ready false. One flag covers server and peer,
    // so a missing peer also skips the benchmarks that need only the database.
    Fixture()
    {
        if (!db->ConnectDatabase())
            return;
        context.session().ClientNumber = kClient;
        context.session().HeadOfficeId = u"benchco"_s;
        makeClient();
        if (!startPeer())
            return;
        makeFiles();
        ready = true;
    }
    // Waits up to three seconds after the kill, so that the process has normally ended before its
    // QProcess and the store folder are removed.
    ~Fixture()
    {
        peer.kill();
        peer.waitForFinished(3000);
    }

    // Fills the member table only when it does not already hold exactly 5,000 rows. Only the
    // number is compared: after a change to the values below, an existing full table keeps its old
    // contents until it is emptied by hand.
    void makeClient()
    {
        const QString dbName = u"kelt_"_s + kClient;
        velto::bench::makeClientDatabase(*db, dbName, true);
        if (db->QueryValue(u"SELECT COUNT(*) FROM "_s + dbName + u".member_user"_s).toLongLong() == kMembers)
            return;
        // Clears a partly filled table first, so that members 1 to 5,000 end up in it once each.
        db->ExecuteSql(u"DELETE FROM "_s + dbName + u".member_user"_s);
        QList<SqlValues> members;
        for (int i = 1; i <= kMembers; ++i) {
            // The account number is 1100 and the member number padded to six digits: member 42 has
            // 1100000042. makeFiles() builds its rows with the same formula and bank code, so keep
            // the two in step.
            members.append({i, u"K%1"_s.arg(i), u"회원%1"_s.arg(i), u"0040000"_s,
                            u"1100%1"_s.arg(i, 6, 10, QChar(u'0')), u"예금주"_s});
        }
        db->ExecuteBatch(u"INSERT INTO "_s + dbName
                             + u".member_user (member_inx, ext_key, username, bank_code, account_no, account_name) "
                               u"VALUES "_s,
                         u"(?,?,?,?,?,?)"_s, members);
    }

    // Starts the peer and learns its port from the first line it prints. Returns false when the
    // process does not start, prints nothing in time or prints something other than a positive
    // number, since toInt gives 0 for text it cannot read.
    bool startPeer()
    {
        storeRoot = scratch.filePath(u"store"_s);
        // The store's folder is made before the peer starts with storeRoot as its root.
        QDir().mkpath(joinPath(storeRoot, u"html/veltocmskr/web_velto/data/ea_file"_s));
        peer.start(u"/usr/bin/python3"_s,
                   {QStringLiteral(VELTO_SOURCE_DIR "/tests/peers/ftp_peer.py"), u"--root"_s, storeRoot, u"--user"_s,
                    u"bench"_s, u"--password"_s, u"bench-pass"_s, u"--lifetime"_s, u"3600"_s});
        if (!peer.waitForStarted(10000))
            return false;
        // Output can arrive in pieces, so one wait is not enough: the loop goes on until a whole
        // line is there. The 15 seconds apply to each wait, not to the loop as a whole.
        while (!peer.canReadLine()) {
            if (!peer.waitForReadyRead(15000))
                return false;
        }
        // Replaces the evidence settings loaded from the installation, so that uploads go to the
        // peer on this machine and not to the configured host. The user and password must be the
        // ones passed to the peer above.
        install.evidenceHost = u"127.0.0.1"_s;
        install.evidencePort = peer.readLine().trimmed().toInt();
        install.evidenceUser = u"bench"_s;
        install.evidencePassword = u"bench-pass"_s;
        return install.evidencePort > 0;
    }

    // Writes 1,000 files of 20,000 bytes, named 00001.jpg onwards, and one row for each. Row i
    // carries the bank code and account number of member i as makeClient() stored them.
    void makeFiles()
    {
        files = scratch.filePath(u"files"_s);
        QDir().mkpath(files);
        const QByteArray body(20000, 'e');
        for (int i = 1; i <= kApplied; ++i) {
            const QString path = joinPath(files, u"%1.jpg"_s.arg(i, 5, 10, QChar(u'0')));
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(body);
            velto::members::AgreementRow row;
            row.setCell(velto::members::ColMember, QString::number(i));
            row.setCell(velto::members::ColBankCode, u"0040000"_s);
            row.setCell(velto::members::ColAccountNo, u"1100%1"_s.arg(i, 6, 10, QChar(u'0')));
            row.setCell(velto::members::ColKind, u"1_서면"_s);
            row.setCell(velto::members::ColPath, path);
            rows.append(row);
        }
    }
};

Fixture& fixture()
{
    return velto::bench::offscreenFixture<Fixture>();
}

// The first call builds the fixture, ahead of any timed loop. On false the benchmark has to return
// at once, because the fixture may lack its files or its peer.
bool usable(benchmark::State& state)
{
    return velto::bench::fixtureReady(state, fixture().ready, "the database server or the FTP peer is not reachable");
}

// Times the whole reading: parsing the sheet and looking up its members in the database.
void BM_ReadAgreementSheet(benchmark::State& state)
{
    if (!usable(state))
        return;
    Fixture& f = fixture();
    for (auto _ : state) {
        const velto::members::AgreementReading reading = velto::members::ReadAgreementSheet(*f.db, kSheet);
        // An empty error cell in the last row shows that the reading got to the end and accepted
        // that row. Errors in earlier rows are not looked at here.
        if (reading.rows.size() != kMembers || !reading.rows.last().cell(velto::members::ColError).isEmpty())
            state.SkipWithError("unexpected reading");
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}

// The sheet alone, for where the reading's time goes.
void BM_ReadSheetFile(benchmark::State& state)
{
    // Uses no fixture, so it runs without a server or a peer.
    for (auto _ : state) {
        const velto::core::Result<velto::members::AgreementSheet> sheet = velto::members::readSheetFile(kSheet);
        if (!sheet || sheet->rows.size() != kMembers)
            state.SkipWithError("unexpected sheet");
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}

// Gives the floor for BM_ReadAgreementSheet: the cells are read through FreeXL directly, and the
// members come from one select in place of batched lookups.
void BM_RawSheetPlusOneSelect(benchmark::State& state)
{
    if (!usable(state))
        return;
    Fixture& f = fixture();
    // FreeXL takes a C string, so the path is converted to the file system's encoding. The array
    // is kept in a variable because its data must outlive the calls that use the pointer.
    const QByteArray path = QFile::encodeName(kSheet);
    for (auto _ : state) {
        const void* handle = nullptr;
        if (freexl_open(path.constData(), &handle) != FREEXL_OK) {
            state.SkipWithError("FreeXL cannot open the sheet");
            break;
        }
        freexl_select_active_worksheet(handle, 0);
        unsigned int rowCount = 0;
        unsigned short colCount = 0;
        freexl_worksheet_dimensions(handle, &rowCount, &colCount);
        QStringList cells;
        for (unsigned int r = 0; r < rowCount; ++r) {
            for (unsigned short c = 0; c < 3; ++c) {
                FreeXL_CellValue cell{};
                freexl_get_cell_value(handle, r, c, &cell);
                // The cell value is a union, so text_value may be read only for the two text
                // types; in a number cell those bytes are no pointer. fromUtf8 copies the text,
                // which is why the strings remain usable after the handle is closed.
                if (cell.type == FREEXL_CELL_TEXT || cell.type == FREEXL_CELL_SST_TEXT)
                    cells.append(QString::fromUtf8(cell.value.text_value));
                else
                    cells.append(QString::number(cell.value.int_value));
            }
        }
        freexl_close(handle);
        velto::core::Recordset rs;
        f.db->OpenRecordset(u"SELECT member_inx, ext_key, client_company, username, bank_code, account_no, "
                            u"account_name, account_jumin, settle_accounts FROM kelt_"_s
                                + kClient + u".member_user WHERE member_inx BETWEEN 1 AND ?"_s,
                            {kMembers}, rs);
        // Marks both results as used, so that the optimiser cannot drop the work that made them.
        benchmark::DoNotOptimize(cells);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}

void BM_ApplyAgreementFiles(benchmark::State& state)
{
    if (!usable(state))
        return;
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // Sets the members back to status 0 with the clock stopped, so that the pass does not
        // start from the outcome of an earlier run in the kept database.
        f.db->ExecuteSql(u"UPDATE kelt_"_s + kClient + u".member_user SET cms_agree_status = '0'"_s);
        // Works on a copy, so that whatever is written into the rows leaves f.rows as makeFiles()
        // built it.
        QList<velto::members::AgreementRow> rows = f.rows;
        state.ResumeTiming();
        // Made inside the timed part and destroyed at the end of the pass, so setting up the store
        // counts, as making and connecting the client does in BM_CurlUploadOneSession.
        velto::shared::EvidenceStore store(f.context);
        if (velto::members::ApplyAgreementFiles(f.context, store, rows) != kApplied)
            state.SkipWithError("not every row was applied");
    }
    state.SetItemsProcessed(state.iterations() * kApplied);
}

// Gives the floor for applying: the same 1,000 files go up through one client, with no size
// question and no database statement.
void BM_CurlUploadOneSession(benchmark::State& state)
{
    if (!usable(state))
        return;
    Fixture& f = fixture();
    const InstallSettings& s = f.install;
    for (auto _ : state) {
        velto::platform::NetClient net({s.evidenceHost, s.evidencePort, s.evidenceUser, s.evidencePassword, false});
        // A subfolder of its own keeps these uploads apart from files placed directly in ea_file.
        const QString folder = u"html/veltocmskr/web_velto/data/ea_file/plain"_s;
        net.connect();
        for (const velto::members::AgreementRow& row : f.rows) {
            // Takes the part after the last slash, so a path ending in files/00007.jpg is stored
            // as 00007.jpg.
            const QString name = row.cell(velto::members::ColPath).section(u'/', -1);
            if (!net.upload(row.cell(velto::members::ColPath), velto::platform::NetClient::remotePath(folder, name))) {
                state.SkipWithError("a plain upload failed");
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kApplied);
}

} // namespace

// The reading benchmarks repeat for a minimum time. The two upload benchmarks below are held to a
// single pass, since each pass opens about a thousand data connections.
BENCHMARK(BM_ReadAgreementSheet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ReadSheetFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_RawSheetPlusOneSelect)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ApplyAgreementFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CurlUploadOneSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
