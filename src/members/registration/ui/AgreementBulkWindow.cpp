/*
 * Sets agreement files for many members at once, from an Excel sheet or from a folder. Either
 * source is read into the grid, the files are checked, and the apply button opens when at least
 * one row has no error. The grid itself holds the rows: check and apply build their list from its
 * cells and write the error column back, so a kind changed on screen is what gets applied. A combo
 * box floating over the kind column serves as its editor, and a panel over the grid shows the
 * progress.
 */
#include "members/registration/ui/AgreementBulkWindow.h"

#include "platform/FileDialog.h"
#include "platform/InstallSettings.h"
#include "platform/OutsideProgram.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridModel.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "shared/EvidenceStore.h"
#include "shared/ui/FormHelpers.h"
#include "export/ui/ExportGridToExcel.h"
#include "members/registration/EvidenceFile.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

const QString kSheetPhase = u"Excel 파일을 읽고 있습니다. 잠시만 기다려 주십시오."_s;
const QString kFolderPhase = u"폴더의 파일를 읽고 있습니다. 잠시만 기다려 주십시오."_s;
const QString kCheckPhase = u"데이타를 검증 하고 있습니다. 잠시만 기다려 주십시오."_s;

// The error text comes first and the sequence number last, around the shared titles. showReading()
// indexes this list up to AgreementColumnCount, so the number of titles must match it.
QStringList headers()
{
    return QStringList{u"오류내역"_s} + columnTitles() + QStringList{u"처리순번"_s};
}

} // namespace

AgreementBulkWindow::AgreementBulkWindow(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(u"frmDoc21_1"_s);
    setWindowTitle(u"동의자료 일괄설정"_s);
    buildLayout();
    resetAgreementGrid();
}

AgreementBulkWindow::~AgreementBulkWindow() = default;

