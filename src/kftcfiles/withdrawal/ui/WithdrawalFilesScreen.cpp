#include "kftcfiles/withdrawal/ui/WithdrawalFilesScreen.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/ServerClock.h"
#include "export/ui/ExportGridToExcel.h"
#include "export/ui/SetViewListDialog.h"
#include "sms/ResultTargets.h"
#include "kftcfiles/eb11/Eb11Lists.h"
#include "kftcfiles/eb13/TransferStatusCodes.h"
#include "kftcfiles/ui/FileScreenParts.h"
#include "kftcfiles/ui/LineFindPanel.h"
#include "kftcfiles/withdrawal/Eb21Detail.h"
#include "kftcfiles/withdrawal/Eb22Apply.h"
#include "transfer/ui/RollbackPasswordDialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>

#include <optional>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

const QString kNoTargets = u"출금신청 대상이 없습니다.."_s;

} // namespace

WithdrawalFilesScreen::WithdrawalFilesScreen(core::AppContext& context, sms::SmsModule* sms, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db()), m_sms(sms)
{
    setObjectName(u"frmDoc32"_s);
    buildControls();
    const core::SessionState& s = m_db.session();
    if (s.WheelHookEnabled) {
        context.wheelHook().followActivation(this);
        context.wheelHook().follow(m_files);
        context.wheelHook().follow(m_detailGrid);
    }

    // Load: the support-mode commands, four months of the server date, the road's command, the list.
    m_rollback->setVisible(s.SupportMode);
    m_findSet->setVisible(s.SupportMode);
    shared::ServerNow(m_db);
    const QDate today = shared::lastServerTime(s).date();
    {
        const QSignalBlocker a(m_period[0]);
        const QSignalBlocker b(m_period[1]);
        m_period[1]->setDate(eb11PeriodTo(today));
        m_period[0]->setDate(eb11PeriodFrom(today));
    }
    m_menu[1]->setVisible(s.TransferMode != u"2");
    m_find = {};
    ListdataLoad();
}

WithdrawalFilesScreen::~WithdrawalFilesScreen() = default;

void WithdrawalFilesScreen::buildControls()
{
    FileScreenTexts texts;
    texts.path = u"▶ 파일관리 > CMS > 출금신청(EB21/22)"_s;
    texts.caption = u"출금신청 (EB21/EB22)"_s;
    texts.periodLabel = u"◈ EB21파일 일자 검색"_s;
    texts.detailHeading = u"◈ 파일상세"_s;
    texts.filters = {u"전체"_s, u"정상"_s, u"불능"_s, u"부분"_s};
    texts.menu = {u"EB21생성"_s, u"EB22적용"_s};
    texts.rollback = u"EB21 롤백"_s;
    texts.rollbackName = u"cmdroll21"_s;
    texts.busy = u"EB22화일을 적용하고 있습니다. 잠시만 기다려 주십시오"_s;
    const FileScreenControls c = buildFileScreen(this, texts);
    m_heading = c.heading;
    m_count = c.count;
    m_count2 = c.count2;
    m_period = c.period;
    m_search = c.search;
    m_files = c.files;
    m_detailGrid = c.detail;
    m_filters = c.filters;
    m_menu = c.menu;
    m_findSet = c.findSet;
    m_rollback = c.rollback;
    m_findPanel = c.findPanel;
    m_busy = c.busy;

    // A "from" date after the "to" date becomes the "to" date.
    for (QDateEdit* box : m_period) {
        connect(box, &QDateEdit::dateChanged, this, [this](const QDate&) {
            if (m_period[0]->date() > m_period[1]->date())
                m_period[0]->setDate(m_period[1]->date());
        });
    }
    for (int i = 0; i < m_filters.size(); ++i)
        connect(m_filters[i], &QRadioButton::clicked, this, [this, i] { resultFilterChosen(i); });
    for (int i = 0; i < m_menu.size(); ++i)
        connect(m_menu[i], &QPushButton::clicked, this, [this, i] { scrmenu_Click(i); });
    connect(m_search, &QPushButton::clicked, this, &WithdrawalFilesScreen::ListdataLoad);
    connect(m_files, &QTableView::clicked, this, [this](const QModelIndex&) { fileClicked(); });
    connect(m_findSet, &QPushButton::clicked, this, [this] { m_findPanel->toggle(m_find.active); });
    connect(m_findPanel, &LineFindPanel::applyClicked, this, [this] { m_findPanel->apply(m_find); });
    connect(c.sms, &QToolButton::clicked, this, &WithdrawalFilesScreen::sendSms);
    connect(c.exportFiles, &QToolButton::clicked, this, &WithdrawalFilesScreen::exportFiles);
    connect(c.detailButtons[0], &QToolButton::clicked, this, &WithdrawalFilesScreen::exportDetail);
    connect(c.detailButtons[1], &QToolButton::clicked, this, &WithdrawalFilesScreen::chooseColumns);
    connect(m_rollback, &QPushButton::clicked, this, &WithdrawalFilesScreen::openRollback);
    connect(c.rollbackShortcut, &QShortcut::activated, this, &WithdrawalFilesScreen::rollbackShortcut);
}

