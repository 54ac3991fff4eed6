#include "kftcfiles/eb13/Eb14Apply.h"

#include "core/Recordset.h"
#include "shared/WorkTables.h"
#include "support/BulkStatements.h"
#include "support/Files.h"
#include "support/KillableServer.h"
#include "support/Peers.h"
#include "support/TestEnvironment.h"
#include "Eb13Fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::kftcfiles;
using test::Eb13Fixture;

namespace {

const QString kTotalsHead = u"EB14(승인의뢰결과) 파일을 모두 처리 하였습니다.\r\n\r\n처리결과 : 전체파일 "_s;
const QString kInvalid = u"잘못된 승인의뢰(EB14)파일 입니다.(처리불가능)"_s;

using test::joinRecords;

TEST(Eb14Records, ReadingChecksTheFrameAndTakesFailedLinesOnly)
{
    const QByteArray h = Eb13Fixture::header(u"EB141210"_s, u"261210"_s);
    const QByteArray t = Eb13Fixture::trailer();
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QString refusal;
        QList<Eb14Line> failed;
    };
    const QList<Case> cases = {
        {"good",
         joinRecords({h, Eb13Fixture::data(1, u" "_s), Eb13Fixture::data(2, u"N"_s, u"0011"_s), t}),
         {},
         {{2, u"N"_s, u"0011"_s}}},
        {"lower-case n succeeded", joinRecords({h, Eb13Fixture::data(3, u"n"_s), t}), {}, {}},
        {"trailer ends the reading", joinRecords({h, t, Eb13Fixture::data(4, u"N"_s)}), {}, {}},
        {"no header", joinRecords({Eb13Fixture::data(1, u"N"_s), t}), kInvalid, {}},
        {"no trailer", joinRecords({h, Eb13Fixture::data(1, u"N"_s)}), kInvalid, {}},
        {"empty", QByteArray(), kInvalid, {}},
        {"unknown kind", joinRecords({h, QByteArray(120, 'X'), t}), kInvalid, {}},
        {"other name",
         joinRecords({Eb13Fixture::header(u"EB141211"_s, u"261210"_s), t}),
         u"승인의뢰(EB14) 헤더의 파일명이 다른 파일 입니다.(처리불가능)"_s,
         {}},
        {"other day",
         joinRecords({Eb13Fixture::header(u"EB141210"_s, u"251210"_s), t}),
         u"승인의뢰(EB14) 헤더의 일자가 다른 파일 입니다.(처리불가능)"_s,
         {}},
        {"sequence not a number",
         joinRecords({h, QByteArray("R0000A001") + QByteArray(82, ' ') + "N0011" + QByteArray(23, ' '), t}),
         kInvalid,
         {}},
    };
    for (const Case& c : cases) {
        const Eb14Read read = readEb14Records(c.bytes, u"EB141210"_s, u"261210"_s);
        EXPECT_EQ(read.refusal, c.refusal) << c.what;
        EXPECT_EQ(read.failed, c.failed) << c.what;
    }
}

TEST(Eb14Records, TheFixtureIsReadByBytePositions)
{
    const Eb14Read read = readEb14File(test::fixture(u"kftc/EB141210"_s), u"EB141210"_s, u"261210"_s);
    EXPECT_TRUE(read.refusal.isEmpty()) << read.refusal.toStdString();
    EXPECT_EQ(read.failed, (QList<Eb14Line>{{2, u"N"_s, u"0011"_s}}));
}

class Eb14ApplyTest : public ::testing::Test
{
protected:
    void SetUp() override { f.t.install.webBase = u"http://127.0.0.1:1"_s; }

    void startScript(const QStringList& args = {})
    {
        m_peer = test::Peer::startHttp(args);
        ASSERT_TRUE(m_peer);
        f.t.install.webBase = m_peer->baseUrl();
    }

