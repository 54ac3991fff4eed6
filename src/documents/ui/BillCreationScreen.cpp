/*
 * Finds the members due a bill and creates the month's bills for them. A search keeps its
 * selection in m_last and enables the create button when it finds someone; CreateBills then works
 * from that selection, not from the lists as they stand by then. Months and stamps follow the
 * server's clock, and a selection from another month is searched again before anything is created.
 * After creation the user either goes back to the bill list or sees the search repeated.
 */
#include "documents/ui/BillCreationScreen.h"

#include "platform/MessageBox.h"
#include "platform/StepMarker.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/MemberValueLists.h"
#include "shared/ServerClock.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/MemberListControls.h"
#include "export/ui/ExportGridToExcel.h"
#include "documents/Bills.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

constexpr int kGridColumns = 10;

QString helpText()
{
    return u"※ 조회결과에서 영수처리방식이 미발행이 아니고 사업자(주민)번호가 있는 회원만 발행 대상입니다. "
           u"(월1회만 발행 기발행회원은 삭제후 재발행)"_s;
}

// The answer of ServerNow is not used here; the time is read back from the session, so the call
// has to come first.
QDateTime serverClock(core::Database& db)
{
    shared::ServerNow(db);
    return shared::lastServerTime(db.session());
}

} // namespace

BillCreationScreen::BillCreationScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_cascade(context, u"지사"_s)
{
    setObjectName(u"frmDoc54_1"_s);
    buildControls();
    // The search reads the bills made already: the table is there even when
    // this screen opens without the bill screen having made it.
    EnsureCashRenderTable(m_context.db());

    LoadBillFilters();
    // The branch chosen last in the member search.
    shared::openFilterLists(m_infoCaptions, m_filterLists, m_context.session(), m_context.userSettings(),
                            core::UserSettingKeys::SearchComboKey);
    m_monthTitle->setText(billMonthTitle(serverClock(m_context.db())));
    clearGrid();

    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_grid);
}

BillCreationScreen::~BillCreationScreen()
{
    // closeEvent saves the positions too; this covers a screen that is destroyed without being
    // closed.
    m_positions.save(m_context.userSettings(), m_filterLists);
}

void BillCreationScreen::buildControls()
{
    QLabel* path = shared::makePathLabel(u"▶ 부가서비스 > 청구서 > 청구서 생성"_s, this);

    const shared::FilterLists lists = shared::buildFilterLists(this);
    m_filterLists = lists.boxes;
    m_infoCaptions = lists.infoCaptions;
    m_field = lists.field;
    m_search = lists.search;
    lists.dayCaption->setText(u"매출/이체일"_s);
    // This screen's member states and receivable choices are fewer than the member search's.
    m_filterLists[0]->clear();
    m_filterLists[0]->addItems(billStateChoices());
    m_filterLists[11]->clear();
    // Entry 0 stands for no filter, so the choices start at 1. Their positions differ from the
    // member search's list, which is why chosenFilters converts them.
    m_filterLists[11]->addItem(u"전체"_s);
    m_filterLists[11]->addItems(billReceivableChoices());

    const QString buttonTexts[] = {u"조회"_s, u"청구서 생성"_s};
    for (int i = 0; i < 2; ++i) {
        m_buttons[i] = new QPushButton(buttonTexts[i], this);
        m_buttons[i]->setObjectName(u"scrBTN_"_s + QString::number(i));
        shared::BoldOnHover::install(m_buttons[i]);
    }
    // Stays off until runSearch has found members, so the button cannot start a creation without a
    // selection.
    m_buttons[1]->setEnabled(false);
    m_export = new QToolButton(this);
    m_export->setObjectName(u"imgSubmnu_0"_s);
    m_export->setText(u"엑셀"_s);
    m_export->setToolTip(u"엑셀(텍스트)변환"_s);
    m_monthTitle = new QLabel(this);
    m_monthTitle->setObjectName(u"lblCashTitle"_s);
    QFont bold = m_monthTitle->font();
    bold.setBold(true);
    m_monthTitle->setFont(bold);
    auto* help = new QLabel(helpText(), this);
    help->setObjectName(u"Label3"_s);
    help->setWordWrap(true);
    m_count = shared::makeCountLabel(this);
    m_wait = shared::makeWaitPanel(this);
    m_grid = new platform::FlexGrid(this);
    m_grid->setObjectName(u"MSH1"_s);

    shared::placeSearchRow(lists, {m_buttons[0], m_buttons[1]});

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(m_monthTitle);
    countRow->addSpacing(12);
    countRow->addWidget(m_count);
    countRow->addStretch();
    countRow->addWidget(m_export);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(path);
    layout->addLayout(lists.grid);
    layout->addWidget(help);
    layout->addLayout(countRow);
    layout->addWidget(m_grid, 1);

    m_cascade.follow({m_filterLists[1], m_filterLists[2], m_filterLists[3]}, this);
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { SearchBillTargets(true); });
    connect(m_buttons[1], &QPushButton::clicked, this, &BillCreationScreen::CreateBills);
    connect(m_export, &QToolButton::clicked, this, &BillCreationScreen::exportGrid);
    shared::keepSearchTextClean(m_search);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_search->text().isEmpty())
            SearchBillTargets(false);
    });
}

