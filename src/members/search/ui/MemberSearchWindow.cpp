#include "members/search/ui/MemberSearchWindow.h"

#include "platform/UserSettings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Registry.h"
#include "core/SessionState.h"
#include "core/ui/WheelHook.h"
#include "shared/ByteString.h"
#include "shared/ui/CodeCombo.h"
#include "export/ui/ExportGridToExcel.h"
#include "members/search/MemberSearch.h"
#include "members/search/MemberValueLists.h"
#include "members/search/ui/BoldOnHover.h"
#include "members/search/ui/FilterLists.h"
#include "members/search/ui/OrgFilters.h"
#include "members/search/ui/SmsHandOff.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

constexpr int kTwips = platform::FlexGrid::kTwipsPerPixel;

// Catalogue columns that have lists of their own on this screen and so are not offered for the text search.
bool hasOwnList(int entry, bool fastSearch)
{
    switch (entry) {
    case 3:
    case 4:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 39:
    case 48:
        return true;
    case 5:
    case 6:
    case 7:
    case 8:
        return !fastSearch;
    default:
        return false;
    }
}

// The drop-down of a value list is as wide as its longest value (CP949 bytes × 8 − 10), at most 300 pixels.
void fitDropDown(QComboBox* combo)
{
    int width = combo->width() - 1;
    for (int i = 1; i < combo->count(); ++i)
        width = std::max(width, static_cast<int>(shared::ByteLength(combo->itemText(i)) * 8 - 10));
    combo->view()->setMinimumWidth(std::min(width, 300));
}

} // namespace

MemberSearchWindow::MemberSearchWindow(core::AppContext& context, sms::SmsModule* sms, QWidget* parent)
    : QWidget(parent), m_context(context), m_sms(sms)
{
    setObjectName(u"frmDoc20"_s);
    buildControls();

    // Load: each step on its own, as the screen always opened even when one failed.
    LoadSearchFilters();
    const core::SessionState& s = m_context.session();
    for (int i = 0; i < 3; ++i)
        m_infoCaptions[i]->setText(s.MemberColumnTitles[5 + i]);
    restoreSavedBranch();
    m_sendWhere = {};
    m_cbo[0]->setCurrentIndex(Normal);
    if (m_cbo[4]->count() > 1)
        m_cbo[4]->setCurrentIndex(1);

    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_grid);
}

MemberSearchWindow::~MemberSearchWindow()
{
    savePositions();
}