    // An EB13 file of day with count lines, and its EB14 answer whose failed lines are given.
    void prepare(const QString& day, int lines, const QList<int>& failed)
    {
        f.addFile(u"EB13"_s + day, u"0"_s, 5, QDateTime::currentDateTime(), lines);
        QList<QByteArray> records{Eb13Fixture::header(u"EB14"_s + day.right(4), day)};
        QList<QList<QVariant>> rows;
        for (int seq = 1; seq <= lines; ++seq) {
            rows.append({day, seq, seq % 2 ? u"1"_s : u"3"_s, QString::number(seq).rightJustified(10, u'0')});
            records.append(Eb13Fixture::data(seq, failed.contains(seq) ? u"N"_s : u" "_s, u"0011"_s));
        }
        if (!rows.isEmpty())
            f.t.db.ExecuteBatch(u"INSERT INTO "_s + f.client
                                    + u".file_ea13 (reg_date, seq_num, reg_kind, user_no) VALUES "_s,
                                u"(?, ?, ?, ?)"_s, rows);
        records.append(Eb13Fixture::trailer());
        f.writeEb14(u"EB14"_s + day.right(4), records);
    }

    QStringList files() { return QDir(f.eb14Folder()).entryList(QDir::Files, QDir::Name); }

    // No request, line, log line or file left of a case before.
    void clearFiles()
    {
        f.t.runScript(u"DELETE FROM "_s + f.client + u".ea13;\nDELETE FROM "_s + f.client
                      + u".file_ea13;\nDELETE FROM "_s + f.client + u".pross_log;"_s);
        for (const QString& name : files())
            QFile::remove(f.eb14Folder() + u'/' + name);
    }

    test::Eb13Fixture f;
    std::unique_ptr<test::Peer> m_peer;
};

// Blocks of 5,000 lines, each at most one statement per 1,000 lines beyond the first.
TEST_F(Eb14ApplyTest, StagingTakesAStatementPerThousandLinesAtMost)
{
    ASSERT_TRUE(shared::EnsureWorkTable(f.t.db, shared::WorkTableKind::RegisterResult).ok());
    for (const auto& [count, blocks] : {std::pair{10000, 2}, {5000, 1}, {0, 0}, {5001, 2}, {250, 1}}) {
        f.t.runScript(u"TRUNCATE TABLE "_s + f.client + u".file_ea13_run;"_s);
        QList<Eb14Line> lines;
        for (int i = 1; i <= count; ++i)
            lines.append({i, u"N"_s, u"0011"_s});
        const qlonglong before = f.t.statementsSent();
        EXPECT_EQ(stageFailedLines(f.t.db, lines), blocks) << count;
        EXPECT_LE(f.t.statementsSent() - before, std::max<qlonglong>(blocks, test::bulkStatementAllowance(count)))
            << count;
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea13_run"_s), count);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea13_run WHERE result = 'N' AND result_code = '0011'"_s),
                  count);
    }
}

TEST_F(Eb14ApplyTest, FilesAreAppliedFromTheLastNameToTheFirstThroughTheScript)
{
    startScript();
    QList<int> many;
    for (int i = 1; i <= 250; ++i)
        many.append(i * 2);
    prepare(u"261201"_s, 500, many);
    prepare(u"261202"_s, 3, {});
    prepare(u"261203"_s, 4, {2, 3});
    // A waiting EB11 request of member 1, whose registration the first file finishes.
    f.addMember(1, u"김철수"_s, u"1"_s, u"1"_s);
    f.t.runScript(
        u"INSERT INTO "_s + f.client
        + u".file_ea11 (reg_date, reg_kind, user_no, bank_code, result) VALUES ('20261130', '3', '0000000001', "
          u"'0880001', '~신청중인 회원입니다.(처리대기중)');"_s);
    int reloads = 0;
    QList<bool> panel;
    const Eb14Run run = applyWaitingEb14(f.t.db, {{}, [&](bool shown) { panel.append(shown); }, [&] { ++reloads; }});
    EXPECT_EQ(run.succeeded, 3);
    EXPECT_EQ(run.failed, 0);
    EXPECT_EQ(f.t.messages.lastText(), kTotalsHead + u"3 건중 (3 건 성공, 0 건 실패)"_s);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(panel, (QList<bool>{true, false}));
    EXPECT_EQ(f.logLines(),
              (QStringList{u"EB141203 파일처리 완료"_s, u"EB141202 파일처리 완료"_s, u"EB141201 파일처리 완료"_s}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea13 WHERE reg_date = '261201' AND result = 'N'"_s), 250);
    EXPECT_EQ(f.count(u"SELECT false_cnt FROM @C.ea13 WHERE filename = 'EB13261203'"_s), 2);
    EXPECT_EQ(f.count(u"SELECT createok_cnt FROM @C.ea13 WHERE filename = 'EB13261203'"_s), 1);
    EXPECT_EQ(f.prossStat(u"EB13261202"_s), u"1"_s); // a file without a failed line still went to the script
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea11 WHERE result LIKE '%(처리대기중)'"_s), 0);
    // The work tables are gone; the answered files wait for the next folder check.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'dornsystem' AND "
                      u"TABLE_NAME IN (SELECT CONCAT('back_', LPAD(back_inx, 10, '0')) FROM dornsystem.back_table "
                      u"WHERE back_loginid = ?)"_s,
                      {f.t.session.LoginId}),
              0);
    EXPECT_EQ(files().size(), 3);
}

