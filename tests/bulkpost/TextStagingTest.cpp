#include "bulkpost/TextStaging.h"

#include "platform/Cp949.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "shared/ScriptCalls.h"
#include "shared/WorkTables.h"
#include "support/NumberValues.h"
#include "support/Peers.h"
#include "support/TestDatabase.h"
#include "bulkpost/TextBatchScripts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkpost;

namespace {

class TextStagingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        client = u"kelt_"_s + t.createClientDatabase();
        ASSERT_TRUE(shared::EnsureWorkTable(t.db, shared::WorkTableKind::TextImport).ok());
        t.runScript(u"INSERT INTO "_s + client
                    + u".member_user (member_inx, ext_key, `remove`, pay_nonpayment) VALUES"
                      u" (105, 'K1', '1', 0), (106, 'K1', '4', 0), (107, 'k1', '3', 1000), (108, '', '1', 0);"_s);
    }

    TextPosting posting(const char* stat, const QString& key, int64_t amount, int line)
    {
        TextPosting p;
        p.lineNumber = line;
        p.stat = QLatin1StringView(stat);
        p.key = key;
        p.amount = amount;
        p.quantity = 1;
        p.signDate = u"26-05-20"_s;
        p.name = u"회비"_s;
        return p;
    }
    // member, ext key, error of the run's rows in file order
    QStringList rows(const QString& file, const QString& stamp)
    {
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT bcm_member_inx, bcm_ext_key, bcm_error, bcm_stat, bcm_memo FROM "_s + client
                               + u".txtadd WHERE bcm_filename = ? AND bcm_regdate = ? ORDER BY bcmkey"_s,
                           {file, stamp.toLongLong()}, rs);
        QStringList out;
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const auto r = rs.row(i);
            out.append(QString::number(r[0].toLongLong()) + u"|"_s + r[1].toString() + u"|"_s + r[2].toString() + u"|"_s
                       + r[3].toString());
        }
        return out;
    }
    qlonglong count(const QString& where)
    {
        return t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + client + u".txtadd WHERE "_s + where).toLongLong();
    }

    test::TestDatabase t;
    QString client;
};

} // namespace

TEST_F(TextStagingTest, RunsAreValidatedAgainstTheMembersByEitherKey)
{
    // payer number: deleted and unknown members, negative sales but not collections
    const TextRunCounts byNumber =
        StageTextRun(t.db,
                     {posting("3", u"105"_s, 500, 1), posting("3", u"106"_s, -5, 2), posting("4", u"999"_s, 500, 3),
                      posting("3", u"105"_s, -100, 4), posting("4", u"107"_s, -100, 5)},
                     u"a"_s, u"1700000000"_s, TextKeyKind::PayerNumber);
    EXPECT_EQ(byNumber.rows, 5);
    EXPECT_EQ(byNumber.errors, 3);
    EXPECT_EQ(rows(u"a"_s, u"1700000000"_s),
              (QStringList{u"105|||3"_s, u"106||미등록 납부자번호,-매출액 불가|3"_s, u"999||미등록 납부자번호|4"_s,
                           u"105||-매출액 불가|3"_s, u"107|||4"_s}));

    // external key: one row per member holding it (the server's comparison, deleted ones left out),
    // one row of member 0 for a key nobody holds or an empty one, in file order
    const TextRunCounts byKey = StageTextRun(
        t.db, {posting("3", u"K1"_s, 500, 1), posting("4", u"NONE"_s, 500, 2), posting("3", QString(), 10, 3)}, u"b"_s,
        u"1700000000"_s, TextKeyKind::ExternalKey);
    EXPECT_EQ(byKey.rows, 4);
    EXPECT_EQ(byKey.errors, 2);
    EXPECT_EQ(
        rows(u"b"_s, u"1700000000"_s),
        (QStringList{u"105|K1||3"_s, u"107|K1||3"_s, u"0|NONE|미등록 외부참조키|4"_s, u"0||미등록 외부참조키|3"_s}));
    // the two files share the stamp: neither may be applied
    EXPECT_TRUE(StampShared(t.db, u"a"_s, u"1700000000"_s));
    DeletePendingRows(t.db, u"b"_s, u"1700000000"_s);
    EXPECT_FALSE(StampShared(t.db, u"a"_s, u"1700000000"_s));
}