void BillCreationScreen::LoadBillFilters()
{
    core::Database& db = m_context.db();
    shared::fillCodeFilters(db, m_filterLists);
    // 영수처리방식 without its first code (미발행), whose members get no bill.
    if (m_filterLists[10]->count() > 1)
        m_filterLists[10]->removeItem(1);
    m_cascade.fillBranches();
    shared::fillDayAndInfoFilters(db, m_filterLists, true, u"payday"_s);
    for (const int i : {3, 4, 5, 7, 9, 10, 11, 12, 13, 14})
        m_filterLists[i]->setCurrentIndex(0);
    // Leaves out the columns that already have a list of their own. The chooser counts columns
    // from 0 and chosenByBarList is asked with one more, so column 0 is asked as 1.
    shared::fillFieldChooser(m_field, m_context.session(), shared::readViewColumns(m_context),
                             [](int c) { return !shared::chosenByBarList(c + 1, true); });
    m_search->clear();
}

shared::SearchFilters BillCreationScreen::chosenFilters() const
{
    shared::SearchFilters f = shared::filtersOfLists(m_filterLists);
    // The list captioned 매출/이체일 holds the sales days (chosenSalesDay).
    f.withdrawalDay.reset();
    // Turns the position in this screen's shorter list into the one that the shared filters
    // expect.
    f.receivable = receivablePosition(f.receivable);
    f.searchColumn = m_field->currentIndex() >= 0 ? m_field->currentData().toInt() : -1;
    f.searchText = m_search->text();
    return f;
}

std::optional<QString> BillCreationScreen::chosenSalesDay() const
{
    // Covers entry 0 as well as -1, a list without a selection; both mean no sales day.
    if (m_filterLists[7]->currentIndex() <= 0)
        return std::nullopt;
    return m_filterLists[7]->currentText();
}

void BillCreationScreen::clearGrid()
{
    m_grid->Clear();
    m_grid->setFixedCols(0);
    core::fillGrid(*m_grid, billTargetColumns(), {});
}

void BillCreationScreen::SearchBillTargets(bool waitPanel)
{
    // Only a search that finds members enables the creation.
    m_buttons[1]->setEnabled(false);
    // The create button is not handed over with the others, because runSearch itself decides
    // whether it ends up enabled.
    if (waitPanel)
        shared::runWithWaitPanel(m_wait, m_grid, {m_buttons[0], m_export}, [this] { runSearch(); });
    else
        runSearch();
}

