// The monthly cycle's bulk steps at scale, as an office PC far from the
// central server runs them: every statement goes through a loopback proxy
// (tests/peers/delay_proxy.py) that adds 20 ms to each round trip.
//
// For 10,000 generated members (or the count given as the first argument)
// each step runs once through the program's own code, with the statements it
// sent counted by the query core:
//   EB13 targets   the registration targets listed and their EB13 file written
//   bulk sales     the month's sales staged in payadd and checked
//   EB21 write     the withdrawal file of every member written
//   EB22 staging   the result lines of that file staged in file_ea21_run
// and is set against one LOAD DATA LOCAL INFILE of the very rows the step left
// in its main table, sent by the mariadb client through the same proxy (its
// connection set-up, timed alone, taken off). Targets: at most one statement
// per 1,000 members plus a constant, and within twice the load's time.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990032 is made afresh for every run. Run it pinned
// to two cores, e.g. `taskset -c 2,3 build/bench/monthly_cycle`.

#include "platform/Paths.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/ServerClock.h"
#include "shared/WorkTables.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "kftcfiles/WithdrawalSetup.h"
#include "kftcfiles/eb13/Eb13File.h"
#include "kftcfiles/eb13/RegistrationTargets.h"
#include "kftcfiles/withdrawal/Eb21File.h"
#include "kftcfiles/withdrawal/Eb22Apply.h"
#include "kftcfiles/withdrawal/MonthSales.h"
#include "kftcfiles/withdrawal/TargetList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

const QString kClient = u"990032"_s;
const QString kDb = u"kelt_990032"_s;
const QDate kWithdrawDate(2026, 12, 16);

struct Step
{
    QString name;
    int64_t statements = 0;
    double seconds = 0;
    double loadSeconds = 0;
    qlonglong rows = 0;
};

// The rows of a table as a LOAD DATA file (tab-separated, \N for NULL).
qlonglong dumpTable(core::Database& db, const QString& table, const QString& path)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT * FROM "_s + table, {}, rs);
    QByteArray out;
    qlonglong rows = 0;
    for (; !rs.EOF_(); rs.MoveNext(), ++rows) {
        for (int c = 0; c < rs.fieldCount(); ++c) {
            if (c > 0)
                out += '\t';
            const QVariant v = rs.value(c);
            if (v.isNull()) {
                out += "\\N";
                continue;
            }
            QByteArray text = v.toString().toUtf8();
            text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n");
            out += text;
        }
        out += '\n';
    }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(out);
    return rows;
}

class Cycle
{
public:
    explicit Cycle(int members) : m_members(members) {}

    bool start()
    {
        const platform::InstallSettings direct = b.install;
        // The delay proxy in front of the server: everything below goes through it.
        m_proxy.start(u"python3"_s,
                      {platform::joinPath(QStringLiteral(VELTO_SOURCE_DIR), u"tests/peers/delay_proxy.py"_s),
                       u"--target"_s, direct.dbServer + u':' + QString::number(direct.dbPort), u"--delay-ms"_s,
                       u"20"_s});
        if (!m_proxy.waitForReadyRead(10000)) {
            std::fprintf(stderr, "monthly_cycle: the delay proxy did not start\n");
            return false;
        }
        b.install.dbServer = u"127.0.0.1"_s;
        b.install.dbPort = QString::fromLatin1(m_proxy.readLine()).trimmed().toInt();
        b.optionFile = bench::writeClientOptionFile(b.scratch.path(), b.install);
        if (!b.db->ConnectDatabase()) {
            std::fprintf(stderr, "monthly_cycle: no database server through the proxy\n");
            return false;
        }
        bench::prepareWithdrawalClient(b, kClient, kDb, u"benchcycle"_s, u"9900000032"_s);
        makeMembers();
        // The client's own start and connection through the proxy, the best of three.
        m_connectSeconds = -1;
        for (int i = 0; i < 3; ++i) {
            const double once = timeClient(u"SELECT 1"_s);
            if (once < 0)
                return false;
            m_connectSeconds = m_connectSeconds < 0 ? once : std::min(m_connectSeconds, once);
        }
        return true;
    }

    ~Cycle()
    {
        if (m_proxy.state() != QProcess::NotRunning) {
            m_proxy.kill();
            m_proxy.waitForFinished(2000);
        }
    }

    // The generated members: CMS, registered this month, one item each.
    void makeMembers()
    {
        QList<core::SqlValues> members;
        QList<core::SqlValues> items;
        for (int m = 1; m <= m_members; ++m) {
            members.append({m, QString(u"회원"_s + QString::number(m)), u"0880001"_s,
                            QString(u"1100"_s + QString::number(m).rightJustified(7, u'0')), u"800101"_s, 10000 + m, 10,
                            15});
            items.append({m, u"회비"_s, 10000 + m, 1, 10000 + m});
        }
        b.db->ExecuteBatch(u"INSERT INTO "_s + kDb
                               + u".member_user (member_inx, username, bank_code, account_no, account_jumin, "
                                 u"pay_monthdefault, payday, inday, `remove`, cms_status, settle_accounts, "
                                 u"account_divide, start_date) VALUES "_s,
                           u"(?,?,?,?,?,?,?,?,'1','0','1','1','2026-12')"_s, members);
        b.db->ExecuteBatch(u"INSERT INTO "_s + kDb
                               + u".user_item (ui_perinx, ui_name, ui_pay, ui_cnt, ui_payment) VALUES "_s,
                           u"(?,?,?,?,?)"_s, items);
    }

