/*
 * Runs the bulk-file screen from choosing a file to applying it. Opening reads the file into
 * staging and shows the resulting grid; applying hands the grid's current rows back together with
 * m_state, which carries the path, record count and staging id between the two steps. A record
 * count below 1 blocks applying. Opening another file or closing the window first discards the
 * staging of the previous reading. The workbook commands run apart from this, writing the settings
 * a workbook needs before its dialog opens.
 */
#include "bulkmembers/bulkfile/ui/BulkFileWindow.h"

#include "platform/FileDialog.h"
#include "platform/InstallSettings.h"
#include "platform/Paths.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/ui/WheelHook.h"
#include "shared/CodeLists.h"
#include "shared/ServerScript.h"
#include "shared/WorkTables.h"
#include "bulkmembers/bulkfile/BulkFileApply.h"
#include "bulkmembers/bulkfile/WorkbookHandOver.h"
#include "bulkmembers/bulkfile/ui/BulkWorkbookWindows.h"
#include "bulkmembers/bulkfile/ui/VlxLoadWindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

// The layout must be built first, since the following steps use its button and grid. The session
// data and the virtual banks are taken once here and stay the same for the window's life.
BulkFileWindow::BulkFileWindow(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_session(BulkFileSession::of(context.session()))
{
    setObjectName(u"frmDoc50"_s);
    setWindowTitle(u"엑셀일괄등록(VLX)"_s);
    buildLayout();
    m_virtualBanks = VirtualBankList(m_context.db(), m_context.session());
    const bool listed =
        m_context.install().customerInfoChangeClients.contains(QString::number(m_context.session().CompanyIndex));
    // This decides more than the display: openFile passes the button's visibility on to the
    // reading.
    m_customerInfoWorkbook->setVisible(listed || m_context.session().SupportMode);
    clearGrid(7);
    core::WheelHook& hook = m_context.wheelHook();
    hook.followActivation(this);
    hook.follow(m_grid);
}

BulkFileWindow::~BulkFileWindow()
{
    // At the program's end the connection may be gone already: the tables go at the next sign-in then.
    if (m_context.db().IsOpen())
        dropStaging();
}

// Each widget is created before anything that refers to it: the work panel is laid over the grid,
// and the connections at the end need all the buttons.
void BulkFileWindow::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    shared::addWindowTitle(outer, this, u"▶ 부가서비스 > 일괄등록/변경 (엑셀)"_s);

    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(u"VLX 파일"_s, this);
    caption->setObjectName(u"Label4_4"_s);
    row->addWidget(caption);
    m_path = new QLineEdit(this);
    m_path->setObjectName(u"inidta_0"_s);
    m_path->setReadOnly(true);
    row->addWidget(m_path, 1);
    m_open = new QPushButton(u"VLX 열기"_s, this);
    m_open->setObjectName(u"vlxopen"_s);
    row->addWidget(m_open);
    const auto command = [this, row](const QString& text, int number) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(u"scrmenu_%1"_s.arg(number));
        row->addWidget(button);
        return button;
    };
    m_apply = command(u"VLX 파일적용"_s, 0);
    m_registrationWorkbook = command(u"신규등록"_s, 1);
    m_amountWorkbook = command(u"매출액변경"_s, 2);
    m_customerInfoWorkbook = command(u"고객정보변경"_s, 3);
    outer->addLayout(row);

    m_grid = new platform::FlexGrid(this);
    m_grid->setObjectName(u"MSH1"_s);
    // The grid's own header sorting is off because sortByHeader does it and keeps track of the
    // direction. With both active, one click would sort twice.
    m_grid->setSortOnHeaderClick(false);
    outer->addWidget(m_grid, 1);

    m_work = shared::GridWorkPanel::over(this, m_grid, u"일괄작업을 수행 하고 있습니다. 잠시만 기다려 주십시오"_s);

    connect(m_open, &QPushButton::clicked, this, &BulkFileWindow::openFile);
    connect(m_apply, &QPushButton::clicked, this, &BulkFileWindow::applyFile);
    connect(m_registrationWorkbook, &QPushButton::clicked, this, [this] { openCodeListWorkbook(false); });
    connect(m_amountWorkbook, &QPushButton::clicked, this, &BulkFileWindow::openAmountWorkbook);
    connect(m_customerInfoWorkbook, &QPushButton::clicked, this, [this] { openCodeListWorkbook(true); });
    connect(m_grid, &platform::FlexGrid::headerColumnClicked, this, &BulkFileWindow::sortByHeader);
}

void BulkFileWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_work.followGrid();
}

