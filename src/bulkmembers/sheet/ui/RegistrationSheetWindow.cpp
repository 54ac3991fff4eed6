/*
 * Lets the user pick an .xls sheet, shows its checked rows in a grid and imports them. pickAndRead
 * starts the reading, showReading fills the grid and enables the import button if at least one row
 * is usable, and runImport sends the grid's rows on and writes their results back. That button's
 * enabled state also serves as the window's state: runImport and exportGrid do nothing while it is
 * off. m_columns must always belong to the sheet in the grid, because the import finds its cells
 * through it.
 */
#include "bulkmembers/sheet/ui/RegistrationSheetWindow.h"

#include "platform/FileDialog.h"
#include "platform/InstallSettings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/ui/WheelHook.h"
#include "export/ui/ExportGridToExcel.h"
#include "bulkmembers/sheet/SheetImport.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

namespace {

const QString kReadPhase = u"Excel 파일을 읽고 있습니다. 잠시만 기다려 주십시오."_s;
const QString kCheckPhase = u"데이타를 검증 하고 있습니다. 잠시만 기다려 주십시오."_s;
const QString kWorkPhase = u"일괄작업을 수행 하고 있습니다. 잠시만 기다려 주십시오"_s;

} // namespace

RegistrationSheetWindow::RegistrationSheetWindow(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(u"frmDoc55"_s);
    setWindowTitle(u"엑셀신규/해지(XLS)"_s);
    const bool honoured = m_context.install().applicationKindLogins.contains(m_context.session().LoginId);
    // SheetRules keeps a reference to m_settings, not a copy, so the settings are loaded first and
    // must live as long as the rules. They are read once per window; later changes to the code
    // lists show only in a new one.
    m_settings = LoadSheetSettings(m_context.db(), honoured);
    m_rules = std::make_unique<SheetRules>(m_settings);
    buildLayout();
    ResetSheetGrid();
    // Nothing has been read yet; only showReading turns the button on.
    m_import->setEnabled(false);

    // With the hook on, the header shows the pointer that says "click to sort".
    if (m_context.session().WheelHookEnabled)
        m_grid->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    core::WheelHook& hook = m_context.wheelHook();
    hook.followActivation(this);
    hook.follow(m_grid);
}

RegistrationSheetWindow::~RegistrationSheetWindow() = default;

void RegistrationSheetWindow::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    m_title = shared::addWindowTitle(outer, this, u"▶ 부가서비스 > 엑셀 신규신청"_s);
    m_title->setToolTip(u"[신규신청 필수정보 : 고객명,수금방식,매출구분,이체개시월,이체예정일,매출예정액,은행코드,"
                        u"계좌번호,예금주번호,예금주명,(매출구분이 할부,기간매출일경우 할부총액)]"_s);

    auto* fileRow = new QHBoxLayout;
    auto* caption = new QLabel(u"EXCEL 파일"_s, this);
    caption->setObjectName(u"Label4_4"_s);
    fileRow->addWidget(caption);
    m_path = new QLineEdit(this);
    m_path->setObjectName(u"inidta_0"_s);
    m_path->setReadOnly(true);
    fileRow->addWidget(m_path, 1);
    m_open = new QPushButton(u"XLS 열기"_s, this);
    m_open->setObjectName(u"vlxopen"_s);
    fileRow->addWidget(m_open);
    m_templateDownload = new QPushButton(u"양식다운로드"_s, this);
    m_templateDownload->setObjectName(u"FormDown"_s);
    fileRow->addWidget(m_templateDownload);
    fileRow->addSpacing(12);
    m_export = new QToolButton(this);
    m_export->setObjectName(u"imgSubmnu_0"_s);
    m_export->setText(u"엑셀"_s);
    m_export->setToolTip(u"엑셀(텍스트)변환"_s);
    fileRow->addWidget(m_export);
    m_import = new QPushButton(u"파일적용"_s, this);
    m_import->setObjectName(u"scrmenu_0"_s);
    fileRow->addWidget(m_import);
    outer->addLayout(fileRow);

    m_grid = new platform::FlexGrid(this);
    m_grid->setObjectName(u"MSH1"_s);
    // The grid's own sorting is off because sortByHeader does it and keeps track of the direction.
    m_grid->setSortOnHeaderClick(false);
    outer->addWidget(m_grid, 1);

    // The panel is laid over the grid, so the grid must exist first.
    m_work = shared::GridWorkPanel::over(this, m_grid, kWorkPhase);

    connect(m_open, &QPushButton::clicked, this, &RegistrationSheetWindow::pickAndRead);
    connect(m_templateDownload, &QPushButton::clicked, this, &RegistrationSheetWindow::downloadTemplate);
    connect(m_import, &QPushButton::clicked, this, &RegistrationSheetWindow::runImport);
    connect(m_export, &QToolButton::clicked, this, &RegistrationSheetWindow::exportGrid);
    connect(m_grid, &platform::FlexGrid::headerColumnClicked, this, &RegistrationSheetWindow::sortByHeader);
}

void RegistrationSheetWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The panel has to be moved by hand to stay over the grid when the window changes size.
    m_work.followGrid();
}

// Gives an empty grid of one title row and one blank row. It leaves the import button alone, so
// callers that discard a sheet must turn it off themselves.
void RegistrationSheetWindow::ResetSheetGrid()
{
    m_grid->Clear();
    m_grid->setRows(2);
    m_grid->setCols(7);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
}

void RegistrationSheetWindow::pickAndRead()
{
    m_work.phase->setText(kReadPhase);
    // The old path goes before the dialog opens, so cancelling also drops the sheet that was
    // shown.
    m_path->clear();
    m_sheetPath.clear();
    const QString name = m_context.fileDialogs().openFile(
        platform::FileDialogRequest{m_context.session().AppFolder, u"VeltoCMS 신규신청 엑셀 파일 열기"_s,
                                    u"Excel 파일(*.xls)|*.xls"_s, u"*.xls"_s});
    if (name.isEmpty()) {
        ResetSheetGrid();
        m_import->setEnabled(false);
        return;
    }
    // Tests the chosen name itself, whatever the dialog's filter let through: "LIST.XLS" passes,
    // "list.xlsx" does not.
    if (!name.toLower().endsWith(u"xls"_s)) {
        m_context.messages().show(u"VeltoCMS 신규신청 엑셀파일(*.XLS)을 선택 하십시오."_s);
        ResetSheetGrid();
        m_import->setEnabled(false);
        return;
    }
    m_path->setText(name);
    m_work.show(true);
    m_sheetPath = name;
    // Kept for exportGrid, which names its output after it: "list.xls" leads to "RTN-list".
    m_fileTitle = bulkmembers::sheetFileTitle(name);
    ReadRegistrationSheet(name);
    m_work.show(false);
}

void RegistrationSheetWindow::ReadRegistrationSheet(const QString& path)
{
    // The button goes off before reading, so a refused sheet leaves it off without further care in
    // showReading.
    m_import->setEnabled(false);
    ResetSheetGrid();
    m_work.bar->setValue(0);
    SheetReading reading;
    {
        // The yield object holds the four buttons and lives for this block only, so it is gone
        // before showReading sets the import button.
        platform::UiYield yield({m_open, m_import, m_export, m_templateDownload});
        bool checking = false;
        reading = bulkmembers::ReadRegistrationSheet(
            path, *m_rules,
            [&](int done, int total) {
                m_work.progressTo(done, total);
                yield();
            },
            [&](int done, int total) {
                // The first call of the second callback marks the change from reading to checking,
                // so the caption is switched once and not on each row.
                if (!checking) {
                    checking = true;
                    m_work.phase->setText(kCheckPhase);
                }
                m_work.progressTo(done, total);
                yield();
            });
    }
    showReading(reading);
}

