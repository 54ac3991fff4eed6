#pragma once

// The bulk steps of the kill tables and of the answer-fault table, each with
// its fixture: set up, run, and the checks of a step done once. Every step
// that calls a server script or the KFTC centre starts its own peer; the
// extra arguments a constructor takes go to that peer.

#include "shared/WorkFolders.h"
#include "support/Peers.h"
#include "support/TestContext.h"
#include "support/TestDatabase.h"
#include "bulkmembers/bulkfile/BulkFileApply.h"
#include "bulkmembers/sheet/SheetImport.h"
#include "bulkpost/BulkCollectionRun.h"
#include "bulkpost/BulkFixture.h"
#include "bulkpost/BulkSalesRun.h"
#include "bulkpost/TextBatchScripts.h"
#include "card/CardFileSeed.h"
#include "card/CardRelay.h"
#include "card/CmemFile.h"
#include "card/CpayFile.h"
#include "kftcfiles/RegistrationFixture.h"
#include "kftcfiles/eb11/Eb11Apply.h"
#include "kftcfiles/eb11/Eb11Fixture.h"
#include "kftcfiles/eb13/Eb13File.h"
#include "kftcfiles/eb13/Eb13Fixture.h"
#include "kftcfiles/ei13/Ei13Fixture.h"
#include "kftcfiles/withdrawal/Eb21File.h"
#include "kftcfiles/withdrawal/Eb22Apply.h"
#include "kftcfiles/withdrawal/MonthSales.h"
#include "kftcfiles/withdrawal/WithdrawalFixture.h"
#include "ledger/RunCancel.h"
#include "ledger/RunSeed.h"
#include "transfer/KftcAddService.h"
#include "transfer/KftcLinkModule.h"

#include <QDate>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace velto::e2e {

// The steps of the answer-fault table (AnswerFaultTest.cpp), by its rows'
// names: the call-site check beside the kill tables names them for every
// script call and KFTC hand-over.
const QStringList& answerFaultSteps();

// One bulk step with its fixture: set up, run, and the checks after the rerun.
class Step
{
public:
    virtual ~Step() = default;
    virtual test::TestContext& context() = 0;
    virtual void run() = 0;
    // What a new connection has lost (session settings such as the server clock).
    virtual void afterReconnect() {}
    // What the killed run left, seen before the step runs again.
    virtual void checkBeforeRerun() {}
    // What a killed client left, seen before the step runs again: a client
    // may die between its commit and the file taking its name, which the
    // next run completes; no file may stand without its row.
    virtual void checkAfterClientDied() {}
    virtual void check() = 0;
    // Whether a run after an applied one moves its files to the archive.
    virtual bool archives() const { return false; }
    // What the run after a kill ended with, for the run's output.
    virtual QString outcomeText();

    // Handed to the steps that let the window turn (the archive move turns between its copy and its delete).
    shared::YieldTurn yield;
    // A killed client may have finished the step's unit before it died: the
    // run after it then finds the file made.
    bool mayBeMadeBefore = false;
};

// Registration save: a sheet of 65 new CMS members, inserted thirty to a statement.
class RegistrationSave final : public Step
{
public:
    RegistrationSave();
    ~RegistrationSave() override;
    test::TestContext& context() override { return t; }
    void run() override;
    void check() override;

    test::TestDatabase t;
    QString clientDb;
    std::unique_ptr<bulkmembers::SheetSettings> settings;
    std::unique_ptr<bulkmembers::SheetRules> rules;
    bulkmembers::SheetReading reading;
    bulkmembers::ImportOutcome outcome;
};

// EB13 write: 250 registrations, the lines in multi-row statements.
class Eb13Write final : public Step
{
public:
    QString outcomeText() override;
    Eb13Write();
    test::TestContext& context() override { return f.t; }
    void run() override;
    void afterReconnect() override;
    void checkAfterClientDied() override;
    void checkBeforeRerun() override;
    void check() override;

    test::RegistrationFixture f;
    QList<kftcfiles::RegistrationTarget> targets;
    kftcfiles::Eb13Outcome outcome = kftcfiles::Eb13Outcome::Failed;
};

// EB14 apply: a 40-line EB13 file with 12 failed lines, through the web script.
class Eb14Apply final : public Step
{
public:
    explicit Eb14Apply(const QStringList& peerArgs = {});
    test::TestContext& context() override { return f.t; }
    void run() override;
    bool archives() const override { return true; }
    QString outcomeText() override;
    void check() override;

    static constexpr int kLines = 40;
    test::Eb13Fixture f;
    std::unique_ptr<test::Peer> peer;
};

