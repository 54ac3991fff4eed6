/*
 * Chooses the sales for a card withdrawal file and has the file written. The class fills in the
 * card part of shared::TargetScreenFrame: options, loading, listing, sums and creation. The card
 * limits, the waiting cancellations and the month's total are kept in members; SumSelectedTargets
 * joins them with the ticked amounts and decides whether a file may be made, and createFile passes
 * the same members on to MakeCpayFile. Whoever changes one of them has to sum again, or the screen
 * and the request will differ.
 */
#include "card/ui/CpayCreateScreen.h"

#include "platform/MessageBox.h"
#include "platform/StepMarker.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/ui/FileScreenParts.h"
#include "card/CardTables.h"
#include "card/CardTargets.h"
#include "card/ui/CardListParts.h"
#include "kftcfiles/withdrawal/WithdrawalTargets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::card {

namespace {

// The order must match the card target column constants, since the cells are addressed by number.
// Entries from CpayKind on are hidden by buildControls, whatever width they have here.
constexpr shared::TargetListColumn kColumns[CardTargetColumnCount] = {
    {u"납부자번호", 110, 1}, {u"고객명/상호", 150, 0}, {u"출금신청액", 90, 2},    {u"매출일자", 70, 1},
    {u"회차", 50, 2},        {u"구분", 60, 1},         {u"CMS상태", 90, 0},       {u"CARD에러", 270, 0},
    {u"카드번호", 110, 0},   {u"유효년월", 60, 1},     {u"통장기장내역", 100, 0}, {u"출금/취소구분", 0, 0},
    {u"CMS상태", 0, 0},      {u"가가가", 0, 0},        {u"나나나", 0, 0},         {u"이체예정일", 0, 0},
    {u"매출예정액", 0, 0},   {u"예금주명", 0, 0},      {u"CARD취소상태", 0, 0},
};

} // namespace

CpayCreateScreen::CpayCreateScreen(core::AppContext& context, QWidget* parent)
    : shared::TargetScreenFrame(context, u"frmDoc39_1"_s, parent)
{
    // Whatever road leads here, the withdrawal file tables it reads exist.
    CreateCardPayTables(m_db);
    // The controls have to exist before connectFrame can tie anything to them.
    buildControls();
    connectFrame();
}

CpayCreateScreen::~CpayCreateScreen() = default;

void CpayCreateScreen::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    shared::addScreenHeading(layout, this, u"▶ 파일관리> 신용카드 > 출금파일 생성"_s, u"신용카드 출금파일 생성"_s);
    auto* note = new QLabel(u"(출금 취소 내역은 [파일관리> 신용카드 > 출금취소내역 설정]에서 확인)"_s, this);
    note->setObjectName(u"Label2"_s);
    layout->addWidget(note);

    auto* options = new QGridLayout;
    shared::makeTargetOptionBoxes(this, kftcfiles::claimKindTexts(kCardClaimKinds), m_date, m_target, m_kind);
    m_statement = shared::makePassbookCombo(this);
    // One array holds the figures of two places: 0 to 4 go into the option fields just below, 5 to
    // 10 into the statistics panel. SumSelectedTargets and the loaders write to them by these
    // numbers.
    for (int i = 0; i < static_cast<int>(m_figures.size()); ++i)
        m_figures[i] = shared::limitValueLabel(this, i);
    const std::pair<QString, QWidget*> fields[] = {
        {u"파일 생성일"_s, m_date},       {u"신 청 대 상"_s, m_target},     {u"청 구 구 분"_s, m_kind},
        {u"카드기장내역"_s, m_statement}, {u"월 간 한 도"_s, m_figures[0]}, {u"당월출금액"_s, m_figures[1]},
        {u"출금가능액"_s, m_figures[2]},  {u"한 도 초 과"_s, m_figures[3]}, {u"취소금액"_s, m_figures[4]}};
    int col = 0;
    shared::addOptionFields(options, this, fields, col);
    layout->addLayout(options);

    auto* selection = new QHBoxLayout;
    m_all = new QCheckBox(u"전체선택"_s, this);
    m_all->setObjectName(u"Check1"_s);
    selection->addWidget(m_all);
    m_exclusion = std::make_unique<CardExclusionTool>(m_context, this, selection, CardList::Targets, u"cbo1"_s);
    selection->addStretch();
    shared::addSelectionTotals(selection, this, m_totals, m_warning);
    layout->addLayout(selection);

    // The statistics panel: 출금, 취소 and the total, amount and count.
    m_statistics = new QFrame(this);
    m_statistics->setObjectName(u"Picture1"_s);
    m_statistics->setFrameShape(QFrame::Panel);
    auto* stats = new QGridLayout(m_statistics);
    // Each row names its caption, then the index of the amount and that of the count in m_figures.
    // The first row thus shows figures 6 and 9.
    const std::array<std::tuple<QString, int, int>, 3> statRows = {
        std::tuple{u"출  금  액 / 건"_s, 6, 9}, {u"취소  금액 / 건"_s, 7, 10}, {u"총합계금액 / 건"_s, 5, 8}};
    for (int r = 0; r < 3; ++r) {
        const auto& [caption, money, count] = statRows[r];
        stats->addWidget(new QLabel(caption, m_statistics), r, 0);
        m_figures[money]->setParent(m_statistics);
        m_figures[count]->setParent(m_statistics);
        stats->addWidget(m_figures[money], r, 1);
        stats->addWidget(m_figures[count], r, 2);
    }
    m_statistics->hide();
    layout->addWidget(m_statistics);

    m_area =
        shared::addTargetListArea(layout, this, kColumns, u"출금파일을 작성하고 있습니다. 잠시만 기다려 주십시오."_s);
    for (int c = CpayKind; c < CardTargetColumnCount; ++c)
        m_area.list->setColHidden(c, true);

    // Four captions but a single step: the one handed over is for the statistics button, the last
    // of them.
    addMenu(layout, {u"출금파일생성"_s, u"취소"_s, u"이전화면"_s, u"출금/취소통계"_s},
            {[this] { toggleStatistics(); }});

    connect(m_exclusion->button(), &QPushButton::clicked, this, &CpayCreateScreen::untickMatching);
}

