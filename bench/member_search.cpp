// The member search over 50,000 generated members: the count, result and
// totals statements of one search through the query core, with the default
// columns and with all 74, against the same three statements through the
// server's command-line client in batch mode; and the title click's sort of
// the 50,000 rows (preparing the cells, sorting, showing them again) against a
// plain sort of the same cell texts with the grid's own comparison.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990001 is made once and kept for later runs.

#include "platform/FileDialog.h"
#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/OutsideProgram.h"
#include "platform/ProgramEnd.h"
#include "platform/UserSettings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridModel.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "export/MemberColumns.h"
#include "BenchSupport.h"
#include "members/search/MemberSearch.h"
#include "members/search/ui/MemberGrid.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;
using velto::core::Database;
using velto::core::Recordset;
using velto::core::SqlValues;
using velto::platform::InstallSettings;
namespace members = velto::members;

namespace {

constexpr int kMembers = 50000;
const QString kClient = u"990001"_s;
const QString kClientDb = u"kelt_990001"_s;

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
    velto::core::AppContext context{{messages, fileDialogs, programs, programEnd, userSettings, install, clock},
                                    scratch.path()};
    Database* db = &context.db();
    QString optionFile;
    members::MemberConditions where; // "전체": every member not deleted
    bool ready = false;

    Fixture()
    {
        if (!db->ConnectDatabase())
            return;
        velto::core::SessionState& s = context.session();
        s.ClientNumber = kClient;
        s.CompanyIndex = kClient.toInt();
        s.RecentMonths = {u"26-03"_s, u"26-02"_s, u"26-01"_s};
        s.CodeCaseSql = {
            u"(CASE member_user.branch_inx WHEN 0 THEN '본사' WHEN 1 THEN '강남' END)"_s,
            u"(CASE member_user.agency_inx WHEN 0 THEN '' WHEN 1 THEN '역삼' END)"_s,
            u"(CASE member_user.settle_accounts WHEN 1 THEN 'CMS출금' WHEN 2 THEN '무통장입금' END)"_s,
            u"(CASE member_user.cms_status WHEN 3 THEN '신규신청완료' WHEN 7 THEN '출금완료' END)"_s,
            u"(CASE member_user.account_divide WHEN 1 THEN '월매출' WHEN 3 THEN '할부매출' END)"_s,
            u"(CASE member_user.p_tax WHEN 0 THEN '미발행' END)"_s,
            u"(CASE LEFT(member_user.bank_code, 3) WHEN '004' THEN '국민' WHEN '088' THEN '신한' END)"_s,
        };
        // A client's settings as the demo has them: the passbook titles of the catalogue are known texts.
        velto::exporting::MemberColumnSources sources;
        sources.cmsPrint = u"회비,후원금,"_s;
        sources.accountTitle = u"벨토회비"_s;
        sources.creditAccountTitle = u"벨토카드"_s;
        sources.infoCaptions = {u"회원구분"_s, u"지역"_s, u"반"_s};
        if (!velto::exporting::BuildMemberColumns(s, sources).ok())
            return;
        const QVariant tables = db->QueryValue(
            u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ? AND table_name = 'member_user'"_s,
            {kClientDb});
        if (tables.toLongLong() == 0
            || db->QueryValue(u"SELECT COUNT(*) FROM "_s + kClientDb + u".member_user"_s).toLongLong() != kMembers)
            fill();
        members::SearchFilters all;
        all.memberState = members::AllStates;
        where = members::searchConditions(s, all).where;
        optionFile = velto::bench::writeClientOptionFile(scratch.path(), install);
        ready = true;
    }

    void fill()
    {
        velto::bench::makeClientDatabase(*db, kClientDb);
        const QString names[] = {u"김민준"_s, u"이서연"_s, u"박지훈"_s, u"최수아"_s, u"정우진"_s};
        QList<SqlValues> rows;
        rows.reserve(kMembers);
        for (int r = 1; r <= kMembers; ++r) {
            rows.append({QVariant(r), QVariant(u"E-"_s + QString::number(r)), QVariant(r % 3 == 0 ? 1 : 0),
                         QVariant(QString(names[r % 5] + QString::number(r % 997))),
                         QVariant(u"010-2000-"_s + QString::number(r % 10000)), QVariant(1700000000 + r * 600),
                         QVariant(QString::number(1 + r % 2)), QVariant(QString::number(r % 4 == 0 ? 2 : 1)),
                         QVariant((r * 37) % 100000), QVariant((r * 13) % 50000), QVariant(1 + r % 28),
                         QVariant(1 + (r + 5) % 28)});
        }
        db->ExecuteBatch(u"INSERT INTO "_s + kClientDb
                             + u".member_user (member_inx, ext_key, branch_inx, username, private_tel, signdate, "
                               u"settle_accounts, `remove`, pay_monthdefault, pay_nonpayment, payday, inday) VALUES "_s,
                         u"(?,?,?,?,?,?,?,?,?,?,?,?)"_s, rows);
        QList<SqlValues> ledger;
        ledger.reserve(kMembers * 2);
        for (int r = 1; r <= kMembers; ++r) {
            ledger.append({QVariant(r), QVariant(u"0"_s), QVariant(10000), QVariant(u"26-03-25"_s)});
            ledger.append({QVariant(r), QVariant(u"1"_s), QVariant(10000), QVariant(u"26-02-25"_s)});
        }
        db->ExecuteBatch(u"INSERT INTO "_s + kClientDb
                             + u".pay_pross (userlink_inx, paystat, input_pay, signdate) VALUES "_s,
                         u"(?,?,?,?)"_s, ledger);
    }

