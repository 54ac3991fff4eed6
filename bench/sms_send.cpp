// Filling and queueing an SMS for 10,000 recipients, against what the same work
// costs without the program's own steps in between:
//  - the fill (placeholders, CP949 cut and count) against one iconv pass over
//    the same filled texts: within 3 times;
//  - the queue (100-row statements, values bound) against one multi-row INSERT
//    of the same 10,000 rows: within 2 times, and exactly ceil(N/100) statements;
//  - the recipients of a 10,000-line withdrawal file: one count statement and
//    one list statement.
//
// The server comes from the installation settings (VELTO_INSTALL_SETTINGS), as
// for the other benchmarks; the queue rows go under a client number of their
// own and are removed after every run.

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "sms/MessageFill.h"
#include "sms/QueueRows.h"
#include "sms/ResultTargets.h"
#include "sms/SmsSender.h"
#include "BenchContext.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <iconv.h>

using namespace Qt::StringLiterals;
using velto::core::Database;
using velto::core::Recordset;
using velto::core::SqlValues;
namespace sms = velto::sms;

namespace {

constexpr int kRecipients = 10000;
constexpr int kClient = 990001; // the bench's own client: kelt_990001 and its queue rows
const QString kTemplate = u"[@C] [@U]님 [@D]일 출금 예정액 [@PM0]원(미수 [@P0]원, 원금 [@PM]/[@P]) 안내 드립니다."_s;

struct Fixture : velto::bench::BenchContext
{
    sms::SmsModule smsModule{context};
    QList<sms::RecipientFields> recipients;
    QList<sms::OutgoingRow> outgoing;
    bool ready = false;

    Fixture()
    {
        if (!db->ConnectDatabase())
            return;
        velto::core::SessionState& s = context.session();
        s.Connection = db;
        s.ClientNumber = QString::number(kClient);
        s.CompanyIndex = kClient;
        velto::bench::runSchema(*db, u"bizclient.sql"_s);
        velto::bench::runSchema(*db, u"kelt.sql"_s, s.clientDatabase());
        smsModule.SmsSenderNumber = u"02-555-0101"_s;
        smsModule.SmsSenderName = u"벨토후원회"_s;
        if (!smsModule.OpenSmsConnection())
            return;
        const QString names[] = {u"김민준"_s, u"이서연"_s, u"박지훈"_s, u"최수아"_s, u"정우진 외 1명"_s};
        for (int i = 0; i < kRecipients; ++i) {
            recipients.append({names[i % 5], QString::number(i * 37 % 1000000), QString::number(30000 + i % 7 * 5000),
                               QString::number(5 + i % 25)});
        }
        const sms::MessageFiller filler(kTemplate, smsModule.SmsSenderName, sms::kSmsLimit);
        for (int i = 0; i < kRecipients; ++i) {
            outgoing.append({true, recipients[i].name, filler.fill(recipients[i]).text, QString::number(i + 1),
                             u"010-%1-%2"_s.arg(1000 + i / 10000).arg(i % 10000, 4, 10, QChar(u'0'))});
        }
        fillWithdrawalFile();
        ready = true;
    }

    // A withdrawal file of 10,000 lines over 5,000 members, kept between runs.
    void fillWithdrawalFile()
    {
        const QString client = context.session().clientDatabase();
        if (db->QueryValue(u"SELECT COUNT(*) FROM "_s + client + u".file_ea21 WHERE reg_date = '261125'"_s).toLongLong()
            == kRecipients)
            return;
        db->ExecuteSql(u"DELETE FROM "_s + client + u".file_ea21"_s);
        db->ExecuteSql(u"DELETE FROM "_s + client + u".member_user"_s);
        QList<SqlValues> members;
        QList<SqlValues> lines;
        for (int i = 1; i <= kRecipients / 2; ++i)
            members.append(
                SqlValues{i, QString(u"회원"_s + QString::number(i)), u"010-2000-%1"_s.arg(i, 4, 10, QChar(u'0'))});
        const QString results[] = {u""_s, u"N"_s, u"P"_s};
        for (int i = 0; i < kRecipients; ++i)
            lines.append(
                SqlValues{u"261125"_s, results[i % 3], 10000 + i, 5000, QString::number(i % (kRecipients / 2) + 1)});
        db->ExecuteBatch(u"INSERT INTO "_s + client + u".member_user (member_inx, username, private_tel) VALUES "_s,
                         u"(?, ?, ?)"_s, members);
        db->ExecuteBatch(u"INSERT INTO "_s + client
                             + u".file_ea21 (reg_date, result, amount, div_amount, user_no) VALUES "_s,
                         u"(?, ?, ?, ?, ?)"_s, lines);
    }

