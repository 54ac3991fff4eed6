// The answer broken after the request went out. Every step that hands money
// or a member's state over to a server script or the KFTC centre is pressed
// once while the peer breaks the answer of that hand-over (or while nothing
// can be reached), then pressed again with the peer healthy. A call that sent
// nothing, or whose answer was the script's own complete failure, leaves
// nothing done, and the second press does it once. A call whose outcome is
// unknown (reset, dropped, cut, timed out, 500) leaves the hand-over held and
// says so, and the second press asks the script (or the centre) nothing: the
// server may have done the work already. No row may post, correct, mail or
// issue anything twice, nor lose what was handed over. The rows reuse the
// steps of the kill tables (Steps.h); bills, their mail and the donation
// receipts, which have no kill row, are set up here from their screens'.

#include "platform/NetClient.h"
#include "platform/Paths.h"
#include "platform/ui/FlexGrid.h"
#include "core/ui/ScreenRoles.h"
#include "shared/ServerScript.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/Peers.h"
#include "support/TestEnvironment.h"
#include "Steps.h"
#include "bulkpost/ui/BulkCollectionRunsWindow.h"
#include "bulkpost/ui/TextDialogs.h"
#include "documents/BillCreationSeed.h"
#include "documents/BillSeed.h"
#include "documents/ui/BillCreationScreen.h"
#include "documents/ui/BillsScreen.h"
#include "donations/GiftSeed.h"
#include "donations/ui/DonationReceiptScreen.h"
#include "kftcfiles/ResultRun.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::e2e;

namespace {

// How the answer of the hand-over breaks.
enum class Fault { NothingSent, Reset, Dropped, Cut, TimedOut, Status500, ErrorAnswer };

struct FaultKind
{
    Fault fault;
    const char* name; // the row's name
    const char* peer; // the peers' --fault name; the web server plays "nothing sent" with a closed port
};

const FaultKind kFaults[] = {
    {Fault::NothingSent, "NothingSent", "refuse"},
    {Fault::Reset, "ResetBeforeTheFirstByte", "reset"},
    {Fault::Dropped, "WorkDoneThenDroppedMidAnswer", "drop"},
    {Fault::Cut, "WorkDoneThenBodyCut", "cut"},
    {Fault::TimedOut, "WorkDoneThenSilencePastTheTimeOut", "timeout"},
    {Fault::Status500, "WorkDoneThenStatus500", "status500"},
    {Fault::ErrorAnswer, "CompleteErrorAnswer", "error"},
};

// The call's time-out while the peer stays silent, and how long it stays so:
// long enough that the call gives up first. The link to the centre posts its
// request, and a call that sent a body waits longer before its silence counts.
constexpr int kShortScriptTimeoutMs = 2000;
constexpr int kPeerSilenceSeconds = 20;
constexpr int kCentreSilenceSeconds = 30;

enum class PeerKind { WebServer, Centre };

// What a step owes after its first press.
enum class Expect {
    // Nothing was done and nothing is held: the second press does it once.
    Retried,
    // The hand-over is held and told: the second press asks nothing.
    Held,
    // The centre gave its key before the answer broke: the second press asks
    // only for the answer under that key, and the step is then done once.
    Resumed,
    // The complete answer is judged as the step has always judged it (a
    // cancel does not read its script's text; a bill batch stays made when
    // its preparation failed): the second press repeats nothing.
    Judged,
};

// How a row's peer breaks the answer.
struct FaultPlay
{
    Fault fault;
    QString peerFault;
    QString log; // the peer's fault log
};

// The peer's arguments that break the first call of target. The web server
// plays "nothing sent" by being out of reach: no arguments.
QStringList faultArgs(const FaultPlay& play, const QString& target, PeerKind peer)
{
    if (play.fault == Fault::NothingSent && peer == PeerKind::WebServer)
        return {};
    return {
        u"--fault"_s,         target + u'=' + play.peerFault,
        u"--fault-log"_s,     play.log,
        u"--fault-silence"_s, QString::number(peer == PeerKind::Centre ? kCentreSilenceSeconds : kPeerSilenceSeconds)};
}
// The calls of script (its file name) a web server received.
int scriptCalls(const test::Peer* peer, const QString& script)
{
    int n = 0;
    if (!peer)
        return n;
    for (const QString& r : peer->requests())
        n += r.section(u'?', 0, 0).endsWith(u'/' + script) ? 1 : 0;
    return n;
}

QString closedAddress()
{
    return u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
}

// A press's boxes start afresh, and every question the step asks is answered
// yes, as by the user who pressed.
void startPress(test::TestContext& t)
{
    t.messages.clear();
    t.messages.answerEveryOtherPrompt(platform::Answer::Yes);
}

// The process-log lines of a client that say a step's outcome needs checking.
qlonglong heldLogLines(test::TestContext& t)
{
    return t.db
        .QueryValue(u"SELECT COUNT(*) FROM "_s + t.session.clientDatabase()
                    + u".pross_log WHERE prostxt LIKE '%확인 필요%'"_s)
        .toLongLong();
}

// One step of the table, with the checks of its three states.
class FaultStep
{
public:
    virtual ~FaultStep() = default;
    virtual test::TestContext& context() = 0;
    // The script (file name) or centre routine whose answer breaks.
    virtual QString target() const = 0;
    // The calls of target so far.
    virtual int asked() = 0;
    // The calls of the step's other hand-overs so far, which a held step asks no more either.
    virtual int otherAsks() { return 0; }
    // The user's press, as the step's screen makes it.
    virtual void press() = 0;
    // While nothing: the step's address points at a port nobody listens on.
    virtual void reachNothing(bool nothing) = 0;
    // Whether "nothing sent" is played by that closed port (else the peer refuses the request before it acts).
    virtual bool nothingSentIsAClosedPort() const { return true; }
    // How long the peer stays silent after the work when the call is to time out.
    virtual int peerSilenceMs() const { return kPeerSilenceSeconds * 1000; }
    // What the user was told by the press: its boxes.
    virtual QStringList told() { return context().messages.texts(); }

    // Nothing done and nothing held: what the press handed over is back as it was.
    virtual void checkNothingDone() = 0;
    // The hand-over kept and held; whatever the server did, nothing twice.
    virtual void checkHeld() = 0;
    virtual void checkDoneOnce() = 0;
    // After an answer judged as ever (Expect::Judged): what the step did with it, nothing twice.
    virtual void checkJudged() {}

