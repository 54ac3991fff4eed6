// The agreement-evidence writers:
// (a) the EI13 file of 1,000 evidence files of 100 KB with its rows, against a
//     plain sequential copy of the same bytes into one file: within 1.5 times,
//     with ceil(N / 100) + 1 row inserts;
// (b) the relay queue of 200 files of 299,999 bytes, one statement per piece,
//     against one LOAD DATA of the same agreefiledetail rows on the same
//     server: within two times.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990113 is made afresh for every run.

#include "platform/FileDialog.h"
#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/Paths.h"
#include "platform/ProgramEnd.h"
#include "platform/UserSettings.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/FormHelpers.h"
#include "shared/WorkFolders.h"
#include "BenchSupport.h"
#include "kftcfiles/ei13/Ei13File.h"
#include "kftcfiles/ei13/Ei13Relay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>

using namespace Qt::StringLiterals;
using velto::core::SqlValues;

namespace {

// Also the number of members made, since evidence file m belongs to member m. At 102,400 bytes
// each, one pass handles 102,400,000 bytes.
constexpr int kFiles = 1000;
constexpr int kFileBytes = 100 * 1024;
constexpr int kRelayFiles = 200;
// Not a multiple of 3, so the Base64 text ends in padding: 299,999 bytes are 99,999 groups of
// three and two bytes over, which makes 400,000 characters.
constexpr int kRelayBytes = 299'999;
const QString kClient = u"990113"_s;
// The work day of both writers. resetRows() has its month and day written out in the file name
// EI131216, so a new date must be changed there too.
const QDate kDay(2026, 12, 16);

// Holds the application's surroundings, the two folders of evidence files and the rows for the
// LOAD DATA floor. The context is built from the members above it, so their order must be kept. If
// the server cannot be reached, the constructor leaves before making any files and ready stays
// false.
struct Fixture
{
    // Declared first so that it is destroyed last; the evidence files, the data root and the copy
    // target lie in it and go with it.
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
    QString client = u"kelt_"_s + kClient;
    velto::kftcfiles::Ei13Selection files;
    velto::kftcfiles::Ei13Selection relayFiles;
    QString tsv;
    bool ready = false;