// Builds the widgets first, then sets the starting mode, then connects the signals. The mode
// change touches the title, the path box, the grid and the kind editor, so it cannot come before
// they exist.
void AgreementBulkWindow::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    m_title = shared::addWindowTitle(outer, this, {});

    auto* modeRow = new QHBoxLayout;
    m_sheetMode = new QRadioButton(u"엑셀설정"_s, this);
    m_sheetMode->setObjectName(u"Option1_0"_s);
    m_folderMode = new QRadioButton(u"폴더설정"_s, this);
    m_folderMode->setObjectName(u"Option1_1"_s);
    m_sheetMode->setChecked(true);
    modeRow->addWidget(m_sheetMode);
    modeRow->addWidget(m_folderMode);
    m_pathCaption = new QLabel(this);
    m_pathCaption->setObjectName(u"Label4_4"_s);
    modeRow->addWidget(m_pathCaption);
    m_path = new QLineEdit(this);
    m_path->setObjectName(u"inidta_0"_s);
    modeRow->addWidget(m_path, 1);
    m_open = new QPushButton(this);
    m_open->setObjectName(u"vlxopen"_s);
    modeRow->addWidget(m_open);
    m_downloadForm = new QPushButton(u"양식다운로드"_s, this);
    m_downloadForm->setObjectName(u"FormDown"_s);
    modeRow->addWidget(m_downloadForm);
    outer->addLayout(modeRow);

    auto* commandRow = new QHBoxLayout;
    auto* warning = new QLabel(u"고객정보와 동의자료가 맞지 않게 적용된 것에 대한 책임을 지지 않사오니\n"
                               u"반드시 알맞게 매칭되었는지 확인 후 적용하시기 바랍니다."_s,
                               this);
    warning->setObjectName(u"Label2"_s);
    warning->setStyleSheet(u"color: rgb(192, 0, 0);"_s);
    commandRow->addWidget(warning, 1);
    // Editable so that it can show "일괄선택", a caption that is not among its entries.
    m_bulkKind = new QComboBox(this);
    m_bulkKind->setObjectName(u"Cmb_HD_FileDiv"_s);
    m_bulkKind->setEditable(true);
    m_bulkKind->addItems({u"선택"_s, u"1_서면"_s, u"2_공인전자서명(전자문서)"_s, u"3_일반전자서명(전자문서)"_s,
                          u"4_녹취"_s, u"5_ARS"_s});
    m_bulkKind->setEditText(u"일괄선택"_s);
    commandRow->addWidget(m_bulkKind);
    m_export = new QToolButton(this);
    m_export->setObjectName(u"imgSubmnu_0"_s);
    m_export->setText(u"엑셀"_s);
    m_export->setToolTip(u"엑셀(텍스트)변환"_s);
    commandRow->addWidget(m_export);
    m_apply = new QPushButton(u"일괄적용"_s, this);
    m_apply->setObjectName(u"scrmenu_0"_s);
    commandRow->addWidget(m_apply);
    outer->addLayout(commandRow);

    m_grid = new platform::FlexGrid(this);
    m_grid->setObjectName(u"MSH1"_s);
    outer->addWidget(m_grid, 1);

    // A child of the grid's viewport, because visualRect() answers in viewport coordinates and
    // placeKindEditor() uses them unchanged. With "선택" as entry 0, the five kinds stand at 1 to 5,
    // the same number as the digit a kind text starts with.
    m_kindEditor = new QComboBox(m_grid->viewport());
    m_kindEditor->setObjectName(u"Cmb_FileDiv"_s);
    m_kindEditor->addItem(u"선택"_s);
    for (int i = 0; i < 5; ++i)
        m_kindEditor->addItem(kindTexts()[i]);
    m_kindEditor->hide();

    m_work = shared::GridWorkPanel::over(this, m_grid, u"일괄작업을 수행 하고 있습니다. 잠시만 기다려 주십시오"_s);

    setFolderMode(false);

    // clicked comes from the user alone, so the setChecked() inside setFolderMode() does not call
    // it again.
    connect(m_sheetMode, &QRadioButton::clicked, this, [this] { setFolderMode(false); });
    connect(m_folderMode, &QRadioButton::clicked, this, [this] { setFolderMode(true); });
    connect(m_open, &QPushButton::clicked, this, &AgreementBulkWindow::pickAndRead);
    connect(m_downloadForm, &QPushButton::clicked, this, &AgreementBulkWindow::downloadTemplate);
    connect(m_apply, &QPushButton::clicked, this, &AgreementBulkWindow::applyRows);
    connect(m_export, &QToolButton::clicked, this, &AgreementBulkWindow::exportGrid);
    connect(m_grid, &platform::FlexGrid::rowDoubleClicked, this, &AgreementBulkWindow::previewRow);
    // The editor follows the current cell: it appears on the kind column and goes away elsewhere.
    // Scrolling in either direction has to move it too, as it would otherwise stay where the cell
    // was.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &AgreementBulkWindow::currentCellChanged);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, m_kindEditor, &QWidget::hide);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &AgreementBulkWindow::placeKindEditor);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &AgreementBulkWindow::placeKindEditor);
    // activated reports a choice made by the user and not setCurrentIndex(), so code can preset
    // the entry without changing the cell.
    connect(m_kindEditor, &QComboBox::activated, this, &AgreementBulkWindow::chooseKindFor);
    connect(m_bulkKind->lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_context.messages().show(u"개발 예정 입니다."_s);
        m_bulkKind->setEditText(u"일괄선택"_s);
    });
    connect(m_bulkKind, &QComboBox::activated, this, [this] { m_bulkKind->setEditText(u"일괄선택"_s); });
}

// The panel lies over the grid outside the layout's care, so it is moved along after each resize.
void AgreementBulkWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_work.followGrid();
}

// Switching drops the path and the rows, since they belong to the other source; a click on the
// mode already chosen does the same. The radio button is set just when it disagrees with the
// argument, as it can when the call does not come from a click.
void AgreementBulkWindow::setFolderMode(bool folder)
{
    m_path->clear();
    resetAgreementGrid();
    if (folder != m_folderMode->isChecked())
        (folder ? m_folderMode : m_sheetMode)->setChecked(true);
    m_pathCaption->setText(folder ? u"폴더 경로"_s : u"EXCEL 파일"_s);
    m_title->setText(folder ? u"▶ 회원관리 > 동의자료 일괄설정 [폴더설정]"_s
                            : u"▶ 회원관리 > 동의자료 일괄설정 [엑셀설정]"_s);
    m_open->setText(folder ? u"폴더 선택"_s : u"XLS 열기"_s);
}

