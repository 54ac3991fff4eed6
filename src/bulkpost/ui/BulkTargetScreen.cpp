/*
 * Picks members by a panel of filter boxes, lists them as targets and posts sales or collections
 * for them in one run; BulkKind decides which of the two, and with it some of the controls. A
 * search turns the boxes into a filter through panel and buildTargetFilter, and targetLoad keeps
 * that filter in m_saved. The run posts by m_saved and not by the boxes, so a search has to come
 * first and later changes to the filter boxes do not alter the set of members. The boxes form a
 * chain: a new branch refills the agencies, and a new agency refills the managers. After a posting
 * the user can be led on to the runs screen or, after sales, to the withdrawal requests.
 */
#include "bulkpost/ui/BulkTargetScreen.h"

#include "platform/StepMarker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/MemberCodes.h"
#include "shared/MemberSearch.h"
#include "shared/ServerClock.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/CodeCombo.h"
#include "shared/ui/FormHelpers.h"
#include "shared/ui/MemberListControls.h"
#include "export/ui/ExportGridToExcel.h"
#include "bulkpost/BulkCollectionRun.h"
#include "bulkpost/BulkSalesRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

namespace {

// These numbers index m_boxes and also end the object names, so kPayday gives "cbo1_7". Changing
// one renames the control.
constexpr int kBranch = 1, kAgency = 2, kManager = 3, kSettle = 4, kDivide = 5, kPayday = 7;
// The file panel's tab that leads to the withdrawal requests.
constexpr int kWithdrawalFileTab = 2;
// The boxes of client_info1 to client_info3, in that order: kInfo[0] is box 12 and belongs to
// client_info1.
constexpr int kInfo[] = {12, 13, 14};

// An entry of a text box: no data for "전체", an empty text for the entry of an empty value.
void addAll(QComboBox* box)
{
    box->addItem(QString::fromUtf16(kAllEntries));
}

// An empty value and "0" both appear under emptyText, but with an empty text as data. That data is
// valid, so textChoice returns it as a real choice and does not mistake it for the entry of all
// values.
void addValues(QComboBox* box, const core::Recordset& rs, const QString& emptyText)
{
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QString value = rs.row(i).value(0).toString();
        if (value.isEmpty() || value == u"0"_s)
            box->addItem(emptyText, QString(u""_s));
        else
            box->addItem(value, value);
    }
}

// No value means no restriction: the entry for all carries no data, and a box with nothing
// selected yields none either. An empty text is a restriction to the empty value.
std::optional<QString> textChoice(const QComboBox* box)
{
    const QVariant data = box->currentData();
    if (!data.isValid())
        return std::nullopt;
    return data.toString();
}

// The members the lists offer values of: every one but the deleted.
QString keptMembers()
{
    return u"`remove` <> "_s + shared::sqlCode(shared::MemberState::Deleted);
}

// The locale is fixed so that the grouping does not follow the system's settings: 1234567 becomes
// "1,234,567".
QString thousands(qlonglong value)
{
    return QLocale(QLocale::English).toString(value);
}

} // namespace

// buildControls comes first because filterLoad fills the boxes it creates; its connections are
// already live while filterLoad runs.
BulkTargetScreen::BulkTargetScreen(core::AppContext& context, BulkKind kind, QWidget* parent)
    : QWidget(parent), m_context(context), m_kind(kind)
{
    setObjectName(kind == BulkKind::Sales ? u"frmDoc23"_s : u"frmDoc25"_s);
    buildControls();
    filterLoad();
    const core::SessionState& s = m_context.db().session();
    // The three info boxes are captioned from entries 5 to 7 of the session's column titles.
    for (int i = 0; i < 3; ++i)
        m_infoCaptions[size_t(i)]->setText(s.MemberColumnTitles[size_t(5 + i)]);
    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_grid);
}

BulkTargetScreen::~BulkTargetScreen() = default;