Eb21Period WithdrawalFilesScreen::period() const
{
    return {m_period[0]->date(), m_period[1]->date()};
}

void WithdrawalFilesScreen::setBulkSalesChoice(const QString& withdrawDate, const QString& transferMonth,
                                               const QString& searchDay)
{
    m_go32_1 = withdrawDate;
    m_go32_2 = transferMonth;
    m_go32_searchDay = searchDay;
}

void WithdrawalFilesScreen::ListdataLoad()
{
    {
        // The commands come back as they were before the enabling rules below decide.
        const platform::UiYield yield({m_menu[0], m_menu[1], m_search});
        m_list = ListEb21Files(m_db, period(), m_find, [&yield] { yield(); });
    }
    if (!m_list.folderError.isEmpty())
        m_context.messages().show(m_list.folderError);
    m_menu[1]->setEnabled(!m_list.waitingFiles.isEmpty());
    if (m_waitingResults < 1)
        m_waitingResults = m_list.waitingFiles.size();
    m_menu[0]->setEnabled(m_list.receivable > 0 || raisesSalesAtRequest(m_db.session(), m_list.cmsSet));
    m_heading->setText(m_list.heading(m_waitingResults));
    core::fillGrid(*m_files, eb21FileColumns(), m_list.rows);
    m_files->setRow(1);
    m_count->setText(m_list.countText());
    if (m_list.listed() < 1) {
        clearDetail();
        return;
    }
    ListEb21Detail(1);
}

void WithdrawalFilesScreen::clearDetail()
{
    m_detail = {};
    m_count2->clear();
    m_detailGrid->Clear();
    m_detailGrid->setFixedRows(1);
    m_detailGrid->setRows(2);
}

void WithdrawalFilesScreen::ListEb21Detail(int row)
{
    if (row < 1 || row >= m_files->Rows())
        return;
    Eb21DetailQuery query;
    query.fileName = m_files->TextMatrix(row, 0);
    query.applied = m_files->TextMatrix(row, kEb21ProssColumn) == TransferStatusCodes::Applied;
    query.period = period();
    query.find = m_find;
    query.filter = static_cast<Eb21ResultFilter>(m_filter);
    m_detail = kftcfiles::ListEb21Detail(m_db, query);
    m_heading->setText(m_detail.heading);
    core::fillGrid(*m_detailGrid, m_detail.columns, m_detail.rows);
    m_detailGrid->setRow(1);
    m_count2->setText(m_detail.countText());
}

void WithdrawalFilesScreen::fileClicked()
{
    const int row = m_files->Row();
    if (row < 1 || m_files->TextMatrix(row, 0).isEmpty())
        return;
    ListEb21Detail(row);
}

void WithdrawalFilesScreen::resultFilterChosen(int filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    const int row = m_files->Row();
    if (row >= 1 && !m_files->TextMatrix(row, 0).isEmpty())
        ListEb21Detail(row);
}