    // The search's three statements as one script for the client; the
    // conditions of "전체" bind no values, so the text is the statement.
    QStringList clientArguments(const QList<int>& columns) const
    {
        const velto::core::SessionState& s = context.session();
        const QString from = u" FROM "_s + kClientDb + u".member_user WHERE "_s + where.sql();
        const QString script = u"SELECT COUNT(member_inx)"_s + from + u"; SELECT "_s
                               + members::resultSelectList(s, columns) + from
                               + members::orderClause(members::MemberOrder::KeyAsTextDescending) + u"; SELECT "_s
                               + members::totalsSelectList(s, columns) + from + u';';
        return velto::bench::mariadbArguments(optionFile, install, {u"--batch"_s}, script);
    }

    qlonglong questions() { return velto::bench::statementsSent(*db); }
};

Fixture& fixture()
{
    static int argc = 1;
    static char name[] = "member_search";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    static Fixture f;
    (void)offscreen;
    return f;
}

QList<int> defaultColumns()
{
    return members::parseViewColumns(QString::fromUtf16(velto::core::LoginIniKeys::View1.fixedDefault));
}

QList<int> allColumns()
{
    QList<int> all(velto::core::SessionState::kMemberColumns);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

void search(benchmark::State& state, const QList<int>& columns)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    qlonglong statements = 0;
    for (auto _ : state) {
        const qlonglong before = f.questions();
        const members::MemberSearchResult r =
            members::runMemberSearch(*f.db, columns, f.where, members::MemberOrder::KeyAsTextDescending);
        statements = f.questions() - before - 1;
        if (r.count != kMembers || r.rows.RecordCount() != r.count)
            state.SkipWithError("unexpected result size");
        benchmark::DoNotOptimize(r.totals);
    }
    state.counters["statements"] = static_cast<double>(statements);
    state.SetItemsProcessed(state.iterations() * kMembers);
}

void client(benchmark::State& state, const QList<int>& columns)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    const QStringList args = f.clientArguments(columns);
    for (auto _ : state) {
        if (!velto::bench::runMariadb(args)) {
            state.SkipWithError("the mariadb client failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}

void BM_SearchDefaultColumns(benchmark::State& state)
{
    search(state, defaultColumns());
}
void BM_ClientDefaultColumns(benchmark::State& state)
{
    client(state, defaultColumns());
}
void BM_SearchAllColumns(benchmark::State& state)
{
    search(state, allColumns());
}
void BM_ClientAllColumns(benchmark::State& state)
{
    client(state, allColumns());
}

// A grid as a search leaves it: titles, totals, then the members' amounts and keys.
struct SortGrid
{
    velto::platform::FlexGrid grid;
    QList<int> columns{41, 0};

    SortGrid()
    {
        Fixture& f = fixture();
        members::MemberSearchResult r =
            members::runMemberSearch(*f.db, columns, f.where, members::MemberOrder::KeyAsTextDescending);
        members::resetMemberGrid(grid, 2);
        members::fillMemberGrid(grid, r);
    }
    QStringList cells() const
    {
        QStringList out;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            out.append(grid.TextMatrix(row, 0));
        return out;
    }
};

void BM_TitleClickSort(benchmark::State& state)
{
    if (!fixture().ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    SortGrid g;
    members::MemberGridSorter sorter;
    for (auto _ : state)
        sorter.sort(g.grid, g.columns, 0); // ascending and descending by turns
    state.SetItemsProcessed(state.iterations() * (g.grid.Rows() - 2));
}

// The floor of any sort of these keys: numbers read once, then sorted.
void BM_SortOfParsedNumbers(benchmark::State& state)
{
    if (!fixture().ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    SortGrid g;
    QList<double> numbers;
    for (QString key : g.cells())
        numbers.append(key.remove(u',').toDouble());
    bool ascending = true;
    for (auto _ : state) {
        QList<double> copy = numbers;
        if (ascending)
            std::stable_sort(copy.begin(), copy.end());
        else
            std::stable_sort(copy.begin(), copy.end(), std::greater<>());
        ascending = !ascending;
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * numbers.size());
}

void BM_PlainSortOfTheSameKeys(benchmark::State& state)
{
    if (!fixture().ready) {
        state.SkipWithError("the database server is not reachable");
        return;
    }
    SortGrid g;
    const QStringList keys = g.cells();
    bool ascending = true;
    for (auto _ : state) {
        QStringList copy = keys;
        std::stable_sort(copy.begin(), copy.end(), [ascending](const QString& a, const QString& b) {
            const int c = velto::platform::FlexGridModel::compareCells(a, b);
            return ascending ? c < 0 : c > 0;
        });
        ascending = !ascending;
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

} // namespace

BENCHMARK(BM_SearchDefaultColumns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ClientDefaultColumns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SearchAllColumns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ClientAllColumns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_TitleClickSort)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SortOfParsedNumbers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PlainSortOfTheSameKeys)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