    virtual Expect expect(Fault f) const
    {
        return f == Fault::NothingSent || f == Fault::ErrorAnswer ? Expect::Retried : Expect::Held;
    }
    // The step's own words for a hand-over it holds, where it has them: the
    // press that holds it, or the next one that finds it held, shows them.
    virtual QString heldText() { return {}; }
    // Whether the press that leaves it held already shows heldText().
    virtual bool saysHeldAtOnce() const { return false; }
    // Whether the step writes a "확인 필요" process-log line when it holds.
    virtual bool logsHeld() const { return false; }
    // The outcome in a word or two, for the row's output.
    virtual QString outcomeText() { return {}; }
};

// A step whose hand-over is one script of the web server.
class ScriptFaultStep : public FaultStep
{
public:
    int asked() override { return scriptCalls(peer(), target()); }
    void reachNothing(bool nothing) override
    {
        if (peer())
            base() = nothing ? closedAddress() : peer()->baseUrl();
    }

protected:
    virtual test::Peer* peer() = 0;
    // The address the step calls its script at.
    virtual QString& base() { return context().install.webBase; }
};

// ---- bulk sales: the receivable clean-up (updatevlx20) and the posting (updatevlx30) ----

class SalesRunFaults final : public ScriptFaultStep
{
public:
    SalesRunFaults(const QString& script, const FaultPlay& play)
        : m_script(script), s(faultArgs(play, script, PeerKind::WebServer))
    {
    }
    test::TestContext& context() override { return s.f.t; }
    QString target() const override { return m_script; }
    int otherAsks() override
    {
        return scriptCalls(peer(), m_script == u"updatevlx20.php"_s ? u"updatevlx30.php"_s : u"updatevlx20.php"_s);
    }
    void press() override { s.run(); }
    qlonglong posted()
    {
        return s.f.value(u"SELECT IFNULL(SUM(input_pay), 0) FROM @C.pay_pross WHERE userlink_inx <> 7"_s);
    }
    qlonglong twice()
    {
        return s.f.value(u"SELECT COUNT(*) FROM (SELECT userlink_inx, item_name FROM @C.pay_pross "
                         u"GROUP BY userlink_inx, item_name HAVING COUNT(*) > 1) twice"_s);
    }
    void checkNothingDone() override
    {
        EXPECT_EQ(posted(), 0) << "a run whose posting was never done has posted sales";
        EXPECT_EQ(twice(), 0);
    }
    void checkHeld() override
    {
        EXPECT_EQ(twice(), 0) << "a member's item is posted twice";
        const qlonglong p = posted();
        EXPECT_TRUE(p == 0 || p == 71000) << "the run's sales are posted in part or twice: " << p;
        if (m_script == u"updatevlx30.php"_s) {
            EXPECT_GT(s.f.value(u"SELECT COUNT(*) FROM @C.payadd"_s), 0)
                << "the run handed to the posting script is gone: nothing says what it posted";
        }
    }
    void checkDoneOnce() override { s.check(); }
    QString outcomeText() override { return u"posted "_s + QString::number(posted()); }

private:
    test::Peer* peer() override { return s.peer.get(); }
    QString m_script;
    SalesRun s;
};

// ---- the month's sales before a withdrawal file (updatevlx30) ----

class MonthSalesFaults final : public ScriptFaultStep
{
public:
    explicit MonthSalesFaults(const FaultPlay& play) : s(faultArgs(play, u"updatevlx30.php"_s, PeerKind::WebServer)) {}
    test::TestContext& context() override { return s.f.t; }
    QString target() const override { return u"updatevlx30.php"_s; }
    void press() override { s.run(); }
    qlonglong sales() { return s.f.count(u"SELECT COUNT(*) FROM @C.pay_pross WHERE memo = '26년 12월 일괄매출'"_s); }
    void checkNothingDone() override { EXPECT_EQ(sales(), 0) << "sales posted by a call that did nothing"; }
    void checkHeld() override
    {
        const qlonglong n = sales();
        EXPECT_TRUE(n == 0 || n == 3) << "the month's sales posted in part or twice: " << n << " postings";
        EXPECT_LE(s.f.count(u"SELECT IFNULL(SUM(pay_nonpayment), 0) FROM @C.member_user"_s), 80000)
            << "a receivable raised twice";
        EXPECT_GT(s.f.count(u"SELECT COUNT(*) FROM @C.payadd"_s), 0)
            << "the run handed to the posting script is gone: nothing says what it posted";
    }
    void checkDoneOnce() override { s.check(); }
    QString outcomeText() override { return u"postings "_s + QString::number(sales()); }

private:
    test::Peer* peer() override { return s.peer.get(); }
    MonthSales s;
};

// ---- the run cancels (updatevlx32, updatevlx31), pressed on their run list ----

// Cancels the run from the run list of the book, as the user does: the list
// searched over the run's day, its row chosen, the cancel confirmed.
void pressCancel(test::TestContext& t, const ledger::RunBook& book, int64_t runKey, const QDate& day)
{
    startPress(t);
    bulkpost::BulkCollectionRunsWindow window(t.ctx, book);
    test::find<QDateEdit>(window, u"DT1_0"_s)->setDate(day);
    test::find<QDateEdit>(window, u"DT1_1"_s)->setDate(day);
    test::find<QPushButton>(window, u"btnsearch"_s)->click();
    auto* list = test::find<platform::FlexGrid>(window, u"MSH1"_s);
    int row = -1;
    for (int r = list->FixedRows(); r < list->Rows(); ++r) {
        if (list->TextMatrix(r, 0) == QString::number(runKey))
            row = r;
    }
    if (row < 0)
        return; // the run is no longer listed: nothing to press
    list->setRow(row);
    window.runClicked();
    test::find<QPushButton>(window, u"scrmenu_1"_s)->click();
}

class CollectionRunCancelFaults final : public ScriptFaultStep
{
public:
    explicit CollectionRunCancelFaults(const FaultPlay& play)
        : s(faultArgs(play, u"updatevlx32.php"_s, PeerKind::WebServer))
    {
    }
    test::TestContext& context() override { return s.t; }
    QString target() const override { return u"updatevlx32.php"_s; }
    void press() override { pressCancel(s.t, ledger::collectionRuns(), 9, QDate(2026, 5, 20)); }
    void checkNothingDone() override
    {
        EXPECT_EQ(s.seed.codes(9), (QMap<int64_t, QString>{{1, u"0"_s}, {3, u"0"_s}, {4, u"2"_s}, {5, u"0"_s}}))
            << "the rows handed to a script that did nothing are not back as they were";
        for (const int64_t m : CollectionRunCancel::kMembers) {
            EXPECT_EQ(s.seed.postings(9, m), 1) << "member " << m << "'s collection went";
            EXPECT_EQ(s.seed.receivable(m), 0) << "member " << m << "'s totals corrected by a call that did nothing";
        }
    }
    void checkHeld() override
    {
        const QMap<int64_t, QString> codes = s.seed.codes(9);
        EXPECT_EQ(codes.size(), 4) << "rows of the run handed to the script are gone";
        for (auto i = codes.cbegin(); i != codes.cend(); ++i)
            EXPECT_TRUE(i.value().startsWith(u'4'))
                << "member " << i.key() << "'s row is not held: " << i.value().toStdString();
        for (const int64_t m : CollectionRunCancel::kMembers) {
            EXPECT_EQ(s.seed.postings(9, m), 1) << "member " << m << "'s collection went while the outcome is unknown";
            EXPECT_LE(s.seed.receivable(m), 10000) << "member " << m << "'s totals corrected twice";
        }
    }
    void checkDoneOnce() override
    {
        EXPECT_TRUE(s.seed.codes(9).isEmpty()) << "the run is not cancelled";
        for (const int64_t m : CollectionRunCancel::kMembers) {
            EXPECT_EQ(s.seed.postings(9, m), 0) << "member " << m;
            EXPECT_EQ(s.seed.receivable(m), 10000) << "member " << m << "'s totals corrected not once";
        }
        EXPECT_EQ(s.seed.logLines(u"26-05-20 일괄수금 취소"_s), 1);
    }
    // The cancel never reads its script's answer: a complete one lets it go on as done.
    Expect expect(Fault f) const override { return f == Fault::ErrorAnswer ? Expect::Judged : FaultStep::expect(f); }
    QString heldText() override { return ledger::cancelUnknownText(ledger::collectionRuns()); }
    void checkJudged() override
    {
        EXPECT_TRUE(s.seed.codes(9).isEmpty()) << "the run whose script answered is not cancelled";
        for (const int64_t m : CollectionRunCancel::kMembers) {
            EXPECT_EQ(s.seed.postings(9, m), 0) << "member " << m;
            EXPECT_LE(s.seed.receivable(m), 10000) << "member " << m << "'s totals corrected twice";
        }
    }
    bool saysHeldAtOnce() const override { return true; }
    bool logsHeld() const override { return true; }
    QString outcomeText() override { return u"rows "_s + QString::number(s.seed.codes(9).size()); }

private:
    test::Peer* peer() override { return s.peer.get(); }
    CollectionRunCancel s;
};

class SalesRunCancelFaults final : public ScriptFaultStep
{
public:
    explicit SalesRunCancelFaults(const FaultPlay& play) : s(faultArgs(play, u"updatevlx31.php"_s, PeerKind::WebServer))
    {
    }
    test::TestContext& context() override { return s.f.t; }
    QString target() const override { return u"updatevlx31.php"_s; }
    void press() override { pressCancel(s.f.t, ledger::salesRuns(), 7, QDate(2026, 4, 25)); }
    qlonglong rows(const QString& where = u"1"_s)
    {
        return s.f.value(u"SELECT COUNT(*) FROM @C.payadd WHERE add_runkey = 7 AND "_s + where);
    }
    qlonglong sales() { return s.f.value(u"SELECT COUNT(*) FROM @C.pay_pross WHERE addmuskey = 7"_s); }
    void checkNothingDone() override
    {
        EXPECT_EQ(rows(u"add_errcode = '0'"_s), 3) << "the rows handed to a script that did nothing are not back";
        EXPECT_EQ(sales(), 3) << "sales went without their cancel";
    }
    void checkHeld() override
    {
        EXPECT_EQ(rows(), 3) << "rows of the run handed to the script are gone";
        EXPECT_EQ(rows(u"add_errcode LIKE '4%'"_s), 3) << "the rows handed to the script are not held";
        EXPECT_EQ(sales(), 3) << "sales went while the outcome is unknown";
    }
    void checkDoneOnce() override
    {
        EXPECT_EQ(rows(), 0) << "the run is not cancelled";
        EXPECT_EQ(sales(), 0);
    }
    // The cancel never reads its script's answer: a complete one lets it go on as done.
    Expect expect(Fault f) const override { return f == Fault::ErrorAnswer ? Expect::Judged : FaultStep::expect(f); }
    QString heldText() override { return ledger::cancelUnknownText(ledger::salesRuns()); }
    void checkJudged() override
    {
        EXPECT_EQ(rows(), 0) << "the run whose script answered is not cancelled";
        EXPECT_EQ(sales(), 0);
    }
    bool saysHeldAtOnce() const override { return true; }
    bool logsHeld() const override { return true; }
    QString outcomeText() override { return u"rows "_s + QString::number(rows()); }

private:
    test::Peer* peer() override { return s.peer.get(); }
    SalesRunCancel s;
};

// ---- the text batch's apply (updatevlx40) and cancel (updatevlx41), pressed through its dialog ----

class TextBatchFaults final : public ScriptFaultStep
{
public:
    TextBatchFaults(bulkpost::TextBatchAction action, const FaultPlay& play)
        : s(action, faultArgs(play, script(action), PeerKind::WebServer))
    {
    }
    static QString script(bulkpost::TextBatchAction action)
    {
        return action == bulkpost::TextBatchAction::Apply ? u"updatevlx40.php"_s : u"updatevlx41.php"_s;
    }
    test::TestContext& context() override { return s.t; }
    QString target() const override { return script(s.m_action); }
    void press() override
    {
        s.t.messages.clear();
        // The dialog calls the script on its fourth tick, and shows the box.
        bulkpost::TextBatchDialog dialog(s.t.ctx, s.m_action, TextBatch::kStamp, u"a"_s);
        for (int i = 0; i < 4 && !dialog.called(); ++i)
            dialog.tick();
        s.result = dialog.result();
    }
    bool applying() const { return s.m_action == bulkpost::TextBatchAction::Apply; }
    qlonglong owed() { return s.value(u"SELECT pay_nonpayment FROM %1.member_user WHERE member_inx = 105"_s); }
    qlonglong postings() { return s.value(u"SELECT COUNT(*) FROM %1.pay_pross"_s); }
    void checkNothingDone() override
    {
        EXPECT_EQ(owed(), applying() ? 0 : 700) << "the member's totals moved by a call that did nothing";
        EXPECT_EQ(postings(), applying() ? 0 : 2);
    }
    void checkHeld() override
    {
        const qlonglong o = owed();
        EXPECT_TRUE(o == 0 || o == 700) << "the batch posted or taken back twice: the member owes " << o;
        EXPECT_LE(postings(), 2) << "the batch posted twice";
        EXPECT_EQ(s.value(u"SELECT COUNT(*) FROM %1.txtadd"_s), applying() || o == 700 ? 2 : 0)
            << "the batch's rows are gone while the outcome is unknown";
    }
    void checkDoneOnce() override { s.check(); }
    QString outcomeText() override { return u"owed "_s + QString::number(owed()); }

private:
    test::Peer* peer() override { return s.peer.get(); }
    TextBatch s;
};

// ---- the EB14 and EB22 applies (updatevlx8_EBver_upg1, updatevlx9_EBver_upg1) ----

class Eb14ApplyFaults final : public ScriptFaultStep
{
public:
    explicit Eb14ApplyFaults(const FaultPlay& play)
        : m_fault(play.fault), s(faultArgs(play, script(), PeerKind::WebServer))
    {
    }
    static QString script() { return u"updatevlx8_EBver_upg1.php"_s; }
    test::TestContext& context() override { return s.f.t; }
    QString target() const override { return script(); }
    void press() override { s.run(); }
    QString stat() { return s.f.prossStat(u"EB13261203"_s); }
    qlonglong applied() { return s.f.logLines().count(u"EB141203 파일처리 완료"_s); }
    bool fileKept() { return !filesBelowMatching(s.f.t.folder, u"EB141203"_s).isEmpty(); }
    void checkNothingDone() override
    {
        EXPECT_EQ(stat(), u"0"_s) << "the request file of a call that reached nothing is not open for the next run";
        EXPECT_EQ(applied(), 0);
        EXPECT_TRUE(fileKept()) << "the answer file is gone";
    }
    void checkHeld() override
    {
        // The script marks the request applied itself once its work is done.
        const QString now = stat();
        EXPECT_TRUE(now == u"9"_s || (now == u"1"_s && m_fault != Fault::Reset))
            << "the request file whose apply may have run is not held: '" << now.toStdString() << "'";
        if (now == u"9"_s) {
            EXPECT_EQ(applied(), 0) << "a file whose answer never came is logged as applied";
        }
        EXPECT_LE(applied(), 1) << "the file is logged as applied twice";
        EXPECT_TRUE(fileKept()) << "the answer file is gone";
    }
    void checkDoneOnce() override
    {
        EXPECT_EQ(stat(), u"1"_s) << "the file is not applied";
        s.check();
    }
    Expect expect(Fault f) const override
    {
        // The script's own failure is judged as ever: the file stays claimed for the support desk.
        return f == Fault::NothingSent ? Expect::Retried : Expect::Held;
    }
    // A request the script marked applied itself holds nothing.
    QString heldText() override
    {
        return stat() == u"9"_s ? kftcfiles::calledClaimMessage(u"EB13261203"_s) : QString();
    }
    QString outcomeText() override { return u"ea13 '"_s + stat() + u"'"_s; }

