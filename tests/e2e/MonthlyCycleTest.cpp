// The monthly cycle end to end: the demo head office signs in, registers three
// members, sends their EI13 and EB13 files to the simulated KFTC centre, applies
// the EB14 answer, raises the month's sales, writes, sends and applies the EB21
// and its EB22, looks at the card, the ledger, the summaries and the file
// history, and queues the result notice of the refused line. Each step checks
// the rows it leaves, the files it writes and what the peers received, so that
// a failure names the step and what differed.

#include "platform/Cp949.h"
#include "platform/NetClient.h"
#include "platform/Paths.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "shared/FormHelpers.h"
#include "shared/WorkFolders.h"
#include "sms/ResultTargets.h"
#include "sms/SmsSender.h"
#include "sms/ui/Lms2Window.h"
#include "session/SignIn.h"
#include "session/ui/InitSessionFlow.h"
#include "mainwin/FileHistory.h"
#include "mainwin/ReceivablesSummary.h"
#include "mainwin/ui/FileHistoryWindow.h"
#include "mainwin/ui/MainWindow.h"
#include "mainwin/ui/ReceivablesPanel.h"
#include "mainwin/ui/ScreenHost.h"
#include "app/CompositionRoot.h"
#include "support/DemoData.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/Peers.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/TestSecrets.h"
#include "kftcfiles/eb13/Eb14Apply.h"
#include "kftcfiles/eb13/ui/Eb13CreateScreen.h"
#include "kftcfiles/ei13/ui/Ei13Screen.h"
#include "kftcfiles/withdrawal/Eb21List.h"
#include "kftcfiles/withdrawal/Eb22Apply.h"
#include "kftcfiles/withdrawal/MonthSales.h"
#include "kftcfiles/withdrawal/ui/WithdrawalTargetsScreen.h"
#include "members/card/ui/CustomerCardWindow.h"
#include "members/card/ui/LedgerPage.h"
#include "members/registration/ui/AgreementEvidencePopup.h"
#include "members/registration/ui/MemberFieldSet.h"
#include "members/registration/ui/RegistrationWindow.h"
#include "reports/CmsReport.h"
#include "reports/MonthlyReport.h"
#include "transfer/KftcLinkModule.h"
#include "transfer/ui/KftcTransferScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

// The same password goes to CheckLogin in step 1, so the login that loadDemoCompany creates must
// accept it.
const QString kPassword = u"demo1234"_s;
// Given both to the installation in SetUp and to the centre's scenario in startCentre, so that the
// two sides of a transfer know one partner number.
const QString kPartner = u"VELT000001"_s;

// Stands in for the address lookup that CheckLogin is handed. It ignores its argument and gives
// one fixed successful answer, so the sign-in of step 1 needs no outside server and sees the same
// address on each run.
shared::ServerAnswer noAddress(const QString&)
{
    return {true, 200, u"192.0.2.1"_s, {}};
}

// The records of a KFTC file, cut at their length; the rest that no record fills is kept apart.
struct Records
{
    QList<QByteArray> records;
    // Bytes left after the last whole record. The tests demand it empty, which proves that the
    // file's size is an exact multiple of the record length.
    QByteArray rest;
};

// Splits by length alone, without looking for line ends. 605 bytes cut at 120 give five records
// and a rest of 5 bytes; empty input gives no record and an empty rest. The length must be above
// zero, or the loop would not advance.
Records cut(const QByteArray& bytes, int length)
{
    Records r;
    int at = 0;
    for (; at + length <= bytes.size(); at += length)
        r.records.append(bytes.mid(at, length));
    r.rest = bytes.mid(at);
    return r;
}

// A field of a record by its first byte, counted from 1 as the record layouts count.
QByteArray field(const QByteArray& record, int from, int length)
{
    // The layouts count from 1 and mid from 0, hence the minus one: field(r, 1, 1) is the record's
    // first byte. On a record that is too short the result is shorter or empty, so the comparison
    // fails instead of the test crashing.
    return record.mid(from - 1, length);
}

// Accepts zero-filled and space-filled fields alike: "0000000020000" reads as 20000. A blank field
// or one that is no number reads as 0, so a wrong position usually shows up as an unexpected 0.
qlonglong number(const QByteArray& record, int from, int length)
{
    return field(record, from, length).trimmed().toLongLong();
}

// The data record of a payer number (as the files write it, left-aligned in 20 bytes at 'at').
QByteArray recordOf(const QList<QByteArray>& records, const QByteArray& payer, int at)
{
    // The leading 'R' keeps header and trailer out of the search. The whole trimmed field has to
    // match, and the first match wins. The empty result is used both ways: as a failure for a
    // member who must be in the file, and as the proof in step 4 that the refused member is not.
    for (const QByteArray& r : records) {
        if (r.startsWith('R') && field(r, at, 20).trimmed() == payer)
            return r;
    }
    return {};
}