void MemberSearchWindow::buildControls()
{
    auto* title = new QLabel(u"▶ 회원관리 > 조회"_s, this);
    title->setObjectName(u"Label1"_s);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    m_installmentFull = new QCheckBox(this);
    m_installmentFull->setObjectName(u"chk_InstallmentFull"_s);
    m_installmentFull->setToolTip(u"팝업 설명창을 닫으려면 팝업 설명창을 클릭해주세요."_s);
    m_infoButton = new QToolButton(this);
    m_infoButton->setObjectName(u"Btn_ACDV_PI"_s);
    m_infoButton->setText(u"？"_s);
    m_installmentFull->hide();
    m_infoButton->hide();

    const FilterLists lists = buildFilterLists(this, {m_installmentFull, m_infoButton});
    m_cbo = lists.cbo;
    m_infoCaptions = lists.infoCaptions;
    QGridLayout* filters = lists.grid;

    m_field = new QComboBox(this);
    m_field->setObjectName(u"Combo1"_s);
    m_field->setFixedWidth(120);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"search"_s);
    m_search->setFixedWidth(150);
    const QString buttonTexts[] = {u"조회"_s, u"초기화"_s};
    for (int i = 0; i < 2; ++i) {
        m_buttons[i] = new QPushButton(buttonTexts[i], this);
        m_buttons[i]->setObjectName(u"scrBTN_"_s + QString::number(i));
        BoldOnHover::install(m_buttons[i]);
    }
    m_count = new QLabel(u"0 건"_s, this);
    m_count->setObjectName(u"rtnSearch"_s);
    const QString submenuTexts[] = {u"엑셀"_s, u"SMS"_s};
    const QString submenuTips[] = {u"엑셀(텍스트)변환"_s, u"SMS 발송"_s};
    for (int i = 0; i < 2; ++i) {
        m_submenu[i] = new QToolButton(this);
        m_submenu[i]->setObjectName(u"imgSubmnu_"_s + QString::number(i));
        m_submenu[i]->setText(submenuTexts[i]);
        m_submenu[i]->setToolTip(submenuTips[i]);
    }
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_field);
    searchRow->addWidget(m_search);
    searchRow->addWidget(m_buttons[0]);
    searchRow->addWidget(m_buttons[1]);
    searchRow->addSpacing(12);
    searchRow->addWidget(m_count);
    searchRow->addStretch();
    searchRow->addWidget(m_submenu[0]);
    searchRow->addWidget(m_submenu[1]);
    filters->addLayout(searchRow, 3, 2, 1, 6);
    filters->setColumnStretch(8, 1);

    m_grid = new platform::FlexGrid(this);
    m_grid->setObjectName(u"MSH1"_s);
    m_grid->setSortOnHeaderClick(false);
    m_grid->horizontalHeader()->setCursor(Qt::PointingHandCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(title);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);

    m_busy = new QLabel(u"데이타를 조회중입니다. 잠시만 기다려 주십시오."_s, this);
    m_busy->setObjectName(u"span1"_s);
    m_busy->setAlignment(Qt::AlignCenter);
    m_busy->setAutoFillBackground(true);
    m_busy->setFrameShape(QFrame::Box);
    m_busy->hide();

    m_infoPanel = new QFrame(this);
    m_infoPanel->setObjectName(u"Pic_Info_ACDV"_s);
    m_infoPanel->setFrameShape(QFrame::Box);
    m_infoPanel->setAutoFillBackground(true);
    m_infoPanel->setGeometry(4380 / kTwips, 1380 / kTwips, 2835 / kTwips, 870 / kTwips);
    auto* infoLayout = new QVBoxLayout(m_infoPanel);
    infoLayout->setContentsMargins(4, 2, 4, 2);
    infoLayout->setSpacing(0);
    auto* infoTitle = new QHBoxLayout;
    infoTitle->addWidget(new QLabel(u"※ 할부매출 완납 조회방법"_s, m_infoPanel), 1);
    infoTitle->addWidget(new QLabel(u"X"_s, m_infoPanel));
    infoLayout->addLayout(infoTitle);
    infoLayout->addWidget(new QLabel(u"* 체크 : 할부완납 고객만 조회"_s, m_infoPanel));
    infoLayout->addWidget(new QLabel(u"* 미체크 : 모든 할부고객 조회"_s, m_infoPanel));
    auto* close = new QPushButton(m_infoPanel);
    close->setObjectName(u"Lbl_PI_Close"_s);
    close->setFlat(true);
    close->setStyleSheet(u"background: transparent; border: none;"_s);
    close->setGeometry(0, 0, 2835 / kTwips, 870 / kTwips);
    close->raise();
    m_infoPanel->hide();

    connect(m_cbo[1], &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            branchChanged();
    });
    connect(m_cbo[2], &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            agencyChanged();
    });
    connect(m_cbo[5], &QComboBox::currentIndexChanged, this, [this] { salesKindChanged(); });
    connect(m_cbo[9], &QComboBox::currentIndexChanged, this, [this] { cmsStateChanged(); });
    connect(m_infoButton, &QToolButton::clicked, this, [this] {
        m_infoPanel->setVisible(m_infoPanel->isHidden());
        m_infoPanel->raise();
    });
    connect(close, &QPushButton::clicked, m_infoPanel, &QWidget::hide);
    connect(m_buttons[0], &QPushButton::clicked, this, &MemberSearchWindow::search);
    connect(m_buttons[1], &QPushButton::clicked, this, &MemberSearchWindow::reset);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString clean = cleanSearchText(text);
        if (clean != text)
            m_search->setText(clean);
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_search->text().isEmpty())
            RunMemberSearch(false);
    });
    connect(m_submenu[0], &QToolButton::clicked, this, &MemberSearchWindow::exportToExcel);
    connect(m_submenu[1], &QToolButton::clicked, this, &MemberSearchWindow::sendSms);
    connect(m_grid, &platform::FlexGrid::headerColumnClicked, this, &MemberSearchWindow::sortByColumn);
    connect(m_grid, &platform::FlexGrid::rowDoubleClicked, this, &MemberSearchWindow::openMember);
}

