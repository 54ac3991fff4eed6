/*
 * Builds the data for one job at a time, runs the production function that does the job, and
 * checks that its effects stand exactly once even when an earlier run was cut short. A step's
 * constructor seeds databases, work folders and, where a script or a centre is called, a local
 * peer; run() clears the messages and calls the function, and may be repeated on the same object.
 * Steps that depend on the server's clock set it again in afterReconnect(), since it belongs to
 * the connection. check() reads rows, files and peer requests, and accepts either the finished
 * state or, for calls to a peer, a run held because its answer was not recorded. outcomeText()
 * words which of these endings was met.
 */
#include "Steps.h"

#include "platform/NetClient.h"
#include "platform/Paths.h"
#include "platform/SheetReader.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"
#include "shared/WorkTables.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"
#include "support/TestSecrets.h"
#include "bulkmembers/bulkfile/BulkFileReading.h"
#include "bulkmembers/bulkfile/VlxBulkFile.h"
#include "bulkpost/TargetFilter.h"
#include "bulkpost/TextStaging.h"
#include "kftcfiles/eb13/Eb14Apply.h"
#include "kftcfiles/ei13/Ei13File.h"
#include "kftcfiles/ei13/Ei13Relay.h"
#include "ledger/BulkCollectionRuns.h"
#include "transfer/AddServiceSession.h"
#include "transfer/KftcBookkeeping.h"
#include "transfer/KftcSession.h"
#include "transfer/RelayUpload.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::e2e {

namespace {

// Every file below a folder, relative to it, hidden ones too.
QStringList filesBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // The iterator gives no fixed order, so the list is sorted: callers compare it with an
    // expected list and print it in failure messages.
    out.sort();
    return out;
}

// The most calls of the script the web server received for one run key: a
// run is handed to its script once. A run after a finished one is another run.
qsizetype callsForOneRun(const test::Peer& peer, const QString& script)
{
    // Tallies the requests per run key and returns the highest tally. Requests with keys 7, 7 and
    // 8 give the counts 2 and 1, so 2; keys 7 and 8 give 1, because two different runs may each
    // call the script. With no matching request the result is 0.
    QMap<QString, qsizetype> calls;
    // A request without a numeric tablekey captures an empty string, so such requests are counted
    // together as if they belonged to one run.
    const QRegularExpression key(u"[?&]tablekey=(\\d+)"_s);
    for (const QString& request : peer.requests().filter(script))
        ++calls[key.match(request).captured(1)];
    qsizetype most = 0;
    for (const qsizetype n : std::as_const(calls))
        most = std::max(most, n);
    return most;
}

} // namespace

const QStringList& answerFaultSteps()
{
    // Built on the first call and kept for the rest of the program, so the reference handed out
    // stays valid.
    static const QStringList steps{u"SalesRunCleanUp"_s,
                                   u"SalesRunPosting"_s,
                                   u"MonthSales"_s,
                                   u"CollectionRunCancel"_s,
                                   u"SalesRunCancel"_s,
                                   u"TextBatchApply"_s,
                                   u"TextBatchCancel"_s,
                                   u"Eb14Apply"_s,
                                   u"Eb22Apply"_s,
                                   u"BulkFileApply"_s,
                                   u"BillCreation"_s,
                                   u"BillMailBatch"_s,
                                   u"BillMailOne"_s,
                                   u"DonationReceiptIssue"_s,
                                   u"KftcAddServiceRequest"_s,
                                   u"KftcAddServiceAnswer"_s};
    return steps;
}

// Default wording for a step that tells no endings apart. Steps that can end in more than one
// acceptable way override it, so that a log shows which way a run went.
QString Step::outcomeText()
{
    return u"done once"_s;
}

// Prepares everything up to the import itself: company, combo rows, settings, rules and the parsed
// sheet. run() then repeats just the import, with the same 65 rows each time.
RegistrationSave::RegistrationSave()
{
    clientDb = u"kelt_"_s + t.createClientDatabase();
    t.session.TransferMode = u"1"_s;
    t.session.CompanyName = u"벨토시험"_s;
    // This row goes into dornsystem, which is not the client database made above, so the
    // destructor has to remove it by its company index.
    t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, account_title, cms_print, credit_account_title)"
                    u" VALUES (?, '벨토회비', '회비,후원금', 'ＣＡＲＤ회비')"_s,
                    {t.session.CompanyIndex});
    t.runScript(u"INSERT INTO "_s + clientDb
                + u".comboload (combodivide, combotext, combodata) VALUES ('settleacnt', 'CMS', '1'),"
                  u" ('tallysheet', '미발행', '0')"_s);
    // Loaded after the company and combo rows are inserted, so that the settings can see them. The
    // rules are built from the settings and must come second, and reading the sheet needs the
    // rules.
    settings = std::make_unique<bulkmembers::SheetSettings>(bulkmembers::LoadSheetSettings(t.db, false));
    rules = std::make_unique<bulkmembers::SheetRules>(*settings);
    platform::SheetTable table;
    table.titles = {u"고객명"_s,     u"수금방식"_s,   u"매출구분"_s,    u"이체개시월"_s, u"매출예정일"_s,
                    u"이체예정일"_s, u"매출예정액"_s, u"할부총액"_s,    u"은행코드"_s,   u"계좌번호"_s,
                    u"예금주명"_s,   u"예금주번호"_s, u"통장기장내역"_s};
    // Each row gets a name of its own, from 회원0 to 회원64. check() relies on that to tell 65
    // different members from 65 rows with a repeat among them.
    for (int i = 0; i < 65; ++i) {
        const QString name = u"회원"_s + QString::number(i);
        table.rows.append({name, u"CMS"_s, u"월매출"_s, u"2024-03"_s, u"5"_s, u"25"_s, u"10000"_s, u"0"_s, u"4"_s,
                           u"12345678"_s, name, u"8001011"_s, u"후원금"_s});
    }
    reading = bulkmembers::ReadRegistrationSheet(table, *rules);
}

RegistrationSave::~RegistrationSave()
{
    // A step whose connection was cut can't delete anything, so the clean-up is skipped then
    // instead of failing in a destructor.
    if (t.connected())
        t.db.executeQuietly(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {t.session.CompanyIndex});
}

// Imports the rows parsed in the constructor. Nothing is undone first, so whatever an earlier,
// interrupted import left behind is still there when this one starts.
void RegistrationSave::run()
{
    t.messages.clear();
    outcome = bulkmembers::ImportRegistrationSheet(t.db, *rules, reading.columns, reading.rows);
}

// The row count catches leftovers: had an interrupted import kept 30 members, a full one after it
// would give 95. The distinct count catches the opposite mix, where one member is missing and
// another stands twice but the total is still 65.
void RegistrationSave::check()
{
    EXPECT_EQ(outcome.accepted, 65);
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + clientDb + u".member_user"_s).toLongLong(), 65);
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(DISTINCT username) FROM "_s + clientDb + u".member_user"_s).toLongLong(),
              65);
}

// Tells a file written by the latest run from one that the run found already made. Any other
// outcome reads as not made.
QString Eb13Write::outcomeText()
{
    return outcome == kftcfiles::Eb13Outcome::Written       ? u"written by the run after"_s
           : outcome == kftcfiles::Eb13Outcome::AlreadyMade ? u"made by the killed run, found made"_s
                                                            : u"not made"_s;
}

// Seeds 250 members and one target for each, under the same numbers. The counts in check() and the
// expected file size follow from this 250.
Eb13Write::Eb13Write()
{
    for (int i = 1; i <= 250; ++i) {
        test::RegistrationFixture::Member m;
        m.inx = i;
        f.addMember(m);
        targets << test::RegistrationFixture::target(i);
    }
}

void Eb13Write::run()
{
    f.t.messages.clear();
    f.t.messages.answerNo(); // stay on the screen
    // Hooks that do nothing stand in for the screen, so the function can run without one.
    kftcfiles::Eb13Hooks hooks;
    hooks.setDate = [](const QDate&) {};
    hooks.closeScreen = [] {};
    hooks.reloadTargets = [] {};
    hooks.openEi13Screen = [] {};
    outcome = kftcfiles::WriteEb13File(f.t.db, test::RegistrationFixture::today(), targets, hooks);
}

// Puts a new connection back to the moment the step plays in. The messages are cleared too, so
// that text from the broken connection isn't taken for that of the next run.
void Eb13Write::afterReconnect()
{
    f.t.messages.clear();
    // The timestamp variable belongs to one database session and is lost with it. Without this
    // line NOW() would give the real day after a reconnect, and the rerun would no longer fall on
    // 15 December 2026.
    f.t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-12-15 13:00:00')"_s);
}

// Tests one direction only: a file needs its row. A row without a file is let through here, since
// the client may have died between the two; checkBeforeRerun() is the stricter one.
void Eb13Write::checkAfterClientDied()
{
    if (QFileInfo::exists(platform::joinPath(f.workFolder(u"EB13"_s), u"EB131215"_s))) {
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.ea13"_s), 1) << "a request file stands without its row";
    }
}