void BulkTargetScreen::buildControls()
{
    const bool sales = m_kind == BulkKind::Sales;
    auto* path = new QLabel(sales ? u"▶ 회원관리 > 일괄매출"_s : u"▶ 회원관리 > 일괄수금"_s, this);
    auto* form = new QGridLayout;
    const std::pair<int, QString> labels[] = {
        {kBranch, u"지      사"_s},  {kAgency, u"대  리  점"_s},  {kManager, u"담  당  자"_s},
        {kSettle, u"수 금 방 식"_s}, {kDivide, u"매 출 구 분"_s}, {kPayday, sales ? u"매출예정일"_s : u"이체 일자"_s}};
    // Counts label and field pairs, four to a grid row. Pair 5 lands in row 5 / 4 = 1, with its
    // label in column (5 % 4) * 2 = 2 and its field in column 3.
    int cell = 0;
    const auto place = [&](QWidget* label, QWidget* field) {
        form->addWidget(label, cell / 4, (cell % 4) * 2);
        form->addWidget(field, cell / 4, (cell % 4) * 2 + 1);
        ++cell;
    };
    for (const auto& [index, text] : labels) {
        auto* box = new QComboBox(this);
        box->setObjectName(u"cbo1_"_s + QString::number(index));
        m_boxes[index] = box;
        place(new QLabel(text, this), box);
    }
    for (int i = 0; i < 3; ++i) {
        auto* box = new QComboBox(this);
        box->setObjectName(u"cbo1_"_s + QString::number(kInfo[i]));
        m_boxes[kInfo[i]] = box;
        m_infoCaptions[size_t(i)] = new QLabel(this);
        m_infoCaptions[size_t(i)]->setObjectName(u"info_"_s + QString::number(i));
        place(m_infoCaptions[size_t(i)], box);
    }
    // panel passes on this box's index and not its text, so the order of the entries carries
    // meaning: 0 is all, 1 is "월매출" and 4 is "기간매출".
    box(kDivide)->addItem(QString::fromUtf16(kAllEntries));
    for (const QString& t : {u"월매출"_s, u"수시매출"_s, u"할부매출"_s, u"기간매출"_s})
        box(kDivide)->addItem(t, t);
    m_date = new QDateEdit(this);
    m_date->setObjectName(u"DT1"_s);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_date->setCalendarPopup(true);
    place(new QLabel(sales ? u"매 출 일 자"_s : u"수 금 일 자"_s, this), m_date);
    // Ten pairs are placed by now, the last of them in row 9 / 4 = 2, so the extra controls go to
    // row 10 / 4 + 1 = 3. The check box exists for sales only, the two modes and the item box for
    // collections only; code shared by both kinds tests such pointers before use.
    if (sales) {
        m_unbilled = new QCheckBox(u"당월 미발생 매출분"_s, this);
        m_unbilled->setObjectName(u"Check1"_s);
        m_unbilled->setChecked(true);
        form->addWidget(m_unbilled, cell / 4 + 1, 0, 1, 2);
    } else {
        m_modes[0] = new QRadioButton(u"매출예정액"_s, this);
        m_modes[1] = new QRadioButton(u"미수금전액"_s, this);
        for (int i = 0; i < 2; ++i)
            m_modes[size_t(i)]->setObjectName(u"Option1_"_s + QString::number(i));
        // The whole receivable is preset and stands first on the screen although its index is 1.
        // runCollections asks only this button and takes the other mode when it is not checked.
        m_modes[1]->setChecked(true);
        m_item = new QComboBox(this);
        m_item->setObjectName(u"cbo5"_s);
        // An item name may be typed as well as picked; runCollections reads the box's text, not an
        // entry's data.
        m_item->setEditable(true);
        form->addWidget(m_modes[1], cell / 4 + 1, 0);
        form->addWidget(m_modes[0], cell / 4 + 1, 1);
        form->addWidget(new QLabel(u"품   목   명"_s, this), cell / 4 + 1, 2);
        form->addWidget(m_item, cell / 4 + 1, 3);
    }

    auto* bar = new QHBoxLayout;
    const auto command = [this, bar](const QString& text, int number) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(u"scrBTN_"_s + QString::number(number));
        shared::BoldOnHover::install(button);
        bar->addWidget(button);
        return button;
    };
    m_searchButton = command(u"조회"_s, 0);
    m_runButton = command(sales ? u"일괄매출"_s : u"일괄수금"_s, 1);
    m_closeButton = command(u"닫기"_s, 3);
    m_count = new QLabel(u"건 "_s, this);
    m_count->setObjectName(u"rtnSearch"_s);
    bar->addSpacing(12);
    bar->addWidget(m_count);
    // Sales show two totals and collections one, which is why targetLoad tests the second label
    // before it writes to it.
    for (int i = 0; i < (sales ? 2 : 1); ++i) {
        m_totals[size_t(i)] = new QLabel(this);
        m_totals[size_t(i)]->setObjectName(u"indata_"_s + QString::number(i));
        bar->addWidget(new QLabel(i == 0 ? (sales ? u"매출예정액계"_s : u"수금예정액계"_s) : u"미발생매출분"_s, this));
        bar->addWidget(m_totals[size_t(i)]);
    }
    bar->addStretch();
    m_export = new QToolButton(this);
    m_export->setObjectName(u"imgSubmnu_0"_s);
    m_export->setText(u"엑셀"_s);
    bar->addWidget(m_export);

    m_grid = new platform::FlexGrid(this);
    m_grid->setObjectName(u"MSH1"_s);
    // The grid's own sorting on a header click is switched off because sortByHeader does it and
    // keeps track of the direction.
    m_grid->setSortOnHeaderClick(false);
    m_grid->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    m_wait = shared::makeWaitPanel(this);
    // The posting panel, like the wait panel, is left out of the layout and is laid over the grid
    // by coverGrid. Only sales have it.
    if (sales) {
        m_posting = new QFrame(this);
        m_posting->setObjectName(u"span2"_s);
        m_posting->setFrameShape(QFrame::Box);
        m_posting->setAutoFillBackground(true);
        auto* posting = new QVBoxLayout(m_posting);
        auto* caption = new QLabel(u"일괄매출을 발생시키고 있습니다. 잠시만 기다려 주십시요."_s, m_posting);
        caption->setObjectName(u"Label3"_s);
        m_step = new QLabel(m_posting);
        m_step->setObjectName(u"Label5"_s);
        posting->addStretch();
        posting->addWidget(caption, 0, Qt::AlignCenter);
        posting->addWidget(m_step, 0, Qt::AlignCenter);
        posting->addStretch();
        m_posting->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(path);
    layout->addLayout(form);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);

    connect(box(kBranch), &QComboBox::currentIndexChanged, this, &BulkTargetScreen::branchChosen);
    connect(box(kAgency), &QComboBox::currentIndexChanged, this, &BulkTargetScreen::agencyChosen);
    // For collections the payday is a filter only; for sales it also moves the sale date.
    if (sales)
        connect(box(kPayday), &QComboBox::currentIndexChanged, this, &BulkTargetScreen::paydayChosen);
    connect(m_searchButton, &QPushButton::clicked, this, &BulkTargetScreen::search);
    connect(m_runButton, &QPushButton::clicked, this, &BulkTargetScreen::run);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_export, &QToolButton::clicked, this, &BulkTargetScreen::exportTargets);
    connect(m_grid, &platform::FlexGrid::headerColumnClicked, this, &BulkTargetScreen::sortByHeader);
}