// Gives null without an opener, with the file list not open, or with a screen that lacks the role,
// so callers have to test the result.
core::CardWithdrawalFilesRole* CpayCreateScreen::filesScreen() const
{
    return m_opener ? dynamic_cast<core::CardWithdrawalFilesRole*>(m_opener->findOpen(core::ScreenId::CardWithdrawals))
                    : nullptr;
}

void CpayCreateScreen::loadOptions()
{
    // The billing month and the withdrawal date come from the open file list. Without it both are
    // empty strings, and the limits are loaded with an empty date.
    const core::CardWithdrawalFilesRole* files = filesScreen();
    m_payMonthDate = files ? files->billingMonth() : QString();

    // The cancellations waiting for this file.
    loadWaitingCancellations();

    // LoadCardLimits.
    m_limits = LoadCardLimits(m_db, files ? files->withdrawalDate() : QString());
    m_figures[0]->setText(m_limits.monthLimitText);
    // Must follow the loading of the limits: the pay date passed here and the defaults taken from
    // cmsSet are read from them.
    startOptions(m_limits.payDate);
    m_statement->setCurrentIndex(cardStatementDefault(m_limits.cmsSet));
}

void CpayCreateScreen::optionsLoaded()
{
    // Only tells the user; the creation button itself is governed by creatable() in
    // SumSelectedTargets.
    if (!m_limits.limitsSet)
        m_context.messages().show(QString::fromUtf16(kCardLimitMissing));
}

void CpayCreateScreen::applyTargetDefaults(int target)
{
    // The default depends on the target, so applying it replaces a claim kind chosen earlier.
    m_kind->setCurrentIndex(cardClaimDefault(m_limits.cmsSet, target));
}

void CpayCreateScreen::loadWaitingCancellations()
{
    // Kept in the member as well as shown, because both the sum and the file request take the
    // cancellations from there.
    m_cancels = LoadWaitingCancellations(m_db);
    m_figures[4]->setText(shared::formatThousands(m_cancels.money));
}

void CpayCreateScreen::loadMonthTotals()
{
    m_monthTotal = card::LoadMonthCardTotals(m_db, m_date->date());
    m_figures[1]->setText(shared::formatThousands(m_monthTotal));
    // What is left of the month: a limit of 5,000,000 with 1,200,000 already withdrawn shows
    // 3,800,000. A total above the limit shows as a negative figure.
    m_figures[2]->setText(shared::formatThousands(m_limits.monthLimit - m_monthTotal));
}

CpayTargets CpayCreateScreen::listedTargets() const
{
    // Reads the list widget, not m_load, because the ticks the user changed exist only there.
    return {cardListCells(*m_area.list), cardListTicks(*m_area.list)};
}

// Needs the month's total, the limits and the waiting cancellations loaded beforehand; it reads
// the members as they stand and queries nothing itself.
CardSelection CpayCreateScreen::SumSelectedTargets()
{
    const CardSelection s =
        card::SumSelectedTargets(listedTargets().tickedAmounts(), m_monthTotal, m_limits, m_cancels);
    m_figures[3]->setText(shared::formatThousands(s.over));
    shared::showOverLimit(m_warning, s.overLimit());
    // Without the company's card limits no file is made.
    m_menu[0]->setEnabled(s.creatable());
    m_totals->setText(cardSelectionText(s));
    // The indexes repeat the layout of the panel in buildControls: withdrawals in 6 and 9,
    // cancellations in 7 and 10, the totals in 5 and 8. A change there has to be made here too.
    const std::pair<int, qint64> stats[] = {
        {6, s.sum},           {9, s.count}, {7, s.cancels.money}, {10, s.cancels.count}, {5, s.requestMoney()},
        {8, s.requestCount()}};
    for (const auto& [index, value] : stats)
        m_figures[index]->setText(shared::formatThousands(value));
    return s;
}

