/*
 * Drives the report screen: a period and an organisation scope give a list above, and the picked
 * list row gives its lines or its sums below. The kind box's index (0 CMS, 1 virtual account, 2
 * card) selects the query in search(), loadDetail() and loadSummary(). A search has to fill the
 * list first, since the lower grid and the bulk change file take their key from the list's current
 * row. CollectionFilters watches the inputs and calls clearReportGrids() when one differs from its
 * remembered value.
 */
#include "reports/ui/CollectionFileScreen.h"

#include "platform/FileDialog.h"
#include "platform/InstallSettings.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/ServerClock.h"
#include "export/ui/ExportGridToExcel.h"
#include "card/CardTables.h"
#include "card/CpayList.h"
#include "reports/BulkChangeExport.h"
#include "reports/CardReport.h"
#include "reports/CmsReport.h"
#include "reports/VirtualAccountReport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

// First index: 0 for the list, 1 for the detail. Second index: the value of reportKind(), so the
// order has to follow the kind box; [1][2] is the title of a card detail.
const char16_t* const kExportTitles[2][3] = {
    {u"보고서_CMS", u"보고서_가상계좌", u"보고서_신용카드결제"},
    {u"보고서_CMS상세", u"보고서_가상계좌상세", u"보고서_신용카드결제상세"},
};
const char16_t* const kColumnKinds[] = {u"CMS", u"VIR", u"CD"};

} // namespace

// The order of the steps matters. The controls are built before anything reads m_filters->kind,
// and the boxes and dates get their opening values before the filters and this screen listen to
// them, so opening the screen triggers neither a clearing nor a load.
CollectionFileScreen::CollectionFileScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(u"frmDoc41"_s);
    const core::SessionState& s = context.session();
    m_filters = std::make_unique<CollectionFilters>(context, this, [this] { clearReportGrids(); });

    m_ui = buildCollectionControls(this, *m_filters, u"▶ 통계,보고서 > 수금파일별"_s, u"수금파일별 보고서"_s,
                                   u"yyyy-MM-dd"_s);
    m_kind = m_filters->kind;
    m_vlx = new QPushButton(u"VLX"_s, this);
    m_vlx->setObjectName(u"scrBTN_1"_s);
    m_ui.filterRow->addWidget(m_vlx);
    m_ui.filterRow->addStretch();
    m_resultFilter = new QComboBox(this);
    m_resultFilter->setObjectName(u"Combo5"_s);
    m_resultFilter->addItems({u"전체"_s, u"정상"_s, u"불능"_s, u"부분"_s});
    m_ui.detailRow->insertWidget(m_ui.detailRow->indexOf(m_ui.grouping) + 1, m_resultFilter);
    connect(m_ui.tools[0], &QToolButton::clicked, this, &CollectionFileScreen::printList);
    connect(m_ui.tools[1], &QToolButton::clicked, this, &CollectionFileScreen::printDetail);
    connect(m_ui.tools[2], &QToolButton::clicked, this, &CollectionFileScreen::exportList);
    connect(m_ui.tools[3], &QToolButton::clicked, this, &CollectionFileScreen::exportDetail);
    connect(m_ui.tools[4], &QToolButton::clicked, this, &CollectionFileScreen::chooseColumns);

    // Opening: the kinds, the period by the server's date, the result filter,
    // the VLX button for the listed logins, the boxes under the login, the fees.
    m_kind->addItems({u"CMS"_s, u"가상계좌"_s});
    if (!s.CardMerchantId.isEmpty()) {
        m_kind->addItem(u"신용카드결제"_s);
        // The card file list makes the card tables on opening; a merchant may come here first.
        card::CreateCardPayTables(context.db());
    }
    m_kind->setCurrentIndex(0);
    shared::ServerNow(context.db());
    const ReportPeriod period = collectionOpeningPeriod(shared::lastServerTime(s).date());
    m_filters->period[1]->setDate(period.to);
    m_filters->period[0]->setDate(period.from);
    m_resultFilter->setCurrentIndex(0);
    m_vlx->setVisible(context.install().bulkChangeExportLogins.contains(s.LoginId));
    m_filters->start();
    m_fees = readCmsFees(context.db());
    m_filters->rememberKind();

    // Connected after m_filters->start(), and Qt calls slots in the order of connection: on a new
    // kind CollectionFilters::changed() clears the grids first, then kindChosen() resets the
    // result filter.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &CollectionFileScreen::kindChosen);
    connect(m_ui.search, &QPushButton::clicked, this, &CollectionFileScreen::search);
    connect(m_vlx, &QPushButton::clicked, this, &CollectionFileScreen::exportCollectionAsBulkChange);
    // The view counts data rows from 0, the grid's row numbers include the header: with one fixed
    // row, a click on the first data row arrives as 0 and is passed on as 1.
    connect(m_ui.list, &QTableView::clicked, this,
            [this](const QModelIndex& index) { listRowReleased(index.row() + m_ui.list->FixedRows()); });
    // clicked comes from the user's click and not from setChecked(), so listRowReleased() can
    // switch to "상세" without running optionChosen() as well.
    connect(m_ui.views[0], &QRadioButton::clicked, this, [this] { optionChosen(true); });
    connect(m_ui.views[1], &QRadioButton::clicked, this, [this] { optionChosen(false); });
    connect(m_ui.grouping, &QComboBox::currentIndexChanged, this, &CollectionFileScreen::groupingChosen);
    connect(m_resultFilter, &QComboBox::currentIndexChanged, this, &CollectionFileScreen::resultFilterChosen);
    connect(m_ui.detail, &platform::FlexGrid::rowDoubleClicked, this, &CollectionFileScreen::openApprovalPage);

    if (s.WheelHookEnabled) {
        context.wheelHook().followActivation(this);
        context.wheelHook().follow(m_ui.list);
        context.wheelHook().follow(m_ui.detail);
    }
}

