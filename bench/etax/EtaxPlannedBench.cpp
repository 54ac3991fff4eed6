// The scheduled-amount upload rows (매출예정액 기준) of 50,000 members into the
// detail grid: the supplier lookup, the statement through the query core and
// the fill of the grid, against the same statement through the server's
// command-line client in batch mode. The load should stay within 1.5 times it.
// A pass takes seconds, so each side runs a fixed five times.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990059 is made once and kept for later runs.

#include "platform/ui/FlexGrid.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "export/MemberColumns.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "documents/etax/EtaxUploadRows.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using velto::core::SqlValues;
namespace documents = velto::documents;

namespace {

constexpr int kMembers = 50000;
const QString kClient = u"990059"_s;
const QString kClientDb = u"kelt_990059"_s;

struct Fixture : velto::bench::BenchContext
{
    documents::EtaxFilters filters;
    velto::platform::FlexGrid grid;
    bool ready = false;

    Fixture()
    {
        if (!connectAs(kClient))
            return;
        velto::core::SessionState& s = context.session();
        s.LoginId = u"etaxbench"_s;
        velto::exporting::MemberColumnSources sources;
        sources.cmsPrint = u"회비,후원금,"_s;
        sources.accountTitle = u"벨토회비"_s;
        if (!velto::exporting::BuildMemberColumns(s, sources).ok())
            return;
        if (!velto::bench::setUpKept(*db, kClientDb, u"member_user"_s, u"member_user"_s, kMembers))
            fill();
        filters.basis = documents::EtaxBasis::Planned;
        filters.issueDate = QDate(2026, 12, 20);
        filters.memberState.clear(); // "전체"
        filters.taxCode = u"7"_s;
        ready = documents::lookupSupplier(*db).has_value();
    }

    void fill()
    {
        makeClientDatabase(kClientDb);
        db->ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {kClient.toInt()});
        db->ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, company, company_number, master_name, "
                       u"address, addressdetail, business_condition, industry, admin_email) VALUES (?, 'etaxbench', "
                       u"'벨토벤치', '214-86-00001', '김대표', '서울 중구', '1층', '서비스', '소프트웨어', "
                       u"'tax@example.kr')"_s,
                       {kClient.toInt()});
        QList<SqlValues> rows;
        rows.reserve(kMembers);
        for (int r = 1; r <= kMembers; ++r) {
            rows.append({QVariant(r), QVariant(u"7"_s), QVariant(u"회원상사 "_s + QString::number(r)),
                         QVariant(u"대표"_s + QString::number(r % 997)),
                         QVariant(r % 3 == 0 ? QString() : u"214-86-"_s + QString::number(10000 + r % 89999)),
                         QVariant(u"800101-1"_s + QString::number(100000 + r % 899999)),
                         QVariant(u"서울시 강남구 테헤란로 "_s + QString::number(r % 500)),
                         QVariant(u"member"_s + QString::number(r) + u"@example.kr"_s),
                         QVariant(10000 + (r * 37) % 90000), QVariant(QString::number(r % 3))});
        }
        db->ExecuteBatch(u"INSERT INTO "_s + kClientDb
                             + u".member_user (member_inx, p_tax, client_company, president, company_number, jumin, "
                               u"address, user_email, pay_monthdefault, cms_printkey) VALUES "_s,
                         u"(?,?,?,?,?,?,?,?,?,?)"_s, rows);
    }

    documents::EtaxStatement statement()
    {
        const std::optional<documents::EtaxSupplier> supplier = documents::lookupSupplier(*db);
        return documents::issuePlannedStatement(context.session(), filters,
                                                supplier.value_or(documents::EtaxSupplier{}),
                                                context.session().MemberColumnSql[64]);
    }

    // The statement with its values written in, for the client.
    QString clientScript()
    {
        const documents::EtaxStatement st = statement();
        return velto::bench::inlineValues(st.sql, st.values);
    }
};

Fixture& fixture()
{
    return velto::bench::offscreenFixture<Fixture>();
}

void BM_LoadIssuePlanned(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    velto::bench::timeStatements(
        state, *f.db,
        [&] {
            const documents::EtaxStatement st = f.statement();
            // As the screen's fill does: the old rows go before the read.
            velto::core::releaseRows(f.grid);
            velto::core::Recordset rs;
            f.db->OpenRecordset(st.sql, st.values, rs);
            velto::core::fillGrid(f.grid, rs, documents::etaxUploadColumns(f.filters.service));
            if (rs.RecordCount() != kMembers)
                state.SkipWithError("unexpected result size");
        },
        false);
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_LoadIssuePlanned)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ClientIssuePlanned(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    velto::bench::timeMariadb(state, f.clientArguments(f.clientScript()));
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_ClientIssuePlanned)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
