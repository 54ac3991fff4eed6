#include "card/ui/CpayCreateScreen.h"

#include "platform/MessageBox.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/WheelHook.h"
#include "shared/FormHelpers.h"
#include "shared/PeriodClosing.h"
#include "card/CardTargets.h"
#include "card/ui/CardListParts.h"
#include "kftcfiles/ui/FileScreenParts.h"
#include "kftcfiles/withdrawal/WithdrawalTargets.h"
#include "transfer/ui/TransferScreens.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::card {

namespace {

struct ListColumn
{
    const char16_t* title;
    int width;     // in the list's units (pixels)
    int alignment; // 0 left, 1 centre, 2 right
};

constexpr ListColumn kColumns[CardTargetColumnCount] = {
    {u"납부자번호", 110, 1}, {u"고객명/상호", 150, 0}, {u"출금신청액", 90, 2},    {u"매출일자", 70, 1},
    {u"회차", 50, 2},        {u"구분", 60, 1},         {u"CMS상태", 90, 0},       {u"CARD에러", 270, 0},
    {u"카드번호", 110, 0},   {u"유효년월", 60, 1},     {u"통장기장내역", 100, 0}, {u"출금/취소구분", 0, 0},
    {u"CMS상태", 0, 0},      {u"가가가", 0, 0},        {u"나나나", 0, 0},         {u"이체예정일", 0, 0},
    {u"매출예정액", 0, 0},   {u"예금주명", 0, 0},      {u"CARD취소상태", 0, 0},
};

QComboBox* comboOf(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

QLabel* valueLabel(QWidget* parent, int index)
{
    auto* label = new QLabel(u"0"_s, parent);
    label->setObjectName(u"viewdata_"_s + QString::number(index));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

} // namespace

CpayCreateScreen::CpayCreateScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"frmDoc39_1"_s);
    buildControls();
    if (m_db.session().WheelHookEnabled) {
        context.wheelHook().followActivation(this);
        context.wheelHook().follow(m_list);
    }
}

CpayCreateScreen::~CpayCreateScreen() = default;