    static QStringList filesBelowMatching(const QString& folder, const QString& part)
    {
        QStringList out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.contains(part))
                out << f;
        }
        return out;
    }

private:
    test::Peer* peer() override { return s.peer.get(); }
    Fault m_fault;
    Eb14Apply s;
};

class Eb22ApplyFaults final : public ScriptFaultStep
{
public:
    explicit Eb22ApplyFaults(const FaultPlay& play) : s(faultArgs(play, script(), PeerKind::WebServer)) {}
    static QString script() { return u"updatevlx9_EBver_upg1.php"_s; }
    test::TestContext& context() override { return s.f.t; }
    QString target() const override { return script(); }
    void press() override { s.run(); }
    QString stat() { return s.f.text(u"SELECT pross_stat FROM @C.ea21 WHERE filename = 'EB21261215'"_s); }
    qlonglong applied()
    {
        return s.f.count(
            u"SELECT COUNT(*) FROM @C.pross_log WHERE prosnum = 7 AND prostxt = 'EB221215 파일처리 완료'"_s);
    }
    qlonglong collections() { return s.f.count(u"SELECT COUNT(*) FROM @C.pay_pross WHERE paystat = '1'"_s); }
    bool fileKept() { return !Eb14ApplyFaults::filesBelowMatching(s.f.t.folder, u"EB221215"_s).isEmpty(); }
    void checkNothingDone() override
    {
        EXPECT_EQ(stat(), u"0"_s) << "the request file of a call that reached nothing is not open for the next run";
        EXPECT_EQ(collections(), 0) << "collections posted by a call that did nothing";
        EXPECT_TRUE(fileKept()) << "the answer file is gone";
    }
    void checkHeld() override
    {
        EXPECT_EQ(stat(), u"9"_s) << "the request file whose apply may have run is not held";
        EXPECT_EQ(applied(), 0) << "a file whose answer never came is logged as applied";
        EXPECT_LE(collections(), 148) << "the withdrawn lines are collected twice";
        EXPECT_TRUE(fileKept()) << "the answer file is gone";
    }
    void checkDoneOnce() override
    {
        EXPECT_EQ(stat(), u"1"_s) << "the file is not applied";
        EXPECT_EQ(collections(), 148) << "the withdrawn lines are not collected once";
        s.check();
    }
    Expect expect(Fault f) const override { return f == Fault::NothingSent ? Expect::Retried : Expect::Held; }
    QString heldText() override { return kftcfiles::calledClaimMessage(u"EB21261215"_s); }
    QString outcomeText() override { return u"ea21 '"_s + stat() + u"'"_s; }

private:
    test::Peer* peer() override { return s.peer.get(); }
    Eb22Apply s;
};

