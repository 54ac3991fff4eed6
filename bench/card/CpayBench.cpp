// The card withdrawal files on one server:
// - the card target list (freLoad of frmDoc39_1) of 20,000 targets, claim kind
//   분할청구, one list row per sale, against its listing statement through the
//   mariadb client: within 1.5 times. The card targets script is played in
//   this program: it copies the 20,000 sales into newpay with one INSERT ...
//   SELECT on a connection of its own, measured alone as BM_CardScriptFill;
// - MakeCpayFile of 10,000 ticked rows and 1,000 marked cancellations (lines
//   in statements of 100 with their member and mark updates, the file row, the
//   log line, in one transaction) against one LOAD DATA LOCAL INFILE of the
//   same 11,000 cdpay_detail lines and one member UPDATE through the mariadb
//   client: within 2.5 times, at most 25 statements per 1,000 lines;
// - 10,000 cancellation marks in at most 100 statements.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990139 is made afresh for every run.

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/WorkTables.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "ScriptStandIn.h"
#include "card/CardTables.h"
#include "card/CardTargets.h"
#include "card/CpayCancel.h"
#include "card/CpayFile.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace velto;
using core::SqlValues;

namespace {

constexpr int kTargets = 20000;
constexpr int kSales = 10000;
constexpr int kCancels = 1000;
constexpr int kMarks = 10000;
const QString kClient = u"990139"_s;
const QString kDb = u"kelt_990139"_s;

struct Fixture
{
    bench::BenchContext b;
    bench::BenchContext script; // the stand-in's own connection
    std::unique_ptr<bench::ScriptStandIn> standIn;
    card::CardTargetOptions options;
    card::CpayTargets ticked;
    card::CpayRequest request;
    QString tsv;
    QString memberList;
    QList<qint64> markIds;
    bool ready = false;

    core::Database& db() { return *b.db; }

    Fixture()
    {
        if (!b.db->ConnectDatabase() || !script.db->ConnectDatabase() || b.optionFile.isEmpty())
            return;
        core::SessionState& s = b.context.session();
        s.ClientNumber = kClient;
        s.CompanyIndex = kClient.toInt();
        s.LoginId = u"benchuser"_s;
        s.CardMerchantId = u"BENCH139"_s;
        s.MonthDivide = true;
        s.ProgramOptions[0] = 0;
        // "진행하시겠습니까?" Yes; the report's "이전화면으로 이동" Yes closes nothing here.
        b.messages.questions = platform::Answer::Yes;
        b.makeClientDatabase(kDb);
        card::CreateCardPayTables(db());
        makeMembers();
        makeTargets();
        makeFileRows();
        makeMarks();
        standIn = std::make_unique<bench::ScriptStandIn>([this] {
            script.db->ExecuteSql(u"INSERT INTO "_s + kDb
                                  + u".newpay (userinx, rep_day, firstpay, addcount) "
                                    u"SELECT userinx, rep_day, firstpay, addcount FROM "_s
                                  + kDb + u".newpay_seed"_s);
        });
        b.install.webBase = standIn->baseUrl();
        options.fileDate = QDate(2026, 12, 16);
        options.claimKind = 1;
        options.payMonthDate = u"2026-12-01"_s;
        options.limits.limitsSet = true;
        options.limits.oneLimit = 1000000;
        options.limits.monthLimit = 2000000000;
        request.date = QDate(2026, 12, 16);
        request.limits = options.limits;
        request.cancels = {kCancels * 5000, kCancels};
        ready = standIn->listening();
    }

    void makeMembers()
    {
        QList<SqlValues> members;
        for (int m = 1; m <= kTargets; ++m)
            members.append(SqlValues{m, QString(u"회원"_s + QString::number(m)),
                                     QString(u"9410"_s + QString::number(m).rightJustified(12, u'0')), u"2812"_s,
                                     u"홍길동"_s, (m % 28) + 1});
        db().ExecuteBatch(u"INSERT INTO "_s + kDb
                              + u".member_user (member_inx, username, account_no, account_jumin, account_name, inday, "
                                u"settle_accounts, `remove`, cms_status, client_company) VALUES "_s,
                          u"(?,?,?,?,?,?,'5','1','7','')"_s, members);
    }