CollectionFileScreen::~CollectionFileScreen() = default;

QString CollectionFileScreen::listCell(int row, int col) const
{
    return row >= 0 && row < m_ui.list->Rows() && col < m_ui.list->Cols() ? m_ui.list->TextMatrix(row, col) : QString();
}

bool CollectionFileScreen::summaryChosen() const
{
    return m_ui.views[0]->isChecked();
}

// The callback of CollectionFilters for a changed input. The kind is remembered again as the new
// base for comparison: after CMS → 가상계좌 the stored text is "가상계좌", so going back to CMS clears
// once more. The other five remembered values stay as they are.
void CollectionFileScreen::clearReportGrids()
{
    clearGrid(*m_ui.list);
    clearGrid(*m_ui.detail);
    m_ui.detailCount->clear();
    m_filters->rememberKind();
}

// Gives the result filter four entries for CMS and three for card files; for virtual accounts it
// keeps those it has. The box is blocked meanwhile, because clear() and setCurrentIndex() would
// otherwise run resultFilterChosen(), which can reload the detail.
void CollectionFileScreen::kindChosen()
{
    // The clearing of a changed kind ran first (CollectionFilters).
    const QSignalBlocker block(m_resultFilter);
    const int kind = m_kind->currentIndex();
    if (kind == 0) {
        m_resultFilter->clear();
        m_resultFilter->addItems({u"전체"_s, u"정상"_s, u"불능"_s, u"부분"_s});
    } else if (kind == 2) {
        m_resultFilter->clear();
        m_resultFilter->addItems({u"전체"_s, u"정상"_s, u"불능"_s});
    }
    m_resultFilter->setCurrentIndex(0);
    // Kept in step with the index just set. With an old value left here, picking that same entry
    // later would count as already applied and load nothing.
    m_appliedResultFilter = 0;
}

void CollectionFileScreen::search()
{
    switch (m_kind->currentIndex()) {
    case 0:
        listCmsFiles();
        break;
    case 1:
        LoadVirtualAccountDays();
        break;
    case 2:
        listCardFiles();
        break;
    default:
        return;
    }
    m_lastSearchKind = m_kind->currentIndex();
}

