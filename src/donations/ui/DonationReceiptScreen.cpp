/*
 * Runs the donation receipt screen, where one grid lists the receipt runs and a second lists the
 * donors of the run selected in the first. The constructor builds the controls, then loads the
 * opening values; no run is listed until the user asks or an issue calls for it. Listing the runs
 * selects a row and goes on to list its donors. That selected row is the state the actions share:
 * print, delete, SMS and the year-end hand-over read their run from it through currentRunCell. The
 * chosen view and the last search decide what the donors' grid shows.
 */
#include "donations/ui/DonationReceiptScreen.h"

#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/StepMarker.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/FormHelpers.h"
#include "shared/ScriptCalls.h"
#include "shared/WorkTables.h"
#include "shared/ui/FileScreenParts.h"
#include "export/ui/ExportGridToExcel.h"
#include "sms/ResultTargets.h"
#include "sms/ui/Lms2Window.h"
#include "documents/WebEditionSignIn.h"
#include "donations/GiftTables.h"
#include "donations/LegalBasis.h"
#include "donations/ui/DonorCorrectionPanel.h"
#include "donations/ui/GiftPrintWindow.h"
#include "donations/ui/LegalBasisPanel.h"
#include "donations/ui/WelfareSheetsBox.h"
#include "print/ui/LabelPrintDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Hands the widget back in its own type, so a control can be created, named and stored in one
// expression.
template<typename T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Neighbouring literals without a comma between them join into one note, so these six literals
// give four lines.
QString helpLines()
{
    return QStringList{u"- 세금계산서(VeltoBill) 프로그램의 기부금영수증에서 발행한 내역은 제외됩니다."_s,
                       u"- [월별 2건이상 1건으로 합침] 선택시 한달에 2건이상 수금된 내역을 1건으로 처리합니다. "
                       u"(일자는 이체예정일로 자동 설정 됨)"_s,
                       u"- 수금기간내에 발행된 내역을 취소 하고 발행하려면 삭제후 재생성을 선택하십시오."_s,
                       u"- [인쇄] 클릭시 새창이 뜨지 않을 경우 [익스플로러 > 옵션 > 개인정보 > 팝업차단사용]을 "
                       u"체크 해제한 후 이용해주시기 바랍니다."_s}
        .join(u'\n');
}

} // namespace

// The controls must exist before load fills them, and both grids before the wheel hook can follow
// them. The print opener set here is a default that setPrintOpener replaces.
DonationReceiptScreen::DonationReceiptScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"frmDoc53"_s);
    setWindowTitle(u"기부금 영수증"_s);
    m_printOpener = [](const QString& url, const QByteArray& body) { (new GiftPrintWindow(url, body))->show(); };
    buildControls();
    load();
    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_runs);
    m_context.wheelHook().follow(m_donors);
}

DonationReceiptScreen::~DonationReceiptScreen() = default;