void RegistrationSheetWindow::showReading(const SheetReading& reading)
{
    // Must be taken over with each reading, since runImport passes it along with the rows.
    m_columns = reading.columns;
    if (!reading.message.isEmpty()) {
        m_context.messages().show(reading.message);
        ResetSheetGrid();
        return;
    }
    const int cols = static_cast<int>(reading.header.size());
    // Redrawing stays off until the grid is filled, so that it is not repainted for each cell.
    m_grid->setRedraw(false);
    m_grid->setRows(static_cast<int>(reading.rows.size()) + 1);
    m_grid->setCols(cols);
    for (int col = 0; col < cols; ++col) {
        m_grid->setTextMatrix(0, col, reading.header[col]);
        m_grid->setColAlignment(col, 1);
    }
    m_grid->setCellForeColor(0, 0, Qt::blue);
    // Grid column 0 holds the error list, so sheet column i stands at i + 1: redTitles[2] colours
    // grid column 3.
    for (int i = 0; i < reading.redTitles.size(); ++i) {
        if (reading.redTitles[i])
            m_grid->setCellForeColor(0, i + 1, Qt::red);
    }
    // Each row must be as long as the header, since its cells are read by index without a length
    // check.
    for (int r = 0; r < reading.rows.size(); ++r) {
        const QStringList& row = reading.rows[r];
        for (int col = 0; col < cols; ++col)
            m_grid->setTextMatrix(r + 1, col, row[col]);
    }
    for (int col = 0; col < reading.widths.size(); ++col)
        m_grid->setColWidth(col, reading.widths[col]);
    m_grid->setRow(1);
    m_grid->setCol(0);
    m_grid->setRedraw(true);
    m_import->setEnabled(reading.executable);
}

// Reads the rows back from the grid, not from the reading, because the user may have sorted them.
// Entry r is therefore grid row r + 1, which runImport relies on.
QList<QStringList> RegistrationSheetWindow::gridRows() const
{
    QList<QStringList> rows;
    const int cols = m_grid->Cols();
    rows.reserve(m_grid->Rows() - 1);
    for (int r = 1; r < m_grid->Rows(); ++r) {
        QStringList row;
        row.reserve(cols);
        for (int col = 0; col < cols; ++col)
            row.append(m_grid->TextMatrix(r, col));
        rows.append(row);
    }
    return rows;
}

void RegistrationSheetWindow::runImport()
{
    // A disabled button sends no click, so this guard is for calls that come another way.
    if (!m_import->isEnabled())
        return;
    if (!m_context.messages().ask(importQuestion()))
        return;
    QList<QStringList> rows = gridRows();
    {
        platform::UiYield yield({m_open, m_import, m_export, m_templateDownload});
        ImportRegistrationSheet(m_context.db(), *m_rules, m_columns, rows);
    }
    // Column 0 of each row goes back to the grid row it came from. The grid must not be sorted
    // between gridRows and this loop, or results land on the wrong rows.
    for (int r = 0; r < rows.size(); ++r)
        m_grid->setTextMatrix(r + 1, 0, rows[r].value(0));
    // The same rows cannot be imported again until a sheet is read anew.
    m_import->setEnabled(false);
    m_context.messages().show(importDoneMessage(), platform::Buttons::Ok, platform::MessageBox::programTitle());
}

void RegistrationSheetWindow::exportGrid()
{
    if (!m_import->isEnabled())
        return;
    // Sorting by the last column, "처리순번", puts the rows back in sheet order after sorting by
    // header. With 7 columns this is column 6, and the export is given 5, the one before it.
    const int last = m_grid->Cols() - 1;
    m_grid->setCol(last);
    m_grid->Sort(last, true);
    exporting::ExportGridToExcel(m_context, *m_grid, u"RTN-"_s + m_fileTitle, m_grid->Cols() - 2, false);
}

void RegistrationSheetWindow::downloadTemplate()
{
    // The window fetches nothing itself; the address, built from the install settings, is opened
    // by the default program.
    m_context.openInDefaultProgram(m_context.install().makerSiteUrl + u"/upgrade/xlsbundleform.xls"_s);
}

void RegistrationSheetWindow::sortByHeader(int col)
{
    m_grid->setCol(col);
    // A click on the column last sorted ascending turns it round; any other click sorts ascending.
    // Clicking column 3 three times gives ascending, descending, ascending, and column 5 then
    // starts ascending.
    const bool descending = col == m_sortColumn && m_sortAscending == 1;
    m_grid->Sort(col, !descending);
    m_sortAscending = descending ? 0 : 1;
    m_sortColumn = col;
}

} // namespace velto::bulkmembers