// An empty column set is the sign that the query has nothing to show. The grid is then cleared and
// given seven columns, and withCaptions adds the day list's captions.
void CollectionFileScreen::fillList(const channels::Listing& list, bool withCaptions)
{
    if (list.columns.isEmpty()) {
        clearGrid(*m_ui.list);
        m_ui.list->setCols(7);
        if (withCaptions)
            core::fillGrid(*m_ui.list, list.rs, virtualAccountDayColumns());
        return;
    }
    core::fillGrid(*m_ui.list, list.rs, list.columns);
    m_ui.list->setRow(1);
}

void CollectionFileScreen::listCmsFiles()
{
    const channels::Listing list = ListCmsFiles(
        m_context.db(), {m_filters->period[0]->date(), m_filters->period[1]->date()}, m_filters->scope(), m_fees);
    fillList(list, false);
    // A search with data becomes the base for later comparisons: after it, moving a date by one
    // day clears both grids. An empty result leaves the earlier base in place.
    if (!list.columns.isEmpty())
        m_filters->rememberAll();
}

void CollectionFileScreen::LoadVirtualAccountDays()
{
    // Read anew with each search and kept, so that loadSummary() uses the fee the list was made
    // with. The CMS fees in m_fees are read once, on opening.
    m_virtualFee = readVirtualAccountFee(m_context.db());
    fillList(ListVirtualAccountDays(m_context.db(), {m_filters->period[0]->date(), m_filters->period[1]->date()},
                                    m_filters->scope(), m_virtualFee),
             true);
}

void CollectionFileScreen::listCardFiles()
{
    const channels::Listing list =
        ListCardFiles(m_context.db(), {m_filters->period[0]->date(), m_filters->period[1]->date()}, m_filters->scope());
    fillList(list, false);
    if (!list.columns.isEmpty())
        m_filters->rememberAll();
}

// Takes a grid row, so 0 is the header and is ignored. Picking a row returns the lower half to
// "상세", whichever view was open, and refills the groupings from the boxes as they stand now.
void CollectionFileScreen::listRowReleased(int row)
{
    if (row < 1 || row >= m_ui.list->Rows())
        return;
    m_ui.list->setRow(row);
    m_ui.heading->setText(u"["_s + listCell(row, 1) + u"] 파일 내역"_s);
    m_filters->offerGroupings(m_ui.grouping, m_ui.views[0]);
    m_ui.views[1]->setChecked(true);
    m_ui.grouping->setEnabled(false);
    m_resultFilter->setEnabled(true);
    m_ui.tools[1]->setVisible(true);
    m_ui.tools[4]->setVisible(true);
    m_resultFilter->setVisible(m_kind->currentIndex() == 0);
    loadDetail(row);
}

void CollectionFileScreen::optionChosen(bool summary)
{
    m_ui.grouping->setEnabled(summary);
    m_resultFilter->setEnabled(!summary);
    m_ui.tools[1]->setVisible(!summary);
    m_ui.tools[4]->setVisible(!summary);
    if (summary)
        loadSummary(m_ui.list->Row());
    else
        loadDetail(m_ui.list->Row());
}

void CollectionFileScreen::groupingChosen()
{
    if (summaryChosen())
        loadSummary(m_ui.list->Row());
}

// Reloads for CMS lines alone, and not for an entry already applied. Going from 전체 to 불능 comes
// with entry 2 against an applied 0, loads the detail and then stores 2.
void CollectionFileScreen::resultFilterChosen(int entry)
{
    if (summaryChosen() || m_kind->currentIndex() != 0 || entry == m_appliedResultFilter)
        return;
    loadDetail(m_ui.list->Row());
    m_appliedResultFilter = entry;
}

void CollectionFileScreen::showDetail(const ReportDetail& detail)
{
    core::fillGrid(*m_ui.detail, detail.list.rs, detail.list.columns);
    m_detailRowCount = detail.list.count();
    m_ui.detailCount->setText(detail.list.countText());
    m_ui.detail->setRow(1);
    m_ui.heading->setText(detail.heading);
}

