// The monthly cycle's bulk steps at scale, as an office PC far from the
// central server runs them: every statement goes through a loopback proxy
// (tests/peers/delay_proxy.py) that adds 20 ms to each round trip.
//
// For 10,000 generated members (or the count given as the first argument)
// each step runs three times through the program's own code, with the
// statements it sent counted by the query core:
//   EI13            the members' evidence files written into one EI13 file
//   EB13 targets    the registration targets listed and their EB13 file written
//   EB14 staging    the failed lines of an EB14 file read and staged
//   bulk sales      the month's sales staged in payadd and checked
//   EB21 write      the withdrawal file of every member written
//   EB22 staging    the result lines of that file staged in file_ea21_run
//   bulk collection a collection posted for every member's receivable
//   SMS queue       a result notice queued for every member
//   CMEM            the card registration file of every member
//   CPAY            the card withdrawal file of every member
//   bulk file       a bulk registration file read, checked and staged
//   bulk register   its staged members registered
//   sheet import    a registration sheet of as many members imported
// and is set against LOAD DATA LOCAL INFILE of the very rows the step left in
// its main table, sent by the mariadb client through the same proxy (its
// start and connection, timed alone just before each load, taken off), five times. Each line gives the
// least and the median time of both and the ratio of the medians. Targets: at
// most one statement per 1,000 lines plus a constant, and within twice the
// load's time. The program's peak resident memory closes the table.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS);
// the client database kelt_990032 is made afresh for every run. Run it pinned
// to two cores, e.g. `taskset -c 2,3 build/bench/monthly_cycle`.

#include "platform/Paths.h"
#include "platform/SheetReader.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/ServerClock.h"
#include "shared/ServerScript.h"
#include "shared/WorkFolders.h"
#include "shared/WorkTables.h"
#include "export/MemberColumns.h"
#include "sms/MessageFill.h"
#include "sms/QueueRows.h"
#include "sms/SmsSender.h"
#include "BenchContext.h"
#include "BenchSupport.h"
#include "bulkmembers/bulkfile/BulkFileApply.h"
#include "bulkmembers/bulkfile/BulkFileReading.h"
#include "bulkmembers/bulkfile/VlxBulkFile.h"
#include "bulkmembers/sheet/SheetImport.h"
#include "bulkmembers/sheet/SheetRules.h"
#include "bulkpost/BulkCollectionRun.h"
#include "card/CardTables.h"
#include "card/CardTargets.h"
#include "card/CmemFile.h"
#include "card/CpayFile.h"
#include "kftcfiles/WithdrawalSetup.h"
#include "kftcfiles/eb13/Eb13File.h"
#include "kftcfiles/eb13/Eb14Apply.h"
#include "kftcfiles/eb13/RegistrationTargets.h"
#include "kftcfiles/ei13/Ei13File.h"
#include "kftcfiles/withdrawal/Eb21File.h"
#include "kftcfiles/withdrawal/Eb22Apply.h"
#include "kftcfiles/withdrawal/MonthSales.h"
#include "kftcfiles/withdrawal/TargetList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

const QString kClient = u"990032"_s;
const QString kDb = u"kelt_990032"_s;
const QDate kWithdrawDate(2026, 12, 16);
constexpr int kRuns = 3;
constexpr int kLoads = 5;

// One bulk step: made ready (not timed) before each run, then run; its rows
// are those of table (in kDb unless it names its database) that where picks.
struct StepSpec
{
    QString name;
    QString table;
    QString where;
    std::function<void()> prepare;
    std::function<bool()> run;
    core::Database* second = nullptr;      // a connection of the step's own, counted too
    std::function<QString()> tableOf = {}; // the table when the run names it
};

struct Step
{
    QString name;
    int64_t statements = 0;
    double minSeconds = -1;
    double medianSeconds = -1;
    double minLoad = -1;
    double medianLoad = -1;
    qlonglong rows = 0;
};

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The rows of a table as a LOAD DATA file (tab-separated, \N for NULL).
qlonglong dumpTable(core::Database& db, const QString& table, const QString& where, const QString& path)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT * FROM "_s + table + (where.isEmpty() ? QString() : u" WHERE "_s + where), {}, rs);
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

