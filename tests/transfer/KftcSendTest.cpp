/*
 * Runs the send, cancel, list and receive functions against a scripted module and a test database,
 * then checks what they leave behind: the row's send_stat, the module calls, the message boxes and
 * the files on disk. The send tests write a work file, set a row to a starting state, open the
 * session and clear the recorded calls before acting, so what is recorded afterwards belongs to
 * the action. The module knows a file by month and day, as in EB131217, while the row's filename
 * also carries the year, as in EB13261217; several tests depend on that mapping.
 */
#include "transfer/KftcSend.h"

#include "platform/Paths.h"
#include "shared/WorkFolders.h"
#include "support/ScriptedKftcModule.h"
#include "support/TestDatabase.h"
#include "transfer/KftcBookkeeping.h"
#include "transfer/KftcReceive.h"
#include "transfer/KftcSession.h"
#include "transfer/KftcWorkLists.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace velto::transfer {
namespace {

const QByteArray kOrg = "9912345678";

QByteArray pad(const QByteArray& b, int n)
{
    // The last argument cuts longer input, so the result is exactly n bytes and a record cannot
    // shift the ones after it.
    return b.leftJustified(n, ' ', true);
}

QByteArray zero(qint64 v, int n)
{
    // rightJustified does not cut here: a value of more than n digits would widen its field and
    // move the fields behind it. Pass no negative value, since the zeros would go before the sign.
    return QByteArray::number(v).rightJustified(n, '0');
}

// An EB13 of one new registration and one cancellation, dated 20yymmdd.
QByteArray eb13File(const QByteArray& yymmdd, int newCount = 1)
{
    // The header and trailer name the file by month and day: "261217" gives "1217".
    const QByteArray mmdd = yymmdd.mid(2);
    QByteArray out = pad("H00000000" + kOrg + "EB13" + mmdd + yymmdd, 120);
    out += pad("R00000001" + kOrg + yymmdd + (newCount ? "1" : "3"), 120);
    out += pad("R00000002" + kOrg + yymmdd + "3", 120);
    // The trailer has to agree with the two records above: newCount 1 gives the counts 2, 1, 0, 1,
    // 0 and newCount 0 gives 2, 0, 0, 2, 0. The first record treats newCount as yes or no, so pass
    // just 0 or 1.
    out += pad("T99999999" + kOrg + "EB13" + mmdd + zero(2, 8) + zero(newCount, 8) + zero(0, 8) + zero(2 - newCount, 8)
                   + zero(0, 8),
               120);
    return out;
}

class KftcSendTest : public ::testing::Test
{
protected:
    KftcSendTest()
    {
        m_client = m_t.createClientDatabase();
        core::SessionState& s = m_t.session;
        s.OrgCode = QString::fromLatin1(kOrg);
        s.LoginId = u"kimcms"_s;
        // The backup folder lies below the test's own folder, so archived files stay inside it.
        s.BackupFolder = platform::joinPath(m_t.folder, u"backup"_s);
    }