// ---- the bulk change file's apply (updatevlx2) ----

class BulkFileApplyFaults final : public ScriptFaultStep
{
public:
    explicit BulkFileApplyFaults(const FaultPlay& play) : s(faultArgs(play, u"updatevlx2.php"_s, PeerKind::WebServer))
    {
    }
    test::TestContext& context() override { return s.t; }
    QString target() const override { return u"updatevlx2.php"_s; }
    void press() override { s.run(); }
    // The bulk-file window shows the apply's message in its box.
    QStringList told() override
    {
        QStringList out = s.t.messages.texts();
        if (!s.message.isEmpty())
            out << s.message;
        return out;
    }
    qlonglong amount()
    {
        return s.t.db.QueryValue(u"SELECT pay_monthdefault FROM "_s + s.clientDb + u".member_user"_s).toLongLong();
    }
    qlonglong items()
    {
        return s.t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + s.clientDb + u".user_item"_s).toLongLong();
    }
    void checkNothingDone() override
    {
        EXPECT_EQ(amount(), 5000) << "the member changed by a call that did nothing";
        EXPECT_EQ(items(), 1);
    }
    void checkHeld() override
    {
        const qlonglong a = amount();
        EXPECT_TRUE(a == 5000 || a == 9) << "the member's amount is neither before nor after the change: " << a;
        EXPECT_EQ(items(), 1) << "the member's items changed twice";
    }
    // The kill table's check takes every call as done or still held; a call
    // the script refused in full is neither, so the row checks the change itself.
    void checkDoneOnce() override
    {
        EXPECT_EQ(s.applied, bulkmembers::BulkApply::Result::Applied) << "the change is not applied";
        EXPECT_EQ(amount(), 9) << "the member's amount is not the file's";
        EXPECT_EQ(items(), 1) << "the member's one item, once";
        EXPECT_EQ(s.count(u"SELECT COUNT(*) FROM "_s + s.clientDb + u".script_call WHERE script = 'updatevlx2.php'"_s),
                  0)
            << "a call record of the applied change is left";
    }
    QString outcomeText() override { return u"amount "_s + QString::number(amount()); }