TEST_F(TextStagingTest, PendingRowsGoByFileNameAndOwnStampOnly)
{
    (void)StageTextRun(t.db, {posting("3", u"105"_s, 500, 1)}, u"a"_s, u"100"_s, TextKeyKind::PayerNumber);
    (void)StageTextRun(t.db, {posting("3", u"105"_s, 500, 1)}, u"a"_s, u"200"_s, TextKeyKind::PayerNumber);
    (void)StageTextRun(t.db, {posting("3", u"105"_s, 500, 1)}, u"b"_s, u"100"_s, TextKeyKind::PayerNumber);
    t.runScript(u"UPDATE "_s + client + u".txtadd SET bcm_stat = '1' WHERE bcm_filename = 'b';"_s);

    EXPECT_TRUE(CheckTextFileName(t.db, u"a"_s).pendingOnly());
    EXPECT_FALSE(CheckTextFileName(t.db, u"b"_s).pendingOnly());
    EXPECT_TRUE(CheckTextFileName(t.db, u"c"_s).free());

    DeletePendingRows(t.db, u"a"_s, u"200"_s);
    DeletePendingRows(t.db, u"b"_s, u"100"_s); // applied rows stay
    EXPECT_EQ(count(u"bcm_filename = 'a' AND bcm_regdate = 100"_s), 1);
    EXPECT_EQ(count(u"bcm_filename = 'a' AND bcm_regdate = 200"_s), 0);
    EXPECT_EQ(count(u"bcm_filename = 'b'"_s), 1);
    DeleteAllPendingRows(t.db, u"a"_s);
    EXPECT_EQ(count(u"bcm_filename = 'a'"_s), 0);
    EXPECT_EQ(count(u"bcm_filename = 'b'"_s), 1);
}

TEST_F(TextStagingTest, ApplyAndCancelAreJudgedByTheTrimmedAnswerAndLogged)
{
    struct Case
    {
        TextBatchAction action;
        QString answer; // "" with unreachable: no server
        bool unreachable;
        TextBatchResult result;
        QString log;
    };
    const QString tail = u"1700000000)/파일명:[a]"_s;
    const Case cases[] = {
        {TextBatchAction::Apply, u"처리완료"_s, false, TextBatchResult::Done,
         u"TEXT일괄 매출/수금 정상 처리 (&runfilecode:"_s + tail},
        {TextBatchAction::Apply, u"  처리완료  "_s, false, TextBatchResult::Done,
         u"TEXT일괄 매출/수금 정상 처리 (&runfilecode:"_s + tail},
        {TextBatchAction::Apply, u"처리완료\n"_s, false, TextBatchResult::Failed,
         u"TEXT일괄 매출/수금 처리 오류 (&runfilecode:"_s + tail + u"/rtn:[처리완료\n]"_s},
        {TextBatchAction::Apply, u"처리완료했음"_s, false, TextBatchResult::Failed,
         u"TEXT일괄 매출/수금 처리 오류 (&runfilecode:"_s + tail + u"/rtn:[처리완료했음]"_s},
        {TextBatchAction::Apply, u"status500"_s, false, TextBatchResult::Unknown,
         u"TEXT일괄 매출/수금 확인 필요 : 서버 처리 결과 미확인 (&runfilecode:"_s + tail},
        {TextBatchAction::Cancel,
         {},
         false,
         TextBatchResult::Unknown,
         u"TEXT일괄 매출/수금 취소 확인 필요 : 서버 처리 결과 미확인 (&runfilecode:1700000000/파일명:[a])"_s},
        {TextBatchAction::Apply,
         {},
         true,
         TextBatchResult::Failed,
         u"TEXT일괄 매출/수금 처리 오류 (&runfilecode:"_s + tail + u"/rtn:[]"_s},
        {TextBatchAction::Cancel, u"처리완료"_s, false, TextBatchResult::Done,
         u"TEXT일괄 매출/수금 취소 정상 처리 (&runfilecode:1700000000/파일명:[a])"_s},
        {TextBatchAction::Cancel,
         {},
         true,
         TextBatchResult::Failed,
         u"TEXT일괄 매출/수금 취소 처리 오류 (&runfilecode:1700000000/파일명:[a])"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log.toStdString());
        std::unique_ptr<test::Peer> peer;
        if (c.unreachable) {
            t.install.webBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
        } else {
            const QString script = c.action == TextBatchAction::Apply ? u"updatevlx40.php"_s : u"updatevlx41.php"_s;
            peer = test::Peer::startHttp({u"--answer"_s, script + u"="_s + c.answer});
            t.install.webBase = peer->baseUrl();
        }
        const TextBatchOutcome outcome = RunTextBatch(t.db, c.action, u"1700000000"_s, u"a"_s);
        EXPECT_EQ(outcome.result, c.result);
        if (peer) {
            ASSERT_EQ(peer->requests().size(), 1);
            EXPECT_EQ(peer->requests()[0].section(u"&real="_s, 0, 0),
                      (c.action == TextBatchAction::Apply ? u"/dornkelt/cs_load/updatevlx40.php"_s
                                                          : u"/dornkelt/cs_load/updatevlx41.php"_s)
                          + u"?dbname="_s + QString::number(t.session.CompanyIndex) + u"&runfilecode=1700000000"_s);
        }
        EXPECT_EQ(t.db.QueryValue(u"SELECT GROUP_CONCAT(prostxt) FROM "_s + client + u".pross_log WHERE prosnum = 3"_s)
                      .toString(),
                  c.log);
        t.runScript(u"DELETE FROM "_s + client + u".pross_log;\nDELETE FROM "_s + client + u".script_call;"_s);
    }
}

