/*
 * Shows the files of a period in an upper grid and the lines of one of them in a lower grid, and
 * starts the making, sending and rolling back of the day's file. The constructor builds the
 * controls, sets the period and takes the file date, then calls reloadList, which fills the upper
 * grid and opens its first row through loadEi13Detail. createFile picks the relay or the direct
 * road from the session and hands it hooks that lead back to reloadList and sendFile. In both
 * grids row 0 is the heading, so data starts at row 1.
 */
#include "kftcfiles/ei13/ui/Ei13Screen.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/StepMarker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/EvidenceStore.h"
#include "shared/FileOps.h"
#include "shared/ServerClock.h"
#include "shared/WorkFolders.h"
#include "shared/ui/FileScreenParts.h"
#include "shared/ui/RollbackPasswordDialog.h"
#include "export/ui/ExportGridToExcel.h"
#include "kftcfiles/eb13/RegistrationTargets.h"
#include "kftcfiles/ei13/Ei13File.h"
#include "kftcfiles/ei13/Ei13Relay.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

Ei13Screen::Ei13Screen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"frmDoc34"_s);
    buildControls();
    const core::SessionState& s = m_db.session();
    if (s.WheelHookEnabled) {
        context.wheelHook().followActivation(this);
        context.wheelHook().follow(m_files);
        context.wheelHook().follow(m_detail);
    }
    m_rollback->setVisible(s.SupportMode);
    shared::ServerNow(m_db);
    const Ei13Period opening = ei13OpeningPeriod(shared::lastServerTime(s).date());
    {
        // Without the blockers the first setDate would run periodChanged while the other box still
        // held its initial date. They end with this block, so later edits are checked.
        const QSignalBlocker a(m_period[0]);
        const QSignalBlocker b(m_period[1]);
        m_period[1]->setDate(opening.to);
        m_period[0]->setDate(opening.from);
    }
    // createFile and sendFile both work on this date, so a screen left open past midnight keeps
    // the date it opened with.
    m_ei13Date = shared::Ei13FileDate(m_db);
    const bool enabled = s.AgreementFilesEnabled || s.SupportMode;
    m_menu[0]->setEnabled(enabled);
    m_menu[1]->setEnabled(enabled);
    m_menu[1]->setVisible(s.transfersThroughRelay());
    reloadList();
}

Ei13Screen::~Ei13Screen() = default;

