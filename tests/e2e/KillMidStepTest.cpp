// The server killed in the middle of a bulk step. Each case sets a step up on
// a server of its own, counts the step's round trips once, then sets it up
// again and kills the server's mariadbd just before the chosen round trip:
// the query core's failure path ends the program. The server is started
// again, the same context reconnects and runs the step once more; then the
// step's tables and files must show it done exactly once: no member posted
// twice, no collection counted twice, no file lost or half written, and a
// claimed file row applied, or (only when the apply script may have been
// called without its answer being recorded) left for the support desk with a
// message, never sent twice. ClientKillTest below kills the client instead.

#include "platform/Paths.h"
#include "shared/WorkTables.h"
#include "support/Files.h"
#include "support/KillableServer.h"
#include "support/TestEnvironment.h"
#include "Steps.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::e2e;

namespace {

enum class KillPoint { Middle, BeforeCommit };

struct Case
{
    const char* step;
    std::function<std::unique_ptr<Step>()> make;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.step;
}

template<class T>
std::unique_ptr<Step> make()
{
    return std::make_unique<T>();
}

// Each step is killed at each point, on a fresh setup of its own.
const Case kCases[] = {
    {"RegistrationSave", make<RegistrationSave>},
    {"Eb13Write", make<Eb13Write>},
    {"Eb14Apply", make<Eb14Apply>},
    {"Eb21Write", make<Eb21Write>},
    {"Eb22Apply", make<Eb22Apply>},
    {"SalesRun", make<SalesRun>},
    {"CollectionRun", make<CollectionRun>},
};

// The steps whose client is killed at each round trip.
const Case kClientCases[] = {
    {"Eb13Write", make<Eb13Write>},
    {"Eb14Apply", make<Eb14Apply>},
    {"Eb21Write", make<Eb21Write>},
    {"Eb22Apply", make<Eb22Apply>},
    {"SalesRun", make<SalesRun>},
    {"CollectionRun", make<CollectionRun>},
    {"CmemWrite", make<CmemWrite>},
    {"CpayWrite", make<CpayWrite>},
    {"Ei13Write", make<Ei13Write>},
    {"CollectionRunCancel", make<CollectionRunCancel>},
    {"SalesRunCancel", make<SalesRunCancel>},
    {"RelayUpload", make<RelayUpload>},
    {"Eb11Apply", make<Eb11Apply>},
    {"TextBatchApply", [] { return std::make_unique<TextBatch>(bulkpost::TextBatchAction::Apply); }},
    {"TextBatchCancel", [] { return std::make_unique<TextBatch>(bulkpost::TextBatchAction::Cancel); }},
    {"CardRelayUpload", make<CardRelayUpload>},
    {"Ei13Relay", make<Ei13Relay>},
    {"MonthSales", make<MonthSales>},
    {"KftcAddService", make<KftcAddService>},
    {"BulkFileApply", make<BulkFileApply>},
};

// The round trip (counted from 1) before which the server goes: the middle
// one, or the step's last commit (else its last round trip that can fail).
int chooseKill(const QStringList& seen, KillPoint point)
{
    if (point == KillPoint::Middle)
        return static_cast<int>((seen.size() + 1) / 2);
    for (qsizetype i = seen.size() - 1; i >= 0; --i) {
        if (seen[i].trimmed().compare(u"COMMIT"_s, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i + 1);
    }
    qsizetype last = seen.size() - 1;
    while (last > 0 && seen[last].startsWith(u"DO RELEASE_LOCK"_s))
        --last;
    return static_cast<int>(last + 1);
}

class KillMidStepTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(KillMidStepTest, TheStepRunAgainAfterARestartLeavesItDoneOnce)
{
    test::KillableServer server;
    ASSERT_TRUE(server.started());

    // The step's round trips, counted on a setup of their own.
    QStringList seen;
    {
        const std::unique_ptr<Step> counting = GetParam().make();
        core::Database& db = counting->context().db;
        db.setStatementObserver([&seen](const QString& sql) { seen.append(sql); });
        counting->run();
        db.setStatementObserver({});
        counting->check();
    }
    ASSERT_GE(seen.size(), 2);

    for (const KillPoint point : {KillPoint::Middle, KillPoint::BeforeCommit}) {
        const int k = chooseKill(seen, point);
        SCOPED_TRACE(std::string(point == KillPoint::Middle ? "middle" : "before the commit")
                     + ": killed before round trip " + std::to_string(k) + " of " + std::to_string(seen.size()) + ": "
                     + seen[k - 1].left(120).toStdString());

        const std::unique_ptr<Step> step = GetParam().make();
        test::TestContext& t = step->context();
        int sent = 0;
        t.db.setStatementObserver([&](const QString&) {
            if (++sent == k)
                server.kill();
        });
        EXPECT_PROGRAM_ENDS(step->run());
        t.db.setStatementObserver({});
        EXPECT_TRUE(t.messages.lastText().startsWith(u"데이타베이스 연결에 실패 하였습니다."_s))
            << t.messages.lastText().toStdString();

        ASSERT_TRUE(server.restart());
        ASSERT_TRUE(server.reconnect(t));
        step->afterReconnect();
        step->checkBeforeRerun();
        step->run();
        step->check();
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, KillMidStepTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.step); });

// The client killed in the middle of a step. A child process (a copy of this
// one with a connection of its own) runs the step and kills itself with
// SIGKILL just before the chosen round trip, as the system ends a program;
// the server sees its connection go and frees what it held. Then this
// process, another client, signs its login in again (the work tables the dead
// run left go) and runs the step once more. Every round trip is a kill point;
// for the result applies also the move of an applied file to the archive,
// between its copy and its delete. The kill points of one step are shared out
// among a few cases, so that each stays short on a busy machine.
constexpr int kClientKillShares = 4;

class ClientKillTest : public ::testing::TestWithParam<std::tuple<Case, int>>
{
protected:
    static const Case& stepCase() { return std::get<0>(GetParam()); }
    // This case takes the kill points k with k % kClientKillShares == share().
    static int share() { return std::get<1>(GetParam()); }