private:
    test::Peer* peer() override { return s.peer.get(); }
    BulkFileApply s;
};

// ---- bills: their creation's preparation (cashenv) and their mail (cashsendmail) ----

// A host that opens nothing: a screen that asks to go back closes.
struct NoHost final : core::ScreenOpener
{
    QWidget* load(core::ScreenId) override { return nullptr; }
    QWidget* show(core::ScreenId) override { return nullptr; }
    bool close(core::ScreenId) override { return true; }
};

// The bills of one batch, two of three with an e-mail address, mailed from the issued-bill list.
class BillMailFaults final : public ScriptFaultStep
{
public:
    BillMailFaults(bool wholeBatch, const FaultPlay& play) : m_batch(wholeBatch)
    {
        m_peer = test::Peer::startHttp(faultArgs(play, target(), PeerKind::WebServer));
        t.install.mailBase = m_peer ? m_peer->baseUrl() : QString();
        t.install.webBase = u"https://web.test"_s;
        t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-05-20 14:00:00')"_s);
        seed.bill({.stamp = u"2026-05-20 10:00:00"_s, .name = u"가나상사"_s});
        seed.bill({.stamp = u"2026-05-20 10:00:00"_s, .name = u"다라"_s, .member = 2});
        seed.bill({.stamp = u"2026-05-20 10:00:00"_s, .name = u"마바"_s, .email = u""_s, .member = 3});
    }
    test::TestContext& context() override { return t; }
    QString target() const override { return u"cashsendmail.php"_s; }
    void press() override
    {
        startPress(t);
        documents::BillsScreen screen(t.ctx);
        screen.setScreenOpener(&m_host);
        screen.reloadBatches();
        if (m_batch) {
            screen.MailBillsOfDate();
            return;
        }
        auto* bills = test::find<platform::FlexGrid>(screen, u"MSH2"_s);
        for (int r = bills->FixedRows(); r < bills->Rows(); ++r) {
            if (bills->TextMatrix(r, 3) == u"가나상사"_s)
                bills->setRow(r);
        }
        screen.MailOneBill();
    }
    qlonglong mailed() { return seed.value(u"SELECT IFNULL(SUM(mailcnt), 0) FROM @C.cashrender WHERE cr9 <> ''"_s); }
    qlonglong mailedOnce()
    {
        return seed.value(u"SELECT COUNT(*) FROM @C.cashrender WHERE cr9 <> '' AND mailcnt = 1"_s);
    }
    void checkNothingDone() override { EXPECT_EQ(mailed(), 0) << "bills counted as mailed by a call that did nothing"; }
    void checkHeld() override
    {
        EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender WHERE mailcnt > 1"_s), 0) << "a bill mailed twice";
        EXPECT_LE(mailed(), m_batch ? 2 : 1) << "bills mailed twice";
    }
    void checkDoneOnce() override
    {
        EXPECT_EQ(seed.value(u"SELECT COUNT(*) FROM @C.cashrender WHERE mailcnt > 1"_s), 0) << "a bill mailed twice";
        EXPECT_EQ(mailedOnce(), m_batch ? 2 : 1) << "the bills are not mailed once";
    }
    QString outcomeText() override { return u"mailed "_s + QString::number(mailed()); }

private:
    test::Peer* peer() override { return m_peer.get(); }
    QString& base() override { return t.install.mailBase; }
    bool m_batch;
    test::TestDatabase t;
    test::BillSeed seed{t};
    NoHost m_host;
    std::unique_ptr<test::Peer> m_peer;
};