void Ei13Screen::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    shared::addScreenHeading(layout, this, u"▶ 파일관리 > CMS > 출금동의 증빙자료(EI13)"_s,
                             u"출금동의 증빙자료(EI13)"_s);

    auto* periodRow = new QHBoxLayout;
    auto* periodLabel = new QLabel(u"◈ EI13파일 일자 검색"_s, this);
    periodLabel->setObjectName(u"Label4"_s);
    periodRow->addWidget(periodLabel);
    m_period = shared::makePeriodBoxes(this);
    for (QDateEdit* box : m_period) {
        connect(box, &QDateEdit::dateChanged, this, &Ei13Screen::periodChanged);
        connect(box, &QDateEdit::editingFinished, this, &Ei13Screen::periodChanged);
    }
    auto* tilde = new QLabel(u"∼"_s, this);
    m_search = new QPushButton(u"조회"_s, this);
    m_search->setObjectName(u"btnsearch"_s);
    m_fileCountText = new QLabel(u"0 건 "_s, this);
    m_fileCountText->setObjectName(u"rtnSearch"_s);
    m_exportFiles = new QToolButton(this);
    m_exportFiles->setObjectName(u"imgSubmnu"_s);
    m_exportFiles->setText(u"엑셀"_s);
    m_exportFiles->setToolTip(u"엑셀(텍스트)변환"_s);
    periodRow->addWidget(m_period[0]);
    periodRow->addWidget(tilde);
    periodRow->addWidget(m_period[1]);
    periodRow->addWidget(m_search);
    periodRow->addStretch();
    periodRow->addWidget(m_fileCountText);
    periodRow->addWidget(m_exportFiles);

    m_files = new platform::FlexGrid(this);
    m_files->setObjectName(u"MSH1"_s);
    m_files->setSortOnHeaderClick(false);

    auto* detailRow = new QHBoxLayout;
    m_heading = new QLabel(u"◈ EI13 파일 상세 내역"_s, this);
    m_heading->setObjectName(u"Label3"_s);
    m_lineCount = new QLabel(this);
    m_lineCount->setObjectName(u"rtnSearch2"_s);
    m_exportDetail = new QToolButton(this);
    m_exportDetail->setObjectName(u"imgSubmnu2"_s);
    m_exportDetail->setText(u"엑셀"_s);
    m_exportDetail->setToolTip(u"엑셀(텍스트)변환"_s);
    detailRow->addWidget(m_heading);
    detailRow->addStretch();
    detailRow->addWidget(m_lineCount);
    detailRow->addWidget(m_exportDetail);
    m_detail = new platform::FlexGrid(this);
    m_detail->setObjectName(u"MSH2"_s);
    m_detail->setSortOnHeaderClick(false);

    auto* menuRow = new QHBoxLayout;
    m_menu = shared::addMenuButtons(menuRow, this, {u"EI13생성"_s, u"EI13송신"_s});
    connect(m_menu[0], &QPushButton::clicked, this, &Ei13Screen::createFile);
    connect(m_menu[1], &QPushButton::clicked, this, &Ei13Screen::sendFile);
    for (QPushButton* button : m_menu)
        button->setEnabled(false);
    menuRow->addStretch();
    m_rollback = new QPushButton(u"EI13 롤백"_s, this);
    m_rollback->setObjectName(u"cmdroll13"_s);
    menuRow->addWidget(m_rollback);

    layout->addLayout(periodRow);
    layout->addWidget(m_files, 2);
    layout->addLayout(detailRow);
    layout->addWidget(m_detail, 3);
    layout->addLayout(menuRow);

    connect(m_search, &QPushButton::clicked, this, &Ei13Screen::reloadList);
    // Row 0 is the heading, and a row without a file name has nothing to query by, so neither
    // reaches loadEi13Detail.
    connect(m_files, &QTableView::clicked, this, [this](const QModelIndex&) {
        const int row = m_files->Row();
        if (row > 0 && !m_files->TextMatrix(row, Ei13Column::FileName).isEmpty())
            loadEi13Detail(row);
    });
    connect(m_exportFiles, &QToolButton::clicked, this,
            [this] { exporting::ExportGridToExcel(m_context, *m_files, u"EB13LIST"_s, Ei13Column::kExported, false); });
    connect(m_exportDetail, &QToolButton::clicked, this, [this] {
        // With the heading or no row current, the export takes its name from the first data row:
        // Row() 0 gives 1, Row() 3 stays 3.
        const int row = std::max(1, m_files->Row());
        exporting::ExportGridToExcel(m_context, *m_detail, m_files->TextMatrix(row, Ei13Column::FileName),
                                     m_detail->Cols() - 1, true);
    });
    connect(m_rollback, &QPushButton::clicked, this, &Ei13Screen::openRollback);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), this);
    shortcut->setObjectName(u"rollbackShortcut"_s);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &Ei13Screen::rollbackShortcut);
}

Ei13Period Ei13Screen::period() const
{
    return {m_period[0]->date(), m_period[1]->date()};
}

// Holds the start at or before the end by moving the start: 10 May to 3 May becomes 3 May to 3
// May. The setDate emits dateChanged and enters this method again, where the dates are equal and
// it stops. The list itself waits for the search button.
void Ei13Screen::periodChanged()
{
    if (m_period[0]->date() > m_period[1]->date())
        m_period[0]->setDate(m_period[1]->date());
}