void BillCreationScreen::runSearch()
{
    // Emptied before the conditions are checked, so a refused search leaves no rows that belong to
    // older filters.
    clearGrid();
    shared::cleanSearchField(m_search);
    // The bill months come from the server, so a wrong clock on this computer cannot move the
    // search into another month.
    const QDateTime now = serverClock(m_context.db());
    const BuiltBillSelection built =
        billSelection(m_context.session(), chosenFilters(), chosenSalesDay(), billMonthsOf(now));
    if (built.refused()) {
        m_context.messages().show(built.refusal);
        return;
    }
    const BillTargets found = documents::SearchBillTargets(m_context.db(), built.selection);
    m_found = found.count;
    if (m_found > 0) {
        // Kept exactly as it was searched, so later changes to the lists do not alter who gets a
        // bill. A search that finds nobody leaves the old selection here, and the disabled button
        // then keeps it from being used.
        m_last = built.selection;
        m_count->setText(QString::number(m_found) + u" 건"_s);
        core::fillGrid(*m_grid, found.rows, billTargetColumns());
        m_buttons[1]->setEnabled(true);
    } else {
        m_count->setText(u"0 건"_s);
    }
    const int fixed = m_context.session().FixedGridColumns;
    m_grid->setFixedCols(fixed < m_grid->Cols() ? fixed : 0);
}

void BillCreationScreen::CreateBills()
{
    // The dialogs below let events through, so a second click could arrive while the first
    // creation is still under way; it gets no hold and returns.
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    core::Database& db = m_context.db();
    // Read once, so that the month check and the creation stamp rest on the same moment.
    const QDateTime now = serverClock(db);
    if (m_last.isEmpty())
        return;
    // The search's members and amounts belong to its month: a new month searches again.
    if (billMonthsOf(now).billMonth != m_last.months.billMonth) {
        m_context.messages().show(billMonthChangedText());
        // Searched on 31 March and pressed on 1 April, the button creates nothing: the list is
        // rebuilt for the new month and the user has to press again.
        SearchBillTargets(false);
        return;
    }
    if (!m_context.messages().ask(createQuestion()))
        return;
    // The callback reports the members without a mail address while the batch is still running, so
    // this message comes before those about the prepared result.
    const BillBatch batch = createBillBatch(db, m_last, creationStamp(now), [this](const CreatedBills& created) {
        if (!created.withoutMail.isEmpty())
            m_context.messages().show(withoutMailText(created.withoutMail), platform::Buttons::Ok,
                                      platform::MessageBox::defaultTitle(), platform::Icon::Information);
    });
    if (batch.created.noLayout) {
        m_context.messages().show(noBillLayoutText());
        return;
    }
    // On success the prepared text is a question: yes leads back to the bill list, no stays here.
    // On failure it is shown with its own icon. Staying and failing both go on to the search
    // below.
    if (batch.prepared.ok) {
        if (m_context.messages().ask(batch.prepared.text)) {
            returnToBills();
            return;
        }
    } else {
        m_context.messages().show(batch.prepared.text, platform::Buttons::Ok, platform::MessageBox::defaultTitle(),
                                  batch.prepared.icon);
    }
    // The search takes bills already made into account, so the grid must be read again after a
    // creation.
    SearchBillTargets(false);
}

void BillCreationScreen::returnToBills()
{
    // Without an opener there is no list to refresh, so the screen just closes itself.
    if (!m_opener) {
        close();
        return;
    }
    // If the bill list is not open, the cast yields null and the refresh is skipped. Closing comes
    // last, since this screen may not outlive it and no member should be touched afterwards.
    if (auto* bills = dynamic_cast<core::BillListRole*>(m_opener->findOpen(core::ScreenId::Bills)))
        bills->reloadBatches();
    m_opener->close(core::ScreenId::BillCreation);
}

void BillCreationScreen::exportGrid()
{
    exporting::ExportGridToExcel(m_context, *m_grid, u"회원정보"_s, m_grid->Cols() - 1, true);
}

void BillCreationScreen::closeEvent(QCloseEvent* event)
{
    m_positions.save(m_context.userSettings(), m_filterLists);
    QWidget::closeEvent(event);
}

} // namespace velto::documents