    // Runs the step in a child that ends itself at round trip k (0: at the
    // first window turn); answers whether the child was killed there.
    static bool runInChildKilledAt(Step& step, int k)
    {
        test::TestContext& t = step.context();
        t.db.Close();
        std::fflush(nullptr);
        // The child hands over the server's number of its connection, so that
        // this process can wait until the server has seen that connection go
        // and let go of its locks, as it does for a program the system ended.
        int channel[2];
        if (::pipe(channel) != 0)
            return false;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            if (!t.db.ConnectDatabase())
                ::_exit(3);
            const QByteArray id = t.db.QueryValue(u"SELECT CONNECTION_ID()"_s).toString().toLatin1();
            if (::write(channel[1], id.constData(), static_cast<size_t>(id.size())) != id.size())
                ::_exit(4);
            ::close(channel[1]);
            step.afterReconnect();
            int sent = 0;
            if (k > 0) {
                t.db.setStatementObserver([&sent, k](const QString&) {
                    if (++sent == k)
                        ::kill(::getpid(), SIGKILL);
                });
            } else {
                step.yield = [] { ::kill(::getpid(), SIGKILL); };
            }
            try {
                step.run();
            } catch (...) {
            }
            ::_exit(0); // nothing of this copy's test state may run its destructors
        }
        ::close(channel[1]);
        char buffer[32] = {};
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer - 1);
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(t.db.ConnectDatabase());
        const QString connection = got > 0 ? QString::fromLatin1(buffer, static_cast<int>(got)) : QString();
        const bool gone = !connection.isEmpty() && test::waitConnectionGone(t.db, connection.toLongLong());
        EXPECT_TRUE(gone) << "the server still holds the dead client's connection";
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The next sign-in of the login drops what the dead run reserved. The
    // reservations stay; the tables of every program of this client's login
    // that has ended go. The server lets go of a dead connection's claim once
    // it has seen the connection close, which may take a moment after the kill.
    static void signInAgain(test::TestContext& t)
    {
        const QString leftSql =
            u"SELECT COUNT(*) FROM information_schema.TABLES t JOIN dornsystem.back_table b "
            u"ON t.TABLE_NAME = CONCAT('back_', IF(LENGTH(b.back_inx) >= 10, b.back_inx, LPAD(b.back_inx, 10, '0'))) "
            u"WHERE t.TABLE_SCHEMA = 'dornsystem' AND b.back_loginid = ? AND b.back_client = ? "
            u"AND b.back_session <> '' AND b.back_session <> IFNULL(@velto_work_claim, '')"_s;
        const core::SqlValues key{t.session.LoginId, t.session.ClientNumber};
        qlonglong left = -1;
        for (int attempt = 0; attempt < 100 && left != 0; ++attempt) {
            if (attempt > 0)
                QThread::msleep(50);
            EXPECT_TRUE(shared::dropLoginWorkTables(t.db, t.session.LoginId));
            left = t.db.QueryValue(leftSql, key).toLongLong();
        }
        EXPECT_EQ(left, 0) << "work tables of the dead run are left";
    }
};

