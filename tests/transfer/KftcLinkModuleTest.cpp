/*
 * Runs KftcLinkModule against a test centre reached over HTTP and checks result codes, reply
 * buffers and the files left in the work folder. The fixture writes a JSON scenario and starts the
 * centre with a fixed day; a test that needs other behaviour starts another centre in its place
 * and builds a new module on its address. A typical path is to write a work file, open a session
 * with CP_CMSInit, send the file, have the centre process what it holds, then list and receive the
 * answer file. Session, sent files and centre state carry over from call to call, so the order of
 * calls is part of what is tested. The last test needs no centre and feeds ready-made HTTP results
 * to kftcLinkAnswer.
 */
#include "transfer/KftcLinkModule.h"

#include "platform/Cp949.h"
#include "platform/NetClient.h"
#include "platform/Paths.h"
#include "support/Peers.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace velto::transfer {
namespace {

// The same code is written out by hand in the JSON scenarios, and the two must agree or CP_CMSInit
// finds no such institution. Its ten digits also fill a fixed column in the records, so another
// length would shift all that follows.
const QByteArray kOrg = "9912345678";

// A 150-byte EB21 record set: H, one R per (bank, account, amount), T.
QByteArray eb21File(const QByteArray& mmdd, const QList<std::tuple<QByteArray, QByteArray, qint64>>& lines)
{
    // The last argument makes leftJustified cut as well as fill, so a record comes out at exactly
    // its length even when its parts run over.
    auto pad = [](QByteArray b, int n) { return b.leftJustified(n, ' ', true); };
    // Fills with zeros on the left but does not cut: a value with more digits than n widens its
    // column and moves the ones behind it.
    auto zero = [](qint64 v, int n) { return QByteArray::number(v).rightJustified(n, '0'); };
    // The file name sits at offset 19: 9 bytes of type and number, 10 of institution, then EB21
    // and the month and day. The tests read the same place in the answer file. The year is fixed
    // at 26, which matches the centre's day.
    QByteArray out = pad("H00000000" + kOrg + "EB21" + mmdd + "26" + mmdd, 150);
    qint64 total = 0;
    int seq = 0;
    for (const auto& [bank, account, amount] : lines) {
        // Counted from 0, the bank is at 19, the account at 26 and the amount at 42 with 13
        // digits. The bytes from 68 to 72 stay blank here; in the EB22 that comes back they hold
        // the line's result.
        out += pad("R" + zero(++seq, 8) + kOrg + bank + "0000" + pad(account, 16) + zero(amount, 13) + "800101", 150);
        total += amount;
    }
    // Offset 27 has the record count twice in eight digits each, then the requested total in
    // thirteen. The 21 zeros at offset 56 are the room for the results: eight digits of count and
    // thirteen of amount, which the EB22 fills in.
    out += pad("T99999999" + kOrg + "EB21" + mmdd + zero(seq, 8) + zero(seq, 8) + zero(total, 13) + QByteArray(21, '0'),
               150);
    return out;
}

// Creates missing parent folders and replaces an existing file. An ASSERT needs a function
// returning void and leaves this helper alone, so after a failed open the test is marked as failed
// but its body goes on. The bytes are flushed when f goes out of scope, so a caller can read them
// right after the call.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives each test a scenario and a running centre whose day is 2026-12-17. The centre's answers
// depend on that day, so the dates in the file names and expected values move together with it.
class KftcLinkModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The work folder below which the module looks for files to send and stores received ones,
        // in a subfolder named by the first four letters of the file, such as EB21/EB211217.
        m_root = platform::joinPath(test::tempFolder(), u"morvacms/kimcms"_s);
        scenario = test::peerInputFile(u"scenario.json"_s);
        // Has to be on disk before the centre is started with its path. Account 1111 pays and 2222
        // fails with N0012, which gives a sent file one line of either outcome; the EB11 expires
        // on the 24th, a week after the centre's day.
        writeFile(scenario, R"({
          "institutions": [{"code": "9912345678", "password": "pw123456", "partner": "DORN000001",
                            "monthLimit": 1000000, "bankName": "국민은행", "fee": 100}],
          "accounts": [{"bank": "004", "account": "1111", "withdrawal": "ok"},
                       {"bank": "004", "account": "2222", "withdrawal": "N0012"}],
          "notices": [{"date": "20261201", "title": "점검 안내", "body": "12월 20일 점검"}],
          "eb11": [{"institution": "9912345678", "date": "20261217", "expiry": "20261224",
                    "records": [{"kind": "1", "payer": "0000000007", "bank": "004", "account": "3333",
                                 "holder": "800101"}]}]
        })");
        m_centre = test::Peer::startKftcCentre({u"--scenario"_s, scenario, u"--today"_s, u"20261217"_s});
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the bodies may
        // use m_centre without checking it first.
        ASSERT_TRUE(m_centre);
    }

    // Steers the centre from outside the module's session. Posting /control/process makes it
    // answer the files sent so far and publish the EB11 of the day, so a test decides when that
    // happens instead of waiting for it.
    void control(const QString& path)
    {
        const auto r = platform::NetClient::httpPost((m_centre->baseUrl() + path).toUtf8(), {}, "test", 5000);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    QString m_root;
    QString scenario;
    // Owned by the fixture. Assigning another centre builds the new one before the old object is
    // destroyed, and its address has to be read again: a module made earlier still points at the
    // former one.
    std::unique_ptr<test::Peer> m_centre;
};

