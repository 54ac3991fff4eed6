// The donor list of a receipt run of 20,000 donors into the donor grid: the
// statement through the query core and the fill of the grid, against the same
// statement through the server's command-line client in batch mode. The load
// should stay within 1.5 times it. The delete of that run sends its three
// statements (in one transaction) whatever the size.
//
// A year's Donation sheet of 100,000 collections into the hidden grid, against
// the sheet's statement through the command-line client, likewise; the first
// export of the program is timed on its own as well.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client databases kelt_990453 and kelt_990454 are made once and kept for
// later runs.

#include "platform/ui/FlexGrid.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "shared/WorkTables.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "donations/GiftRuns.h"
#include "donations/GiftTables.h"
#include "donations/WelfareSheets.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using velto::core::SqlValues;
namespace donations = velto::donations;

namespace {

constexpr int kDonors = 20000;
const QString kClient = u"990453"_s;
const QString kClientDb = u"kelt_990453"_s;

struct Fixture : velto::bench::BenchContext
{
    velto::platform::FlexGrid grid;
    bool ready = false;

    Fixture()
    {
        if (!connectAs(kClient))
            return;
        context.session().LoginId = u"giftbench"_s;
        if (!velto::bench::setUpKept(*db, kClientDb, u"giftsubbill"_s, u"giftsubbill"_s, kDonors))
            fill();
        ready = true;
    }

    void fill()
    {
        makeClientDatabase(kClientDb);
        (void)velto::shared::EnsureWorkTable(*db, velto::shared::WorkTableKind::DonationReceipts);
        donations::UpgradeGiftTables(*db);
        db->ExecuteSql(
            u"INSERT INTO "_s + kClientDb
            + u".giftbill (giftinx, cre_day, rep_day, b1) VALUES (1, '25-01-01 ~ 25-12-31', '20260110', '40')"_s);
        QList<SqlValues> rows;
        rows.reserve(kDonors);
        for (int r = 1; r <= kDonors; ++r) {
            rows.append({QVariant(r), QVariant(u"G-"_s + QString::number(r)),
                         QVariant(r % 3 == 0 ? u"214860"_s + QString::number(1000 + r % 8999) : QString()),
                         QVariant(r % 3 == 0 ? u"후원상사 "_s + QString::number(r) : QString()),
                         QVariant(u"800101-1"_s + QString::number(100000 + r % 899999)),
                         QVariant(u"후원자"_s + QString::number(r % 997)), QVariant(u"04524"_s),
                         QVariant(r % 10 == 0 ? QString() : u"서울시 중구 세종대로 "_s + QString::number(r % 500)),
                         QVariant(1 + r % 12), QVariant(10000 + (r * 37) % 90000)});
        }
        db->ExecuteBatch(u"INSERT INTO "_s + kClientDb
                             + u".giftsubbill (rep_inx, out_key, out_ext_key, out_no, out_company, out_jumin, "
                               u"out_name, out_zipcode, out_address, gift_cnt, gift_sum) VALUES "_s,
                         u"(1,?,?,?,?,?,?,?,?,?,?)"_s, rows);
    }

    // The statement with its values written in, for the client.
    QString clientScript()
    {
        const donations::DonorStatement st = donations::donorListStatement(kClientDb, 1, donations::DonorView::All, {});
        QString out = st.sql;
        out.replace(u"rep_inx = ?"_s, u"rep_inx = 1"_s);
        return out + u';';
    }
};

Fixture& fixture()
{
    return velto::bench::offscreenFixture<Fixture>();
}

void BM_LoadDonors(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    velto::bench::timeStatements(
        state, *f.db,
        [&] {
            const velto::channels::Listing list =
                donations::ListGiftDonors(*f.db, u"0000000001"_s, donations::DonorView::All, {});
            velto::core::fillGrid(f.grid, list.rs, list.columns);
            if (list.count() != kDonors)
                state.SkipWithError("unexpected result size");
        },
        false);
    state.SetItemsProcessed(state.iterations() * kDonors);
}
BENCHMARK(BM_LoadDonors)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ClientDonors(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    velto::bench::timeMariadb(state, f.clientArguments(f.clientScript()));
    state.SetItemsProcessed(state.iterations() * kDonors);
}
BENCHMARK(BM_ClientDonors)->UseRealTime()->Unit(benchmark::kMillisecond);

// The delete of a run of 20,000 donors, made again before each run: the
// statements it sends stay the same whatever the size.
void BM_DeleteRun(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    const QString copy = u"INSERT INTO "_s + kClientDb
                         + u".giftsubbill (rep_inx, out_key, out_name, out_address, gift_cnt, gift_sum) "
                           u"SELECT 2, out_key, out_name, out_address, gift_cnt, gift_sum FROM "_s
                         + kClientDb + u".giftsubbill WHERE rep_inx = 1"_s;
    qlonglong statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.db->ExecuteSql(
            u"INSERT INTO "_s + kClientDb
            + u".giftbill (giftinx, cre_day, rep_day, b1) VALUES (2, '24-01-01 ~ 24-12-31', '20250110', '40')"_s);
        f.db->ExecuteSql(copy);
        const qlonglong before = velto::bench::statementsSent(*f.db);
        state.ResumeTiming();
        donations::DeleteGiftRun(*f.db, u"0000000002"_s, u"24-01-01 ~ 24-12-31"_s);
        state.PauseTiming();
        statements = velto::bench::statementsSent(*f.db) - before - 1;
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(statements);
}
BENCHMARK(BM_DeleteRun)->Iterations(3)->Unit(benchmark::kMillisecond);

constexpr int kCollections = 100000;
constexpr int kSheetMembers = 5000;
const QString kSheetClient = u"990454"_s;
const QString kSheetClientDb = u"kelt_990454"_s;

struct SheetFixture : velto::bench::BenchContext
{
    velto::platform::FlexGrid grid;
    bool ready = false;