    void makeTargets()
    {
        db().ExecuteSql(u"CREATE TABLE "_s + kDb
                        + u".newpay_seed (userinx INT, rep_day VARCHAR(10), firstpay INT, addcount INT)"_s);
        QList<SqlValues> rows;
        for (int m = 1; m <= kTargets; ++m)
            rows.append({m, u"26-11-05"_s, 10000 + m % 1000, 3});
        db().ExecuteBatch(u"INSERT INTO "_s + kDb + u".newpay_seed (userinx, rep_day, firstpay, addcount) VALUES "_s,
                          u"(?,?,?,?)"_s, rows);
    }

    // The 10,000 ticked rows, and the same sale lines with the cancellations as a LOAD DATA file.
    void makeFileRows()
    {
        QByteArray lines;
        QStringList numbers;
        for (int m = 1; m <= kSales; ++m) {
            QStringList cells(card::CardTargetColumnCount);
            cells[card::CpayPayer] = QString::number(m).rightJustified(10, u'0');
            cells[card::CpayAmount] = u"10,000"_s;
            cells[card::CpayCard] = u"9410"_s + QString::number(m).rightJustified(12, u'0');
            cells[card::CpayValid] = u"2812"_s;
            cells[card::CpayTitle] = u"회비"_s;
            cells[card::CpayKind] = u"출금"_s;
            cells[card::CpayStatus] = u"7"_s;
            cells[card::CpayHolder] = u"홍길동"_s;
            cells[card::CpayCardCancel] = u"0"_s;
            ticked.cells.append(cells);
            ticked.ticked.append(true);
            QStringList fields;
            for (const QVariant& v : card::cpaySaleLine(m, u"261216"_s, cells))
                fields << v.toString();
            lines += (fields.join(u'\t') + u"\t\t\t\t\n"_s).toUtf8();
            numbers << QString::number(m);
        }
        for (int k = 1; k <= kCancels; ++k) {
            lines += QString(QString::number(kSales + k) + u"\t261216\t9410000000000001\t5000\t2812\t"_s
                             + QString::number(k) + u"\t홍길동\t1\t7\t\t"_s + u"3000"_s + QString::number(k)
                             + u"\t회비\t"_s + QString::number(k) + u"\t0\n"_s)
                         .toUtf8();
        }
        tsv = b.scratch.filePath(u"cdpay_detail.tsv"_s);
        QFile out(tsv);
        if (!out.open(QIODevice::WriteOnly))
            return;
        out.write(lines);
        memberList = numbers.join(u',');
    }

    // 10,000 approved sales of an earlier file: the first 1,000 marked for the file.
    void makeMarks()
    {
        QList<SqlValues> rows;
        for (int i = 1; i <= kMarks; ++i)
            rows.append({i, i, i <= kCancels ? u"Y"_s : u"N"_s});
        db().ExecuteBatch(u"INSERT INTO "_s + kDb
                              + u".cdpay_detail (seq_num, reg_date, card_no, amount, valid_yymm, user_no, "
                                u"account_name, purchase_kind, result, approval_no, title, cancel_status) VALUES "_s,
                          u"(?,'261201','9410000000000001',5000,'2812',?,'홍길동','0','','30001234','회비',?)"_s, rows);
        core::Recordset rs;
        db().OpenRecordset(
            u"SELECT cdp_inx FROM "_s + kDb + u".cdpay_detail WHERE reg_date = '261201' ORDER BY cdp_inx"_s, {}, rs);
        for (; !rs.EOF_(); rs.MoveNext())
            markIds.append(rs.value(0).toLongLong());
    }