// The month's bills created for the searched members and prepared for their mail.
class BillCreationFaults final : public ScriptFaultStep
{
public:
    explicit BillCreationFaults(const FaultPlay& play)
    {
        m_peer = test::Peer::startHttp(faultArgs(play, target(), PeerKind::WebServer));
        t.install.mailBase = m_peer ? m_peer->baseUrl() : QString();
    }
    test::TestContext& context() override { return t; }
    QString target() const override { return u"cashenv.php"_s; }
    void press() override
    {
        startPress(t);
        documents::BillCreationScreen screen(t.ctx);
        screen.setScreenOpener(&m_host);
        screen.SearchBillTargets(false);
        test::find<QPushButton>(screen, u"scrBTN_1"_s)->click();
    }
    // The bills of this press's month beside the one the seed made before.
    qlonglong created()
    {
        return seed.value(
            u"SELECT COUNT(*) FROM @C.cashrender WHERE cryymm = '2026-05' AND crdate <> '2026-05-02 09:00:00'"_s);
    }
    qlonglong twice()
    {
        return seed.value(u"SELECT COUNT(*) FROM (SELECT cr0 FROM @C.cashrender WHERE cryymm = '2026-05' "
                          u"GROUP BY cr0 HAVING COUNT(*) > 1) twice"_s);
    }
    void checkNothingDone() override { EXPECT_EQ(twice(), 0) << "a member billed twice for the month"; }
    void checkHeld() override
    {
        EXPECT_EQ(twice(), 0) << "a member billed twice for the month";
        EXPECT_EQ(created(), 13) << "the bills handed to the preparation are gone or made again";
    }
    void checkDoneOnce() override
    {
        EXPECT_EQ(twice(), 0) << "a member billed twice for the month";
        EXPECT_EQ(created(), 13) << "the month's bills are not there once";
    }
    // A failed preparation keeps the batch made, and its members are billed for the month.
    Expect expect(Fault f) const override
    {
        return f == Fault::NothingSent || f == Fault::ErrorAnswer ? Expect::Judged : Expect::Held;
    }
    void checkJudged() override { checkHeld(); }
    QString outcomeText() override { return u"bills "_s + QString::number(created()); }

private:
    test::Peer* peer() override { return m_peer.get(); }
    QString& base() override { return t.install.mailBase; }
    test::TestDatabase t;
    test::BillCreationSeed seed{t};
    NoHost m_host;
    std::unique_ptr<test::Peer> m_peer;
};

// ---- the donation receipts' issue (bill_exp00_sumpay) ----

class ReceiptIssueFaults final : public ScriptFaultStep
{
public:
    explicit ReceiptIssueFaults(const FaultPlay& play)
    {
        m_peer = test::Peer::startHttp(faultArgs(play, target(), PeerKind::WebServer));
        t.install.webBase = m_peer ? m_peer->baseUrl() : QString();
        t.install.webEditionSite = t.install.webBase;
        t.session.LoginPassword = u"pw"_s;
        t.clock.set(QDateTime(QDate(2025, 1, 15), QTime(10, 0)));
        t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2025-01-15 10:00:00')"_s);
        t.runScript(u"INSERT INTO dornsystem.admin_company (inx, id, welfare_use) VALUES (%1, '%2', 'N') "
                    u"ON DUPLICATE KEY UPDATE id = VALUES(id), welfare_use = 'N'"_s.arg(t.session.CompanyIndex)
                        .arg(t.session.LoginId));
        t.runScript(u"INSERT INTO "_s + seed.client
                    + u".comboload (combodivide, combotext, combodata) VALUES ('tallysheet', '기부금영수증', '9')"_s);
        seed.member({.number = 1, .name = u"김하나"_s});
        seed.member({.number = 2, .name = u"이두리"_s});
        seed.collection(1, u"24-03-05"_s, 10000);
        seed.collection(2, u"24-04-05"_s, 5000);
    }
    test::TestContext& context() override { return t; }
    QString target() const override { return u"bill_exp00_sumpay.php"_s; }
    void press() override
    {
        startPress(t);
        donations::DonationReceiptScreen screen(t.ctx);
        screen.setScreenOpener(&m_host);
        screen.setPrintOpener([](const QString&, const QByteArray&) {});
        test::find<QLineEdit>(screen, u"Txt_ordinance"_s)->setText(u"「소득세법」 제34조"_s);
        test::find<QPushButton>(screen, u"btn01"_s)->click();
    }
    qlonglong runs() { return seed.value(u"SELECT COUNT(*) FROM @C.giftbill"_s).toLongLong(); }
    qlonglong donors() { return seed.value(u"SELECT COUNT(*) FROM @C.giftsubbill"_s).toLongLong(); }
    qlonglong taken() { return seed.value(u"SELECT COUNT(*) FROM @C.pay_pross WHERE bill_div = '6'"_s).toLongLong(); }
    void checkNothingDone() override
    {
        EXPECT_EQ(runs(), 0) << "a receipt run made by a call that did nothing";
        EXPECT_EQ(taken(), 0);
    }
    void checkHeld() override
    {
        EXPECT_LE(runs(), 1) << "the receipts issued twice";
        EXPECT_LE(donors(), 2) << "a donor's receipt issued twice";
    }
    void checkDoneOnce() override
    {
        EXPECT_EQ(runs(), 1) << "the receipts are not issued once";
        EXPECT_EQ(donors(), 2);
        EXPECT_EQ(taken(), 2);
    }
    QString outcomeText() override { return u"runs "_s + QString::number(runs()); }

private:
    test::Peer* peer() override { return m_peer.get(); }
    test::TestDatabase t;
    test::GiftSeed seed{t};
    NoHost m_host;
    std::unique_ptr<test::Peer> m_peer;
};

// ---- the real-time registration: the request (CP_AdditionalServiceReq) and its answer (CP_AdditionalServiceRes) ----