TEST_P(ClientKillTest, AStepWhoseClientDiedIsDoneOnceByTheNextRun)
{
    QStringList seen;
    {
        const std::unique_ptr<Step> counting = stepCase().make();
        core::Database& db = counting->context().db;
        db.setStatementObserver([&seen](const QString& sql) { seen.append(sql); });
        counting->run();
        db.setStatementObserver({});
        counting->check();
    }
    // A step of one round trip (a script call and its log line) has that one kill point.
    ASSERT_GE(seen.size(), 1);

    for (int k = 1; k <= seen.size(); ++k) {
        if (k % kClientKillShares != share())
            continue;
        SCOPED_TRACE("killed before round trip " + std::to_string(k) + " of " + std::to_string(seen.size()) + ": "
                     + seen[k - 1].left(120).toStdString());
        const std::unique_ptr<Step> step = stepCase().make();
        test::TestContext& t = step->context();
        step->mayBeMadeBefore = true;
        EXPECT_TRUE(runInChildKilledAt(*step, k));
        t.messages.clear();
        step->afterReconnect();
        signInAgain(t);
        step->checkAfterClientDied();
        step->run();
        step->check();
        std::printf("kill %d/%lld before %s: %s\n", k, static_cast<long long>(seen.size()),
                    qUtf8Printable(seen[k - 1].left(60).simplified()), qUtf8Printable(step->outcomeText()));
        t.messages.clear(); // a file found made asks nothing the step scripted
        if (HasFailure())
            return; // one kill point's failures are enough to read
    }

    if (share() != 0 || !stepCase().make()->archives())
        return;
    SCOPED_TRACE("killed while the applied file moves to the archive");
    const std::unique_ptr<Step> step = stepCase().make();
    step->run();
    EXPECT_TRUE(runInChildKilledAt(*step, 0));
    step->afterReconnect();
    step->run();
    step->check();
    std::printf("kill in the archive move: %s\n", qUtf8Printable(step->outcomeText()));
}

INSTANTIATE_TEST_SUITE_P(Steps, ClientKillTest,
                         ::testing::Combine(::testing::ValuesIn(kClientCases), ::testing::Range(0, kClientKillShares)),
                         [](const ::testing::TestParamInfo<std::tuple<Case, int>>& c) {
                             return std::string(std::get<0>(c.param).step) + "_" + std::to_string(std::get<1>(c.param));
                         });

