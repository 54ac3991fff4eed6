/*
 * Shows the sales of a withdrawal file that can be cancelled, or the sales already marked, and
 * adds or removes marks for the ticked ones. The combo box picks the mode: setMode swaps the file
 * grid for a cover and calls showSales, which refills the list and sums it. markRows writes the
 * change through MarkCancelRows, then lists again or closes the screen. Where code rather than the
 * user changes ticks, m_quietTicks keeps the row signal from summing, and one sum follows at the
 * end.
 */
#include "card/ui/CpayCancelScreen.h"

#include "platform/MessageBox.h"
#include "platform/StepMarker.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/FormHelpers.h"
#include "shared/PeriodClosing.h"
#include "shared/ui/FileScreenParts.h"
#include "card/CardTables.h"
#include "card/CardTargets.h"
#include "card/ui/CardListParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <functional>

using namespace Qt::StringLiterals;

namespace velto::card {

namespace {

// The entries stand in the order of the cancel column constants, by which the cells are read, as
// with CancelAmount and CancelId. A column moved here has to move there too.
constexpr shared::TargetListColumn kColumns[CancelColumnCount] = {
    {u"납부자번호", 110, 1}, {u"예금주명", 150, 0}, {u"출금액", 100, 2},  {u"CARD상태", 80, 1},
    {u"CARD에러", 300, 0},   {u"카드번호", 110, 0}, {u"유효년월", 60, 1}, {u"출금/취소구분", 0, 1},
    {u"CARD상태코드", 0, 0}, {u"가가가", 0, 0},     {u"나나나", 0, 0},    {u"이체예정일", 0, 0},
    {u"매출예정액", 0, 0},   {u"예금주명", 0, 0},   {u"인덱스", 0, 0},
};

} // namespace

CpayCancelScreen::CpayCancelScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"frmDoc39_2"_s);
    // Whatever road leads here, the withdrawal file tables it reads exist.
    CreateCardPayTables(m_db);
    auto* layout = new QVBoxLayout(this);
    shared::addScreenHeading(layout, this, u"▶ 파일관리> 신용카드 > 출금취소내역 설정"_s,
                             u"신용카드 출금취소내역 설정"_s);
    m_files = new platform::FlexGrid(this);
    m_files->setObjectName(u"MSH1"_s);
    m_files->setMaximumHeight(160);
    // Stands in for the file grid while the marked sales are shown. Hidden widgets take no room in
    // a layout, so the cover has the same height limit as the grid to keep the rows below from
    // shifting much.
    m_cover = new QFrame(this);
    m_cover->setObjectName(u"span3"_s);
    m_cover->setMaximumHeight(160);
    m_cover->hide();
    layout->addWidget(m_files);
    layout->addWidget(m_cover);
    auto* note = new QLabel(u"15일 이내의 출금내역만 취소가 가능합니다."_s, this);
    note->setObjectName(u"Label3"_s);
    layout->addWidget(note);

    auto* row = new QHBoxLayout;
    m_mode = new QComboBox(this);
    m_mode->setObjectName(u"cbo2_2"_s);
    m_mode->addItems({u"출금취소대상"_s, u"출금취소예정"_s});
    m_heading = new QLabel(u"[CPAY000000] 취소 대상 내역"_s, this);
    m_heading->setObjectName(u"Label2"_s);
    m_all = new QCheckBox(u"전체선택"_s, this);
    m_all->setObjectName(u"Check1"_s);
    row->addWidget(m_mode);
    row->addWidget(m_heading);
    row->addWidget(m_all);
    m_exclusion = std::make_unique<CardExclusionTool>(m_context, this, row, CardList::Cancels, u"cbo2"_s);
    row->addStretch();
    m_totals = new QLabel(u"취소신청금액 : (원)  / 취소신청건수 : (건)"_s, this);
    m_totals->setObjectName(u"spp5"_s);
    row->addWidget(m_totals);
    layout->addLayout(row);

    m_area = shared::addTargetListArea(layout, this, kColumns,
                                       u"출금취소내역을 저장하고 있습니다. 잠시만 기다려 주십시오."_s);
    // Hides the tail of the list, CancelKind included; a column the user is meant to see has to
    // come before CancelKind.
    for (int c = CancelKind; c < CancelColumnCount; ++c)
        m_area.list->setColHidden(c, true);

    // The menu hands the place of the button or of its key (F1, F5, F6).
    m_menu = shared::addTargetMenu(layout, this, {u"취소내역 추가"_s, u"취소"_s, u"이전화면"_s}, [this](int index) {
        // The steps follow the order of the captions above. at() throws for an index outside 0 to
        // 2 instead of calling a wrong entry.
        const std::array<std::function<void()>, 3> steps = {[this] { markRows(); }, [this] { reloadSales(); },
                                                            [this] { shared::closeScreenWindow(this); }};
        steps.at(index)();
    });
    for (int i = 0; i < 3; i++)
        m_menu[i]->setObjectName(u"scrmenu1_"_s + QString::number(i));

    // Connected only now because adding the first item already moves the index from -1 to 0. An
    // earlier connection would have run setMode before the menu and the list existed.
    connect(m_mode, &QComboBox::currentIndexChanged, this, &CpayCancelScreen::setMode);
    connect(m_files, &QTableView::clicked, this, [this](const QModelIndex&) { fileClicked(); });
    connect(m_exclusion->button(), &QPushButton::clicked, this, &CpayCancelScreen::untickMatching);
    connect(m_all, &QCheckBox::clicked, this, &CpayCancelScreen::tickAllAsBox);
    // Only a tick made by the user sums at once. Bulk changes set the flag first and sum once
    // themselves.
    connect(m_area.list, &platform::CheckList::rowTicked, this, [this] {
        if (!m_quietTicks)
            SumCancelSelection();
    });
    if (m_db.session().WheelHookEnabled) {
        context.wheelHook().followActivation(this);
        context.wheelHook().follow(m_area.list);
    }
    loadOnOpen();
}

