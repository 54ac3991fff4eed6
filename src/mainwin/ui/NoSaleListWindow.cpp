#include "mainwin/ui/NoSaleListWindow.h"

#include "core/AppContext.h"
#include "export/ui/ExportGridToExcel.h"
#include "mainwin/ReceivablesSummary.h"
#include "core/ui/WheelHook.h"
#include "platform/ui/FlexGrid.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/DialogFrame.h"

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
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_context(context), m_db(context.db())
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
    m_context.wheelHook().follow(m_grid);
    m_grid->horizontalHeader()->setCursor(Qt::PointingHandCursor);

    auto* totals = new QHBoxLayout;
    const QString captions[] = {u"매출예정액계"_s, u"미발생매출분"_s};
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
    auto* frame = core::DialogFrame::install(u"당월 미매출 회원"_s, this);
    frame->setObjectName(u"Image3"_s);
    frame->closeImage()->setObjectName(u"img2"_s);
    m_context.wheelHook().followActivation(this);

    connect(m_export, &QPushButton::clicked, this, &NoSaleListWindow::exportList);

    loadList();
}

void NoSaleListWindow::loadList()
{
    const NoSaleList list = LoadNoSaleList(m_db);
    const int cols = static_cast<int>(list.columns.size());

    m_grid->Clear();
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setRows(2);
    m_grid->setCols(cols);

    if (!list.rows.isEmpty()) {
        m_count->setText(QString::number(list.rows.size()) + u" 건"_s);
        m_grid->setUpdatesEnabled(false);
        m_grid->setRows(static_cast<int>(list.rows.size()) + 1);
        for (int r = 0; r < list.rows.size(); ++r) {
            const QStringList& line = list.rows[r];
            for (int c = 0; c < cols && c < line.size(); ++c)
                m_grid->setTextMatrix(r + 1, c, line[c]);
        }
        m_grid->setUpdatesEnabled(true);
        m_totals[0]->setText(GroupedMoneyText(list.scheduledTotal));
        m_totals[1]->setText(GroupedMoneyText(list.notRaisedTotal));
    } else {
        m_count->setText(u"0 건"_s);
    }

    const int frozen = m_db.session().FixedGridColumns;
    m_grid->setFixedCols(frozen < cols ? frozen : 0);
    for (int c = 0; c < cols; ++c) {
        m_grid->setColWidth(c, list.columns[c].width);
        m_grid->setTextMatrix(0, c, list.columns[c].title);
        m_grid->setColAlignment(c, list.columns[c].alignment);
    }
}

void NoSaleListWindow::exportList()
{
    exporting::ExportGridToExcel(m_context, *m_grid, u"당월미발생매출"_s, m_grid->Cols() - 1, true);
}

} // namespace velto::mainwin