TEST_F(Eb14ApplyTest, AFailureAnswerCountsAsFailedAndKeepsTheRowApplying)
{
    startScript({u"--eb14"_s, u"fail"_s, u"--eb14-text"_s, u"처리완료"_s});
    prepare(u"261205"_s, 2, {1});
    const Eb14Run run = applyWaitingEb14(f.t.db);
    EXPECT_EQ(run.failed, 1);
    EXPECT_EQ(f.logLines(), (QStringList{u"EB141205 파일처리 실패 : 처리완료"_s}));
    EXPECT_EQ(f.prossStat(u"EB13261205"_s), u"9"_s);
    EXPECT_EQ(f.t.messages.lastText(), kTotalsHead + u"1 건중 (0 건 성공, 1 건 실패)"_s);
    EXPECT_EQ(files(), QStringList{u"EB141205"_s});
}

TEST_F(Eb14ApplyTest, AConnectionLostWhileStagingLeavesTheFileToApplyAgain)
{
    startScript();
    prepare(u"261207"_s, 4, {2});
    test::loseConnectionBefore(
        f.t, [this](const QString& sql) { return sql.startsWith(u"INSERT INTO "_s + f.client + u".file_ea13_run"_s); });
    EXPECT_PROGRAM_ENDS(applyWaitingEb14(f.t.db));
    f.t.db.setStatementObserver({});
    EXPECT_EQ(f.prossStat(u"EB13261207"_s), u"0"_s) << "not claimed: the next run takes it";
    EXPECT_TRUE(m_peer->requests().isEmpty());
    f.t.messages.clear();
    EXPECT_EQ(applyWaitingEb14(f.t.db).succeeded, 1);
    EXPECT_EQ(f.prossStat(u"EB13261207"_s), u"1"_s);
}