CpayCancelScreen::~CpayCancelScreen() = default;

CancelMode CpayCancelScreen::mode() const
{
    // Only index 1 means the marked sales; any other index, also -1 for no selection, counts as
    // the candidates.
    return m_mode->currentIndex() == 1 ? CancelMode::Scheduled : CancelMode::Candidates;
}

void CpayCancelScreen::loadOnOpen()
{
    // Comes before the reads below, so that the lists show the data as this step leaves it.
    shared::CancelExpiredPeriodMembers(m_db);
    loadFiles();
    {
        // Keeps the index change from running setMode through its signal. The block ends before
        // the direct call below, which is needed anyway, since an index already at 0 sends no
        // signal.
        const QSignalBlocker quiet(m_mode);
        m_mode->setCurrentIndex(0);
    }
    setMode(0);
}

void CpayCancelScreen::loadFiles()
{
    // The window follows the PC's date, as the card partner's cancellation period does.
    const channels::Listing list = ListCancelFiles(m_db, m_context.clock().pcNow().date());
    core::fillGrid(*m_files, list.rs, list.columns);
    m_files->setRow(1);
    // Row 1 is the first below the heading. If it has no file name there are no files, and no
    // sales are read.
    if (m_files->Rows() > 1 && !m_files->TextMatrix(1, CancelFileColumn::FileName).isEmpty())
        showSales(1);
}

void CpayCancelScreen::setMode(int index)
{
    const bool scheduled = index == 1;
    m_files->setEnabled(!scheduled);
    m_files->setVisible(!scheduled);
    m_cover->setVisible(scheduled);
    m_menu[0]->setText(scheduled ? u"취소내역 제거"_s : u"취소내역 추가"_s);
    // A return to the candidates starts at the first file again, not at the one clicked before.
    showSales(scheduled ? kMarkedSales : 1);
}

void CpayCancelScreen::fileClicked()
{
    const int row = m_files->Row();
    if (row < 1 || m_files->TextMatrix(row, CancelFileColumn::FileName).isEmpty())
        return;
    showSales(row);
}

// fileRow is a grid row or the sentinel kMarkedSales, which is tested first because it names no
// file. A row outside the grid, the heading row 0 aside, or one with a blank name gives an empty
// file: the list is then emptied without a query and the heading keeps its text.
void CpayCancelScreen::showSales(int fileRow)
{
    QString file;
    if (fileRow == kMarkedSales) {
        m_heading->setText(u"취소 예정 내역"_s);
    } else {
        file = fileRow >= 1 && fileRow < m_files->Rows() ? m_files->TextMatrix(fileRow, CancelFileColumn::FileName)
                                                         : QString();
        if (!file.isEmpty())
            m_heading->setText(u"["_s + file + u"] 취소 대상 내역"_s);
    }
    m_area.loadingStatus->setText(u"(0 / 0 건) "_s);
    const QList<QStringList> lines = fileRow == kMarkedSales ? ListCancelLines(m_db, CancelMode::Scheduled, {})
                                     : file.isEmpty()        ? QList<QStringList>{}
                                                             : ListCancelLines(m_db, CancelMode::Candidates, file);
    // Ticks set while filling must not start a sum each: for 300 rows that could mean 300 passes
    // over the list. The single call below covers them.
    m_quietTicks = true;
    fillCardList(*m_area.list, lines);
    m_quietTicks = false;
    // setChecked does not send clicked, the signal tickAllAsBox is connected to, so this only
    // matches the box to the fresh list.
    m_all->setChecked(true);
    SumCancelSelection();
}

