// The card files on one server:
// - MakeCmemFile for 10,000 targets (lines in statements of 100 with their
//   member updates, the file row, the log line, in one transaction) against one
//   LOAD DATA LOCAL INFILE of the same cdmem_detail lines and one member UPDATE
//   through the mariadb client: within 2.5 times, at most 25 statements per
//   1,000 lines;
// - queueing a 10,000-line CPAY file on the card relay against one plain
//   multi-row insert of as many rows into quelo.filedetail: within 2 times, at
//   most 3 statements per 1,000 records.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990134 is made afresh for every run.

#include "core/Database.h"
#include "core/SessionState.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "card/CardRelay.h"
#include "card/CardTables.h"
#include "card/CmemFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using velto::core::SqlValues;

namespace {

constexpr int kLines = 10000;
const QString kClient = u"990134"_s;
// clearQueue deletes the filerun rows with this id and their details, so it has to be an id that
// no other queued file uses.
const QString kMerchant = u"BENCH134"_s;

// targets and day feed MakeCmemFile, while tsv and memberList carry the same 10,000 lines and
// members to its floor. The CPAY rows are not made here but by makeCpay, when the queue benchmark
// first needs them.
struct Fixture
{
    velto::bench::BenchContext base;
    velto::card::CmemTargets targets;
    QDate day;
    QString tsv;
    QString memberList;
    bool ready = false;

    QString clientDb() const { return u"kelt_"_s + kClient; }
    velto::core::Database& db() { return *base.db; }

    // Session fields and tables are set up before the rows that go into them. ready turns true
    // only at the very end, when the tsv has been written and the server side has given a valid
    // day.
    Fixture()
    {
        if (!base.db->ConnectDatabase())
            return;
        velto::core::SessionState& s = base.context.session();
        s.ClientNumber = kClient;
        s.CompanyIndex = kClient.toInt();
        s.LoginId = u"benchuser"_s;
        s.CardMerchantId = kMerchant;
        s.CardMerchantPassword = u"benchpw"_s;
        s.CompanyName = u"벤치카드"_s;
        s.ProgramOptions[0] = 1;
        base.makeClientDatabase(clientDb());
        velto::card::CreateCardMemberTables(db());
        velto::card::CreateCardPayTables(db());
        QList<SqlValues> members;
        QByteArray rows;
        QStringList numbers;
        for (int m = 1; m <= kLines; ++m) {
            // Three in four targets are new registrations, every fourth is a cancellation. Member
            // 1 gets 신규, `remove` '1' and status 0; member 4 gets 해지, `remove` '2' and status 11.
            // The member row takes its status from the target's own cell, so the two cannot
            // differ.
            const bool fresh = m % 4 != 0;
            const QStringList cells = {u"회원"_s + QString::number(m),
                                       u""_s,
                                       u"25"_s,
                                       u"9410"_s + QString::number(m).rightJustified(12, u'0'),
                                       u"홍길동"_s,
                                       u"2812"_s,
                                       fresh ? u"신규"_s : u"해지"_s,
                                       QString::number(m).rightJustified(10, u'0'),
                                       u""_s,
                                       fresh ? u"0"_s : u"11"_s,
                                       u"01012345678"_s,
                                       u""_s,
                                       u""_s};
            targets.cells.append(cells);
            members.append({m, cells[0], QString(fresh ? u"1"_s : u"2"_s), cells[9]});
            // The floor's fields come straight from cmemLine, so their order has to fit the
            // cdmem_detail column list in BM_LoadDataAndOneUpdate.
            const QList<QVariant> line = velto::card::cmemLine(m, u"261215"_s, cells);
            QStringList fields;
            for (const QVariant& v : line)
                fields << v.toString();
            rows += (fields.join(u'\t') + u'\n').toUtf8();
            numbers << QString::number(m);
        }
        db().ExecuteBatch(u"INSERT INTO "_s + clientDb()
                              + u".member_user (member_inx, username, `remove`, cms_status) VALUES "_s,
                          u"(?,?,?,?)"_s, members);
        tsv = base.scratch.filePath(u"cdmem_detail.tsv"_s);
        QFile out(tsv);
        if (!out.open(QIODevice::WriteOnly))
            return;
        out.write(rows);
        out.close();
        memberList = numbers.join(u',');
        day = velto::card::cardRegisterRange(db(), false).date;
        ready = day.isValid();
    }