QList<QWidget*> CpayCreateScreen::heldWhileLoading() const
{
    // The statistics button, m_menu[3], is not in this set: it only shows or hides a panel and
    // does not touch the targets.
    return {m_menu[0], m_menu[1], m_menu[2], m_exclusion->button(), m_all, m_target, m_date, m_exclusion->rule()};
}

shared::TargetLoadOutcome CpayCreateScreen::loadTargets(const shared::TargetHooks& hooks)
{
    // The choices are copied before loading starts, so a control changed meanwhile does not alter
    // the running load. The combo boxes count by position, which ties the order of their items to
    // the meaning of these numbers.
    CardTargetOptions o;
    o.fileDate = m_date->date();
    o.target = m_target->currentIndex();
    o.claimKind = m_kind->currentIndex();
    o.statement = m_statement->currentIndex();
    o.payMonthDate = m_payMonthDate;
    o.limits = m_limits;
    m_load = LoadCardTargets(m_db, o, hooks);
    m_area.loadingBar->setRange(0, 1);
    // There is no default, so the compiler can warn when a new outcome has no case. Busy leaves
    // the switch and is returned below.
    switch (m_load.outcome) {
    case CardTargetOutcome::Loaded:
        return shared::TargetLoadOutcome::Loaded;
    case CardTargetOutcome::ScriptFailed:
        return shared::TargetLoadOutcome::ScriptFailed;
    case CardTargetOutcome::Busy:
        break;
    }
    return shared::TargetLoadOutcome::Busy;
}

void CpayCreateScreen::showTargets()
{
    // Ticks set while filling stay silent. Unlike the cancellation screen's showSales, this method
    // makes no sum of its own.
    m_quietTicks = true;
    fillCardList(*m_area.list, m_load.targets.cells);
    m_quietTicks = false;
}

void CpayCreateScreen::setExclusionCriterion(int entry)
{
    prepareOnce();
    m_exclusion->rule()->setCurrentIndex(entry);
    m_exclusion->ruleChosen(m_exclusion->rule()->currentIndex());
}

void CpayCreateScreen::untickMatching()
{
    m_quietTicks = true;
    const bool done = m_exclusion->exclude(*m_area.list);
    m_quietTicks = false;
    // Also sums when no rule is chosen, index -1. With a rule chosen but nothing done, the totals
    // stay as they are.
    if (done || m_exclusion->rule()->currentIndex() < 0)
        SumSelectedTargets();
}

void CpayCreateScreen::toggleStatistics()
{
    // isHidden tells the panel's own state. isVisible would also be false while the screen itself
    // is not shown, and the toggle would then go wrong.
    m_statistics->setVisible(m_statistics->isHidden());
}

void CpayCreateScreen::createFile()
{
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    // Takes the figures the screen shows rather than loading them anew, so the file is made
    // against the limits and totals the user saw.
    CpayRequest request;
    request.date = m_date->date();
    request.limits = m_limits;
    request.monthTotal = m_monthTotal;
    request.cancels = m_cancels;
    // The cells and ticks are copied out before the hooks can hide or refill the list.
    const CpayTargets targets = listedTargets();
    shared::HeldCommands held(
        {m_menu[0], m_menu[1], m_menu[2], m_menu[3], m_exclusion->button(), m_all, m_target, m_date});
    CpayHooks hooks;
    hooks.yield = held.turn();
    hooks.progress = [this](int done, int total, const QString& label) {
        m_area.list->hide();
        m_area.writing->show();
        // One step more than the total, so the bar is not yet full when the last row is done: with
        // 200 rows it stands at 200 of 201.
        m_area.writingBar->setMaximum(total + 1);
        m_area.writingBar->setValue(done);
        m_area.writingStatus->setText(label);
    };
    hooks.closeScreen = held.releasing([this] { closeScreen(); });
    // A file carries every waiting cancellation it counted: the next one counts afresh.
    hooks.reloadTargets = held.releasing([this] {
        // Has to come before listTargets, so that the sums for the new list work with the fresh
        // cancellations.
        loadWaitingCancellations();
        listTargets();
    });
    hooks.openSender = [this] {
        if (m_opener)
            m_opener->run(core::ScreenId::CardRelay);
    };
    m_outcome = MakeCpayFile(m_db, request, targets, hooks);
    // Lets the commands go before the list returns, also for an outcome in which neither the
    // closing nor the reloading hook ran.
    held.release();
    m_area.writing->hide();
    m_area.list->show();
}

// Has no effect when the file list is not open.
void CpayCreateScreen::reloadFilesScreen()
{
    // The card file list shows the new file.
    if (core::CardWithdrawalFilesRole* files = filesScreen())
        files->reloadList();
}

} // namespace velto::card