    // Runs one step with the statement counter on.
    Step measure(const QString& name, const QString& table, const std::function<bool()>& step)
    {
        Step s;
        s.name = name;
        b.db->setStatementCounting(true);
        QElapsedTimer clock;
        clock.start();
        const bool done = step();
        s.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        s.statements = b.db->statementsSent();
        b.db->setStatementCounting(false);
        if (!done) {
            std::fprintf(stderr, "monthly_cycle: the step %s failed\n", qPrintable(name));
            s.seconds = -1;
            return s;
        }
        // The floor: the rows the step left, loaded into an empty copy of the table through the proxy.
        const QString tsv = b.scratch.filePath(name.simplified().replace(u' ', u'_') + u".tsv"_s);
        s.rows = dumpTable(*b.db, kDb + u'.' + table, tsv);
        // The best of three loads, each into an empty copy. Our own scratch file
        // and table names: nothing from outside enters the text.
        double load = -1;
        for (int i = 0; i < 3; ++i) {
            b.db->ExecuteSql(u"DROP TABLE IF EXISTS "_s + kDb + u".floor_copy"_s);
            b.db->ExecuteSql(u"CREATE TABLE "_s + kDb + u".floor_copy LIKE "_s + kDb + u'.' + table);
            const double once =
                timeClient(u"LOAD DATA LOCAL INFILE '"_s + tsv + u"' INTO TABLE "_s + kDb + u".floor_copy"_s);
            if (once < 0)
                break;
            load = load < 0 ? once : std::min(load, once);
        }
        s.loadSeconds = load < 0 ? -1 : std::max(0.001, load - m_connectSeconds);
        return s;
    }

    double timeClient(const QString& sql)
    {
        const QStringList args = bench::mariadbArguments(b.optionFile, b.install, {u"--local-infile=1"_s}, sql);
        QElapsedTimer clock;
        clock.start();
        QByteArray errors;
        if (!bench::runMariadb(args, &errors)) {
            std::fprintf(stderr, "monthly_cycle: the mariadb client failed: %s\n", errors.constData());
            return -1;
        }
        return static_cast<double>(clock.nsecsElapsed()) / 1e9;
    }

    QList<Step> run()
    {
        QList<Step> steps;
        core::Database& db = *b.db;

        steps.append(measure(u"EB13 targets"_s, u"file_ea13"_s, [&] {
            const kftcfiles::RegistrationTargetList targets = kftcfiles::loadRegistrationTargets(db);
            return kftcfiles::WriteEb13File(db, shared::Eb13FileDate(db), targets.targets, {})
                   == kftcfiles::Eb13Outcome::Written;
        }));
        // What the EB14 apply leaves: every member registered.
        db.ExecuteSql(u"UPDATE "_s + kDb + u".member_user SET cms_status = '3'"_s);

        steps.append(measure(u"bulk sales"_s, u"payadd"_s, [&] {
            kftcfiles::SalesStaging staging;
            staging.memberWhere = u"member_user.settle_accounts = '1' AND member_user.`remove` = '1'"_s;
            staging.saleDate = u"26-12-15"_s;
            staging.month = u"26-12"_s;
            return kftcfiles::StageSalesRun(db, staging, 1) > 0;
        }));

        QList<kftcfiles::TargetRow> rows;
        for (int m = 1; m <= m_members; ++m) {
            rows.append(bench::withdrawalTarget(m));
        }
        steps.append(measure(u"EB21 write"_s, u"file_ea21"_s, [&] {
            return kftcfiles::WriteEb21File(db, kWithdrawDate, rows, {}) == kftcfiles::Eb21Outcome::Written;
        }));

        QList<kftcfiles::Eb22Line> lines;
        for (int seq = 1; seq <= m_members; ++seq)
            lines.append({seq, seq % 10 == 0 ? u"N"_s : QString(), seq % 10 == 0 ? u"0011"_s : QString(), 0});
        (void)shared::EnsureWorkTable(db, shared::WorkTableKind::WithdrawResult);
        steps.append(
            measure(u"EB22 staging"_s, u"file_ea21_run"_s, [&] { return kftcfiles::stageResultLines(db, lines) > 0; }));
        return steps;
    }

    bench::BenchContext b;

private:
    int m_members;
    QProcess m_proxy;
    double m_connectSeconds = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int members = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    Cycle cycle(members);
    if (!cycle.start())
        return 1;
    const QList<Step> steps = cycle.run();
    std::printf("%d members, 20 ms a round trip\n", members);
    std::printf("%-14s %10s %12s %9s %10s %8s %7s\n", "step", "statements", "per 1,000", "seconds", "load (s)", "ratio",
                "rows");
    bool met = true;
    for (const Step& s : steps) {
        const double ratio = s.loadSeconds > 0 && s.seconds >= 0 ? s.seconds / s.loadSeconds : -1;
        std::printf("%-14s %10lld %12.1f %9.3f %10.3f %8.2f %7lld\n", qPrintable(s.name),
                    static_cast<long long>(s.statements), static_cast<double>(s.statements) * 1000.0 / members,
                    s.seconds, s.loadSeconds, ratio, s.rows);
        met = met && s.seconds >= 0;
    }
    cycle.b.db->ExecuteSql(u"DROP DATABASE IF EXISTS "_s + kDb);
    cycle.b.db->ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {kClient.toInt()});
    return met ? 0 : 1;
}
