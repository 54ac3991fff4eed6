/*
 * Lets the user filter members, lists those who can get an address label, and passes the grid on
 * to the label print or the Excel export. A search turns the lists and the search text into
 * conditions, runs them and refills the grid. The number of members found is kept in m_found,
 * which decides whether sorting, numbering and printing do anything. The controls must exist
 * before the filters are loaded, and the filters before the stored choices are applied.
 */
#include "documents/ui/AddressLabelScreen.h"

#include "platform/MessageBox.h"
#include "platform/UserSettings.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Registry.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/MemberSearch.h"
#include "shared/ui/FilterLists.h"
#include "shared/ui/MemberListControls.h"
#include "export/ui/ExportGridToExcel.h"
#include "documents/AddressLabels.h"
#include "print/ui/LabelPrintDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::documents {

AddressLabelScreen::AddressLabelScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_cascade(context)
{
    setObjectName(u"frmDoc56"_s);
    buildControls();

    LoadLabelFilters();
    // Comes after LoadLabelFilters, which puts many of the lists back to their first entry and
    // would undo a choice made here.
    shared::openFilterLists(m_infoCaptions, m_filterLists, m_context.session(), m_context.userSettings(),
                            core::UserSettingKeys::BulkChangeComboKey);
    m_count->setText(u"건 "_s);

    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_grid);
}

AddressLabelScreen::~AddressLabelScreen() = default;

void AddressLabelScreen::buildControls()
{
    auto* title = new QLabel(u"▶ 부가서비스 > 주소라벨 출력"_s, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    const shared::FilterLists lists = shared::buildFilterLists(this);
    m_filterLists = lists.boxes;
    m_infoCaptions = lists.infoCaptions;
    m_field = lists.field;
    m_search = lists.search;
    const QString buttonTexts[] = {u"조회"_s, u"라벨인쇄"_s};
    for (int i = 0; i < 2; ++i) {
        m_buttons[i] = new QPushButton(buttonTexts[i], this);
        m_buttons[i]->setObjectName(u"scrBTN_"_s + QString::number(i));
    }
    m_export = new QToolButton(this);
    m_export->setObjectName(u"imgSubmnu_0"_s);
    m_export->setText(u"엑셀"_s);
    m_count = new QLabel(this);
    m_count->setObjectName(u"rtnSearch"_s);
    m_grid = new platform::FlexGrid(this);
    m_grid->setObjectName(u"MSH1"_s);
    // The grid's own sorting is off because titleClicked sorts instead: it tracks the direction
    // and renumbers the rows afterwards.
    m_grid->setSortOnHeaderClick(false);
    // Not part of the layout; SearchLabelTargets places it over the grid each time.
    m_wait = new QLabel(u"데이타를 조회중입니다. 잠시만 기다려 주십시오."_s, this);
    m_wait->setObjectName(u"span1"_s);
    m_wait->setAlignment(Qt::AlignCenter);
    m_wait->setFrameShape(QFrame::Box);
    m_wait->setAutoFillBackground(true);
    m_wait->hide();

    shared::placeSearchRow(lists, {m_buttons[0], m_buttons[1]}, m_count, {m_export});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(title);
    layout->addLayout(lists.grid);
    layout->addWidget(m_grid, 1);

    m_cascade.follow({m_filterLists[1], m_filterLists[2], m_filterLists[3]}, this);
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { SearchLabelTargets(true); });
    connect(m_buttons[1], &QPushButton::clicked, this, &AddressLabelScreen::printLabels);
    connect(m_export, &QToolButton::clicked, this, &AddressLabelScreen::exportGrid);
    shared::keepSearchTextClean(m_search);
    // Enter searches only with some text, and without the wait panel. The button searches with an
    // empty text as well.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_search->text().isEmpty())
            SearchLabelTargets(false);
    });
    connect(m_grid, &platform::FlexGrid::headerColumnClicked, this, &AddressLabelScreen::titleClicked);
    connect(m_grid, &QAbstractItemView::clicked, this, [this] { renumber(); });
}