// Demands that file and row agree both ways: both present, or both absent. A row left without its
// file fails here, although checkAfterClientDied() lets it pass.
void Eb13Write::checkBeforeRerun()
{
    // A request file without its row would be sent with nothing to apply its result to.
    EXPECT_EQ(QFileInfo::exists(platform::joinPath(f.workFolder(u"EB13"_s), u"EB131215"_s)),
              f.count(u"SELECT COUNT(*) FROM @C.ea13"_s) == 1);
}

void Eb13Write::check()
{
    // Finding the file already made counts as success only if the caller has set mayBeMadeBefore.
    // In a plain first run the same outcome would mean that nothing was written, and fails.
    EXPECT_TRUE(outcome == kftcfiles::Eb13Outcome::Written
                || (mayBeMadeBefore && outcome == kftcfiles::Eb13Outcome::AlreadyMade))
        << static_cast<int>(outcome);
    // The listing includes hidden files and subfolders, so a temporary file left by an interrupted
    // write makes this fail as well as a second request file.
    EXPECT_EQ(filesBelow(f.workFolder(u"EB13"_s)), QStringList{u"EB131215"_s});
    const QByteArray bytes = test::readFile(platform::joinPath(f.workFolder(u"EB13"_s), u"EB131215"_s));
    // 250 member records and two more make 252 records of 120 bytes, 30240 bytes in all. A write
    // that stopped early gives a smaller size.
    EXPECT_EQ(bytes.size(), 252 * 120) << "the file is whole";
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.ea13"_s), 1);
    EXPECT_EQ(f.count(u"SELECT total_cnt FROM @C.ea13"_s), 250);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea13"_s), 250);
    // With 250 rows in total, 250 distinct payers means that each target has one row; a target
    // written twice in place of another would lower this count.
    EXPECT_EQ(f.count(u"SELECT COUNT(DISTINCT user_no) FROM @C.file_ea13"_s), 250);
    // Looks for members left with another status, so one member missed by the status update is
    // enough to fail.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.member_user WHERE cms_status <> '1'"_s), 0);
}

// Writes a request that is already recorded and the answer file that belongs to it. peerArgs go to
// the local web server, so the caller decides how the script call is answered.
Eb14Apply::Eb14Apply(const QStringList& peerArgs)
{
    peer = test::Peer::startHttpFor(f.t, peerArgs);
    f.addFile(u"EB13261203"_s, u"0"_s, 5, QDateTime::currentDateTime(), kLines);
    QList<QByteArray> records{test::Eb13Fixture::header(u"EB141203"_s, u"261203"_s)};
    QList<QList<QVariant>> rows;
    // Request row and answer record are made in the same pass, so their sequence numbers match.
    // The payer number is padded to ten digits: 7 becomes 0000000007.
    for (int seq = 1; seq <= kLines; ++seq) {
        rows.append({u"261203"_s, seq, u"1"_s, QString::number(seq).rightJustified(10, u'0')});
        // Every third record is refused. check() expects 13 refusals, the number of multiples of 3
        // up to kLines, so the divisor, kLines and that 13 have to be changed together.
        records.append(test::Eb13Fixture::data(seq, seq % 3 == 0 ? u"N"_s : u" "_s, u"0011"_s));
    }
    f.t.db.ExecuteBatch(u"INSERT INTO "_s + f.client + u".file_ea13 (reg_date, seq_num, reg_kind, user_no) VALUES "_s,
                        u"(?, ?, ?, ?)"_s, rows);
    records.append(test::Eb13Fixture::trailer());
    f.writeEb14(u"EB141203"_s, records);
}

// Applies whatever answer files are waiting. The function finds them itself, so a rerun after the
// file was archived may have nothing to do.
void Eb14Apply::run()
{
    f.t.messages.clear();
    kftcfiles::applyWaitingEb14(f.t.db, {yield, {}, {}});
}

// Shows the request's status beside the number of script calls for its day, the two values that
// check() judges together.
QString Eb14Apply::outcomeText()
{
    return u"ea13 '"_s + f.prossStat(u"EB13261203"_s) + u"', script calls "_s
           + QString::number(peer->requests().filter(u"fileday=261203"_s).size());
}

// Accepts two endings. Status '1' means applied, and then the counts and the completion line must
// be there; otherwise the status must be '9' after exactly one call, with a message to the user.
// Two calls fail in both cases.
void Eb14Apply::check()
{
    const QString stat = f.prossStat(u"EB13261203"_s);
    // Counts only requests that carry this file's day, so other traffic to the same peer doesn't
    // disturb the limit of one call.
    const qsizetype calls = peer->requests().filter(u"fileday=261203"_s).size();
    EXPECT_LE(calls, 1) << "the script is never called twice for a file";
    if (stat == u"1") {
        // The total on the request and the rows marked 'N' are counted separately, so a header
        // updated without its rows, or the rows without it, is noticed.
        EXPECT_EQ(f.count(u"SELECT false_cnt FROM @C.ea13 WHERE filename = 'EB13261203'"_s), 13);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea13 WHERE reg_date = '261203' AND result = 'N'"_s), 13);
        EXPECT_EQ(f.logLines().count(u"EB141203 파일처리 완료"_s), 1) << "the completion line goes with the '1'";
    } else {
        // Only a call whose answer was never recorded leaves it claimed, told and never sent again.
        EXPECT_EQ(stat, u"9"_s);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(f.t.messages.texts().join(u'|').contains(u"결과를 받지 못해 다시 적용하지 않습니다"_s))
            << f.t.messages.texts().join(u'|').toStdString();
    }
    // The answer file is kept: waiting, archived or put aside, never gone.
    EXPECT_TRUE(filesBelow(f.t.folder).filter(u"EB141203"_s).size() >= 1)
        << filesBelow(f.t.folder).join(u' ').toStdString();
}

// The same three readings as for the EB13 step: written now, found made, or not made.
QString Eb21Write::outcomeText()
{
    return outcome == kftcfiles::Eb21Outcome::Written       ? u"written by the run after"_s
           : outcome == kftcfiles::Eb21Outcome::AlreadyMade ? u"made by the killed run, found made"_s
                                                            : u"not made"_s;
}

// Works on a fixed day, so a rerun asks for the same file name and has to recognise a file that an
// earlier run completed.
void Eb21Write::run()
{
    f.t.messages.clear();
    f.t.messages.answerNo();
    kftcfiles::Eb21Hooks hooks;
    // Answers that the selection is within the limit; with false the run would be told the
    // opposite and couldn't be expected to write the file.
    hooks.selectionWithinLimit = [] { return true; };
    hooks.closeScreen = [] {};
    hooks.reloadTargets = [] {};
    // Hands over a copy, so rows keeps the targets as first built and a second run starts from the
    // same list whatever is done to this one.
    QList<kftcfiles::TargetRow> list = rows;
    outcome = kftcfiles::WriteEb21File(f.t.db, QDate(2026, 12, 15), list, hooks);
}

// The fixed clock is lost with the old connection and is set again here, as in the EB13 step.
void Eb21Write::afterReconnect()
{
    f.t.messages.clear();
    f.t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-12-15 13:00:00')"_s);
}

// A file must have its row; a row without a file is tolerated at this point.
void Eb21Write::checkAfterClientDied()
{
    if (QFileInfo::exists(platform::joinPath(f.workFolder(u"EB21"_s), u"EB211215"_s))) {
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.ea21"_s), 1) << "a request file stands without its row";
    }
}

// Here file and row must agree in both directions, before another run is allowed to build on them.
void Eb21Write::checkBeforeRerun()
{
    EXPECT_EQ(QFileInfo::exists(platform::joinPath(f.workFolder(u"EB21"_s), u"EB211215"_s)),
              f.count(u"SELECT COUNT(*) FROM @C.ea21"_s) == 1);
}

// Checks the file, its header row, its detail rows and the members' status together, because a run
// cut short between any two of them would leave one behind.
void Eb21Write::check()
{
    EXPECT_TRUE(outcome == kftcfiles::Eb21Outcome::Written
                || (mayBeMadeBefore && outcome == kftcfiles::Eb21Outcome::AlreadyMade))
        << static_cast<int>(outcome);
    EXPECT_EQ(filesBelow(f.workFolder(u"EB21"_s)), QStringList{u"EB211215"_s});
    // The two factors mean different things: 152 is the 150 targets plus two more records, and the
    // second 150 is the record length in bytes. The product is 22800.
    EXPECT_EQ(test::readFile(platform::joinPath(f.workFolder(u"EB21"_s), u"EB211215"_s)).size(), 152 * 150)
        << "the file is whole";
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.ea21"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea21"_s), 150);
    EXPECT_EQ(f.count(u"SELECT COUNT(DISTINCT user_no) FROM @C.file_ea21"_s), 150);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.member_user WHERE cms_status <> '6'"_s), 0);
}

