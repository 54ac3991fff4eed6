/*
 * Searches the members due a tax invoice and lays them out as upload rows for the chosen issuing
 * service, ready to be saved as a workbook. Under the two ledger bases a search fills a summary
 * grid, and clicking one of its rows loads the details through loadIssuePaid; under the planned
 * basis the search fills the upload grid directly through loadIssuePlanned. Each load takes a
 * fresh EtaxFilters from the widgets and needs a supplier from supplierFor before it builds its
 * statement. Changing the basis or the service clears both grids, and so does moving an
 * organisation list away from the value last searched.
 */
#include "documents/ui/EtaxExcelScreen.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/CodeLists.h"
#include "shared/ui/CodeCombo.h"
#include "shared/ui/OrgFilters.h"
#include "export/MemberColumns.h"
#include "documents/ui/EtaxWorkbookExport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

QString usageNotes()
{
    const QStringList lines{
        u"※ 사용방법 안내"_s,
        u"1. 엑셀을 이용하여 TrusBill Agent 프로그램으로 전자세금계산서를 발행하는 기능입니다."_s,
        u"2. VeltoBill 프로그램을 통해 고객들의 세금계산서를 발행하신 후 아래의 내역에서 조회하여 엑셀변환하시면 됩니다."_s,
        u"3. TrusBill을 사용하기 위해서는 TrusBill서비스에 가입해야 합니다. (회원가입버튼 클릭시 TrusBill 사이트 접속)"_s,
    };
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

// Without keys an item's data is its own index, so the second text carries 1. When keys are given
// there must be at least as many as texts, because keys[i] is read for each text.
QComboBox* combo(QWidget* parent, const QString& name, const QStringList& texts = {}, const QList<int>& keys = {})
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (int i = 0; i < texts.size(); ++i)
        c->addItem(texts[i], keys.isEmpty() ? i : keys[i]);
    return c;
}

QLabel* label(QWidget* parent, const QString& text, const QString& name = {})
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A grid filled from a statement with the columns' titles, widths and alignments.
int fillFrom(core::Database& db, platform::FlexGrid& grid, const EtaxStatement& st,
             const QList<core::GridColumn>& columns)
{
    core::releaseRows(grid);
    core::Recordset rs;
    db.OpenRecordset(st.sql, st.values, rs);
    core::fillGrid(grid, rs, columns);
    grid.setRow(1);
    // This is the recordset's count, so header rows are not part of the number shown to the
    // operator.
    return rs.RecordCount();
}

} // namespace