// Leaves one heading row and one empty row. The column count is set here apart from
// AgreementColumnCount, which is why other methods compare Cols() with the column they need before
// they read it.
void AgreementBulkWindow::resetAgreementGrid()
{
    m_grid->Clear();
    m_grid->setRows(2);
    m_grid->setCols(7);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_kindEditor->hide();
}

// Reads from the source of the chosen mode. In folder mode an empty path ends the work without a
// reading. In sheet mode the old path is dropped before the dialog, so a cancelled choice leaves
// an empty grid and no path.
void AgreementBulkWindow::pickAndRead()
{
    if (m_folderMode->isChecked()) {
        m_work.phase->setText(kFolderPhase);
        shared::BrowseFolderInto(m_context, m_path);
        m_work.show(true);
        if (!m_path->text().trimmed().isEmpty())
            listAgreementFolder(m_path->text().trimmed());
        m_work.show(false);
        return;
    }
    m_work.phase->setText(kSheetPhase);
    m_path->clear();
    m_sheetPath.clear();
    const QString name = m_context.fileDialogs().openFile(platform::FileDialogRequest{
        QString(), u"VeltoCMS 신규고객 동의자료일괄설정 엑셀 파일 열기"_s, u"Excel 파일(*.xls)|*.xls"_s, u"*.xls"_s});
    if (name.isEmpty()) {
        resetAgreementGrid();
        return;
    }
    // A name can be typed past the dialog's filter, so the ending is tested again. The last three
    // characters are compared without regard to case: "a.XLS" passes, while "a.xlsx" ends in "lsx"
    // and is refused.
    if (name.right(3).compare(u"xls"_s, Qt::CaseInsensitive) != 0) {
        m_context.messages().show(u"VeltoCMS 신규신청 엑셀파일(*.XLS)을 선택 하십시오."_s);
        resetAgreementGrid();
        return;
    }
    m_path->setText(name);
    m_work.show(true);
    m_sheetPath = name;
    readAgreementSheet(name);
    m_work.show(false);
}

void AgreementBulkWindow::readAgreementSheet(const QString& path)
{
    // Applying stays closed from here until the check of the new rows finds one without an error.
    m_apply->setEnabled(false);
    resetAgreementGrid();
    AgreementReading reading;
    {
        // The inner braces end this yield object before showReading() runs, because the check
        // started there makes one of its own. The callback moves the bar and then yields, so the
        // window can react during a long reading.
        platform::UiYield yield({m_open, m_apply, m_export, m_downloadForm, m_sheetMode, m_folderMode});
        reading = members::ReadAgreementSheet(m_context.db(), path, [&](int done, int total) {
            m_work.progressTo(done, total, u" / "_s);
            yield();
        });
    }
    showReading(reading, 1600);
}

void AgreementBulkWindow::listAgreementFolder(const QString& folder)
{
    m_apply->setEnabled(false);
    resetAgreementGrid();
    AgreementReading reading;
    {
        // Ends before showReading() for the same reason as in the sheet reading.
        platform::UiYield yield({m_open, m_apply, m_export, m_downloadForm, m_sheetMode, m_folderMode});
        reading = members::ListAgreementFolder(m_context.db(), folder, [&](int done, int total) {
            m_work.progressTo(done, total, u" / "_s);
            yield();
        });
    }
    showReading(reading, 2000);
}