// Records a request of 150 withdrawals of 10000 each and writes the matching answer file. How the
// peer answers the script is again left to the caller.
Eb22Apply::Eb22Apply(const QStringList& peerArgs)
{
    peer = test::Peer::startHttpFor(f.t, peerArgs);
    f.addRequest(u"261215"_s, 150, 10000);
    QList<QByteArray> records{test::WithdrawalFixture::header(u"EB221215"_s, u"261215"_s)};
    // Records 70 and 140 are refused, the only multiples of 70 up to 150. That gives 148 paid and
    // 2 refused, or 1480000 and 20000, the sums that check() looks for.
    for (int seq = 1; seq <= 150; ++seq)
        records.append(seq % 70 == 0 ? test::WithdrawalFixture::data(seq, 10000, u"N"_s, u"0012"_s)
                                     : test::WithdrawalFixture::data(seq, 10000));
    records.append(test::WithdrawalFixture::trailer(150));
    f.writeEb22(u"EB221215"_s, records);
}

// Keeps the outcome, since check() also needs to know whether the run stopped and so held up other
// files.
void Eb22Apply::run()
{
    f.t.messages.clear();
    outcome = kftcfiles::applyWaitingEb22(f.t.db, {yield, {}, {}, {}});
}

QString Eb22Apply::outcomeText()
{
    return u"ea21 '"_s + f.text(u"SELECT pross_stat FROM @C.ea21 WHERE filename = 'EB21261215'"_s)
           + u"', script calls "_s + QString::number(peer->requests().size());
}

// Restores the fixed clock of the session; unlike the two writing steps, it leaves the messages
// alone, and run() clears them.
void Eb22Apply::afterReconnect()
{
    f.t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-12-15 13:00:00')"_s);
}

void Eb22Apply::check()
{
    const QString stat = f.text(u"SELECT pross_stat FROM @C.ea21 WHERE filename = 'EB21261215'"_s);
    // All requests are counted, without a filter, so a call to any other script would also use up
    // the one that is allowed.
    const qsizetype calls = peer->requests().size();
    EXPECT_LE(calls, 1) << "the script is never called twice for a file";
    // Read before the branches because both need it: the completion line must stand once with
    // status '1' and must be absent with '9'. A line without the status, or the reverse, shows
    // that the two weren't saved together.
    const qlonglong done =
        f.count(u"SELECT COUNT(*) FROM @C.pross_log WHERE prosnum = 7 AND prostxt = 'EB221215 파일처리 완료'"_s);
    if (stat == u"1") {
        // Joins both sums into one text, so that a single comparison covers them and a failure
        // prints both.
        EXPECT_EQ(f.text(u"SELECT CONCAT_WS('/', rtnok_money, rtnfalse_money) FROM @C.ea21"_s), u"1480000/20000"_s);
        // The two refused records, 70 and 140, are the ones that must have changed their member's
        // status to '8'.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.member_user WHERE cms_status = '8'"_s), 2);
        EXPECT_EQ(done, 1) << "the completion line goes with the '1'";
    } else {
        // Only a call whose answer was never recorded leaves it claimed, told and never sent again.
        EXPECT_EQ(stat, u"9"_s);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(f.t.messages.texts().join(u'|').contains(u"결과를 받지 못해 다시 적용하지 않습니다"_s))
            << f.t.messages.texts().join(u'|').toStdString();
        EXPECT_FALSE(outcome.stopped) << "a file left to support holds up no other";
    }
    EXPECT_TRUE(filesBelow(f.t.folder).filter(u"EB221215"_s).size() >= 1)
        << filesBelow(f.t.folder).join(u' ').toStdString();
}

// Each member tests one rule of the sales run. Member 1 has two plain items, 2 has one amount
// below 1000 and one of exactly 1000, 3 has 20000 left of its agreement, 4 has nothing left, 5
// starts in May, 6 has no items and 7 already has a sale. The expected total is 50000 + 1000 +
// 20000 = 71000.
SalesRun::SalesRun(const QStringList& peerArgs)
{
    peer = test::Peer::startHttpFor(f.t, peerArgs);
    f.member({.inx = 1}, {{u"회비"_s, 30000}, {u"교재"_s, 20000}});
    f.member({.inx = 2}, {{u"소액"_s, 900}, {u"딱"_s, 1000}});
    // The item asks for 50000 but 300000 - 280000 leaves 20000, so only 20000 may be posted.
    f.member({.inx = 3, .divide = u"3"_s, .agreement = 300000, .settled = 280000}, {{u"할부"_s, 50000}});
    f.member({.inx = 4, .divide = u"3"_s, .agreement = 300000, .settled = 300000}, {{u"할부"_s, 50000}});
    f.member({.inx = 5, .start = u"2026-05"_s}, {{u"회비"_s, 30000}});
    f.member({.inx = 6}, {});
    f.member({.inx = 7}, {{u"회비"_s, 30000}});
    // A sale that exists before the run. check() leaves member 7 out of its sum, so this 10000
    // doesn't count towards the 71000.
    f.sale(7, 10000);
}

// Builds the target filter anew for each run instead of keeping it from the first.
void SalesRun::run()
{
    f.t.messages.clear();
    result = bulkpost::BulkSalesRun(f.t.db, bulkpost::buildTargetFilter(f.t.session, {}), {QDate(2026, 4, 7), u"25"_s});
}

// Keeps the session in April 2026. Member 5 starts in May and has to stay outside the run, so a
// later clock could change the expected sum.
void SalesRun::afterReconnect()
{
    f.t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-04-15 10:00:00')"_s);
}

// Gives the number of posting requests over all runs, so it can be above 1 when a finished run is
// followed by another; check() sets its limit per run key.
QString SalesRun::outcomeText()
{
    return (result.outcome == bulkpost::BulkSalesOutcome::Posted    ? u"posted"_s
            : result.outcome == bulkpost::BulkSalesOutcome::Unknown ? u"held"_s
                                                                    : u"other"_s)
           + u", postings asked "_s + QString::number(peer->requests().filter(u"updatevlx30.php"_s).size());
}

void SalesRun::check()
{
    // Counted per run key, not in total: a rerun after a finished run gets a key of its own and
    // may call the script again.
    EXPECT_LE(callsForOneRun(*peer, u"updatevlx30.php"_s), 1) << "a run is never posted twice";
    // SUM over no rows is NULL, and IFNULL turns that into 0, which is one of the two amounts
    // allowed for a held run.
    const qlonglong posted = f.value(u"SELECT IFNULL(SUM(input_pay), 0) FROM @C.pay_pross WHERE userlink_inx <> 7"_s);
    // Lists each pair of member and item that has more than one posting and expects none. This
    // holds for both endings and covers member 7 as well.
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM (SELECT userlink_inx, item_name FROM @C.pay_pross "
                      u"GROUP BY userlink_inx, item_name HAVING COUNT(*) > 1) twice"_s),
              0);
    if (result.outcome == bulkpost::BulkSalesOutcome::Posted) {
        // Every item of the targets posted once: member 1's two, member 2's 1000, member 3's 20000.
        EXPECT_EQ(posted, 71000);
        return;
    }
    // A call recorded and never answered (the client died during it) holds the run for support, and says so.
    EXPECT_EQ(result.outcome, bulkpost::BulkSalesOutcome::Unknown);
    // A held run is posted in full or not at all. An amount such as 50000, with just member 1
    // done, would show a half-finished posting.
    EXPECT_TRUE(posted == 0 || posted == 71000) << posted;
    EXPECT_TRUE(f.t.messages.lastText().startsWith(u"서버의 응답이 없어 "_s)) << f.t.messages.lastText().toStdString();
}

// Gives eight members a receivable each. Members 1 and 2 owe nothing, with 0 and -5000, and must
// be left alone; members 3 to 8 owe 50000, 50000, 30000, 20000, 50000 and 40000, which makes
// 240000.
CollectionRun::CollectionRun()
{
    for (const auto& [inx, receivable] : QList<std::pair<qlonglong, qlonglong>>{
             {1, 0}, {2, -5000}, {3, 50000}, {4, 50000}, {5, 30000}, {6, 20000}, {7, 50000}})
        f.member({.inx = inx, .receivable = receivable});
    // A member with an agreement and a monthly amount of 20000. The run collects whole
    // receivables, so the full 40000 is expected from it and not one month's part.
    f.member({.inx = 8,
              .divide = u"3"_s,
              .monthDefault = 20000,
              .receivable = 40000,
              .agreement = 300000,
              .settled = 100000});
}