void MemberSearchWindow::LoadSearchFilters()
{
    core::Database& db = m_context.db();
    const core::SessionState& s = m_context.session();
    (void)shared::FillClientCodeCombo(db, m_cbo[4], u"settleacnt"_s, true);
    (void)shared::FillClientCodeCombo(db, m_cbo[10], u"tallysheet"_s, true);
    shared::FillCentralCodeCombo(db, m_cbo[9], u"cmsstat"_s, u"전체"_s);
    m_cbo[0]->setCurrentIndex(Normal);

    fillBranchFilter(db, s, m_cbo[1], [this] { branchChanged(); });

    fillDayAndInfoLists();
    for (const int i : {3, 5, 7, 9, 11, 12, 13, 14})
        m_cbo[i]->setCurrentIndex(0);
    fillFieldList();
    m_search->clear();
    RunMemberSearch(true);
}

void MemberSearchWindow::fillDayAndInfoLists()
{
    core::Database& db = m_context.db();
    const bool inUse = m_context.session().FastSearchUse == u"N"_s;
    QComboBox* days = m_cbo[7];
    days->clear();
    days->addItem(u"전체"_s);
    if (inUse) {
        days->addItems(dayValues(db, u"inday"_s));
    } else {
        for (int d = 1; d <= 31; ++d)
            days->addItem(QString::number(d));
    }
    for (int i = 0; i < 3; ++i) {
        QComboBox* info = m_cbo[12 + i];
        info->clear();
        info->addItem(u"전체"_s);
        if (inUse)
            info->addItems(infoValues(db, i + 1));
        fitDropDown(info);
    }
}

void MemberSearchWindow::fillFieldList()
{
    const core::SessionState& s = m_context.session();
    const bool fastSearch = s.FastSearchUse == u"Y"_s;
    m_columns = readViewColumns(m_context.loginIni());
    m_field->clear();
    for (const int c : std::as_const(m_columns)) {
        if (!hasOwnList(c + 1, fastSearch))
            m_field->addItem(s.MemberColumnTitles[c], c);
    }
    m_field->setCurrentIndex(m_field->count() > 0 ? 0 : -1);
}

void MemberSearchWindow::branchChanged()
{
    fillAgencyFilter(m_context.db(), m_context.session(), m_cbo[2], m_cbo[1]);
    agencyChanged();
}

void MemberSearchWindow::agencyChanged()
{
    fillManagerFilter(m_context.db(), m_cbo[3], m_cbo[1], m_cbo[2], m_context.session().FastSearchUse == u"N"_s);
}

void MemberSearchWindow::salesKindChanged()
{
    const bool installment = m_cbo[5]->currentIndex() == 3;
    m_cbo[5]->setFixedWidth((installment ? 1265 : 1515) / kTwips);
    m_installmentFull->setVisible(installment);
    m_infoButton->setVisible(installment);
    m_infoPanel->setVisible(installment);
    if (installment)
        m_infoPanel->raise();
}

void MemberSearchWindow::cmsStateChanged()
{
    QComboBox* state = m_cbo[0];
    if (state->currentIndex() == AllStates)
        return;
    const qint64 code = m_cbo[9]->currentIndex() > 0 ? m_cbo[9]->currentData().toLongLong() : -1;
    const bool cancellation = code >= 11 && code <= 14;
    if (cancellation && state->currentIndex() != Cancelled)
        state->setCurrentIndex(Cancelled);
    else if (!cancellation && state->currentIndex() == Cancelled)
        state->setCurrentIndex(Normal);
}

void MemberSearchWindow::restoreSavedBranch()
{
    QComboBox* branch = m_cbo[1];
    if (!branch->isEnabled())
        return;
    const auto& key = core::UserSettingKeys::SearchComboKey;
    platform::UserSettings& store = m_context.userSettings();
    const QString app = QString::fromUtf16(key.app);
    const QString section = QString::fromUtf16(key.section);
    const QString name = QString::fromUtf16(key.key) + u'1';
    const int saved = store.get(app, section, name, QString::fromUtf16(key.fixedDefault)).toInt();
    if (saved < 0) {
        branch->setCurrentIndex(0);
        store.save(app, section, name, u"0"_s);
    } else if (saved < branch->count()) {
        branch->setCurrentIndex(saved);
    }
}