    Fixture()
    {
        // Puts the data root inside the scratch folder, away from the installation's own data.
        install.dataRoot = scratch.filePath(u"root"_s);
        if (!db.ConnectDatabase())
            return;
        velto::core::SessionState& s = context.session();
        s.ClientNumber = kClient;
        s.CompanyIndex = kClient.toInt();
        s.LoginId = u"benchuser"_s;
        s.HeadOfficeId = u"benchuser"_s;
        s.OrgCode = u"9900000113"_s;
        s.OrgPassword = u"benchpw"_s;
        s.CompanyName = u"벤치상사"_s;
        s.PayerNumberStyle = u"N-10"_s;
        s.PayerNumberLength = 10;
        // The members come first, then the folders. writeDetailRows() has to follow the relay
        // folder because it reads back those files through the listing in relayFiles.
        makeDatabase();
        files = makeFolder(u"kftc"_s, kFiles, kFileBytes);
        relayFiles = makeFolder(u"relay"_s, kRelayFiles, kRelayBytes);
        writeDetailRows();
        // The server reads the file as the same user; the folder is ours only.
        QFile::setPermissions(scratch.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ready = true;
    }

    // Makes members 1 to 1,000. The relay folder uses members 1 to 200 of the same set, so
    // kRelayFiles must not exceed kFiles.
    void makeDatabase()
    {
        velto::bench::makeClientDatabase(db, client);
        QList<SqlValues> members;
        for (int m = 1; m <= kFiles; ++m)
            members.append({m, QString(u"회원"_s + QString::number(m)), u"0040001"_s, u"1"_s});
        db.ExecuteBatch(u"INSERT INTO "_s + client
                            + u".member_user (member_inx, username, bank_code, cms_agree_status) VALUES "_s,
                        u"(?,?,?,?)"_s, members);
    }

    // Evidence files of members 1..count in a folder of their own, all chosen.
    velto::kftcfiles::Ei13Selection makeFolder(const QString& name, int count, int bytes)
    {
        velto::kftcfiles::Ei13Selection selection;
        selection.folder = scratch.filePath(name);
        QDir().mkpath(selection.folder);
        // One body serves the whole folder. Its bytes are (i * 31 + 7) modulo 256, so it starts 7,
        // 38, 69, reaches 255 at i = 8 and goes on with 30 at i = 9. The pattern covers all byte
        // values and repeats after 256 bytes.
        QByteArray body(bytes, '\0');
        for (int i = 0; i < bytes; ++i)
            body[i] = static_cast<char>(i * 31 + 7);
        for (int m = 1; m <= count; ++m) {
            // Member 7 gets 7_004_12345677_20261201_1.jpg. The part before the first underscore is
            // the member number, which writeDetailRows() takes back out, and 004 agrees with the
            // start of the members' bank code.
            const QString file = QString::number(m) + u"_004_1234567"_s + QString::number(m) + u"_20261201_1.jpg"_s;
            QFile out(velto::platform::joinPath(selection.folder, file));
            out.open(QIODevice::WriteOnly);
            out.write(body);
            // The listing and the chosen flags are parallel lists, so entry k of one belongs to
            // entry k of the other, and count must equal their length.
            selection.listing.append(file);
            selection.chosen.append(true);
        }
        selection.count = count;
        selection.stopped = false;
        return selection;
    }

    // The detail rows the relay queue makes, as a LOAD DATA file.
    void writeDetailRows()
    {
        tsv = scratch.filePath(u"detail.tsv"_s);
        QFile out(tsv);
        out.open(QIODevice::WriteOnly);
        // A single header record, with its third field left empty, is used for every file. It
        // needs making only once because the files share the same day, type and size.
        const QString partnerless = velto::kftcfiles::relayHeaderRecord(
            {u"9900000113"_s, u"benchpw"_s, {}, kDay, u"1"_s, u"01"_s, u"jpg"_s, kRelayBytes});
        for (const QString& file : std::as_const(relayFiles.listing)) {
            QFile in(velto::platform::joinPath(relayFiles.folder, file));
            in.open(QIODevice::ReadOnly);
            const QString base64 = velto::shared::Base64EncodeBytes(in.readAll());
            const QString member = file.section(u'_', 0, 0);
            // One row has five tab-separated columns, in the order BM_DetailLoadDataFloor lists
            // them. The carriage return and line feed at the end of the last column are written as
            // backslash escapes, which LOAD DATA turns back into the two characters; a bare line
            // feed there would end the row too early. The real line feed after them closes the
            // row.
            out.write("0\t          \t" + partnerless.toLatin1() + "\t" + QByteArray(35, ' ') + "\t0         \\r\\n\n");
            const QStringList records = velto::kftcfiles::relayPieceRecords(u"9900000113"_s, member, base64);
            for (qsizetype k = 0; k < records.size(); ++k) {
                // Pieces are numbered from 1 and padded to ten characters, while the header row
                // above has a blank number. The run number in the first column is 0 in all these
                // rows, which lets resetRows() find them.
                out.write("0\t" + QByteArray::number(k + 1).leftJustified(10, ' ') + "\t" + records[k].toLatin1() + "\t"
                          + QByteArray(35, ' ') + "\t0         \\r\\n\n");
            }
        }
    }

    // Returns the tables and the work folder to their starting state. It runs with the clock
    // stopped before each pass of the three benchmarks that write to the database, so that no pass
    // meets the rows or the file of an earlier one.
    void resetRows()
    {
        db.ExecuteSql(u"DELETE FROM "_s + client + u".file_ei13"_s);
        db.ExecuteSql(u"DELETE FROM "_s + client + u".ei13"_s);
        db.ExecuteSql(u"UPDATE "_s + client + u".member_user SET cms_agree_status = '1'"_s);
        // Must run before the delete from agreefilerun: detail rows carry no client number and are
        // found only through their run. With the runs gone first, the join would match nothing and
        // the details would stay behind.
        db.ExecuteSql(u"DELETE d FROM ravo.agreefiledetail d JOIN ravo.agreefilerun r ON r.inx = d.u_inx WHERE "
                      u"r.cominx = ?"_s,
                      {kClient});
        db.ExecuteSql(u"DELETE FROM ravo.agreefilerun WHERE cominx = ?"_s, {kClient});
        // Rows loaded by BM_DetailLoadDataFloor have u_inx 0 and no run row of this client to join
        // to, so they need a delete of their own.
        db.ExecuteSql(u"DELETE FROM ravo.agreefiledetail WHERE u_inx = 0"_s);
        QFile::remove(velto::platform::joinPath(velto::shared::KftcWorkFolder(context, u"EI13"_s), u"EI131216"_s));
    }

    // Reads a counter of this connection alone, so other clients of the server do not disturb the
    // figures. The value comes back as text and is converted. The query adds one to Questions but,
    // being a SELECT, leaves Com_insert as it was.
    qlonglong status(const QString& name)
    {
        return db
            .QueryValue(u"SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = ?"_s,
                        {name})
            .toLongLong();
    }
    qlonglong questions() { return status(u"Questions"_s); }
    qlonglong inserts() { return status(u"Com_insert"_s); }
};

// Builds the fixture once, when the first benchmark asks for it. QCoreApplication comes before the
// fixture and so also outlives it; argc and argv are static because the application object keeps
// referring to them.
Fixture& fixture()
{
    static int argc = 1;
    static char name[] = "ei13";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}

// Times writeEi13Parts over the 1,000 files, reading the evidence and inserting its rows included.
// Resetting and counting are left out of the time.
void BM_Ei13File(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    qlonglong statements = 0;
    qlonglong inserts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.resetRows();
        const qlonglong before = f.questions();
        const qlonglong insertsBefore = f.inserts();
        state.ResumeTiming();
        const bool made = velto::kftcfiles::writeEi13Parts(f.db, kDay, f.files, {});
        state.PauseTiming();
        // Two of the counted statements belong to the measuring: the query for insertsBefore, sent
        // after the first count, and the closing count itself.
        statements = f.questions() - before - 2;
        // Com_insert counts statements and not rows, so 1,000 files at 100 rows to an insert give
        // 10, and the ei13 row makes 11.
        inserts = f.inserts() - insertsBefore;
        if (!made)
            state.SkipWithError("the file was not made");
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(statements);
    // The file_ei13 inserts and the ei13 row.
    state.counters["inserts"] = static_cast<double>(inserts);
    // Uses the same byte total as BM_SequentialCopy, so the two rates can be compared directly.
    state.SetBytesProcessed(state.iterations() * qint64(kFiles) * kFileBytes);
}

// The floor: every evidence file read whole and appended to one file.
void BM_SequentialCopy(benchmark::State& state)
{
    // The copy sends no statement but still needs the fixture to be ready, because the evidence
    // files are made only after the connection succeeds.
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    const std::string target = f.scratch.filePath(u"copy.bin"_s).toStdString();
    for (auto _ : state) {
        // Opened anew in each pass and emptied by trunc. The stream closes at the end of the loop
        // body, so the final flush is part of the measured time.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        for (const QString& file : std::as_const(f.files.listing)) {
            std::ifstream in(velto::platform::joinPath(f.files.folder, file).toStdString(), std::ios::binary);
            std::string bytes(kFileBytes, '\0');
            in.read(bytes.data(), kFileBytes);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    }
    state.SetBytesProcessed(state.iterations() * qint64(kFiles) * kFileBytes);
}

// Times the queuing of the 200 relay files. The return value is the number queued, and a smaller
// one marks the run as failed, since its time would cover less work.
void BM_Ei13RelayQueue(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    qlonglong statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.resetRows();
        const qlonglong before = f.questions();
        state.ResumeTiming();
        const int queued = velto::kftcfiles::queueEi13Relay(f.db, kDay, f.relayFiles, {});
        state.PauseTiming();
        // Only the closing count has to be taken off here, as no other counter is read in between.
        statements = f.questions() - before - 1;
        if (queued != kRelayFiles)
            state.SkipWithError("not every file was queued");
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(statements);
    state.SetItemsProcessed(state.iterations() * kRelayFiles);
}

// Gives the floor for the relay queue: the prepared detail rows go in with one statement, without
// any agreefilerun rows.
void BM_DetailLoadDataFloor(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.resetRows();
        state.ResumeTiming();
        // The statement takes no marker for its file: the path is our own scratch file.
        f.db.ExecuteSql(u"LOAD DATA INFILE "_s + velto::shared::quoteSqlText(f.tsv)
                        + u" INTO TABLE ravo.agreefiledetail (u_inx, u_seq, u_detail, u_rtn, u_end)"_s);
    }
    // Counts files and not detail rows, to match the unit of BM_Ei13RelayQueue.
    state.SetItemsProcessed(state.iterations() * kRelayFiles);
}

} // namespace

// The number of passes is fixed, so the library does not search for one by repeating the run. Real
// time is measured because the server's share of the work lies outside this process.
BENCHMARK(BM_Ei13File)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SequentialCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Ei13RelayQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DetailLoadDataFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