// Collects from all targets in WholeReceivable mode; another mode would make the expected 240000
// wrong.
void CollectionRun::run()
{
    f.t.messages.clear();
    result = bulkpost::BulkCollectionRun(
        f.t.db, bulkpost::buildTargetFilter(f.t.session, {.kind = bulkpost::BulkKind::Collections, .branch = 0}),
        {QDate(2026, 4, 20), bulkpost::CollectionMode::WholeReceivable, u"회비"_s});
}

void CollectionRun::afterReconnect()
{
    f.t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-04-15 10:00:00')"_s);
}

// Only Posted is accepted. The step starts no peer, so there is no unanswered call that could
// leave the run held.
void CollectionRun::check()
{
    EXPECT_EQ(result.outcome, bulkpost::BulkCollectionOutcome::Posted);
    EXPECT_EQ(f.value(u"SELECT SUM(input_pay) FROM @C.pay_pross"_s), 240000);
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM (SELECT userlink_inx FROM @C.pay_pross GROUP BY userlink_inx "
                      u"HAVING COUNT(*) > 1) twice"_s),
              0);
    // The posted sum alone could be right while the balances are not, so every member above 2 must
    // also end at zero. Members 1 and 2 are left out because nothing is collected from them, and
    // member 2 stays negative.
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM @C.member_user WHERE member_inx > 2 AND pay_nonpayment <> 0"_s), 0);
}

// Separates a file written now from one found made; check() accepts both, so this text is where
// the difference shows.
QString CmemWrite::outcomeText()
{
    return outcome == card::CmemOutcome::Written       ? u"written by the run after"_s
           : outcome == card::CmemOutcome::AlreadyMade ? u"made by the killed run, found made"_s
                                                       : u"not made"_s;
}

// Seeds 40 members and lists them as targets. The first connection goes through afterReconnect()
// as a later one does, so both start from the same state.
CmemWrite::CmemWrite()
{
    afterReconnect();
    t.session.ProgramOptions[0] = 0;
    for (int i = 1; i <= 40; ++i) {
        test::CardFileSeed::Member m;
        m.inx = i;
        seed.member(m);
    }
    // Listed once, after seeding, and not again in run(). A rerun therefore gets the same 40
    // targets even if an earlier run has already changed those members.
    targets = card::ListCmemTargets(t.db);
}

void CmemWrite::run()
{
    t.messages.clear();
    // Prompts that have no answer of their own get a yes, so the run goes on instead of stopping
    // at a question.
    t.messages.answerEveryOtherPrompt(platform::Answer::Yes);
    card::CmemHooks hooks;
    // With no time to wait for the lock, a lock still held shows at once and doesn't slow the test
    // down.
    hooks.lockWaitSeconds = 0;
    hooks.closeScreen = [] {};
    hooks.reloadTargets = [] {};
    hooks.openSender = [] {};
    hooks.setDate = [](const QDate&) {};
    outcome = card::MakeCmemFile(t.db, QDate(2024, 6, 12), targets, hooks);
}

void CmemWrite::check()
{
    // Written by this run, or by the killed one before it: once either way.
    EXPECT_TRUE(outcome == card::CmemOutcome::Written || outcome == card::CmemOutcome::AlreadyMade)
        << static_cast<int>(outcome);
    // One header row, 40 details and 40 distinct payers: together they rule out a second file,
    // missing members and a member entered twice.
    EXPECT_EQ(seed.count(u"@C@.cdmem"_s), 1);
    EXPECT_EQ(seed.count(u"@C@.cdmem_detail"_s), 40);
    EXPECT_EQ(
        t.db.QueryValue(u"SELECT COUNT(DISTINCT user_no) FROM "_s + seed.client + u".cdmem_detail"_s).toLongLong(), 40);
    EXPECT_EQ(seed.count(u"@C@.member_user WHERE cms_status <> '1'"_s), 0);
}

QString CpayWrite::outcomeText()
{
    return outcome == card::CpayOutcome::Written       ? u"written by the run after"_s
           : outcome == card::CpayOutcome::AlreadyMade ? u"made by the killed run, found made"_s
                                                       : u"not made"_s;
}

// Builds 30 ticked grid rows of 10000 each and a member for each of them. The sum of 300000 in
// check() comes from these rows.
CpayWrite::CpayWrite()
{
    afterReconnect();
    t.session.ProgramOptions[0] = 0;
    request.date = QDate(2024, 6, 12);
    // The limits are switched on but set high: 10000 for a payment and 300000 for all of them stay
    // far below, so no row is held back.
    request.limits.limitsSet = true;
    request.limits.oneLimit = 1000000;
    request.limits.monthLimit = 100000000;
    for (int i = 1; i <= 30; ++i) {
        test::CardFileSeed::Member m;
        m.inx = i;
        m.cmsStatus = u"1"_s;
        seed.member(m);
        // The list has its full width from the start because cells are set by column number; those
        // not filled here stay empty.
        QStringList cells(19);
        cells[card::CpayPayer] = QString::number(i).rightJustified(10, u'0');
        // Written with a comma, as a grid shows it, so the amount has to be parsed before it can
        // be summed. A parser that stopped at the comma would give 10 and fail the sum in check().
        cells[card::CpayAmount] = u"10,000"_s;
        cells[card::CpayCard] = u"9410123412341234"_s;
        cells[card::CpayValid] = u"2812"_s;
        cells[card::CpayTitle] = u"６월분"_s;
        cells[card::CpayStatus] = u"1"_s;
        cells[card::CpayHolder] = u"홍길동"_s;
        cells[card::CpayCardCancel] = u"0"_s;
        targets.cells.append(cells);
        // The ticks are a list beside the cells, matched by position, so each row needs one entry
        // in both.
        targets.ticked.append(true);
    }
}

// Uses the same request and targets each time, so a second run asks for the file that the first
// may already have made.
void CpayWrite::run()
{
    t.messages.clear();
    t.messages.answerEveryOtherPrompt(platform::Answer::Yes);
    card::CpayHooks hooks;
    hooks.lockWaitSeconds = 0;
    hooks.closeScreen = [] {};
    hooks.reloadTargets = [] {};
    hooks.openSender = [] {};
    outcome = card::MakeCpayFile(t.db, request, targets, hooks);
}

// Either outcome passes, since the rows below prove the result: one file, 30 details, 300000 in
// total, and no member left with a status other than '6'.
void CpayWrite::check()
{
    EXPECT_TRUE(outcome == card::CpayOutcome::Written || outcome == card::CpayOutcome::AlreadyMade)
        << static_cast<int>(outcome);
    EXPECT_EQ(seed.count(u"@C@.cdpay"_s), 1);
    EXPECT_EQ(seed.count(u"@C@.cdpay_detail"_s), 30);
    EXPECT_EQ(t.db.QueryValue(u"SELECT SUM(amount) FROM "_s + seed.client + u".cdpay_detail"_s).toLongLong(), 300000);
    EXPECT_EQ(seed.count(u"@C@.member_user WHERE cms_status <> '6'"_s), 0);
}

// Gives three members one evidence file each. The file name repeats the member number and account,
// for example 1_004_10001_20241201_1.jpg for member 1, and has to agree with the member's own
// data.
Ei13Write::Ei13Write()
{
    for (qlonglong inx = 1; inx <= 3; ++inx) {
        const QString account = u"1000"_s + QString::number(inx);
        f.addMember({inx, u"회원"_s + QString::number(inx), u"0040001"_s, account});
        f.local(QString::number(inx) + u"_004_"_s + account + u"_20241201_1.jpg"_s, QByteArray(900, 'a'));
    }
}

void Ei13Write::run()
{
    f.t.messages.clear();
    kftcfiles::WriteEi13File(f.t.db, *f.store, kDay, f.hooks());
}

// If no file was made, the messages are added, since they hold the reason.
QString Ei13Write::outcomeText()
{
    return f.workFile(kDay).isEmpty() ? u"not made: "_s + f.t.messages.texts().join(u'|') : u"made"_s;
}

// No file is fine at this point; a file without its row is not.
void Ei13Write::checkAfterClientDied()
{
    if (!f.workFile(kDay).isEmpty()) {
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.ei13"_s), 1) << "an evidence file stands without its row";
    }
}