EtaxExcelScreen::EtaxExcelScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"frmDoc59"_s);
    setWindowTitle(u"전자세금계산서 발행대상 엑셀변환"_s);
    auto* root = new QVBoxLayout(this);
    root->addWidget(label(this, u"▶ 부가서비스 > 전자세금계산서 발행대상 엑셀변환"_s, u"Label1"_s));

    m_filterPanel = new QWidget(this);
    m_filterPanel->setObjectName(u"rePan"_s);
    m_filterPanel->setToolTip(u"전자세금계산서 발행대상 엑셀변환"_s);
    auto* filters = new QGridLayout(m_filterPanel);
    // filters() casts the current index straight to EtaxBasis, so these texts must stay in the
    // order of the enum. The service list below depends on EtaxService in the same way.
    m_basis = combo(m_filterPanel, u"Combo1"_s, {u"매출(원장) 기준"_s, u"수금(원장) 기준"_s, u"매출예정액 기준"_s});
    // The position matters here too: index 0 is read as a receipt, and index 1 is what the
    // constructor and the planned basis select.
    m_receiptKind = combo(m_filterPanel, u"Combo4"_s, {u"영수"_s, u"청구"_s});
    m_service = combo(m_filterPanel, u"Combo2"_s, {u"국세청_홈택스"_s, u"가비아_하이웍스빌"_s, u"금결원_TrusBill"_s});
    m_settleMethod = combo(m_filterPanel, u"Combo3"_s);
    m_memberState = combo(m_filterPanel, u"Combo5"_s);
    // The null string is the data of the "all" entry; filters() passes it on as the member state
    // unchanged.
    m_memberState->addItem(u"전체"_s, QString());
    m_memberState->addItem(u"정상"_s, shared::MemberState::Normal);
    m_memberState->addItem(u"보류"_s, shared::MemberState::OnHold);
    m_memberState->addItem(u"해지"_s, shared::MemberState::Cancelled);
    // Dates 0 and 1 bound the search period, and date 2 is the issue date written on the invoices.
    for (int i = 0; i < 3; ++i) {
        m_dates[i] = new QDateEdit(m_filterPanel);
        m_dates[i]->setObjectName(u"DT1_"_s + QString::number(i));
        m_dates[i]->setCalendarPopup(true);
        m_dates[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
    }
    // The boxes are numbered from 1: branch, agency, manager. Slot 0 gets no widget here, so loops
    // over the array have to start at 1.
    for (int i = 1; i <= 3; ++i)
        m_orgBoxes[i] = combo(m_filterPanel, u"cbo1_"_s + QString::number(i));
    m_periodCaption = label(m_filterPanel, u"조 회 기 간"_s, u"Label4_2"_s);
    m_tilde = label(m_filterPanel, u"∼"_s);
    m_search = new QPushButton(u"검색"_s, m_filterPanel);
    m_search->setObjectName(u"scrBTN_0"_s);

    filters->addWidget(label(m_filterPanel, u"발행 기준 / 발행 구분"_s), 0, 0);
    filters->addWidget(m_basis, 0, 1);
    filters->addWidget(m_receiptKind, 0, 2);
    filters->addWidget(label(m_filterPanel, u"발 행 기 관"_s), 0, 3);
    filters->addWidget(m_service, 0, 4, 1, 2);
    filters->addWidget(m_periodCaption, 1, 0);
    filters->addWidget(m_dates[0], 1, 1);
    filters->addWidget(m_tilde, 1, 2);
    filters->addWidget(m_dates[1], 1, 3);
    filters->addWidget(m_memberState, 1, 4);
    filters->addWidget(label(m_filterPanel, u"작 성 일 자"_s), 2, 0);
    filters->addWidget(m_dates[2], 2, 1);
    filters->addWidget(label(m_filterPanel, u"수 금 방 식"_s), 2, 3);
    filters->addWidget(m_settleMethod, 2, 4);
    filters->addWidget(label(m_filterPanel, u"지       사"_s), 3, 0);
    filters->addWidget(m_orgBoxes[1], 3, 1);
    filters->addWidget(label(m_filterPanel, u"대  리  점"_s), 3, 2);
    filters->addWidget(m_orgBoxes[2], 3, 3);
    filters->addWidget(label(m_filterPanel, u"담  당  자"_s), 3, 4);
    filters->addWidget(m_orgBoxes[3], 3, 5);
    filters->addWidget(m_search, 0, 6, 4, 1);
    m_notes = new QPlainTextEdit(m_filterPanel);
    m_notes->setObjectName(u"Text3"_s);
    m_notes->setReadOnly(true);
    // The notes go under the filters, across their width: beside them the
    // screen would be wider than a 1024-pixel display leaves it.
    m_notes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Room for five text lines plus 8 pixels: a line spacing of 16 gives a height of 88.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 5 + 8);
    filters->addWidget(m_notes, 4, 0, 1, 7);
    root->addWidget(m_filterPanel);

    m_summaryPanel = new QWidget(this);
    m_summaryPanel->setObjectName(u"Shape1_0"_s);
    auto* summary = new QVBoxLayout(m_summaryPanel);
    summary->setContentsMargins(0, 0, 0, 0);
    m_summaryCount = label(this, u"건"_s, u"rtnSearch"_s);
    m_summaryList = new platform::FlexGrid(m_summaryPanel);
    m_summaryList->setObjectName(u"MSH1"_s);
    m_summaryList->setSortOnHeaderClick(false);
    summary->addWidget(m_summaryList);
    root->addWidget(m_summaryCount);
    root->addWidget(m_summaryPanel, 1);

    auto* detailBar = new QHBoxLayout;
    m_detailHeading = label(this, u"상세 내역"_s, u"Label8"_s);
    m_detailNote = label(this, {}, u"Label3"_s);
    m_detailCount = label(this, u"건"_s, u"rtnSearch2"_s);
    m_export = new QToolButton(this);
    m_export->setObjectName(u"imgSubmnu_2"_s);
    m_export->setText(u"엑셀변환"_s);
    detailBar->addWidget(m_detailHeading);
    detailBar->addWidget(m_detailNote, 1);
    detailBar->addWidget(m_detailCount);
    detailBar->addWidget(m_export);
    root->addLayout(detailBar);
    m_uploadRows = new platform::FlexGrid(this);
    m_uploadRows->setObjectName(u"MSH2"_s);
    root->addWidget(m_uploadRows, 2);

    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_summaryList);
    m_context.wheelHook().follow(m_uploadRows);

    // Connected before the opening values are set, because the index changes at the end of the
    // constructor rely on these handlers to bring the screen into its first state.
    connect(m_basis, &QComboBox::currentIndexChanged, this, &EtaxExcelScreen::basisChanged);
    connect(m_service, &QComboBox::currentIndexChanged, this, &EtaxExcelScreen::clearIssueGrids);
    connect(m_search, &QPushButton::clicked, this, &EtaxExcelScreen::search);
    connect(m_export, &QToolButton::clicked, this, &EtaxExcelScreen::exportClicked);
    connect(m_summaryList, &QTableView::clicked, this, [this](const QModelIndex&) { summaryRowPicked(); });

    // Opening.
    const QDate today = m_context.clock().pcNow().date();
    // The period opens as the current month so far: on the 15th it runs from the 1st to the 15th,
    // with the 15th as issue date. The day comes from the PC clock.
    m_dates[0]->setDate(QDate(today.year(), today.month(), 1));
    m_dates[1]->setDate(today);
    m_dates[2]->setDate(today);
    // Read once here and copied into each EtaxFilters. An empty code brings up a message, but the
    // screen still opens.
    m_taxCode = readTaxInvoiceCode(m_db);
    if (m_taxCode.isEmpty())
        m_context.messages().show(u"영수처리방식에 \"세금계산서\" 이 없습니다."_s);
    (void)shared::FillClientCodeCombo(m_db, m_settleMethod, u"settleacnt"_s, true);

    m_cascade = std::make_unique<shared::OrgFilterCascade>(m_context);
    m_cascade->follow({m_orgBoxes[1], m_orgBoxes[2], m_orgBoxes[3]}, this);
    // After the cascade has refilled the lists under the changed one.
    for (int i = 1; i <= 3; ++i)
        connect(m_orgBoxes[i], &QComboBox::currentIndexChanged, this, [this, i](int) { orgChanged(i); });
    // Runs after both sets of handlers are attached. orgChanged clears nothing during this first
    // fill, because no box has a "Tag" yet.
    m_cascade->fillBranches();

    // A combo box already stands at 0 once its first item is added, and setting 0 again would emit
    // no signal. The detour through -1 makes the change real, so basisChanged and clearIssueGrids
    // run.
    m_basis->setCurrentIndex(-1);
    m_basis->setCurrentIndex(0);
    m_service->setCurrentIndex(-1);
    m_service->setCurrentIndex(0);
    m_receiptKind->setCurrentIndex(1);
    m_notes->setPlainText(usageNotes());
}

