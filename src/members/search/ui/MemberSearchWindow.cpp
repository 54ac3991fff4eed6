/*
 * Runs the member search with the full set of filter lists and shows the hits in the grid of
 * m_found. LoadSearchFilters fills the lists and leaves only the grid's titles; it serves both the
 * opening and the reset button. Some lists steer others: the branch cascade, the sales kind that
 * reveals the installment controls, and the CMS state that moves the member state. filters()
 * collects the choices for RunMemberSearch, and the list positions are saved on closing, the
 * branch being restored at the next opening.
 */
#include "members/search/ui/MemberSearchWindow.h"

#include "platform/UserSettings.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Registry.h"
#include "core/SessionState.h"
#include "core/ui/WheelHook.h"
#include "shared/MemberSearch.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/FormHelpers.h"
#include "shared/ui/MemberListControls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// Divisor from twips, in which the sizes below are written, to pixels; the integer division drops
// any remainder.
constexpr int kTwips = platform::FlexGrid::kTwipsPerPixel;

} // namespace

// restoreSavedBranch needs the filled branch list, since it compares the saved position with the
// number of entries. The opening state and method are chosen last, because LoadSearchFilters puts
// several lists back to position 0.
MemberSearchWindow::MemberSearchWindow(core::AppContext& context, sms::SmsModule* sms, QWidget* parent)
    : QWidget(parent), m_context(context), m_sms(sms)
{
    setObjectName(u"frmDoc20"_s);
    buildControls();

    // Load: each step on its own, as the screen always opened even when one failed.
    LoadSearchFilters();
    shared::showInfoCaptions(m_infoCaptions, m_context.session());
    restoreSavedBranch();
    m_found->forgetSendWhere();
    shared::chooseOpeningStateAndMethod(m_filterLists);

    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_found->grid());
}

// Covers a window destroyed without a close event. The lists can still be read here, as QWidget's
// own destructor deletes the child widgets only after this body.
MemberSearchWindow::~MemberSearchWindow()
{
    m_positions.save(m_context.userSettings(), m_filterLists);
}

void MemberSearchWindow::buildControls()
{
    QLabel* title = shared::makePathLabel(u"▶ 회원관리 > 조회"_s, this);

    m_installmentFull = new QCheckBox(this);
    m_installmentFull->setObjectName(u"chk_InstallmentFull"_s);
    m_installmentFull->setToolTip(u"팝업 설명창을 닫으려면 팝업 설명창을 클릭해주세요."_s);
    m_infoButton = new QToolButton(this);
    m_infoButton->setObjectName(u"Btn_ACDV_PI"_s);
    m_infoButton->setText(u"？"_s);
    // Both controls stay hidden until salesKindChanged sees the installment entry.
    m_installmentFull->hide();
    m_infoButton->hide();

    const shared::FilterLists lists = shared::buildFilterLists(this, {m_installmentFull, m_infoButton});
    m_filterLists = lists.boxes;
    m_infoCaptions = lists.infoCaptions;
    QGridLayout* filters = lists.grid;
    m_field = lists.field;
    m_search = lists.search;

    const QString buttonTexts[] = {u"조회"_s, u"초기화"_s};
    for (int i = 0; i < 2; ++i) {
        m_buttons[i] = new QPushButton(buttonTexts[i], this);
        m_buttons[i]->setObjectName(u"scrBTN_"_s + QString::number(i));
        shared::BoldOnHover::install(m_buttons[i]);
    }
    // m_found has to exist before placeSearchRow, which takes its counter and buttons.
    m_found.emplace(m_context, this, m_sms);
    shared::placeSearchRow(lists, {m_buttons[0], m_buttons[1]}, m_found->count(),
                           {m_found->buttons()[0], m_found->buttons()[1]});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(title);
    layout->addLayout(filters);
    layout->addWidget(m_found->grid(), 1);

    m_infoPanel = new QFrame(this);
    m_infoPanel->setObjectName(u"Pic_Info_ACDV"_s);
    m_infoPanel->setFrameShape(QFrame::Box);
    m_infoPanel->setAutoFillBackground(true);
    // The panel belongs to no layout: it has a fixed place over the other widgets and must be
    // raised whenever it is shown.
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
    // This transparent button is as large as the panel and lies above its labels, so a click
    // anywhere on the panel closes it, not just one on the X.
    auto* close = new QPushButton(m_infoPanel);
    close->setObjectName(u"Lbl_PI_Close"_s);
    close->setFlat(true);
    close->setStyleSheet(u"background: transparent; border: none;"_s);
    close->setGeometry(0, 0, 2835 / kTwips, 870 / kTwips);
    close->raise();
    m_infoPanel->hide();

    m_cascade.follow({m_filterLists[1], m_filterLists[2], m_filterLists[3]}, this);
    connect(m_filterLists[5], &QComboBox::currentIndexChanged, this, [this] { salesKindChanged(); });
    connect(m_filterLists[9], &QComboBox::currentIndexChanged, this, [this] { cmsStateChanged(); });
    connect(m_infoButton, &QToolButton::clicked, this, [this] {
        m_infoPanel->setVisible(m_infoPanel->isHidden());
        m_infoPanel->raise();
    });
    connect(close, &QPushButton::clicked, m_infoPanel, &QWidget::hide);
    connect(m_buttons[0], &QPushButton::clicked, this, &MemberSearchWindow::search);
    connect(m_buttons[1], &QPushButton::clicked, this, &MemberSearchWindow::reset);
    shared::keepSearchTextClean(m_search);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_search->text().isEmpty())
            RunMemberSearch(false);
    });
    connect(m_found->grid(), &platform::FlexGrid::rowDoubleClicked, this, &MemberSearchWindow::openMember);
}