void Ei13Write::check()
{
    const QString path = f.workFile(kDay);
    // Stops the check here if there is no file, because the size check below needs the path.
    ASSERT_FALSE(path.isEmpty()) << "no sendable file: " << f.t.messages.texts().join(u'|').toStdString();
    // Each 900-byte image fits in one block of 1024 bytes, so three images and two more blocks
    // make 5120 bytes.
    EXPECT_EQ(test::readFile(path).size(), (2 + 3) * 1024) << "the file is whole";
    EXPECT_EQ(QDir(workFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{u"EI131216"_s})
        << "nothing is left under a temporary name";
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.ei13"_s), 1);
    EXPECT_EQ(f.count(u"SELECT total_cnt FROM @C.ei13"_s), 3);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ei13"_s), 3);
    for (qlonglong m : {1, 2, 3})
        EXPECT_EQ(f.agree(m), u"2"_s) << m;
}

// Gives run 9 one row for each member, with a different code for member 4, so that the cancel has
// to deal with mixed rows.
CollectionRunCancel::CollectionRunCancel(const QStringList& peerArgs)
{
    peer = test::Peer::startHttpFor(t, peerArgs);
    for (const int64_t m : kMembers)
        seed.row(9, m, m == 4 ? u"2"_s : u"0"_s);
}

void CollectionRunCancel::run()
{
    t.messages.clear();
    // As on the screen: only a run that still has rows is listed to be cancelled.
    if (seed.codes(9).isEmpty()) {
        // Rows already gone mean that an earlier run finished the cancel. The outcome is set by
        // hand so that check() goes on to test the finished state, and the script isn't called
        // again.
        outcome = ledger::CancelOutcome::Done;
        return;
    }
    outcome = ledger::cancelRun(t.db, {9, u"26-05-20"_s});
}

QString CollectionRunCancel::outcomeText()
{
    return (outcome == ledger::CancelOutcome::Done      ? u"cancelled"_s
            : outcome == ledger::CancelOutcome::Unknown ? u"held"_s
                                                        : u"other"_s)
           + u", script calls "_s + QString::number(peer->requests().size());
}

// A finished cancel removes all rows and postings and logs one line; an unknown one must leave the
// four rows and each posting in place. The call limit and the balance limit hold for both.
void CollectionRunCancel::check()
{
    const qsizetype calls = peer->requests().size();
    EXPECT_LE(calls, 1) << "the script is never called twice for a run";
    // A cancel brings each balance to 10000. Correcting a member a second time would push it above
    // that, so the upper limit catches it in the held case too, where the balance may not have
    // moved yet.
    for (const int64_t m : kMembers)
        EXPECT_LE(seed.receivable(m), 10000) << "member " << m << "'s totals corrected twice";
    if (outcome == ledger::CancelOutcome::Done) {
        EXPECT_TRUE(seed.codes(9).isEmpty());
        for (const int64_t m : kMembers) {
            EXPECT_EQ(seed.postings(9, m), 0) << "member " << m;
            EXPECT_EQ(seed.receivable(m), 10000) << "member " << m;
        }
        EXPECT_EQ(seed.logLines(u"26-05-20 일괄수금 취소"_s), 1);
    } else {
        // A call whose outcome is unknown holds the run for support, and says so: nothing goes.
        EXPECT_EQ(outcome, ledger::CancelOutcome::Unknown);
        EXPECT_EQ(seed.codes(9).size(), 4);
        for (const int64_t m : kMembers)
            EXPECT_EQ(seed.postings(9, m), 1) << "member " << m;
    }
}

// Sets up sales run 7 with three members, each with a run row and the posting that belongs to it.
SalesRunCancel::SalesRunCancel(const QStringList& peerArgs)
{
    peer = test::Peer::startHttpFor(f.t, peerArgs);
    for (const qlonglong member : {1, 2, 3}) {
        f.member({.inx = member});
        f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                              + u".payadd (add_runkey, create_date, add_usrnum, add_monthdefault, add_err, "
                                u"add_errcode) VALUES (7, '26-04-25', ?, 10000, '', '0')"_s,
                          {member});
        // LAST_INSERT_ID() ties the posting to the run row just inserted. It is kept per
        // connection, so both statements must use the same one, with no other insert that makes a
        // key in between.
        f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                              + u".pay_pross (userlink_inx, paystat, input_pay, signdate, addkey, addmuskey) "
                                u"VALUES (?, '0', 10000, '26-04-25', LAST_INSERT_ID(), 7)"_s,
                          {member});
    }
}

void SalesRunCancel::run()
{
    f.t.messages.clear();
    // As on the screen: only a run that still has rows is listed to be cancelled.
    if (f.value(u"SELECT COUNT(*) FROM @C.payadd WHERE add_runkey = 7"_s) == 0) {
        // Treated as done without a call, because a cancel finished earlier leaves nothing to
        // list.
        outcome = ledger::CancelOutcome::Done;
        return;
    }
    // The last argument chooses sales runs; CollectionRunCancel calls the same function without
    // it.
    outcome = ledger::cancelRun(f.t.db, {7, u"26-04-25"_s}, {}, ledger::salesRuns());
}

QString SalesRunCancel::outcomeText()
{
    return (outcome == ledger::CancelOutcome::Done      ? u"cancelled"_s
            : outcome == ledger::CancelOutcome::Unknown ? u"held"_s
                                                        : u"other"_s)
           + u", script calls "_s + QString::number(peer->requests().size());
}

// Run rows and postings must go together or stay together: 0 and 0 when cancelled, 3 and 3 when
// held. A mix such as 0 rows and 3 postings fails either way.
void SalesRunCancel::check()
{
    EXPECT_LE(peer->requests().size(), 1) << "the script is never called twice for a run";
    const qlonglong rows = f.value(u"SELECT COUNT(*) FROM @C.payadd WHERE add_runkey = 7"_s);
    const qlonglong sales = f.value(u"SELECT COUNT(*) FROM @C.pay_pross WHERE addmuskey = 7"_s);
    if (outcome == ledger::CancelOutcome::Done) {
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(sales, 0);
    } else {
        // A call whose outcome is unknown holds the run for support, and says so: nothing goes.
        EXPECT_EQ(outcome, ledger::CancelOutcome::Unknown);
        EXPECT_EQ(rows, 3);
        EXPECT_EQ(sales, 3);
    }
}

// Stores the kLines request rows that the upload is to send, under an organisation code made from
// the client number. A client 12 gets HS000012, which keeps its entries apart in the queue tables,
// as these lie outside the client database.
RelayUpload::RelayUpload()
{
    client = t.createClientDatabase();
    t.session.OrgCode = u"HS"_s + client.rightJustified(6, u'0');
    t.session.CompanyName = u"중계시험"_s;
    t.install.relayPartnerFirst = u"relayid"_s;
    t.install.relayPartnerSecond = u"relaypw99"_s;
    QList<core::SqlValues> rows;
    for (int i = 1; i <= kLines; ++i)
        rows.append({i, u"250315"_s, u"1"_s, QString::number(i).rightJustified(10, u'0'), u"홍길동"_s, u"0880001"_s,
                     u"11012345678"_s, u"8001011234567"_s, u"1"_s});
    // The client is kept here without its kelt_ prefix, because the code above needs the bare
    // number; the prefix is added where the database is named.
    t.db.ExecuteBatch(u"INSERT INTO kelt_"_s + client
                          + u".file_ea13 (seq_num, reg_date, reg_kind, user_no, account_name, bank_code, "
                            u"account_no, id_no, certifi_kind) VALUES "_s,
                      u"(?, ?, ?, ?, ?, ?, ?, ?, ?)"_s, rows);
}

RelayUpload::~RelayUpload()
{
    // The queue entry lies outside the client database and is removed by its code. With the
    // connection gone the delete isn't tried.
    if (t.connected())
        t.db.executeQuietly(u"DELETE FROM ravo.filerun WHERE id = ?"_s, {t.session.OrgCode});
}

// Sends the one file, giving kLines as its record count, the same number of rows that the
// constructor stored. The result is kept to tell a new upload from one that was refused.
void RelayUpload::run()
{
    t.messages.clear();
    last = transfer::sendRelayFiles(t.db,
                                    {{u"EB13250315"_s, QString::number(kLines), u"0"_s, u"25031512"_s, u"25031712"_s}});
}

QString RelayUpload::outcomeText()
{
    // A positive result means that this run queued the file. Otherwise the messages say why
    // nothing was sent.
    return last > 0 ? u"queued by the run after"_s : u"found queued: "_s + t.messages.texts().join(u'|');
}

// Looks at the queue, whichever run filled it: one entry, closed, with all its records. An entry
// left open by an interrupted upload fails on the status.
void RelayUpload::check()
{
    const core::SqlValues id{t.session.OrgCode};
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM ravo.filerun WHERE id = ?"_s, id).toLongLong(), 1)
        << "the file is queued once";
    EXPECT_EQ(t.db.QueryValue(u"SELECT stat FROM ravo.filerun WHERE id = ?"_s, id).toString(), u"1"_s)
        << "and closed, for the relay to take";
    // Counts details through the join with their entry, so records that belong to no entry don't
    // count. Three more records than request rows are expected.
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM ravo.filedetail d JOIN ravo.filerun r ON r.inx = d.u_inx "
                              u"WHERE r.id = ?"_s,
                              id)
                  .toLongLong(),
              kLines + 3)
        << "with every record";
    // Nothing queued is acceptable only when the message says that the file was already sent; any
    // other reason for 0 fails.
    if (last == 0) {
        EXPECT_TRUE(t.messages.texts().join(u'|').contains(u"이미 전송한 파일입니다"_s))
            << t.messages.texts().join(u'|').toStdString();
    }
}