class AddServiceFaults final : public FaultStep
{
public:
    AddServiceFaults(const QString& routine, const FaultPlay& play)
        : m_routine(routine),
          m_shortWait(play.fault == Fault::TimedOut),
          s(faultArgs(play, routine, PeerKind::Centre),
            play.fault == Fault::TimedOut ? kShortScriptTimeoutMs : transfer::KftcLinkModule::kSilenceMs)
    {
    }
    test::TestContext& context() override { return s.t; }
    QString target() const override { return m_routine; }
    // The centre's word of what it received, and what it registered.
    QJsonObject state()
    {
        if (!s.centre)
            return {};
        const auto r = platform::NetClient::httpGet((s.centre->baseUrl() + u"/control/state"_s).toUtf8(), "t", 5000);
        return QJsonDocument::fromJson(r.body).object();
    }
    int calls(const QString& routine)
    {
        int n = 0;
        for (const QJsonValue& c : state().value(u"calls"_s).toArray())
            n += c.toString() == routine ? 1 : 0;
        return n;
    }
    int asked() override { return calls(m_routine); }
    int otherAsks() override
    {
        return calls(registering() ? u"CP_AdditionalServiceRes"_s : u"CP_AdditionalServiceReq"_s);
    }
    bool registering() const { return m_routine == u"CP_AdditionalServiceReq"_s; }
    void press() override
    {
        s.run();
        // Only the first press waits briefly for a silent centre.
        if (m_shortWait && s.centre) {
            s.module = std::make_unique<transfer::KftcLinkModule>(s.centre->baseUrl());
            m_shortWait = false;
        }
    }
    // The centre plays "nothing sent" by refusing the request before it acts on it: the session
    // with it must open first.
    void reachNothing(bool) override {}
    bool nothingSentIsAClosedPort() const override { return false; }
    int peerSilenceMs() const override { return kCentreSilenceSeconds * 1000; }
    qlonglong answered()
    {
        return s.t.db
            .QueryValue(u"SELECT COUNT(*) FROM "_s + s.t.session.clientDatabase()
                        + u".kftc_addserv WHERE kas_responsecode = '0000'"_s)
            .toLongLong();
    }
    void checkNothingDone() override
    {
        EXPECT_EQ(s.member(), (QStringList{u"1"_s, u"0"_s, u"1"_s})) << "the member moved without an answer";
        EXPECT_EQ(answered(), 0);
        EXPECT_EQ(s.centreRegistrations(), 0) << "the centre registered a request that reached nothing";
    }
    void checkHeld() override
    {
        EXPECT_EQ(s.member(), (QStringList{u"1"_s, u"0"_s, u"1"_s})) << "the member moved without an answer";
        EXPECT_EQ(answered(), 0) << "an answer recorded that never came";
        EXPECT_LE(s.centreRegistrations(), 1) << "the centre was asked to register twice";
    }
    void checkDoneOnce() override
    {
        s.check();
        EXPECT_EQ(s.member(), (QStringList{u"1"_s, u"3"_s, u"3"_s})) << "the member is not registered";
        EXPECT_EQ(answered(), 1) << "the answer is not recorded once";
        EXPECT_EQ(s.centreRegistrations(), 1) << "the centre registered the member not once";
    }
    Expect expect(Fault f) const override
    {
        if (!registering())
            return Expect::Resumed;
        return FaultStep::expect(f);
    }
    QString heldText() override { return KftcAddService::kHeld; }
    QString outcomeText() override { return s.outcomeText(); }

private:
    QString m_routine;
    bool m_shortWait;
    KftcAddService s;
};

struct Row
{
    const char* step;
    std::function<std::unique_ptr<FaultStep>(const FaultPlay&)> make;
};

template<class T>
std::function<std::unique_ptr<FaultStep>(const FaultPlay&)> with()
{
    return [](const FaultPlay& p) { return std::make_unique<T>(p); };
}

const Row kRows[] = {
    {"SalesRunCleanUp", [](const FaultPlay& p) { return std::make_unique<SalesRunFaults>(u"updatevlx20.php"_s, p); }},
    {"SalesRunPosting", [](const FaultPlay& p) { return std::make_unique<SalesRunFaults>(u"updatevlx30.php"_s, p); }},
    {"MonthSales", with<MonthSalesFaults>()},
    {"CollectionRunCancel", with<CollectionRunCancelFaults>()},
    {"SalesRunCancel", with<SalesRunCancelFaults>()},
    {"TextBatchApply",
     [](const FaultPlay& p) { return std::make_unique<TextBatchFaults>(bulkpost::TextBatchAction::Apply, p); }},
    {"TextBatchCancel",
     [](const FaultPlay& p) { return std::make_unique<TextBatchFaults>(bulkpost::TextBatchAction::Cancel, p); }},
    {"Eb14Apply", with<Eb14ApplyFaults>()},
    {"Eb22Apply", with<Eb22ApplyFaults>()},
    {"BulkFileApply", with<BulkFileApplyFaults>()},
    {"BillCreation", with<BillCreationFaults>()},
    {"BillMailBatch", [](const FaultPlay& p) { return std::make_unique<BillMailFaults>(true, p); }},
    {"BillMailOne", [](const FaultPlay& p) { return std::make_unique<BillMailFaults>(false, p); }},
    {"DonationReceiptIssue", with<ReceiptIssueFaults>()},
    {"KftcAddServiceRequest",
     [](const FaultPlay& p) { return std::make_unique<AddServiceFaults>(u"CP_AdditionalServiceReq"_s, p); }},
    {"KftcAddServiceAnswer",
     [](const FaultPlay& p) { return std::make_unique<AddServiceFaults>(u"CP_AdditionalServiceRes"_s, p); }},
};

// Waits until the peer says the faulted call's server side is over.
bool waitForFault(const QString& log, const QString& target)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        QFile f(log);
        if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(target + u' '))
            return true;
        QThread::msleep(20);
    }
    return false;
}

const char* expectName(Expect e)
{
    return e == Expect::Retried   ? "nothing done, the second press does it once"
           : e == Expect::Held    ? "held and told, the second press asks nothing"
           : e == Expect::Resumed ? "the key kept, the second press asks for its answer only"
                                  : "the answer judged as ever, the second press repeats nothing";
}

// A box's text on one line, as the row's output shows it.
QString flat(QString text)
{
    return text.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ');
}

QString joined(const QStringList& texts)
{
    return texts.isEmpty() ? u"(no box)"_s : flat(texts.join(u" | "_s));
}

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.step;
}

void PrintTo(const FaultKind& kind, std::ostream* os)
{
    *os << kind.name;
}

class AnswerFaultTest : public ::testing::TestWithParam<std::tuple<Row, FaultKind>>
{
};