// A run that dies after its claim: before the script call the next run takes
// the file over and applies it once; after the script applied it, the next run
// writes the completion line once and calls nothing; the other file is applied
// either way.
TEST_F(Eb14ApplyTest, AClaimWhoseRunDiedIsTakenOverOrSettledWithoutBlocking)
{
    struct Case
    {
        const char* what;
        QString diesBefore; // the start of the statement before which the connection goes
    };
    const QList<Case> cases = {
        {"before the script call", u"UPDATE @C.file_apply_step SET step"_s},
        {"after the answer", u"INSERT INTO @C.pross_log"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFiles();
        startScript();
        prepare(u"261210"_s, 3, {1});
        prepare(u"261211"_s, 4, {2});
        const QString dies = QString(c.diesBefore).replace(u"@C"_s, f.client);
        test::loseConnectionBefore(f.t, [dies](const QString& sql) { return sql.startsWith(dies); });
        EXPECT_PROGRAM_ENDS(applyWaitingEb14(f.t.db));
        f.t.db.setStatementObserver({});
        EXPECT_EQ(f.prossStat(u"EB13261210"_s), u"0"_s) << "the later name goes first";

        f.t.messages.clear();
        const Eb14Run again = applyWaitingEb14(f.t.db);
        EXPECT_FALSE(again.stopped);
        EXPECT_EQ(f.prossStat(u"EB13261211"_s), u"1"_s);
        EXPECT_EQ(f.prossStat(u"EB13261210"_s), u"1"_s);
        EXPECT_EQ(m_peer->requests().filter(u"fileday=261211"_s).size(), 1) << "never called twice";
        EXPECT_EQ(m_peer->requests().filter(u"fileday=261210"_s).size(), 1);
        EXPECT_EQ(f.logLines().count(u"EB141211 파일처리 완료"_s), 1);
        EXPECT_EQ(f.logLines().count(u"EB141210 파일처리 완료"_s), 1);
    }
}

// The connection of a run goes while its script works on the staged lines
// (the staging lock with it): no run, on this PC or another, empties the
// staged lines or calls the script for another file until that call is over,
// which the caller's time-out bounds.
TEST_F(Eb14ApplyTest, NoFileIsStagedWhileAnotherFilesCallIsInFlight)
{
    startScript({u"--eb14"_s, u"fail"_s, u"--eb14-text"_s, u"처리중"_s});
    prepare(u"261220"_s, 3, {1, 2});
    test::loseConnectionBefore(f.t, [called = false](const QString& sql) mutable {
        if (called)
            return true;
        called = sql.contains(u".file_apply_step SET step"_s);
        return false;
    });
    EXPECT_PROGRAM_ENDS(applyWaitingEb14(f.t.db));
    f.t.db.setStatementObserver({});
    ASSERT_EQ(m_peer->requests().size(), 1);
    ASSERT_EQ(f.prossStat(u"EB13261220"_s), u"9"_s);

    prepare(u"261221"_s, 2, {1});
    f.t.messages.clear();
    const Eb14Run during = applyWaitingEb14(f.t.db);
    EXPECT_TRUE(during.stopped);
    EXPECT_EQ(f.t.messages.entries().value(0).title, u"[EB13261220] 파일 적용 처리불가"_s);
    EXPECT_EQ(m_peer->requests().size(), 1) << "no script called meanwhile";
    EXPECT_EQ(f.prossStat(u"EB13261221"_s), u"0"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea13_run"_s), 2) << "the staged lines stay for the script";

    // The call was made longer ago than the caller waits: it is over, whatever became of it.
    f.t.runScript(u"UPDATE "_s + f.client + u".file_apply_step SET called_at = called_at - 3700"_s);
    f.t.messages.clear();
    const Eb14Run after = applyWaitingEb14(f.t.db);
    EXPECT_FALSE(after.stopped);
    EXPECT_EQ(m_peer->requests().filter(u"fileday=261221"_s).size(), 1);
    EXPECT_EQ(m_peer->requests().filter(u"fileday=261220"_s).size(), 1) << "never called twice";
}

// A client whose claims table is older than the time of a call: the column is
// added, and a call recorded before it holds back no other file.
TEST_F(Eb14ApplyTest, AClaimsTableOfAnOlderClientGetsTheTimeOfTheCall)
{
    startScript();
    f.t.runScript(u"CREATE TABLE "_s + f.client
                  + u".file_apply_step (filename VARCHAR(20) NOT NULL, step CHAR(1) NOT NULL DEFAULT '', "
                    u"holder BIGINT NOT NULL DEFAULT 0, PRIMARY KEY (filename));\nINSERT INTO "_s
                  + f.client + u".file_apply_step VALUES ('EB13261222', 'C', 7);"_s);
    f.addFile(u"EB13261222"_s, u"9"_s, 5, QDateTime::currentDateTime());
    prepare(u"261223"_s, 2, {1});
    const Eb14Run run = applyWaitingEb14(f.t.db);
    EXPECT_EQ(run.succeeded, 1) << f.t.messages.texts().join(u'|').toStdString();
    EXPECT_EQ(f.prossStat(u"EB13261223"_s), u"1"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_apply_step WHERE filename = 'EB13261222' AND called_at = 0"_s), 1);
}

// Every outcome of the script call, then the user's second press against a
// script that works. A call that reached nothing gives the request back: the
// second press applies it once. A call whose answer broke after the request
// went out is held in the step's own words, and no press calls the script
// for that file again: where the script did its work, the next run's check
// writes the completion line; otherwise the file waits for the support desk.
// A complete failure answer is judged as ever.
TEST_F(Eb14ApplyTest, EachOutcomeOfTheCallIsUndoneHeldOrJudged)
{
    const QString script = u"updatevlx8_EBver_upg1.php"_s;
    const QString held = u"[EB13261206] 파일은 서버 적용을 요청한 뒤 결과를 받지 못해 다시 적용하지 않습니다.\r\n\r\n"
                         u"※ 이중 처리를 막기 위해 이 파일은 그대로 두고 다른 파일을 계속 적용합니다.\r\n"
                         u"※ 도른고객센터(1600-0000)로 연락주시기 바랍니다."_s;
    const QString heldLog = u"EB141206 파일처리 확인 필요 : 서버 처리 결과 미확인"_s;
    struct Case
    {
        const char* what;
        QStringList peer; // the first press's script; none: nothing listens
        QString firstLog;
        QString statAfterFirst;
        bool heldFirst;     // the first press shows the held words
        QString statAtEnd;  // after the second press
        int secondCalls;    // calls of the second press
        bool completedOnce; // the completion line, once
    };
    const QString failed = u"EB141206 파일처리 실패 : "_s;
    const QList<Case> cases = {
        {"nothing reached", {}, failed + u"서버 응답 없음"_s, u"0"_s, false, u"1"_s, 1, true},
        {"reset before the first byte", {u"--eb14"_s, u"silent"_s}, heldLog, u"9"_s, true, u"9"_s, 0, false},
        {"error status before the work", {u"--eb14"_s, u"status500"_s}, heldLog, u"9"_s, true, u"9"_s, 0, false},
        {"work done, answer cut short",
         {u"--after-work"_s, script + u"=cut"_s},
         heldLog,
         u"1"_s,
         true,
         u"1"_s,
         0,
         true},
        {"work done, error status",
         {u"--after-work"_s, script + u"=status500"_s},
         heldLog,
         u"1"_s,
         true,
         u"1"_s,
         0,
         true},
        {"work done, connection dropped",
         {u"--after-work"_s, script + u"=silent"_s},
         heldLog,
         u"1"_s,
         true,
         u"1"_s,
         0,
         true},
        {"a complete failure answer",
         {u"--eb14"_s, u"fail"_s},
         failed + u"적용 실패"_s,
         u"9"_s,
         false,
         u"9"_s,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFiles();
        f.t.messages.clear();
        if (c.peer.isEmpty()) {
            m_peer.reset();
            f.t.install.webBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
        } else {
            startScript(c.peer);
        }
        prepare(u"261206"_s, 3, {2});

        const Eb14Run first = applyWaitingEb14(f.t.db);
        EXPECT_EQ(first.failed, 1);
        EXPECT_EQ(first.succeeded, 0);
        EXPECT_EQ(f.logLines(), QStringList{c.firstLog});
        EXPECT_EQ(f.prossStat(u"EB13261206"_s), c.statAfterFirst);
        const QList<test::MessageRecorder::Entry> boxes = f.t.messages.entries();
        ASSERT_EQ(boxes.size(), c.heldFirst ? 2 : 1);
        if (c.heldFirst) {
            EXPECT_EQ(boxes[0].text, held);
            EXPECT_EQ(boxes[0].title, u"[EB13261206] 파일 적용 처리불가"_s);
        }
        EXPECT_EQ(boxes.last().text, kTotalsHead + u"1 건중 (0 건 성공, 1 건 실패)"_s);
        EXPECT_EQ(files(), QStringList{u"EB141206"_s}) << "the file stays in its folder";
        EXPECT_TRUE(QDir(f.eb14Rejected()).entryList(QDir::Files).isEmpty());
        if (m_peer) {
            EXPECT_EQ(m_peer->requests().filter(u"fileday=261206"_s).size(), 1);
        }

        // The second press, against a script that works.
        startScript();
        f.t.messages.clear();
        const Eb14Run second = applyWaitingEb14(f.t.db);
        EXPECT_FALSE(second.stopped);
        EXPECT_EQ(m_peer->requests().filter(u"fileday=261206"_s).size(), c.secondCalls);
        EXPECT_EQ(f.prossStat(u"EB13261206"_s), c.statAtEnd);
        EXPECT_EQ(f.logLines().count(u"EB141206 파일처리 완료"_s), c.completedOnce ? 1 : 0);
        if (c.statAtEnd == u"9") {
            EXPECT_EQ(f.t.messages.entries().value(0).text, held);
            EXPECT_EQ(files(), QStringList{u"EB141206"_s}) << "the file waits for the support desk";
        } else {
            EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea13 WHERE reg_date = '261206' AND result = 'N'"_s), 1);
            EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_apply_step"_s), 0) << "the claim is over";
        }
    }
}

TEST_F(Eb14ApplyTest, InvalidFilesAreRefusedNotSentAndTheRunGoesOn)
{
    startScript({u"--eb14"_s, u"fail"_s, u"--eb14-text"_s, u"호출됨"_s});
    f.addFile(u"EB13261207"_s, u"0"_s, 5, QDateTime::currentDateTime());
    f.writeEb14(u"EB141207"_s, {Eb13Fixture::header(u"EB141207"_s, u"261207"_s), Eb13Fixture::data(1, u"N"_s)});
    f.addFile(u"EB13261208"_s, u"0"_s, 5, QDateTime::currentDateTime());
    f.writeEb14(u"EB141208"_s, {Eb13Fixture::header(u"EB141299"_s, u"261208"_s), Eb13Fixture::trailer()});
    const Eb14Run run = applyWaitingEb14(f.t.db);
    EXPECT_EQ(run.failed, 2);
    const QList<test::MessageRecorder::Entry>& boxes = f.t.messages.entries();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].text, u"승인의뢰(EB14) 헤더의 파일명이 다른 파일 입니다.(처리불가능)"_s);
    EXPECT_TRUE(boxes[0].title.endsWith(u"EB141208] 처리불가"_s));
    EXPECT_EQ(boxes[1].text, kInvalid);
    // Neither reached the script (its answer would be in the log).
    EXPECT_EQ(f.logLines(), (QStringList{u"EB141208 파일처리 실패"_s, u"EB141207 파일처리 실패"_s}));
    // Refused before their claims: nothing staged, the requests stay open.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME = "
                      u"'file_ea13_run'"_s,
                      {f.client}),
              0);
    EXPECT_EQ(f.prossStat(u"EB13261207"_s), u"0"_s);
    EXPECT_EQ(f.prossStat(u"EB13261208"_s), u"0"_s);
    EXPECT_EQ(QDir(f.eb14Rejected()).entryList(QDir::Files, QDir::Name), (QStringList{u"EB141207"_s, u"EB141208"_s}));
}