// Writes a request file for three members, 41 to 43. The payer number in each record is the member
// number padded to ten digits, so 41 becomes 0000000041.
Eb11Apply::Eb11Apply()
{
    QList<QByteArray> records{f.header(kName, u"260501"_s)};
    for (int seq = 1; seq <= 3; ++seq) {
        f.addMember(40 + seq, u"0880000"_s, u"111"_s, u"1"_s, u"3"_s);
        test::Eb11Request r;
        r.seq = seq;
        r.kind = u"3"_s;
        r.payer = QString::number(40 + seq).rightJustified(10, u'0');
        r.account = u"111"_s;
        r.holder = u"900101"_s;
        records.append(f.data(r));
    }
    records.append(f.trailer(kName));
    work = f.writeEb11(kName, records);
}

void Eb11Apply::run()
{
    f.t.messages.clear();
    // As the waiting list shows it: the file while it stands in the work folder.
    QList<kftcfiles::PendingFile> listed;
    // Once archived the file is no longer listed, but the call below is still made with the empty
    // list. check() requires the answer file in that case too, so a run stopped after archiving
    // must still get its answer written.
    if (QFileInfo::exists(work))
        listed.append({kName, u"2026-05-01"_s, {}});
    report = kftcfiles::applyEb11Files(f.t.db, listed, yield, {});
}

// The answer bears the same month and day as the request, 0501, under the EB12 name.
QString Eb11Apply::answer()
{
    return QDir(f.eb12Folder()).filePath(u"EB120501"_s);
}

QString Eb11Apply::outcomeText()
{
    return u"applied "_s + QString::number(report.applied.size()) + u", answered "_s + QString::number(report.answered)
           + (QFileInfo::exists(answer()) ? u", EB12 stands"_s : u""_s);
}

// Covers the three effects that could come apart: requests stored, answer written and request file
// archived. The log line is counted as well, because applying the file again would add a second
// one.
void Eb11Apply::check()
{
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea11"_s), 3) << "the requests are stored once";
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.pross_log WHERE prosnum = 5 AND prostxt LIKE 'EB11%'"_s), 1);
    EXPECT_TRUE(QFileInfo::exists(answer())) << "the answer owed is written";
    // Hidden files are listed too, so an answer left under a temporary name is noticed.
    EXPECT_EQ(QDir(f.eb12Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{u"EB120501"_s});
    EXPECT_EQ(test::readFileOrEmpty(answer()).size(), 240) << "the answer is whole, as a run never killed writes it";
    EXPECT_FALSE(QFileInfo::exists(work)) << "the applied file is archived";
}

// Stages two postings of 500 and 200 for member 105, so applying them makes 700 owed. The same
// step serves both actions, chosen by the caller.
TextBatch::TextBatch(bulkpost::TextBatchAction action, const QStringList& peerArgs) : m_action(action)
{
    peer = test::Peer::startHttpFor(t, peerArgs);
    client = u"kelt_"_s + t.createClientDatabase();
    // The staging table has to exist before StageTextRun() fills it, so a failure is reported here
    // and not as a strange result later.
    EXPECT_TRUE(shared::EnsureWorkTable(t.db, shared::WorkTableKind::TextImport).ok());
    t.runScript(u"INSERT INTO "_s + client
                + u".member_user (member_inx, ext_key, `remove`, pay_nonpayment) VALUES (105, 'K1', '1', 0)"_s);
    QList<bulkpost::TextPosting> postings;
    for (const int64_t amount : {500, 200}) {
        bulkpost::TextPosting p;
        p.lineNumber = static_cast<int>(postings.size() + 1);
        p.stat = u"3"_s;
        p.key = u"105"_s;
        p.amount = amount;
        p.quantity = 1;
        p.signDate = u"26-05-20"_s;
        p.name = u"회비"_s;
        postings.append(p);
    }
    (void)bulkpost::StageTextRun(t.db, postings, u"a"_s, kStamp, bulkpost::TextKeyKind::PayerNumber);
    // Something must have been applied before it can be cancelled, so the constructor does that
    // first. Its call reaches the same peer, which is why the calls are counted by the script of
    // the action under test.
    if (action == bulkpost::TextBatchAction::Cancel) {
        EXPECT_EQ(bulkpost::RunTextBatch(t.db, bulkpost::TextBatchAction::Apply, kStamp, u"a"_s).result,
                  bulkpost::TextBatchResult::Done);
    }
}

void TextBatch::run()
{
    t.messages.clear();
    result = bulkpost::RunTextBatch(t.db, m_action, kStamp, u"a"_s).result;
}

// Each action has its own script. Filtering by this name keeps the apply call from the constructor
// out of the count for a cancel.
QString TextBatch::script() const
{
    return m_action == bulkpost::TextBatchAction::Apply ? u"updatevlx40.php"_s : u"updatevlx41.php"_s;
}

QString TextBatch::outcomeText()
{
    return (result == bulkpost::TextBatchResult::Done      ? u"done"_s
            : result == bulkpost::TextBatchResult::Unknown ? u"held"_s
                                                           : u"not done"_s)
           + u", script calls "_s + QString::number(peer->requests().filter(script()).size());
}

// Done has one right state for each action: 700 owed and two postings after an apply, nothing
// after a cancel.
void TextBatch::check()
{
    const qlonglong owed = value(u"SELECT pay_nonpayment FROM %1.member_user WHERE member_inx = 105"_s);
    const qlonglong postings = value(u"SELECT COUNT(*) FROM %1.pay_pross"_s);
    if (result != bulkpost::TextBatchResult::Done) {
        // A call recorded and never answered (the client died during it) holds the run: done once or not at all.
        EXPECT_EQ(result, bulkpost::TextBatchResult::Unknown);
        EXPECT_LE(peer->requests().filter(script()).size(), 1) << "a held run's script is not called again";
        // Both whole states are allowed for both actions, since a held call may or may not have
        // taken effect. 500 owed with one posting would be a half-done batch and fails.
        EXPECT_TRUE((owed == 700 && postings == 2) || (owed == 0 && postings == 0)) << owed << " " << postings;
        return;
    }
    const bool applied = m_action == bulkpost::TextBatchAction::Apply;
    EXPECT_EQ(owed, applied ? 700 : 0) << "posted once";
    EXPECT_EQ(postings, applied ? 2 : 0);
    // The staged rows must follow the postings: both marked '1' after an apply, neither after a
    // cancel.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM %1.txtadd WHERE bcm_stat = '1'"_s), applied ? 2 : 0);
}

// Stores a finished payment file with two sales and one cancellation, ready to be queued. The
// file's rows are inserted directly, so the step doesn't depend on CpayWrite.
CardRelayUpload::CardRelayUpload()
{
    afterReconnect();
    t.session.CompanyName = u"카드회사"_s;
    t.session.ProgramOptions[0] = 0;
    // The totals fit the three details below: sales of 10000 + 5000 = 15000, a cancellation of
    // 3000, and so 12000 in total. Anyone who changes a detail has to change these as well.
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                        + u".cdpay (makedate, filename, total_cnt, total_money, sale_cnt, sale_money, cancel_cnt, "
                          u"cancel_money, pross_stat) VALUES (?, 'CPAY240614', 3, 12000, 2, 15000, 1, 3000, '0')"_s,
                    {test::koreanTime(2024, 6, 12, 9).toSecsSinceEpoch()});
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                    + u".cdpay_detail (seq_num, reg_date, card_no, amount, valid_yymm, user_no, account_name, "
                      u"purchase_kind, title, cancel_date, approval_no) VALUES "
                      u"(1, '240614', '9410', 10000, '2812', 1, '홍길동', '0', '회비 05', 0, ''), "
                      u"(2, '240614', '9410', 5000, '2812', 2, '홍길동', '0', '회비 05', 0, ''), "
                      u"(3, '240614', '9410', 3000, '2812', 3, '홍길동', '1', '회비 04', 20240510, '77778888')"_s);
}

// Asks for the same file name each time, so a rerun meets the entry that an earlier one may have
// queued.
void CardRelayUpload::run()
{
    t.messages.clear();
    sent = card::sendCardFiles(t.db, QStringList{u"CPAY240614"_s});
}

QString CardRelayUpload::outcomeText()
{
    return sent.queued.isEmpty() ? u"found queued: "_s + t.messages.texts().join(u'|') : u"queued by the run after"_s;
}