void WithdrawalFilesScreen::scrmenu_Click(int index)
{
    m_prossStatus.clear();
    switch (index) {
    case 0:
        if (raisesSalesAtRequest(m_db.session(), m_list.cmsSet)) {
            // The month's sales first; the popup hands its choice back through the role.
            m_go32_1.clear();
            m_go32_2.clear();
            if (m_opener)
                m_opener->run(core::ScreenId::WithdrawalBulkSales);
            if (!m_go32_1.isEmpty() && m_prossStatus != u"err")
                openTargets();
        } else if (m_list.receivable > 0) {
            openTargets();
        } else {
            m_context.messages().show(kNoTargets);
        }
        break;
    case 1:
        if (m_waitingResults > 0) {
            m_menu[1]->setEnabled(false);
            QApplication::processEvents();
            pross_EB22();
            QApplication::processEvents();
        } else {
            m_context.messages().show(u"EB22(출금의뢰결과) 파일이 없습니다."_s);
        }
        break;
    case 3:
        if (m_list.receivable > 0) {
            if (m_opener)
                m_opener->close(core::ScreenId::BulkSales);
            openTargets();
        } else {
            m_context.messages().show(kNoTargets);
        }
        break;
    default:
        break;
    }
}

void WithdrawalFilesScreen::openTargets()
{
    QWidget* screen = m_opener ? m_opener->show(core::ScreenId::WithdrawalTargets) : nullptr;
    auto* targets = dynamic_cast<core::WithdrawalTargetsRole*>(screen);
    if (!targets)
        return;
    targets->setExclusionCriterion(6);
    targets->freLoad();
}

void WithdrawalFilesScreen::pross_EB22()
{
    std::optional<platform::UiYield> yield(std::in_place, QList<QWidget*>{m_menu[0], m_menu[1], m_search, m_rollback});
    Eb22Hooks hooks;
    hooks.yield = [&yield] {
        if (yield)
            (*yield)();
    };
    hooks.busyPanel = [this](bool shown) { m_busy->setVisible(shown); };
    hooks.waiting = [this](int waiting) { m_waitingResults = waiting; };
    hooks.reload = [this, &yield] {
        yield.reset();
        ListdataLoad();
    };
    const Eb22Run run = kftcfiles::pross_EB22(m_db, hooks);
    yield.reset();
    if (run.waiting == 0)
        m_menu[1]->setEnabled(false);
    else if (run.stopped)
        m_menu[1]->setEnabled(true);
}

void WithdrawalFilesScreen::closeEvent(QCloseEvent* event)
{
    // The target screen works for this one and closes with it.
    if (m_opener)
        m_opener->close(core::ScreenId::WithdrawalTargets);
    QWidget::closeEvent(event);
}

void WithdrawalFilesScreen::sendSms()
{
    const int row = m_files->Row();
    if (row < 1 || m_files->TextMatrix(row, 1).isEmpty()) {
        m_context.messages().show(u"SMS 대상이 없습니다."_s);
        return;
    }
    // After the result the notice tells it; before, it announces the request.
    const bool result = !m_files->TextMatrix(row, 3).isEmpty() || !m_files->TextMatrix(row, 4).isEmpty();
    showFileNotice(m_context, m_sms, this, m_files->TextMatrix(row, 0),
                   result ? sms::NoticeKind::BankResult : sms::NoticeKind::BankRequest);
}

void WithdrawalFilesScreen::exportFiles()
{
    exporting::ExportGridToExcel(m_context, *m_files, u"EB21LIST"_s, kEb21DateColumn, false);
}

void WithdrawalFilesScreen::exportDetail()
{
    const int row = m_files->Row();
    const QString title =
        m_find.active && !m_find.oneScreen && row >= 1 ? m_files->TextMatrix(row, 0) : u"EB21설정조회결과"_s;
    exporting::ExportGridToExcel(m_context, *m_detailGrid, title, m_detailGrid->Cols() - 1, true);
}

void WithdrawalFilesScreen::chooseColumns()
{
    exporting::SetViewListDialog dialog(m_context, this);
    (void)dialog.preLoad(u"frmDoc32"_s, u"CMS"_s);
    dialog.exec();
}

void WithdrawalFilesScreen::openRollback()
{
    if (m_opener)
        m_opener->run(core::ScreenId::Eb21Rollback);
    ListdataLoad();
}

void WithdrawalFilesScreen::rollbackShortcut()
{
    if (transfer::askRollbackPassword(m_context, this))
        openRollback();
}

} // namespace velto::kftcfiles
