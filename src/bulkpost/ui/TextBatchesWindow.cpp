#include "bulkpost/ui/TextBatchesWindow.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Recordset.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/ServerClock.h"
#include "shared/WorkTables.h"
#include "export/ui/ExportGridToExcel.h"
#include "bulkpost/TextBatches.h"
#include "bulkpost/ui/TextDialogs.h"
#include "ledger/BulkCollectionRuns.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

TextBatchesWindow::TextBatchesWindow(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(u"frmDoc58"_s);
    buildControls();
    // The current month and the three before it.
    const QString today = shared::ServerNow(m_context.db());
    const ledger::RunRange range = ledger::defaultRunRange(QDate::fromString(u"20"_s + today, u"yyyy-MM-dd"_s));
    m_dates[0]->setDate(range.from);
    m_dates[1]->setDate(range.to);
    m_filter = 0;
    m_filters[0]->setChecked(true);
    (void)shared::EnsureWorkTable(m_context.db(), shared::WorkTableKind::TextImport);
    {
        const platform::UiYield yield({m_search});
        yield();
    }
    ListdataLoad();
    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_batches);
    m_context.wheelHook().follow(m_detail);
}

TextBatchesWindow::~TextBatchesWindow() = default;

void TextBatchesWindow::buildControls()
{
    auto* path = new QLabel(u"▶ 부가서비스 > TEXT 매출수금 일괄등록 "_s, this);
    path->setObjectName(u"Label1"_s);
    auto* panel = new QLabel(u"TEXT일괄 매출수금 내역 관리 (처리결과)"_s, this);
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
    m_batchCount = new QLabel(u"0 건 "_s, this);
    m_batchCount->setObjectName(u"rtnSearch"_s);
    for (int i = 0; i < 2; ++i) {
        m_exports[i] = new QToolButton(this);
        m_exports[i]->setObjectName(u"imgSubmnu_"_s + QString::number(i));
        m_exports[i]->setText(u"엑셀"_s);
        m_exports[i]->setToolTip(u"엑셀(텍스트)변환"_s);
    }
    period->addWidget(new QLabel(u"◈ 작업일자 검색"_s, this));
    period->addWidget(m_dates[0]);
    period->addWidget(new QLabel(u"∼"_s, this));
    period->addWidget(m_dates[1]);
    period->addWidget(m_search);
    period->addSpacing(12);
    period->addWidget(m_batchCount);
    period->addStretch();
    period->addWidget(m_exports[0]);

    m_batches = new platform::FlexGrid(this);
    m_batches->setObjectName(u"MSH1"_s);
    m_batches->setSortOnHeaderClick(false);
    m_detail = new platform::FlexGrid(this);
    m_detail->setObjectName(u"MSH2"_s);

    auto* detailRow = new QHBoxLayout;
    m_detailTitle = new QLabel(u"◈ 매출수금 상세"_s, this);
    m_detailTitle->setObjectName(u"Label3"_s);
    m_detailCount = new QLabel(u"0 건 "_s, this);
    m_detailCount->setObjectName(u"rtnSearch2"_s);
    detailRow->addWidget(m_detailTitle);
    detailRow->addSpacing(12);
    auto* group = new QButtonGroup(this);
    const QString filterTexts[] = {u"전체"_s, u"매출"_s, u"수금"_s};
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
    const QString menuTexts[] = {u"신규등록"_s, u"일괄취소"_s};
    for (int i = 0; i < 2; ++i) {
        m_menu[i] = new QPushButton(menuTexts[i], this);
        m_menu[i]->setObjectName(u"scrmenu_"_s + QString::number(i));
        menuRow->addWidget(m_menu[i]);
    }
    menuRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(path);
    layout->addWidget(panel);
    layout->addLayout(period);
    layout->addWidget(m_batches, 2);
    layout->addLayout(detailRow);
    layout->addWidget(m_detail, 3);
    layout->addLayout(menuRow);

    connect(m_search, &QPushButton::clicked, this, &TextBatchesWindow::ListdataLoad);
    connect(m_batches, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() >= 1 && !m_batches->TextMatrix(index.row(), 0).isEmpty())
            ShowBatchDetail(index.row());
    });
    connect(group, &QButtonGroup::idClicked, this, &TextBatchesWindow::chooseFilter);
    connect(m_menu[0], &QPushButton::clicked, this, &TextBatchesWindow::openImport);
    connect(m_menu[1], &QPushButton::clicked, this, &TextBatchesWindow::cancelBatch);
    connect(m_exports[0], &QToolButton::clicked, this, &TextBatchesWindow::exportBatches);
    connect(m_exports[1], &QToolButton::clicked, this, &TextBatchesWindow::exportDetail);
}

