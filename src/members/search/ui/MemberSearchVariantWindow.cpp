/*
 * Builds a member search from five filter lists and one chosen field, and shows the hits in the
 * grid of m_found. The field decides whether the text box or the value list is visible, and
 * filters() turns the widgets into the values from which variantConditions makes the search
 * conditions. The button, Enter in the text box and loadFilters meet in runSearch, which keeps the
 * last conditions in m_lastWhere for a search within the result. buildControls has to run first,
 * as it creates the widgets and m_found that the rest uses.
 */
#include "members/search/ui/MemberSearchVariantWindow.h"

#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "core/ui/WheelHook.h"
#include "shared/MemberSearch.h"
#include "shared/MemberValueLists.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/CodeCombo.h"
#include "shared/ui/FilterLists.h"
#include "shared/ui/MemberListControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// Columns with lists of their own, not offered by the field chooser:
// 지사, 대리점, 회원상태, 수금방식, CMS상태.
bool hasOwnList(int column)
{
    return column == 2 || column == 3 || column == 34 || column == 35 || column == 36;
}

} // namespace

// The opening choices are set after loadFilters, which fills the lists and ends with a titles-only
// run, so opening the screen searches nothing.
MemberSearchVariantWindow::MemberSearchVariantWindow(core::AppContext& context, sms::SmsModule* sms, QWidget* parent)
    : QWidget(parent), m_context(context), m_sms(sms)
{
    setObjectName(u"frmDoc20_1"_s);
    buildControls();
    loadFilters();
    m_found->forgetSendWhere();
    // Position 1 is the first one that restricts the search, since filters() ignores position 0; a
    // list with a single entry stays as it is.
    if (m_filterLists[3]->count() > 1)
        m_filterLists[3]->setCurrentIndex(1);
    m_filterLists[4]->setCurrentIndex(0);
    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_found->grid());
}

void MemberSearchVariantWindow::buildControls()
{
    QLabel* title = shared::makePathLabel(u"▶ 회원관리 > 조회"_s, this);

    const QString captions[] = {u"회원 상태"_s, u"지     사"_s, u"대  리  점"_s, u"수금 방식"_s, u"CMS  상태"_s};
    auto* filters = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        m_filterLists[i] = new QComboBox(this);
        m_filterLists[i]->setObjectName(u"cbo1_"_s + QString::number(i));
        m_filterLists[i]->setFixedWidth(100);
        filters->addWidget(new QLabel(captions[i], this));
        filters->addWidget(m_filterLists[i]);
    }
    filters->addStretch();
    m_filterLists[0]->addItems({u"전체"_s, u"정상"_s, u"보류"_s, u"해지"_s});

    m_field = new QComboBox(this);
    m_field->setObjectName(u"Combo1"_s);
    m_field->setFixedWidth(130);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"search"_s);
    m_search->setFixedWidth(160);
    m_values = new QComboBox(this);
    m_values->setObjectName(u"searchCbo"_s);
    m_values->setFixedWidth(160);
    // Text box and value list share one place in the row; fieldChanged shows one and hides the
    // other.
    m_values->hide();
    m_within = new QCheckBox(u"결과내"_s, this);
    m_within->setObjectName(u"Check1"_s);
    m_searchButton = new QPushButton(u"조회"_s, this);
    m_searchButton->setObjectName(u"scrBTN_0"_s);
    shared::BoldOnHover::install(m_searchButton);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u"조     회"_s, this));
    searchRow->addWidget(m_field);
    searchRow->addWidget(m_search);
    searchRow->addWidget(m_values);
    searchRow->addWidget(m_within);
    searchRow->addWidget(m_searchButton);
    searchRow->addSpacing(12);
    // m_found is made here because its counter, buttons and grid go into the layouts below.
    m_found.emplace(m_context, this, m_sms);
    searchRow->addWidget(m_found->count());
    searchRow->addStretch();
    searchRow->addWidget(m_found->buttons()[0]);
    searchRow->addWidget(m_found->buttons()[1]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(title);
    layout->addLayout(filters);
    layout->addLayout(searchRow);
    layout->addWidget(m_found->grid(), 1);

    m_cascade.follow({m_filterLists[1], m_filterLists[2]}, this);
    // An emptied combo box reports index -1, which names no field and is skipped.
    connect(m_field, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            fieldChanged();
    });
    shared::keepSearchTextClean(m_search);
    // Enter on an empty box does nothing, whereas the button searches even then.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_search->text().isEmpty())
            runSearch(false);
    });
    connect(m_searchButton, &QPushButton::clicked, this, &MemberSearchVariantWindow::search);
    connect(m_found->grid(), &platform::FlexGrid::rowDoubleClicked, this, &MemberSearchVariantWindow::openMember);
}