// A file's name matches its header whatever the case of either; a file that is
// refused is refused before its request is claimed, so the request stays open
// for the right file.
TEST_F(Eb14ApplyTest, NamesMatchInAnyCaseAndARefusedFileLeavesItsRequestOpen)
{
    struct Case
    {
        const char* what;
        QString name;
        QString header;
        QString prossStat;
        int succeeded;
    };
    const Case cases[] = {
        {"a name in lower case", u"eb141212"_s, u"EB141212"_s, u"1"_s, 1},
        {"a header in lower case", u"EB141212"_s, u"eb141212"_s, u"1"_s, 1},
        {"a header naming another file", u"eb141212"_s, u"EB141299"_s, u"0"_s, 0},
    };
    startScript();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.t.runScript(u"DELETE FROM "_s + f.client + u".ea13;\nDELETE FROM "_s + f.client + u".file_ea13;"_s);
        f.t.messages.clear();
        f.addFile(u"EB13261212"_s, u"0"_s, 5, QDateTime::currentDateTime(), 1);
        f.t.runScript(
            u"INSERT INTO "_s + f.client
            + u".file_ea13 (reg_date, seq_num, reg_kind, user_no) VALUES ('261212', 1, '1', '0000000001');"_s);
        f.writeEb14(c.name,
                    {Eb13Fixture::header(c.header, u"261212"_s), Eb13Fixture::data(1, u" "_s), Eb13Fixture::trailer()});
        const Eb14Run run = applyWaitingEb14(f.t.db);
        EXPECT_EQ(run.succeeded, c.succeeded) << f.t.messages.texts().join(u'|').toStdString();
        EXPECT_EQ(f.prossStat(u"EB13261212"_s), c.prossStat);
        for (const QString& name : files())
            QFile::remove(f.eb14Folder() + u'/' + name);
    }
}