void CollectionFileScreen::loadDetail(int row)
{
    if (row < 1)
        return;
    core::Database& db = m_context.db();
    const ReportScope scope = m_filters->scope();
    switch (m_kind->currentIndex()) {
    case 0:
        showDetail(ListCmsDetail(db, listCell(row, kListFileColumn), scope,
                                 static_cast<CmsResultFilter>(std::max(0, m_resultFilter->currentIndex())),
                                 m_filters->chosenBranch()));
        break;
    case 1: {
        const QString day = listCell(row, kDayColumn);
        const ReportDetail detail = ListVirtualAccountDetail(db, day, scope);
        core::fillGrid(*m_ui.detail, detail.list.rs, detail.list.columns);
        // The blank row of an empty list has no day. The grid is already refilled here, but the
        // count and the heading keep what they showed.
        if (day.isEmpty())
            return;
        // The count comes from the list's own cell and not from the rows read, which is why
        // showDetail() is not used. A cell "12" gives the text "12 건 " and a row count of 12.
        const QString count = listCell(row, kDayCountColumn);
        m_ui.detailCount->setText(count + u" 건 "_s);
        m_detailRowCount = count.toInt();
        m_ui.heading->setText(detail.heading);
        break;
    }
    case 2:
        showDetail(ListCardDetail(db, listCell(row, kListFileColumn), scope,
                                  static_cast<CardResultFilter>(std::clamp(m_resultFilter->currentIndex(), 0, 2)),
                                  m_filters->chosenBranch()));
        break;
    default:
        break;
    }
}

// Takes the grouping from the box's text and not its index, because offerGroupings() lists just
// the levels still open: with a branch chosen, index 0 is "대리점" instead of "지사". Without a valid
// grouping the lower grid stays unchanged.
void CollectionFileScreen::loadSummary(int row)
{
    const std::optional<Grouping> grouping = summaryGrouping(m_ui.grouping->currentText());
    if (row < 1 || !grouping)
        return;
    core::Database& db = m_context.db();
    const ReportScope scope = m_filters->scope();
    switch (m_kind->currentIndex()) {
    case 0:
        showDetail(
            ListCmsSummary(db, listCell(row, kListFileColumn), scope, *grouping, m_fees, m_filters->chosenBranch()));
        break;
    case 1:
        showDetail(ListVirtualAccountSummary(db, listCell(row, kDayColumn), scope, *grouping, m_virtualFee));
        break;
    case 2:
        showDetail(ListCardSummary(db, listCell(row, kListFileColumn), scope, *grouping, m_filters->chosenBranch()));
        break;
    default:
        break;
    }
}

// Guards the casts to CollectionKind and the lookups in the two tables above: an index outside
// 0..2 becomes -1, on which the callers return at once.
int CollectionFileScreen::reportKind() const
{
    const int kind = m_kind->currentIndex();
    return kind >= 0 && kind <= 2 ? kind : -1;
}

void CollectionFileScreen::printList()
{
    const int kind = reportKind();
    if (kind < 0)
        return;
    handOffReport(m_context, collectionListPrint(static_cast<CollectionKind>(kind), m_context.session().CompanyName,
                                                 m_filters->period[0]->date(), m_filters->period[1]->date(),
                                                 m_filters->texts(), cellsOf(*m_ui.list)));
}

void CollectionFileScreen::printDetail()
{
    const int kind = reportKind();
    if (kind < 0)
        return;
    DetailPrintInput in;
    in.kind = static_cast<CollectionKind>(kind);
    in.summary = summaryChosen();
    in.resultFilter = m_resultFilter->currentText();
    in.grouping = m_ui.grouping->currentText();
    in.detailRowCount = m_detailRowCount;
    // The row of the upper list, not of the detail: it tells the print which list entry the lower
    // grid belongs to.
    in.currentRow = m_ui.list->Row();
    handOffReport(m_context, collectionDetailPrint(in, m_context.session().CompanyName, m_filters->texts(),
                                                   cellsOf(*m_ui.list), cellsOf(*m_ui.detail)));
}