// Holds the database, the three peers and the session that all the steps share. The web and FTP
// peers start in SetUp, but the KFTC centre starts in the test body, because its scenario needs
// account numbers read from the files written there.
class MonthlyCycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // When this fails, SetUp ends here and the test body is skipped, but TearDown still runs.
        // That is why TearDown asks for the connection again before it touches the database.
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"bizclient.sql"_s);
        // The client number marks whatever this test puts into the databases it shares with
        // others. The login is built from it too, and TearDown deletes by it.
        n = t.createClientDatabase();
        login = u"demo"_s + n;
        client = t.session.clientDatabase();
        test::loadDemoCompany(t, n, login);
        t.session.ProgramVersion = u"26121701"_s;
        t.session.Connection = &t.db;
        t.session.BackupFolder = platform::joinPath(platform::dataRoot(t.install), u"fileback"_s);
        t.install.kftcPartnerId = kPartner;
        // The cycle runs on a Thursday morning, on the server and on the PC.
        t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-12-17 09:00:00')"_s);
        // The SET above fixes NOW() for this database connection, while this sets the clock object
        // of the program. Both must show the same moment, and step 4 moves both to the next
        // morning before the EB22 is applied.
        t.clock.set(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));

        // The operator's web scripts, with the demo's withdrawal targets.
        m_requestLog = platform::joinPath(test::tempFolder(), u"web-requests.log"_s);
        // The peer writes each request to the log that webRequests reads back. The web base can be
        // set only after the start, because the peer tells its own URL.
        m_web = test::Peer::startHttp({u"--demo"_s, u"--request-log"_s, m_requestLog});
        ASSERT_TRUE(m_web);
        t.install.webBase = m_web->baseUrl();

        // The agreement-evidence store on the operator's FTP server.
        m_storeRoot = test::tempFolder();
        // The login's evidence folder has to exist under the store root before the registrations
        // of step 2 upload to it. Step 2 later lists this same path to count what arrived.
        QDir().mkpath(
            platform::joinPath(m_storeRoot, u"html/veltocmskr/web_velto/data/ea_file"_s, login, u"ei13/agreefile"_s));
        m_ftp = test::Peer::startFtp(m_storeRoot, u"evid"_s, test::kTestEvidencePassword);
        ASSERT_TRUE(m_ftp);
        t.install.evidenceHost = u"127.0.0.1"_s;
        t.install.evidencePort = m_ftp->port();
        t.install.evidenceUser = u"evid"_s;
        t.install.evidencePassword = test::kTestEvidencePassword;
    }

    void TearDown() override
    {
        if (!t.connected())
            return;
        // The rows deleted here lie in databases other than the client's own, where they would
        // stay visible to other tests. Each delete is limited to this client's number or bank key.
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {n});
        t.db.ExecuteSql(u"DELETE FROM dornsystem.saveip WHERE login_db = ?"_s, {n});
        t.db.ExecuteSql(u"DELETE FROM dornsystem.comboload WHERE combodivide = ?"_s, {bankKey()});
        t.db.ExecuteSql(u"DELETE FROM bizclient.BIZ_MSG WHERE CINFO = ?"_s, {n});
        // Gives the connection its running clock back; a fixed timestamp would otherwise hold for
        // whatever still uses this connection.
        t.runScript(u"SET timestamp = DEFAULT"_s);
    }

    // Unique per client, so that the bank list inserted in step 1 can be deleted again without
    // touching another list in comboload.
    QString bankKey() const { return u"banke2e"_s + n; }

    qlonglong count(const QString& sql, const core::SqlValues& values = {})
    {
        // Works on a copy because replace changes the string in place. @C stands for the client
        // database's name, which cannot be bound as a parameter; the other values go through the
        // question marks. A NULL, such as a SUM over no rows, comes back as 0.
        QString text = sql;
        return t.db.QueryValue(text.replace(u"@C"_s, client), values).toLongLong();
    }
    QString text(const QString& sql, const core::SqlValues& values = {})
    {
        QString s = sql;
        return t.db.QueryValue(s.replace(u"@C"_s, client), values).toString();
    }
    // Columns of a member joined by "/", as text for the failure's message.
    std::string member(qlonglong inx, const QString& columns)
    {
        // The columns are pasted into the statement, so a reserved word such as `remove` needs its
        // backticks in the caller's text. CONCAT_WS skips NULL values together with their
        // separator, so a NULL column shortens the text instead of leaving an empty place between
        // two slashes.
        return text(u"SELECT CONCAT_WS('/', "_s + columns + u") FROM @C.member_user WHERE member_inx = ?"_s, {inx})
            .toStdString();
    }
    // Every box shown so far, for a failure's message.
    std::string shown() const
    {
        QStringList texts;
        // Takes the last four boxes at most. With six entries it starts at index 2; with three,
        // the max keeps the start at 0.
        for (const auto& e : t.messages.entries().mid(std::max<qsizetype>(0, t.messages.entries().size() - 4)))
            texts.append(e.title + u": "_s + e.text);
        return texts.join(u"\n"_s).toStdString();
    }
    // The web peer's requests, their queries decoded.
    QStringList webRequests() const
    {
        // Reads the log afresh on each call, from the start of the test. The later checks for
        // exactly one call of a script therefore cover all the steps up to that point, and a
        // repeated call anywhere before would make them fail.
        QStringList lines = QString::fromUtf8(test::readFile(m_requestLog)).split(u'\n', Qt::SkipEmptyParts);
        for (QString& line : lines)
            line = QUrl::fromPercentEncoding(line.toLatin1());
        return lines;
    }
    QString workFile(const QString& kind, const QString& name) const
    {
        return platform::joinPath(shared::KftcWorkFolder(t.ctx, kind), name);
    }
    // The archive of a login's kind and year: where a processed work file goes.
    QString archived(const QString& kind, const QString& name) const
    {
        // The year is fixed because the test's clock stands in December 2026. If the test's dates
        // are moved to another year, this path has to follow.
        return platform::joinPath(t.session.BackupFolder, login, kind, u"2026"_s, name);
    }

    // The centre processes what is due and the KFTC screen sends name, then takes in what came back.
    QStringList send(transfer::KftcTransferScreen& w, const QStringList& names)
    {
        QStringList sent;
        for (const QString& name : names) {
            // The send frame is shown anew for each name and the row is looked up after that, so
            // no item pointer found before the previous click is used again.
            w.showSendFrame();
            QTreeWidgetItem* found = nullptr;
            for (int r = 0; r < w.sendList()->topLevelItemCount(); ++r) {
                if (w.sendList()->topLevelItem(r)->text(1) == name)
                    found = w.sendList()->topLevelItem(r);
            }
            if (!found) {
                // A name that is not listed marks the test as failed, but the loop goes on with
                // the next one. The returned list is then shorter than the list of names.
                ADD_FAILURE() << "the KFTC screen does not list " << name.toStdString();
                continue;
            }
            w.sendList()->setCurrentItem(found);
            test::find<QPushButton>(&w, u"scrBTN3"_s)->click();
            // click() returns after the connected slots have run, so the last box is the one that
            // ended this send. At least one box must have been shown by then, since last() needs
            // an entry.
            sent.append(t.messages.entries().last().title);
        }
        return sent;
    }
    // Steers the simulated centre through its own control paths, apart from what the KFTC screen
    // sends it. Callers assert the result, because without a successful process call the centre
    // has no answer file for receive to find.
    bool control(const QByteArray& path, const QList<std::pair<QByteArray, QByteArray>>& fields = {})
    {
        return platform::NetClient::httpPost((m_centre->baseUrl() + QString::fromLatin1(path)).toUtf8(), fields, "test",
                                             5000)
            .ok;
    }
    // What the centre took in: "name flag total amount size" per file, oldest first.
    QStringList centreReceived() const
    {
        const auto state =
            platform::NetClient::httpGet((m_centre->baseUrl() + u"/control/state"_s).toUtf8(), "test", 5000);
        QStringList out;
        // If the reply is no valid JSON, the array is empty and the caller's comparison fails with
        // an empty text. As an example of a line, an EB13 of five records reads "EB131216 N 3 0
        // 600": three members, no amount, 5 times 120 bytes.
        for (const QJsonValue& f : QJsonDocument::fromJson(state.body).object().value(u"sent"_s).toArray()) {
            const QJsonObject o = f.toObject();
            out << o.value(u"name"_s).toString() + u' ' + o.value(u"flag"_s).toString() + u' '
                       + QString::number(o.value(u"total"_s).toInteger()) + u' '
                       + QString::number(o.value(u"amount"_s).toInteger()) + u' '
                       + QString::number(o.value(u"size"_s).toInteger());
        }
        return out;
    }
    QStringList receive(transfer::KftcTransferScreen& w)
    {
        w.showRecvFrame();
        QStringList names;
        for (int r = 0; r < w.recvList()->topLevelItemCount(); ++r) {
            // The names are gathered before the button is clicked, from the rows the screen has
            // ticked by itself. The result tells what was about to be fetched; whether a file
            // arrived is checked separately in the work folder.
            if (w.recvList()->topLevelItem(r)->checkState(0) == Qt::Checked)
                names.append(w.recvList()->topLevelItem(r)->text(1));
        }
        test::find<QPushButton>(&w, u"scrBTN5"_s)->click();
        return names;
    }

    // Takes the accounts as JSON objects joined by commas, without the outer brackets. The
    // institution's code and password come from the session, so step 1 must have signed in before.
    // A failed ASSERT leaves just this helper, so callers have to check afterwards whether
    // m_module is there.
    void startCentre(const QByteArray& accounts)
    {
        const QString scenario = test::peerInputFile(u"centre.json"_s);
        QFile f(scenario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"institutions": [{"code": ")" + t.session.OrgCode.toLatin1() + R"(", "password": ")"
                + t.session.OrgPassword.toUtf8() + R"(", "partner": ")" + kPartner.toLatin1()
                + R"(", "monthLimit": 50000000, "bankName": "국민은행", "fee": 150}],
                "accounts": [)"
                + accounts + "]}");
        // Closing writes out what is still buffered; the peer, started next, reads the file from
        // disk.
        f.close();
        m_centre = test::Peer::startKftcCentre({u"--scenario"_s, scenario, u"--today"_s, u"20261217"_s});
        ASSERT_TRUE(m_centre);
        // The module is bound to the URL of the centre just started, so each new centre needs a
        // new module. The previous one is destroyed here, and no transfer screen built on it may
        // still be in use; step 3 ends its screen's block before step 4 comes here.
        m_module = std::make_unique<transfer::KftcLinkModule>(m_centre->baseUrl(), 5000);
    }

    // Must stay the first member: m_sms and root are built from its context and are destroyed
    // before it. The peers and the link module, declared last, go first of all.
    test::TestDatabase t;
    sms::SmsModule m_sms{t.ctx};
    app::CompositionRoot root{t.ctx};
    QString n;
    QString login;
    QString client;
    QString m_requestLog;
    QString m_storeRoot;
    std::unique_ptr<test::Peer> m_web;
    std::unique_ptr<test::Peer> m_ftp;
    std::unique_ptr<test::Peer> m_centre;
    std::unique_ptr<transfer::KftcLinkModule> m_module;
};

