// The registration screen's start-up over 50,000 generated members: one run
// of InitRegistrationScreen (every list read afresh, the fast-selection switch
// off so that the member lists are read) against the same reading statements
// through the server's command-line client in batch mode. The counter
// "statements" shows that a start-up runs a fixed number of statements.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990002 is made once and kept for later runs.

#include "core/Database.h"
#include "core/SessionState.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "members/registration/ui/RegistrationWindow.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using velto::core::Database;
using velto::core::SqlValues;
namespace members = velto::members;

namespace {

// Also the item count each benchmark reports, so both throughput figures use the same base.
constexpr int kMembers = 50000;
// The same number appears as text in kClient, inside kClientDb and as literals in readingScript,
// so a change here has to be made in all of them.
constexpr int kCompany = 990002;
const QString kClient = u"990002"_s;
const QString kClientDb = u"kelt_990002"_s;

struct Fixture : velto::bench::BenchContext
{
    // Stays false when the constructor returns early; both benchmarks test it before they touch
    // the database.
    bool ready = false;

    Fixture()
    {
        if (!connectForMemberScreens(kClient, kCompany))
            return;
        // Set on the shared session before any window is built from this context.
        context.session().FastSearchUse = u"N"_s;
        // The tables are filled only when setUpKept returns false, so later runs can skip the
        // 50,000 inserts.
        if (!velto::bench::setUpKept(*db, kClientDb, u"user_item"_s, u"member_user"_s, kMembers))
            fill();
        ready = true;
    }

    void fill()
    {
        makeClientDatabase(kClientDb);
        db->ExecuteSql(u"INSERT INTO "_s + kClientDb
                       + u".comboload (combodivide, combotext, combodata) VALUES ('settleacnt', 'CMS출금', '1'), "
                         u"('settleacnt', '신용카드결제', '5'), ('tallysheet', '미발행', '0')"_s);
        // This row lives in dornsystem, outside the client database, so one left by an earlier
        // fill is deleted before the insert.
        db->ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {kCompany});
        db->ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, account_title, cms_print) "
                       u"VALUES (?, '회비', '후원금,교재비,')"_s,
                       {kCompany});
        const QString names[] = {u"김담당"_s, u"이담당"_s, u"박담당"_s, u"최담당"_s};
        QList<SqlValues> rows;
        rows.reserve(kMembers);
        for (int r = 1; r <= kMembers; ++r) {
            // Modulo keeps the distinct lists short: 28 values each for payday and inday, 40 and
            // 17 for the first two info columns, 4 managers. Member 28 gets payday 1 and inday 6,
            // since 33 % 28 is 5. Every 50th member is marked '4', which leaves 49,000 of 50,000
            // for the reading statements. The nine values must follow the column order of the
            // insert below.
            rows.append({QVariant(r), QVariant(u"회원"_s + QString::number(r)), QVariant(1 + r % 28),
                         QVariant(1 + (r + 5) % 28), QVariant(u"구분"_s + QString::number(r % 40)),
                         QVariant(u"지역"_s + QString::number(r % 17)), QVariant(QString()), QVariant(names[r % 4]),
                         QVariant(r % 50 == 0 ? u"4"_s : u"1"_s)});
        }
        db->ExecuteBatch(u"INSERT INTO "_s + kClientDb
                             + u".member_user (member_inx, username, payday, inday, client_info1, client_info2, "
                               u"client_info3, client_manager, `remove`) VALUES "_s,
                         u"(?,?,?,?,?,?,?,?,?)"_s, rows);
    }

    // The start-up's reading statements, the values written in.
    QString readingScript() const
    {
        // Shared tail of the distinct queries; each one must name its column v for the ORDER BY to
        // work.
        const QString members = u" FROM "_s + kClientDb + u".member_user WHERE `remove` <> '4' ORDER BY v;"_s;
        QString script;
        // Adding 0 makes the server sort the text codes as numbers, so '10' would come after '5'.
        script += u"SELECT combotext, combodata FROM "_s + kClientDb
                  + u".comboload WHERE combodivide = 'settleacnt' ORDER BY combodata+0;"_s;
        script += u"SELECT combotext, combodata FROM "_s + kClientDb
                  + u".comboload WHERE combodivide = 'tallysheet' ORDER BY combodata+0;"_s;
        script += u"SELECT combotext, combodata FROM dornsystem.comboload WHERE combodivide = 'bank';"_s;
        script += u"SELECT company, brinx FROM dornsystem.company_branch WHERE perinx = 990002 ORDER BY brinx;"_s;
        script += u"SELECT company, aginx FROM dornsystem.company_agency WHERE rootinx = 990002 ORDER BY aginx;"_s;
        script += u"SELECT DISTINCT IFNULL(client_manager, '') AS v"_s + members;
        script += u"SELECT DISTINCT payday AS v"_s + members;
        script += u"SELECT DISTINCT inday AS v"_s + members;
        // One statement per info column, which brings the script to 14 statements in total.
        for (int n = 1; n <= 3; ++n)
            script += u"SELECT DISTINCT IFNULL(client_info"_s + QString::number(n) + u", '') AS v"_s + members;
        script += u"SELECT account_title, cms_print, credit_account_title FROM dornsystem.admin_company "
                  u"WHERE inx = 990002;"_s;
        script += u"SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s');"_s;
        script += u"SELECT COUNT(*) FROM virk.virinfo WHERE user_dbname = '990002';"_s;
        return script;
    }
};

Fixture& fixture()
{
    return velto::bench::offscreenFixture<Fixture>();
}

void BM_InitRegistrationScreen(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    // Built outside the timed lambda, which holds it by reference, so the lambda itself covers
    // only InitRegistrationScreen.
    members::RegistrationWindow window(f.context);
    const qlonglong statements = velto::bench::timeStatements(
        state, *f.db, [&window] { window.InitRegistrationScreen(); }, true);
    state.counters["statements"] = static_cast<double>(statements);
    // Counts generated members, not rows returned: 10 iterations report 500,000 items.
    state.SetItemsProcessed(state.iterations() * kMembers);
}

void BM_ClientSameStatements(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    // The script is put together before timeMariadb is entered, as its argument.
    velto::bench::timeMariadb(state, f.clientArguments(f.readingScript()));
    state.SetItemsProcessed(state.iterations() * kMembers);
}

} // namespace

// Wall-clock time is used because much of the work happens in the database server, which this
// process's CPU time would not include.
BENCHMARK(BM_InitRegistrationScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ClientSameStatements)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