void CpayCreateScreen::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    kftcfiles::addScreenHeading(layout, this, u"▶ 파일관리> 신용카드 > 출금파일 생성"_s, u"신용카드 출금파일 생성"_s);
    auto* note = new QLabel(u"(출금 취소 내역은 [파일관리> 신용카드 > 출금취소내역 설정]에서 확인)"_s, this);
    note->setObjectName(u"Label2"_s);
    layout->addWidget(note);

    auto* options = new QGridLayout;
    m_date = new QDateEdit(this);
    m_date->setObjectName(u"DT1"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_target = comboOf(this, u"Combo1"_s, {u"정기+미납분"_s, u"정기분"_s, u"미납분"_s});
    m_kind = comboOf(this, u"Combo2"_s, {});
    for (int k = 0; k < kCardClaimKinds; ++k)
        m_kind->addItem(kftcfiles::claimKindText(k));
    m_statement = comboOf(this, u"Combo4"_s, {u"설정값사용"_s, u"회차표기"_s, u"월분표기"_s});
    for (int i = 0; i < static_cast<int>(m_viewdata.size()); ++i)
        m_viewdata[i] = valueLabel(this, i);
    const std::pair<QString, QWidget*> fields[] = {
        {u"파일 생성일"_s, m_date},       {u"신 청 대 상"_s, m_target},      {u"청 구 구 분"_s, m_kind},
        {u"카드기장내역"_s, m_statement}, {u"월 간 한 도"_s, m_viewdata[0]}, {u"당월출금액"_s, m_viewdata[1]},
        {u"출금가능액"_s, m_viewdata[2]}, {u"한 도 초 과"_s, m_viewdata[3]}, {u"취소금액"_s, m_viewdata[4]}};
    int col = 0;
    for (const auto& [label, control] : fields) {
        options->addWidget(new QLabel(label, this), 0, col);
        options->addWidget(control, 1, col++);
    }
    layout->addLayout(options);

    auto* selection = new QHBoxLayout;
    m_all = new QCheckBox(u"전체선택"_s, this);
    m_all->setObjectName(u"Check1"_s);
    selection->addWidget(m_all);
    m_exclusion = std::make_unique<CardExclusionTool>(m_context, this, selection, CardList::Targets, u"cbo1"_s);
    selection->addStretch();
    m_totals = new QLabel(u"신청금액 : (원)  / 신청건수 : (건)"_s, this);
    m_totals->setObjectName(u"spp5"_s);
    m_warning = new QLabel(this);
    m_warning->setObjectName(u"spp2"_s);
    m_warning->setStyleSheet(u"color: red; font-weight: bold;"_s);
    m_warning->hide();
    selection->addWidget(m_totals);
    selection->addWidget(m_warning);
    layout->addLayout(selection);

    // The statistics panel: 출금, 취소 and the total, amount and count.
    m_statistics = new QFrame(this);
    m_statistics->setObjectName(u"Picture1"_s);
    m_statistics->setFrameShape(QFrame::Panel);
    auto* stats = new QGridLayout(m_statistics);
    const std::array<std::tuple<QString, int, int>, 3> statRows = {
        std::tuple{u"출  금  액 / 건"_s, 6, 9}, {u"취소  금액 / 건"_s, 7, 10}, {u"총합계금액 / 건"_s, 5, 8}};
    for (int r = 0; r < 3; ++r) {
        const auto& [caption, money, count] = statRows[r];
        stats->addWidget(new QLabel(caption, m_statistics), r, 0);
        m_viewdata[money]->setParent(m_statistics);
        m_viewdata[count]->setParent(m_statistics);
        stats->addWidget(m_viewdata[money], r, 1);
        stats->addWidget(m_viewdata[count], r, 2);
    }
    m_statistics->hide();
    layout->addWidget(m_statistics);

    m_list = new platform::CheckList(this);
    m_list->setObjectName(u"pv1"_s);
    for (const ListColumn& c : kColumns)
        m_list->AddColumn(QString::fromUtf16(c.title), c.width * platform::CheckList::kTwipsPerPixel, c.alignment);
    for (int c = CpayKind; c < CardTargetColumnCount; ++c)
        m_list->setColHidden(c, true);
    m_loading = kftcfiles::listBusyPanel(this, u"span1"_s, u"데이타를 조회중입니다. 잠시만 기다려 주십시오."_s,
                                         m_loadingStatus, m_loadingBar, u"lblPub1"_s, u"PB2"_s);
    m_writing = kftcfiles::listBusyPanel(this, u"span2"_s, u"출금파일을 작성하고 있습니다. 잠시만 기다려 주십시오."_s,
                                         m_writingStatus, m_writingBar, u"lblPB"_s, u"PB1"_s);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_loading, 1);
    layout->addWidget(m_writing, 1);

    auto* menuRow = new QHBoxLayout;
    m_menu = kftcfiles::addMenuButtons(menuRow, this, {u"출금파일생성"_s, u"취소"_s, u"이전화면"_s, u"출금/취소통계"_s},
                                       [this](int index) { scrmenu_Click(index); });
    const QKeySequence keys[] = {Qt::Key_F1, Qt::Key_F5, Qt::Key_F6};
    for (int i = 0; i < 3; ++i) {
        auto* key = new QShortcut(keys[i], this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this, i] { scrmenu_Click(i); });
    }
    menuRow->addStretch();
    layout->addLayout(menuRow);

    connect(m_target, &QComboBox::currentIndexChanged, this, &CpayCreateScreen::Combo1_Click);
    connect(m_date, &QDateEdit::dateChanged, this, &CpayCreateScreen::DT1_Change);
    connect(m_exclusion->button(), &QPushButton::clicked, this, &CpayCreateScreen::btnUnCheck_Click);
    connect(m_all, &QCheckBox::clicked, this, &CpayCreateScreen::Check1_Click);
    connect(m_list, &platform::CheckList::rowTicked, this, [this] {
        if (!m_quietTicks)
            SumSelectedTargets();
    });
}

