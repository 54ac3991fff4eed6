/*
 * Shows the runs of a date range in one grid and the rows of the current run in a second one, and
 * cancels, deletes or exports them. The same class serves the sales and the collections: the book
 * passed in supplies the nouns, columns and queries, and isSales settles the few differences.
 * reloadList fills the run grid and hands its first row to detailLoad; a click on a run or a new
 * filter goes to detailLoad alone. The current run is not kept in a member: its key and date are
 * read back from columns 0 and 1 of the run grid. Cancelling and deleting work on that row and
 * then reload.
 */
#include "bulkpost/ui/BulkCollectionRunsWindow.h"

#include "platform/StepMarker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Recordset.h"
#include "core/ui/GridColumns.h"
#include "export/ui/ExportGridToExcel.h"
#include "bulkpost/ui/RunListParts.h"
#include "ledger/RunCancel.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

namespace {

// Compares addresses, not contents: a copy of the sales book would be taken for the collections'
// book.
bool isSales(const ledger::RunBook& book)
{
    return &book == &ledger::salesRuns();
}

// The bulk screen the runs screen opens: the bulk sales' or the bulk collections' targets.
core::ScreenId bulkScreenOf(const ledger::RunBook& book)
{
    return isSales(book) ? core::ScreenId::BulkSalesTargets : core::ScreenId::BulkCollectionTargets;
}

} // namespace

// Context and book are kept as references, so both must outlive the window.
BulkCollectionRunsWindow::BulkCollectionRunsWindow(core::AppContext& context, const ledger::RunBook& book,
                                                   QWidget* parent)
    : QWidget(parent), m_context(context), m_book(book)
{
    setObjectName(isSales(book) ? u"frmDoc24"_s : u"frmDoc26"_s);
    buildControls();
    // Rows a broken cancel left parked get their codes back before anything is listed.
    if (isSales(book))
        ledger::restoreParkedRows(m_context.db(), book);
    // Filter 0 is the first button, "전체". It is set before the reload callback is handed over,
    // because detailLoad reads it.
    m_filter = 0;
    openRunList(m_context, this, m_ui, [this] { reloadList(); });
}

BulkCollectionRunsWindow::~BulkCollectionRunsWindow() = default;

// The positions in the caption lists are the positions in m_ui.menu and m_ui.exports, so a
// reordered caption needs its connection below moved as well.
void BulkCollectionRunsWindow::buildControls()
{
    m_ui = buildRunList(this, {u"▶ 회원관리 > "_s + m_book.noun + u"관리"_s,
                               m_book.noun + u"관리(처리결과)"_s,
                               m_book.noun + u"일자"_s,
                               u"~"_s,
                               u"상세 내역"_s,
                               {u"전체"_s, u"정상"_s, u"불능"_s},
                               {u"일괄"_s + m_book.noun, m_book.noun + u"취소"_s, u"기록삭제"_s}});
    m_ui.detail->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    // The delete button stays hidden until detailLoad finds a run in which nothing was collected.
    m_ui.menu[2]->hide();

    // The wait panel belongs to no layout; cancelRun places it over the grids each time it is
    // needed.
    m_wait = new QFrame(this);
    m_wait->setObjectName(u"span2"_s);
    m_wait->setFrameShape(QFrame::StyledPanel);
    m_wait->setAutoFillBackground(true);
    auto* waitLayout = new QVBoxLayout(m_wait);
    waitLayout->addStretch();
    waitLayout->addWidget(new QLabel(m_book.noun + u" 취소 처리중입니다. 잠시만 기다려 주십시오."_s, m_wait), 0,
                          Qt::AlignCenter);
    m_waitStep = new QLabel(m_wait);
    m_waitStep->setObjectName(u"Label6"_s);
    waitLayout->addWidget(m_waitStep, 0, Qt::AlignCenter);
    waitLayout->addStretch();
    m_wait->hide();

    connect(m_ui.search, &QPushButton::clicked, this, &BulkCollectionRunsWindow::reloadList);
    connect(m_ui.list, &QTableView::clicked, this, [this](const QModelIndex&) { runClicked(); });
    connect(m_ui.filterGroup, &QButtonGroup::idClicked, this, &BulkCollectionRunsWindow::chooseFilter);
    connect(m_ui.menu[0], &QPushButton::clicked, this, &BulkCollectionRunsWindow::openBulkCollection);
    connect(m_ui.menu[1], &QPushButton::clicked, this, &BulkCollectionRunsWindow::cancelRun);
    connect(m_ui.menu[2], &QPushButton::clicked, this, &BulkCollectionRunsWindow::deleteRunRecord);
    connect(m_ui.exports[0], &QToolButton::clicked, this, &BulkCollectionRunsWindow::exportRuns);
    connect(m_ui.exports[1], &QToolButton::clicked, this, &BulkCollectionRunsWindow::exportDetail);
}