// Each outcome of the apply's and of the cancel's call, then the user's second
// press. A call that reached nobody, or a complete answer other than
// "처리완료", fails as it always did: the import screen's closing deletes the
// pending rows, and the second press (after the file is read again, for an
// apply) is done once. A call that went out without a whole answer coming
// back (none, an error status, an empty answer, an answer dropped after the
// script's work) leaves the outcome unknown: the run's rows stay, its name
// cannot be read again, and the second press calls nothing, so no member is
// posted or taken back twice.
TEST_F(TextStagingTest, EachOutcomeOfTheScriptAndTheSecondPress)
{
    struct Case
    {
        const char* name;
        QStringList peer; // for the script; empty: nothing listens at its address
        bool worked;      // the script did its work before the answer broke off
        TextBatchResult result;
    };
    const auto answer = [](const QString& text) { return QStringList{u"--answer"_s, u"updatevlx4?.php="_s + text}; };
    const Case cases[] = {
        {"not reached", {}, false, TextBatchResult::Failed},
        {"refused", answer(u"오류"_s), false, TextBatchResult::Failed},
        {"no answer", answer(u"silent"_s), false, TextBatchResult::Unknown},
        {"status 500", answer(u"status500"_s), false, TextBatchResult::Unknown},
        {"an empty answer", answer({}), false, TextBatchResult::Unknown},
        {"the work done, the answer dropped", {u"--drop-after"_s, u"3"_s}, true, TextBatchResult::Unknown},
    };
    const auto owed = [&] {
        return t.db.QueryValue(u"SELECT pay_nonpayment FROM "_s + client + u".member_user WHERE member_inx = 105"_s)
            .toLongLong();
    };
    const auto stage = [&](const QString& stamp) {
        (void)StageTextRun(t.db, {posting("3", u"105"_s, 500, 1), posting("4", u"105"_s, 200, 2)}, u"a"_s, stamp,
                           TextKeyKind::PayerNumber);
    };
    shared::ensureScriptCallRecords(t.db);
    for (const TextBatchAction action : {TextBatchAction::Apply, TextBatchAction::Cancel}) {
        const bool apply = action == TextBatchAction::Apply;
        const QString script = apply ? u"updatevlx40.php"_s : u"updatevlx41.php"_s;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(apply ? "apply: " : "cancel: ") + c.name);
            t.runScript(u"DELETE FROM "_s + client + u".txtadd;\nDELETE FROM "_s + client
                        + u".pay_pross;\nDELETE FROM "_s + client + u".script_call;\nDELETE FROM "_s + client
                        + u".pross_log;\nUPDATE "_s + client
                        + u".member_user SET pay_nonpayment = 0 WHERE member_inx = 105;"_s);
            stage(u"300"_s);
            if (!apply) {
                const auto peer = test::Peer::startHttp();
                t.install.webBase = peer->baseUrl();
                ASSERT_EQ(RunTextBatch(t.db, TextBatchAction::Apply, u"300"_s, u"a"_s).result, TextBatchResult::Done);
                ASSERT_EQ(owed(), 300);
            }
            const QStringList args = QStringList(c.peer).replaceInStrings(u"updatevlx4?.php"_s, script);
            const auto peer = test::Peer::startHttp(args);
            t.install.webBase =
                c.peer.isEmpty() ? u"http://127.0.0.1:"_s + QString::number(test::unusedPort()) : peer->baseUrl();
            EXPECT_EQ(RunTextBatch(t.db, action, u"300"_s, u"a"_s).result, c.result);
            const bool known = c.result != TextBatchResult::Unknown;
            // Applied once when the apply did its work or the cancel did not.
            EXPECT_EQ(owed(), c.worked == apply ? 300 : 0);
            EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + client + u".script_call"_s).toLongLong(),
                      known ? 0 : 1);
            // The import screen closes: only a known outcome lets it delete the pending rows.
            DeletePendingRows(t.db, u"a"_s, u"300"_s);
            const qlonglong left = c.worked && !apply ? 0 : 2;
            EXPECT_EQ(count(u"bcm_regdate = 300"_s), known && apply ? 0 : left);
            EXPECT_EQ(CheckTextFileName(t.db, u"a"_s).heldRows, known ? 0 : left);

            const auto second = test::Peer::startHttp();
            t.install.webBase = second->baseUrl();
            if (known && apply)
                stage(u"301"_s); // the file read again
            const QString stamp = known && apply ? u"301"_s : u"300"_s;
            EXPECT_EQ(RunTextBatch(t.db, action, stamp, u"a"_s).result,
                      known ? TextBatchResult::Done : TextBatchResult::Unknown);
            EXPECT_EQ(second->requests().size(), known ? 1 : 0);
            EXPECT_EQ(owed(), (known ? apply : c.worked == apply) ? 300 : 0) << "posted or taken back once";
            EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + client + u".pay_pross"_s).toLongLong(),
                      owed() == 300 ? 2 : 0);
        }
    }
}