void CardRelayUpload::check()
{
    // Limited to this merchant's entry, because the queue table isn't part of the client database.
    // The text is used as table and condition together, and a further AND can be added to it.
    const QString mine =
        u"quelo.filerun WHERE filename = 'CPAY240614' AND id = '"_s + t.session.CardMerchantId + u"'"_s;
    EXPECT_EQ(seed.count(mine), 1) << "the file is queued once";
    EXPECT_EQ(seed.count(mine + u" AND stat = 1"_s), 1) << "and closed, for the relay to take";
    // Six records are expected: the three details and three more, the same surplus as in
    // RelayUpload.
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM quelo.filedetail d JOIN quelo.filerun r ON r.inx = d.u_inx "
                              u"WHERE r.filename = 'CPAY240614' AND r.id = ?"_s,
                              {t.session.CardMerchantId})
                  .toLongLong(),
              6)
        << "with every record";
    // An empty list means that this run queued nothing, which is right only if it stopped and told
    // the user; the rows above prove that the file is there.
    if (sent.queued.isEmpty()) {
        EXPECT_TRUE(sent.stopped);
        EXPECT_FALSE(t.messages.texts().isEmpty()) << "a file found queued says so";
    }
}

// Gives two members one stored evidence file each, one with an upper-case image extension and one
// a sound file, so that both kinds have to pass through the queue.
Ei13Relay::Ei13Relay()
{
    f.t.session.TransferMode = u"2"_s;
    f.t.session.CompanyName = u"중계상사"_s;
    // Sets the clock for the first connection by the same path as for later ones, so the day can't
    // differ between them.
    afterReconnect();
    f.addMember({1, u"김일"_s, u"0040001"_s, u"11112222"_s});
    f.addMember({2, u"이이"_s, u"0040001"_s, u"22223333"_s});
    f.stored(u"1_004_11112222_20241130_3.JPEG"_s, QByteArray(900, 'a'));
    f.stored(u"2_004_22223333_20241201_4.mp3"_s, "voice");
}

// The session clock is lost with the connection; without this a rerun would work on the real day.
void Ei13Relay::afterReconnect()
{
    f.t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-12-16 10:00:00')"_s);
}

void Ei13Relay::run()
{
    f.t.messages.clear();
    kftcfiles::makeEI13Relay(f.t.db, *f.store, kDay, f.hooks());
}

// Runs a count that has one placeholder for the company, passed as text. Every query given to it
// must have exactly that one placeholder.
qlonglong Ei13Relay::relayed(const QString& what)
{
    return f.t.db.QueryValue(what, {QString::number(f.t.session.CompanyIndex)}).toLongLong();
}

QString Ei13Relay::outcomeText()
{
    return u"queued "_s + QString::number(relayed(kRuns)) + u' ' + f.t.messages.texts().join(u'|');
}

// Queue, evidence rows and the members' agreement status are checked together, because a run
// stopped between them would leave one of them behind.
void Ei13Relay::check()
{
    EXPECT_EQ(relayed(kRuns), 2) << "each file queued once";
    // Two files with a header and one piece each give 4. Anything beyond that would mean a file
    // queued again or pieces sent twice.
    EXPECT_EQ(relayed(u"SELECT COUNT(*) FROM ravo.agreefiledetail d JOIN ravo.agreefilerun r ON r.inx = d.u_inx "
                      u"WHERE r.cominx = ?"_s),
              4)
        << "with its header and its piece";
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ei13"_s), 2);
    for (qlonglong m : {1, 2})
        EXPECT_EQ(f.agree(m), u"2"_s) << m;
}

// Two members with three items in all: 30000 + 20000 for the first and 30000 for the second, so
// one full posting is 80000. Both start with nothing owed.
MonthSales::MonthSales(const QStringList& peerArgs)
{
    peer = test::Peer::startHttpFor(f.t, peerArgs);
    const QList<std::pair<qlonglong, QList<std::pair<QString, qint64>>>> members{
        {1, {{u"회비"_s, 30000}, {u"교재"_s, 20000}}}, {2, {{u"회비"_s, 30000}}}};
    for (const auto& [inx, items] : members) {
        f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                              + u".member_user (member_inx, username, payday, pay_monthdefault, account_divide, "
                                u"pay_agreement, pay_prossagreement, pay_nonpayment, start_date, `remove`, "
                                u"settle_accounts) VALUES (?, ?, 10, 30000, '1', 0, 0, 0, '2026-01', '1', '1')"_s,
                          {inx, QString(u"회원"_s + QString::number(inx))});
        for (const auto& [name, amount] : items)
            f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                                  + u".user_item (ui_perinx, ui_name, ui_stan, ui_cnt, ui_payment) "
                                    u"VALUES (?, ?, '월', 1, ?)"_s,
                              {inx, name, amount});
    }
}

// Posts sales for December 2026. The month also appears in the memo text by which check() finds
// its postings.
void MonthSales::run()
{
    f.t.messages.clear();
    result = kftcfiles::RaiseMonthSales(f.t.db, {QDate(2026, 12, 17), QDate(2026, 12, 1), 20, u"N"_s});
}

QString MonthSales::outcomeText()
{
    return (result.outcome == kftcfiles::MonthSalesOutcome::Posted    ? u"posted"_s
            : result.outcome == kftcfiles::MonthSalesOutcome::Unknown ? u"held"_s
                                                                      : u"not posted"_s)
           + u", script calls "_s + QString::number(peer->requests().size());
}

// First tests what holds for every ending: one call per run key, no item posted twice, and
// balances that match the postings. Then it separates a posted month from a held one.
void MonthSales::check()
{
    EXPECT_LE(callsForOneRun(*peer, u"updatevlx30.php"_s), 1) << "a run is never posted twice";
    const QString sales = u"@C.pay_pross WHERE memo = '26년 12월 일괄매출'"_s;
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM (SELECT userlink_inx, item_name FROM "_s + sales
                      + u" GROUP BY userlink_inx, item_name HAVING COUNT(*) > 1) twice"_s),
              0);
    const qlonglong posted = f.count(u"SELECT IFNULL(SUM(input_pay), 0) FROM "_s + sales);
    // The amount owed must equal the amount posted, even if both are 0. Postings saved without the
    // balances, or the reverse, fail here.
    EXPECT_EQ(f.count(u"SELECT IFNULL(SUM(pay_nonpayment), 0) FROM @C.member_user"_s), posted);
    if (result.outcome != kftcfiles::MonthSalesOutcome::Posted) {
        // A posting recorded and never answered (the client died during it) holds the month for support.
        EXPECT_EQ(result.outcome, kftcfiles::MonthSalesOutcome::Unknown);
        // All or nothing: 50000, with just the first member posted, isn't accepted.
        EXPECT_TRUE(posted == 0 || posted == 80000) << posted;
        EXPECT_EQ(f.t.messages.lastText(), shared::unknownOutcomeText(kftcfiles::kSalesPostingWork));
        return;
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM "_s + sales), 3) << "every item posted once";
    EXPECT_EQ(posted, 80000);
}

// Sets up a local centre that knows one account, a member with that same account, and the form a
// user would fill in. centreArgs shape how the centre answers, and silenceMs is handed to the
// module that talks to it.
KftcAddService::KftcAddService(const QStringList& centreArgs, int silenceMs)
{
    test::setUpAddServiceSession(t);
    t.session.AgreementFilesEnabled = false;
    // The central code list is shared by every test program of the run: added once, never removed.
    t.db.ExecuteSql(u"INSERT INTO dornsystem.addservice_code (rescode, restext) SELECT '0000', '정상처리' FROM DUAL"
                    u" WHERE NOT EXISTS (SELECT 1 FROM dornsystem.addservice_code WHERE rescode = '0000')"_s);
    const QString scenario = test::peerInputFile(u"addservice-scenario.json"_s);
    // Written before the centre starts, since the centre gets just the file's path. Bank, account
    // and holder must agree with the member and the form below.
    test::writeFile(scenario, R"({"institutions": [{"code": "9900000001", "password": ")"
                                  + test::kTestOrgPassword.toUtf8() + R"(", "partner": "DORN000001"}],
      "accounts": [{"bank": "004", "account": "12345678", "holder": "홍길동"}]})");
    centre = test::Peer::startKftcCentre(QStringList{u"--scenario"_s, scenario} + centreArgs);
    // If the centre didn't start, the module gets an empty address and the constructor still
    // finishes; check() then reports the missing centre.
    module = std::make_unique<transfer::KftcLinkModule>(centre ? centre->baseUrl() : QString(), silenceMs);
    // The member starts with the values 1, 0 and 1, which is the state that check() expects again
    // if the request is held.
    t.db.ExecuteSql(u"INSERT INTO "_s + t.session.clientDatabase()
                    + u".member_user (member_inx, username, bank_code, account_no, `remove`, cms_status,"
                      u" cms_agree_status, settle_accounts, account_jumin) VALUES (7, '김고객', '0040000',"
                      u" '12345678', '1', '0', '1', '1', '800101')"_s);
    form.requestPosition = 2;
    form.requestText = u"신규신청(출금이체신청등록)"_s;
    form.bankText = u"국민"_s;
    form.bankCode = u"4"_s;
    form.account = u"12345678"_s;
    form.socialNo = u"800101"_s;
    form.payerNo = u"7"_s;
    form.name = u"김고객"_s;
    form.removeText = u"정상"_s;
    form.cmsStatusText = u"신규"_s;
    form.removeCode = u"1"_s;
    form.cmsStatusCode = u"0"_s;
    form.agreeCode = u"1"_s;
    form.extKey = u"EXT-7"_s;
}