    void resetFile()
    {
        db().ExecuteSql(u"DELETE FROM "_s + kDb + u".cdpay"_s);
        db().ExecuteSql(u"DELETE FROM "_s + kDb + u".cdpay_detail WHERE reg_date = '261216'"_s);
        db().ExecuteSql(
            u"UPDATE "_s + kDb
                + u".cdpay_detail SET cancel_status = IF(seq_num <= ?, 'Y', 'N') WHERE reg_date = '261201'"_s,
            {kCancels});
        db().ExecuteSql(u"UPDATE "_s + kDb + u".member_user SET cms_status = '7', card_cancel_status = '0'"_s);
    }
};

Fixture& fixture()
{
    static int argc = 1;
    static char name[] = "card_pay";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}

void BM_CardFreLoad(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    // A client's work tables have been filled before: one load first, so the
    // timed ones do not pay for growing the new tables' files (the listing
    // below is timed on tables a load has left too).
    if (card::LoadCardTargets(f.db(), f.options).targets.count() != kTargets) {
        state.SkipWithError("the targets were not all listed");
        return;
    }
    for (auto _ : state) {
        const card::CardTargetLoad load = card::LoadCardTargets(f.db(), f.options);
        if (load.outcome != card::CardTargetOutcome::Loaded || load.targets.count() != kTargets)
            state.SkipWithError("the targets were not all listed");
        benchmark::DoNotOptimize(load.targets.cells.last());
    }
    state.SetItemsProcessed(state.iterations() * kTargets);
}

void BM_CardListingMariadbClient(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    // The listing reads newpay as a load leaves it.
    if (card::LoadCardTargets(f.db(), f.options).targets.count() != kTargets) {
        state.SkipWithError("the targets were not all listed");
        return;
    }
    const QStringList args =
        bench::mariadbArguments(f.b.optionFile, f.b.install, {u"--batch"_s, u"--default-character-set=utf8mb4"_s},
                                card::cardTargetSelectSql(f.b.context.session(), f.options));
    bench::timeMariadb(state, args);
}

void BM_CardScriptFill(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    for (auto _ : state) {
        // Emptied as a load empties it before the script fills it.
        state.PauseTiming();
        (void)shared::EnsureWorkTable(f.db(), shared::WorkTableKind::WithdrawTargets);
        state.ResumeTiming();
        f.db().ExecuteSql(u"INSERT INTO "_s + kDb
                          + u".newpay (userinx, rep_day, firstpay, addcount) SELECT userinx, rep_day, firstpay, "
                            u"addcount FROM "_s
                          + kDb + u".newpay_seed"_s);
    }
}

void BM_MakeCpayFile(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    card::CpayHooks hooks;
    hooks.lockWaitSeconds = 0;
    qlonglong statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.resetFile();
        const qlonglong before = f.b.questions();
        state.ResumeTiming();
        // The question and the report are answered by the console sink.
        const card::CpayOutcome outcome = card::MakeCpayFile(f.db(), f.request, f.ticked, hooks);
        state.PauseTiming();
        statements = f.b.questions() - before - 1;
        state.ResumeTiming();
        if (outcome != card::CpayOutcome::Written) {
            state.SkipWithError("the file was not written");
            break;
        }
    }
    state.counters["statements"] = static_cast<double>(statements);
    state.counters["per_1000"] = static_cast<double>(statements) * 1000.0 / (kSales + kCancels);
}

void BM_CpayLoadDataAndOneUpdate(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    // Our own scratch file and the member numbers we made: nothing from outside enters the text.
    const QString sql = u"LOAD DATA LOCAL INFILE '"_s + f.tsv + u"' INTO TABLE "_s + kDb
                        + u".cdpay_detail CHARACTER SET utf8mb3 FIELDS TERMINATED BY '\\t' (seq_num, reg_date, "
                          u"card_no, amount, valid_yymm, user_no, account_name, purchase_kind, oldcms_status, title, "
                          u"oldcard_cancel_status, approval_no, @t, cancel_cdp_inx, @c); UPDATE "_s
                        + kDb + u".member_user SET cms_status = '6' WHERE member_inx IN ("_s + f.memberList + u")"_s;
    const QStringList args =
        bench::mariadbArguments(f.b.optionFile, f.b.install, {u"--batch"_s, u"--local-infile=1"_s}, sql);
    for (auto _ : state) {
        state.PauseTiming();
        f.resetFile();
        state.ResumeTiming();
        if (!bench::runMariadb(args)) {
            state.SkipWithError("the mariadb client failed");
            break;
        }
    }
}

void BM_MarkCancelRows(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!bench::fixtureReady(state, f.ready))
        return;
    qlonglong statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.db().ExecuteSql(u"UPDATE "_s + kDb + u".cdpay_detail SET cancel_status = 'N' WHERE reg_date = '261201'"_s);
        const qlonglong before = f.b.questions();
        state.ResumeTiming();
        const qint64 changed = card::MarkCancelRows(f.db(), card::CancelMode::Candidates, f.markIds);
        state.PauseTiming();
        statements = f.b.questions() - before - 1;
        state.ResumeTiming();
        if (changed != kMarks) {
            state.SkipWithError("not every line was marked");
            break;
        }
    }
    state.counters["statements"] = static_cast<double>(statements);
}

} // namespace

BENCHMARK(BM_CardFreLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CardListingMariadbClient)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CardScriptFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MakeCpayFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CpayLoadDataAndOneUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MarkCancelRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