QStringList fieldsOf(const KftcListBuffer& buffer)
{
    // Empty fields are kept, so positions stay fixed; an empty buffer gives one empty field rather
    // than an empty list.
    return kftcText(buffer).split(u'|');
}

// One session told as a table of steps, from refused logins to a call after the logout. The steps
// build on each other: the cancel needs the send, the EB22 needs the second send and its
// processing, and the add-on answer needs the key of the request. Moving or removing one changes
// what later ones should expect.
TEST_F(KftcLinkModuleTest, TwentyRoutinesAgainstTheCentre)
{
    // Two lines of 10000 and 20000 make a total of 30000, the figure behind the limit, send result
    // and deposit checks below. With header and trailer the file is four records, 600 bytes.
    writeFile(platform::joinPath(m_root, u"EB21/EB211217"_s),
              eb21File("1217", {{"004", "1111", 10000}, {"004", "2222", 20000}}));
    KftcLinkModule m(m_centre->baseUrl(), 5000);
    // The module takes the work folder as CP949 bytes, not as a QString, so the path is encoded
    // before it is handed over.
    const QByteArray root = platform::Cp949::encode(m_root);
    KftcListBuffer list;
    // These buffers and counters are shared by the steps through capture by reference. A later
    // call may overwrite them, so a check has to read its values before the next step runs.
    KftcReplyBuffer reply;
    KftcReplyBuffer reply2;
    std::int32_t info = 0;
    std::int16_t count = 0;
    std::int32_t count32 = 0;
    QByteArray requestKey;
    double size = 0;

    struct Step
    {
        const char* what;
        std::function<std::int16_t()> call;
        std::int16_t result;
        // Optional. A step given {} holds an empty std::function, which tests as false; calling it
        // would throw, hence the test before the call in the loop.
        std::function<void()> check;
    };
    const std::vector<Step> steps{
        {"init with a wrong password",
         [&] { return m.CP_CMSInit(root, kOrg, "wrong   ", "", "DORN000001", kKftcListSize, info, list); },
         12,
         {}},
        {"init with a malformed partner id",
         [&] { return m.CP_CMSInit(root, kOrg, "pw123456", "", "DORN00001", kKftcListSize, info, list); },
         13,
         {}},
        {"a call without a session", [&] { return m.CP_MonthLimitReq(reply, reply2); }, 15, {}},
        {"the last error text", [&] { return m.CP_GetLastErrorMesg(reply); }, 0,
         [&] { EXPECT_EQ(kftcText(reply), u"세션이 종료되었습니다. 다시 접속하여 주십시오."_s); }},
        {"init",
         [&] { return m.CP_CMSInit(root, kOrg, "pw123456", "", "DORN000001", kKftcListSize, info, list); },
         0,
         {}},
        {"notices", [&] { return m.CP_CMSNotice(kKftcListSize, count, info, list); }, 0,
         [&] {
             EXPECT_EQ(count, 1);
             EXPECT_EQ(fieldsOf(list).mid(0, 3), (QStringList{u"20261201"_s, u"점검 안내"_s, u"12월 20일 점검"_s}));
         }},
        {"month limit", [&] { return m.CP_MonthLimitReq(reply, reply2); }, 0,
         [&] {
             // Nothing has been sent yet, so both amounts equal the scenario's full monthLimit.
             // After the send, 1000000 - 30000 leaves the 970000 checked further down.
             EXPECT_EQ(kftcText(reply), u"1000000"_s);
             EXPECT_EQ(kftcText(reply2), u"1000000"_s);
         }},
        {"send", [&] { return m.CP_SendCMSFile("EB211217", 600, reply); }, 0, {}},
        {"second send of the same name and date", [&] { return m.CP_SendCMSFile("EB211217", 600, reply); }, 8,
         [&] {
             // The text belongs to the last failed call, so it is fetched before another routine
             // runs. It replaces what the send left in reply.
             m.CP_GetLastErrorMesg(reply);
             EXPECT_EQ(kftcText(reply), u"파일이 이미 송신되었습니다."_s);
         }},
        {"a name that is no work file", [&] { return m.CP_SendCMSFile("../EB2112", 600, reply); }, 99, {}},
        {"result of the send",
         [&] { return m.CP_GetResultSendFile(kKftcListCode, "20261217", "EB211217", kKftcListSize, info, list); }, 0,
         [&] {
             const QStringList f = fieldsOf(list);
             // Guards the indexing below. Within a check it ends this lambda and not the test, so
             // the following steps still run.
             ASSERT_GE(f.size(), 13);
             EXPECT_EQ(f[0], u"970000"_s) << "remaining limit";
             EXPECT_EQ(f[1], u"EB211217"_s);
             EXPECT_EQ(f[10], u"N"_s);
         }},
        {"send results",
         [&] {
             return m.CP_GetCnfResultSendFile(kKftcListCode, "20261201", "20261231", kKftcListSize, count, "0", info,
                                              list);
         },
         0,
         [&] {
             QStringList f;
             // The records arrive as one flat run of fields; the split is told how many records of
             // 12 fields to expect. With one record, f[4] is its fifth field, the total of 10000 +
             // 20000.
             ASSERT_TRUE(splitKftcRecords(kftcText(list), count, 12, f));
             EXPECT_EQ(count, 1);
             EXPECT_EQ(f[4], u"30000"_s);
         }},
        {"cancellable files",
         [&] { return m.CP_GetCancelFileCnf(kKftcListCode, "20261201", "20261231", kKftcListSize, count, info, list); },
         0, [&] { EXPECT_EQ(count, 1); }},
        {"cancel", [&] { return m.CP_CancelSendFile(kKftcListCode, "20261217", "EB211217", reply); }, 0, {}},
        {"send again after the cancel", [&] { return m.CP_SendCMSFile("EB211217", 600, reply); }, 0,
         [&] { control(u"/control/process"_s); }},
        {"receivable files",
         [&] {
             return m.CP_GetRecvFileContents(kKftcListCode, "20261201", "20261231", 'A', kKftcListSize, count, info,
                                             list);
         },
         0,
         [&] {
             QStringList f;
             ASSERT_TRUE(splitKftcRecords(kftcText(list), count, 10, f));
             ASSERT_EQ(count, 2);
             // With ten fields to a record, f[10] is the first field of the second one. Both files
             // are there because the step before had the centre process: the EB22 answers the sent
             // EB21 and the EB11 comes from the scenario.
             EXPECT_EQ(QStringList({f[0], f[10]}).join(u','), u"EB221217,EB111217"_s);
             EXPECT_EQ(f[4], u"06"_s);
         }},
        {"receive the EB22", [&] { return m.CP_GetCMSFile("EB221217", "20261217", size, reply); }, 0,
         [&] {
             QFile f(platform::joinPath(m_root, u"EB22/EB221217"_s));
             // The check reads the file from the work folder, so it covers what the module stored
             // and not just the result it returned.
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             const QByteArray data = f.readAll();
             ASSERT_EQ(data.size(), 600);
             EXPECT_EQ(data.mid(19, 8), "EB221217");
             // Records are 150 bytes with the header at 0, so the first line starts at 150 and the
             // second at 300. Account 1111 succeeded, shown as a blank and four zeros; 2222
             // carries the N0012 set in the scenario.
             EXPECT_EQ(data.mid(150 + 68, 5), " 0000");
             EXPECT_EQ(data.mid(300 + 68, 5), "N0012");
             // The trailer is the fourth record, at 450. The 21 digits read as count 00000001 and
             // amount 0000000010000: one line of 10000 was withdrawn out of the two requested.
             EXPECT_EQ(data.mid(450 + 56, 21), "000000010000000010000") << "result count and amount";
             EXPECT_EQ(size, 600.0);
         }},
        {"reverse-receivable files",
         [&] {
             return m.CP_GetReverseRecvFileCnf(kKftcListCode, "20261201", "20261231", kKftcListSize, count, info, list);
         },
         0, [&] { EXPECT_EQ(count, 1); }},
        {"reverse receipt", [&] { return m.CP_GetReverseRecvFile("EB221217", "20261217", size, reply); }, 0, {}},
        {"an EB11 that has not expired",
         [&] { return m.CP_GetExpiredCMSFile("EB111217", "20261217", size, reply); },
         23,
         {}},
        {"deposit notice",
         [&] {
             // The buffers live inside the call, so the values are checked here rather than in a
             // separate check, and the result is handed back at the end for the table's
             // comparison.
             KftcReplyBuffer bank, date, billed, withdrawn, fee, net;
             std::int32_t billedCount = 0, withdrawnCount = 0;
             const auto r =
                 m.CP_ReceiptInfoReq("EB221217", bank, date, billedCount, billed, withdrawnCount, withdrawn, fee, net);
             EXPECT_EQ(kftcText(bank), u"국민은행"_s);
             EXPECT_EQ(kftcText(date), u"20261218"_s);
             EXPECT_EQ(billedCount, 2);
             EXPECT_EQ(kftcText(billed), u"30000"_s);
             EXPECT_EQ(withdrawnCount, 1);
             EXPECT_EQ(kftcText(withdrawn), u"10000"_s);
             // One withdrawal of 10000 less the fee of 100. The failed line adds no fee, as this
             // scenario sets none for failures.
             EXPECT_EQ(kftcText(net), u"9900"_s);
             return r;
         },
         0,
         {}},
        {"add-on list", [&] { return m.CP_AdditionalServiceInfoReq('2', "20261201", "20261231", count32, list); }, 0,
         [&] { EXPECT_EQ(count32, 0); }},
        {"add-on evidence",
         [&] {
             return m.CP_AdditionalServiceSendEimgFile('5', "0040000", "1111", "0000000007", "800101", "Y", '1', "jpg",
                                                       0, reply);
         },
         0,
         {}},
        {"add-on request", [&] { return m.CP_AdditionalServiceReq('2', "0040000", "1111", "", "800101", reply); }, 0,
         [&] {
             // Copied out because the next step reuses reply. The answer step captures requestKey
             // by reference and so sees the value stored here, although its lambda was built while
             // the key was still empty.
             requestKey = kftcText(reply).toLatin1();
             EXPECT_FALSE(requestKey.isEmpty());
         }},
        {"add-on answer of an unknown key",
         [&] { return m.CP_AdditionalServiceRes('2', "key", reply, reply2); },
         32,
         {}},
        {"add-on answer", [&] { return m.CP_AdditionalServiceRes('2', requestKey, reply, reply2); }, 0,
         [&] { EXPECT_EQ(kftcText(reply), u"0000"_s); }},
        {"logout", [&] { return m.CP_CMSLogout(0); }, 0, {}},
        {"a call after the logout", [&] { return m.CP_MonthLimitReq(reply, reply2); }, 15, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // EXPECT and not ASSERT: a wrong result is reported under the step's name and the table
        // goes on. The check runs either way, so one broken step can bring follow-up failures in
        // those that depend on it.
        EXPECT_EQ(s.call(), s.result);
        if (s.check)
            s.check();
    }

    const auto state = platform::NetClient::httpGet((m_centre->baseUrl() + u"/control/state"_s).toUtf8(), "t", 5000);
    ASSERT_TRUE(state.ok);
    // The state is the centre's own record of what reached it, so this shows whether the password
    // given to CP_CMSInit turns up there in plain text.
    EXPECT_FALSE(state.body.contains("pw123456")) << "no password in the centre's output";
    // Counts JSON strings that begin with CP_. Of the 28 steps one is the local error text, which
    // leaves 27 calls, so 26 means that one more ended without a POST. Adding or removing a step
    // that calls the centre changes this number.
    EXPECT_EQ(QString::fromUtf8(state.body).count(u"\"CP_"_s), 26)
        << "every routine but the local error text is one POST";
}

// Receives the same EB11 twice, first whole and then cut off. The first pass proves that the file
// can be had and where it is stored, so that the failure in the second can be put down to the cut.
TEST_F(KftcLinkModuleTest, AFileWhoseAnswerIsCutShortIsNotStored)
{
    const QString copy = platform::joinPath(m_root, u"EB11/EB111217"_s);
    const QByteArray root = platform::Cp949::encode(m_root);
    KftcListBuffer list;
    KftcReplyBuffer reply;
    std::int32_t info = 0;
    double size = 0;
    // The whole answer first: the file arrives.
    {
        KftcLinkModule m(m_centre->baseUrl(), 5000);
        ASSERT_EQ(m.CP_CMSInit(root, kOrg, "pw123456", "", "DORN000001", kKftcListSize, info, list), 0);
        // Without this the EB11 is not there to be received, and the first part would fail for a
        // reason other than the one under test.
        control(u"/control/process"_s); // the EB11 of the day is published
        ASSERT_EQ(m.CP_GetCMSFile("EB111217", "20261217", size, reply), 0);
        ASSERT_GT(QFileInfo(copy).size(), 100);
    }
    // Then a centre that goes away after 40 bytes of the file's answer: the copy stays as it was.
    writeFile(copy, "old copy");
    // The drop is limited to CP_GetCMSFile, so the login below still gets its full answer. A new
    // centre starts from the scenario again, which is why the processing has to be asked for once
    // more.
    m_centre = test::Peer::startKftcCentre({u"--scenario"_s, scenario, u"--today"_s, u"20261217"_s, u"--drop-after"_s,
                                            u"40"_s, u"--drop-for"_s, u"CP_GetCMSFile"_s});
    ASSERT_TRUE(m_centre);
    KftcLinkModule m(m_centre->baseUrl(), 5000);
    ASSERT_EQ(m.CP_CMSInit(root, kOrg, "pw123456", "", "DORN000001", kKftcListSize, info, list), 0);
    control(u"/control/process"_s);
    // The broken answer is reported as such. A complete one would be compared with the waiting
    // "old copy" and end in 99, as AReceivedFileNeverReplacesOneNotAppliedYet shows.
    EXPECT_EQ(m.CP_GetCMSFile("EB111217", "20261217", size, reply), kKftcLinkUnknown);
    m.CP_GetLastErrorMesg(reply);
    EXPECT_TRUE(kftcText(reply).startsWith(u"금결원 송수신모듈에 요청을 보낸 뒤 응답을 받지 못했습니다."_s))
        << kftcText(reply).toStdString();
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old copy");
    // Hidden files are listed too, so a partly written file with a leading dot would also be
    // found.
    EXPECT_EQ(QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{u"EB111217"_s})
        << "nothing half-received is left";
}

// The demo's centre answers a withdrawal file within seconds, days before its withdrawal
// date, and its EB22 stands among the files of today; the tests' centre keeps it until then.
TEST_F(KftcLinkModuleTest, TheDemoCentreAnswersAWithdrawalFileAtOnce)
{
    writeFile(platform::joinPath(m_root, u"EB21/EB211221"_s), eb21File("1221", {{"004", "1111", 10000}}));
    const QByteArray root = platform::Cp949::encode(m_root);
    // The run without the demo comes first on purpose: it expects no EB221221 in the work folder,
    // and the demo run leaves one there. In the other order the existence check would see the file
    // of the run before.
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "tests");
        // With --auto the centre processes by itself, so this test makes no /control/process call
        // and has to wait for the file to show up.
        QStringList args{u"--scenario"_s, scenario, u"--today"_s, u"20261217"_s, u"--auto"_s, u"0.2"_s};
        if (demo)
            args << u"--demo"_s;
        m_centre = test::Peer::startKftcCentre(args);
        ASSERT_TRUE(m_centre);
        KftcLinkModule m(m_centre->baseUrl(), 5000);
        KftcListBuffer list;
        KftcReplyBuffer reply;
        std::int32_t info = 0;
        std::int16_t count = 0;
        double size = 0;
        ASSERT_EQ(m.CP_CMSInit(root, kOrg, "pw123456", "", "DORN000001", kKftcListSize, info, list), 0);
        ASSERT_EQ(m.CP_SendCMSFile("EB211221", 300, reply), 0);
        // Today's and tomorrow's files, as the receive window lists them.
        QStringList names;
        // Waits at most 40 times 100 ms, about four seconds plus the calls, and stops as soon as
        // the name is listed. The run without the demo uses up the whole wait, since there the
        // name has to stay away.
        for (int wait = 0; wait < 40 && !names.contains(u"EB221221"_s); ++wait) {
            QThread::msleep(100);
            ASSERT_EQ(
                m.CP_GetRecvFileContents(kKftcListCode, "20261217", "20261218", 'A', kKftcListSize, count, info, list),
                0);
            QStringList f;
            ASSERT_TRUE(splitKftcRecords(kftcText(list), count, 10, f));
            // Starts afresh on each pass, so names holds the latest list and not a sum of them.
            names.clear();
            for (int i = 0; i < count; ++i)
                names << f[i * 10];
        }
        // The flag is itself the expected value in these three checks: the file is listed,
        // receivable and stored in the demo, and none of these otherwise.
        EXPECT_EQ(names.contains(u"EB221221"_s), demo) << names.join(u',').toStdString();
        EXPECT_EQ(m.CP_GetCMSFile("EB221221", "20261217", size, reply) == 0, demo);
        EXPECT_EQ(QFileInfo::exists(platform::joinPath(m_root, u"EB22/EB221221"_s)), demo);
    }
}