void KftcAddService::run()
{
    t.messages.clear();
    // As on the screen: the member's state as the list shows it now, its code and its text
    // (a program started again after a kill lists its members afresh).
    form.cmsStatusCode = member().value(1);
    form.cmsStatusText = form.cmsStatusCode == u"0"_s ? u"신규"_s : u"신규신청완료"_s;
    transfer::KftcSession session(t.ctx, *module, [](int) {});
    // Leaves run() if the session can't be opened, so no request is made on a closed session.
    ASSERT_TRUE(session.open());
    transfer::requestAddService(session, form);
}

// Reads the three status fields in a fixed order, on which run() and check() both rely. There is
// no condition because the constructor adds just one member.
QStringList KftcAddService::member()
{
    core::Recordset m;
    t.db.OpenRecordset(u"SELECT `remove`, cms_status, cms_agree_status FROM "_s + t.session.clientDatabase()
                           + u".member_user"_s,
                       {}, m);
    return {m.text(0), m.text(1), m.text(2)};
}

QString KftcAddService::outcomeText()
{
    return u"member "_s + member().join(u'/') + u", requests "_s
           + t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + t.session.clientDatabase() + u".kftc_addserv"_s).toString()
           + u' ' + t.messages.lastText();
}

// Asks the centre itself what it received, so the count doesn't depend on what the client managed
// to record. A failed request or unreadable answer gives 0, because Qt's JSON calls return empty
// values; the finished case expects exactly 1 and so fails then.
int KftcAddService::centreRegistrations() const
{
    const auto r = platform::NetClient::httpGet((centre->baseUrl() + u"/control/state"_s).toUtf8(), "t", 5000);
    int n = 0;
    for (const QJsonValue& request : QJsonDocument::fromJson(r.body).object().value(u"requests"_s).toArray())
        n += request.toObject().value(u"kind"_s).toInt() == transfer::kAddServiceRegister ? 1 : 0;
    return n;
}

// Compares three sources: the requests the centre got, the answers recorded and the member's
// state. A finished request moves the member from 1, 0, 1 to 1, 3, 3 with one of each.
void KftcAddService::check()
{
    ASSERT_TRUE(centre);
    const int asked = centreRegistrations();
    EXPECT_LE(asked, 1) << "the registration is asked of the centre once";
    const qlonglong answered = t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + t.session.clientDatabase()
                                               + u".kftc_addserv WHERE kas_responsecode = '0000'"_s)
                                   .toLongLong();
    // run() keeps no result, so a held request is recognised by the start of the last message. The
    // centre may have been asked once or not at all in this case.
    if (t.messages.lastText().startsWith(kHeld)) {
        // A request the centre may have taken, its answer never recorded, holds the member for support: nothing
        // moves.
        EXPECT_EQ(member(), (QStringList{u"1"_s, u"0"_s, u"1"_s})) << "held, the member stays as it was";
        EXPECT_EQ(answered, 0);
        return;
    }
    EXPECT_EQ(member(), (QStringList{u"1"_s, u"3"_s, u"3"_s})) << "registered, and known registered";
    EXPECT_EQ(answered, 1) << "one answer recorded";
    EXPECT_EQ(asked, 1);
}

// Prepares member 11 with a monthly amount of 5000 and one old item, and a file that changes both.
BulkFileApply::BulkFileApply(const QStringList& peerArgs)
{
    peer = test::Peer::startHttpFor(t, peerArgs);
    clientDb = u"kelt_"_s + t.createClientDatabase();
    // A login of its own: the next sign-in drops the staging a killed run left.
    t.session.LoginId = u"bulkfile"_s;
    t.session.TransferMode = u"1"_s;
    t.session.CompanyName = u"벨토시험"_s;
    t.session.CashReceiptUse = u"0"_s;
    t.session.VirtualAccountUse = false;
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                    + u".member_user (member_inx, ext_key, username, `remove`, branch_inx, account_divide, "
                      u"pay_agreement, pay_prossagreement, pay_monthdefault) "
                      u"VALUES (11, 'K1', '기존', '1', 0, '1', 600, 100, 5000)"_s);
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                    + u".user_item (ui_perinx, ui_name, ui_cnt, ui_pay, ui_payment) "
                      u"VALUES (11, '옛품목', 1, 5000, 5000)"_s);
    path = QDir(test::tempFolder()).filePath(u"change.vlx"_s);
    // One record for member 11 with a new item, quantity 1 and amounts of 9. The count in the
    // header lines has to match the single record, and the 9 is the amount that check() looks for.
    test::writeFile(path,
                    bulkmembers::encodeVlxLines({bulkmembers::vlxHeader(bulkmembers::VlxKind::Change), u"recCount=1"_s,
                                                 u"expKey=1"_s, u"11[S]품목[S]월[S]1[S]9[S]9"_s}));
}

void BulkFileApply::run()
{
    // As the screen does it: the file read (and staged) again, then applied.
    t.messages.clear();
    // Starts from an empty state, so nothing that an earlier run put into it can reach this one.
    state = bulkmembers::BulkFileState{};
    state.path = path;
    const core::Clock& clock = t.ctx.clock();
    // Holds the clock by reference, which is fine because the call object isn't used after this
    // method ends.
    const bulkmembers::ServerCall call = [&clock](const QString& url) { return shared::HttpGetText(clock, url); };
    const bulkmembers::BulkFileSession session = bulkmembers::BulkFileSession::of(t.session);
    const bulkmembers::BulkReading reading = bulkmembers::ReadBulkFile(t.db, session, state, false, t.install.webBase,
                                                                       call, [](qint64, qint64, const QString&) {});
    // A file that can't be loaded ends the method here, so applied and message keep the values
    // they had before.
    ASSERT_EQ(reading.status, bulkmembers::BulkReading::Status::Loaded);
    const bulkmembers::BulkApply apply =
        bulkmembers::ApplyBulkFile(t.db, session, state, reading.grid.rows, t.install.webBase, call);
    applied = apply.result;
    message = apply.message;
}

QString BulkFileApply::outcomeText()
{
    return (applied == bulkmembers::BulkApply::Result::Applied ? u"applied"_s
            : applied == bulkmembers::BulkApply::Result::Held  ? u"held"_s
                                                               : u"not applied"_s)
           + u", script calls "_s + QString::number(calls());
}

// Counts by script name over all runs, so check() has to set the number against the answers logged
// and the calls still open.
qsizetype BulkFileApply::calls() const
{
    return peer->requests().filter(u"updatevlx2.php"_s).size();
}

// The item count is tested first since it holds for every ending: the old item or the new one, but
// not both. After that, the calls are balanced against what was recorded of them.
void BulkFileApply::check()
{
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + clientDb + u".user_item"_s), 1) << "the member's one item, once";
    // Every call of the script is answered in the log, or still recorded as
    // held; a run killed after it recorded the answer was done, and the
    // file read again is a change of its own.
    const qlonglong done = count(u"SELECT COUNT(*) FROM "_s + clientDb
                                 + u".pross_log WHERE prosnum = 3 AND prostxt = '1 건 일괄 변경 '"_s);
    const qlonglong open =
        count(u"SELECT COUNT(*) FROM "_s + clientDb + u".script_call WHERE script = 'updatevlx2.php'"_s);
    EXPECT_GE(calls(), done);
    // Each call is either answered in the log or still open, which bounds the count from both
    // sides. Two finished runs give done 2, open 0 and so exactly 2 calls; a run killed during its
    // call gives done 0, open 1 and so 0 or 1.
    EXPECT_LE(calls(), done + open) << "the change script is never called again for rows whose call is unsettled";
    EXPECT_LE(open, 1);
    const qlonglong amount = count(u"SELECT pay_monthdefault FROM "_s + clientDb + u".member_user"_s);
    if (applied == bulkmembers::BulkApply::Result::Applied) {
        EXPECT_EQ(amount, 9);
        EXPECT_EQ(open, 0);
        return;
    }
    // Only a call whose answer was never recorded holds the file, told and never sent again.
    EXPECT_EQ(applied, bulkmembers::BulkApply::Result::Held);
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(message.startsWith(u"서버의 응답이 없어 일괄 변경 작업의 결과를 확인할 수 없습니다."_s))
        << message.toStdString();
    // One call more than the answers logged means that the script was reached, so the amount is 9.
    // With no call and no answer the request was recorded but never arrived, and the amount is
    // still 5000.
    EXPECT_EQ(amount, calls() > done ? 9 : 5000);
}

} // namespace velto::e2e
