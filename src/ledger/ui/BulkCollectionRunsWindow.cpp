/*
 * Shows past bulk runs of one run book, with the runs of a date range in the upper grid and the
 * rows of the chosen run in the lower one. Search, a finished or failed cancel and a delete lead
 * back to ListdataLoad, which refills the upper grid and passes row 1 to detailLoad; a click on a
 * run or a new filter goes to detailLoad alone. The shared state is the current row of the upper
 * grid, whose column 0 holds the run key and column 1 its date, and rowHoldsRun checks a row
 * before its key is used.
 */
#include "ledger/ui/BulkCollectionRunsWindow.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Recordset.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/ServerClock.h"
#include "export/ui/ExportGridToExcel.h"
#include "ledger/RunCancel.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::ledger {

namespace {

bool isSales(const RunBook& book)
{
    // Compares addresses, not contents: only the very object that salesRuns() returns counts as
    // the sales book, so a copy of it would be taken for the collections.
    return &book == &salesRuns();
}

// The bulk screen the runs screen opens: frmDoc23 for the sales, frmDoc25 for the collections.
core::ScreenId bulkScreenOf(const RunBook& book)
{
    return isSales(book) ? core::ScreenId::BulkSalesTargets : core::ScreenId::BulkCollectionTargets;
}

} // namespace

BulkCollectionRunsWindow::BulkCollectionRunsWindow(core::AppContext& context, const RunBook& book, QWidget* parent)
    : QWidget(parent), m_context(context), m_book(book)
{
    setObjectName(isSales(book) ? u"frmDoc24"_s : u"frmDoc26"_s);
    // Has to come before the lines below, which use the date boxes, filter buttons and grids it
    // creates.
    buildControls();
    // Rows a broken cancel left parked get their codes back before anything is listed.
    if (isSales(book))
        restoreParkedRows(m_context.db(), book);
    // The server text has to start with a two-digit year: "24-05-31" becomes "2024-05-31". Text of
    // another shape would give defaultRunRange an invalid date.
    const QString today = shared::ServerNow(m_context.db());
    const RunRange range = defaultRunRange(QDate::fromString(u"20"_s + today, u"yyyy-MM-dd"_s));
    m_dates[0]->setDate(range.from);
    m_dates[1]->setDate(range.to);
    // setChecked does not emit idClicked, so chooseFilter is not called here and the field must be
    // set by hand to agree with the checked button.
    m_filter = 0;
    m_filters[0]->setChecked(true);
    {
        // The braces end the yield object's life before the first list is loaded.
        const platform::UiYield yield({m_search});
        yield();
    }
    ListdataLoad();
    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_runs);
    m_context.wheelHook().follow(m_detail);
}

BulkCollectionRunsWindow::~BulkCollectionRunsWindow() = default;