void Ei13Screen::reloadList()
{
    const core::SessionState& s = m_db.session();
    cleanMemberTexts(m_db);
    // The parent folder has to be made before agree_file inside it. The results are dropped, so a
    // folder that cannot be made does not keep the list from showing.
    const QString folder = shared::KftcWorkFolder(m_context, u"EI13"_s);
    (void)shared::MakeFolderIfMissing(folder);
    (void)shared::MakeFolderIfMissing(platform::joinPath(folder, u"agree_file"_s));
    m_pending = kftcfiles::pendingEvidenceCount(m_db);
    if (s.SupportMode) {
        // The head office's evidence folder, whichever login looks.
        const shared::EvidenceStore store(m_context);
        m_menu[0]->setToolTip(u"설정함: "_s + QString::number(m_pending) + u"건 (PC: "_s
                              + QString::number(localEvidenceCount(store.localFolder())) + u" 건)"_s);
    }
    m_menu[0]->setEnabled(m_pending > 0);

    const Ei13Period range = period();
    m_fileCount = ei13FileCount(m_db, range);
    const QList<QStringList> rows = ei13FileRows(m_db, range);
    core::fillGrid(*m_files, ei13FileColumns(), rows);
    m_files->setRow(1);
    m_fileCountText->setText(QString::number(rows.size()) + u" 건 "_s);
    // Nothing to open: the detail goes back to one heading row and one blank row, and sorting goes
    // off again because an earlier file may have switched it on.
    if (m_fileCount == 0 || rows.isEmpty()) {
        m_lineCount->clear();
        m_detail->Clear();
        m_detail->setFixedRows(1);
        m_detail->setRows(2);
        m_detail->setCols(2);
        m_detail->setSortOnHeaderClick(false);
        return;
    }
    loadEi13Detail(1);
}

// Rows outside the data change nothing: with Rows() at 4, rows 1 to 3 load and 0 or 4 return. The
// file name in the row is the key for the detail query, so the row must belong to the list now
// shown.
void Ei13Screen::loadEi13Detail(int row)
{
    if (row <= 0 || row >= m_files->Rows())
        return;
    const QString name = m_files->TextMatrix(row, Ei13Column::FileName);
    m_heading->setText(u"["_s + name + u"] 파일 상세 내역"_s);
    const QList<QStringList> lines = ei13DetailRows(m_db, name);
    core::fillGrid(*m_detail, ei13DetailColumns(), lines);
    m_detail->setRow(1);
    // Once it shows a file the detail sorts by a header click: ascending, then
    // descending on a second click on the same column.
    m_detail->setSortOnHeaderClick(true);
    m_lineCount->setText(QString::number(lines.size()) + u" 건 "_s);
}

void Ei13Screen::createFile()
{
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    // The date shows as month and day: 7 March reads EI130307.
    if (!m_context.messages().ask(u"EI13"_s + m_ei13Date.toString(u"MMdd"_s) + u" 파일을 생성 하시겠습니까?"_s))
        return;
    // The four buttons are held for the length of the run, since its yield hook lets waiting
    // events through. The reload and send hooks go through releasing because they come back into
    // this screen while held is still alive, and they must not be used after it has gone.
    shared::HeldCommands held({m_menu[0], m_menu[1], m_search, m_rollback});
    Ei13Hooks hooks;
    hooks.links = m_transferLinks ? m_transferLinks(m_opener) : shared::TransferLinks{};
    hooks.yield = held.turn();
    hooks.reload = held.releasing([this] { reloadList(); });
    hooks.sendCommand = held.releasing([this] { sendFile(); });
    shared::EvidenceStore store(m_context);
    if (m_db.session().transfersThroughRelay())
        makeEI13Relay(m_db, store, m_ei13Date, hooks);
    else
        WriteEi13File(m_db, store, m_ei13Date, hooks);
}

// Shows whatever text releaseEi13 answers. It is given the PC clock's whole hour, so 14:59 counts
// as 14, and the date taken at opening.
void Ei13Screen::sendFile()
{
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    m_context.messages().show(releaseEi13(m_db, m_ei13Date, m_context.clock().pcNow().time().hour()),
                              platform::Buttons::Ok, QString());
}

// Without an opener nothing is run, but the list is still read again, as it is after a rollback.
void Ei13Screen::openRollback()
{
    if (m_opener)
        m_opener->run(core::ScreenId::Ei13Rollback);
    reloadList();
}

// The rollback button calls openRollback directly because it shows in support mode alone; this key
// also works while the button is hidden, so it asks for the password first.
void Ei13Screen::rollbackShortcut()
{
    if (shared::askRollbackPassword(m_context, this))
        openRollback();
}

} // namespace velto::kftcfiles