void BulkFileWindow::closeEvent(QCloseEvent* event)
{
    dropStaging();
    QWidget::closeEvent(event);
}

// Can run twice for one window, on closing and again on destruction. The cleared id keeps the work
// table from being dropped a second time, while the purge runs on each call. runKey is reset last
// because the purge is handed m_state and must still find the key there.
void BulkFileWindow::dropStaging()
{
    if (!m_state.stagingId.isEmpty()) {
        shared::DropWorkTable(m_context.db(), m_state.stagingId);
        m_state.stagingId.clear();
    }
    PurgePendingEdits(m_context.db(), m_session, m_state);
    m_state.runKey = 0;
}

QList<QWidget*> BulkFileWindow::commands() const
{
    return {m_open, m_apply, m_registrationWorkbook, m_amountWorkbook, m_customerInfoWorkbook};
}

// Leaves a header row and one blank row, so gridRows still returns one empty record for a cleared
// grid.
void BulkFileWindow::clearGrid(int cols)
{
    m_grid->Clear();
    m_grid->setRows(2);
    m_grid->setCols(cols);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
}

// The returned call holds a reference to the context's clock, so it must not outlive the context.
// Here it is used only during one reading or one applying.
ServerCall BulkFileWindow::serverCall() const
{
    const core::Clock& clock = m_context.clock();
    return [&clock](const QString& url) { return shared::HttpGetText(clock, url); };
}

void BulkFileWindow::openFile()
{
    m_work.phase->setText(u"VLX파일을 읽고 있습니다. 잠시만 기다려 주십시오."_s);
    m_path->clear();
    // The previous reading is given up before the file dialog appears. Cancelling the dialog
    // therefore leaves an empty screen with nothing to apply, not the old file.
    m_state.recordCount = 0;
    dropStaging();
    m_state.path.clear();
    const QString appFolder = m_context.session().AppFolder;
    const QString name = m_context.fileDialogs().openFile(
        platform::FileDialogRequest{platform::joinPath(appFolder, u"expexcel/data"_s),
                                    u"VeltoCMS 일괄등록/변경 파일 열기"_s, u"VLX 파일(*.vlx)|*.vlx"_s, u"*.vlx"_s});
    if (name.isEmpty()) {
        clearGrid(7);
        return;
    }
    // A name typed into the dialog can bypass its filter, so the ending is checked again, in any
    // letter case: "A.VLX" passes, "a.txt" is refused.
    if (!name.right(3).toLower().endsWith(u"vlx"_s)) {
        m_context.messages().show(u"VeltoCMS 일괄등록/변경 파일(*.VLX)을 선택 하십시오."_s);
        clearGrid(7);
        return;
    }
    m_path->setText(name);
    m_state.path = name;
    m_work.show(true);
    BulkReading reading;
    {
        // The block limits how long the buttons are held: they are released before the result is
        // shown. The first yield lets the work panel appear before the reading starts.
        platform::UiYield yield(commands());
        yield();
        reading = ReadBulkFile(m_context.db(), m_session, m_state, m_customerInfoWorkbook->isVisible(),
                               m_context.install().webBase, serverCall(),
                               [&](qint64 value, qint64 maximum, const QString& text) {
                                   // The maximum goes first because QProgressBar ignores a value
                                   // outside its current range. An empty text leaves the last
                                   // counter text standing.
                                   m_work.bar->setMaximum(static_cast<int>(maximum));
                                   m_work.bar->setValue(static_cast<int>(value));
                                   if (!text.isEmpty())
                                       m_work.counter->setText(text);
                                   yield();
                               });
    }
    m_work.frame->hide();
    // A refused file keeps its path on screen, but the zero record count makes applyFile return at
    // once. A failed reading clears the path, the grid and the staging before the message appears.
    switch (reading.status) {
    case BulkReading::Status::Loaded:
        showGrid(reading.grid);
        break;
    case BulkReading::Status::Refused:
        m_state.recordCount = 0;
        m_context.messages().show(reading.message);
        break;
    case BulkReading::Status::Failed:
        m_path->clear();
        clearGrid(7);
        dropStaging();
        m_context.messages().show(reading.message);
        break;
    case BulkReading::Status::Ignored:
        break;
    }
}