// Creates the widgets once and connects them last; no query runs here. The window is the parent,
// so Qt deletes them with it. The book's noun goes into titles, labels and menu texts, which lets
// one class serve both books.
void BulkCollectionRunsWindow::buildControls()
{
    auto* path = new QLabel(u"▶ 회원관리 > "_s + m_book.noun + u"관리"_s, this);
    path->setObjectName(u"Label1"_s);
    auto* panel = new QLabel(m_book.noun + u"관리(처리결과)"_s, this);
    panel->setObjectName(u"Label2"_s);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    panel->setAlignment(Qt::AlignCenter);

    auto* period = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_dates[i] = new QDateEdit(this);
        m_dates[i]->setObjectName(u"DT1_"_s + QString::number(i));
        m_dates[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
        m_dates[i]->setCalendarPopup(true);
    }
    m_search = new QPushButton(u"검색"_s, this);
    m_search->setObjectName(u"btnsearch"_s);
    m_runCount = new QLabel(u"0 건 "_s, this);
    m_runCount->setObjectName(u"rtnSearch"_s);
    // Both export buttons are made together, but the second is placed further down, in the row
    // above the detail grid.
    m_exports[0] = new QToolButton(this);
    m_exports[1] = new QToolButton(this);
    for (int i = 0; i < 2; ++i) {
        m_exports[i]->setObjectName(u"imgSubmnu_"_s + QString::number(i));
        m_exports[i]->setText(u"엑셀"_s);
        m_exports[i]->setToolTip(u"엑셀(텍스트)변환"_s);
    }
    period->addWidget(new QLabel(m_book.noun + u"일자"_s, this));
    period->addWidget(m_dates[0]);
    period->addWidget(new QLabel(u"~"_s, this));
    period->addWidget(m_dates[1]);
    period->addWidget(m_search);
    period->addSpacing(12);
    period->addWidget(m_runCount);
    period->addStretch();
    period->addWidget(m_exports[0]);

    m_runs = new platform::FlexGrid(this);
    m_runs->setObjectName(u"MSH1"_s);
    // Keeps the runs in the order loadRuns delivered them when a heading is clicked.
    m_runs->setSortOnHeaderClick(false);
    m_detail = new platform::FlexGrid(this);
    m_detail->setObjectName(u"MSH2"_s);
    m_detail->horizontalHeader()->setCursor(Qt::PointingHandCursor);

    auto* detailRow = new QHBoxLayout;
    m_detailTitle = new QLabel(u"상세 내역"_s, this);
    m_detailTitle->setObjectName(u"Label3"_s);
    m_detailCount = new QLabel(u"0 건 "_s, this);
    m_detailCount->setObjectName(u"rtnSearch2"_s);
    detailRow->addWidget(m_detailTitle);
    detailRow->addSpacing(12);
    auto* group = new QButtonGroup(this);
    // The position of a text is also its button id, which detailLoad casts to RunResultFilter. The
    // order here must therefore follow the values of that enum.
    const QString filterTexts[] = {u"전체"_s, u"정상"_s, u"불능"_s};
    for (int i = 0; i < 3; ++i) {
        m_filters[i] = new QRadioButton(filterTexts[i], this);
        m_filters[i]->setObjectName(u"Option1_"_s + QString::number(i));
        group->addButton(m_filters[i], i);
        detailRow->addWidget(m_filters[i]);
    }
    detailRow->addSpacing(12);
    detailRow->addWidget(m_detailCount);
    detailRow->addStretch();
    detailRow->addWidget(m_exports[1]);

    auto* menuRow = new QHBoxLayout;
    const QString menuTexts[] = {u"일괄"_s + m_book.noun, m_book.noun + u"취소"_s, u"기록삭제"_s};
    for (int i = 0; i < 3; ++i) {
        m_menu[i] = new QPushButton(menuTexts[i], this);
        m_menu[i]->setObjectName(u"scrmenu_"_s + QString::number(i));
        menuRow->addWidget(m_menu[i]);
    }
    menuRow->addStretch();
    // Stays hidden until detailLoad finds a run with nothing collected.
    m_menu[2]->hide();

    // Belongs to no layout on purpose: cancelRun lays it over the grids by hand, and a layout
    // would give it a place of its own.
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

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(path);
    layout->addWidget(panel);
    layout->addLayout(period);
    // The stretch factors share spare height 2 to 3 between the runs and the detail grid.
    layout->addWidget(m_runs, 2);
    layout->addLayout(detailRow);
    layout->addWidget(m_detail, 3);
    layout->addLayout(menuRow);

    connect(m_search, &QPushButton::clicked, this, &BulkCollectionRunsWindow::ListdataLoad);
    connect(m_runs, &QTableView::clicked, this, [this](const QModelIndex&) { runClicked(); });
    connect(group, &QButtonGroup::idClicked, this, &BulkCollectionRunsWindow::chooseFilter);
    connect(m_menu[0], &QPushButton::clicked, this, &BulkCollectionRunsWindow::openBulkCollection);
    connect(m_menu[1], &QPushButton::clicked, this, &BulkCollectionRunsWindow::cancelRun);
    connect(m_menu[2], &QPushButton::clicked, this, &BulkCollectionRunsWindow::deleteRunRecord);
    connect(m_exports[0], &QToolButton::clicked, this, &BulkCollectionRunsWindow::exportRuns);
    connect(m_exports[1], &QToolButton::clicked, this, &BulkCollectionRunsWindow::exportDetail);
}

// Guards the reading of run keys. Row 0, rows past the end and rows whose column 0 is not a whole
// number are refused, so a blank row in an empty list does not pass for run 0.
bool BulkCollectionRunsWindow::rowHoldsRun(int row) const
{
    if (row < 1 || row >= m_runs->Rows())
        return false;
    bool number = false;
    (void)m_runs->TextMatrix(row, 0).toLongLong(&number);
    return number;
}

// Reads the period from the date boxes at the moment of the call, so a changed date takes effect
// only with the next load.
void BulkCollectionRunsWindow::ListdataLoad()
{
    core::Recordset rs;
    loadRuns(m_context.db(), {m_dates[0]->date(), m_dates[1]->date()}, rs, m_book);
    m_runCount->setText(QString::number(rs.RecordCount()) + u" 건 "_s);
    core::fillGrid(*m_runs, rs, runColumns(m_book));
    // The row is set even for an empty list; later readers of the current row depend on
    // rowHoldsRun to turn it down.
    m_runs->setRow(1);
    if (rs.RecordCount() > 0) {
        detailLoad(1);
    } else {
        // An empty recordset clears the lower grid but keeps its columns. Without it the rows of
        // the run shown before would stay beside an empty list.
        const core::Recordset none;
        core::fillGrid(*m_detail, none, runDetailColumns(m_book));
        m_detailTitle->setText(u"상세 내역"_s);
        m_detailCount->setText(u"0 건 "_s);
        m_menu[2]->hide();
    }
}