// The grid is a direct child of this screen, so its geometry can be given unchanged to a panel
// with the same parent.
void BulkTargetScreen::coverGrid(QWidget* panel) const
{
    panel->setGeometry(m_grid->geometry());
    panel->raise();
}

// No layout moves the panels, so a visible one has to follow the grid here. The posting panel is
// null for collections.
void BulkTargetScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* panel : {static_cast<QWidget*>(m_wait), static_cast<QWidget*>(m_posting)}) {
        if (panel && panel->isVisible())
            coverGrid(panel);
    }
}

// A repeated click on a column flips the direction, and another column starts ascending. With
// column 3 sorted ascending, a click on 3 sorts it descending, the next one ascending again, and a
// click on 5 sorts 5 ascending.
void BulkTargetScreen::sortByHeader(int col)
{
    const bool ascending = !(col == m_sortCol && m_sortAscending);
    m_grid->setCol(col);
    m_grid->Sort(col, ascending);
    m_sortCol = col;
    m_sortAscending = ascending;
}

// Fills the boxes from the database and sets the starting choices. The payday comes last because
// choosing it can change the date, which must be set by then.
void BulkTargetScreen::filterLoad()
{
    core::Database& db = m_context.db();
    const core::SessionState& s = db.session();
    const QString client = s.clientDatabase();
    const bool sales = m_kind == BulkKind::Sales;
    (void)shared::FillClientCodeCombo(db, box(kSettle), u"settleacnt"_s, true);
    // Sales start on the first entry after entry 0 if there is one; collections start on entry 0,
    // which panel treats as no restriction.
    box(kSettle)->setCurrentIndex(sales && box(kSettle)->count() > 1 ? 1 : 0);

    // The day comes from the server and not from the PC's clock. Its text begins with a two-digit
    // year, so "24-05-17" is completed to "2024-05-17" before it is parsed.
    const QDate today = QDate::fromString(u"20"_s + shared::ServerNow(db).left(8), u"yyyy-MM-dd"_s);
    // Days before the first of the server's current month cannot be chosen.
    m_date->setMinimumDate(QDate(today.year(), today.month(), 1));
    m_date->setDate(today);
    core::fillGrid(*m_grid, core::Recordset(), {});

    QComboBox* branches = box(kBranch);
    branches->clear();
    // Entry 0 stands for all branches and entry 1 for the head office, whose key is 0. The other
    // methods tell "all" by the index, so the -1 never reaches a query.
    branches->addItem(QString::fromUtf16(kAllEntries), qlonglong(-1));
    branches->addItem(u"본사"_s, qlonglong(0));
    branches->setCurrentIndex(0);
    // Called directly because setting an index that is already current sends no signal.
    branchChosen();
    branches->setEnabled(true);
    core::Recordset rs;
    db.OpenRecordset(u"SELECT company, brinx FROM dornsystem.company_branch WHERE perinx = ?"_s, {s.CompanyIndex}, rs);
    for (int i = 0; i < rs.RecordCount(); ++i)
        branches->addItem(rs.row(i).value(0).toString(), rs.row(i).value(1).toLongLong());
    // A session bound to a branch gets its own branch selected and the box locked; the selection
    // fires branchChosen, which narrows the agencies to that branch.
    if (s.BranchIndex > 0) {
        const int at = branches->findData(qlonglong(s.BranchIndex));
        if (at >= 0)
            branches->setCurrentIndex(at);
        branches->setEnabled(false);
    }

    QComboBox* paydays = box(kPayday);
    // The first entry added to an empty box becomes current and would fire paydayChosen during the
    // fill.
    paydays->blockSignals(true);
    paydays->clear();
    db.OpenRecordset(u"SELECT DISTINCT payday FROM "_s + client + u".member_user WHERE "_s + keptMembers()
                         + u" ORDER BY payday"_s,
                     {}, rs);
    // For sales the empty payday is shown as "15". Its data stays empty, so the filter still looks
    // for members without a payday, while the shown text serves as the day of the sale date.
    addValues(paydays, rs, sales ? u"15"_s : u"없음"_s);
    addAll(paydays);
    paydays->blockSignals(false);

    for (int i = 0; i < 3; ++i) {
        QComboBox* info = box(kInfo[i]);
        info->clear();
        addAll(info);
        const QString column = u"client_info"_s + QString::number(i + 1);
        db.OpenRecordset(u"SELECT DISTINCT "_s + column + u" FROM "_s + client + u".member_user WHERE "_s
                             + keptMembers() + u" ORDER BY "_s + column,
                         {}, rs);
        addValues(info, rs, u"없음"_s);
        if (sales)
            shared::FitDropDownToValues(info);
    }
    if (m_item) {
        m_item->clear();
        // A blank entry leads the list; the first item name, if there is one, is preset below.
        m_item->addItem(QString());
        db.OpenRecordset(u"SELECT DISTINCT item_name FROM "_s + client + u".pay_pross ORDER BY item_name"_s, {}, rs);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            if (!rs.row(i).value(0).toString().isEmpty())
                m_item->addItem(rs.row(i).value(0).toString());
        }
        m_item->setCurrentIndex(m_item->count() > 1 ? 1 : 0);
    }
    for (const int index : {kManager, kDivide, kInfo[0], kInfo[1], kInfo[2]})
        box(index)->setCurrentIndex(0);
    // The fill left entry 0 current, so choosing 0 again would send no signal. The detour over -1,
    // which paydayChosen ignores, makes the final choice count as a change and set the sale date.
    // Sales start on the first payday, collections on the last entry, which is all.
    paydays->setCurrentIndex(-1);
    paydays->setCurrentIndex(sales ? 0 : paydays->count() - 1);
}