TEST_P(AnswerFaultTest, TheSecondPressNeitherRepeatsNorLosesWhatTheBrokenAnswerMayHaveDone)
{
    const Row& row = std::get<0>(GetParam());
    const FaultKind& kind = std::get<1>(GetParam());
    const FaultPlay play{kind.fault, QString::fromLatin1(kind.peer),
                         platform::joinPath(test::tempFolder(), u"faults.log"_s)};
    const std::unique_ptr<FaultStep> step = row.make(play);
    test::TestContext& t = step->context();
    const QString target = step->target();
    const Expect expect = step->expect(kind.fault);
    SCOPED_TRACE(std::string(row.step) + ", " + kind.name + " on " + target.toStdString() + ": expected "
                 + expectName(expect));

    // The first press, its answer broken.
    if (kind.fault == Fault::NothingSent)
        step->reachNothing(true);
    QElapsedTimer pressed;
    pressed.start();
    {
        std::optional<shared::ScriptTimeoutOverride> shortWait;
        if (kind.fault == Fault::TimedOut)
            shortWait.emplace(kShortScriptTimeoutMs);
        step->press();
    }
    if (kind.fault == Fault::TimedOut) {
        EXPECT_LT(pressed.elapsed(), step->peerSilenceMs())
            << "the press waited until the server closed the connection: the call's own time-out never ended the wait";
    }
    // Wait for the server's side of the broken call before looking.
    if (kind.fault != Fault::NothingSent || !step->nothingSentIsAClosedPort()) {
        ASSERT_TRUE(waitForFault(play.log, target))
            << "the press never called " << target.toStdString() << ": " << joined(step->told()).toStdString();
    }
    if (kind.fault == Fault::NothingSent)
        step->reachNothing(false);
    const int asked = step->asked();
    const int other = step->otherAsks();
    const QStringList first = step->told();
    std::printf("%s %s: first press %s, %d call(s): %s\n", row.step, kind.name, qUtf8Printable(step->outcomeText()),
                asked, qUtf8Printable(joined(first)));
    EXPECT_FALSE(first.isEmpty()) << "the first press told the user nothing";
    // Only a closed port keeps a request from going out at all.
    const int sent = kind.fault == Fault::NothingSent && step->nothingSentIsAClosedPort() ? 0 : 1;
    if (expect == Expect::Retried) {
        EXPECT_EQ(asked, sent) << "calls of " << target.toStdString();
        step->checkNothingDone();
    } else if (expect == Expect::Judged) {
        EXPECT_EQ(asked, sent) << "calls of " << target.toStdString();
        step->checkJudged();
    } else {
        EXPECT_EQ(asked, 1) << "the request went out once: calls of " << target.toStdString();
        step->checkHeld();
        if (expect == Expect::Held && step->saysHeldAtOnce()) {
            EXPECT_TRUE(joined(first).contains(flat(step->heldText())))
                << "the press did not say that the outcome is unknown and the hand-over held: "
                << joined(first).toStdString();
        }
        if (expect == Expect::Held && step->logsHeld()) {
            EXPECT_GE(heldLogLines(t), 1) << "no '확인 필요' line in the process log";
        }
    }

    // The second press, the peer healthy again.
    t.messages.clear();
    step->press();
    const int askedAfter = step->asked();
    const QStringList second = step->told();
    std::printf("%s %s: second press %s, %d call(s): %s\n", row.step, kind.name, qUtf8Printable(step->outcomeText()),
                askedAfter, qUtf8Printable(joined(second)));
    switch (expect) {
    case Expect::Retried:
        EXPECT_EQ(askedAfter, asked + 1) << "the second press did not hand it over once more: calls of "
                                         << target.toStdString();
        step->checkDoneOnce();
        break;
    case Expect::Held:
        EXPECT_EQ(askedAfter, asked)
            << "the second press called " << target.toStdString()
            << " again, though the first call's outcome is unknown: the work may be done twice";
        EXPECT_EQ(step->otherAsks(), other) << "the second press handed the step over again";
        step->checkHeld();
        if (!step->heldText().isEmpty()) {
            EXPECT_TRUE(joined(first + second).contains(flat(step->heldText())))
                << "neither press said that the hand-over is held (" << flat(step->heldText()).toStdString()
                << "): " << joined(first + second).toStdString();
        }
        break;
    case Expect::Judged:
        EXPECT_EQ(askedAfter, asked) << "the second press called " << target.toStdString()
                                     << " again for what the first press already settled";
        step->checkJudged();
        break;
    case Expect::Resumed:
        EXPECT_EQ(askedAfter, asked + 1) << "the second press did not ask for the answer under the kept key";
        EXPECT_EQ(step->otherAsks(), other) << "the second press asked the centre to register again";
        step->checkDoneOnce();
        break;
    }
}

// The web server's faults arrive as the outcomes the rows stand on: a closed
// port reaches nothing, the script's own failure is a complete answer, and
// every fault after the request went out leaves the outcome unknown; the call
// after a faulted one is answered as usual.
TEST(AnswerFaultPeers, EachFaultArrivesAsTheOutcomeTheTableStandsOn)
{
    QStringList args{u"--fault-log"_s, platform::joinPath(test::tempFolder(), u"faults.log"_s), u"--fault-silence"_s,
                     QString::number(kPeerSilenceSeconds)};
    for (const FaultKind& k : kFaults) {
        if (k.fault != Fault::NothingSent)
            args << u"--fault"_s << QString::fromLatin1(k.name) + u".php="_s + QString::fromLatin1(k.peer);
    }
    const std::unique_ptr<test::Peer> peer = test::Peer::startHttp(args);
    ASSERT_TRUE(peer);
    test::SettableClock clock;
    const shared::ScriptTimeoutOverride shortWait(kShortScriptTimeoutMs);
    for (const FaultKind& k : kFaults) {
        const QString base = k.fault == Fault::NothingSent ? closedAddress() : peer->baseUrl();
        const QString url = base + u"/dornkelt/cs_load/"_s + QString::fromLatin1(k.name) + u".php?say="_s
                            + shared::UrlEncodeAnsi(u"처리완료"_s);
        const shared::ServerAnswer first = shared::HttpGetText(clock, url);
        const shared::CallOutcome expected = k.fault == Fault::NothingSent   ? shared::CallOutcome::NotReached
                                             : k.fault == Fault::ErrorAnswer ? shared::CallOutcome::Answered
                                                                             : shared::CallOutcome::Unknown;
        EXPECT_EQ(first.outcome(), expected) << k.name << ": " << first.error.toStdString();
        if (k.fault == Fault::ErrorAnswer) {
            EXPECT_TRUE(first.text.startsWith(u"적용 오류"_s)) << first.text.toStdString();
        }
        if (k.fault == Fault::NothingSent)
            continue;
        const shared::ServerAnswer again = shared::HttpGetText(clock, url);
        EXPECT_TRUE(again.ok && again.text == u"처리완료"_s)
            << k.name << ": the call after the faulted one is not answered as usual: " << again.error.toStdString();
    }
}

// The rows are the steps the call-site check beside the kill tables names.
TEST(AnswerFaultTable, ItsRowsAreTheStepsTheCallSiteCheckNames)
{
    QStringList rows;
    for (const Row& row : kRows)
        rows << QString::fromLatin1(row.step);
    EXPECT_EQ(rows, answerFaultSteps());
}

INSTANTIATE_TEST_SUITE_P(Steps, AnswerFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::ValuesIn(kFaults)),
                         [](const ::testing::TestParamInfo<std::tuple<Row, FaultKind>>& c) {
                             return std::string(std::get<0>(c.param).step) + "_" + std::get<1>(c.param).name;
                         });

} // namespace