// The lists' signals are already connected, so the resets below also run the handlers. If the
// sales kind stands at 3, for example, its return to 0 makes salesKindChanged hide the installment
// controls and the panel.
void MemberSearchWindow::LoadSearchFilters()
{
    shared::fillCodeFilters(m_context.db(), m_filterLists);
    m_cascade.fillBranches();

    fillDayAndInfoLists();
    for (const int i : {3, 5, 7, 9, 11, 12, 13, 14})
        m_filterLists[i]->setCurrentIndex(0);
    fillFieldList();
    m_search->clear();
    RunMemberSearch(true);
}

void MemberSearchWindow::fillDayAndInfoLists()
{
    shared::fillDayAndInfoFilters(m_context.db(), m_filterLists, m_context.session().FastSearchUse == u"N"_s);
    for (int i = 0; i < 3; ++i)
        shared::FitDropDownToValues(m_filterLists[12 + i]);
}

// Offers only the columns for which chosenByBarList answers false. That function is asked with the
// column plus one, so column 4 is checked as 5.
void MemberSearchWindow::fillFieldList()
{
    const core::SessionState& s = m_context.session();
    const bool fastSearch = s.FastSearchUse == u"Y"_s;
    shared::fillFieldChooser(m_field, s, shared::readViewColumns(m_context),
                             [fastSearch](int c) { return !shared::chosenByBarList(c + 1, !fastSearch); });
}

// Position 3 is the installment entry. While it is chosen the list is 250 twips narrower, the
// checkbox and help button appear, and the help panel opens without a click; any other entry
// undoes all of this.
void MemberSearchWindow::salesKindChanged()
{
    const bool installment = m_filterLists[5]->currentIndex() == 3;
    m_filterLists[5]->setFixedWidth((installment ? 1265 : 1515) / kTwips);
    m_installmentFull->setVisible(installment);
    m_infoButton->setVisible(installment);
    m_infoPanel->setVisible(installment);
    if (installment)
        m_infoPanel->raise();
}

// Keeps the member state in step with the CMS state: codes 11 to 14 count as cancellation.
// Choosing code 12 while the state is Normal turns it to Cancelled, and going back to position 0,
// read as -1, returns it to Normal. AllStates is left alone, and so is any state other than
// Cancelled when the code is no cancellation.
void MemberSearchWindow::cmsStateChanged()
{
    QComboBox* state = m_filterLists[0];
    if (state->currentIndex() == shared::AllStates)
        return;
    const qint64 code = m_filterLists[9]->currentIndex() > 0 ? m_filterLists[9]->currentData().toLongLong() : -1;
    const bool cancellation = code >= 11 && code <= 14;
    if (cancellation && state->currentIndex() != shared::Cancelled)
        state->setCurrentIndex(shared::Cancelled);
    else if (!cancellation && state->currentIndex() == shared::Cancelled)
        state->setCurrentIndex(shared::Normal);
}

// A disabled branch list keeps its present choice. A negative saved position selects entry 0 and
// is overwritten with 0, while one past the end is ignored and stays stored: with 5 entries, 4 is
// restored and 5 is not. Text that is no number converts to 0.
void MemberSearchWindow::restoreSavedBranch()
{
    QComboBox* branch = m_filterLists[1];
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

void MemberSearchWindow::closeEvent(QCloseEvent* event)
{
    m_positions.save(m_context.userSettings(), m_filterLists);
    QWidget::closeEvent(event);
}

// A search column of -1 stands for no chosen field.
shared::SearchFilters MemberSearchWindow::filters() const
{
    shared::SearchFilters f = shared::filtersOfLists(m_filterLists);
    f.installmentFull = m_installmentFull->isChecked();
    f.searchColumn = m_field->currentIndex() >= 0 ? m_field->currentData().toInt() : -1;
    f.searchText = m_search->text();
    return f;
}

void MemberSearchWindow::search()
{
    m_found->whileSearching({m_buttons[0], m_buttons[1]}, [this] { RunMemberSearch(false); });
}

// The saved branch is not restored here, unlike at opening. The state and method are chosen again
// because the reload changes the lists, and the grid is left with its titles until the next
// search.
void MemberSearchWindow::reset()
{
    LoadSearchFilters();
    shared::chooseOpeningStateAndMethod(m_filterLists);
}

// A titles-only run also forgets the send condition, so none from an earlier search outlives the
// reset.
void MemberSearchWindow::RunMemberSearch(bool headerOnly)
{
    m_found->begin();
    if (headerOnly) {
        m_found->showTitlesOnly();
        m_found->forgetSendWhere();
        return;
    }
    // The text box is cleaned first because filters() reads it in the next statement.
    shared::cleanSearchField(m_search);
    m_found->showSearch(shared::searchConditions(m_context.session(), filters()),
                        shared::MemberOrder::KeyAsTextDescending, shared::MemberOrder::KeyAsTextDescending);
}

void MemberSearchWindow::openMember(int gridRow)
{
    m_found->openMember(gridRow, 0);
}

} // namespace velto::members