// The four builders create the widgets as children of the screen and return layouts that are still
// loose; the main layout takes them over in addLayout. The builders have to run first, because
// buildRunBar and buildDonorBar also create the two grids that are added here.
void DonationReceiptScreen::buildControls()
{
    QGridLayout* settings = buildSettings();
    QHBoxLayout* notes = buildNotes();
    QHBoxLayout* runBar = buildRunBar();
    QHBoxLayout* donorBar = buildDonorBar();
    auto* title = named(heading(u"▶ 부가서비스 > 기부금 영수증"_s, this), u"Label1"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(title);
    layout->addLayout(settings);
    layout->addLayout(notes);
    layout->addLayout(runBar);
    layout->addWidget(m_runs, 1);
    layout->addLayout(donorBar);
    layout->addWidget(m_donors, 2);

    // The cover and the panels lie over the layout.
    m_cover = named(new QLabel(u"기부금 영수증을 생성 하고 있습니다. 잠시만 기다려 주십시요"_s, this), u"span1"_s);
    m_cover->setAlignment(Qt::AlignCenter);
    m_cover->setAutoFillBackground(true);
    m_cover->setStyleSheet(u"QLabel { background: rgba(236, 240, 246, 235); font-weight: bold; }"_s);
    m_cover->hide();
    m_correction = new DonorCorrectionPanel(m_context, this);
    m_correction->setObjectName(u"Pic_gifttax_mod"_s);
    m_correction->hide();
    m_legal = new LegalBasisPanel(m_context, this);
    m_legal->setObjectName(u"Pic_ordinancepopup"_s);
    m_legal->hide();

    // Both boxes are filled from the same list in load, so one index means the same receipt code
    // in each. The link runs one way: picking a legal text does not change the code.
    connect(m_codes, &QComboBox::currentIndexChanged, m_legalTexts, &QComboBox::setCurrentIndex);
    connect(m_issue, &QPushButton::clicked, this, &DonationReceiptScreen::IssueGiftRun);
    connect(m_ordinanceButton, &QPushButton::clicked, this, [this] {
        m_legal->toggle();
        placePanel(m_legal);
    });
    // A basis stored in the panel goes straight into the line that issueChoices reads, so the next
    // issue uses it without reopening the screen.
    connect(m_legal, &LegalBasisPanel::stored, this,
            [this](const QString&, const QString& text) { m_ordinance->setText(text); });
    connect(m_correction, &DonorCorrectionPanel::legalBasisGuideRequested, this, [this] {
        m_legal->toggle();
        placePanel(m_legal);
    });
    // The cover was put up by openCorrection and comes down here. The donors are read again so
    // that saved corrections show in the grid.
    connect(m_correction, &DonorCorrectionPanel::closed, this, [this] {
        m_cover->hide();
        ListGiftDonors();
    });
    connect(m_clear[0], &QPushButton::clicked, this, &DonationReceiptScreen::DeleteGiftRun);
    connect(m_clear[2], &QPushButton::clicked, this, &DonationReceiptScreen::ListGiftRuns);
    connect(m_clear[3], &QPushButton::clicked, this, &DonationReceiptScreen::PrintGiftRun);
    connect(m_yearEnd, &QPushButton::clicked, this, &DonationReceiptScreen::OpenYearEnd);
    // Clicks on the heading rows are passed over, and so are clicks while no runs are counted.
    connect(m_runs, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() >= m_runs->FixedRows() && m_runCount > 0)
            ListGiftDonors();
    });
    // One button serves two views, and m_view is read at the moment of the click. The search view
    // hides the button, so the second branch serves the view of all donors.
    connect(m_action, &QPushButton::clicked, this, [this] {
        if (m_view == DonorView::Labels)
            PrintLabels();
        else
            openCorrection();
    });
}