void BulkFileWindow::showGrid(const BulkGrid& grid)
{
    const int cols = static_cast<int>(grid.titles.size());
    const auto rows = static_cast<int>(grid.rows.size());
    m_grid->setRedraw(false);
    m_grid->Clear();
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    // The rows keep one more cell than the grid shows (a change row's file position): a hidden column.
    const int cells = rows > 0 ? static_cast<int>(grid.rows.first().size()) : cols;
    // With 8 titles and 9 cells in a row the grid gets 9 columns. The ninth takes an empty title,
    // width 0 and alignment 1, as value() falls back to a default past the end of a list. The
    // width of the first row stands for all rows.
    m_grid->setCols(std::max(cols, cells));
    // Without records one blank row still follows the header.
    m_grid->setRows(std::max(rows, 1) + 1);
    for (int c = 0; c < m_grid->Cols(); ++c) {
        m_grid->setTextMatrix(0, c, grid.titles.value(c));
        m_grid->setColWidth(c, c < cols ? grid.widths.value(c) : 0);
        m_grid->setColAlignment(c, grid.alignments.value(c, 1));
    }
    m_grid->writeRows(1, grid.rows);
    // The second argument means ascending, so false puts the rows with a finding above those whose
    // check column is empty.
    if (grid.sortByCheck && rows > 1)
        m_grid->Sort(grid.checkColumn, false);
    // No column matches -1, so the first header click on a new file sorts ascending.
    m_sortColumn = -1;
    m_grid->setRedraw(true);
}

// Reads the hidden columns too, so a change row keeps its file position even after sorting. The
// rows come in the order shown, without the header.
QList<QStringList> BulkFileWindow::gridRows() const
{
    QList<QStringList> rows;
    const int cols = m_grid->Cols();
    for (int r = 1; r < m_grid->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < cols; ++c)
            row.append(m_grid->TextMatrix(r, c));
        rows.append(row);
    }
    return rows;
}

void BulkFileWindow::applyFile()
{
    m_work.phase->setText(u"VLX파일을 처리하고 있습니다. 잠시만 기다려 주십시오."_s);
    if (m_state.recordCount < 1)
        return;
    BulkApply apply;
    {
        platform::UiYield yield(commands());
        apply =
            ApplyBulkFile(m_context.db(), m_session, m_state, gridRows(), m_context.install().webBase, serverCall());
    }
    // After an error, or when there were no rows to apply, the grid and path stay as they are. The
    // other results with a message clear the grid to the column count the result names.
    switch (apply.result) {
    case BulkApply::Result::Nothing:
        return;
    case BulkApply::Result::Error:
    case BulkApply::Result::NoRows:
        m_context.messages().show(apply.message);
        return;
    default:
        break;
    }
    m_context.messages().show(apply.message);
    if (!apply.keepPath)
        m_path->clear();
    clearGrid(apply.clearedColumns);
}

// The settings must be written before the workbook window opens, because the workbook takes its
// code lists from them. An empty kind means the choice was cancelled, and nothing is written then.
void BulkFileWindow::openCodeListWorkbook(bool customerInfo)
{
    m_work.phase->setText(u"VLX파일을 처리하고 있습니다. 잠시만 기다려 주십시오."_s);
    const QString kind = bulkmembers::chooseBulkRegistrationKind(m_context, this);
    if (kind.isEmpty())
        return;
    const int filter = settleFilterOf(kind);
    const auto lists = shared::BuildImportCodeLists(m_context.db(), static_cast<int16_t>(filter));
    if (!lists) {
        m_context.messages().show(lists.error());
        return;
    }
    // The position of each part between the "[S]" separators is its meaning to importSettingKeys,
    // so empty parts must be kept in the split.
    writeImportSettings(m_context.loginIni(), importSettingKeys(lists->split(QString::fromUtf16(kVlxFieldSeparator)),
                                                                filter, m_context.session(), m_virtualBanks));
    if (customerInfo) {
        // The edit table is ensured before the customer-information workbook opens, and m_state
        // remembers that this was done.
        EnsureEditMemInfoTable(m_context.db(), m_session);
        m_state.editTableReady = true;
    }
    bulkmembers::openBulkWorkbookWindow(m_context, customerInfo ? 1 : 0, this);
}

void BulkFileWindow::openAmountWorkbook()
{
    m_work.phase->setText(u"VLX파일을 처리하고 있습니다. 잠시만 기다려 주십시오."_s);
    VlxLoadWindow window(m_context, this);
    window.setTitle(u"매출예정액 Excel변경"_s);
    window.exec();
}

void BulkFileWindow::sortByHeader(int col)
{
    m_grid->setCol(col);
    // Three clicks on column 3 give ascending, descending, ascending: the first finds another
    // column stored, the second finds column 3 ascending, the third finds it descending. A click
    // on a different column starts ascending again.
    const bool descending = col == m_sortColumn && m_sortAscending;
    m_grid->Sort(col, !descending);
    m_sortAscending = !descending;
    m_sortColumn = col;
}

} // namespace velto::bulkmembers