core::CardWithdrawalFilesRole* CpayCreateScreen::filesScreen() const
{
    return m_opener ? dynamic_cast<core::CardWithdrawalFilesRole*>(m_opener->findOpen(core::ScreenId::CardWithdrawals))
                    : nullptr;
}

void CpayCreateScreen::showEvent(QShowEvent* event)
{
    Form_Load();
    QWidget::showEvent(event);
}

void CpayCreateScreen::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_limitsLoaded = false;
    const core::CardWithdrawalFilesRole* files = filesScreen();
    m_payMonthDate = files ? files->go39_2() : QString();

    // Members whose billing period has ended are closed; the cancellations waiting for this file.
    shared::CancelExpiredPeriodMembers(m_db);
    m_cancels = LoadWaitingCancellations(m_db);
    m_viewdata[4]->setText(shared::formatThousands(m_cancels.money));

    // LoadCardLimits.
    m_limits = LoadCardLimits(m_db, files ? files->go39_1() : QString());
    {
        const QSignalBlocker quiet(m_date);
        m_date->setMinimumDate(m_limits.payDate);
        m_date->setDate(m_limits.payDate);
    }
    m_viewdata[0]->setText(m_limits.monthLimitText);
    {
        const QSignalBlocker quiet(m_target);
        m_target->setCurrentIndex(0);
    }
    m_kind->setCurrentIndex(cardClaimDefault(m_limits.cmsSet, 0));
    m_lastTarget = 0;
    m_statement->setCurrentIndex(cardStatementDefault(m_limits.cmsSet));
    m_limitsLoaded = true;
    if (!m_limits.limitsSet)
        m_context.messages().show(QString::fromUtf16(kCardLimitMissing));
}

void CpayCreateScreen::Combo1_Click(int index)
{
    if (index == m_lastTarget || index < 0)
        return;
    m_kind->setCurrentIndex(cardClaimDefault(m_limits.cmsSet, index));
    m_lastTarget = index;
    SumSelectedTargets();
    if (m_limitsLoaded)
        freLoad();
}

void CpayCreateScreen::DT1_Change()
{
    if (!m_limitsLoaded)
        return;
    if (m_date->date().toString(u"yyyy-MM"_s) != m_loadedDate.left(7)) {
        freLoad();
        return;
    }
    LoadMonthCardTotals();
    SumSelectedTargets();
}

void CpayCreateScreen::LoadMonthCardTotals()
{
    m_monthTotal = card::LoadMonthCardTotals(m_db, m_date->date());
    m_viewdata[1]->setText(shared::formatThousands(m_monthTotal));
    m_viewdata[2]->setText(shared::formatThousands(m_limits.monthLimit - m_monthTotal));
}

CpayTargets CpayCreateScreen::listedTargets() const
{
    return {cardListCells(*m_list), cardListTicks(*m_list)};
}

CardSelection CpayCreateScreen::SumSelectedTargets()
{
    const CardSelection s =
        card::SumSelectedTargets(listedTargets().tickedAmounts(), m_monthTotal, m_limits, m_cancels);
    m_viewdata[3]->setText(shared::formatThousands(s.over));
    if (s.overLimit()) {
        m_warning->setText(u"월이체한도 초과"_s);
        m_warning->show();
    } else {
        m_warning->clear();
        m_warning->hide();
    }
    // Without the company's card limits no file is made.
    m_menu[0]->setEnabled(s.creatable());
    m_totals->setText(cardSelectionText(s));
    const std::pair<int, qint64> stats[] = {
        {6, s.sum},           {9, s.count}, {7, s.cancels.money}, {10, s.cancels.count}, {5, s.requestMoney()},
        {8, s.requestCount()}};
    for (const auto& [index, value] : stats)
        m_viewdata[index]->setText(shared::formatThousands(value));
    return s;
}