void MemberSearchVariantWindow::loadFilters()
{
    core::Database& db = m_context.db();
    (void)shared::FillClientCodeCombo(db, m_filterLists[3], u"settleacnt"_s, true);
    shared::FillCentralCodeCombo(db, m_filterLists[4], u"cmsstat"_s, u"전체"_s);
    m_filterLists[0]->setCurrentIndex(shared::Normal);

    m_cascade.fillBranches();

    {
        // Without the blocker, index changes during the filling would run fieldChanged and move
        // the focus; it is called once below instead, provided the chooser got a field.
        const QSignalBlocker block(m_field);
        shared::fillFieldChooser(m_field, m_context.session(), shared::readViewColumns(m_context),
                                 [](int c) { return !hasOwnList(c); });
    }
    if (m_field->count() > 0)
        fieldChanged();
    m_search->clear();
    // This also empties m_lastWhere, so a search within the result cannot build on conditions from
    // before the reload.
    runSearch(true);
}

// Changing to a list field clears the typed text, while changing to a text field leaves it. The
// value list starts with 전체 at position 0, which filters() reads as no restriction; a list column
// without a case below gets that entry alone.
void MemberSearchVariantWindow::fieldChanged()
{
    const int column = m_field->currentData().toInt();
    if (!shared::isValueListColumn(column)) {
        m_values->hide();
        m_search->show();
        m_search->setFocus();
        return;
    }
    core::Database& db = m_context.db();
    m_search->clear();
    m_search->hide();
    m_values->clear();
    m_values->addItem(u"전체"_s, 0);
    switch (column) {
    case 5:
    case 6:
    case 7:
        // Columns 5, 6 and 7 ask for info values 1, 2 and 3.
        m_values->addItems(shared::infoValues(db, column - 4));
        break;
    case 32:
        m_values->addItems(shared::dayValues(db, u"payday"_s));
        break;
    case 33: // 이체예정일: the withdrawal day
        m_values->addItems(shared::dayValues(db, u"inday"_s));
        break;
    case 38:
        m_values->addItems(shared::salesKindChoices());
        break;
    case 42:
        m_values->addItems(shared::receivableChoices());
        break;
    case 47:
        (void)shared::FillClientCodeCombo(db, m_values, u"tallysheet"_s, true);
        break;
    default:
        break;
    }
    m_values->setCurrentIndex(0);
    m_values->show();
    m_values->setFocus();
}

// Position 0, and -1 for no selection, leave branch, agency, settle and cms at their defaults. The
// member state is passed as the position itself, with -1 raised to 0, the entry 전체.
shared::VariantFilters MemberSearchVariantWindow::filters() const
{
    shared::VariantFilters f;
    f.memberState = std::max(0, m_filterLists[0]->currentIndex());
    if (m_filterLists[1]->currentIndex() > 0)
        f.branch = m_filterLists[1]->currentData().toInt();
    if (m_filterLists[2]->currentIndex() > 0)
        f.agency = m_filterLists[2]->currentData().toInt();
    if (m_filterLists[3]->currentIndex() > 0)
        f.settle = m_filterLists[3]->currentData().toLongLong();
    if (m_filterLists[4]->currentIndex() > 0)
        f.cms = m_filterLists[4]->currentData().toLongLong();
    f.fieldColumn = m_field->currentIndex() >= 0 ? m_field->currentData().toInt() : -1;
    f.fieldIsList = shared::isValueListColumn(f.fieldColumn);
    if (f.fieldIsList && m_values->currentIndex() > 0) {
        f.listText = m_values->currentText();
        f.listPosition = m_values->currentIndex();
        // Entries added as plain texts carry no data, so their code comes out as 0 and only text
        // and position tell them apart.
        f.listCode = m_values->currentData().toLongLong();
    }
    f.searchText = m_search->text();
    return f;
}

void MemberSearchVariantWindow::search()
{
    m_found->whileSearching({m_searchButton}, [this] { runSearch(false); });
}

// The old conditions are copied before m_lastWhere is emptied, because both the titles-only run
// and a new search start by dropping them. After a search A, a search B with 결과내 ticked passes A's
// conditions as previous and stores the newly built ones for a third; unticked, previous is empty.
void MemberSearchVariantWindow::runSearch(bool headerOnly)
{
    m_found->begin();
    const shared::MemberConditions previous = m_within->isChecked() ? m_lastWhere : shared::MemberConditions{};
    m_lastWhere = {};
    if (headerOnly) {
        m_found->showTitlesOnly();
        return;
    }
    // isHidden reports whether the box itself was hidden for a list field, even while the whole
    // window is not on screen. Cleaning has to come before filters() reads the text.
    if (!m_search->isHidden())
        shared::cleanSearchField(m_search);
    const shared::BuiltConditions built =
        shared::variantConditions(m_context.session(), filters(), previous, m_within->isChecked());
    m_lastWhere = built.where;
    m_found->showSearch(built, shared::MemberOrder::KeyDescending, shared::MemberOrder::None);
}

void MemberSearchVariantWindow::openMember(int gridRow)
{
    m_found->openMember(gridRow, std::nullopt);
}

} // namespace velto::members