// The common end of both readings: fills the grid, sets the widths and starts the file check.
// kindWidth is the one thing that differs between them. A reading that carries a message is shown
// as a box, and the grid is emptied without a check.
void AgreementBulkWindow::showReading(const AgreementReading& reading, int kindWidth)
{
    if (!reading.message.isEmpty()) {
        m_context.messages().show(reading.message);
        resetAgreementGrid();
        return;
    }
    m_grid->setRows(static_cast<int>(reading.rows.size()) + 1);
    m_grid->setCols(AgreementColumnCount);
    const QStringList titles = headers();
    for (int col = 0; col < AgreementColumnCount; ++col) {
        m_grid->setTextMatrix(0, col, titles[col]);
        m_grid->setColAlignment(col, 1);
    }
    // Row 0 is the heading, so reading row r goes to grid row r + 1.
    for (int r = 0; r < reading.rows.size(); ++r) {
        for (int col = 0; col < AgreementColumnCount; ++col)
            m_grid->setTextMatrix(r + 1, col, reading.rows[r].cell(col));
    }
    m_grid->setColWidth(0, 2500);
    // The width follows the longest text of the column in bytes: up to 9 bytes gives 1000, 12
    // bytes gives 1200, and a column without an entry counts as 0 bytes. The sequence column is
    // left out, and the kind column gets its fixed width afterwards.
    for (int col = 1; col < ColSequence; ++col) {
        const int bytes = reading.columnBytes.value(col);
        m_grid->setColWidth(col, bytes <= 9 ? 1000 : bytes * 100);
    }
    m_grid->setColWidth(ColKind, kindWidth);
    m_grid->setRow(1);
    m_grid->setCol(0);
    if (reading.blankKeyRows > 0)
        m_context.messages().show(u"데이터 없음 ("_s + QString::number(reading.blankKeyRows) + u"건)"_s);
    // Comes last because the check reads its rows back from the grid.
    checkAgreementFiles();
}

// Checks the files of the rows on screen and writes back the error column alone. It opens the
// apply button but does not close it, and relies on the readings having done that beforehand.
void AgreementBulkWindow::checkAgreementFiles()
{
    QList<AgreementRow> rows = gridRows();
    if (rows.isEmpty() || m_grid->Cols() < AgreementColumnCount)
        return;
    m_work.phase->setText(kCheckPhase);
    m_work.show(true);
    m_work.bar->setValue(0);
    // The apply button is missing from this list, unlike in the readings: its state is decided a
    // few lines below, while this object still exists.
    platform::UiYield yield({m_open, m_export, m_downloadForm, m_sheetMode, m_folderMode});
    const bool anyWithoutError = members::CheckAgreementFiles(rows, [&](int done, int total) {
        m_work.progressTo(done, total, u" / "_s);
        yield();
    });
    if (anyWithoutError)
        m_apply->setEnabled(true);
    // Results go back by position, so the grid must keep its row order between gridRows() and this
    // loop.
    for (int r = 0; r < rows.size(); ++r)
        m_grid->setTextMatrix(r + 1, ColError, rows[r].cell(ColError));
    m_work.show(false);
}

// Takes the rows in the order shown, heading excluded, so entry 0 is grid row 1. Columns the grid
// does not have are filled with empty text, which lets this run on an emptied grid as well.
QList<AgreementRow> AgreementBulkWindow::gridRows() const
{
    QList<AgreementRow> rows;
    for (int r = 1; r < m_grid->Rows(); ++r) {
        AgreementRow row;
        for (int col = 0; col < AgreementColumnCount; ++col)
            row.setCell(col, col < m_grid->Cols() ? m_grid->TextMatrix(r, col) : QString());
        rows.append(row);
    }
    return rows;
}

// Applies the files after a confirmation, working on a copy of the grid's rows. The rows come back
// with their error texts, which are then shown in the grid.
void AgreementBulkWindow::applyRows()
{
    if (!m_context.messages().ask(u"오류내역이 없는 회원은 정상 처리합니다. 진행 하시겠습니까?"_s))
        return;
    QList<AgreementRow> rows = gridRows();
    m_work.phase->setText(u"일괄작업을 수행 하고 있습니다. 잠시만 기다려 주십시오"_s);
    m_work.show(true);
    m_work.bar->setMinimum(0);
    m_work.bar->setValue(1);
    // One store serves the whole run, so the rows share it instead of each opening its own.
    shared::EvidenceStore store(m_context);
    int applied = 0;
    {
        platform::UiYield yield({m_open, m_apply, m_export, m_downloadForm, m_sheetMode, m_folderMode});
        applied = ApplyAgreementFiles(m_context, store, rows, [&](int done, int total) {
            m_work.progressTo(done, total, u"/"_s);
            yield();
        });
    }
    for (int r = 0; r < rows.size(); ++r) {
        if (m_grid->Cols() > ColError)
            m_grid->setTextMatrix(r + 1, ColError, rows[r].cell(ColError));
    }
    // The rows have been dealt with, so applying them again needs a new reading and check.
    m_apply->setEnabled(false);
    m_context.messages().show(appliedMessage(applied), platform::Buttons::Ok, platform::MessageBox::programTitle());
    m_work.show(false);
}