void CpayCreateScreen::freLoad()
{
    Form_Load();
    CardTargetOptions o;
    o.fileDate = m_date->date();
    o.target = m_target->currentIndex();
    o.claimKind = m_kind->currentIndex();
    o.statement = m_statement->currentIndex();
    o.payMonthDate = m_payMonthDate;
    o.limits = m_limits;

    CardTargetLoad load;
    {
        m_loadingStatus->clear();
        m_loadingBar->setValue(0);
        m_list->hide();
        m_loading->show();
        const platform::UiYield yield(
            {m_menu[0], m_menu[1], m_menu[2], m_exclusion->button(), m_all, m_target, m_date, m_exclusion->rule()});
        kftcfiles::TargetHooks hooks;
        hooks.yield = [&yield] { yield(); };
        hooks.status = [this](const QString& text) { m_loadingStatus->setText(text); };
        hooks.progress = [this](int done, int total) {
            m_loadingBar->setMaximum(total);
            m_loadingBar->setValue(done);
        };
        load = LoadCardTargets(m_db, o, hooks);
        m_loadingBar->setRange(0, 1);
        m_loadingBar->setValue(0);
        m_loading->hide();
        m_list->show();
    }
    if (load.outcome == CardTargetOutcome::ScriptFailed) {
        closeScreen();
        return;
    }
    if (load.outcome != CardTargetOutcome::Loaded)
        return; // another login is listing: the list stays as it was
    m_loadedDate = m_date->date().toString(u"yyyy-MM-dd"_s);
    m_quietTicks = true;
    fillCardList(*m_list, load.targets.cells);
    m_quietTicks = false;
    m_all->setChecked(true);
    LoadMonthCardTotals();
    SumSelectedTargets();
}

void CpayCreateScreen::setExclusionCriterion(int entry)
{
    Form_Load();
    m_exclusion->rule()->setCurrentIndex(entry);
    m_exclusion->ruleChosen(m_exclusion->rule()->currentIndex());
}

void CpayCreateScreen::btnUnCheck_Click()
{
    m_quietTicks = true;
    const bool done = m_exclusion->exclude(*m_list);
    m_quietTicks = false;
    if (done || m_exclusion->rule()->currentIndex() < 0)
        SumSelectedTargets();
}

void CpayCreateScreen::Check1_Click()
{
    m_quietTicks = true;
    m_list->setAllSelected(m_all->isChecked());
    m_quietTicks = false;
    SumSelectedTargets();
}

void CpayCreateScreen::scrmenu_Click(int index)
{
    switch (index) {
    case 0:
        createFile();
        break;
    case 1:
        freLoad();
        break;
    case 2:
        closeScreen();
        break;
    case 3:
        m_statistics->setVisible(m_statistics->isHidden());
        break;
    default:
        break;
    }
}

void CpayCreateScreen::createFile()
{
    CpayRequest request;
    request.date = m_date->date();
    request.limits = m_limits;
    request.monthTotal = m_monthTotal;
    request.cancels = m_cancels;
    const CpayTargets targets = listedTargets();
    kftcfiles::HeldCommands held(
        {m_menu[0], m_menu[1], m_menu[2], m_menu[3], m_exclusion->button(), m_all, m_target, m_date});
    CpayHooks hooks;
    hooks.yield = held.turn();
    hooks.progress = [this](int done, int total, const QString& label) {
        m_list->hide();
        m_writing->show();
        m_writingBar->setMaximum(total + 1);
        m_writingBar->setValue(done);
        m_writingStatus->setText(label);
    };
    hooks.closeScreen = held.releasing([this] { closeScreen(); });
    hooks.reloadTargets = held.releasing([this] { freLoad(); });
    hooks.openSender = [this] {
        if (m_opener)
            m_opener->run(core::ScreenId::CardRelay);
    };
    m_outcome = MakeCpayFile(m_db, request, targets, hooks);
    held.release();
    m_writing->hide();
    m_list->show();
}

void CpayCreateScreen::closeScreen()
{
    kftcfiles::closeScreenWindow(this);
}

void CpayCreateScreen::closeEvent(QCloseEvent* event)
{
    // The card file list shows the new file.
    if (core::CardWithdrawalFilesRole* files = filesScreen())
        files->ListdataLoad();
    QWidget::closeEvent(event);
}

} // namespace velto::card