EtaxExcelScreen::~EtaxExcelScreen() = default;

QList<QWidget*> EtaxExcelScreen::commands() const
{
    return {m_search, m_export, m_basis, m_service, m_summaryList};
}

EtaxFilters EtaxExcelScreen::filters() const
{
    EtaxFilters f;
    // A combo box without a selection reports -1, which is no valid enum value; the clamp turns it
    // into the first entry.
    f.basis = static_cast<EtaxBasis>(std::max(0, m_basis->currentIndex()));
    f.service = static_cast<EtaxService>(std::max(0, m_service->currentIndex()));
    f.receipt = m_receiptKind->currentIndex() == 0;
    f.issueDate = m_dates[2]->date();
    f.from = m_dates[0]->date();
    f.to = m_dates[1]->date();
    // Index 0 and the unselected -1 both leave the filter at its default, so the item data is
    // converted only for a real choice. The organisation lists below follow the same rule.
    if (m_settleMethod->currentIndex() > 0)
        f.settleCode = m_settleMethod->currentData().toInt();
    // Read under every basis, including those for which basisChanged hides this list.
    f.memberState = m_memberState->currentData().toString();
    if (m_orgBoxes[1]->currentIndex() > 0)
        f.org.branch = m_orgBoxes[1]->currentData().toInt();
    if (m_orgBoxes[2]->currentIndex() > 0)
        f.org.agency = m_orgBoxes[2]->currentData().toInt();
    if (m_orgBoxes[3]->currentIndex() > 0) {
        // Managers are matched by the displayed name, not by item data as branch and agency are.
        // The entry 없음 is a caption rather than a name, so it is replaced by a null string.
        const QString manager = m_orgBoxes[3]->currentText();
        f.org.manager = manager == u"없음"_s ? QString() : manager;
    }
    f.taxCode = m_taxCode;
    return f;
}

