#include "members/search/ui/BalanceRemovalWindow.h"

#include "platform/UserSettings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Registry.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/ui/CodeCombo.h"
#include "export/ui/ExportGridToExcel.h"
#include "ledger/BalanceRemoval.h"
#include "members/search/MemberSearch.h"
#include "members/search/MemberValueLists.h"
#include "members/search/ui/BoldOnHover.h"
#include "members/search/ui/OrgFilters.h"

#include <QCloseEvent>
#include <QComboBox>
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

// The twins' differences.
struct RemovalScreen
{
    QString window;
    QString title;
    QString removeCaption;
    int receivableDefault; // position in the receivable list before the saved ones apply
};

RemovalScreen screenOf(RemovalKind kind)
{
    if (kind == RemovalKind::Receivables)
        return {u"frmDoc27"_s, u"▶ 회원관리 > 미수금 일괄 제거"_s, u"미수금 제거"_s, 1};
    return {u"frmDoc27_1"_s, u"▶ 회원관리 > 매출예정액 제거 (0원 처리)"_s, u"매출액 제거"_s, 0};
}

bool exists(int i)
{
    return i >= 0 && i < 15 && i != 6 && i != 8;
}

// Catalogue numbers with a list of their own on this page, and the bank name: not offered for the text search.
bool hasOwnList(int number)
{
    switch (number) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 28:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 39:
    case 48:
        return true;
    default:
        return false;
    }
}

QString keyName(int i)
{
    return QString::fromUtf16(core::UserSettingKeys::RemovalComboKey.key) + QString::number(i);
}

} // namespace

BalanceRemovalWindow::BalanceRemovalWindow(core::AppContext& context, RemovalKind kind, QWidget* parent)
    : QWidget(parent), m_context(context), m_kind(kind)
{
    setObjectName(screenOf(kind).window);
    buildControls();
    setFilter();
    restoreSelections();
    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_grid);
}

BalanceRemovalWindow::~BalanceRemovalWindow()
{
    saveSelections();
}

void BalanceRemovalWindow::buildControls()
{
    const RemovalScreen screen = screenOf(m_kind);
    auto* title = new QLabel(screen.title, this);
    title->setObjectName(u"Label1"_s);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    for (int i = 0; i < 15; ++i) {
        if (!exists(i))
            continue;
        m_cbo[i] = new QComboBox(this);
        m_cbo[i]->setObjectName(u"cbo1_"_s + QString::number(i));
        m_cbo[i]->setFixedWidth(120);
    }
    m_cbo[0]->addItems({u"전체"_s, u"정상"_s, u"보류"_s, u"해지"_s});
    m_cbo[5]->addItem(u"전체"_s);
    m_cbo[5]->addItems(salesKindChoices());
    m_cbo[11]->addItem(u"전체"_s);
    m_cbo[11]->addItems(receivableChoices());

    auto* filters = new QGridLayout;
    filters->setHorizontalSpacing(6);
    const auto place = [&](int row, int col, const QString& caption, int index) {
        auto* label = new QLabel(caption, this);
        filters->addWidget(label, row, col * 2);
        filters->addWidget(m_cbo[index], row, col * 2 + 1);
        return label;
    };
    place(0, 0, u"회원 상태"_s, 0);
    place(0, 1, u"지     사"_s, 1);
    place(0, 2, u"대  리  점"_s, 2);
    place(0, 3, u"담  당  자"_s, 3);
    place(1, 0, u"수금 방식"_s, 4);
    place(1, 1, u"매출 구분"_s, 5);
    place(1, 2, u"미  수  금"_s, 11);
    place(1, 3, u"이체예정일"_s, 7);
    const QString infoCaptions[] = {u"관 리 (A)"_s, u"관 리 (B)"_s, u"관 리 (C)"_s};
    for (int i = 0; i < 3; ++i) {
        m_info[i] = place(2, i, infoCaptions[i], 12 + i);
        m_info[i]->setObjectName(u"info_"_s + QString::number(i));
    }
    place(2, 3, u"영수처리방식"_s, 10);
    place(3, 0, u"CMS  상태"_s, 9);

    m_field = new QComboBox(this);
    m_field->setObjectName(u"Combo1"_s);
    m_field->setFixedWidth(120);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"search"_s);
    m_search->setFixedWidth(150);
    m_count = new QLabel(u"0 건"_s, this);
    m_count->setObjectName(u"rtnSearch"_s);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_field);
    searchRow->addWidget(m_search);
    filters->addLayout(searchRow, 3, 2, 1, 4);
    filters->addWidget(m_count, 3, 7);
    filters->setColumnStretch(8, 1);

    const QString buttonTexts[] = {u"조회"_s, screen.removeCaption};
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_export = new QToolButton(this);
    m_export->setObjectName(u"imgSubmnu_0"_s);
    m_export->setText(u"엑셀"_s);
    m_export->setToolTip(u"엑셀(텍스트)변환"_s);
    buttonRow->addWidget(m_export);
    for (int i = 0; i < 2; ++i) {
        m_buttons[i] = new QPushButton(buttonTexts[i], this);
        m_buttons[i]->setObjectName(u"scrBTN_"_s + QString::number(i));
        BoldOnHover::install(m_buttons[i]);
        buttonRow->addWidget(m_buttons[i]);
    }

    m_grid = new platform::FlexGrid(this);
    m_grid->setObjectName(u"MSH1"_s);
    m_grid->horizontalHeader()->setCursor(Qt::PointingHandCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(title);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonRow);

    m_wait = new QLabel(u"데이타를 조회중입니다. 잠시만 기다려 주십시오."_s, this);
    m_wait->setObjectName(u"span1"_s);
    m_wait->setAlignment(Qt::AlignCenter);
    m_wait->setAutoFillBackground(true);
    m_wait->setFrameShape(QFrame::Box);
    m_wait->hide();

    connect(m_cbo[1], &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            branchChanged();
    });
    connect(m_cbo[2], &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            agencyChanged();
    });
    connect(m_buttons[0], &QPushButton::clicked, this, &BalanceRemovalWindow::search);
    connect(m_buttons[1], &QPushButton::clicked, this, &BalanceRemovalWindow::remove);
    connect(m_export, &QToolButton::clicked, this, &BalanceRemovalWindow::exportToExcel);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_search->text().isEmpty())
            searchLoad(false);
    });
}