// Leaves title, count and grid untouched when the row holds no run; otherwise it replaces all
// three from the database.
void BulkCollectionRunsWindow::detailLoad(int row)
{
    if (!rowHoldsRun(row))
        return;
    const qlonglong runKey = m_runs->TextMatrix(row, 0).toLongLong();
    // Run 42 with the date text D gives "[D / 42] 상세 내역".
    m_detailTitle->setText(u"["_s + m_runs->TextMatrix(row, 1) + u" / "_s + m_runs->TextMatrix(row, 0)
                           + u"] 상세 내역"_s);
    core::Recordset rs;
    loadRunDetail(m_context.db(), runKey, static_cast<RunResultFilter>(m_filter), rs, m_book);
    m_detailCount->setText(QString::number(rs.RecordCount()) + u" 건 "_s);
    core::fillGrid(*m_detail, rs, runDetailColumns(m_book));
    m_detail->setRow(1);
    // Asked again for each run shown and without regard to the filter, so a filtered list that
    // happens to be empty does not bring up the delete button.
    m_menu[2]->setVisible(runHasNothingCollected(m_context.db(), runKey, m_book));
}

void BulkCollectionRunsWindow::runClicked()
{
    const int row = m_runs->Row();
    if (rowHoldsRun(row))
        detailLoad(row);
}

void BulkCollectionRunsWindow::chooseFilter(int index)
{
    // A click on the button already checked emits idClicked too; leaving here saves a needless
    // query.
    if (index == m_filter)
        return;
    // Stored before the load, which reads it, and kept for the runs chosen afterwards. With no run
    // in the list only the field changes.
    m_filter = index;
    detailLoad(m_runs->Row());
}

void BulkCollectionRunsWindow::openBulkCollection()
{
    // Without an opener the button does nothing.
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

// Cancels the selected run after a question, with a wait panel over the grids while the work goes
// on, then reports the outcome and reloads unless the book was busy.
void BulkCollectionRunsWindow::cancelRun()
{
    const int row = m_runs->Row();
    if (!rowHoldsRun(1) || !rowHoldsRun(row))
        return;
    // Key and date are read once, before the question and before events are let through, so the
    // run confirmed is the run cancelled even if the current row moves meanwhile.
    const RunToCancel run{m_runs->TextMatrix(row, 0).toLongLong(), m_runs->TextMatrix(row, 1)};
    const platform::MessageBox messages = m_context.messages();
    if (!messages.ask(u"일괄"_s + m_book.noun + u" ("_s + run.date + u" / "_s + QString::number(run.runKey)
                      + u") 을 취소하시겠습니까?"_s))
        return;
    // Lives to the end of the function, thus through the closing message and the reload as well.
    const platform::UiYield yield({m_search, m_menu[0], m_menu[1], m_menu[2], m_exports[0], m_exports[1]});
    // The united rectangle covers both grids and the filter row between them. It is worked out at
    // each cancel because the window may have been resized since the last one.
    m_wait->setGeometry(m_runs->geometry().united(m_detail->geometry()));
    m_wait->show();
    m_wait->raise();
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function. The callback writes each step's text before yielding, so the label can be
    // repainted while the cancel still runs.
    const CancelOutcome outcome = ledger::cancelRun(
        m_context.db(), run,
        [this, &yield](const QString& step) {
            m_waitStep->setText(step);
            yield();
        },
        m_book);
    m_wait->hide();
    switch (outcome) {
    case CancelOutcome::Busy:
        // A busy answer leaves the lists as they are; the two other outcomes go on to the reload.
        messages.show(cancelBusyText(m_book));
        return;
    case CancelOutcome::ScriptFailed:
        messages.show(cancelFailedText(m_book) + u"\r\n도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
        // Reloads after a failure too, so the grids show what the database now holds.
        break;
    case CancelOutcome::Done:
        messages.show(cancelDoneText(m_book));
        break;
    }
    ListdataLoad();
}

// Reached through the button that detailLoad shows only for a run with nothing collected. The
// reload then selects row 1 again.
void BulkCollectionRunsWindow::deleteRunRecord()
{
    const int row = m_runs->Row();
    if (!rowHoldsRun(row))
        return;
    ledger::deleteRunRecord(m_context.db(), m_runs->TextMatrix(row, 0).toLongLong(), m_book);
    ListdataLoad();
}

void BulkCollectionRunsWindow::exportRuns()
{
    // Takes the grid as last filled, not the dates now in the boxes.
    exporting::ExportGridToExcel(m_context, *m_runs, u"일괄"_s + m_book.noun + u"내역"_s, m_runs->Cols() - 1, false);
}

void BulkCollectionRunsWindow::exportDetail()
{
    // The result filter in force limits these rows, and so the export.
    exporting::ExportGridToExcel(m_context, *m_detail, u"일괄"_s + m_book.noun + u"상세내역"_s, m_detail->Cols() - 1,
                                 false);
}

} // namespace velto::ledger