TEST_F(Eb14ApplyTest, TheGuardStopsTheRunOnTwoRowsOrAClaimTakenElsewhere)
{
    startScript();
    prepare(u"261209"_s, 1, {});
    f.addFile(u"EB13261209"_s, u"0"_s, 5, QDateTime::currentDateTime()); // a second "0" row
    int reloads = 0;
    const Eb14Run twice = applyWaitingEb14(f.t.db, {{}, {}, [&] { ++reloads; }});
    EXPECT_TRUE(twice.stopped);
    EXPECT_EQ(reloads, 0);
    ASSERT_EQ(f.t.messages.entries().size(), 1);
    EXPECT_EQ(f.t.messages.entries()[0].title, u"[EB13261209] 파일 적용 처리불가"_s);
    EXPECT_TRUE(f.t.messages.lastText().startsWith(u"[EB13261209] 파일이 적용 진행 중이므로 적용작업을 중단합니다."_s));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.ea13 WHERE pross_stat = '0'"_s), 2);

    // Another PC holds the step's lock: the same message, nothing claimed.
    f.t.runScript(u"DELETE FROM "_s + f.client + u".ea13 WHERE inx = (SELECT MAX(inx) FROM (SELECT inx FROM "_s
                  + f.client + u".ea13) x);"_s);
    test::TestDatabase other;
    ASSERT_TRUE(other.connected());
    core::NamedLock held(other.db, core::NamedLock::forTable(f.t.session.ClientNumber, u"file_ea13_run"_s));
    ASSERT_TRUE(held.acquired());
    f.t.messages.clear();
    EXPECT_TRUE(applyWaitingEb14(f.t.db).stopped);
    EXPECT_EQ(f.t.messages.entries().size(), 1);
    EXPECT_EQ(f.prossStat(u"EB13261209"_s), u"0"_s);
}