void CpayCancelScreen::setExclusionCriterion(int entry)
{
    // The index is read back rather than entry passed on, so that ruleChosen gets the one the
    // combo box really took.
    m_exclusion->rule()->setCurrentIndex(entry);
    m_exclusion->ruleChosen(m_exclusion->rule()->currentIndex());
}

// Walks the whole list again instead of adjusting a running total. With rows of 10,000 and 5,000
// ticked and one of 7,000 not, the sum is 15,000 and the count 2.
void CpayCancelScreen::SumCancelSelection()
{
    qint64 sum = 0;
    qint64 count = 0;
    for (int r = 0; r < m_area.list->ListCount(); ++r) {
        if (!m_area.list->Selected(r))
            continue;
        sum += cpayAmount(m_area.list->Cell(r, CancelAmount));
        ++count;
    }
    m_totals->setText(cancelSelectionText(mode(), sum, count));
}

void CpayCancelScreen::untickMatching()
{
    m_quietTicks = true;
    const bool done = m_exclusion->exclude(*m_area.list);
    m_quietTicks = false;
    // The totals are left alone when exclude reports that it did nothing.
    if (done)
        SumCancelSelection();
}

void CpayCancelScreen::tickAllAsBox()
{
    m_quietTicks = true;
    m_area.list->setAllSelected(m_all->isChecked());
    m_quietTicks = false;
    SumCancelSelection();
}

void CpayCancelScreen::reloadSales()
{
    // In the candidate mode this goes back to the first file, whichever one was listed.
    showSales(mode() == CancelMode::Scheduled ? kMarkedSales : 1);
}

void CpayCancelScreen::markRows()
{
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    const platform::MessageBox messages = m_context.messages();
    // The ids are gathered before the question, so the number the user confirms and the rows
    // handed over come from the same set.
    QList<qint64> ids;
    for (int r = 0; r < m_area.list->ListCount(); ++r) {
        if (m_area.list->Selected(r))
            ids.append(m_area.list->Cell(r, CancelId).toLongLong());
    }
    if (ids.isEmpty()) {
        messages.show(u"선택된 회원이 없습니다."_s);
        return;
    }
    SumCancelSelection();
    const bool adding = mode() == CancelMode::Candidates;
    const QString count = QString::number(ids.size());
    if (!messages.ask(u"총 '"_s + count + (adding ? u"' 건의 내역을 추가합니다."_s : u"' 건의 내역을 제거합니다."_s)
                      + u"\r\n\r\n진행하시겠습니까?"_s))
        return;
    const int n = m_area.list->ListCount();
    m_area.writingBar->setRange(0, n + 1);
    m_area.writingBar->setValue(0);
    m_area.list->hide();
    m_area.writing->show();
    {
        // The inner block ends the hold before the closing question and the new listing. The mode
        // box is held as well, because a switch during the run would refill the list and change
        // what mode() says.
        shared::HeldCommands held({m_menu[0], m_menu[1], m_menu[2], m_exclusion->button(), m_all, m_mode});
        const qsizetype total = ids.size();
        m_lastMarked = MarkCancelRows(
            m_db, mode(), ids,
            [this, total](int done) {
                m_area.writingBar->setValue(done);
                m_area.writingStatus->setText(u"("_s + QString::number(done) + u" / "_s + QString::number(total)
                                              + u" 건 진행)"_s);
            },
            held.turn());
    }
    m_area.writing->hide();
    m_area.list->show();
    // Reports the number MarkCancelRows returned, which need not equal the number ticked.
    const QString marked = QString::number(m_lastMarked);
    if (messages.ask(
            u"총 '"_s + marked
            + (adding ? u"' 건의 출금취소내역을 추가하였습니다."_s : u"' 건의 출금취소내역을 제거하였습니다."_s)
            + u"\r\n\r\n이전화면으로 이동 하시겠습니까?"_s)) {
        // Returns at once, so that no sales are read for a screen that is closing.
        shared::closeScreenWindow(this);
        return;
    }
    showSales(adding ? 1 : kMarkedSales);
}

void CpayCancelScreen::closeEvent(QCloseEvent* event)
{
    if (m_opener) {
        // Placed in the close event, so that closing by the window frame reloads the file list
        // just as the menu does. The cast gives null when that list is not open.
        if (auto* files =
                dynamic_cast<core::CardWithdrawalFilesRole*>(m_opener->findOpen(core::ScreenId::CardWithdrawals)))
            files->reloadList();
    }
    QWidget::closeEvent(event);
}

} // namespace velto::card