void BalanceRemovalWindow::setFilter()
{
    core::Database& db = m_context.db();
    const core::SessionState& s = m_context.session();
    (void)shared::FillClientCodeCombo(db, m_cbo[4], u"settleacnt"_s, true);
    (void)shared::FillClientCodeCombo(db, m_cbo[10], u"tallysheet"_s, true);
    shared::FillCentralCodeCombo(db, m_cbo[9], u"cmsstat"_s, u"전체"_s);
    m_cbo[0]->setCurrentIndex(Normal);
    fillBranchFilter(db, s, m_cbo[1], [this] { branchChanged(); });

    QComboBox* days = m_cbo[7];
    days->clear();
    days->addItem(u"전체"_s);
    // The list captioned 이체예정일 is the withdrawal day.
    days->addItems(dayValues(db, u"inday"_s));
    for (int i = 0; i < 3; ++i) {
        m_cbo[12 + i]->clear();
        m_cbo[12 + i]->addItem(u"전체"_s);
        m_cbo[12 + i]->addItems(infoValues(db, i + 1));
    }
    for (const int i : {3, 5, 7, 9, 12, 13, 14})
        m_cbo[i]->setCurrentIndex(0);
    m_cbo[11]->setCurrentIndex(screenOf(m_kind).receivableDefault);

    QList<int> columns = readViewColumns(m_context.loginIni());
    if (columns.isEmpty() || columns.first() != 0)
        columns.prepend(0);
    m_field->clear();
    for (const int c : std::as_const(columns)) {
        if (!hasOwnList(c + 1))
            m_field->addItem(s.MemberColumnTitles[c], c);
    }
    m_field->setCurrentIndex(0);
    searchLoad(true);
}

void BalanceRemovalWindow::branchChanged()
{
    fillAgencyFilter(m_context.db(), m_context.session(), m_cbo[2], m_cbo[1], u"지사"_s);
    agencyChanged();
}

void BalanceRemovalWindow::agencyChanged()
{
    fillManagerFilter(m_context.db(), m_cbo[3], m_cbo[1], m_cbo[2]);
}