void TextBatchesWindow::ListdataLoad()
{
    m_menu[1]->setEnabled(false);
    core::Recordset rs;
    loadTextBatches(m_context.db(), m_dates[0]->date(), m_dates[1]->date(), rs);
    m_batchCount->setText(QString::number(rs.RecordCount()) + u" 건 "_s);
    core::fillGrid(*m_batches, rs, textBatchColumns());
    m_batches->setRow(1);
    if (rs.RecordCount() > 0) {
        m_menu[1]->setEnabled(true);
        ShowBatchDetail(1);
    } else {
        core::fillGrid(*m_detail, core::Recordset(), textBatchDetailColumns());
        m_detailCount->setText(u"0 건 "_s);
    }
}

void TextBatchesWindow::ShowBatchDetail(int row)
{
    if (row < 1 || row >= m_batches->Rows() || m_batches->TextMatrix(row, 0).isEmpty())
        return;
    m_menu[1]->setEnabled(m_batches->TextMatrix(row, 6).toLongLong() > 0);
    m_detailTitle->setText(u"["_s + m_batches->TextMatrix(row, 1) + u" / "_s + m_batches->TextMatrix(row, 0)
                           + u"] 상세 내역"_s);
    core::Recordset rs;
    loadTextBatchDetail(m_context.db(), m_batches->TextMatrix(row, 0), m_filter, rs);
    m_detailCount->setText(QString::number(rs.RecordCount()) + u" 건 "_s);
    core::fillGrid(*m_detail, rs, textBatchDetailColumns());
    m_detail->setRow(1);
}

void TextBatchesWindow::chooseFilter(int index)
{
    if (index == m_filter)
        return;
    m_filter = index;
    ShowBatchDetail(m_batches->Row());
}

void TextBatchesWindow::openImport()
{
    if (m_opener)
        m_opener->show(core::ScreenId::TextImport);
}

void TextBatchesWindow::cancelBatch()
{
    const int row = m_batches->Row();
    if (row < 1 || row >= m_batches->Rows())
        return;
    const QString file = m_batches->TextMatrix(row, 0);
    if (!m_context.messages().ask(file + u" 파일을 취소 하시겠습니까?"_s))
        return;
    TextBatchDialog dialog(m_context, TextBatchAction::Cancel, m_batches->TextMatrix(row, 7), file, this);
    dialog.run();
    ListdataLoad();
}

void TextBatchesWindow::exportBatches()
{
    exporting::ExportGridToExcel(m_context, *m_batches, u"일괄매출수금(TXT)내역"_s, 5, false);
}

void TextBatchesWindow::exportDetail()
{
    exporting::ExportGridToExcel(m_context, *m_detail, u"일괄매출수금(TXT)상세내역"_s, 9, false);
}

void TextBatchesWindow::closeEvent(QCloseEvent* event)
{
    // The import screen goes too; its closing deletes its pending rows.
    if (m_opener)
        m_opener->close(core::ScreenId::TextImport);
    QWidget::closeEvent(event);
}

} // namespace velto::bulkpost