    void writeWork(const QString& kind, const QString& name, const QByteArray& bytes)
    {
        const QString folder = shared::KftcWorkFolder(m_t.ctx, kind);
        QDir().mkpath(folder);
        QFile f(platform::joinPath(folder, name));
        // A failed ASSERT leaves this helper only; the calling test runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    int sendStat(const QString& table, const QString& name)
    {
        // The table name is joined into the text because a placeholder binds values, not
        // identifiers. The name given here is the row's form with the year.
        return m_t.db
            .QueryValue(u"SELECT send_stat FROM kelt_"_s + m_client + u'.' + table + u" WHERE filename = ?"_s, {name})
            .toInt();
    }

    void addRow(const QString& table, const QString& name, int stat)
    {
        m_t.db.ExecuteSql(u"INSERT INTO kelt_"_s + m_client + u'.' + table + u" (filename, send_stat) VALUES (?, ?)"_s,
                          {name, stat});
    }

    // The EB13 file of the 17th and its row alone, at stat; the session of a
    // module whose calls and boxes start from nothing.
    void startAt(int stat, KftcSession& session, test::ScriptedKftcModule& module)
    {
        // Removing the earlier rows lets each case of a loop insert the same filename again at its
        // own state.
        m_t.db.ExecuteSql(u"DELETE FROM kelt_"_s + m_client + u".ea13"_s);
        addRow(u"ea13"_s, u"EB13261217"_s, stat);
        ASSERT_TRUE(session.open());
        // Drops the init call recorded by open(), so the first recorded call is the one the test
        // triggers. Answers scripted before this point remain in place.
        module.calls.clear();
        m_t.messages.clear();
    }

    test::TestDatabase m_t;
    QString m_client;
    test::ScriptedKftcModule m_module;
};

WorkFileRow eb13Row(const QString& name, const QString& newCount)
{
    // newCount is the second cell, the number of new registrations. It can differ from the file on
    // disk, which lets a test change the row alone.
    return WorkFileRow{name, u"2026-12-17"_s, {u"2"_s, newCount, u"0"_s, u"1"_s, u"0"_s}};
}

transfer::KftcAnswer result(const QString& flag, const QString& message = {})
{
    transfer::KftcAnswer a;
    // The second output is one record of 13 fields joined by "|": flag is at index 10, message at
    // 11 and the time at 12. A message containing "|" would shift what follows it.
    a.out = {u"0"_s, u"970000|EB131217|EB13|처리중|2|0|2|0|0|0|"_s + flag + u'|' + message + u"|20261217093000"_s};
    return a;
}

TEST_F(KftcSendTest, SendStatesByTheModulesAnswers)
{
    struct Case
    {
        const char* what;
        int start;
        std::function<void(test::ScriptedKftcModule&)> script;
        int end;
        QStringList titles; // the boxes shown, by title
        QString lastText;   // a part of the last box
    };
    // State 5 means sent. Code 8 from the send leads to 5 only with a text saying the file was
    // already sent; with another text the row stays at 0. Code 8 from the result query leads to 5
    // as well, but code 3 leaves 0. A row starting at 4 is still sent, yet its state is not
    // touched.
    const QList<Case> cases{
        {"accepted, no error flag",
         0,
         [](auto& m) { m.script(u"CP_GetResultSendFile"_s, result(u"N"_s)); },
         5,
         {u"파일송신 결과확인"_s},
         u"송신결과 : 처리중"_s},
        {"accepted, flagged Y",
         0,
         [](auto& m) { m.script(u"CP_GetResultSendFile"_s, result(u"Y"_s, u"트레일러 건수 불일치"_s)); },
         0,
         {u"파일송신 결과확인"_s},
         u"에러메시지 : 트레일러 건수 불일치"_s},
        {"already sent",
         0,
         [](auto& m) { m.fail(u"CP_SendCMSFile"_s, 8, u"파일이 이미 송신되었습니다."_s); },
         5,
         {u"확인"_s},
         u"에러코드 : 8"_s},
        {"already sent to the institution",
         0,
         [](auto& m) { m.fail(u"CP_SendCMSFile"_s, 8, u"파일이 이미 기관송신 되었습니다."_s); },
         5,
         {u"확인"_s},
         {}},
        {"8 with another text",
         0,
         [](auto& m) { m.fail(u"CP_SendCMSFile"_s, 8, u"기타 오류"_s); },
         0,
         {u"확인"_s},
         u"기타 오류"_s},
        {"result query answers 8",
         0,
         [](auto& m) { m.fail(u"CP_GetResultSendFile"_s, 8, u"결과 없음"_s); },
         5,
         {u"확인"_s},
         u"파일송신 결과"_s},
        {"result query fails otherwise",
         0,
         [](auto& m) { m.fail(u"CP_GetResultSendFile"_s, 3, u"결과 없음"_s); },
         0,
         {u"확인"_s},
         {}},
        {"a row not at 0 stays where it was",
         4,
         [](auto& m) { m.script(u"CP_GetResultSendFile"_s, result(u"N"_s)); },
         4,
         {u"파일송신 결과확인"_s},
         {}},
        {"a result without its fields",
         0,
         [](auto& m) {
             // Two fields arrive where a full result has 13, so the outcome cannot be read and the
             // row must not be marked as sent.
             m.answer(u"CP_GetResultSendFile"_s, {u"0"_s, u"970000|EB131217"_s});
         },
         0,
         {u"파일송신 결과확인"_s},
         u"[EB131217] 파일송신 결과를 확인할 수 없습니다."_s},
    };
    writeWork(u"EB13"_s, u"EB131217"_s, eb13File("261217"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new module for each case keeps unused answers from reaching the next one. It is
        // declared before the session, which uses it and therefore must be destroyed first.
        test::ScriptedKftcModule module;
        c.script(module);
        QList<int> pauses;
        // The pause function records the requested milliseconds instead of sleeping, so the waits
        // can be checked without slowing the test.
        KftcSession session(m_t.ctx, module, [&pauses](int ms) { pauses.append(ms); });
        startAt(c.start, session, module);
        int eb13Refreshed = 0;
        // Only the second of the three callbacks is set; it counts the refreshes of the EB13 list.
        sendFile(session, eb13Row(u"EB131217"_s, u"1"_s), {{}, [&] { ++eb13Refreshed; }, {}});
        EXPECT_EQ(sendStat(u"ea13"_s, u"EB13261217"_s), c.end);
        QStringList titles;
        for (const auto& e : m_t.messages.entries())
            titles.append(e.title);
        EXPECT_EQ(titles, c.titles);
        if (!c.lastText.isEmpty()) {
            EXPECT_TRUE(m_t.messages.lastText().contains(c.lastText)) << m_t.messages.lastText().toStdString();
        }
        ASSERT_FALSE(module.calls.isEmpty());
        EXPECT_EQ(module.calls.first().routine, u"CP_SendCMSFile"_s);
        // The size is passed as text and equals the work file: four records of 120 bytes make 480.
        EXPECT_EQ(module.calls.first().inputs, (QList<QByteArray>{"EB131217", "480"}));
        const bool resultRead = c.titles == QStringList{u"파일송신 결과확인"_s};
        // The title alone also matches the flagged and unreadable results; the text prefix narrows
        // the check to the accepted case.
        if (resultRead && c.lastText.startsWith(u"송신결과"_s)) {
            // The waits add up to 2 x 1000 + 6 x 500 = 5000 ms.
            EXPECT_EQ(pauses, (QList<int>{1000, 1000, 500, 500, 500, 500, 500, 500}));
            EXPECT_EQ(eb13Refreshed, 1);
        }
    }
}

// A send whose answer broke off may have reached the centre: its row stays at
// 2 (its result being checked), and a press on it asks the centre for the
// file's result instead of sending the file again. Only the centre's word that
// it has no such file lets the file be sent again.
TEST_F(KftcSendTest, ASendWhoseAnswerWasLostIsCheckedNotSentAgain)
{
    const QString send = u"CP_SendCMSFile"_s;
    const QString check = u"CP_GetResultSendFile"_s;
    struct Case
    {
        const char* what;
        int start;
        std::function<void(test::ScriptedKftcModule&)> script;
        int presses;
        int end;
        QStringList routines; // the calls of all presses
    };
    // Answers for one routine are used in the order they were scripted, so lose() followed by
    // script() loses the first call and answers the second. With the result lost, press one makes
    // send and check and leaves the row at 2; press two makes just check and moves it to 5. Code
    // 21, no such file, returns a held row to 0.
    const QList<Case> cases{
        {"the send's answer lost, then pressed again",
         0,
         [&](auto& m) {
             m.lose(send);
             m.script(check, result(u"N"_s));
         },
         2,
         5,
         {send, check}},
        {"the result's answer lost, then pressed again",
         0,
         [&](auto& m) {
             m.lose(check);
             m.script(check, result(u"N"_s));
         },
         2,
         5,
         {send, check, check}},
        {"held, the centre flags it",
         2,
         [&](auto& m) { m.script(check, result(u"Y"_s, u"트레일러 건수 불일치"_s)); },
         1,
         0,
         {check}},
        {"held, the centre has no such file",
         2,
         [&](auto& m) { m.fail(check, 21, u"해당 파일의 송수신 내역이 없습니다."_s); },
         1,
         0,
         {check}},
        {"held, its result lost again", 2, [&](auto& m) { m.lose(check); }, 1, 2, {check}},
    };
    writeWork(u"EB13"_s, u"EB131217"_s, eb13File("261217"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedKftcModule module;
        c.script(module);
        KftcSession session(m_t.ctx, module, [](int) {});
        startAt(c.start, session, module);
        // The presses share one session, so a lost answer must leave it usable for the next call.
        for (int press = 0; press < c.presses; ++press)
            sendFile(session, eb13Row(u"EB131217"_s, u"1"_s), {});
        // Comparing the whole call list proves that the second press did not send the file again;
        // the final state alone would not show it.
        EXPECT_EQ(module.routines(), c.routines);
        EXPECT_EQ(sendStat(u"ea13"_s, u"EB13261217"_s), c.end);
    }
}

TEST_F(KftcSendTest, Eb13WithNewRegistrationsWaitsForItsSentEi13)
{
    m_t.session.AgreementFilesEnabled = true;
    writeWork(u"EB13"_s, u"EB131217"_s, eb13File("261217"));
    addRow(u"ea13"_s, u"EB13261217"_s, 0);
    // State 2 is not yet sent, so the EI13 row exists but still holds back its EB13.
    addRow(u"ei13"_s, u"EI13261217"_s, 2);
    KftcSession session(m_t.ctx, m_module, [](int) {});
    ASSERT_TRUE(session.open());
    m_module.calls.clear();

    sendFile(session, eb13Row(u"EB131217"_s, u"1"_s), {});
    EXPECT_EQ(m_t.messages.lastText(), u"EB131217 파일의 동의자료인 EI131217 파일이 송신되지 않았습니다.\r\n\r\n"_s
                                       u"* EI13 파일부터 송신해야합니다."_s);
    // The init call was cleared above, so an empty list means the refusal came before the module
    // was asked anything.
    EXPECT_TRUE(m_module.calls.isEmpty());
    EXPECT_EQ(sendStat(u"ea13"_s, u"EB13261217"_s), 0);

    // Without new registrations the evidence is not asked for.
    m_module.script(u"CP_GetResultSendFile"_s, result(u"N"_s));
    // The file on disk and the EI13 row are unchanged; the row's count of 0 alone lets the send
    // through.
    sendFile(session, eb13Row(u"EB131217"_s, u"0"_s), {});
    EXPECT_EQ(m_module.count(u"CP_SendCMSFile"_s), 1);
    EXPECT_EQ(sendStat(u"ea13"_s, u"EB13261217"_s), 5);
}

TEST_F(KftcSendTest, CancelResetsTheFilesOwnRowAcrossTheYearEnd)
{
    struct Case
    {
        QString name;
        QString dateColumn;
    };
    // The rows differ by year while the module's names do not: EB131231 could mean EB13261231 or
    // EB13251231. The date column decides, so 2026-12-31 selects the first.
    addRow(u"ea13"_s, u"EB13261231"_s, 5);
    addRow(u"ea13"_s, u"EB13270105"_s, 5);
    addRow(u"ea13"_s, u"EB13251231"_s, 5); // last year's file of the same day stays sent
    KftcSession session(m_t.ctx, m_module, [](int) {});
    for (const Case& c : {Case{u"EB131231"_s, u"2026-12-31"_s}, Case{u"EB130105"_s, u"2027-01-05"_s}}) {
        // The yes is given anew for each cancellation, since each one asks for confirmation.
        m_t.messages.answerYes();
        cancelSentFile(session, c.name, c.dateColumn);
    }
    EXPECT_EQ(sendStat(u"ea13"_s, u"EB13261231"_s), 0);
    EXPECT_EQ(sendStat(u"ea13"_s, u"EB13270105"_s), 0);
    EXPECT_EQ(sendStat(u"ea13"_s, u"EB13251231"_s), 5);
    // The session is not opened in this test, so call 0 is the first cancellation itself.
    EXPECT_EQ(m_module.calls.at(0).inputs, (QList<QByteArray>{"EA", "20261231", "EB131231"}));
    EXPECT_EQ(m_t.messages.lastText(), u"[EB130105] 파일 송신 취소완료"_s);

    // Without a processing date the server's day decides: a December file in January is last year's.
    EXPECT_EQ(cancelWindowStart(u"EB211231"_s, u"송신완료"_s, QDate(2027, 1, 5)), u"261221"_s);
    // The window starts ten days before the file's day: 2027-01-05 gives 261226, and 1231, taken
    // as 2026-12-31, gives 261221.
    EXPECT_EQ(cancelWindowStart(u"EB210105"_s, QString(), QDate(2027, 1, 5)), u"261226"_s);
}

TEST_F(KftcSendTest, SendResultListCountAboveItsFieldsIsRefused)
{
    KftcSession session(m_t.ctx, m_module, [](int) {});
    // Two records of 12 fields need 24, but 12 arrive, so the list is refused as a whole instead
    // of showing the one record that is complete.
    m_module.answer(u"CP_GetCnfResultSendFile"_s,
                    {u"2"_s, u"0"_s, u"EB131217|EB13|완료|2|0|2|0|101|5000|N||20261217"_s});
    EXPECT_FALSE(querySendList(session, false, {}));
    EXPECT_TRUE(m_t.messages.lastText().startsWith(u"금결원 응답의 건수와 내용이 맞지 않습니다."_s));

    // This answer has exactly 24 fields; the closing "||" supplies the two empty ones at the end
    // of the second record.
    m_module.answer(u"CP_GetCnfResultSendFile"_s,
                    {u"2"_s, u"0"_s,
                     u"EB131217|EB13|완료|2|0|2|0|101|5000|N||20261217093000|EB211217|EB21|완료|2|0|2|0|100|0|N||"_s});
    const auto view = querySendList(session, false, u"EB131217"_s);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->rows.size(), 2);
    EXPECT_EQ(view->emphasised, QList<int>{0}) << "101 centre errors stand out, 100 do not";
    // A row has one column ahead of the record's fields, so field 7 appears at index 8 and the
    // date, field 11, at index 12.
    EXPECT_EQ(view->rows[0][8], u"101"_s);
    EXPECT_EQ(view->rows[0][12], u"2026-12-17 09:30:00"_s);
}

TEST_F(KftcSendTest, ReceiveListHidesEmptyEb11AndNamesUnknownStates)
{
    KftcSession session(m_t.ctx, m_module, [](int) {});
    // Each record has ten fields. The double "|" after the first two holds their empty tenth field
    // and then the separator to the next record, giving 30 fields for a count of 3.
    m_module.answer(u"CP_GetRecvFileContents"_s,
                    {u"3"_s, u"0"_s,
                     u"EB111217|EB11/EB111217|20261217|0|06|0|0|0|0||"_s
                     u"EB141217|EB14/EB141217|20261217|480|07|0|0|0|0||"_s
                     u"EB221217|EB22/EB221217|20261217|600|08|2|30000|0|0|20261217100000"_s});
    const auto view = queryRecvList(session, RecvMode::All);
    ASSERT_TRUE(view);
    // The count stays as the module reported it, although the empty EB11 is left out of the rows.
    EXPECT_EQ(view->count, 3);
    ASSERT_EQ(view->rows.size(), 2);
    EXPECT_EQ(view->rows[0][1], u"EB141217"_s) << "an EB14 of total 0 is listed";
    EXPECT_EQ(view->rows[0][5], u"[07] : 알수없는 상태값입니다. 도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
    // The size is field 3 of the record and column 4 of the row, shifted by one as in the send
    // list.
    EXPECT_EQ(view->rows[1][4], u"600byte"_s);
    EXPECT_EQ(m_module.calls.last().inputs.at(3), "A");

    // Mode 3 receives nothing.
    receiveFiles(session, RecvMode::Reverse, {{u"EB221217"_s, u"2026-12-17"_s}}, {});
    EXPECT_EQ(m_module.count(u"CP_GetCMSFile"_s), 0);

    // The deposit notice of anything but an EB22 asks the module nothing.
    depositNotice(session, u"EB141217"_s);
    // The name is checked first, so the refusal costs no module call.
    EXPECT_EQ(m_t.messages.lastText(), u"[EB141217] 는 출금이체 입금 통지서 내역조회에 적합한 파일이 아닙니다."_s);
    EXPECT_EQ(m_module.count(u"CP_ReceiptInfoReq"_s), 0);
}

TEST_F(KftcSendTest, ExpiredEb11IsArchivedByItsYearAndExported)
{
    KftcSession session(m_t.ctx, m_module, [](int) {});
    m_module.answer(u"CP_CMSInit"_s, {u"0"_s, QString()});
    ASSERT_TRUE(session.open());
    transfer::KftcAnswer file;
    file.out = {u"240"_s, QString()};
    file.file = QByteArray(240, 'x');
    // The answer carries the file's bytes beside its text outputs; the first output, 240, matches
    // their length.
    file.hasFile = true;
    m_module.script(u"CP_GetExpiredCMSFile"_s, file);
    // An older year's copy of the same day is kept.
    const QString lastYear = expiredEb11Folder(m_t.session, u"20251217"_s);
    QDir().mkpath(lastYear);
    QFile old(platform::joinPath(lastYear, u"EB111217"_s));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closing flushes the three bytes to disk before their size is checked further down.
    old.close();

    QStringList exported;
    receiveFiles(session, RecvMode::ExpiredEb11, {{u"EB111217"_s, u"2026-12-17"_s}},
                 [&](const QString& path, const QString& name) {
                     exported << path << name;
                     // Returning false reports a failed export, which leads to the last message
                     // box; the archived file is kept even so.
                     return false;
                 });
    const QString archived = platform::joinPath(expiredEb11Folder(m_t.session, u"20261217"_s), u"EB111217"_s);
    EXPECT_EQ(exported, (QStringList{archived, u"EB111217"_s}));
    EXPECT_EQ(QFileInfo(archived).size(), 240);
    EXPECT_EQ(QFileInfo(platform::joinPath(lastYear, u"EB111217"_s)).size(), 3);
    // Archiving moves the file: once it is in the year's folder, no work copy remains.
    EXPECT_FALSE(QFileInfo::exists(platform::joinPath(shared::KftcWorkFolder(m_t.ctx, u"EB11"_s), u"EB111217"_s)));
    EXPECT_EQ(m_t.messages.lastText(), u"[EB111217] Excel파일 생성이 중단 또는 실패했습니다. 다시 시도해주십시오."_s);
}

// A processing date from the link that is not digits becomes no folder: the
// work copy stays where it is and nothing lands outside the archive.
TEST_F(KftcSendTest, AnExpiredEb11DateThatIsNoYearIsRefused)
{
    // This value has eight characters and ends in 1217, just like a real yyyymmdd, so neither its
    // length nor its last digits would give it away. The year part has to be digits.
    EXPECT_EQ(expiredEb11Folder(m_t.session, u"..\\q1217"_s), QString());
    EXPECT_EQ(expiredEb11Folder(m_t.session, u"../1217"_s), QString());
    EXPECT_FALSE(expiredEb11Folder(m_t.session, u"20261217"_s).isEmpty());

    KftcSession session(m_t.ctx, m_module, [](int) {});
    m_module.answer(u"CP_CMSInit"_s, {u"0"_s, QString()});
    ASSERT_TRUE(session.open());
    transfer::KftcAnswer file;
    file.out = {u"240"_s, QString()};
    file.file = QByteArray(240, 'x');
    file.hasFile = true;
    m_module.script(u"CP_GetExpiredCMSFile"_s, file);
    // Stays false unless the export callback runs, which must not happen when archiving was
    // refused.
    bool exported = false;
    receiveFiles(session, RecvMode::ExpiredEb11, {{u"EB111217"_s, u"..\\q1217"_s}},
                 [&](const QString&, const QString&) { return exported = true; });
    EXPECT_FALSE(exported);
    EXPECT_EQ(m_t.messages.lastText(), u"[EB111217] 기간 만료된 파일을 보관하지 못했습니다."_s);
    // The file was already received when the date is refused, so keeping the work copy means the
    // data is not lost.
    EXPECT_TRUE(QFileInfo::exists(platform::joinPath(shared::KftcWorkFolder(m_t.ctx, u"EB11"_s), u"EB111217"_s)))
        << "the work copy stays";
    EXPECT_FALSE(QFileInfo::exists(platform::joinPath(shared::kftcArchiveFolder(m_t.session, u"EB11"_s), u"q1217"_s)));
}

TEST(SendResultText, CodesByTheirWholePart)
{
    EXPECT_EQ(sendResultText(u"8"_s), u"완료"_s);
    // A leading zero makes no difference: "8" and "08" are the same code.
    EXPECT_EQ(sendResultText(u"08"_s), u"완료"_s);
    EXPECT_EQ(sendResultText(u"77"_s), u"취소처리"_s);
    // An unknown code gives an empty text, unlike the receive list, which names the unknown state.
    EXPECT_EQ(sendResultText(u"12"_s), QString());
}

} // namespace
} // namespace velto::transfer