// Tells a run's row from the heading and from an empty row: column 0 must hold a whole number.
// "152" passes, while an empty cell fails the conversion and gives false.
bool BulkCollectionRunsWindow::rowHoldsRun(int row) const
{
    if (row < 1 || row >= m_ui.list->Rows())
        return false;
    bool number = false;
    (void)m_ui.list->TextMatrix(row, 0).toLongLong(&number);
    return number;
}

void BulkCollectionRunsWindow::reloadList()
{
    core::Recordset rs;
    ledger::loadRuns(m_context.db(), {m_ui.dates[0]->date(), m_ui.dates[1]->date()}, rs, m_book);
    m_ui.count->setText(QString::number(rs.RecordCount()) + u" 건 "_s);
    core::fillGrid(*m_ui.list, rs, ledger::runColumns(m_book));
    // Row 1 is selected even when no run was found; the handlers ask rowHoldsRun before they use
    // it.
    m_ui.list->setRow(1);
    if (rs.RecordCount() > 0) {
        detailLoad(1);
    } else {
        // Without a run the detail is emptied under its usual headings, and the heading, count and
        // delete button of the previous run are reset too.
        const core::Recordset none;
        core::fillGrid(*m_ui.detail, none, ledger::runDetailColumns(m_book));
        m_ui.detailHeading->setText(u"상세 내역"_s);
        m_ui.detailCount->setText(u"0 건 "_s);
        m_ui.menu[2]->hide();
    }
}

void BulkCollectionRunsWindow::detailLoad(int row)
{
    if (!rowHoldsRun(row))
        return;
    const qlonglong runKey = m_ui.list->TextMatrix(row, 0).toLongLong();
    m_ui.detailHeading->setText(u"["_s + m_ui.list->TextMatrix(row, 1) + u" / "_s + m_ui.list->TextMatrix(row, 0)
                                + u"] 상세 내역"_s);
    core::Recordset rs;
    // The filter button's id is cast straight to the enum, so the order of the filter captions has
    // to match the values of RunResultFilter.
    ledger::loadRunDetail(m_context.db(), runKey, static_cast<ledger::RunResultFilter>(m_filter), rs, m_book);
    m_ui.detailCount->setText(QString::number(rs.RecordCount()) + u" 건 "_s);
    core::fillGrid(*m_ui.detail, rs, ledger::runDetailColumns(m_book));
    m_ui.detail->setRow(1);
    // Asked for the run key without the filter: a filter that happens to show no rows does not by
    // itself bring up the delete button.
    m_ui.menu[2]->setVisible(ledger::runHasNothingCollected(m_context.db(), runKey, m_book));
}

void BulkCollectionRunsWindow::runClicked()
{
    const int row = m_ui.list->Row();
    if (rowHoldsRun(row))
        detailLoad(row);
}

// Re-reads only the detail. When the current row holds no run the filter is still remembered and
// applies to the next run loaded.
void BulkCollectionRunsWindow::chooseFilter(int index)
{
    if (index == m_filter)
        return;
    m_filter = index;
    detailLoad(m_ui.list->Row());
}