void MemberSearchWindow::savePositions()
{
    if (m_saved)
        return;
    m_saved = true;
    saveListPositions(m_context.userSettings(), core::UserSettingKeys::SearchComboKey, m_cbo);
}

void MemberSearchWindow::closeEvent(QCloseEvent* event)
{
    savePositions();
    QWidget::closeEvent(event);
}

SearchFilters MemberSearchWindow::filters() const
{
    SearchFilters f = filtersOfLists(m_cbo);
    f.installmentFull = m_installmentFull->isChecked();
    f.searchColumn = m_field->currentIndex() >= 0 ? m_field->currentData().toInt() : -1;
    f.searchText = m_search->text();
    return f;
}

void MemberSearchWindow::search()
{
    const platform::UiYield yield({m_buttons[0], m_buttons[1], m_submenu[0], m_submenu[1]});
    m_busy->setGeometry(m_grid->geometry());
    m_busy->show();
    m_busy->raise();
    yield();
    RunMemberSearch(false);
    yield();
    m_busy->hide();
}

void MemberSearchWindow::reset()
{
    LoadSearchFilters();
    m_cbo[0]->setCurrentIndex(Normal);
    if (m_cbo[4]->count() > 1)
        m_cbo[4]->setCurrentIndex(1);
}

void MemberSearchWindow::RunMemberSearch(bool headerOnly)
{
    m_recordCnt = 0;
    m_columns = readViewColumns(m_context.loginIni());
    const int k = static_cast<int>(m_columns.size());
    if (!headerOnly) {
        const QString clean = cleanSearchText(m_search->text());
        if (clean != m_search->text())
            m_search->setText(clean);
        const BuiltConditions built = searchConditions(m_context.session(), filters());
        if (built.refused()) {
            m_context.messages().show(built.refusal);
            return;
        }
        const MemberSearchResult result =
            runMemberSearch(m_context.db(), m_columns, built.where, MemberOrder::KeyAsTextDescending);
        m_recordCnt = result.count;
        resetMemberGrid(*m_grid, k);
        if (result.count == 0) {
            m_count->setText(u"0 건"_s);
            m_sendWhere = {};
        } else {
            m_count->setText(QString::number(result.count) + u" 건"_s);
            fillMemberGrid(*m_grid, result);
            m_sendWhere = {built.where, MemberOrder::KeyAsTextDescending};
        }
    } else {
        resetMemberGrid(*m_grid, k);
        m_count->setText(u"0 건"_s);
        m_sendWhere = {};
    }
    layoutMemberGrid(*m_grid, m_context.session(), m_columns);
}

QString MemberSearchWindow::selectedMemberKey() const
{
    return m_grid->TextMatrix(m_grid->Row(), m_grid->Cols() - 1);
}

void MemberSearchWindow::sortByColumn(int gridCol)
{
    m_sorter.sort(*m_grid, readViewColumns(m_context.loginIni()), gridCol);
}

void MemberSearchWindow::openMember(int gridRow)
{
    if (gridRow < 2)
        return;
    const QString key = m_grid->TextMatrix(m_grid->Row(), m_grid->Cols() - 1);
    bool numeric = false;
    key.toLongLong(&numeric);
    if (!numeric || !m_opener)
        return;
    m_context.session().CardPanelIndex = 0;
    QWidget* card = m_opener->load(core::ScreenId::CustomerCard);
    if (auto* role = dynamic_cast<core::CustomerCardRole*>(card)) {
        role->readData(key);
        m_opener->show(core::ScreenId::CustomerCard);
    }
}

void MemberSearchWindow::exportToExcel()
{
    exporting::ExportGridToExcel(m_context, *m_grid, u"회원정보"_s, m_grid->Cols() - 2, true);
}

void MemberSearchWindow::sendSms()
{
    sendSmsToFoundMembers(m_context, m_sms, m_recordCnt, m_sendWhere, this);
}

} // namespace velto::members