// A file of the same name waiting in the work folder is a file not applied yet: the same
// file received again leaves it as it is, another one never takes its place.
TEST_F(KftcLinkModuleTest, AReceivedFileNeverReplacesOneNotAppliedYet)
{
    const QString folder = platform::joinPath(m_root, u"EB11"_s);
    KftcListBuffer list;
    KftcReplyBuffer reply;
    std::int32_t info = 0;
    double size = 0;
    KftcLinkModule m(m_centre->baseUrl(), 5000);
    ASSERT_EQ(
        m.CP_CMSInit(platform::Cp949::encode(m_root), kOrg, "pw123456", "", "DORN000001", kKftcListSize, info, list),
        0);
    control(u"/control/process"_s);
    ASSERT_EQ(m.CP_GetCMSFile("EB111217", "20261217", size, reply), 0);
    QFile first(platform::joinPath(folder, u"EB111217"_s));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The bytes as the centre delivers them. The first case puts them back as the waiting file,
    // which makes it a true repeat of the same content.
    const QByteArray received = first.readAll();
    // Closed before the cases clear the folder, as Windows does not delete a file that is still
    // open.
    first.close();
    ASSERT_GT(received.size(), 100);

    // Same bytes under the same name count as success, other bytes as 99. The third row differs
    // from the received name in letter case alone, which is one and the same file on a file system
    // that ignores case, so it has to be refused everywhere.
    const struct
    {
        const char* what;
        QString name; // the waiting file's name
        QByteArray bytes;
        std::int16_t result;
    } cases[] = {
        {"the same file again", u"EB111217"_s, received, 0},
        {"another file of that name", u"EB111217"_s, "five records of our own", 99},
        {"another file, the name in other letters", u"eb111217"_s, "five records of our own", 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left, so the folder holds just this case's file; writeFile
        // makes the folder again.
        QDir(folder).removeRecursively();
        writeFile(platform::joinPath(folder, c.name), c.bytes);
        EXPECT_EQ(m.CP_GetCMSFile("EB111217", "20261217", size, reply), c.result);
        if (c.result != 0) {
            m.CP_GetLastErrorMesg(reply);
            // The message gives the name as it is spelled on disk, eb111217 in the third case, so
            // that the user can find the file.
            EXPECT_EQ(kftcText(reply), u"작업폴더에 아직 적용하지 않은 같은 이름의 파일("_s + c.name
                                           + u")이 있어 수신한 파일을 저장하지 않았습니다. 그 파일을 먼저 적용하여 "
                                             u"주십시오."_s);
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{c.name}) << "nothing beside it";
        QFile f(platform::joinPath(folder, c.name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes) << "the waiting file stays as it was";
    }
}

// The centre answers each line as its bank would: a line without a bank or an account fails
// with KFTC's code for a wrong account, in either mode; in the demo every file gets a mix by
// its line numbers (third lines short of funds, second lines half withdrawn). The deposit
// notice takes the fees the file list takes and names the next business day.
TEST_F(KftcLinkModuleTest, LinesAreAnsweredAsTheirBanksWouldAndTheDepositFollowsThem)
{
    // A scenario of its own: it adds a fee for failed lines and a bank holiday, and lists a single
    // account. Lines for accounts it does not list, such as 5555, still succeed outside the demo.
    const QString withHolidays = test::peerInputFile(u"holidays.json"_s);
    writeFile(withHolidays, R"({
      "institutions": [{"code": "9912345678", "password": "pw123456", "partner": "DORN000001",
                        "monthLimit": 1000000, "bankName": "국민은행", "fee": 100, "failureFee": 30}],
      "accounts": [{"bank": "004", "account": "1111", "withdrawal": "ok", "registration": "ok"}],
      "holidays": ["20261221"]
    })");
    // Friday the 18th: Saturday, Sunday and the holiday on Monday go by.
    writeFile(platform::joinPath(m_root, u"EB21/EB211218"_s), eb21File("1218", {{"000", "", 10000},
                                                                                {"004", "1111", 20000},
                                                                                {"004", "5555", 30000},
                                                                                {"088", "7777", 40000},
                                                                                {"088", "8888", 50000},
                                                                                {"004", "12-34", 60000}}));
    {
        auto pad = [](QByteArray b, int n) { return b.leftJustified(n, ' ', true); };
        QByteArray eb13 = pad("H00000000" + kOrg + "EB131218261218", 120);
        // Two registrations of 23 bytes for bank and account: one with bank 000 and a blank
        // account, one for 1111 at bank 004. The adjacent literals join into one, and the pad
        // below fills the shorter value.
        for (const QByteArray& bankAccount : {QByteArray("0000000" + QByteArray(16, ' ')), QByteArray("0040000"
                                                                                                      "1111")})
            eb13 += pad("R00000001" + kOrg + "261218" + "1" + pad("0000000001", 20) + pad(bankAccount, 23), 120);
        // Closes the file with a count of 2. Header, two lines and trailer at 120 bytes make the
        // 480 passed to the send.
        eb13 += pad("T99999999" + kOrg + "EB13121800000002", 120);
        writeFile(platform::joinPath(m_root, u"EB13/EB131218"_s), eb13);
    }
    const QByteArray root = platform::Cp949::encode(m_root);
    struct Case
    {
        bool demo;
        const char* today;         // the demo answers a day early, its result dated then
        // That position counts from 1; the code below reads the same bytes at offset 68, and the
        // amounts at offset 42.
        QList<QByteArray> results; // at 69, five bytes, line by line
        QList<qint64> amounts;     // at 43
        std::int32_t withdrawnCount;
        QString withdrawn, fee, net;
        QString partCount, partAmount; // of the receive list
    };
    const Case cases[] = {
        {false,
         "20261218",
         {"N0011", " 0000", " 0000", " 0000", " 0000", "N0011"},
         {10000, 20000, 30000, 40000, 50000, 60000},
         4,
         u"140000"_s,
         u"400"_s,
         u"139600"_s,
         u"0"_s,
         u"0"_s},
        {true,
         "20261217",
         {"N0011", " 0000", "N0014", " 0000", "P0000", "N0011"},
         {10000, 20000, 30000, 40000, 25000, 60000},
         3,
         u"85000"_s,
         u"330"_s,
         u"84670"_s,
         u"1"_s,
         u"25000"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.demo ? "demo" : "tests");
        QStringList args{u"--scenario"_s, withHolidays, u"--today"_s, QString::fromLatin1(c.today)};
        if (c.demo)
            args << u"--demo"_s;
        // The answers of the case before were taken as applied.
        QFile::remove(platform::joinPath(m_root, u"EB22/EB221218"_s));
        // Left in place, an answer with other contents would count as not yet applied and the
        // receipt would end in 99.
        QFile::remove(platform::joinPath(m_root, u"EB14/EB141218"_s));
        // A new centre knows nothing of the files sent in the case before, so the same names can
        // be sent again without the result 8 for a repeated send.
        m_centre = test::Peer::startKftcCentre(args);
        ASSERT_TRUE(m_centre);
        KftcLinkModule m(m_centre->baseUrl(), 5000);
        KftcListBuffer list;
        KftcReplyBuffer reply;
        std::int32_t info = 0;
        double size = 0;
        ASSERT_EQ(m.CP_CMSInit(root, kOrg, "pw123456", "", "DORN000001", kKftcListSize, info, list), 0);
        ASSERT_EQ(m.CP_SendCMSFile("EB211218", 1200, reply), 0);
        ASSERT_EQ(m.CP_SendCMSFile("EB131218", 480, reply), 0);
        // Both files are sent first, so a single processing run answers them together.
        control(u"/control/process"_s);
        {
            // The receive list states the file's total as asked for, as the file list and the
            // deposit notice count it, and the withdrawn part of its partial lines.
            std::int16_t count = 0;
            KftcListBuffer files;
            ASSERT_EQ(
                m.CP_GetRecvFileContents(kKftcListCode, "20261201", "20261231", 'A', kKftcListSize, count, info, files),
                0);
            QStringList f;
            ASSERT_TRUE(splitKftcRecords(kftcText(files), count, 10, f));
            // Finds the record by its file name, since other files such as the EB14 may be listed
            // too. The name is the record's first field, so the offsets from it are field numbers.
            const qsizetype at = f.indexOf(u"EB221218"_s);
            ASSERT_GE(at, 0);
            // Six lines and 210000 are what the EB21 asked for, the same in both modes. Just the
            // last two fields depend on what was paid in part: 1 and 25000 in the demo, 0 and 0
            // otherwise.
            EXPECT_EQ(f.mid(at + 5, 4).join(u',').toStdString(),
                      QString(u"6,210000,"_s + c.partCount + u',' + c.partAmount).toStdString());
        }
        ASSERT_EQ(m.CP_GetCMSFile("EB221218", c.today, size, reply), 0);
        QFile f(platform::joinPath(m_root, u"EB22/EB221218"_s));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        ASSERT_EQ(data.size(), 1200);
        QList<QByteArray> results;
        QList<qint64> amounts;
        // Record 0 is the header and record 7 the trailer, so the lines are records 1 to 6 of the
        // 1200 bytes.
        for (int i = 1; i <= 6; ++i) {
            results << data.mid(i * 150 + 68, 5);
            // In the demo the fifth line comes back with 25000 instead of the 50000 sent: a
            // partial line states what was withdrawn.
            amounts << data.mid(i * 150 + 42, 13).toLongLong();
        }
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(amounts, c.amounts);

        ASSERT_EQ(m.CP_GetCMSFile("EB141218", c.today, size, reply), 0);
        QFile eb14(platform::joinPath(m_root, u"EB14/EB141218"_s));
        ASSERT_TRUE(eb14.open(QIODevice::ReadOnly));
        const QByteArray registrations = eb14.readAll();
        ASSERT_EQ(registrations.size(), 480);
        // In the 120-byte EB14 records the result is at offset 91. The blank registration gets the
        // same N0011 as the withdrawal line without an account, and the second one is accepted.
        EXPECT_EQ(registrations.mid(120 + 91, 5), "N0011") << "no bank, no account";
        EXPECT_EQ(registrations.mid(240 + 91, 5), "Y0000");

        KftcReplyBuffer bank, date, billed, withdrawn, fee, net;
        std::int32_t billedCount = 0, withdrawnCount = 0;
        ASSERT_EQ(m.CP_ReceiptInfoReq("EB221218", bank, date, billedCount, billed, withdrawnCount, withdrawn, fee, net),
                  0);
        // Counted from the file's date and not from the centre's day: the demo runs on the 17th
        // and still names Tuesday the 22nd.
        EXPECT_EQ(kftcText(date), u"20261222"_s);
        EXPECT_EQ(billedCount, 6);
        EXPECT_EQ(kftcText(billed), u"210000"_s);
        EXPECT_EQ(withdrawnCount, c.withdrawnCount);
        EXPECT_EQ(kftcText(withdrawn), c.withdrawn);
        EXPECT_EQ(kftcText(fee), c.fee);
        // What was withdrawn less the fees: 140000 - 400 = 139600 and 85000 - 330 = 84670.
        EXPECT_EQ(kftcText(net), c.net);
    }
}

// Covers a port where nobody answers and an address that the centre refuses. Neither request was
// carried out, so both give 99 and the same opening words, and not the unknown outcome of a broken
// answer.
TEST_F(KftcLinkModuleTest, NoAnswerIsNinetyNineWithAText)
{
    struct Case
    {
        const char* what;
        QString url;
    };
    const Case cases[] = {
        {"nothing listens", u"http://127.0.0.1:"_s + QString::number(test::unusedPort())},
        {"an error status", m_centre->baseUrl() + u"/missing"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KftcLinkModule m(c.url, 3000);
        KftcListBuffer list;
        KftcReplyBuffer error;
        std::int32_t info = 0;
        EXPECT_EQ(m.CP_CMSInit("/tmp", kOrg, "pw123456", "", "DORN000001", kKftcListSize, info, list), 99);
        m.CP_GetLastErrorMesg(error);
        // The error text can be read although no session was opened. Just its beginning is
        // compared, which leaves room for a cause after it.
        EXPECT_TRUE(kftcText(error).startsWith(u"금결원 송수신모듈에 연결할 수 없습니다."_s));
    }
}

// A request that went out and whose answer broke off is no "nothing happened":
// the centre kept what it was handed, and the call says its outcome is unknown.
TEST_F(KftcLinkModuleTest, AnAnswerCutAfterTheRequestWentOutIsUnknown)
{
    writeFile(platform::joinPath(m_root, u"EB21/EB211217"_s), eb21File("1217", {{"004", "1111", 10000}}));
    // The cut after 8 bytes applies to the two named routines, since --drop-for may be given more
    // than once. The login and the state query below are answered in full.
    m_centre = test::Peer::startKftcCentre({u"--scenario"_s, scenario, u"--today"_s, u"20261217"_s, u"--drop-after"_s,
                                            u"8"_s, u"--drop-for"_s, u"CP_AdditionalServiceReq"_s, u"--drop-for"_s,
                                            u"CP_SendCMSFile"_s});
    ASSERT_TRUE(m_centre);
    KftcLinkModule m(m_centre->baseUrl(), 5000);
    KftcListBuffer list;
    KftcReplyBuffer reply;
    std::int32_t info = 0;
    ASSERT_EQ(
        m.CP_CMSInit(platform::Cp949::encode(m_root), kOrg, "pw123456", "", "DORN000001", kKftcListSize, info, list),
        0);
    EXPECT_EQ(m.CP_AdditionalServiceReq('3', "0040000", "1111", "0000000007", "800101", reply), kKftcLinkUnknown);
    m.CP_GetLastErrorMesg(reply);
    EXPECT_TRUE(kftcText(reply).startsWith(u"금결원 송수신모듈에 요청을 보낸 뒤 응답을 받지 못했습니다."_s))
        << kftcText(reply).toStdString();
    // One line between header and trailer, so three records of 150 bytes.
    EXPECT_EQ(m.CP_SendCMSFile("EB211217", 450, reply), kKftcLinkUnknown);

    const auto r = platform::NetClient::httpGet((m_centre->baseUrl() + u"/control/state"_s).toUtf8(), "t", 5000);
    const QJsonObject state = QJsonDocument::fromJson(r.body).object();
    // Exactly one of each also shows that the module did not repeat a call whose answer was lost,
    // which would have registered the request twice. If the state could not be fetched, the arrays
    // would be empty and both checks would fail.
    EXPECT_EQ(state.value(u"requests"_s).toArray().size(), 1) << "the centre took the registration";
    EXPECT_EQ(state.value(u"sent"_s).toArray().size(), 1) << "the centre took the file";
}

// What became of the request decides the result: nothing sent is
// kKftcLinkFailure; a request that went out without a complete answer, or with
// one that cannot be read, kKftcLinkUnknown; a complete answer is the link's word.
TEST(KftcLinkAnswerTest, TheRequestsOutcomeDecidesTheResult)
{
    using platform::CallOutcome;
    struct Case
    {
        const char* what;
        CallOutcome outcome;
        int status;
        QByteArray body;
        std::int16_t result;
        QString text; // the last error text begins so
    };
    const QString notReached = u"금결원 송수신모듈에 연결할 수 없습니다."_s;
    const QString lost = u"금결원 송수신모듈에 요청을 보낸 뒤 응답을 받지 못했습니다."_s;
    const QString unreadable = u"금결원 송수신모듈의 응답을 읽을 수 없습니다."_s;
    // The outcome goes before the status: a cut answer with status 200 is still unknown, and a 404
    // marked NotReached is a plain failure while a 500 after the request is not. The body counts
    // once the outcome is Answered, and then it has to be readable JSON.
    const Case cases[] = {
        {"nothing sent", CallOutcome::NotReached, 0, {}, kKftcLinkFailure, notReached},
        {"refused by the link itself", CallOutcome::NotReached, 404, R"({"error": "not found"})", kKftcLinkFailure,
         notReached},
        {"silence, a reset or a cut answer", CallOutcome::Unknown, 200, R"({"resu)", kKftcLinkUnknown, lost},
        {"an error status after the request", CallOutcome::Unknown, 500, {}, kKftcLinkUnknown, lost},
        {"a complete answer that is no JSON", CallOutcome::Answered, 200, "<html></html>", kKftcLinkUnknown,
         unreadable},
        {"an empty answer", CallOutcome::Answered, 200, {}, kKftcLinkUnknown, unreadable},
        {"the link's refusal", CallOutcome::Answered, 200, R"({"result": 15, "error": "세션이 종료되었습니다."})", 15,
         u"세션이 종료되었습니다."_s},
        {"the link's answer", CallOutcome::Answered, 200, R"({"result": 0, "error": "", "out": ["KEY7"]})", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::HttpResult http;
        http.outcome = c.outcome;
        // Keeps ok in step with the outcome, so no row describes a result that is both complete
        // and failed.
        http.ok = c.outcome == CallOutcome::Answered;
        http.status = c.status;
        http.body = c.body;
        if (!http.ok)
            http.error = u"connection reset"_s;
        const KftcAnswer a = kftcLinkAnswer(http);
        EXPECT_EQ(a.result, c.result);
        // An empty expected text matches whatever comes back, so the successful row rests on its
        // result code.
        EXPECT_TRUE(a.error.startsWith(c.text)) << a.error.toStdString();
    }
}

} // namespace
} // namespace velto::transfer