void AddressLabelScreen::LoadLabelFilters()
{
    core::Database& db = m_context.db();
    shared::fillCodeFilters(db, m_filterLists);
    m_cascade.fillBranches();
    shared::fillDayAndInfoFilters(db, m_filterLists, true);
    for (const int i : {3, 5, 7, 9, 11, 12, 13, 14})
        m_filterLists[i]->setCurrentIndex(0);
    shared::fillFieldChooser(m_field, m_context.session(), labelSearchFields(), [](int) { return true; });
    m_search->clear();
}

// Leaves a title row and one blank row, which is what stays on screen when a search finds nobody.
void AddressLabelScreen::clearGrid()
{
    m_grid->Clear();
    m_grid->setFixedCols(0);
    m_grid->setRows(2);
    m_grid->setCols(18);
    m_grid->setFixedRows(1);
}

void AddressLabelScreen::SearchLabelTargets(bool waitPanel)
{
    // Reset before anything can return early. After a refused search the old rows are still in the
    // grid, but they can no longer be sorted or printed.
    m_found = 0;
    shared::cleanSearchField(m_search);
    shared::SearchFilters f = shared::filtersOfLists(m_filterLists);
    // Without a chosen field the column is -1, since toInt on missing data would give 0, a number
    // that could pass for a column.
    f.searchColumn = m_field->currentIndex() >= 0 ? m_field->currentData().toInt() : -1;
    f.searchText = m_search->text();
    const shared::BuiltConditions built = labelConditions(m_context.session(), f);
    if (built.refused()) {
        m_context.messages().show(built.refusal);
        return;
    }
    if (waitPanel) {
        // Half of the 400 by 60 panel is taken off the grid's centre, so the panel sits in the
        // middle.
        m_wait->setGeometry(m_grid->geometry().center().x() - 200, m_grid->geometry().center().y() - 30, 400, 60);
        m_wait->show();
        m_wait->raise();
        // Painted at once, because the query below holds up the event loop and a scheduled paint
        // would come only after it.
        m_wait->repaint();
    }
    // The qualifier is needed: inside the class the plain name means this method, not the function
    // that runs the query.
    const LabelTargets found = documents::SearchLabelTargets(m_context.db(), built.where);
    m_found = found.count;
    m_wait->hide();
    clearGrid();
    if (m_found == 0) {
        m_count->setText(u"0 건"_s);
        return;
    }
    m_count->setText(QString::number(m_found) + u" 건"_s);
    core::fillGrid(*m_grid, found.rows, labelGridColumns(m_context.session()));
    const int fixed = m_context.session().FixedGridColumns;
    // A setting that would fix every column, or more than there are, is treated as none.
    m_grid->setFixedCols(fixed < m_grid->Cols() ? fixed : 0);
    // With this state the first click on any title sorts ascending, column 0 included.
    m_sortCol = 0;
    m_ascending = false;
    renumber();
}

void AddressLabelScreen::titleClicked(int col)
{
    if (m_found > 0) {
        // Descending only when the same title was last sorted ascending. Clicking column 3 three
        // times gives ascending, descending, ascending; another title starts ascending again.
        const bool ascending = !(col == m_sortCol && m_ascending);
        m_grid->setCol(col);
        m_grid->Sort(col, ascending);
        m_ascending = ascending;
        m_sortCol = col;
    }
    // The sort moves the numbers along with their rows, so they are written anew from the top.
    renumber();
}

void AddressLabelScreen::renumber()
{
    if (m_found <= 0)
        return;
    // Row 0 holds the titles, so numbering runs from row 1 to the last row and overwrites the
    // first cell of each.
    m_grid->writeRows(1, m_grid->Rows() - 1, [](int row, QList<QVariant>& cells) { cells[0] = rowNumberText(row); });
}

void AddressLabelScreen::printLabels()
{
    if (m_found <= 0) {
        m_context.messages().show(u"인쇄 대상이 없습니다."_s);
        return;
    }
    print::showLabelPrint(m_context, u"frm56"_s, *m_grid, static_cast<int>(m_found), this);
}

void AddressLabelScreen::exportGrid()
{
    exporting::ExportGridToExcel(m_context, *m_grid, u"주소라벨"_s, m_grid->Cols() - 2, true);
}

} // namespace velto::documents