// Refills the agencies for the chosen branch. Signals are blocked throughout, so the managers are
// read once at the end and not at each change of the index.
void BulkTargetScreen::branchChosen()
{
    core::Database& db = m_context.db();
    const core::SessionState& s = db.session();
    QComboBox* agencies = box(kAgency);
    agencies->blockSignals(true);
    agencies->clear();
    agencies->addItem(QString::fromUtf16(kAllEntries), qlonglong(-1));
    agencies->addItem(u"지사"_s, qlonglong(0));
    QString sql = u"SELECT company, aginx FROM dornsystem.company_agency WHERE rootinx = ?"_s;
    core::SqlValues values{s.CompanyIndex};
    const qlonglong branch = box(kBranch)->currentData().toLongLong();
    // Without a chosen branch the agencies of the whole company are offered. The head office is a
    // real choice here and is queried as branch 0.
    if (box(kBranch)->currentIndex() > 0) {
        sql += u" AND rootbrinx = ?"_s;
        values << branch;
    }
    core::Recordset rs;
    db.OpenRecordset(sql, values, rs);
    for (int i = 0; i < rs.RecordCount(); ++i)
        agencies->addItem(rs.row(i).value(0).toString(), rs.row(i).value(1).toLongLong());
    agencies->setEnabled(true);
    // Clears the selection that the fill made, so that the later test for a negative index tells
    // whether the session's own agency was selected.
    agencies->setCurrentIndex(-1);
    if (s.AgencyIndex > 0) {
        const int at = agencies->findData(qlonglong(s.AgencyIndex));
        if (at >= 0)
            agencies->setCurrentIndex(at);
        agencies->setEnabled(false);
    }
    if (agencies->currentIndex() < 0)
        agencies->setCurrentIndex(0);
    agencies->blockSignals(false);
    // The blocked signals did not reach this slot, so it is called by hand.
    agencyChosen();
}