// The program's call sites of the phases a killed client may leave half done
// or a broken answer may leave unknown: a call of a server script or a KFTC
// routine that hands something over, a rename of a file into place and the
// queueing of relay records. Each belongs to a step of the client-kill table
// above, or says why it is no such step; each script call and KFTC hand-over
// also names the rows of the answer-fault table (AnswerFaultTest.cpp) that
// break its answer, or says why its answer cannot leave anything done twice.
// A new call site that is in neither fails here, so a new step cannot go
// without its rows. Counted per file, so that a second call in a file already
// listed is looked at too; comments are no call sites, and a call made
// through a function value (a pointer or std::function holding the call) is
// found by the name that stands without its call.
struct SiteKind
{
    const char* name;
    const char* pattern;
    // A script call or a KFTC hand-over: its answer can break.
    bool answered;
};

// The routines of KFTC's module that hand something over to the centre.
#define VELTO_KFTC_HANDOVERS                                                                                           \
    "CP_(SendCMSFile|CancelSendFile|AdditionalServiceSendEimgFile|AdditionalServiceReq|AdditionalServiceRes)"

const SiteKind kSiteKinds[] = {
    {"server script", R"(\bHttpGetText\s*\()", true},
    {"server script through a function value", R"(\bHttpGetText\b(?!\s*\())", true},
    {"KFTC hand-over", R"((\.|->)\s*)" VELTO_KFTC_HANDOVERS R"(\s*\()", true},
    {"KFTC hand-over through a function value", R"(\b)" VELTO_KFTC_HANDOVERS R"(\b(?!\s*\())", true},
    // Qt's, the standard library's and the C library's (rename, ::rename, renameat), qualified or not.
    {"rename into place",
     R"((?<![\w.>:])(\w*::)*rename(at2?)?\s*\(|(\.|->)\s*rename\s*\(|\bRequestFileWriting\s+\w+\s*\()", false},
    {"relay queueing", R"(\bqueueRelayRecords\s*\(|\bqueueRelayFile\s*\(|INSERT INTO (ravo|quelo)\.)", false},
};

#undef VELTO_KFTC_HANDOVERS

struct CallSite
{
    const char* file; // below src/
    const char* kind;
    int count;
    // The client-kill cases that run it, blank-separated; empty when it is no step, and then why.
    const char* steps;
    const char* why;
    // A script call or a KFTC hand-over: the answer-fault rows that break its
    // answer, blank-separated; empty when none, and then why.
    const char* faultRows = "";
    const char* whyNoFaultRow = "";
};