TEST_F(TextStagingTest, TheServerPostsAndTakesBackARunAndAnotherFileOnTheStampBlocksTheApply)
{
    (void)StageTextRun(t.db, {posting("3", u"105"_s, 500, 1), posting("4", u"105"_s, 200, 2)}, u"a"_s, u"300"_s,
                       TextKeyKind::PayerNumber);
    (void)StageTextRun(t.db, {posting("3", u"107"_s, 700, 1)}, u"b"_s, u"300"_s, TextKeyKind::PayerNumber);
    const auto peer = test::Peer::startHttp();
    t.install.webBase = peer->baseUrl();
    EXPECT_EQ(RunTextBatch(t.db, TextBatchAction::Apply, u"300"_s, u"a"_s).result, TextBatchResult::StampShared);
    EXPECT_TRUE(peer->requests().isEmpty());

    DeletePendingRows(t.db, u"b"_s, u"300"_s);
    EXPECT_EQ(RunTextBatch(t.db, TextBatchAction::Apply, u"300"_s, u"a"_s).result, TextBatchResult::Done);
    EXPECT_EQ(rows(u"a"_s, u"300"_s), (QStringList{u"105|||1"_s, u"105|||2"_s}));
    EXPECT_EQ(t.db.QueryValue(u"SELECT pay_nonpayment FROM "_s + client + u".member_user WHERE member_inx = 105"_s)
                  .toLongLong(),
              300);
    const TextBatchOutcome cancel = RunTextBatch(t.db, TextBatchAction::Cancel, u"300"_s, u"a"_s);
    EXPECT_EQ(cancel.result, TextBatchResult::Done) << cancel.answer.toStdString();
    EXPECT_EQ(count(u"1"_s), 0);
    EXPECT_EQ(t.db.QueryValue(u"SELECT pay_nonpayment FROM "_s + client + u".member_user WHERE member_inx = 105"_s)
                  .toLongLong(),
              0);
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + client + u".pay_pross"_s).toLongLong(), 0);
}