// Offers the managers found among the members of the chosen branch and agency. The conditions add
// up, and either one is left out while its box stands on entry 0.
void BulkTargetScreen::agencyChosen()
{
    core::Database& db = m_context.db();
    QString sql = u"SELECT DISTINCT client_manager FROM "_s + db.session().clientDatabase() + u".member_user WHERE "_s
                  + keptMembers();
    core::SqlValues values;
    if (box(kBranch)->currentIndex() > 0) {
        sql += u" AND branch_inx = ?"_s;
        values << box(kBranch)->currentData();
    }
    if (box(kAgency)->currentIndex() > 0) {
        sql += u" AND agency_inx = ?"_s;
        values << box(kAgency)->currentData();
    }
    core::Recordset rs;
    db.OpenRecordset(sql + u" ORDER BY client_manager"_s, values, rs);
    QComboBox* managers = box(kManager);
    managers->clear();
    addAll(managers);
    addValues(managers, rs, u"없음"_s);
    managers->setCurrentIndex(0);
}

// Moves the sale date to the chosen payday. An index below 0 occurs while filterLoad resets the
// box and is passed over.
void BulkTargetScreen::paydayChosen()
{
    const QString text = box(kPayday)->currentText();
    if (box(kPayday)->currentIndex() < 0)
        return;
    if (text == QStringView(kAllEntries)) {
        // With all paydays chosen there is no single day to go by, so the date returns to the
        // server's today.
        m_date->setDate(QDate::fromString(u"20"_s + shared::ServerNow(m_context.db()).left(8), u"yyyy-MM-dd"_s));
        return;
    }
    // The empty payday's placeholder names a day too.
    m_date->setDate(paydayDate(m_date->date(), text));
}