TEST_F(Eb14ApplyTest, AnEmptyFolderDoesNothing)
{
    const Eb14Run run = applyWaitingEb14(f.t.db);
    EXPECT_EQ(run.waiting, 0);
    EXPECT_TRUE(f.t.messages.entries().isEmpty());
}

} // namespace

namespace {

// A second apply on the same connection, started while the first waits for
// the server's script, finds the staging lock held by this program and is
// refused: it stages nothing, and each file keeps its own results.
TEST_F(Eb14ApplyTest, ASecondApplyDuringTheScriptCallIsRefused)
{
    startScript();
    prepare(u"261202"_s, 3, {});
    prepare(u"261203"_s, 4, {2, 3});
    bool firstDone = false;
    bool startedInside = false;
    std::optional<Eb14Run> second;
    QTimer poll;
    test::duringScriptCall(*m_peer, u"updatevlx8_EBver_upg1.php"_s, poll, [&] {
        startedInside = !firstDone;
        second = applyWaitingEb14(f.t.db);
    });
    const Eb14Run run = applyWaitingEb14(f.t.db);
    firstDone = true;
    ASSERT_TRUE(startedInside);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->succeeded, 0);
    EXPECT_TRUE(second->stopped);
    EXPECT_EQ(run.succeeded, 2);
    EXPECT_EQ(run.failed, 0);
    EXPECT_EQ(f.t.messages.lastText(), kTotalsHead + u"2 건중 (2 건 성공, 0 건 실패)"_s);
    EXPECT_EQ(f.logLines(), (QStringList{u"EB141203 파일처리 완료"_s, u"EB141202 파일처리 완료"_s}));
    EXPECT_EQ(f.count(u"SELECT false_cnt FROM @C.ea13 WHERE filename = 'EB13261203'"_s), 2);
    EXPECT_EQ(f.count(u"SELECT false_cnt FROM @C.ea13 WHERE filename = 'EB13261202'"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea13 WHERE reg_date = '261203' AND result = 'N'"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.file_ea13 WHERE reg_date = '261202' AND result = 'N'"_s), 0);
}

} // namespace
