/*
 * Shows a framed modal dialog with a grid of members, a row count and two totals. The constructor
 * builds the widgets and fills them through loadList(), which takes rows, columns and sums from
 * one LoadNoSaleList call, so that the grid and the totals belong together. The export is handed
 * the filled grid and reads no new list.
 */
#include "mainwin/ui/NoSaleListWindow.h"

#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/DialogFrame.h"
#include "core/ui/GridColumns.h"
#include "export/ui/ExportGridToExcel.h"
#include "mainwin/ReceivablesSummary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

NoSaleListWindow::NoSaleListWindow(core::AppContext& context, QWidget* parent)
    : PopupDialog(parent, context.wheelHook(), Wheel::FollowActivation), m_context(context), m_db(context.db())
{
    setObjectName(u"popupNoneView"_s);
    setModal(true);
    resize(900, 520);

    m_count = new QLabel(u"건 "_s, this);
    m_count->setObjectName(u"rtnSearch"_s);
    m_export = new QPushButton(u"엑셀저장"_s, this);
    m_export->setObjectName(u"imgSubmnu_0"_s);
    m_export->setCursor(Qt::PointingHandCursor);
    auto* top = new QHBoxLayout;
    top->addWidget(m_count);
    top->addStretch();
    top->addWidget(m_export);

    m_grid = new platform::FlexGrid(this);
    m_grid->setObjectName(u"MSH1"_s);
    followWheel(m_grid);
    m_grid->horizontalHeader()->setCursor(Qt::PointingHandCursor);

    auto* totals = new QHBoxLayout;
    const QString captions[] = {u"매출예정액계"_s, u"미발생매출분"_s};
    // Box 0 takes the scheduled total and box 1 the total not yet raised; loadList() fills them by
    // the same numbers, so captions and boxes must keep this order.
    for (int i = 0; i < 2; ++i) {
        m_totals[i] = new QLineEdit(this);
        m_totals[i]->setObjectName(u"indata_"_s + QString::number(i));
        m_totals[i]->setReadOnly(true);
        m_totals[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(new QLabel(captions[i], this));
        totals->addWidget(m_totals[i]);
    }
    totals->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 6);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(totals);
    core::DialogFrame* frame = installFrame(u"당월 미매출 회원"_s);
    frame->setObjectName(u"Image3"_s);
    frame->closeImage()->setObjectName(u"img2"_s);

    connect(m_export, &QPushButton::clicked, this, &NoSaleListWindow::exportList);

    // Last, because it writes into the grid, the count and the total boxes made above.
    loadList();
}

void NoSaleListWindow::loadList()
{
    const NoSaleList list = LoadNoSaleList(m_db);
    const int cols = static_cast<int>(list.columns.size());
    core::fillGrid(*m_grid, list.rows, list.columns);
    const int frozen = m_db.session().FixedGridColumns;
    // At least one column must stay free to scroll: with 3 fixed columns a list of 10 keeps 3,
    // while a list of 3 gets 0.
    m_grid->setFixedCols(frozen < cols ? frozen : 0);

    m_count->setText(QString::number(list.rows.RecordCount()) + u" 건"_s);
    // With no rows the count reads 0 and the totals are left as they stand, empty in a new window.
    if (list.rows.RecordCount() > 0) {
        m_totals[0]->setText(groupedMoneyText(list.scheduledTotal));
        m_totals[1]->setText(groupedMoneyText(list.notRaisedTotal));
    }
}

void NoSaleListWindow::exportList()
{
    exporting::ExportGridToExcel(m_context, *m_grid, u"당월미발생매출"_s, m_grid->Cols() - 1, true);
}

} // namespace velto::mainwin