    void emptyQueue() { db->ExecuteSql(u"DELETE FROM bizclient.BIZ_MSG WHERE CINFO = ?"_s, {kClient}); }
};

Fixture& fixture()
{
    return velto::bench::offscreenFixture<Fixture>();
}

void BM_SmsFill(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    for (auto _ : state) {
        const sms::MessageFiller filler(kTemplate, f.smsModule.SmsSenderName, sms::kSmsLimit);
        qsizetype bytes = 0;
        for (const sms::RecipientFields& r : std::as_const(f.recipients))
            bytes += filler.fill(r).bytes;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRecipients);
}

// The floor of any fill: the same filled texts through one CP949 encoding pass.
void BM_SmsIconvPass(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    QList<QByteArray> utf8;
    for (const sms::OutgoingRow& r : std::as_const(f.outgoing))
        utf8.append(r.message.toUtf8());
    iconv_t cd = iconv_open("CP949", "UTF-8");
    char out[4096];
    for (auto _ : state) {
        size_t total = 0;
        for (const QByteArray& text : std::as_const(utf8)) {
            char* in = const_cast<char*>(text.constData());
            size_t inLeft = static_cast<size_t>(text.size());
            char* o = out;
            size_t outLeft = sizeof out;
            iconv(cd, &in, &inLeft, &o, &outLeft);
            total += sizeof out - outLeft;
        }
        benchmark::DoNotOptimize(total);
    }
    iconv_close(cd);
    state.SetItemsProcessed(state.iterations() * kRecipients);
}

void BM_SmsQueue(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    int32_t statements = 0;
    for (auto _ : state) {
        const sms::QueueOutcome out = sms::queueMessages(f.smsModule, f.outgoing, sms::MessageType::Sms, {});
        statements = out.statements;
        state.PauseTiming();
        if (out.accepted != kRecipients)
            state.SkipWithError("not every row was accepted");
        f.emptyQueue();
        // The next send waits for a new second of its own; keep that out of the figure.
        f.smsModule.lastSendStamp.clear();
        state.ResumeTiming();
    }
    state.counters["statements"] = statements;
    state.SetItemsProcessed(state.iterations() * kRecipients);
}

// The same rows in one INSERT, the values written into the statement.
void BM_SmsOneInsert(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    const QString sender = f.smsModule.SmsSenderNumber.remove(u'-');
    QString sql = u"INSERT INTO bizclient.BIZ_MSG (MSG_TYPE, CMID, REQUEST_TIME, SEND_TIME, DEST_PHONE, DEST_NAME, "
                  u"SEND_PHONE, SEND_NAME, MSG_BODY, CINFO) VALUES "_s;
    using velto::shared::quoteSqlText;
    for (int i = 0; i < kRecipients; ++i) {
        const sms::OutgoingRow& r = f.outgoing[i];
        sql += (i ? u", "_s : u""_s) + u"('0', "_s + quoteSqlText(sms::makeCmid(u"261217000000"_s, kClient, i + 1))
               + u", NOW(), NOW(), "_s + quoteSqlText(sms::NormalizeMobile(r.mobile)) + u", "_s + quoteSqlText(r.name)
               + u", "_s + quoteSqlText(sender) + u", "_s + quoteSqlText(f.smsModule.SmsSenderName) + u", "_s
               + quoteSqlText(r.message) + u", '"_s + QString::number(kClient) + u"')"_s;
    }
    for (auto _ : state) {
        f.smsModule.ExecuteSms(sql);
        state.PauseTiming();
        f.emptyQueue();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecipients);
}

void BM_SmsResultTargets(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!velto::bench::fixtureReady(state, f.ready))
        return;
    int32_t count = 0;
    int listed = 0;
    for (auto _ : state) {
        const sms::ResultTargets t = sms::LoadResultTargets(*f.db, sms::NoticeKind::BankResult, 0, u"EB21261125"_s);
        Recordset rs;
        f.db->OpenRecordset(t.listSql, t.values, rs);
        count = t.count;
        listed = rs.RecordCount();
    }
    state.counters["count"] = count;
    state.counters["listed"] = listed;
    state.counters["statements"] = 2;
}

} // namespace

BENCHMARK(BM_SmsFill)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SmsIconvPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SmsQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SmsOneInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SmsResultTargets)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
