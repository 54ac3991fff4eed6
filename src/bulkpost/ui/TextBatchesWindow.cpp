/*
 * Shows the text batches of a period in the upper grid and the rows of the chosen batch in the
 * lower one. Opening, searching and returning from the cancel dialog go through ListdataLoad,
 * which refills the list and shows its first batch; a row click or a filter change reloads only
 * the detail, through ShowBatchDetail. The list grid doubles as the store of batch data: the
 * methods read file name, stamp and cancel count back from its cells by column number, so the
 * order in textBatchColumns() must match the indices used here.
 */
#include "bulkpost/ui/TextBatchesWindow.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Recordset.h"
#include "core/ui/GridColumns.h"
#include "shared/WorkTables.h"
#include "export/ui/ExportGridToExcel.h"
#include "bulkpost/TextBatches.h"
#include "bulkpost/ui/RunListParts.h"
#include "bulkpost/ui/TextDialogs.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

TextBatchesWindow::TextBatchesWindow(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(u"frmDoc58"_s);
    buildControls();
    // Must be 0 before openRunList, whose load already reads it for the first batch's detail and
    // which checks filter button 0.
    m_filter = 0;
    (void)shared::EnsureWorkTable(m_context.db(), shared::WorkTableKind::TextImport);
    // The current month and the three before it.
    openRunList(m_context, this, m_ui, [this] { ListdataLoad(); });
}

TextBatchesWindow::~TextBatchesWindow() = default;

void TextBatchesWindow::buildControls()
{
    // Order matters in the last two lists. The filter captions get ids 0 to 2, which reach
    // loadTextBatchDetail as the filter, and the menu captions get indices 0 and 1, wired below to
    // the import and the cancel.
    m_ui = buildRunList(this, {u"▶ 부가서비스 > TEXT 매출수금 일괄등록 "_s,
                               u"TEXT일괄 매출수금 내역 관리 (처리결과)"_s,
                               u"◈ 작업일자 검색"_s,
                               u"∼"_s,
                               u"◈ 매출수금 상세"_s,
                               {u"전체"_s, u"매출"_s, u"수금"_s},
                               {u"신규등록"_s, u"일괄취소"_s}});

    connect(m_ui.search, &QPushButton::clicked, this, &TextBatchesWindow::ListdataLoad);
    connect(m_ui.list, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // Row 0 is the header, and a row with an empty first cell holds no batch.
        if (index.row() >= 1 && !m_ui.list->TextMatrix(index.row(), 0).isEmpty())
            ShowBatchDetail(index.row());
    });
    connect(m_ui.filterGroup, &QButtonGroup::idClicked, this, &TextBatchesWindow::chooseFilter);
    connect(m_ui.menu[0], &QPushButton::clicked, this, &TextBatchesWindow::openImport);
    connect(m_ui.menu[1], &QPushButton::clicked, this, &TextBatchesWindow::cancelBatch);
    connect(m_ui.exports[0], &QToolButton::clicked, this, &TextBatchesWindow::exportBatches);
    connect(m_ui.exports[1], &QToolButton::clicked, this, &TextBatchesWindow::exportDetail);
}

void TextBatchesWindow::ListdataLoad()
{
    // Switched off before the load, so the cancel stays unavailable when the period has no
    // batches.
    m_ui.menu[1]->setEnabled(false);
    core::Recordset rs;
    loadTextBatches(m_context.db(), m_ui.dates[0]->date(), m_ui.dates[1]->date(), rs);
    m_ui.count->setText(QString::number(rs.RecordCount()) + u" 건 "_s);
    core::fillGrid(*m_ui.list, rs, textBatchColumns());
    m_ui.list->setRow(1);
    if (rs.RecordCount() > 0) {
        // Provisional: ShowBatchDetail(1) sets the button again from column 6 of that row, unless
        // it returns early on an empty file name.
        m_ui.menu[1]->setEnabled(true);
        ShowBatchDetail(1);
    } else {
        // An empty recordset clears the rows of the previously shown batch while the detail
        // columns stay defined.
        core::fillGrid(*m_ui.detail, core::Recordset(), textBatchDetailColumns());
        m_ui.detailCount->setText(u"0 건 "_s);
    }
}

void TextBatchesWindow::ShowBatchDetail(int row)
{
    if (row < 1 || row >= m_ui.list->Rows() || m_ui.list->TextMatrix(row, 0).isEmpty())
        return;
    // A batch can be cancelled only while column 6 is above zero: "3" enables the button, while
    // "0", an empty cell or text that is no number converts to 0 and disables it.
    m_ui.menu[1]->setEnabled(m_ui.list->TextMatrix(row, 6).toLongLong() > 0);
    m_ui.detailHeading->setText(u"["_s + m_ui.list->TextMatrix(row, 1) + u" / "_s + m_ui.list->TextMatrix(row, 0)
                                + u"] 상세 내역"_s);
    core::Recordset rs;
    loadTextBatchDetail(m_context.db(), m_ui.list->TextMatrix(row, 0), m_filter, rs);
    m_ui.detailCount->setText(QString::number(rs.RecordCount()) + u" 건 "_s);
    core::fillGrid(*m_ui.detail, rs, textBatchDetailColumns());
    m_ui.detail->setRow(1);
}

void TextBatchesWindow::chooseFilter(int index)
{
    // idClicked also fires for the option already chosen; returning here spares a second identical
    // query.
    if (index == m_filter)
        return;
    m_filter = index;
    // With no batch in the current row this call returns at once, but the new filter is kept and
    // applies to the next batch shown.
    ShowBatchDetail(m_ui.list->Row());
}

void TextBatchesWindow::openImport()
{
    if (m_opener)
        m_opener->show(core::ScreenId::TextImport);
}

void TextBatchesWindow::cancelBatch()
{
    const int row = m_ui.list->Row();
    if (row < 1 || row >= m_ui.list->Rows())
        return;
    const QString file = m_ui.list->TextMatrix(row, 0);
    if (!m_context.messages().ask(file + u" 파일을 취소 하시겠습니까?"_s))
        return;
    // Column 7 holds the stamp that identifies the batch to the server; if it is empty, run()
    // returns without showing the dialog. The outcome is not examined here: the list is reloaded
    // either way and so shows what the server now holds.
    TextBatchDialog dialog(m_context, TextBatchAction::Cancel, m_ui.list->TextMatrix(row, 7), file, this);
    dialog.run();
    ListdataLoad();
}

void TextBatchesWindow::exportBatches()
{
    exporting::ExportGridToExcel(m_context, *m_ui.list, u"일괄매출수금(TXT)내역"_s, 5, false);
}

void TextBatchesWindow::exportDetail()
{
    exporting::ExportGridToExcel(m_context, *m_ui.detail, u"일괄매출수금(TXT)상세내역"_s, 9, false);
}

void TextBatchesWindow::closeEvent(QCloseEvent* event)
{
    // The import screen goes too; its closing deletes its pending rows.
    if (m_opener)
        m_opener->close(core::ScreenId::TextImport);
    QWidget::closeEvent(event);
}

} // namespace velto::bulkpost