void BulkCollectionRunsWindow::openBulkCollection()
{
    if (m_opener)
        m_opener->show(bulkScreenOf(m_book));
}

void BulkCollectionRunsWindow::closeEvent(QCloseEvent* event)
{
    // The bulk-sales screen goes with its runs screen.
    if (m_opener && isSales(m_book))
        m_opener->close(bulkScreenOf(m_book));
    QWidget::closeEvent(event);
}

// The marker lives until the method returns, so it spans the question, the cancel and the reload.
void BulkCollectionRunsWindow::cancelRun()
{
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    const int row = m_ui.list->Row();
    // Row 1 is tested first because a list without a number there has no runs at all; then the
    // current row itself is tested.
    if (!rowHoldsRun(1) || !rowHoldsRun(row))
        return;
    // Key and date are read once, before the question, so the run that is cancelled is the one the
    // question named.
    const ledger::RunToCancel run{m_ui.list->TextMatrix(row, 0).toLongLong(), m_ui.list->TextMatrix(row, 1)};
    const platform::MessageBox messages = m_context.messages();
    if (!messages.ask(u"일괄"_s + m_book.noun + u" ("_s + run.date + u" / "_s + QString::number(run.runKey)
                      + u") 을 취소하시겠습니까?"_s))
        return;
    const platform::UiYield yield(
        {m_ui.search, m_ui.menu[0], m_ui.menu[1], m_ui.menu[2], m_ui.exports[0], m_ui.exports[1]});
    // The rectangle spans both grids and is worked out anew for every cancel, since no layout
    // keeps the panel in step with a resized window.
    m_wait->setGeometry(m_ui.list->geometry().united(m_ui.detail->geometry()));
    m_wait->show();
    m_wait->raise();
    // The call returns only with the outcome; until then progress reaches the panel through the
    // callback, which sets the step text and then yields.
    const ledger::CancelOutcome outcome = ledger::cancelRun(
        m_context.db(), run,
        [this, &yield](const QString& step) {
            m_waitStep->setText(step);
            yield();
        },
        m_book);
    m_wait->hide();
    // Busy leaves the list as it is. The other outcomes, failed and unknown included, go on to
    // reloadList, so that the screen shows what the database holds after the attempt.
    switch (outcome) {
    case ledger::CancelOutcome::Busy:
        messages.show(ledger::cancelBusyText(m_book));
        return;
    case ledger::CancelOutcome::ScriptFailed:
        messages.show(ledger::cancelFailedText(m_book) + u"\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
        break;
    case ledger::CancelOutcome::Unknown:
        messages.show(ledger::cancelUnknownText(m_book));
        break;
    case ledger::CancelOutcome::Done:
        messages.show(ledger::cancelDoneText(m_book));
        break;
    }
    reloadList();
}

// The condition for a deletion is settled in detailLoad, which shows the button only for a run
// with nothing collected. The reload then moves the selection back to the first run.
void BulkCollectionRunsWindow::deleteRunRecord()
{
    const int row = m_ui.list->Row();
    if (!rowHoldsRun(row))
        return;
    ledger::deleteRunRecord(m_context.db(), m_ui.list->TextMatrix(row, 0).toLongLong(), m_book);
    reloadList();
}

void BulkCollectionRunsWindow::exportRuns()
{
    exporting::ExportGridToExcel(m_context, *m_ui.list, u"일괄"_s + m_book.noun + u"내역"_s, m_ui.list->Cols() - 1,
                                 false);
}

// The detail grid holds only the rows the current filter let through, so the filter decides what
// is exported.
void BulkCollectionRunsWindow::exportDetail()
{
    exporting::ExportGridToExcel(m_context, *m_ui.detail, u"일괄"_s + m_book.noun + u"상세내역"_s,
                                 m_ui.detail->Cols() - 1, false);
}

} // namespace velto::bulkpost