    SheetFixture()
    {
        if (!connectAs(kSheetClient))
            return;
        context.session().LoginId = u"sheetbench"_s;
        if (!velto::bench::setUpKept(*db, kSheetClientDb, u"pay_pross"_s, u"pay_pross"_s, kCollections))
            fill();
        ready = true;
    }

    void fill()
    {
        makeClientDatabase(kSheetClientDb);
        QList<SqlValues> members;
        for (int m = 1; m <= kSheetMembers; ++m)
            members.append({QVariant(m), QVariant(u"S-"_s + QString::number(m)),
                            QVariant(u"후원자"_s + QString::number(m)), QVariant(u"김담당|정기후원|후원금"_s)});
        db->ExecuteBatch(u"INSERT INTO "_s + kSheetClientDb
                             + u".member_user (member_inx, ext_key, username, client_manager) VALUES "_s,
                         u"(?,?,?,?)"_s, members);
        const QString titles[] = {u"CMS"_s, u"현금"_s, u"대체수금"_s, u"카드"_s};
        QList<SqlValues> rows;
        rows.reserve(kCollections);
        for (int r = 1; r <= kCollections; ++r) {
            const QString day = u"25-"_s + QString::number(1 + r % 12).rightJustified(2, u'0') + u'-'
                                + QString::number(1 + r % 28).rightJustified(2, u'0');
            rows.append({QVariant(1 + r % kSheetMembers), QVariant(10000 + (r * 37) % 90000), QVariant(day),
                         QVariant(titles[r % 4])});
        }
        db->ExecuteBatch(u"INSERT INTO "_s + kSheetClientDb
                             + u".pay_pross (userlink_inx, paystat, input_pay, signdate, settle_title) VALUES "_s,
                         u"(?,'1',?,?,?)"_s, rows);
    }

    // The sheet's statement for a head-office login, as the client runs it.
    QString clientScript() const
    {
        return u"SELECT p.signdate, m.client_manager, p.settle_title, m.ext_key, p.input_pay, m.username FROM "_s
               + kSheetClientDb + u".pay_pross p JOIN "_s + kSheetClientDb
               + u".member_user m ON m.member_inx = p.userlink_inx WHERE m.`remove` <> '4' AND p.paystat = '1' "
                 u"AND p.signdate LIKE '25%' ORDER BY p.pay_inx, m.member_inx;"_s;
    }
};

SheetFixture& sheetFixture()
{
    return velto::bench::offscreenFixture<SheetFixture>();
}

// One export as the screen makes it: the grid lets go of the last sheet's
// rows, then the sheet is read into it.
void exportSheet(benchmark::State& state, SheetFixture& f)
{
    velto::core::releaseRows(f.grid);
    donations::SheetRows rows = donations::ReadDonationSheet(*f.db, {2025, 0});
    const qsizetype count = rows.size();
    velto::core::fillGridWithValues(f.grid, donations::welfareSheetColumns(donations::WelfareSheet::Donation),
                                    std::move(rows));
    if (count != kCollections)
        state.SkipWithError("unexpected result size");
}

// The first export of a running program pays for the memory the grid's rows
// take for the first time; it is timed alone, before the repeated ones.
void BM_FirstDonationSheet(benchmark::State& state)
{
    SheetFixture& f = sheetFixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    if (f.grid.Rows() > 2) {
        state.SkipWithError("run this benchmark before the others that fill the grid");
        return;
    }
    velto::bench::timeStatements(
        state, *f.db, [&] { exportSheet(state, f); }, false);
    state.SetItemsProcessed(state.iterations() * kCollections);
}
BENCHMARK(BM_FirstDonationSheet)->UseRealTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

void BM_LoadDonationSheet(benchmark::State& state)
{
    SheetFixture& f = sheetFixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    velto::bench::timeStatements(
        state, *f.db, [&] { exportSheet(state, f); }, false);
    state.SetItemsProcessed(state.iterations() * kCollections);
}
BENCHMARK(BM_LoadDonationSheet)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ClientDonationSheet(benchmark::State& state)
{
    SheetFixture& f = sheetFixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    velto::bench::timeMariadb(state, f.clientArguments(f.clientScript()));
    state.SetItemsProcessed(state.iterations() * kCollections);
}
BENCHMARK(BM_ClientDonationSheet)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