// EB21 write: 150 withdrawals.
class Eb21Write final : public Step
{
public:
    QString outcomeText() override;
    Eb21Write() { rows = f.rows(150); }
    test::TestContext& context() override { return f.t; }
    void run() override;
    void afterReconnect() override;
    void checkAfterClientDied() override;
    void checkBeforeRerun() override;
    void check() override;

    test::WithdrawalFixture f;
    QList<kftcfiles::TargetRow> rows;
    kftcfiles::Eb21Outcome outcome = kftcfiles::Eb21Outcome::Failed;
};

// EB22 apply staging: a 150-line answer with two refusals, through the web script.
class Eb22Apply final : public Step
{
public:
    explicit Eb22Apply(const QStringList& peerArgs = {});
    test::TestContext& context() override { return f.t; }
    void run() override;
    bool archives() const override { return true; }
    QString outcomeText() override;
    void afterReconnect() override;
    void check() override;

    test::WithdrawalFixture f;
    std::unique_ptr<test::Peer> peer;
    kftcfiles::Eb22Run outcome;
};

// The bulk sales run: seven members, six items, staged, checked and posted by the scripts.
class SalesRun final : public Step
{
public:
    explicit SalesRun(const QStringList& peerArgs = {});
    test::TestContext& context() override { return f.t; }
    void run() override;
    void afterReconnect() override;
    QString outcomeText() override;
    void check() override;

    test::BulkFixture f;
    std::unique_ptr<test::Peer> peer;
    bulkpost::BulkSalesResult result;
};

// The bulk collection run: six members owe, two do not.
class CollectionRun final : public Step
{
public:
    CollectionRun();
    test::TestContext& context() override { return f.t; }
    void run() override;
    void afterReconnect() override;
    void check() override;

    test::BulkFixture f;
    bulkpost::BulkCollectionResult result;
};

// The card member file: forty new card members in one file.
class CmemWrite final : public Step
{
public:
    QString outcomeText() override;
    CmemWrite();
    test::TestContext& context() override { return t; }
    void run() override;
    void afterReconnect() override { seed.at(test::koreanTime(2024, 6, 12, 10)); }
    void check() override;

    test::TestDatabase t;
    test::CardFileSeed seed{t};
    card::CmemTargets targets;
    card::CmemOutcome outcome = card::CmemOutcome::NoTargets;
};

// The card withdrawal file: thirty sales of 10,000.
class CpayWrite final : public Step
{
public:
    QString outcomeText() override;
    CpayWrite();
    test::TestContext& context() override { return t; }
    void run() override;
    void afterReconnect() override { seed.at(test::koreanTime(2024, 6, 12, 10)); }
    void check() override;

    test::TestDatabase t;
    test::CardFileSeed seed{t};
    card::CpayRequest request;
    card::CpayTargets targets;
    card::CpayOutcome outcome = card::CpayOutcome::NoneSelected;
};

// EI13: three members' evidence, one file of its parts.
class Ei13Write final : public Step
{
public:
    Ei13Write();
    test::TestContext& context() override { return f.t; }
    void run() override;
    QString workFolder() const { return QFileInfo(f.store->localFolder()).absolutePath(); }
    QString outcomeText() override;
    void checkAfterClientDied() override;
    void check() override;

    static inline const QDate kDay{2026, 12, 16};
    test::Ei13Fixture f;
};

// A bulk collection's cancel: four members' collections of run 9 go, through the cancel script.
class CollectionRunCancel final : public Step
{
public:
    explicit CollectionRunCancel(const QStringList& peerArgs = {});
    test::TestContext& context() override { return t; }
    void run() override;
    QString outcomeText() override;
    void check() override;

    static constexpr int64_t kMembers[] = {1, 3, 4, 5};
    test::TestDatabase t;
    test::RunSeed seed{t};
    std::unique_ptr<test::Peer> peer;
    ledger::CancelOutcome outcome = ledger::CancelOutcome::ScriptFailed;
};

// A bulk-sales run's cancel: three members' sales of run 7 go, through the cancel script.
class SalesRunCancel final : public Step
{
public:
    explicit SalesRunCancel(const QStringList& peerArgs = {});
    test::TestContext& context() override { return f.t; }
    void run() override;
    QString outcomeText() override;
    void check() override;

    test::BulkFixture f;
    std::unique_ptr<test::Peer> peer;
    ledger::CancelOutcome outcome = ledger::CancelOutcome::ScriptFailed;
};

// The bank relay's upload: an EB13 request of five lines queued as its records.
class RelayUpload final : public Step
{
public:
    RelayUpload();
    ~RelayUpload() override;
    test::TestContext& context() override { return t; }
    void run() override;
    QString outcomeText() override;
    void check() override;