const CallSite kCallSites[] = {
    {"ledger/RunCancel.cpp", "server script", 2, "CollectionRunCancel SalesRunCancel", "",
     "CollectionRunCancel SalesRunCancel"},
    {"bulkpost/BulkSalesRun.cpp", "server script", 2, "SalesRun", "", "SalesRunCleanUp SalesRunPosting"},
    {"bulkpost/TextBatchScripts.cpp", "server script", 1, "TextBatchApply TextBatchCancel", "",
     "TextBatchApply TextBatchCancel"},
    {"kftcfiles/ResultRun.cpp", "server script", 1, "Eb14Apply Eb22Apply", "", "Eb14Apply Eb22Apply"},
    {"kftcfiles/withdrawal/MonthSales.cpp", "server script", 1, "MonthSales", "", "MonthSales"},
    {"bulkmembers/bulkfile/ui/BulkFileWindow.cpp", "server script", 1, "BulkFileApply", "", "BulkFileApply"},
    {"transfer/KftcAddService.cpp", "KFTC hand-over", 3, "KftcAddService", "",
     "KftcAddServiceRequest KftcAddServiceAnswer",
     "the evidence sent before the request changes no member's state: a refusal only marks the request's row"},
    {"transfer/KftcSend.cpp", "KFTC hand-over", 2, "",
     "sends a file and cancels a send: the centre keeps the file's state, which the send list reads", "",
     "the centre refuses a file sent a second time and a cancel of a cancelled send: asked twice, nothing doubles"},
    {"kftcfiles/RequestReport.cpp", "rename into place", 1, "Eb13Write Eb21Write", ""},
    {"kftcfiles/eb13/Eb13File.cpp", "rename into place", 1, "Eb13Write", ""},
    {"kftcfiles/withdrawal/Eb21File.cpp", "rename into place", 1, "Eb21Write", ""},
    {"kftcfiles/ei13/Ei13File.cpp", "rename into place", 1, "Ei13Write", ""},
    {"transfer/KftcAddService.cpp", "rename into place", 1, "KftcAddService", ""},
    {"card/CardRelay.cpp", "relay queueing", 1, "CardRelayUpload", ""},
    {"transfer/RelayUpload.cpp", "relay queueing", 1, "RelayUpload", ""},
    {"kftcfiles/ei13/Ei13Relay.cpp", "relay queueing", 3, "Ei13Relay", ""},
    {"kftcfiles/eb13/AuthRequery.cpp", "relay queueing", 1, "",
     "queues a query of a request's state: asked twice, it changes nothing"},
    {"session/SignIn.cpp", "server script", 1, "", "reads the server's address", "",
     "reads the caller's address: asked again, it changes nothing"},
    {"donations/GiftRuns.cpp", "server script", 1, "",
     "has the receipt service issue receipts: no money or member state", "DonationReceiptIssue"},
    {"kftcfiles/withdrawal/WithdrawalTargets.cpp", "server script", 1, "",
     "fills the target work table, which the next listing empties again", "",
     "fills the target work table, which the next listing empties and fills again: nothing doubles"},
    {"reports/ui/CustomerMonthScreen.cpp", "server script", 1, "", "builds a report's table", "",
     "refills a report's table: asked again, the same table"},
    {"documents/BillCreation.cpp", "server script", 1, "", "prepares the bills' mail", "BillCreation"},
    // The third mails a batch's bills one by one where the batch holds other branches' bills: the one bill's call.
    {"documents/Bills.cpp", "server script", 3, "", "mails bills", "BillMailBatch BillMailOne"},
    {"shared/WorkFolders.cpp", "rename into place", 1, "", "moves a refused file out of a work folder"},
    {"shared/EvidenceStore.cpp", "rename into place", 1, "", "a download over the local copy of an evidence file"},
    {"shared/TransferStart.cpp", "rename into place", 1, "", "the transfer link's private start file"},
    {"bulkmembers/bulkfile/VlxBulkFile.cpp", "rename into place", 1, "",
     "the user's own bulk sheet, no row stands for it"},
    {"session/Update.cpp", "rename into place", 1, "", "the program's own update"},
};

// A source's text without its comments, its strings kept (a "//" inside one
// stays), so that a call only mentioned in a comment is no call site.
QString withoutComments(const QString& text)
{
    enum class In { Code, LineComment, BlockComment, Text, Character, RawText };
    In in = In::Code;
    QString rawEnd; // ")delimiter\"" of the raw string being read
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        switch (in) {
        case In::Code:
            if (c == u'/' && next == u'/') {
                in = In::LineComment;
                ++i;
                continue;
            }
            if (c == u'/' && next == u'*') {
                in = In::BlockComment;
                ++i;
                continue;
            }
            out += c;
            if (c == u'"' && i > 0 && text[i - 1] == u'R') {
                const qsizetype open = text.indexOf(u'(', i);
                rawEnd = u')' + text.mid(i + 1, open - i - 1) + u'"';
                in = In::RawText;
            } else if (c == u'"') {
                in = In::Text;
            } else if (c == u'\'' && !(i > 0 && text[i - 1].isDigit() && next.isLetterOrNumber())) {
                in = In::Character; // not a digit separator (120'000)
            }
            break;
        case In::LineComment:
            if (c == u'\n') {
                out += c;
                in = In::Code;
            }
            break;
        case In::BlockComment:
            if (c == u'*' && next == u'/') {
                out += u' ';
                ++i;
                in = In::Code;
            } else if (c == u'\n') {
                out += c;
            }
            break;
        case In::Text:
        case In::Character:
            out += c;
            if (c == u'\\' && i + 1 < n) {
                out += next;
                ++i;
            } else if (c == (in == In::Text ? u'"' : u'\'')) {
                in = In::Code;
            }
            break;
        case In::RawText:
            if (text.mid(i, rawEnd.size()) == rawEnd) {
                out += rawEnd;
                i += rawEnd.size() - 1;
                in = In::Code;
            } else {
                out += c;
            }
            break;
        }
    }
    return out;
}