void BalanceRemovalWindow::restoreSelections()
{
    const core::SessionState& s = m_context.session();
    for (int i = 0; i < 3; ++i)
        m_info[i]->setText(s.MemberColumnTitles[5 + i]);
    const auto& key = core::UserSettingKeys::RemovalComboKey;
    platform::UserSettings& store = m_context.userSettings();
    for (int i = 0; i < 15; ++i) {
        QComboBox* combo = m_cbo[i];
        if (!combo || !combo->isEnabled())
            continue;
        bool number = false;
        const int saved = store
                              .get(QString::fromUtf16(key.app), QString::fromUtf16(key.section), keyName(i),
                                   QString::fromUtf16(key.fixedDefault))
                              .toInt(&number);
        if (number && saved >= 0 && saved < combo->count())
            combo->setCurrentIndex(saved);
    }
}

void BalanceRemovalWindow::saveSelections()
{
    if (m_saved)
        return;
    m_saved = true;
    const auto& key = core::UserSettingKeys::RemovalComboKey;
    platform::UserSettings& store = m_context.userSettings();
    for (int i = 0; i < 15; ++i) {
        if (m_cbo[i])
            store.save(QString::fromUtf16(key.app), QString::fromUtf16(key.section), keyName(i),
                       QString::number(m_cbo[i]->currentIndex()));
    }
}

void BalanceRemovalWindow::closeEvent(QCloseEvent* event)
{
    saveSelections();
    QWidget::closeEvent(event);
}

void BalanceRemovalWindow::search()
{
    const platform::UiYield yield({m_buttons[0], m_buttons[1], m_export});
    m_wait->setGeometry(m_grid->geometry());
    m_wait->show();
    m_wait->raise();
    yield();
    searchLoad(false);
    yield();
    m_wait->hide();
}

void BalanceRemovalWindow::searchLoad(bool headerOnly)
{
    const core::SessionState& s = m_context.session();
    const QList<int> columns = readViewColumns(m_context.loginIni());

    core::Recordset rs;
    if (!headerOnly) {
        SearchFilters f = filtersOfLists(m_cbo);
        f.searchColumn = m_field->currentIndex() >= 0 ? m_field->currentData().toInt() : -1;
        f.searchText = m_search->text();
        const BuiltConditions built = searchConditions(s, f);
        if (built.refused()) {
            m_context.messages().show(built.refusal);
            return;
        }
        const qint64 count = runMemberList(m_context.db(), columns, built.where, rs);
        if (count > 0) {
            m_listWhere = built.where;
            m_count->setText(QString::number(count) + u" 건"_s);
        } else {
            m_listWhere = {};
            m_count->setText(u"0 건"_s);
        }
    } else {
        m_count->setText(u"0 건"_s);
    }
    core::fillGrid(*m_grid, rs, memberListColumns(s, columns));
    m_grid->setFixedCols(s.FixedGridColumns < m_grid->Cols() ? std::max<int>(0, s.FixedGridColumns) : 0);
    m_grid->setRow(1);
}

void BalanceRemovalWindow::remove()
{
    core::Database& db = m_context.db();
    const platform::MessageBox messages = m_context.messages();
    const ledger::MemberFilter filter =
        m_listWhere.isEmpty() ? ledger::MemberFilter{} : ledger::MemberFilter{m_listWhere.sql(), m_listWhere.values};
    if (m_kind == RemovalKind::Receivables) {
        if (!messages.ask(u"조회된 회원의 미수금을 일괄 제거 합니다. 처리하시겠습니까?"_s))
            return;
        const platform::UiYield yield({m_buttons[0], m_buttons[1], m_export});
        yield();
        ledger::removeReceivables(db, filter);
    } else {
        const QStringList titles = ledger::readPassbookTitles(db);
        if (!messages.ask(u"조회된 회원의 매출예정액을 일괄 제거(0원처리) 합니다. 진행하시겠습니까?"_s))
            return;
        const platform::UiYield yield({m_buttons[0], m_buttons[1], m_export});
        yield();
        ledger::removeScheduledAmounts(db, filter, titles, m_context.session().ProgramOptions[6] == 1);
    }
    searchLoad(false);
}

void BalanceRemovalWindow::exportToExcel()
{
    exporting::ExportGridToExcel(m_context, *m_grid, u"회원정보"_s, m_grid->Cols() - 1, true);
}

} // namespace velto::members