// Returns nothing because ASSERT macros can be used only in a void function. An entry that is not
// found ends this helper but not the test, which goes on with the old selection, so the first
// failure in the output is the one to read.
void choose(QComboBox* combo, const QString& entry)
{
    const int i = combo->findText(entry);
    ASSERT_GE(i, 0) << "no entry " << entry.toStdString() << " in " << combo->objectName().toStdString();
    combo->setCurrentIndex(i);
}

struct NewMember
{
    QString name;
    // Decides how the other fields are read: for "CMS출금" a bank is chosen and evidence is handed
    // in, for "신용카드결제" the bank stays empty and neither happens.
    QString method;
    QString bank;    // the bank's entry, empty for a card
    QString account; // or the card number
    QString holderNumber;
    QString holderName;
    QString amount;
    QString phone;
};

// One long test instead of six, because each step works on the rows and files of the one before.
// ASSERT guards what later lines would dereference or index; EXPECT lets the step go on, so that
// one run shows as many differences as possible.
TEST_F(MonthlyCycleTest, FromANewMemberToTheResultNotice)
{
    // ---------------------------------------------------------------- 1
    std::unique_ptr<QWidget> mainWidget;
    {
        SCOPED_TRACE("step 1: the demo head office signs in");
        // CheckLogin is given the database and the login but no session, so the test itself enters
        // the login into the session. InitSession comes after that, and the fields checked below
        // are read once it has run.
        ASSERT_EQ(session::CheckLogin(t.db, login, kPassword, &noAddress), session::SignedIn);
        t.session.LoginId = login;
        t.session.LoginSucceeded = true;
        mainWidget.reset(session::InitSession(t.ctx, m_sms, root.mainWindowFactory()));
        ASSERT_NE(mainWidget, nullptr);
        EXPECT_EQ(t.session.ClientNumber, n);
        EXPECT_EQ(t.session.CompanyName, u"벨토데모"_s);
        // The same number is expected again in step 3, at byte 10 of the EB13 header, and
        // startCentre names it as the institution's code.
        EXPECT_EQ(t.session.OrgCode, u"9900000001"_s);
        EXPECT_TRUE(t.session.isHeadOffice());
        EXPECT_TRUE(t.session.AgreementFilesEnabled) << "the demo submits agreement evidence";
        // The banks of this test's own code list: the shared one is other tests' too.
        t.session.BankCodeKey = bankKey();
        // The bank numbers entered here reappear in seven digits: 4 becomes 0040000 in the first
        // member's row and in the files, and 88 becomes 0880000 in the second's. The first three
        // digits are the code by which the centre's scenario names a bank.
        t.db.ExecuteSql(u"INSERT INTO dornsystem.comboload (combodivide, combotext, combodata) VALUES "
                        u"(?, '국민은행', '4'), (?, '농협', '11'), (?, '신한은행', '88')"_s,
                        {bankKey(), bankKey(), bankKey()});
        t.messages.clear();
    }
    auto* main = qobject_cast<mainwin::MainWindow*>(mainWidget.get());
    ASSERT_NE(main, nullptr);
    mainwin::ScreenHost* host = main->screens();

    // ---------------------------------------------------------------- 2
    const qlonglong before = count(u"SELECT COALESCE(MAX(member_inx), 0) FROM @C.member_user"_s);
    // Each member takes another path. The first is refused at registration, the second is
    // registered and then withdrawn in part, and the card member must stay out of the CMS files.
    // The second's holder differs from the member, so mixing up the two names would show. Dashes
    // and commas are typed on purpose: 123-45-600001 is stored as 12345600001, and 30,000 as
    // 30000.
    const QList<NewMember> newMembers = {
        {u"정하늘"_s, u"CMS출금"_s, u"국민은행"_s, u"123-45-600001"_s, u"800101"_s, u"정하늘"_s, u"30,000"_s,
         u"010-2000-0001"_s},
        {u"이서연"_s, u"CMS출금"_s, u"신한은행"_s, u"110-222-333444"_s, u"750505"_s, u"박영희"_s, u"20,000"_s,
         u"010-2000-0002"_s},
        {u"최카드"_s, u"신용카드결제"_s, QString(), u"9410123456789012"_s, u"2912"_s, u"최카드"_s, u"15,000"_s,
         u"010-2000-0003"_s},
    };
    // Filled in the order of newMembers, and the later steps rely on that: index 0 is the refused
    // member, 1 the partly withdrawn one, 2 the card member.
    QList<qlonglong> inx;
    {
        SCOPED_TRACE("step 2: three members registered with their agreement evidence");
        t.session.setOption(core::ProgramOption::WithoutItems, true); // the scheduled amount is the one item
        auto* w = qobject_cast<members::RegistrationWindow*>(host->show(core::ScreenId::NewMember));
        ASSERT_NE(w, nullptr);
        members::MemberFieldSet* f = w->fields();
        const QString evidence = platform::joinPath(test::tempFolder(), u"agree.jpg"_s);
        // The content does not matter, but the size does: step 3 expects the EI13 file to be
        // larger than two of these, 4096 bytes, as the sign that both were packed into it.
        test::writeFile(evidence, QByteArray(2048, 'j'));
        for (const NewMember& m : newMembers) {
            SCOPED_TRACE(m.name.toStdString());
            // One window serves all three members, so it is reset before each; otherwise entries
            // of the member before, such as the bank, could remain for the card member, for whom
            // none is chosen.
            w->InitRegistrationScreen();
            choose(f->cbo1(members::Combo::CollectionMethod), m.method);
            f->indata(members::Field::CustomerName)->setText(m.name);
            f->indata(members::Field::MonthlyAmount)->setReadOnly(false);
            f->indata(members::Field::MonthlyAmount)->setText(m.amount);
            if (!m.bank.isEmpty())
                choose(f->cbo1(members::Combo::Bank), m.bank);
            f->indata(members::Field::AccountNumber)->setText(m.account);
            f->indata(members::Field::HolderNumber)->setText(m.holderNumber);
            f->indata(members::Field::HolderName)->setText(m.holderName);
            f->indata(members::Field::HolderMobile)->setText(m.phone);
            f->indata(members::Field::FreeF)->setText(m.phone);
            f->cbo1(members::Combo::SalesDay)->setEditText(u"10"_s);
            f->cbo1(members::Combo::WithdrawalDay)->setEditText(u"15"_s);
            // Two of the three members hand in evidence. The count of files on the store, the
            // EI13's total and the centre's figure for it all have to be 2.
            if (m.method == u"CMS출금"_s)
                w->takeEvidence({QDateTime(QDate(2026, 12, 17), QTime(9, 0)), 1, u"jpg"_s, evidence});
            // The answer has to be ready before the click, because click() returns only when the
            // save and its boxes are done.
            t.messages.answerYes();
            find<QPushButton>(*w, u"scrBTN_1"_s)->click();
            EXPECT_EQ(t.messages.lastText().toStdString(), "정상 저장하였습니다. ");
            // The highest number belongs to the member just saved, as this client database is the
            // test's own and nothing else registers members in it meanwhile.
            inx.append(count(u"SELECT MAX(member_inx) FROM @C.member_user"_s));
        }
        ASSERT_EQ(inx.size(), 3);
        // Shows that the numbering goes on from the members the demo data brought along, without a
        // gap.
        EXPECT_EQ(inx[0], before + 1);
        // The value 1 in settle_accounts marks a CMS member and 5, checked below, a card member.
        // cms_status starts at 0 here; the later checks follow it through the cycle as the files
        // are written and answered.
        EXPECT_EQ(member(inx[0], u"username, settle_accounts, bank_code, account_no, account_name, `remove`, "
                                 u"cms_status, pay_monthdefault, cms_agree_status"_s),
                  "정하늘/1/0040000/12345600001/정하늘/1/0/30000/1");
        EXPECT_EQ(member(inx[1], u"username, bank_code, account_name, account_jumin, cms_agree_status"_s),
                  "이서연/0880000/박영희/750505/1");
        EXPECT_EQ(member(inx[2], u"username, settle_accounts, account_no"_s), "최카드/5/9410123456789012");
        // With the WithoutItems option set above, the save writes one item for each member, so
        // three members leave three rows.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM @C.user_item WHERE ui_perinx IN (?, ?, ?)"_s, {inx[0], inx[1], inx[2]}),
                  3);
        // The two CMS members' evidence is on the operator's store.
        const QStringList stored = QDir(platform::joinPath(m_storeRoot, u"html/veltocmskr/web_velto/data/ea_file"_s,
                                                           login, u"ei13/agreefile"_s))
                                       .entryList(QDir::Files);
        EXPECT_EQ(stored.size(), 2) << stored.join(u',').toStdString();
        host->close(core::ScreenId::NewMember);
    }
    // The payer numbers the files carry: the member number in ten digits.
    QList<QByteArray> payer;
    // Member 57 becomes 0000000057. The files are searched with this text, while the database
    // checks on member_user use the plain number. A number longer than the set length would stay
    // whole, since rightJustified does not cut by default.
    for (qlonglong i : inx)
        payer.append(QByteArray::number(i).rightJustified(t.session.PayerNumberLength, '0'));

    // ---------------------------------------------------------------- 3
    const QDate fileDay(2026, 12, 16); // the morning's KFTC file date is the day before
    // The same file has two names. In the work folder and at the centre it carries month and day,
    // EB131216; the database rows carry the year as well, EB13261216. Mixing them up finds no row
    // or no file.
    const QString mmdd = fileDay.toString(u"MMdd"_s);
    // Declared outside the step because step 4 compares the account in the EB21 with what the EB13
    // registered.
    QByteArray accountOfB;
    {
        SCOPED_TRACE("step 3: EI13 and EB13 made, sent, answered by EB14 and applied");
        auto* evidence = qobject_cast<kftcfiles::Ei13Screen*>(host->show(core::ScreenId::AgreementEvidence));
        ASSERT_NE(evidence, nullptr);
        EXPECT_EQ(evidence->ei13Date(), fileDay);
        t.messages.answerYes();
        find<QPushButton>(*evidence, u"scrmenu_0"_s)->click();
        EXPECT_EQ(count(u"SELECT total_cnt FROM @C.ei13 WHERE filename = ?"_s,
                        {QString(u"EI13"_s + fileDay.toString(u"yyMMdd"_s))}),
                  2);
        EXPECT_EQ(text(u"SELECT GROUP_CONCAT(CONCAT(user_no, '/', bank_code, '/', account_no) ORDER BY seq_num) "
                       u"FROM @C.file_ei13"_s)
                      .toStdString(),
                  QString(QString::number(inx[0]) + u"/0040000/12345600001,"_s + QString::number(inx[1])
                          + u"/0880000/110222333444"_s)
                      .toStdString());
        const QByteArray ei13 = test::readFileOrEmpty(workFile(u"EI13"_s, u"EI13"_s + mmdd));
        EXPECT_GT(ei13.size(), 2 * 2048) << "both members' evidence is in the EI13 file";
        host->close(core::ScreenId::AgreementEvidence);

        host->show(core::ScreenId::NewAndClosed);
        auto* request = qobject_cast<kftcfiles::Eb13CreateScreen*>(host->show(core::ScreenId::NewAndClosedCreate));
        ASSERT_NE(request, nullptr);
        QStringList listed;
        // Goes through a number to drop leading zeros, so that the entries compare with the plain
        // member numbers.
        for (const kftcfiles::RegistrationTarget& r : request->targets().targets)
            listed << QString::number(r.payerNo.toLongLong());
        // Asks whether the two are contained, not whether they are the whole list, because the
        // demo company may have targets of its own. The full number is checked further down
        // against the file's lines.
        EXPECT_TRUE(listed.contains(QString::number(inx[0])) && listed.contains(QString::number(inx[1])))
            << listed.join(u',').toStdString();
        EXPECT_FALSE(listed.contains(QString::number(inx[2]))) << "a card member is no CMS registration";
        t.messages.answerYes();
        find<QPushButton>(*request, u"scrmenu_0"_s)->click();
        EXPECT_EQ(request->lastOutcome(), kftcfiles::Eb13Outcome::Written) << t.messages.lastText().toStdString();
        host->close(core::ScreenId::NewAndClosedCreate);

        // The EB13 file: 120-byte records, a header, one line per target, a trailer that counts them.
        const Records eb13 = cut(test::readFileOrEmpty(workFile(u"EB13"_s, u"EB13"_s + mmdd)), 120);
        // Header, two members and trailer make four records at the least. It is an ASSERT because
        // first() and last() below need a filled list.
        ASSERT_GE(eb13.records.size(), 4);
        EXPECT_TRUE(eb13.rest.isEmpty());
        EXPECT_EQ(field(eb13.records.first(), 1, 1), "H");
        EXPECT_EQ(field(eb13.records.first(), 10, 10), "9900000001");
        EXPECT_EQ(field(eb13.records.first(), 20, 8), "EB13" + mmdd.toLatin1());
        EXPECT_EQ(field(eb13.records.last(), 1, 1), "T");
        // The trailer counts the lines between header and trailer: a file of five records has to
        // say 3.
        EXPECT_EQ(number(eb13.records.last(), 28, 8), eb13.records.size() - 2);
        EXPECT_EQ(listed.size(), eb13.records.size() - 2);
        // In the EB13 the payer number starts at byte 27; in the EB21 of step 4 it starts at byte
        // 92.
        const QByteArray a = recordOf(eb13.records, payer[0], 27);
        const QByteArray b = recordOf(eb13.records, payer[1], 27);
        ASSERT_FALSE(a.isEmpty()) << "member A's line";
        ASSERT_FALSE(b.isEmpty()) << "member B's line";
        // The bank takes the seven bytes from 47 and the account follows directly at 54, so a bank
        // field of the wrong width would spoil both checks.
        EXPECT_EQ(field(a, 47, 7), "0040000");
        EXPECT_EQ(field(a, 54, 16).trimmed(), "12345600001");
        EXPECT_EQ(field(b, 47, 7), "0880000");
        EXPECT_EQ(field(b, 54, 16).trimmed(), "110222333444");
        accountOfB = field(b, 54, 16).trimmed();

        // The centre refuses A's account.
        startCentre(R"({"bank": "004", "account": ")" + field(a, 54, 16).trimmed() + R"(", "registration": "N0015"})");
        // Tells whether startCentre got to its end, since a failure inside it returns only from
        // the helper. The centre is started this late because the refusal names A's account as the
        // file carries it.
        ASSERT_TRUE(m_module);
        ASSERT_TRUE(transfer::KftcTransferScreen::loadChecks(t.ctx));
        {
            // The screen lives in its own block, so it is gone before step 4 replaces the centre
            // and the link module.
            transfer::KftcTransferScreen w(t.ctx, *m_module, {}, {}, [](int) {});
            ASSERT_TRUE(w.initKftcSession()) << t.messages.lastText().toStdString();
            send(w, {u"EI13"_s + mmdd, u"EB13"_s + mmdd});
            EXPECT_EQ(count(u"SELECT send_stat FROM @C.ea13 WHERE filename = ?"_s,
                            {QString(u"EB13"_s + fileDay.toString(u"yyMMdd"_s))}),
                      5);
            // The centre holds both files as they were written, neither refused; the EI13 counts
            // its two members' evidence files.
            EXPECT_EQ(centreReceived().join(u" | "_s).toStdString(),
                      QString(u"EI13"_s + mmdd + u" N 2 0 "_s + QString::number(ei13.size()) + u" | EB13"_s + mmdd
                              + u" N "_s + QString::number(eb13.records.size() - 2) + u" 0 "_s
                              + QString::number(eb13.records.size() * 120))
                          .toStdString());
            // Sending alone yields no answer. The centre makes the EB14 when it is told to
            // process, so this has to stand between send and receive.
            ASSERT_TRUE(control("/control/process"));
            EXPECT_EQ(receive(w), QStringList{u"EB14"_s + mmdd});
        }
        ASSERT_TRUE(QFileInfo::exists(workFile(u"EB14"_s, u"EB14"_s + mmdd)));

        // The pending-files screen forwards to the apply.
        const kftcfiles::Eb14Run run = kftcfiles::applyWaitingEb14(t.db);
        EXPECT_EQ(run.succeeded, 1) << t.messages.lastText().toStdString();
        EXPECT_EQ(run.failed, 0);
        // The refused member goes from 0 to 2 and the accepted one to 3. Step 4 builds on this
        // difference: the second must be in the EB21 and the first must not.
        EXPECT_EQ(member(inx[0], u"cms_status"_s), "2");
        EXPECT_EQ(member(inx[1], u"cms_status"_s), "3");
        // The row is found by the ten-digit text, and the result and its code are stored apart: N
        // and 0015 together give the answer set in the scenario.
        EXPECT_EQ(text(u"SELECT CONCAT(result, result_code) FROM @C.file_ea13 WHERE user_no = ?"_s,
                       {QString::fromLatin1(payer[0])})
                      .toStdString(),
                  "N0015");
        EXPECT_EQ(count(u"SELECT false_cnt FROM @C.ea13 WHERE filename = ?"_s,
                        {QString(u"EB13"_s + fileDay.toString(u"yyMMdd"_s))}),
                  1);
        // The next look at the folder archives the applied file.
        EXPECT_EQ(kftcfiles::applyWaitingEb14(t.db).waiting, 0);
        EXPECT_FALSE(QFileInfo::exists(workFile(u"EB14"_s, u"EB14"_s + mmdd)))
            << "an applied file leaves the work folder";
        EXPECT_TRUE(QFileInfo::exists(archived(u"EB14"_s, u"EB14"_s + mmdd)));
        const QStringList calls = webRequests().filter(u"updatevlx8_EBver_upg1.php"_s);
        // The folder was looked at twice by now, and still one call is expected: the second look
        // must not report the file to the web script again.
        ASSERT_EQ(calls.size(), 1);
        EXPECT_TRUE(calls[0].contains(u"loginuserid="_s + client)) << calls[0].toStdString();
        EXPECT_TRUE(calls[0].contains(u"fileday="_s + fileDay.toString(u"yyMMdd"_s)))
            << calls[0].toStdString() << shown();
    }

    // ---------------------------------------------------------------- 4
    const QDate withdrawDay(2026, 12, 18);
    const QString eb21Name = u"EB21"_s + withdrawDay.toString(u"MMdd"_s);
    // Found out in step 4 from the EB21's lines and needed again in step 6, where this member gets
    // the notice.
    qlonglong refusedMember = 0;
    // The part of the second member's 20,000 that the centre will withdraw. The remaining 5,000
    // turns up later as his receivable and in the file's failed sum.
    qlonglong partOfB = 15000;
    {
        SCOPED_TRACE("step 4: the month's sales, the targets, EB21 written and sent, EB22 applied");
        kftcfiles::MonthSalesChoice choice;
        choice.withdrawDate = withdrawDay;
        choice.transferMonth = QDate(2026, 12, 1);
        choice.transferDay = 15;
        choice.ignoreNonpay = kftcfiles::loadIgnoreNonpay(t.db);
        const kftcfiles::MonthSalesRun sales = kftcfiles::RaiseMonthSales(t.db, choice);
        ASSERT_EQ(sales.outcome, kftcfiles::MonthSalesOutcome::Posted) << t.messages.lastText().toStdString();
        // The run key ties the posting to this very run, so sales that came with the demo data are
        // not counted.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM @C.payadd WHERE add_runkey = ? AND add_usrnum = ?"_s,
                        {static_cast<qlonglong>(sales.runKey), inx[1]}),
                  1);
        // In pay_pross a paystat of 0 is a sale and 1, checked after the EB22, a collection. The
        // date 26-12-15 is made of the transfer month and day 15 chosen above.
        EXPECT_EQ(text(u"SELECT CONCAT(input_pay, '/', signdate) FROM @C.pay_pross WHERE userlink_inx = ? AND "
                       u"paystat = '0'"_s,
                       {inx[1]})
                      .toStdString(),
                  "20000/26-12-15");
        EXPECT_EQ(member(inx[1], u"pay_nonpayment"_s), "20000");
        EXPECT_EQ(webRequests().filter(u"updatevlx30.php"_s).size(), 1);

        auto* files = host->show(core::ScreenId::WithdrawalRequests);
        auto* role = dynamic_cast<core::WithdrawalFilesRole*>(files);
        ASSERT_NE(role, nullptr);
        // Hands the files screen the same dates that RaiseMonthSales was given, so the targets are
        // listed for the sales just raised. They are passed as text here and as dates there, and
        // have to be changed together.
        role->setBulkSalesChoice(withdrawDay.toString(u"yyyy-MM-dd"_s), u"2026-12-01"_s, u"15"_s);
        // Made by the test instead of by the host, so the test also gives it the opener and shows
        // it. It is released below, before the host closes the withdrawal files screen.
        auto targets = std::make_unique<kftcfiles::WithdrawalTargetsScreen>(t.ctx);
        targets->setScreenOpener(host);
        targets->show();
        targets->setExclusionCriterion(6);
        targets->listTargets();
        EXPECT_EQ(webRequests().filter(u"updatevlx21_upg.php"_s).size(), 1);
        const QList<kftcfiles::TargetRow> rows = targets->listedRows();
        qlonglong checkedSum = 0;
        int checked = 0;
        bool bListed = false;
        for (const kftcfiles::TargetRow& r : rows) {
            if (!r.checked)
                continue;
            ++checked;
            // Amounts are shown with commas, so the comma is removed from a copy before reading:
            // "20,000" counts as 20000. Rows that are not ticked are skipped, as they do not go
            // into the file.
            checkedSum += QString(r.cell(kftcfiles::TcAmount)).remove(u',').toLongLong();
            bListed |= r.cell(kftcfiles::TcPayer).toLongLong() == inx[1];
        }
        EXPECT_TRUE(bListed) << "member B is a target";
        // Two are needed because one line is to be withdrawn in part and another refused.
        ASSERT_GE(checked, 2);
        find<QDateEdit>(*targets, u"DT1"_s)->setDate(withdrawDay);
        // A click on a disabled button does nothing and would show up later as a puzzling outcome.
        // The message therefore prints the labels and the date the screen shows at this moment.
        ASSERT_TRUE(find<QPushButton>(*targets, u"scrmenu_0"_s)->isEnabled())
            << find<QLabel>(*targets, u"spp2"_s)->text().toStdString() << " / "
            << find<QLabel>(*targets, u"spp5"_s)->text().toStdString() << " / "
            << find<QLabel>(*targets, u"viewdata_0"_s)->text().toStdString() << " / "
            << find<QDateEdit>(*targets, u"DT1"_s)->date().toString().toStdString();
        // Two answers are prepared for this click, where the other buttons of this test get by
        // with one.
        t.messages.answerYes();
        t.messages.answerYes();
        find<QPushButton>(*targets, u"scrmenu_0"_s)->click();
        EXPECT_EQ(targets->lastOutcome(), kftcfiles::Eb21Outcome::Written) << shown();
        targets.reset();

        // The EB21 file: 150-byte records, the trailer's count and sum those of its lines.
        const Records eb21 = cut(test::readFileOrEmpty(workFile(u"EB21"_s, eb21Name)), 150);
        ASSERT_EQ(eb21.records.size(), checked + 2);
        EXPECT_TRUE(eb21.rest.isEmpty());
        EXPECT_EQ(field(eb21.records.first(), 20, 8), eb21Name.toLatin1());
        qlonglong sum = 0;
        // Leaves out the first and last record. The sum of the lines is then compared on both
        // sides: with the ticked rows of the screen and with the trailer.
        for (int i = 1; i + 1 < eb21.records.size(); ++i)
            sum += number(eb21.records[i], 43, 13);
        EXPECT_EQ(sum, checkedSum);
        EXPECT_EQ(number(eb21.records.last(), 28, 8), checked);
        // The trailer's sum starts at byte 44, one byte after the place where a line has its
        // amount. The two positions differ on purpose and must not be made equal.
        EXPECT_EQ(number(eb21.records.last(), 44, 13), sum);
        const QByteArray b = recordOf(eb21.records, payer[1], 92);
        ASSERT_FALSE(b.isEmpty()) << "member B's line" << eb21.records.value(1).toStdString();
        EXPECT_EQ(field(b, 27, 16).trimmed(), accountOfB);
        EXPECT_EQ(number(b, 43, 13), 20000);
        EXPECT_TRUE(recordOf(eb21.records, payer[0], 92).isEmpty()) << "a refused registration is no target";
        EXPECT_EQ(count(u"SELECT total_cnt FROM @C.ea21 WHERE filename = ?"_s,
                        {QString(u"EB21"_s + withdrawDay.toString(u"yyMMdd"_s))}),
                  checked);
        // Writing the file already moves the member from 3 to 6, before anything is sent.
        EXPECT_EQ(member(inx[1], u"cms_status"_s), "6");

        // Another line than B's is refused; B's is partly withdrawn.
        QByteArray other;
        // Keeps the last line that is not B's. At least one exists, because two or more targets
        // were asserted above.
        for (int i = 1; i + 1 < eb21.records.size(); ++i) {
            if (eb21.records[i] != b)
                other = eb21.records[i];
        }
        refusedMember = field(other, 92, 20).trimmed().toLongLong();
        // The scenario is read at the start, so new answers need a new centre. It also begins with
        // an empty list of received files, which is why the EB21 stands alone in the comparison
        // below.
        m_centre.reset();
        startCentre(R"({"bank": ")" + field(b, 20, 3) + R"(", "account": ")" + accountOfB + R"(", "withdrawal": "P)"
                    + QByteArray::number(partOfB) + R"("}, {"bank": ")" + field(other, 20, 3) + R"(", "account": ")"
                    + field(other, 27, 16).trimmed() + R"(", "withdrawal": "N0012"})");
        {
            transfer::KftcTransferScreen w(t.ctx, *m_module, {}, {}, [](int) {});
            ASSERT_TRUE(w.initKftcSession()) << t.messages.lastText().toStdString();
            send(w, {eb21Name});
            EXPECT_EQ(centreReceived().join(u" | "_s).toStdString(),
                      QString(eb21Name + u" N "_s + QString::number(checked) + u' ' + QString::number(sum) + u' '
                              + QString::number(eb21.records.size() * 150))
                          .toStdString());
            // The EB21 is dated the 18th while the centre was started on the 17th, so its day has
            // to come before the centre is told to process. In step 3 no such move was needed.
            ASSERT_TRUE(control("/control/clock", {{"date", "20261218"}}));
            ASSERT_TRUE(control("/control/process"));
            EXPECT_EQ(receive(w), QStringList{u"EB22"_s + withdrawDay.toString(u"MMdd"_s)});
        }
        t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-12-18 10:00:00')"_s);
        t.clock.set(QDateTime(withdrawDay, QTime(10, 0)));
        const kftcfiles::Eb22Run run = kftcfiles::applyWaitingEb22(t.db);
        EXPECT_EQ(run.succeeded, 1) << t.messages.lastText().toStdString();
        // 20,000 was owed and 15,000 withdrawn, so 5,000 stays unpaid. The status tells the partly
        // withdrawn member, 7, from the refused one, 8.
        EXPECT_EQ(member(inx[1], u"cms_status, pay_nonpayment"_s), "7/5000");
        EXPECT_EQ(member(refusedMember, u"cms_status"_s), "8");
        // The collection carries the receivable it leaves, as the card and the totals show it.
        EXPECT_EQ(text(u"SELECT CONCAT(input_pay, '/', paystat, '/', pros_nonpayment) FROM @C.pay_pross "
                       u"WHERE userlink_inx = ? AND paystat = '1'"_s,
                       {inx[1]})
                      .toStdString(),
                  "15000/1/5000");
        EXPECT_EQ(text(u"SELECT CONCAT(result, result_code) FROM @C.file_ea21 WHERE user_no = ?"_s,
                       {QString::number(refusedMember).rightJustified(10, u'0')})
                      .toStdString(),
                  "N0012");
        // The next look at the folder archives the applied file.
        const core::Result<QStringList> left = kftcfiles::checkEb22Folder(t.db);
        // Must be an ASSERT, because the value is read on the next line and is there only if the
        // result is ok.
        ASSERT_TRUE(left.ok());
        EXPECT_TRUE(left.value().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(archived(u"EB22"_s, u"EB22"_s + withdrawDay.toString(u"MMdd"_s))));
        EXPECT_EQ(webRequests().filter(u"updatevlx9_EBver_upg1.php"_s).size(), 1);

        // The file's figures follow its lines: B's 15,000 withdrawn, B's other 5,000 and the refused line failed.
        const qlonglong failedSum = number(other, 43, 13) + (20000 - partOfB);
        // For a refused line of 10,000 in a file of 30,000, the failed sum is 10,000 plus B's
        // 5,000, that is 15,000, and the withdrawn sum is the other 15,000. The three lists below
        // have to show these same figures.
        const QString withdrawn = shared::formatThousands(sum - failedSum);
        const QString failed = shared::formatThousands(failedSum);
        EXPECT_EQ(text(u"SELECT CONCAT_WS('/', rtnok_money, rtnfalse_money) FROM @C.ea21 WHERE filename = ?"_s,
                       {QString(u"EB21"_s + withdrawDay.toString(u"yyMMdd"_s))})
                      .toStdString(),
                  QString(QString::number(sum - failedSum) + u'/' + QString::number(failedSum)).toStdString());
        const kftcfiles::Eb21List listed =
            kftcfiles::ListEb21Files(t.db, {QDate(2026, 12, 1), QDate(2026, 12, 31)}, {});
        // The demo data has no other EB21 in December, and the first row is read right after this.
        ASSERT_EQ(listed.rows.size(), 1);
        const QStringList fileRow = listed.rows[0];
        // The fees are taken from the row itself, so what is tested is the relation: paid in is
        // withdrawn less fees. Their amount is not checked here.
        const qint64 fees = QString(fileRow[kftcfiles::Eb21Column::Fees]).remove(u',').toLongLong();
        EXPECT_EQ((QStringList{fileRow[kftcfiles::Eb21Column::WithdrawnMoney],
                               fileRow[kftcfiles::Eb21Column::FailedMoney], fileRow[kftcfiles::Eb21Column::PaidIn]}),
                  (QStringList{withdrawn, failed, shared::formatThousands(sum - failedSum - fees)}));
        const channels::Listing cms =
            reports::ListCmsFiles(t.db, {QDate(2026, 12, 1), QDate(2026, 12, 31)}, {}, reports::readCmsFees(t.db));
        const QList<QStringList> report = core::gridTexts(cms.rs, cms.columns);
        ASSERT_EQ(report.size(), 1);
        EXPECT_EQ((QStringList{report[0][reports::CmsFileColumn::WithdrawnMoney],
                               report[0][reports::CmsFileColumn::FailedMoney]}),
                  (QStringList{withdrawn, failed}));
        host->close(core::ScreenId::WithdrawalRequests);

        // The monthly report adds up: every posting of the month stands under its collection method,
        // and the method's collections are what the EB22 says was withdrawn.
        const channels::Listing months = reports::ListMonths(t.db, u"26-12"_s, u"26-12"_s, {}, std::nullopt);
        // Serves the failure messages alone; the checks below read the listing directly.
        QStringList reportRows;
        for (int r = 0; r < months.count(); ++r) {
            const QList<QVariant> row = months.rs.row(r);
            QStringList cells;
            for (const QVariant& v : row)
                cells << v.toString();
            reportRows << cells.join(u'/');
        }
        const std::string monthRows = reportRows.join(u" | "_s).toStdString();
        ASSERT_GE(months.count(), 1);
        // FORMAT writes thousands commas, so the sum compares as text with the report's cells. A
        // partly withdrawn line counts with its withdrawn part, the others with their full amount.
        // IFNULL is needed because a NULL result compared with 'N' would be neither true nor
        // false, and the line would fall out of the sum.
        const QString monthWithdrawn =
            text(u"SELECT FORMAT(SUM(IF(result = 'P', div_amount, amount)), 0) FROM @C.file_ea21 "
                 u"WHERE reg_date = ? AND IFNULL(result, '') <> 'N'"_s,
                 {withdrawDay.toString(u"yyMMdd"_s)});
        // Without this flag a report that has no CMS row would pass, since the checks inside the
        // loop would not run at all.
        bool cmsRow = false;
        for (int r = 0; r < months.count(); ++r) {
            const QList<QVariant> row = months.rs.row(r);
            EXPECT_FALSE(row.value(1).toString().isEmpty()) << "a row without its method: " << monthRows;
            EXPECT_FALSE(row.value(6).toString().isEmpty()) << "a row without its code: " << monthRows;
            // Column 6 holds the code of the collection method, and 1 is the CMS method, as in
            // settle_accounts. Rows of other methods are checked only for having a name and a
            // code.
            if (row.value(6).toString() != u"1"_s)
                continue;
            cmsRow = true;
            EXPECT_EQ(row.value(3).toString(), monthWithdrawn) << monthRows;
            EXPECT_EQ(row.value(4).toString(), u"0"_s) << monthRows;
            EXPECT_EQ(row.value(5).toString(), monthWithdrawn) << monthRows;
            EXPECT_NE(row.value(2).toString(), u"0"_s) << "the month's bulk sales are CMS sales: " << monthRows;
        }
        EXPECT_TRUE(cmsRow) << monthRows;
    }

    // ---------------------------------------------------------------- 5
    {
        SCOPED_TRACE("step 5: the card and ledger of each member, the summaries and the file history");
        auto* card = qobject_cast<members::CustomerCardWindow*>(host->show(core::ScreenId::CustomerCard));
        ASSERT_NE(card, nullptr);
        // What each ledger lists, newest first: kind and amount.
        // A's refused registration still bears its sale; the card member is not billed by CMS.
        const QList<QStringList> ledgers = {
            {u"매출 30,000"_s},
            {u"수금 15,000"_s, u"매출 20,000"_s},
            {},
        };
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(newMembers[i].name.toStdString());
            // The member is loaded first and the ledger panel opened after it. Going back to panel
            // 0 at the end gives each member the same start, so the ledger is opened anew each
            // time.
            card->loadMember(QString::number(inx[i]));
            card->openPanel(1);
            members::LedgerPage* ledger = card->ledger();
            EXPECT_TRUE(ledger->userinfo()->text().contains(QString::fromLatin1(payer[i])))
                << ledger->userinfo()->text().toStdString();
            QStringList rows;
            for (int r = 0; r < ledger->pv1()->ListCount(); ++r)
                rows << ledger->pv1()->Cell(r, 0) + u' '
                            + ledger->pv1()->Cell(r, ledger->pv1()->Cell(r, 0) == u"수금"_s ? 4 : 3);
            EXPECT_EQ(rows.join(u" | "_s).toStdString(), ledgers[i].join(u" | "_s).toStdString());
            card->openPanel(0);
        }
        host->close(core::ScreenId::CustomerCard);

        // The main window's receivables, as the summary computes them from the ledger's totals.
        auto* panel = main->findChild<mainwin::ReceivablesPanel*>();
        ASSERT_NE(panel, nullptr);
        // The panel is refreshed before its boxes are read, as the postings of step 4 came after
        // the main window was made. The expected figures are computed from the same database
        // directly afterwards.
        panel->RefreshReceivablesSummary();
        const mainwin::ReceivableFigures figures = mainwin::ComputeReceivables(t.db);
        // The order is that of the panel's boxes 0 to 3; swapping two entries would compare a
        // figure with its neighbour's box.
        const std::array<int64_t, 4> expected{figures.arrears, figures.regular, figures.notRaised, figures.scheduled};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(panel->figureBox(i)->text(), mainwin::summaryMoneyText(expected[static_cast<size_t>(i)])) << i;
        // Arrears and regular together must make up the unpaid sums of the CMS members, so none is
        // counted twice or left out. Members with nothing or less than nothing unpaid are excluded
        // from the control sum.
        EXPECT_EQ(figures.arrears + figures.regular,
                  count(u"SELECT SUM(pay_nonpayment) FROM @C.member_user WHERE settle_accounts = '1' AND "
                        u"`remove` = '1' AND pay_nonpayment > 0"_s));

        // The file history of the card: B's lines in the registration and the withdrawal file.
        for (const auto& [kind, lines] :
             {std::pair{mainwin::FileKindEb13(), 1}, std::pair{mainwin::FileKindEb21(), 1}}) {
            SCOPED_TRACE(kind.toStdString());
            mainwin::FileHistoryWindow history(t.ctx, [&] {
                return mainwin::FileHistoryCard{QString::fromLatin1(payer[1]), QString(), kind};
            });
            ASSERT_TRUE(history.searchFile());
            // The grid's first row is its heading, so one line of the member means two rows.
            EXPECT_EQ(history.grid()->Rows() - 1, lines);
        }
    }

    // ---------------------------------------------------------------- 6
    {
        SCOPED_TRACE("step 6: the result notice of the refused line");
        // The click on btnSMS below does not return until the confirmation window is answered, so
        // the test cannot press its button afterwards. The timer fires while that window waits,
        // and presses the button from within.
        QTimer watch;
        bool confirmed = false;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, &watch, [&confirmed] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                // The timer runs every 10 ms and may fire before the window is there or after it
                // has closed; name and visibility together keep it from pressing the wrong button.
                if (w->objectName() == u"popupSMS"_s && w->isVisible()) {
                    confirmed = true;
                    find<QPushButton>(w, u"scrBTN_0"_s)->click();
                }
            }
        });
        watch.start();
        sms::Lms2Window notice(t.ctx, m_sms);
        // Uses the name with the year, EB21261218, as the database rows carry it, and is set
        // before the kind of notice is chosen.
        notice.noticeFile = u"EB21"_s + withdrawDay.toString(u"yyMMdd"_s);
        notice.setNoticeKind(sms::NoticeKind::BankResult);
        // After this choice the grid holds the refused member alone. B, of whose amount 5,000
        // failed, is not listed.
        find<QComboBox>(notice, u"Combo1"_s)->setCurrentIndex(1);
        QStringList listed;
        // Starts at 1 to skip the heading row.
        for (int r = 1; r < notice.grid()->Rows(); ++r)
            listed << notice.grid()->TextMatrix(r, 1);
        const QString refusedName =
            text(u"SELECT username FROM @C.member_user WHERE member_inx = ?"_s, {refusedMember});
        EXPECT_EQ(listed.join(u',').toStdString(), refusedName.toStdString()) << "the refused line alone";
        find<QPushButton>(notice, u"btnsearch"_s)->click();
        find<QPushButton>(notice, u"btnSMS"_s)->click();
        // Shows that the messages were queued after the confirmation and not past it.
        EXPECT_TRUE(confirmed);
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT DEST_PHONE, MSG_BODY FROM bizclient.BIZ_MSG WHERE CINFO = ? ORDER BY MSG_ID"_s,
                           {t.session.ClientNumber}, rs);
        QStringList queued;
        for (; !rs.EOF_(); rs.MoveNext())
            queued << rs.text(0) + u' ' + rs.text(1);
        // The expected text is put together by the database from the member's phone number without
        // dashes and the amount in the EB21's line. Adding 0 turns the zero-filled user_no into a
        // number, so that 0000000057 joins with member 57.
        const QString refused =
            text(u"SELECT CONCAT(REPLACE(m.private_tel, '-', ''), ' 벨토데모 ', f.amount, "
                 u"'원이 미납되었습니다. 추후 재출금 됩니다.') FROM @C.member_user m JOIN @C.file_ea21 f "
                 u"ON f.user_no + 0 = m.member_inx WHERE m.member_inx = ?"_s,
                 {refusedMember});
        // The whole queue of this client is compared, so a second message, or one to another
        // member, fails here as well.
        EXPECT_EQ(queued.join(u" | "_s).toStdString(), refused.toStdString()) << shown();
    }
}

} // namespace