// The call sites below src/, file and kind to their count.
QMap<QString, int> callSitesFound()
{
    // The calls themselves, the module's own routine table and the system's own stand-ins are no call sites.
    const QStringList definitions{u"shared/ServerScript.cpp"_s,   u"shared/ServerScript.h"_s,
                                  u"transfer/RelayQueue.cpp"_s,   u"transfer/RelayQueue.h"_s,
                                  u"transfer/KftcModule.h"_s,     u"transfer/KftcModule.cpp"_s,
                                  u"transfer/KftcCallModule.h"_s, u"transfer/KftcCallModule.cpp"_s};
    const QString src = test::sourceFolder();
    QMap<QString, int> found; // "file\tkind" -> call sites
    QDirIterator it(src, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QDir(src).relativeFilePath(it.next());
        if (file.startsWith(u"platform/"_s) || definitions.contains(file))
            continue;
        const QString text = withoutComments(QString::fromUtf8(test::readFile(platform::joinPath(src, file))));
        for (const SiteKind& kind : kSiteKinds) {
            const auto matches = QRegularExpression(QString::fromLatin1(kind.pattern)).globalMatch(text);
            int n = 0;
            for (auto m = matches; m.hasNext(); m.next())
                ++n;
            if (n > 0)
                found[file + u'\t' + QString::fromLatin1(kind.name)] = n;
        }
    }
    return found;
}

TEST(ClientKillTable, EveryCallSiteOfAPhaseAfterACommitHasItsStep)
{
    const QMap<QString, int> found = callSitesFound();
    ASSERT_FALSE(found.isEmpty()) << test::sourceFolder().toStdString();

    QStringList tabled;
    for (const Case& c : kClientCases)
        tabled << QString::fromLatin1(c.step);
    QMap<QString, int> listed;
    for (const CallSite& site : kCallSites) {
        listed[QString::fromLatin1(site.file) + u'\t' + QString::fromLatin1(site.kind)] = site.count;
        const QStringList steps = QString::fromLatin1(site.steps).split(u' ', Qt::SkipEmptyParts);
        EXPECT_TRUE(!steps.isEmpty() || *site.why) << site.file << ": neither a step nor why it is none";
        for (const QString& step : steps)
            EXPECT_TRUE(tabled.contains(step)) << site.file << " (" << site.kind << "): the step " << step.toStdString()
                                               << " has no row in the client-kill table";
        const auto kind = std::find_if(std::begin(kSiteKinds), std::end(kSiteKinds),
                                       [&](const SiteKind& k) { return std::strcmp(k.name, site.kind) == 0; });
        ASSERT_NE(kind, std::end(kSiteKinds)) << site.file << ": no such kind " << site.kind;
        const QStringList rows = QString::fromLatin1(site.faultRows).split(u' ', Qt::SkipEmptyParts);
        if (kind->answered) {
            EXPECT_TRUE(!rows.isEmpty() || *site.whyNoFaultRow)
                << site.file << " (" << site.kind << "): neither an answer-fault row nor why it needs none";
        } else {
            EXPECT_TRUE(rows.isEmpty()) << site.file << " (" << site.kind << "): no answer to break";
        }
        for (const QString& row : rows)
            EXPECT_TRUE(answerFaultSteps().contains(row))
                << site.file << " (" << site.kind << "): the step " << row.toStdString()
                << " has no row in the answer-fault table";
    }
    for (auto i = found.cbegin(); i != found.cend(); ++i) {
        const bool throughValue = i.key().endsWith(u"function value"_s);
        EXPECT_EQ(listed.value(i.key()), i.value())
            << i.key().toStdString()
            << (throughValue ? ": a call through a function value slips past the count of calls; call it directly, "
                               "and give its step its rows"
                             : ": call sites found in the program and listed here differ; give each its step and, for "
                               "a script call or a KFTC hand-over, its answer-fault row");
    }
    for (auto i = listed.cbegin(); i != listed.cend(); ++i)
        EXPECT_TRUE(found.contains(i.key())) << i.key().toStdString() << ": listed here, found no more";
}