// Drops results that no longer fit the filters. Each grid keeps two rows, and the counts fall back
// to the bare unit, which differs from the "0 건" of a search that found nothing.
void EtaxExcelScreen::clearIssueGrids()
{
    for (platform::FlexGrid* grid : {m_summaryList, m_uploadRows}) {
        grid->Clear();
        grid->setRows(2);
    }
    m_summaryCount->setText(u"건"_s);
    m_detailCount->setText(u"건"_s);
}

void EtaxExcelScreen::basisChanged()
{
    clearIssueGrids();
    const bool planned = m_basis->currentIndex() == static_cast<int>(EtaxBasis::Planned);
    // The planned basis has no posting period and no summary step, so their widgets are hidden;
    // the member state list takes part only there.
    for (QWidget* w : QList<QWidget*>{m_summaryPanel, m_summaryCount, m_detailHeading, m_detailNote, m_detailCount,
                                      m_dates[0], m_dates[1], m_tilde})
        w->setVisible(!planned);
    m_memberState->setVisible(planned);
    if (planned) {
        m_receiptKind->setCurrentIndex(1);
        m_periodCaption->setText(u"발 행 대 상"_s);
        // Index 1 is 정상, so each switch to the planned basis starts from normal members, whatever
        // was chosen before.
        m_memberState->setCurrentIndex(1);
    } else {
        m_periodCaption->setText(u"조 회 기 간"_s);
    }
}

// Compares the box with the text remembered at the last search that found postings. If that was
// branch A, picking B clears the grids, while a refill that ends on A again keeps them. An empty
// "Tag" means there is nothing to compare with.
void EtaxExcelScreen::orgChanged(int list)
{
    QComboBox* c = m_orgBoxes[list];
    const QString last = c->property("Tag").toString().trimmed();
    if (!last.isEmpty() && last != c->currentText().trimmed())
        clearIssueGrids();
}

void EtaxExcelScreen::search()
{
    listIssueRows();
    // Removes the details of the previous summary row. Going down to one row first discards the
    // old data rows; setting 2 alone would keep the first of them. The planned basis is left out
    // because listIssueRows has just filled this very grid.
    if (m_basis->currentIndex() != static_cast<int>(EtaxBasis::Planned)) {
        m_uploadRows->setRows(1);
        m_uploadRows->setRows(2);
    }
}

void EtaxExcelScreen::listIssueRows()
{
    const EtaxFilters f = filters();
    if (f.basis == EtaxBasis::Planned) {
        loadIssuePlanned();
        return;
    }
    const core::SessionState& s = m_db.session();
    const EtaxStatement count = etaxPostingCountStatement(s, f);
    // The cheaper question comes first: with no postings the summary statement is not run, and the
    // grid is reset to one header row and one blank row.
    if (m_db.QueryValue(count.sql, count.values).toLongLong() == 0) {
        m_summaryList->Clear();
        m_summaryList->setCols(9);
        m_summaryList->setRows(2);
        m_summaryList->setFixedRows(1);
        m_summaryCount->setText(u"0 건"_s);
        return;
    }
    const EtaxStatement st = etaxSummaryStatement(s, f, shared::settleMethodCaseSql(m_db, u"pay_pross.settle_code"_s));
    const int rows = fillFrom(m_db, *m_summaryList, st, etaxSummaryColumns());
    m_summaryCount->setText(QString::number(rows) + u" 건"_s);
    // Remembers the texts this result was made with, for orgChanged. The planned basis and an
    // empty result return earlier and leave the old values in place.
    for (int i = 1; i <= 3; ++i)
        m_orgBoxes[i]->setProperty("Tag", m_orgBoxes[i]->currentText());
}