// The issue settings: the period, the issue kind and basis, the code and the legal basis.
QGridLayout* DonationReceiptScreen::buildSettings()
{
    // The index has a fixed meaning that load and issueChoices rely on: 0 is the start of the
    // period, 1 its end, 2 the date written on the receipt.
    for (int i = 0; i < 3; ++i) {
        m_dates[i] = named(new QDateEdit(this), u"DT1_"_s + QString::number(i));
        m_dates[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
        m_dates[i]->setCalendarPopup(true);
    }
    // issueChoices reads the boxes by this order: normal, cancelled, held. All three start ticked,
    // so by default no member state is left out.
    const QString stateTexts[] = {u"정상"_s, u"해지"_s, u"보류"_s};
    for (int i = 0; i < 3; ++i) {
        m_states[i] = named(new QCheckBox(stateTexts[i], this), u"Check1_"_s + QString::number(i));
        m_states[i]->setChecked(true);
    }
    // Radio buttons with the same parent exclude one another unless they are grouped. Without its
    // own group for each pair, choosing an issue kind would clear the basis and the donor view as
    // well.
    auto* kindGroup = new QButtonGroup(this);
    m_issueKind[0] = named(new QRadioButton(u"신규발행"_s, this), u"Option2_0"_s);
    m_issueKind[1] = named(new QRadioButton(u"삭제 후 재생성"_s, this), u"Option2_1"_s);
    kindGroup->addButton(m_issueKind[0]);
    kindGroup->addButton(m_issueKind[1]);
    m_issueKind[0]->setChecked(true);
    auto* basisGroup = new QButtonGroup(this);
    m_basis[0] = named(new QRadioButton(u"매출기준 /"_s, this), u"Option1_0"_s);
    m_basis[1] = named(new QRadioButton(u"수금기준"_s, this), u"Option1_1"_s);
    basisGroup->addButton(m_basis[0]);
    basisGroup->addButton(m_basis[1]);
    // Index 1 is the collection basis, which issueChoices passes on as byCollections; it is the
    // choice on opening.
    m_basis[1]->setChecked(true);
    m_merge = named(new QCheckBox(u"월별 2건이상 1건으로 합침"_s, this), u"chk_sumpay"_s);
    m_codes = named(new QComboBox(this), u"Combo1"_s);
    m_legalTexts = named(new QComboBox(this), u"Combo2"_s);
    m_legalTexts->setMinimumWidth(380);
    m_ordinance = named(new QLineEdit(this), u"Txt_ordinance"_s);
    m_issue = named(new QPushButton(u"영수증 생성"_s, this), u"btn01"_s);
    m_ordinanceButton = named(new QPushButton(u"근거법령 설정"_s, this), u"btn_ordinance"_s);

    auto* settings = new QGridLayout;
    settings->addWidget(new QLabel(u"수금기간"_s, this), 0, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(m_dates[0]);
    period->addWidget(new QLabel(u"∼"_s, this));
    period->addWidget(m_dates[1]);
    period->addSpacing(12);
    period->addWidget(new QLabel(u"작성일자"_s, this));
    period->addWidget(m_dates[2]);
    period->addSpacing(12);
    period->addWidget(new QLabel(u"발행대상"_s, this));
    for (QCheckBox* box : m_states)
        period->addWidget(box);
    period->addStretch();
    settings->addLayout(period, 0, 1);
    settings->addWidget(new QLabel(u"발행구분"_s, this), 1, 0);
    auto* kind = new QHBoxLayout;
    kind->addWidget(m_issueKind[0]);
    kind->addWidget(m_issueKind[1]);
    kind->addSpacing(12);
    kind->addWidget(m_basis[0]);
    kind->addWidget(m_basis[1]);
    kind->addSpacing(12);
    kind->addWidget(m_merge);
    kind->addStretch();
    settings->addLayout(kind, 1, 1);
    settings->addWidget(new QLabel(u"유형/코드"_s, this), 2, 0);
    auto* codes = new QHBoxLayout;
    codes->addWidget(m_codes);
    codes->addWidget(m_legalTexts, 1);
    settings->addLayout(codes, 2, 1);
    settings->addWidget(new QLabel(u"근거법령"_s, this), 3, 0);
    auto* ordinance = new QHBoxLayout;
    ordinance->addWidget(m_ordinance, 1);
    ordinance->addWidget(m_ordinanceButton);
    ordinance->addWidget(m_issue);
    settings->addLayout(ordinance, 3, 1);

    return settings;
}

// The notes, beside the social-welfare sheets.
QHBoxLayout* DonationReceiptScreen::buildNotes()
{
    auto* help = named(new QLabel(helpLines(), this), u"Label29"_s);
    help->setWordWrap(true);
    // The welfare box sits in a holder widget so that load can show or hide the whole area with
    // one call.
    m_welfare = named(new QWidget(this), u"welfareArea"_s);
    auto* welfareLayout = new QHBoxLayout(m_welfare);
    welfareLayout->setContentsMargins(0, 0, 0, 0);
    welfareLayout->addWidget(new WelfareSheetsBox(m_context, m_welfare));
    auto* notes = new QHBoxLayout;
    notes->addWidget(help, 1);
    notes->addWidget(m_welfare);

    return notes;
}

// The runs' grid and its bar.
QHBoxLayout* DonationReceiptScreen::buildRunBar()
{
    m_runs = named(new platform::FlexGrid(this), u"MSH1"_s);
    m_runLabel = named(new QLabel(this), u"rtnSearch1"_s);
    m_years = named(new QComboBox(this), u"Combo3"_s);
    // The position in this list, not its text, is what ListGiftRuns passes to the query, so the
    // order of the entries matters. Choosing another year relists nothing until the list button is
    // pressed.
    m_years->addItems(runYearChoices());
    const QString clearTexts[] = {u"삭제"_s, u"삭제"_s, u"조회"_s, u"인쇄"_s};
    for (int i = 0; i < 4; ++i)
        m_clear[i] = named(new QPushButton(clearTexts[i], this), u"btnClear_"_s + QString::number(i));
    m_clear[1]->hide();
    m_yearEnd = named(new QPushButton(u"연말정산간소화"_s, this), u"btnMakeL01"_s);
    auto* runBar = new QHBoxLayout;
    runBar->addWidget(heading(u"◈ 기부금 영수증 처리내역"_s, this));
    runBar->addWidget(m_runLabel);
    runBar->addStretch();
    runBar->addWidget(m_years);
    runBar->addWidget(named(new QLabel(u"※ 1월 1일 부터 조회됨"_s, this), u"Label32"_s));
    runBar->addWidget(m_clear[2]);
    runBar->addWidget(m_clear[3]);
    runBar->addWidget(m_clear[0]);
    runBar->addWidget(m_yearEnd);

    return runBar;
}

// The donors' grid and its bar: the views, the search and the exports.
QHBoxLayout* DonationReceiptScreen::buildDonorBar()
{
    m_donors = named(new platform::FlexGrid(this), u"MSH2"_s);
    m_donorLabel = named(new QLabel(this), u"rtnSearch2"_s);
    // The button ids are cast to DonorView and chooseView indexes m_views by the view, so the
    // order here must match the enum: 0 all donors, 1 labels, 2 search.
    auto* viewGroup = new QButtonGroup(this);
    const QString viewTexts[] = {u"전체"_s, u"라벨인쇄"_s, u"상세조회"_s};
    for (int i = 0; i < 3; ++i) {
        m_views[i] = named(new QRadioButton(viewTexts[i], this), u"Option3_"_s + QString::number(i));
        viewGroup->addButton(m_views[i], i);
    }
    m_views[0]->setChecked(true);
    m_action = named(new QPushButton(u"개별수정"_s, this), u"scrBTN_1"_s);
    m_labelNote = named(new QLabel(u"※ 2012년 8월이전 발행내역은 일부항목 출력되지 않음"_s, this), u"Label14"_s);
    m_labelNote->hide();
    m_searchBox = named(new QWidget(this), u"Pic_search"_s);
    m_searchField = named(new QComboBox(m_searchBox), u"Cbo_search"_s);
    // SearchGiftDonors stores the index of the chosen field, so the order of these entries is part
    // of the search.
    m_searchField->addItems(donorSearchFields());
    m_searchText = named(new QLineEdit(m_searchBox), u"txt_search"_s);
    auto* searchButton = named(new QPushButton(u"상세조회"_s, m_searchBox), u"btn_search"_s);
    auto* searchLayout = new QHBoxLayout(m_searchBox);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(m_searchField);
    searchLayout->addWidget(m_searchText);
    searchLayout->addWidget(searchButton);
    m_searchBox->hide();
    auto* sms = named(new QToolButton(this), u"imgsms"_s);
    sms->setText(u"SMS"_s);
    sms->setToolTip(u"SMS 발송"_s);
    auto* excel = named(new QToolButton(this), u"imgSubmnu_0"_s);
    excel->setText(u"Excel"_s);
    excel->setToolTip(u"엑셀(텍스트)변환"_s);
    auto* donorBar = new QHBoxLayout;
    donorBar->addWidget(heading(u"◈ 상세내역"_s, this));
    donorBar->addWidget(m_searchBox);
    donorBar->addWidget(m_donorLabel);
    donorBar->addWidget(m_labelNote);
    donorBar->addStretch();
    for (QRadioButton* view : m_views)
        donorBar->addWidget(view);
    donorBar->addWidget(m_action);
    donorBar->addWidget(sms);
    donorBar->addWidget(excel);

    // idClicked comes from a user's click and not from setChecked, so chooseView can tick the
    // button itself without being called again.
    connect(viewGroup, &QButtonGroup::idClicked, this, [this](int id) { chooseView(static_cast<DonorView>(id)); });
    connect(searchButton, &QPushButton::clicked, this, &DonationReceiptScreen::SearchGiftDonors);
    connect(sms, &QToolButton::clicked, this, &DonationReceiptScreen::SendResultSms);
    connect(excel, &QToolButton::clicked, this, &DonationReceiptScreen::ExportDonors);
    return donorBar;
}

// Brings the screen to its opening state: dates, tables, receipt code, legal basis, choices and
// two empty grids. The table preparation comes before the reads that follow it.
void DonationReceiptScreen::load()
{
    const IssueDates dates = openingDates(m_context.clock().pcNow().date());
    m_dates[0]->setDate(dates.from);
    m_dates[1]->setDate(dates.to);
    m_dates[2]->setDate(dates.written);

    // The label view reads the later donor columns too.
    (void)shared::EnsureWorkTable(m_db, shared::WorkTableKind::DonationReceipts);
    UpgradeGiftTables(m_db);
    // The run list tells the runs of an issue whose outcome is unknown.
    shared::ensureScriptCallRecords(m_db);

    // The receipt code is read once, when the screen opens. Without one the issue button stays off
    // and the user is told why, while listing the runs remains possible.
    m_receiptCode = readDonationReceiptCode(m_db);
    m_issue->setEnabled(!m_receiptCode.isEmpty());
    if (m_receiptCode.isEmpty())
        m_context.messages().show(noDonationReceiptCodeText());

    // With no stored basis the line stays empty, and IssueGiftRun asks about that before it goes
    // on.
    if (const std::optional<LegalBasisChoice> basis = ReadLegalBasis(m_db))
        m_ordinance->setText(basis->text);

    // Each code adds one entry to both boxes, which keeps their indexes in step for the connection
    // made in buildControls.
    for (const ReceiptCode& code : receiptCodes()) {
        m_codes->addItem(code.entry);
        m_legalTexts->addItem(code.legalText);
    }
    m_codes->setCurrentIndex(0);
    // Set directly as well, because the code box sends no change signal when it already stands at
    // 0, as it does after its first entry is added.
    m_legalTexts->setCurrentIndex(0);

    m_runCount = 0;
    const core::SessionState& s = m_context.session();
    m_welfare->setVisible(welfareSheetsOffered(s.ExcelIdPermit, s.SupportMode, readWelfareUse(m_db)));

    m_searchField->setCurrentIndex(0);
    m_search = {};
    m_years->setCurrentIndex(0);
    core::fillGrid(*m_runs, runColumns(), {});
    m_runLabel->setText(u"0 건 "_s);
    // Print and the year-end hand-over stay off until ListGiftRuns has counted at least one run.
    m_clear[3]->setEnabled(false);
    m_yearEnd->setEnabled(false);
    emptyDonors();
}

// Takes all settings in one copy, so the checks and the issue in IssueGiftRun work on the same
// values. The code goes along as the text of its entry, not as an index.
IssueChoices DonationReceiptScreen::issueChoices() const
{
    IssueChoices c;
    c.from = m_dates[0]->date();
    c.to = m_dates[1]->date();
    c.written = m_dates[2]->date();
    c.normal = m_states[0]->isChecked();
    c.cancelled = m_states[1]->isChecked();
    c.held = m_states[2]->isChecked();
    c.byCollections = m_basis[1]->isChecked();
    c.recreate = m_issueKind[1]->isChecked();
    c.mergeMonthly = m_merge->isChecked();
    c.codeEntry = m_codes->currentText();
    c.legalBasis = m_ordinance->text();
    return c;
}

// Issues a run in steps that can each end it: the step marker, the receipt code, the user's
// consent, at least one member state, then the length and presence of the legal basis. Only after
// these does issueGiftRun get the choices.
void DonationReceiptScreen::IssueGiftRun()
{
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return;
    // The code is tested first, so without one the question is not asked. The button is disabled
    // in that case, but this method is public and can be called without it.
    if (m_receiptCode.isEmpty() || !m_context.messages().ask(issueQuestion()))
        return;
    m_cover->setGeometry(rect());
    m_cover->show();
    m_cover->raise();
    // Takes the cover down on every way out of the function, the early returns included, so a
    // refused issue cannot leave the screen covered.
    struct Uncover
    {
        QLabel* cover;
        ~Uncover() { cover->hide(); }
    } uncover{m_cover};

    const IssueChoices c = issueChoices();
    if (memberStatesText(c).isEmpty()) {
        m_context.messages().show(noMemberStateText());
        return;
    }
    // The length counts UTF-16 units, in which a composed Hangul syllable is one. A text of
    // exactly kLegalBasisMaxLength still passes; one unit more is refused and the focus goes back
    // to the line.
    const QString basis = issueLegalBasis(c.legalBasis);
    if (basis.size() > kLegalBasisMaxLength) {
        m_context.messages().show(legalBasisTooLongText());
        m_ordinance->setFocus();
        return;
    }
    // An empty legal basis is allowed, but only after the user confirms it.
    if (basis.isEmpty() && !m_context.messages().ask(emptyLegalBasisQuestion())) {
        m_ordinance->setFocus();
        return;
    }
    const IssueOutcome outcome = issueGiftRun(m_db, m_receiptCode, c);
    if (outcome.serviceAnswer)
        m_context.messages().show(outcome.text, platform::Buttons::Ok, platform::MessageBox::programTitle());
    else
        m_context.messages().show(outcome.text);
    // The outcome itself says whether the runs need reading again. The cover is still up during
    // the relisting, since it falls when the function returns.
    if (outcome.reloadRuns)
        ListGiftRuns();
}

// Counts the runs first and then lists those of the chosen year entry. The two numbers can differ:
// with 5 runs counted and 2 listed, the label shows 2 while m_runCount is 5. m_runCount is what
// the other methods test to learn whether there are runs at all.
void DonationReceiptScreen::ListGiftRuns()
{
    // Both buttons go off before anything is read, so the early return for no runs leaves them
    // off.
    m_clear[3]->setEnabled(false);
    m_yearEnd->setEnabled(false);
    m_runCount = countGiftRuns(m_db);
    int listed = 0;
    if (m_runCount > 0) {
        // The namespace must be written out, because the plain name would find this class's own
        // method first. The same holds for the donor list and the delete.
        const channels::Listing list = donations::ListGiftRuns(m_db, m_years->currentIndex());
        core::fillGrid(*m_runs, list.rs, list.columns);
        listed = list.count();
    } else {
        core::fillGrid(*m_runs, runColumns(), {});
    }
    m_runLabel->setText(QString::number(listed) + u" 건 "_s);
    if (m_runCount < 1) {
        emptyDonors();
        return;
    }
    m_clear[3]->setEnabled(true);
    m_yearEnd->setEnabled(true);
    // Setting the row in code sends no clicked signal, so the donors have to be listed by an
    // explicit call.
    m_runs->setRow(1);
    ListGiftDonors();
}

// Shows the columns of the full view whatever m_view holds, and leaves m_view as it is. The zero
// count is what makes PrintLabels refuse.
void DonationReceiptScreen::emptyDonors()
{
    core::fillGrid(*m_donors, donorColumns(DonorView::All), {});
    m_donorCount = 0;
    m_donorLabel->setText(u"0 건 "_s);
}

// Gives an empty text when the current row is a heading or lies outside the grid, and callers take
// that as no run selected. With 1 fixed row and 4 rows in all, rows 1 to 3 are read, while 0 and 4
// give an empty text.
QString DonationReceiptScreen::currentRunCell(int col) const
{
    const int row = m_runs->Row();
    return row >= m_runs->FixedRows() && row < m_runs->Rows() ? m_runs->TextMatrix(row, col) : QString();
}

// Lists the donors of the selected run in the columns of the current view, with the last search
// applied. Callers change m_view and m_search first and then call this, so it needs no arguments.
void DonationReceiptScreen::ListGiftDonors()
{
    const QString run = currentRunCell(kRunNumber);
    // Only a number made of digits goes on to the query; anything else empties the donors' grid,
    // so donors of an earlier run do not stay on show.
    if (run.isEmpty() || !shared::IsDigits(run)) {
        // No run row: no donors either.
        emptyDonors();
        return;
    }
    const channels::Listing list = donations::ListGiftDonors(m_db, run, m_view, m_search);
    core::fillGrid(*m_donors, list.rs, list.columns);
    m_donorCount = list.count();
    m_donors->setRow(1);
    m_donorLabel->setText(QString::number(m_donorCount) + u" 건 "_s);
}

// Puts the bar into a neutral state first, then shows what the chosen view adds. A new view
// therefore needs only its own case and no undoing of the others.
void DonationReceiptScreen::chooseView(DonorView view)
{
    m_view = view;
    // Needed when the view is set by code rather than by a click; after a click the button is
    // already ticked.
    m_views[static_cast<int>(view)]->setChecked(true);
    m_labelNote->hide();
    m_searchBox->hide();
    m_action->show();
    // Leaving the search view drops its search, which would otherwise go on limiting the other
    // views and the print. Choosing the search view again while in it keeps the search.
    if (view != DonorView::Search) {
        m_search = {};
        m_searchText->clear();
    }
    switch (view) {
    case DonorView::All:
        m_action->setText(u"개별수정"_s);
        break;
    case DonorView::Labels:
        m_action->setText(u"라벨인쇄"_s);
        m_labelNote->show();
        break;
    case DonorView::Search:
        m_action->hide();
        m_searchBox->show();
        break;
    }
    if (m_runCount > 0)
        ListGiftDonors();
}

// Writes the cleaned text back, so the box shows what is really searched for. If nothing is left
// after cleaning, the earlier search and the rows on show stay as they are.
void DonationReceiptScreen::SearchGiftDonors()
{
    const QString cleaned = cleanDonorSearchText(m_searchText->text());
    m_searchText->setText(cleaned);
    if (cleaned.isEmpty())
        return;
    // Stored even when no runs are counted, so a later listing of the runs applies it to their
    // donors.
    m_search = {m_searchField->currentIndex(), cleaned};
    if (m_runCount > 0)
        ListGiftDonors();
}

// Asks first and reads the selected row afterwards, so the run deleted is the one selected when
// the answer is given. The period of the run goes along with its number.
void DonationReceiptScreen::DeleteGiftRun()
{
    if (!m_context.messages().ask(deleteQuestion()))
        return;
    const QString run = currentRunCell(kRunNumber);
    if (run.isEmpty() || !shared::IsDigits(run))
        return;
    donations::DeleteGiftRun(m_db, run, currentRunCell(kRunPeriod));
    // Reads the count and the list again, which also switches off print and year-end when the last
    // run is gone.
    ListGiftRuns();
}

// Builds a signed-in request for the web edition from the session's login and hands its address
// and body to the print opener. The current search goes along in the fields. Without a selected
// run nothing happens.
void DonationReceiptScreen::PrintGiftRun()
{
    const QString run = currentRunCell(kRunNumber);
    if (run.isEmpty() || !shared::IsDigits(run))
        return;
    const core::SessionState& s = m_context.session();
    QString refusal;
    const std::optional<documents::WebEditionSignIn> signIn = documents::webEditionSignIn(
        m_context.install().webEditionSite, QString::fromUtf16(documents::kWebEditionLoginPage), s.LoginId,
        s.LoginPassword, u"vb_law_print"_s, printFields(run, m_search), &refusal);
    // When no sign-in can be made, refusal holds the text to show, and the opener is not called.
    if (!signIn) {
        m_context.messages().show(refusal);
        return;
    }
    m_printOpener(signIn->url, signIn->body);
}

void DonationReceiptScreen::SendResultSms()
{
    // An empty period cell stands for no selected run, so the user gets a message instead of a
    // notice without a target.
    if (currentRunCell(kRunPeriod).isEmpty()) {
        m_context.messages().show(noSmsTargetText());
        return;
    }
    sms::showFileNotice(m_context, nullptr, this, currentRunCell(kRunNumber), sms::NoticeKind::DonationReceipt);
}

// The labels are printed from the donors' grid itself, so they depend on the rows and columns on
// show. The button leads here only in the label view, for which chooseView has listed the donors
// anew.
void DonationReceiptScreen::PrintLabels()
{
    if (m_donorCount <= 0) {
        m_context.messages().show(noLabelTargetText());
        return;
    }
    print::showLabelPrint(m_context, u"frm53"_s, *m_donors, static_cast<int>(m_donorCount), this);
}

void DonationReceiptScreen::ExportDonors()
{
    // The last column to export depends on the view, because the views differ in their columns.
    exporting::ExportGridToExcel(m_context, *m_donors, u"기부금"_s, donorExportLastColumn(m_donors->Cols(), m_view),
                                 true);
}

// The cover keeps the grids out of reach while a donor is corrected, and the panel's closed signal
// takes it away. It is raised before the panel, which placePanel then lifts above it.
void DonationReceiptScreen::openCorrection()
{
    m_cover->setGeometry(rect());
    m_cover->show();
    m_cover->raise();
    const int row = m_donors->Row();
    // With no donor row selected the number is empty, and openFor clears its boxes instead of
    // loading.
    const QString number =
        row >= m_donors->FixedRows() && row < m_donors->Rows() ? m_donors->TextMatrix(row, kDonorNumber) : QString();
    // openFor has to come first, since it shows the panel and placePanel does nothing for a hidden
    // one.
    m_correction->openFor(number);
    placePanel(m_correction);
}

// Centres a visible panel and brings it to the front; a panel that a toggle has just hidden is
// left alone.
void DonationReceiptScreen::placePanel(QWidget* panel)
{
    if (!panel->isVisible())
        return;
    const QSize wanted = panel->baseSize().isEmpty() ? panel->sizeHint() : panel->baseSize();
    // The wanted size is cut to the screen but not below the panel's minimum. A 477 by 420 panel
    // on a 1000 by 400 screen becomes 477 by 400, if its minimum allows, and lands at x 261, y 0.
    const QSize size = wanted.boundedTo(this->size()).expandedTo(panel->minimumSizeHint());
    panel->resize(size);
    // A panel larger than the screen would get a negative position; the lower bound of 0 keeps its
    // top left corner in view.
    panel->move(std::max(0, (width() - size.width()) / 2), std::max(0, (height() - size.height()) / 2));
    panel->raise();
    // The legal basis can be opened from within the correction panel, so it has to stay above it.
    if (panel == m_correction && m_legal->isVisible())
        m_legal->raise();
}

// Checks the selected run before anything opens. No selection worth reporting ends silently, the
// refusals each show their text, and only Open goes on to the year-end screen.
void DonationReceiptScreen::OpenYearEnd()
{
    const YearEndCheck check = checkYearEndHandOver(currentRunCell(kRunNumber), m_runCount, currentRunCell(kRunWritten),
                                                    currentRunCell(kRunCode));
    switch (check) {
    case YearEndCheck::Nothing:
        return;
    case YearEndCheck::NoRuns:
        m_context.messages().show(yearEndCheckText(check));
        return;
    case YearEndCheck::Before2011:
    case YearEndCheck::UnsupportedCode:
        m_context.messages().show(yearEndCheckText(check), platform::Buttons::Ok, platform::MessageBox::programTitle());
        return;
    case YearEndCheck::Open:
        break;
    }
    // Without an opener there is no way to show another screen, so the request ends here. The cast
    // below gives null for a screen without the year-end role, and then no run is passed on.
    if (!m_opener)
        return;
    // An open year-end screen keeps the run it was made for.
    if (auto* role = dynamic_cast<core::YearEndRunRole*>(m_opener->show(core::ScreenId::YearEndDeduction)))
        role->openRun(currentRunCell(kRunNumber));
}

void DonationReceiptScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_cover->isVisible())
        m_cover->setGeometry(rect());
    // The correction panel is placed before the legal basis, so the latter ends up in front when
    // both are open.
    placePanel(m_correction);
    placePanel(m_legal);
}

// The year-end screen is closed along with this one, since it works on a run handed over from
// here.
void DonationReceiptScreen::closeEvent(QCloseEvent* event)
{
    if (m_opener)
        m_opener->close(core::ScreenId::YearEndDeduction);
    QWidget::closeEvent(event);
}

} // namespace velto::donations