// Collects the boxes into the input of buildTargetFilter. Branch, agency and settlement method are
// filled in only for an index above 0; otherwise the field keeps the default of TargetPanel. The
// unbilled restriction is false for collections, which have no such check box.
TargetPanel BulkTargetScreen::panel() const
{
    TargetPanel p;
    p.kind = m_kind;
    if (box(kBranch)->currentIndex() > 0)
        p.branch = box(kBranch)->currentData().toLongLong();
    if (box(kAgency)->currentIndex() > 0)
        p.agency = box(kAgency)->currentData().toLongLong();
    p.manager = textChoice(box(kManager));
    if (box(kSettle)->currentIndex() > 0)
        p.settle = box(kSettle)->currentData().toString();
    p.divide = box(kDivide)->currentIndex();
    p.payday = textChoice(box(kPayday));
    for (int i = 0; i < 3; ++i)
        p.info[size_t(i)] = textChoice(box(kInfo[i]));
    p.unbilledOnly = m_unbilled && m_unbilled->isChecked();
    return p;
}

void BulkTargetScreen::search()
{
    // Called before the targets are read, so that whatever it changes already counts in this
    // search.
    expirePeriodsAndCertificates(m_context.db());
    shared::runWithWaitPanel(m_wait, m_grid, {m_searchButton}, [this] { targetLoad(); });
}

// Reads the boxes afresh, so a call after a posting also takes up changes made to them since the
// last search.
void BulkTargetScreen::targetLoad()
{
    core::Database& db = m_context.db();
    const core::SessionState& s = db.session();
    // Kept for the run: the totals, the rows and the later posting all go by this one filter.
    m_saved = buildTargetFilter(s, panel());
    const TargetTotals totals = readTargetTotals(db, m_saved);
    QList<int> indexes;
    // The column list counts from 1, the indexes for memberListColumns from 0, so column 1 becomes
    // index 0.
    for (const int n : targetColumnList(m_kind))
        indexes << n - 1;
    const QList<core::GridColumn> columns = shared::memberListColumns(s, indexes);
    core::Recordset rs;
    // With a count of 0 the rows are not queried; the empty recordset then leaves a grid with
    // headings only.
    if (totals.count > 0)
        loadTargets(db, m_saved, m_kind, rs);
    core::fillGrid(*m_grid, rs, columns);
    // The number of fixed columns has to stay below the number of columns. With 12 columns, a
    // setting of 3 is used as it is, while 12 falls back to 0.
    m_grid->setFixedCols(s.FixedGridColumns < m_grid->Cols() ? s.FixedGridColumns : 0);
    m_count->setText(QString::number(totals.count) + u" 건"_s);
    if (totals.count == 0)
        return;
    m_totals[0]->setText(thousands(totals.scheduled));
    if (m_totals[1])
        m_totals[1]->setText(thousands(totals.unbilled));
}

// The marker is held until the chosen run has returned, its questions and the change of screen
// included.
void BulkTargetScreen::run()
{
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    if (m_kind == BulkKind::Sales)
        runSales();
    else
        runCollections();
}