// The finder itself: a call only in a comment is none; one through a
// function value, a C library rename and one in a string's neighbourhood are found.
TEST(ClientKillTable, TheCallSiteFinderSeesThroughCommentsAndFunctionValues)
{
    const QString text = withoutComments(uR"(// shared::HttpGetText(clock, url) and ::rename(a, b) in a comment
/* QFile::rename(a, b); HttpGetText(c, u) */
const auto call = &shared::HttpGetText; // a value, no call
const QString s = u"http://host/a.php"_s; int big = 120'000; char q = '\'';
if (::rename(from, to) == 0 && renameat(d, a, d, b) == 0) {}
const QString raw = uR"x(text // with "quotes" )x"; session.module().CP_AdditionalServiceReq(k, b);
)"_s);
    const auto count = [&](const char* kind) {
        for (const SiteKind& k : kSiteKinds) {
            if (std::strcmp(k.name, kind) == 0) {
                int n = 0;
                for (auto m = QRegularExpression(QString::fromLatin1(k.pattern)).globalMatch(text); m.hasNext();
                     m.next())
                    ++n;
                return n;
            }
        }
        return -1;
    };
    EXPECT_EQ(count("server script"), 0);
    EXPECT_EQ(count("server script through a function value"), 1);
    EXPECT_EQ(count("rename into place"), 2);
    EXPECT_EQ(count("KFTC hand-over"), 1);
    EXPECT_EQ(count("KFTC hand-over through a function value"), 0);
}

// The web server goes away in the middle of the apply script's answer, after
// the script posted the file: the outcome is not known. The file counts as
// failed, its row stays claimed and the user is told so in the step's own
// words; nothing is logged as applied or as failed, and the next press calls
// the script no more.
TEST(KillMidTransfer, AnApplyAnswerCutShortIsNoSuccess)
{
    Eb22Apply step({u"--drop-after"_s, u"3"_s});
    ASSERT_TRUE(step.peer);
    step.run();
    EXPECT_EQ(step.outcome.failed, 1);
    EXPECT_EQ(step.outcome.succeeded, 0);
    EXPECT_EQ(step.peer->requests().size(), 1);
    EXPECT_EQ(step.f.text(u"SELECT pross_stat FROM @C.ea21 WHERE filename = 'EB21261215'"_s), u"9"_s);
    EXPECT_EQ(step.f.count(u"SELECT COUNT(*) FROM @C.pross_log WHERE prosnum = 7 AND prostxt LIKE '%완료'"_s), 0);
    EXPECT_EQ(step.f.text(u"SELECT GROUP_CONCAT(prostxt) FROM @C.pross_log WHERE prosnum = 7"_s),
              u"EB221215 파일처리 확인 필요 : 서버 처리 결과 미확인"_s);
    EXPECT_TRUE(step.f.t.messages.texts().join(u'|').contains(u"결과를 받지 못해 다시 적용하지 않습니다"_s))
        << step.f.t.messages.texts().join(u'|').toStdString();
    const qlonglong posted = step.f.count(u"SELECT COUNT(*) FROM @C.pay_pross"_s);
    EXPECT_EQ(posted, 148) << "the script posted the withdrawn lines";

    step.run();
    EXPECT_EQ(step.peer->requests().size(), 1) << "the script is not asked again";
    EXPECT_EQ(step.f.count(u"SELECT COUNT(*) FROM @C.pay_pross"_s), posted) << "nothing posted twice";
    step.check();
}

} // namespace
