/*
 * Shows two read-only levels of the organisation: the branches in the upper grid and the agencies
 * of the current branch in the lower one. The constructor loads the branches once and, when the
 * first row has a numeric key, its agencies as well. After that a click on the branch grid sends
 * its current row to LoadAgencies(), which reads the key from column 0 and refills the lower grid.
 */
#include "settings/ui/OrganisationWindow.h"

#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Recordset.h"
#include "core/ui/GridColumns.h"
#include "settings/Organisation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::settings {

namespace {

// The grids keep their designed size: 11565 twips wide, 2385 and 4965 high.
constexpr int kGridWidth = 771;
// Twips divided by 15 give the pixels at 96 dpi: 11565 / 15 = 771, 2385 / 15 = 159 and 4965 / 15 =
// 331.
constexpr int kBranchHeight = 159;
constexpr int kAgencyHeight = 331;

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(u"font-weight: bold;"_s);
    return label;
}

} // namespace

OrganisationWindow::OrganisationWindow(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(u"frmDoc14"_s);
    setWindowTitle(u"조직 정보 (지사/대리점)"_s);
    setStyleSheet(u"QWidget#frmDoc14 { background-color: white; }"_s);
    // A QWidget subclass does not paint a style sheet background without this attribute. The
    // selector names the window, so its children keep their own.
    setAttribute(Qt::WA_StyledBackground);

    auto* pan = new QWidget(this);
    pan->setObjectName(u"rePan"_s);
    m_branches = new platform::FlexGrid(pan);
    m_branches->setObjectName(u"MSH1"_s);
    m_branches->setFixedSize(kGridWidth, kBranchHeight);
    m_agencies = new platform::FlexGrid(pan);
    m_agencies->setObjectName(u"MSH2"_s);
    m_agencies->setFixedSize(kGridWidth, kAgencyHeight);
    // A header click here reloads the agencies and must not reorder the branches as well.
    m_branches->setSortOnHeaderClick(false);
    m_agencies->setSortOnHeaderClick(false);

    auto* heading = new QLabel(u"조직 정보 (지사/대리점)"_s, pan);
    heading->setStyleSheet(u"font-size: 14pt; font-weight: bold;"_s);
    auto* panLayout = new QVBoxLayout(pan);
    panLayout->addWidget(heading);
    panLayout->addWidget(caption(u"◈ 지사(지점)"_s, pan));
    panLayout->addWidget(m_branches);
    panLayout->addWidget(caption(u"◈ 대리점"_s, pan));
    panLayout->addWidget(m_agencies);
    panLayout->addStretch();

    auto* path = new QLabel(u"▶  기초환경 > 조직 정보 (지사/대리점)"_s, this);
    path->setObjectName(u"lblPath"_s);
    path->setStyleSheet(u"background-color: #466198; color: white; font-weight: bold; padding: 4px;"_s);
    auto* centre = new QHBoxLayout;
    centre->addStretch();
    centre->addWidget(pan);
    centre->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(path);
    layout->addLayout(centre, 1);

    // A click on the branch list loads its agencies: whichever button, wherever in the grid, the header included.
    connect(m_branches, &QAbstractItemView::clicked, this, [this] { LoadAgencies(m_branches->Row()); });
    connect(m_branches, &platform::FlexGrid::headerColumnClicked, this, [this] { LoadAgencies(m_branches->Row()); });

    const QList<core::GridColumn> columns = organisationColumns();
    core::Recordset rs;
    loadBranches(m_context.db(), rs);
    core::fillGrid(*m_branches, rs, columns);
    // An empty recordset gives the lower grid its columns before a branch is chosen.
    core::fillGrid(*m_agencies, core::Recordset(), columns);
    if (m_branches->Rows() < 2)
        return;
    bool numeric = false;
    (void)m_branches->TextMatrix(1, 0).trimmed().toLongLong(&numeric);
    // Row 0 is the header, so the first branch is row 1. An empty or non-numeric key leaves the
    // lower grid without agencies.
    if (numeric) {
        m_branches->setRow(1);
        LoadAgencies(1);
    }
}

void OrganisationWindow::LoadAgencies(int row)
{
    // The header row has no key to load by, so the agencies on screen stay.
    if (row < 1)
        return;
    core::Recordset rs;
    loadAgencies(m_context.db(), m_branches->TextMatrix(row, 0).trimmed().toLongLong(), rs);
    core::fillGrid(*m_agencies, rs, organisationColumns());
}

} // namespace velto::settings