void EtaxExcelScreen::summaryRowPicked()
{
    const int row = m_summaryList->Row();
    // Row 0 is the header, and a cleared grid still has a blank row that can be clicked; neither
    // has a day in its first column.
    if (row >= 1 && !m_summaryList->TextMatrix(row, 0).isEmpty())
        loadIssuePaid(row);
}

// Both ways of returning nothing have already shown their message, so callers simply stop.
// TrusBill is turned down before the supplier is looked up.
std::optional<EtaxSupplier> EtaxExcelScreen::supplierFor(const EtaxFilters& f)
{
    if (f.service == EtaxService::TrusBill) {
        m_context.messages().show(trusBillNotReadyText());
        return std::nullopt;
    }
    std::optional<EtaxSupplier> supplier = lookupSupplier(m_db);
    if (!supplier)
        m_context.messages().show(supplierMissingText());
    return supplier;
}

void EtaxExcelScreen::loadIssuePaid(int row)
{
    // Repeats the row test for calls from elsewhere and adds the bounds. The column check comes
    // before the cells are read, since the last column is used below.
    if (row < 1 || m_summaryList->Cols() < 3 || row >= m_summaryList->Rows()
        || m_summaryList->TextMatrix(row, 0).isEmpty())
        return;
    const EtaxFilters f = filters();
    const std::optional<EtaxSupplier> supplier = supplierFor(f);
    if (!supplier)
        return;
    // Column 0 holds the day. The last column, found by count rather than by a fixed index,
    // supplies the second value that narrows the statement to the clicked row.
    const QString day = m_summaryList->TextMatrix(row, 0);
    const EtaxStatement st = issuePaidStatement(m_db.session(), f, *supplier, day,
                                                m_summaryList->TextMatrix(row, m_summaryList->Cols() - 1));
    m_detailHeading->setText(paidHeading(day, f.basis));
    m_detailNote->setText(paidNote(f));
    m_notes->setPlainText(st.sql);
    // The upload columns depend on the service, which is why choosing another service empties this
    // grid instead of leaving rows in the former layout.
    const int rows = fillFrom(m_db, *m_uploadRows, st, etaxUploadColumns(f.service));
    m_detailCount->setText(QString::number(rows) + u" 건 "_s);
}

// Takes no row, because there is no summary to pick from: the filters and the supplier alone
// determine the rows.
void EtaxExcelScreen::loadIssuePlanned()
{
    const EtaxFilters f = filters();
    const std::optional<EtaxSupplier> supplier = supplierFor(f);
    if (!supplier)
        return;
    const EtaxStatement st = issuePlannedStatement(m_db.session(), f, *supplier, m_db.session().MemberColumnSql[64]);
    m_detailHeading->setText(u"매출예정액 기준 상세내역"_s);
    m_detailNote->clear();
    m_notes->setPlainText(st.sql);
    const int rows = fillFrom(m_db, *m_uploadRows, st, etaxUploadColumns(f.service));
    m_summaryCount->setText(QString::number(rows) + u" 건 "_s);
}

void EtaxExcelScreen::exportClicked()
{
    // The title follows the displayed service name, for example 국세청_홈택스_전자세금계산서. The rows exported
    // are those now in the upload grid; no query runs here.
    const QString title = m_service->currentText() + u"_전자세금계산서"_s;
    // A false result covers an interrupted export as well as a failed one, so a single message
    // speaks of both.
    if (!exportIssueXls(m_context, *m_uploadRows, title, commands()))
        m_context.messages().show(u"Excel파일 생성이 중단 또는 실패했습니다. 다시 시도해주십시오."_s,
                                  platform::Buttons::Ok, platform::MessageBox::programTitle());
}

} // namespace velto::documents