    // Puts each member back to the status its target cell names: 0 where `remove` is '1',
    // otherwise 11. Without this a second pass would start from statuses the first had already
    // moved on. The cdpay tables are left alone, so the CPAY file made once stays usable.
    void reset()
    {
        const QString c = clientDb();
        db().ExecuteSql(u"DELETE FROM "_s + c + u".cdmem"_s);
        db().ExecuteSql(u"DELETE FROM "_s + c + u".cdmem_detail"_s);
        db().ExecuteSql(u"UPDATE "_s + c + u".member_user SET cms_status = IF(`remove` = '1', '0', '11')"_s);
    }
};

Fixture& fixture()
{
    // Qt holds on to argc and argv for the life of the application object, hence the statics.
    // Their order matters too: the application exists before the fixture opens its database and is
    // destroyed after it.
    static int argc = 1;
    static char name[] = "card_files";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}

// All 10,000 targets go in with one call, and only Written counts as success. Resetting and
// reading the statement count happen with the clock stopped; the counters show the last pass.
void BM_MakeCmemFile(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    qlonglong statements = 0;
    velto::card::CmemHooks hooks;
    hooks.lockWaitSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        const qlonglong before = f.base.questions();
        state.ResumeTiming();
        const auto outcome = velto::card::MakeCmemFile(f.db(), f.day, f.targets, hooks);
        state.PauseTiming();
        statements = f.base.questions() - before - 1;
        if (outcome != velto::card::CmemOutcome::Written)
            state.SkipWithError("the file was not written");
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(statements);
    // For example, 250 statements give 250 * 1000 / 10000 = 25, the stated limit.
    state.counters["per_1000"] = static_cast<double>(statements) * 1000.0 / kLines;
}

// One client call loads the lines and then updates all members in a single statement: status 0
// becomes 1 and 11 becomes 12, chosen by `remove`. The IN list runs from 1 to 10000, about 49,000
// characters, and was joined in the constructor, so that work is not timed.
void BM_LoadDataAndOneUpdate(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    const QString c = f.clientDb();
    // Our own scratch file and the member numbers we made: nothing from outside enters the text.
    const QString sql = u"LOAD DATA LOCAL INFILE '"_s + f.tsv + u"' INTO TABLE "_s + c
                        + u".cdmem_detail CHARACTER SET utf8mb3 FIELDS TERMINATED BY '\\t' (seq_num, reg_date, "
                          u"reg_kind, user_no, account_name, card_no, valid_yymm, oldcms_status, user_phone, "
                          u"user_email, goods_name); UPDATE "_s
                        + c + u".member_user SET cms_status = IF(`remove` = '1', '1', '12') WHERE member_inx IN ("_s
                        + f.memberList + u")"_s;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        if (!velto::bench::runMariadb(velto::bench::mariadbArguments(f.base.optionFile, f.base.install,
                                                                     {u"--batch"_s, u"--local-infile=1"_s}, sql))) {
            state.SkipWithError("the mariadb client failed");
            break;
        }
    }
}

// A CPAY file of kLines sale lines, made once.
void makeCpay(Fixture& f)
{
    // Neither reset nor clearQueue empties cdpay and cdpay_detail, so a second call in the same
    // process would add the file again without this flag.
    static bool made = false;
    if (made)
        return;
    made = true;
    const QString c = f.clientDb();
    // The header has to agree with the detail rows below: 10,000 lines of 1000 each make
    // 10,000,000, and as all of them are sales, the sale figures equal the totals.
    f.db().ExecuteSql(u"INSERT INTO "_s + c
                          + u".cdpay (makedate, filename, total_cnt, total_money, sale_cnt, sale_money, pross_stat) "
                            u"VALUES (UNIX_TIMESTAMP(), 'CPAY261216', ?, ?, ?, ?, '0')"_s,
                      {kLines, kLines * 1000, kLines, kLines * 1000});
    QList<SqlValues> lines;
    for (int i = 1; i <= kLines; ++i)
        lines.append({i, u"261216"_s, u"9410123412341234"_s, 1000, u"2812"_s, i, u"홍길동"_s, u"0"_s, u"회비 05"_s});
    f.db().ExecuteBatch(u"INSERT INTO "_s + c
                            + u".cdpay_detail (seq_num, reg_date, card_no, amount, valid_yymm, user_no, account_name, "
                              u"purchase_kind, title) VALUES "_s,
                        u"(?,?,?,?,?,?,?,?,?)"_s, lines);
}

// Details are found through their filerun row, so they have to go before it. The last DELETE is
// for the rows of BM_PlainDetailInsert, which carry u_inx 0 and which the join on this merchant's
// runs does not reach.
void clearQueue(Fixture& f)
{
    f.db().ExecuteSql(u"DELETE d FROM quelo.filedetail d JOIN quelo.filerun r ON r.inx = d.u_inx WHERE r.id = ?"_s,
                      {kMerchant});
    f.db().ExecuteSql(u"DELETE FROM quelo.filerun WHERE id = ?"_s, {kMerchant});
    f.db().ExecuteSql(u"DELETE FROM quelo.filedetail WHERE u_inx = 0"_s);
}

void BM_QueueCpay(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    makeCpay(f);
    // The row as the upload dialog lists it, with its deadlines.
    velto::transfer::RelayListRow row;
    // Has to equal the filename that makeCpay stored in cdpay.
    row.fileName = u"CPAY261216"_s;
    row.sendDeadline = u"26121517"_s;
    row.expectedResult = u"26121715"_s;
    qlonglong statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearQueue(f);
        const qlonglong before = f.base.questions();
        state.ResumeTiming();
        const velto::card::CardSendRun run = velto::card::sendCardFiles(f.db(), {row});
        state.PauseTiming();
        statements = f.base.questions() - before - 1;
        if (run.lastInx == 0)
            state.SkipWithError("the file was not queued");
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(statements);
    // Counted against 10,003 records, as many as BM_PlainDetailInsert writes, so 30 statements
    // give 2.999, just under the limit of 3.
    state.counters["per_1000"] = static_cast<double>(statements) * 1000.0 / (kLines + 3);
}

void BM_PlainDetailInsert(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    // The rows are built before the loop, so only the insert is timed. Each carries its number, 0
    // to 10002, padded with blanks to 10 characters, and a record of 288 characters. Unlike the
    // other floor, this one goes through ExecuteBatch on the fixture's own database object.
    QList<SqlValues> rows;
    const QString record = QString(288, u'0');
    for (int i = 0; i < kLines + 3; ++i)
        rows.append({0, QString::number(i).leftJustified(10, u' '), record});
    for (auto _ : state) {
        state.PauseTiming();
        clearQueue(f);
        state.ResumeTiming();
        f.db().ExecuteBatch(u"INSERT INTO quelo.filedetail (u_inx, u_seq, u_detail) VALUES "_s, u"(?,?,?)"_s, rows);
    }
}

} // namespace

// Real time is measured since this process mostly waits for the server or the client, and five
// fixed passes keep the library from choosing a count itself.
BENCHMARK(BM_MakeCmemFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LoadDataAndOneUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_QueueCpay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PlainDetailInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