    static constexpr int kLines = 5;
    test::TestDatabase t;
    QString client;
    qint64 last = 0;
};

// EB11: a bank's three requests applied, the file archived and answered by EB12.
class Eb11Apply final : public Step
{
public:
    Eb11Apply();
    test::TestContext& context() override { return f.t; }
    void run() override;
    QString answer();
    QString outcomeText() override;
    void check() override;

    static inline const QString kName = QStringLiteral("EB110501");
    test::Eb11Fixture f;
    QString work;
    kftcfiles::Eb11RunReport report;
};

// The text bulk run: two sales of member 105 staged, then posted by the
// operator's script (apply) or, once posted, taken back (cancel).
class TextBatch final : public Step
{
public:
    explicit TextBatch(bulkpost::TextBatchAction action, const QStringList& peerArgs = {});
    test::TestContext& context() override { return t; }
    void run() override;
    QString script() const;
    QString outcomeText() override;
    qlonglong value(const QString& sql) { return t.db.QueryValue(sql.arg(client)).toLongLong(); }
    void check() override;

    static inline const QString kStamp = QStringLiteral("300");
    bulkpost::TextBatchAction m_action;
    test::TestDatabase t;
    QString client;
    std::unique_ptr<test::Peer> peer;
    bulkpost::TextBatchResult result = bulkpost::TextBatchResult::Failed;
};

// The card relay's upload: a CPAY file of three lines queued as its records.
class CardRelayUpload final : public Step
{
public:
    CardRelayUpload();
    test::TestContext& context() override { return t; }
    void run() override;
    void afterReconnect() override { seed.at(test::koreanTime(2024, 6, 12, 10)); }
    QString outcomeText() override;
    void check() override;

    test::TestDatabase t;
    test::CardFileSeed seed{t};
    card::CardSendRun sent;
};

// EI13 on the relay road: two members' evidence queued, one run row and its records per file.
class Ei13Relay final : public Step
{
public:
    Ei13Relay();
    test::TestContext& context() override { return f.t; }
    void afterReconnect() override;
    void run() override;
    qlonglong relayed(const QString& what);
    QString outcomeText() override;
    void check() override;

    static inline const QDate kDay{2026, 12, 16};
    static inline const QString kRuns = QStringLiteral("SELECT COUNT(*) FROM ravo.agreefilerun WHERE cominx = ?");
    test::Ei13Fixture f;
};

// The month's bulk sales before a withdrawal request: two members' items staged and posted by the script.
class MonthSales final : public Step
{
public:
    explicit MonthSales(const QStringList& peerArgs = {});
    test::TestContext& context() override { return f.t; }
    void run() override;
    QString outcomeText() override;
    void check() override;

    test::WithdrawalFixture f;
    std::unique_ptr<test::Peer> peer;
    kftcfiles::MonthSalesRun result;
};

// The KFTC real-time registration of member 7 through the link module.
class KftcAddService final : public Step
{
public:
    // The centre takes centreArgs; the link waits silenceMs for an answer.
    explicit KftcAddService(const QStringList& centreArgs = {}, int silenceMs = transfer::KftcLinkModule::kSilenceMs);
    test::TestContext& context() override { return t; }
    void run() override;
    QStringList member();
    QString outcomeText() override;
    // The registrations the centre was asked for.
    int centreRegistrations() const;
    void check() override;

    static inline const QString kHeld = QStringLiteral(
        "납부자번호(7)의 CMS 실시간 부가서비스 요청은 금결원에 보낸 뒤 결과를 받지 못해 다시 요청하지 않습니다.");

    test::TestDatabase t;
    std::unique_ptr<test::Peer> centre;
    std::unique_ptr<transfer::KftcLinkModule> module;
    transfer::AddServiceForm form;
};

// The bulk change file: member 11's scheduled amount read from a sheet, staged and changed by the script.
class BulkFileApply final : public Step
{
public:
    explicit BulkFileApply(const QStringList& peerArgs = {});
    test::TestContext& context() override { return t; }
    void run() override;
    QString outcomeText() override;
    qsizetype calls() const;
    qlonglong count(const QString& sql) { return t.db.QueryValue(sql).toLongLong(); }
    void check() override;

    test::TestDatabase t;
    QString clientDb;
    QString path;
    std::unique_ptr<test::Peer> peer;
    bulkmembers::BulkFileState state;
    bulkmembers::BulkApply::Result applied = bulkmembers::BulkApply::Result::ChangeFailed;
    QString message; // the apply's box, which the window shows
};

} // namespace velto::e2e