// The number walk through the numeric fields of a text file line (the payer
// number, the external key, the price and the quantity): each value is read
// and staged, the staged row holding exactly the key, the quantity and price
// times quantity the line says (a fraction by its whole part), or the read is
// refused with a message naming the field. A staged row the members do not
// know is marked with the field. Never a program end.
TEST_F(TextStagingTest, NumberWalkOfTheFileFields)
{
    struct Field
    {
        int field;
        TextKeyKind kind;
        QString name;
    };
    const Field fields[] = {
        {1, TextKeyKind::PayerNumber, u"납부자번호"_s},
        {1, TextKeyKind::ExternalKey, u"외부참조키"_s},
        {2, TextKeyKind::PayerNumber, u"단가"_s},
        {6, TextKeyKind::PayerNumber, u"수량"_s},
    };
    // The whole part of a plain number.
    const auto whole = [](const QString& text) { return static_cast<qlonglong>(std::floor(text.toDouble())); };
    int staged = 0;
    int refused = 0;
    int line = 0;
    for (const Field& f : fields) {
        for (const test::NumberValue& v : test::numberValues()) {
            SCOPED_TRACE(f.name.toStdString() + " " + v.name);
            QStringList values{u"매출"_s, u"105"_s, u"500"_s, u"24-01-01"_s, u"품목"_s, QString(), u"2"_s};
            if (f.kind == TextKeyKind::ExternalKey)
                values[1] = u"K1"_s;
            values[f.field] = v.text;
            const TextPostingRead read =
                ReadTextPostingFile(platform::Cp949::encode(values.join(u',')), u"회비"_s, f.kind);
            if (!read.ok()) {
                ++refused;
                // A separator inside a field makes a line of other fields: the line is shown.
                if (v.text.contains(u',')) {
                    EXPECT_TRUE(read.refusal == TextRefusal::Format && read.message().contains(values.join(u',')))
                        << read.message().toStdString();
                } else {
                    EXPECT_TRUE(read.message().contains(f.name)) << read.message().toStdString();
                }
                continue;
            }
            const QString file = u"walk"_s + QString::number(++line);
            const TextRunCounts counts = StageTextRun(t.db, read.postings, file, u"1700000000"_s, f.kind);
            ASSERT_EQ(counts.rows, 1);
            core::Recordset rs;
            t.db.OpenRecordset(u"SELECT bcm_member_inx, bcm_ext_key, bcm_pay, bcm_cnt, bcm_error FROM "_s + client
                                   + u".txtadd WHERE bcm_filename = ?"_s,
                               {file}, rs);
            ASSERT_EQ(rs.RecordCount(), 1);
            const auto row = rs.row(0);
            if (f.kind == TextKeyKind::PayerNumber)
                EXPECT_EQ(row[0].toString(), values[1]);
            else
                EXPECT_EQ(row[1].toString(), values[1]);
            EXPECT_EQ(row[3].toLongLong(), whole(values[6]));
            EXPECT_EQ(row[2].toLongLong(), whole(values[2]) * whole(values[6]));
            const QString error = row[4].toString();
            if (error.isEmpty()) {
                ++staged;
                continue;
            }
            ++refused;
            EXPECT_TRUE(error.contains(f.name) || error.contains(u"매출액"_s)) << error.toStdString();
        }
    }
    std::fprintf(stderr, "text import number walk: %d staged, %d refused\n", staged, refused);
}