void AgreementBulkWindow::exportGrid()
{
    if (!m_apply->isEnabled())
        return;
    // Sorts the grid on screen and not a copy, so the rows stay in sequence order after the
    // export.
    if (m_grid->Cols() > ColSequence)
        m_grid->Sort(ColSequence, true);
    exporting::ExportGridToExcel(m_context, *m_grid, u"RTN-동의자료일괄설정"_s, m_grid->Cols() - 2, true);
}

void AgreementBulkWindow::downloadTemplate()
{
    m_context.openInDefaultProgram(m_context.install().makerSiteUrl + u"/upgrade/xlsAgreeBatchForm.xls"_s);
}

// Opens the row's file in the program the system has for it. The heading row, a grid without the
// path column and an empty path are passed over in silence.
void AgreementBulkWindow::previewRow(int row)
{
    if (row < 1 || m_grid->Cols() <= ColPath)
        return;
    const QString path = m_grid->TextMatrix(row, ColPath);
    if (path.trimmed().isEmpty())
        return;
    static const QStringList viewable{u"jpg"_s, u"jpeg"_s, u"gif"_s, u"bmp"_s, u"tif"_s,
                                      u"pdf"_s, u"wav"_s,  u"mp3"_s, u"wma"_s};
    // The ending is compared in lower case, so "JPG" is accepted. Other kinds are refused with a
    // box and are not handed to an outside program.
    if (!viewable.contains(extensionOf(path).toLower())) {
        m_context.messages().show(u"미리보기를 지원하지 않는 파일입니다."_s);
        return;
    }
    if (m_context.programs().openWithDefault(path) != platform::StartResult::Started)
        m_context.messages().show(u"파일 미리보기 작업중 오류가 발생했습니다. 별도의 방법으로 확인 바랍니다."_s);
}

void AgreementBulkWindow::currentCellChanged()
{
    if (m_grid->Col() != ColKind || m_grid->Row() < 1 || m_grid->Cols() <= ColKind) {
        m_kindEditor->hide();
        return;
    }
    // The leading digit picks the entry: a text starting with "4" selects entry 4. A text without
    // a digit gives 0 from toInt() and leaves the selection alone.
    const int digit = m_grid->TextMatrix(m_grid->Row(), ColKind).left(1).toInt();
    if (digit >= 1 && digit <= 5)
        m_kindEditor->setCurrentIndex(digit);
    placeKindEditor();
    m_kindEditor->show();
    m_kindEditor->setFocus();
}

// Lays the editor exactly over the current kind cell without showing or hiding it, so scrolling
// can call it freely. Row() uses the grid's own numbering, which toModelRow() converts before the
// index is made.
void AgreementBulkWindow::placeKindEditor()
{
    if (m_grid->Col() != ColKind || m_grid->Row() < 1)
        return;
    const QModelIndex index = m_grid->model()->index(m_grid->gridModel()->toModelRow(m_grid->Row()), ColKind);
    const QRect cell = m_grid->visualRect(index);
    m_kindEditor->setGeometry(cell);
}

void AgreementBulkWindow::chooseKindFor(int index)
{
    if (m_grid->Col() != ColKind || m_grid->Row() < 1)
        return;
    const int row = m_grid->Row();
    // chooseKind() sees the present kind, the chosen entry and the file's path, and its answer
    // counts rather than the entry itself. The cell therefore takes choice.kind, and the combo box
    // is moved to choice.index when that is above 0.
    const KindChoice choice = chooseKind(m_grid->TextMatrix(row, ColKind), index, m_grid->TextMatrix(row, ColPath));
    m_grid->setTextMatrix(row, ColKind, choice.kind);
    if (choice.index > 0)
        m_kindEditor->setCurrentIndex(choice.index);
    // Shown last, so the cell and the combo box already agree when the box opens.
    if (!choice.hint.isEmpty())
        m_context.messages().show(choice.hint);
}

} // namespace velto::members