// The titles and one CMS row of a registration sheet.
const QStringList kSheetTitles{u"고객명"_s,     u"수금방식"_s,   u"매출구분"_s,    u"이체개시월"_s, u"매출예정일"_s,
                               u"이체예정일"_s, u"매출예정액"_s, u"할부총액"_s,    u"은행코드"_s,   u"계좌번호"_s,
                               u"예금주명"_s,   u"예금주번호"_s, u"통장기장내역"_s};

QStringList sheetRow(int m)
{
    const QString name = u"시트"_s + QString::number(m);
    return {name,
            u"CMS"_s,
            u"월매출"_s,
            u"2026-12"_s,
            u"5"_s,
            u"25"_s,
            QString::number(10000 + m),
            u"0"_s,
            u"4"_s,
            QString(u"2200"_s + QString::number(m).rightJustified(7, u'0')),
            name,
            u"8001011"_s,
            u"회비"_s};
}

// A record of a bulk registration file.
QStringList registrationFields(int i)
{
    QStringList f(42);
    f[1] = u"X%1"_s.arg(i), f[2] = u"0"_s, f[3] = u"0"_s, f[4] = u"담당"_s, f[5] = u"1"_s, f[6] = u"1"_s;
    f[7] = u"004"_s, f[8] = u"1234567890"_s, f[9] = u"홍길동"_s, f[10] = u"8001011"_s, f[11] = u"2026-01"_s;
    f[12] = u"25"_s, f[13] = u"25"_s, f[14] = u"회비"_s, f[16] = u"1"_s, f[17] = u"30000"_s, f[18] = u"0"_s;
    f[19] = i % 3 == 0 ? u"10000"_s : u"0"_s, f[20] = u"0"_s, f[27] = u"회원%1"_s.arg(i), f[29] = u"서울시"_s;
    return f;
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
        // The scripts a step calls answer at once: the server's own work is not ours to measure.
        m_peer.start(u"python3"_s, {platform::joinPath(QStringLiteral(VELTO_SOURCE_DIR), u"tests/peers/http_peer.py"_s),
                                    u"--lifetime"_s, u"3600"_s, u"--answer"_s, u"updatevlx30.php=처리완료"_s});
        if (!m_peer.waitForReadyRead(10000)) {
            std::fprintf(stderr, "monthly_cycle: the web peer did not start\n");
            return false;
        }
        b.install.webBase = u"http://127.0.0.1:"_s + QString::fromLatin1(m_peer.readLine()).trimmed();
        bench::prepareWithdrawalClient(b, kClient, kDb, u"benchcycle"_s, u"9900000032"_s);
        core::SessionState& s = b.context.session();
        s.OrgPassword = u"benchpw"_s;
        s.CompanyName = u"벤치상사"_s;
        s.CardMerchantId = u"BENCH032"_s;
        s.CardMerchantPassword = u"benchpw"_s;
        s.CashReceiptUse = u"0"_s;
        s.ProgramOptions[0] = 0;
        s.Connection = b.db;
        // The questions a step asks ("진행하시겠습니까?") are answered yes.
        b.messages.questions = platform::Answer::Yes;
        shared::ServerNow(*b.db);
        if (!shared::BuildCodeCaseSql(*b.db).ok()
            || !exporting::BuildMemberColumns(s, exporting::MemberColumnSources{}).ok()) {
            std::fprintf(stderr, "monthly_cycle: the code lists could not be built\n");
            return false;
        }
        card::CreateCardMemberTables(*b.db);
        card::CreateCardPayTables(*b.db);
        bench::runSchema(*b.db, u"bizclient.sql"_s);
        b.db->ExecuteSql(u"INSERT INTO "_s + kDb
                         + u".comboload (combodivide, combotext, combodata) VALUES ('settleacnt', 'CMS', '1'),"
                           u" ('tallysheet', '미발행', '0')"_s);
        b.db->ExecuteSql(u"UPDATE dornsystem.admin_company SET credit_account_title = '카드회비' WHERE inx = ?"_s,
                         {s.CompanyIndex});
        makeMembers();
        return timeClient(u"SELECT 1"_s) >= 0;
    }

    ~Cycle()
    {
        for (QProcess* p : {&m_proxy, &m_peer}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(2000);
            }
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

    // Runs one step kRuns times with the statement counter on, then loads its rows kLoads times.
    Step measure(const StepSpec& spec)
    {
        Step s;
        s.name = spec.name;
        QList<double> runs;
        for (int i = 0; i < kRuns; ++i) {
            if (spec.prepare)
                spec.prepare();
            b.db->setStatementCounting(true);
            if (spec.second != nullptr)
                spec.second->setStatementCounting(true);
            QElapsedTimer clock;
            clock.start();
            // With MONTHLY_CYCLE_TRACE set, the last run prints the time from each
            // statement's start to the next one's (its round trip and the work after it).
            const bool trace = i == kRuns - 1 && qEnvironmentVariableIsSet("MONTHLY_CYCLE_TRACE");
            QString last;
            qint64 lastAt = 0;
            const auto report = [&](qint64 at) {
                if (!last.isEmpty())
                    std::fprintf(stderr, "  %8.1f ms  %s\n", static_cast<double>(at - lastAt) / 1e6,
                                 qPrintable(last.left(90)));
            };
            if (trace) {
                std::fprintf(stderr, "%s, start to first statement:\n", qPrintable(spec.name));
                b.db->setStatementObserver([&](const QString& text) {
                    const qint64 at = clock.nsecsElapsed();
                    if (last.isEmpty())
                        std::fprintf(stderr, "  %8.1f ms  (before)\n", static_cast<double>(at) / 1e6);
                    report(at);
                    last = text;
                    lastAt = at;
                });
            }
            const bool done = spec.run();
            runs.append(static_cast<double>(clock.nsecsElapsed()) / 1e9);
            if (trace) {
                report(clock.nsecsElapsed());
                b.db->setStatementObserver({});
            }
            s.statements = b.db->statementsSent() + (spec.second != nullptr ? spec.second->statementsSent() : 0);
            b.db->setStatementCounting(false);
            if (spec.second != nullptr)
                spec.second->setStatementCounting(false);
            if (!done) {
                std::fprintf(stderr, "monthly_cycle: the step %s failed\n", qPrintable(spec.name));
                return s;
            }
        }
        s.minSeconds = *std::min_element(runs.cbegin(), runs.cend());
        s.medianSeconds = median(runs);
        // The floor: the rows the step left, loaded into an empty copy of the table through the proxy.
        const QString named = spec.tableOf ? spec.tableOf() : spec.table;
        const QString table = named.contains(u'.') ? named : kDb + u'.' + named;
        const QString tsv = b.scratch.filePath(spec.name.simplified().replace(u' ', u'_') + u".tsv"_s);
        s.rows = dumpTable(*b.db, table, spec.where, tsv);
        // Each load into an empty copy. Our own scratch file and table names:
        // nothing from outside enters the text.
        QList<double> loads;
        for (int i = 0; i < kLoads; ++i) {
            b.db->ExecuteSql(u"DROP TABLE IF EXISTS "_s + kDb + u".floor_copy"_s);
            b.db->ExecuteSql(u"CREATE TABLE "_s + kDb + u".floor_copy LIKE "_s + table);
            // The client's own start and connection, timed just before: on a
            // shared machine it swings with the load as much as the load itself.
            const double connect = timeClient(u"SELECT 1"_s);
            const double once =
                timeClient(u"LOAD DATA LOCAL INFILE '"_s + tsv + u"' INTO TABLE "_s + kDb + u".floor_copy"_s);
            if (once < 0 || connect < 0)
                break;
            loads.append(std::max(0.001, once - connect));
        }
        b.db->ExecuteSql(u"DROP TABLE IF EXISTS "_s + kDb + u".floor_copy"_s);
        if (!loads.isEmpty()) {
            s.minLoad = *std::min_element(loads.cbegin(), loads.cend());
            s.medianLoad = median(loads);
        }
        QFile::remove(tsv);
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

    void sql(const QString& text, const core::SqlValues& values = {}) { b.db->ExecuteSql(text, values); }

    QList<StepSpec> steps()
    {
        core::Database& db = *b.db;
        QList<StepSpec> out;

        // EI13: a small evidence file of every member (the bytes are not what is measured).
        m_evidence.folder = b.scratch.filePath(u"evidence"_s);
        QDir().mkpath(m_evidence.folder);
        const QByteArray body(1024, 'e');
        for (int m = 1; m <= m_members; ++m) {
            const QString file = QString::number(m) + u"_004_1234567"_s + QString::number(m) + u"_20261201_1.jpg"_s;
            QFile f(platform::joinPath(m_evidence.folder, file));
            if (f.open(QIODevice::WriteOnly))
                f.write(body);
            m_evidence.listing.append(file);
            m_evidence.chosen.append(true);
        }
        m_evidence.count = m_members;
        m_evidence.stopped = false;
        out.append({u"EI13"_s,
                    u"file_ei13"_s,
                    {},
                    [this] {
                        sql(u"DELETE FROM "_s + kDb + u".file_ei13"_s);
                        sql(u"DELETE FROM "_s + kDb + u".ei13"_s);
                        sql(u"UPDATE "_s + kDb + u".member_user SET cms_agree_status = '1'"_s);
                        QFile::remove(platform::joinPath(shared::KftcWorkFolder(b.context, u"EI13"_s),
                                                         u"EI13"_s + kWithdrawDate.toString(u"MMdd"_s)));
                    },
                    [this, &db] { return kftcfiles::writeEi13Parts(db, kWithdrawDate, m_evidence, {}); }});

        out.append({u"EB13 targets"_s,
                    u"file_ea13"_s,
                    {},
                    [this] {
                        sql(u"DELETE FROM "_s + kDb + u".ea13"_s);
                        sql(u"DELETE FROM "_s + kDb + u".file_ea13"_s);
                        sql(u"UPDATE "_s + kDb + u".member_user SET cms_status = '0'"_s);
                    },
                    [&db] {
                        const kftcfiles::RegistrationTargetList targets = kftcfiles::loadRegistrationTargets(db);
                        return kftcfiles::WriteEb13File(db, shared::Eb13FileDate(db), targets.targets, {})
                               == kftcfiles::Eb13Outcome::Written;
                    }});

        // EB14: every other line of the file failed.
        const auto record = [](const QByteArray& bytes) -> QByteArray {
            return bytes + QByteArray(kftcfiles::kEb14RecordLength - bytes.size(), ' ');
        };
        m_eb14 = record("H000000009900000032EB141216261216");
        for (int seq = 1; seq <= m_members; ++seq) {
            m_eb14 += record("R" + QByteArray::number(seq).rightJustified(8, '0') + QByteArray(82, ' ')
                             + (seq % 2 == 0 ? "N0011" : "Y0000"));
        }
        m_eb14 += record("T999999999900000032");
        out.append({u"EB14 staging"_s,
                    u"file_ea13_run"_s,
                    {},
                    [this, &db] {
                        (void)shared::EnsureWorkTable(db, shared::WorkTableKind::RegisterResult);
                        sql(u"DELETE FROM "_s + kDb + u".file_ea13_run"_s);
                    },
                    [this, &db] {
                        const kftcfiles::Eb14Read read = kftcfiles::readEb14Records(m_eb14, u"EB141216"_s, u"261216"_s);
                        return read.refusal.isEmpty() && kftcfiles::stageFailedLines(db, read.failed) > 0;
                    }});

        out.append({u"bulk sales"_s,
                    u"payadd"_s,
                    {},
                    [this] {
                        // What the EB14 apply leaves: every member registered.
                        sql(u"UPDATE "_s + kDb + u".member_user SET cms_status = '3'"_s);
                        sql(u"DELETE FROM "_s + kDb + u".payadd"_s);
                    },
                    [&db] {
                        kftcfiles::SalesStaging staging;
                        staging.memberWhere = u"member_user.settle_accounts = '1' AND member_user.`remove` = '1'"_s;
                        staging.saleDate = u"26-12-15"_s;
                        staging.month = u"26-12"_s;
                        return kftcfiles::StageSalesRun(db, staging, 1) > 0;
                    }});

        for (int m = 1; m <= m_members; ++m)
            m_withdrawals.append(bench::withdrawalTarget(m));
        out.append({u"EB21 write"_s,
                    u"file_ea21"_s,
                    {},
                    [this] {
                        sql(u"DELETE FROM "_s + kDb + u".ea21"_s);
                        sql(u"DELETE FROM "_s + kDb + u".file_ea21"_s);
                        sql(u"UPDATE "_s + kDb + u".member_user SET cms_status = '3'"_s);
                    },
                    [this, &db] {
                        return kftcfiles::WriteEb21File(db, kWithdrawDate, m_withdrawals, {})
                               == kftcfiles::Eb21Outcome::Written;
                    }});

        for (int seq = 1; seq <= m_members; ++seq)
            m_eb22.append({seq, seq % 10 == 0 ? u"N"_s : QString(), seq % 10 == 0 ? u"0011"_s : QString(), 0});
        out.append({u"EB22 staging"_s,
                    u"file_ea21_run"_s,
                    {},
                    [this, &db] {
                        (void)shared::EnsureWorkTable(db, shared::WorkTableKind::WithdrawResult);
                        sql(u"DELETE FROM "_s + kDb + u".file_ea21_run"_s);
                    },
                    [this, &db] { return kftcfiles::stageResultLines(db, m_eb22) > 0; }});

        m_collectionFilter =
            bulkpost::buildTargetFilter(b.context.session(), {.kind = bulkpost::BulkKind::Collections});
        out.append({u"bulk collection"_s,
                    u"pay_pross"_s,
                    {},
                    [this] {
                        for (const QString& t : {u"paymus"_s, u"pay_pross"_s, u"pross_log"_s})
                            sql(u"DELETE FROM "_s + kDb + u'.' + t);
                        sql(u"UPDATE "_s + kDb
                            + u".member_user SET pay_nonpayment = 20000, total_payment = 0, pay_prossagreement = 0"_s);
                    },
                    [this, &db] {
                        return bulkpost::BulkCollectionRun(
                                   db, m_collectionFilter,
                                   {QDate(2026, 12, 20), bulkpost::CollectionMode::WholeReceivable, u"회비"_s})
                                   .outcome
                               == bulkpost::BulkCollectionOutcome::Posted;
                    }});

        // The result notice of every member, filled from the notice template.
        m_sms = std::make_unique<sms::SmsModule>(b.context);
        m_sms->SmsSenderNumber = u"02-555-0101"_s;
        m_sms->SmsSenderName = u"벨토후원회"_s;
        if (m_sms->OpenSmsConnection()) {
            const sms::MessageFiller filler(u"[@C] [@U]님 출금 결과 안내 드립니다. 미수 [@P0]원"_s,
                                            m_sms->SmsSenderName, sms::kSmsLimit);
            for (int m = 1; m <= m_members; ++m) {
                const sms::RecipientFields r{u"회원"_s + QString::number(m), QString::number(m % 7 * 5000),
                                             QString::number(10000 + m), u"16"_s};
                m_outgoing.append({true, r.name, filler.fill(r).text, QString::number(m),
                                   u"010-%1-%2"_s.arg(1000 + m / 10000).arg(m % 10000, 4, 10, QChar(u'0'))});
            }
            out.append({u"SMS queue"_s, u"bizclient.BIZ_MSG"_s, u"CINFO = '"_s + kClient + u"'"_s,
                        [this] {
                            sql(u"DELETE FROM bizclient.BIZ_MSG WHERE CINFO = ?"_s, {kClient});
                            // A send of its own second, as a user's next send would be.
                            m_sms->lastSendStamp.clear();
                        },
                        [this] {
                            return sms::queueMessages(*m_sms, m_outgoing, sms::MessageType::Sms, {}).accepted
                                   == m_members;
                        },
                        m_sms->SmsConnection.get()});
        }

        // The card files: every member a card member.
        for (int m = 1; m <= m_members; ++m) {
            m_cmem.cells.append({u"회원"_s + QString::number(m), u""_s, u"25"_s,
                                 u"9410"_s + QString::number(m).rightJustified(12, u'0'), u"홍길동"_s, u"2812"_s,
                                 u"신규"_s, QString::number(m).rightJustified(10, u'0'), u""_s, u"0"_s,
                                 u"01012345678"_s, u""_s, u""_s});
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
            m_cpay.cells.append(cells);
            m_cpay.ticked.append(true);
        }
        const QDate cardDay = card::cardRegisterRange(db, false).date;
        out.append({u"CMEM"_s,
                    u"cdmem_detail"_s,
                    {},
                    [this] {
                        sql(u"DELETE FROM "_s + kDb + u".cdmem"_s);
                        sql(u"DELETE FROM "_s + kDb + u".cdmem_detail"_s);
                        sql(u"UPDATE "_s + kDb + u".member_user SET settle_accounts = '5', cms_status = '0'"_s);
                    },
                    [this, &db, cardDay] {
                        card::CmemHooks hooks;
                        hooks.lockWaitSeconds = 0;
                        return card::MakeCmemFile(db, cardDay, m_cmem, hooks) == card::CmemOutcome::Written;
                    }});
        m_cpayRequest.date = kWithdrawDate;
        m_cpayRequest.limits.limitsSet = true;
        m_cpayRequest.limits.oneLimit = 1000000;
        m_cpayRequest.limits.monthLimit = 2000000000;
        out.append({u"CPAY"_s,
                    u"cdpay_detail"_s,
                    {},
                    [this] {
                        sql(u"DELETE FROM "_s + kDb + u".cdpay"_s);
                        sql(u"DELETE FROM "_s + kDb + u".cdpay_detail"_s);
                        sql(u"UPDATE "_s + kDb
                            + u".member_user SET settle_accounts = '5', cms_status = '7', card_cancel_status = '0'"_s);
                    },
                    [this, &db] {
                        card::CpayHooks hooks;
                        hooks.lockWaitSeconds = 0;
                        return card::MakeCpayFile(db, m_cpayRequest, m_cpay, hooks) == card::CpayOutcome::Written;
                    }});

        // The bulk registration file: as many new members as there are, read and staged, then registered.
        {
            QStringList reg{bulkmembers::vlxHeader(bulkmembers::VlxKind::Registration),
                            u"recCount=%1"_s.arg(m_members)};
            for (int i = 1; i <= m_members; ++i)
                reg.append(registrationFields(i).join(u"[S]"_s));
            m_bulkFile = b.scratch.filePath(u"reg.vlx"_s);
            QFile f(m_bulkFile);
            if (f.open(QIODevice::WriteOnly))
                f.write(bulkmembers::encodeVlxLines(reg));
        }
        m_bulkSession = bulkmembers::BulkFileSession::of(b.context.session());
        const auto clearNewMembers = [this] {
            sql(u"DELETE FROM "_s + kDb + u".member_user WHERE member_inx > ?"_s, {m_members});
            sql(u"DELETE FROM "_s + kDb + u".user_item WHERE ui_perinx > ?"_s, {m_members});
        };
        out.append({u"bulk file"_s,
                    {},
                    {},
                    [this, clearNewMembers] {
                        dropBulkStaging();
                        clearNewMembers();
                    },
                    [this] { return readBulkFile(); },
                    nullptr,
                    [this] { return shared::workTableName(m_bulkState.stagingId); }});
        out.append({u"bulk register"_s, u"member_user"_s, u"member_inx > "_s + QString::number(m_members),
                    [this, clearNewMembers] {
                        dropBulkStaging();
                        clearNewMembers();
                        (void)readBulkFile();
                    },
                    [this, &db] {
                        const QString message =
                            bulkmembers::RegisterStagedMembers(db, m_bulkSession, m_bulkState, m_members);
                        m_bulkState.stagingId.clear();
                        return db.QueryValue(u"SELECT COUNT(*) FROM "_s + kDb + u".member_user WHERE member_inx > ?"_s,
                                             {m_members})
                                   .toInt()
                               == m_members;
                    }});

        // The registration sheet of as many new members.
        m_sheetSettings = std::make_unique<bulkmembers::SheetSettings>(bulkmembers::LoadSheetSettings(db, false));
        m_sheetRules = std::make_unique<bulkmembers::SheetRules>(*m_sheetSettings);
        {
            platform::SheetTable table;
            table.titles = kSheetTitles;
            for (int m = 1; m <= m_members; ++m)
                table.rows.append(sheetRow(m));
            m_sheet = bulkmembers::ReadRegistrationSheet(table, *m_sheetRules);
        }
        out.append({u"sheet import"_s, u"member_user"_s, u"member_inx > "_s + QString::number(m_members),
                    [clearNewMembers] { clearNewMembers(); },
                    [this, &db] {
                        QList<QStringList> rows = m_sheet.rows;
                        return bulkmembers::ImportRegistrationSheet(db, *m_sheetRules, m_sheet.columns, rows).accepted
                               == m_members;
                    }});
        return out;
    }

    bool readBulkFile()
    {
        m_bulkState = bulkmembers::BulkFileState{};
        m_bulkState.path = m_bulkFile;
        const bulkmembers::BulkReading reading = bulkmembers::ReadBulkFile(
            *b.db, m_bulkSession, m_bulkState, false, {},
            [](const QString&) {
                return shared::ServerAnswer{true, 200, {}, {}};
            },
            [](qint64, qint64, const QString&) {});
        return reading.status == bulkmembers::BulkReading::Status::Loaded && m_bulkState.errorCount == 0;
    }

    void dropBulkStaging()
    {
        if (!m_bulkState.stagingId.isEmpty())
            shared::DropWorkTable(*b.db, m_bulkState.stagingId);
        m_bulkState.stagingId.clear();
    }

    QList<Step> run(const QStringList& only)
    {
        QList<Step> out;
        for (const StepSpec& spec : steps()) {
            if (!only.isEmpty() && !only.contains(spec.name))
                continue;
            out.append(measure(spec));
            const Step& s = out.last();
            std::fprintf(stderr, "%s: %lld statements, %.3f s\n", qPrintable(s.name),
                         static_cast<long long>(s.statements), s.medianSeconds);
        }
        return out;
    }

    bench::BenchContext b;

private:
    int m_members;
    QProcess m_proxy;
    QProcess m_peer;
    kftcfiles::Ei13Selection m_evidence;
    QByteArray m_eb14;
    QList<kftcfiles::TargetRow> m_withdrawals;
    QList<kftcfiles::Eb22Line> m_eb22;
    bulkpost::TargetFilter m_collectionFilter;
    std::unique_ptr<sms::SmsModule> m_sms;
    QList<sms::OutgoingRow> m_outgoing;
    card::CmemTargets m_cmem;
    card::CpayTargets m_cpay;
    card::CpayRequest m_cpayRequest;
    QString m_bulkFile;
    bulkmembers::BulkFileSession m_bulkSession;
    bulkmembers::BulkFileState m_bulkState;
    std::unique_ptr<bulkmembers::SheetSettings> m_sheetSettings;
    std::unique_ptr<bulkmembers::SheetRules> m_sheetRules;
    bulkmembers::SheetReading m_sheet;
};

// The peak resident memory of the program so far, in MB.
double peakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int members = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    // Further arguments name the only steps to run.
    QStringList only;
    for (int i = 2; i < argc; ++i)
        only.append(QString::fromLocal8Bit(argv[i]));
    Cycle cycle(members);
    if (!cycle.start())
        return 1;
    const QList<Step> steps = cycle.run(only);
    std::printf("%d members, 20 ms a round trip; seconds of %d runs, load of %d\n\n", members, kRuns, kLoads);
    std::printf("| step | statements | per 1,000 | seconds min | seconds median | load min | load median | ratio "
                "| rows |\n|---|---|---|---|---|---|---|---|---|\n");
    bool met = true;
    for (const Step& s : steps) {
        const double ratio = s.medianLoad > 0 && s.medianSeconds >= 0 ? s.medianSeconds / s.medianLoad : -1;
        std::printf("| %s | %lld | %.1f | %.3f | %.3f | %.3f | %.3f | %.2f | %lld |\n", qPrintable(s.name),
                    static_cast<long long>(s.statements), static_cast<double>(s.statements) * 1000.0 / members,
                    s.minSeconds, s.medianSeconds, s.minLoad, s.medianLoad, ratio, s.rows);
        met = met && s.medianSeconds >= 0;
    }
    std::printf("\npeak resident memory: %.1f MB\n", peakResidentMb());
    cycle.b.db->ExecuteSql(u"DROP DATABASE IF EXISTS "_s + kDb);
    cycle.b.db->ExecuteSql(u"DELETE FROM bizclient.BIZ_MSG WHERE CINFO = ?"_s, {kClient});
    cycle.b.db->ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {kClient.toInt()});
    return met ? 0 : 1;
}