void CollectionFileScreen::exportList()
{
    const int kind = reportKind();
    if (kind < 0)
        return;
    const QString title = QString::fromUtf16(kExportTitles[0][kind]);
    // The virtual-account and card lists have no named column set: they write every column they show.
    if (static_cast<CollectionKind>(kind) == CollectionKind::Cms)
        exporting::ExportGridToExcel(m_context, *m_ui.list, title, CmsFileColumn::kExported, false);
    else
        exporting::ExportGridToExcel(m_context, *m_ui.list, title, m_ui.list->Cols() - 1, false);
}

void CollectionFileScreen::exportDetail()
{
    const int kind = reportKind();
    if (kind < 0)
        return;
    exporting::ExportGridToExcel(m_context, *m_ui.detail, QString::fromUtf16(kExportTitles[1][kind]),
                                 m_ui.detail->Cols() - 1, true);
}

void CollectionFileScreen::chooseColumns()
{
    const int kind = reportKind();
    if (kind < 0)
        return;
    chooseDetailColumns(m_context, this, u"frmDoc41"_s, QString::fromUtf16(kColumnKinds[kind]));
}

// Writes the bulk change file for the CMS file in the list's current row. The checks end the call
// silently before anything is written: login and last search kind, a file name with a withdrawn
// amount above 0, at least one item, the user's consent, a chosen path. Items are counted before
// the question, so the user is not asked about a file without any.
void CollectionFileScreen::exportCollectionAsBulkChange()
{
    const core::SessionState& s = m_context.session();
    // The button's visibility is not the check: the handler asks the setting itself.
    if (!m_context.install().bulkChangeExportLogins.contains(s.LoginId) || m_lastSearchKind != 0)
        return;
    const int row = m_ui.list->Row();
    const QString fileName = listCell(row, kListFileColumn);
    const std::optional<qint64> withdrawn = cellNumber(listCell(row, CmsFileColumn::Withdrawn));
    if (fileName.isEmpty() || !withdrawn || *withdrawn <= 0)
        return;
    core::Database& db = m_context.db();
    if (countBulkChangeItems(db, fileName) == 0)
        return;
    if (!m_context.messages().ask(bulkChangeQuestion(fileName)))
        return;
    platform::FileDialogRequest request;
    request.folder = s.AppFolder;
    request.title = bulkChangeDialogTitle(s.LoginId, fileName);
    request.filter = QString::fromUtf16(kBulkChangeFilter);
    request.fileName = bulkChangeProposedName(s.LoginId, fileName, m_context.clock().pcNow().time());
    const QString path = m_context.fileDialogs().saveFile(request);
    if (path.isEmpty())
        return;
    // Every row is read before the file is made: recCount is the lines written.
    const QList<BulkChangeItem> items = readBulkChangeItems(db, fileName);
    if (const core::Result<void> written = writeBulkChangeFile(path, items); !written)
        m_context.messages().show(written.error());
}

void CollectionFileScreen::openApprovalPage()
{
    const core::SessionState& s = m_context.session();
    if (s.CardMerchantId.isEmpty() || m_kind->currentIndex() != 2 || summaryChosen())
        return;
    const int row = m_ui.detail->Row();
    // Row 0 is the header, and a cleared grid may be too narrow to have the approval column.
    if (row < 1 || m_ui.detail->Cols() <= kCardApprovalColumn)
        return;
    const QString approval = m_ui.detail->TextMatrix(row, kCardApprovalColumn);
    if (approval.trimmed().isEmpty())
        return;
    // The file name comes from the list's current row and the approval from the detail line, so
    // the two grids have to belong together; picking a list row reloads the detail for that
    // reason.
    const QUrl page = card::cardInfoPage(m_context.install().cardGatewaySite, s.CardMerchantId,
                                         listCell(m_ui.list->Row(), kListFileColumn), approval);
    m_context.openInDefaultProgram(page.toString(QUrl::FullyEncoded));
}

} // namespace velto::reports