void BulkTargetScreen::runSales()
{
    const platform::MessageBox messages = m_context.messages();
    // A grid with only its heading, or with an empty first cell in row 1, counts as having no
    // targets.
    if (m_grid->Rows() < 2 || m_grid->TextMatrix(1, 0).isEmpty()) {
        messages.show(QString::fromUtf16(kNoSalesTargets));
        return;
    }
    // Date and payday are taken from the screen now, while the members come from the last search.
    // The payday is the shown text, so it can be the placeholder or the entry for all.
    const BulkSalesChoice choice{m_date->date(), box(kPayday)->currentText()};
    if (!messages.ask(shortDate(choice.saleDate) + u"일자로 이체예정일 "_s + choice.payday
                      + u"일인 데이터의 일괄매출을 발생 하시겠습니까?"_s))
        return;
    m_runButton->setEnabled(false);
    coverGrid(m_posting);
    m_posting->show();
    BulkSalesHooks hooks;
    // BulkSalesRun returns only when it is finished; this hook puts each step on the panel and
    // yields in between.
    hooks.status = [this](const QString& step) {
        m_step->setText(step);
        const platform::UiYield yield({m_runButton});
        yield();
    };
    const BulkSalesResult result = BulkSalesRun(m_context.db(), m_saved, choice, hooks);
    m_posting->hide();
    if (result.outcome != BulkSalesOutcome::Posted)
        return; // the run button stays disabled until the screen opens again
    m_runButton->setEnabled(true);
    // The result decides where a yes leads: to the withdrawal requests or to the runs screen. It
    // has to be known before the question, whose wording depends on it. A no stays here and reads
    // the targets again.
    const bool toFiles = leadsToWithdrawalFiles(m_context.db().session(), result);
    if (!messages.ask(bulkSalesDoneQuestion(choice.saleDate, result, toFiles))) {
        targetLoad();
        return;
    }
    if (!m_opener)
        return;
    if (toFiles) {
        // The opener returns a general screen, so the cast finds out whether it has the role
        // needed here; if not, the method ends.
        auto* files = dynamic_cast<core::WithdrawalFilesRole*>(
            m_opener->showInFileTab(core::ScreenId::WithdrawalRequests, kWithdrawalFileTab));
        if (!files)
            return;
        if (!files->requestOffered()) {
            messages.show(u"출금신청대상이 없습니다."_s);
            return;
        }
        // On this way the screen stays open behind the withdrawal requests; only the way to the
        // runs screen closes it.
        files->openTargetsAfterBulkSales();
        return;
    }
    // The list is reloaded explicitly so that the new run appears even if the runs screen was
    // already open.
    if (auto* runs = dynamic_cast<core::BulkCollectionRunsRole*>(m_opener->show(core::ScreenId::BulkSales)))
        runs->reloadList();
    close();
}

void BulkTargetScreen::runCollections()
{
    const platform::MessageBox messages = m_context.messages();
    if (m_grid->Rows() < 2 || m_grid->TextMatrix(1, 0).isEmpty()) {
        messages.show(QString::fromUtf16(kNoCollectionTargets));
        return;
    }
    // The mode, date and item name are taken from the screen at this point; the members come from
    // the filter of the last search.
    const BulkCollectionChoice choice{
        m_date->date(), m_modes[1]->isChecked() ? CollectionMode::WholeReceivable : CollectionMode::Scheduled,
        m_item->currentText()};
    // An empty text means that the choice is acceptable. Anything else is shown as the reason, and
    // nothing is posted.
    if (const QString refusal = bulkCollectionRefusal(choice); !refusal.isEmpty()) {
        messages.show(refusal);
        return;
    }
    if (!messages.ask(bulkCollectionQuestion(choice.date)))
        return;
    const BulkCollectionResult result = BulkCollectionRun(m_context.db(), m_saved, choice);
    if (result.outcome != BulkCollectionOutcome::Posted)
        return;
    if (!messages.ask(bulkCollectionDoneQuestion(choice.date, result)))
        return;
    // Without an opener the runs screen is skipped, but this screen still closes, unlike after a
    // sales run.
    if (m_opener) {
        if (auto* runs = dynamic_cast<core::BulkCollectionRunsRole*>(m_opener->show(core::ScreenId::BulkCollection)))
            runs->reloadList();
    }
    close();
}

// Works on the grid as targetLoad last filled it, so changes made to the boxes since then do not
// affect the export.
void BulkTargetScreen::exportTargets()
{
    exporting::ExportGridToExcel(m_context, *m_grid, u"일괄매출생성"_s, m_grid->Cols() - 1, false);
}

} // namespace velto::bulkpost
