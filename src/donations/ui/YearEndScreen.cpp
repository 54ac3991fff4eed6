/*
 * Lists the donors of one receipt run, lets the user narrow the ticks and exports the ticked
 * donors to Excel. openRun() comes first: it reads the run, fixes the file date and calls
 * loadDonors(), which fills the list and ticks all rows. The exclusion, number filter and
 * select-all steps change ticks and then refresh the summary. makeFile() gathers the settings, has
 * a sheet built for the chosen kind and passes it to exportSheet(). Two flags tie this together:
 * m_loading keeps a second load or a file from starting during a load, and m_quietTicks silences
 * the per-row summary during bulk changes.
 */
#include "donations/ui/YearEndScreen.h"

#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/WheelHook.h"
#include "shared/OperatorPages.h"
#include "shared/ui/FileScreenParts.h"
#include "export/ui/ExportGridToExcel.h"
#include "donations/LegalBasis.h"
#include "donations/yearend/YearEndDonors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <array>

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

constexpr int kTwips = platform::FlexGrid::kTwipsPerPixel;

// Whole-number division drops the fraction: at 15 twips to the pixel, px(2040) is 136 and
// px(10225) is 681, not 681.67.
int px(int twips)
{
    return twips / kTwips;
}

// Sets a flag for the length of a step and clears it however the step ends.
class FlagScope
{
public:
    // The destructor sets false and not the earlier value, so two scopes on the same flag must not
    // nest; loadDonors() returns early while its flag is set, which rules that out.
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

QComboBox* comboOf(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

QToolButton* smallButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

// A help box of the settings panel: its lines and an "X" that hides it.
QFrame* helpBox(QWidget* parent, const QString& name, const QString& closeName, const QStringList& lines)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(box);
    auto* close = smallButton(box, closeName, u"X"_s);
    layout->addWidget(close, 0, Qt::AlignRight);
    for (const QString& line : lines) {
        auto* label = new QLabel(line, box);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    QObject::connect(close, &QToolButton::clicked, box, &QWidget::hide);
    box->hide();
    return box;
}

} // namespace

YearEndScreen::YearEndScreen(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_db(context.db())
{
    setObjectName(u"frmDoc53_1"_s);
    setWindowTitle(u"연말정산간소화 소득공제 파일 생성"_s);
    buildControls();
    if (m_db.session().WheelHookEnabled) {
        context.wheelHook().followActivation(this);
        context.wheelHook().follow(m_list);
    }
}

YearEndScreen::~YearEndScreen() = default;

// Connects the list and filter handlers last, once the widgets they touch exist, so that nothing
// set during the build reaches them. The run's own data comes later, with openRun().
void YearEndScreen::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    shared::addScreenHeading(layout, this, u"▶ 부가서비스 > 기부금 영수증 > 연말정산간소화 소득공제파일 생성"_s,
                             u"연말정산간소화 소득공제 파일 생성"_s);

    auto* fileRow = new QHBoxLayout;
    m_runLabel = new QLabel(this);
    m_runLabel->setObjectName(u"lbl_GiftInx"_s);
    m_runLabel->hide();
    m_date = new QDateEdit(this);
    m_date->setObjectName(u"DT1"_s);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_kind = comboOf(this, u"Combo_mkdiv"_s, yearEndFileKinds());
    m_settingsButton = new QPushButton(u"파일 설정"_s, this);
    m_settingsButton->setObjectName(u"btn_XlsSetting"_s);
    m_helpButton = new QPushButton(u"근거법령코드표"_s, this);
    m_helpButton->setObjectName(u"btn_ordinance"_s);
    fileRow->addWidget(new QLabel(u"파일 생성일"_s, this));
    fileRow->addWidget(m_date);
    fileRow->addWidget(new QLabel(u"파일 종류"_s, this));
    fileRow->addWidget(m_kind);
    fileRow->addWidget(m_settingsButton);
    fileRow->addWidget(m_helpButton);
    fileRow->addWidget(m_runLabel);
    fileRow->addStretch();
    layout->addLayout(fileRow);

    auto* selectRow = new QHBoxLayout;
    m_all = new QCheckBox(u"전체선택"_s, this);
    m_all->setObjectName(u"Check1"_s);
    m_criterion = comboOf(this, u"cbo1_0"_s, yearEndCriteria());
    m_choice = comboOf(this, u"cbo1_1"_s, {});
    m_choice->setMinimumWidth(120);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"search"_s);
    m_search->setMaximumWidth(140);
    m_won = new QLabel(u"원"_s, this);
    m_won->setObjectName(u"spp3"_s);
    m_exclude = new QPushButton(u"제외"_s, this);
    m_exclude->setObjectName(u"btnUnCheck"_s);
    m_summary = new QLabel(QString::fromUtf16(kYearEndSummaryBlank), this);
    m_summary->setObjectName(u"spp5"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{m_all, m_criterion, m_choice, m_search, m_won, m_exclude})
        selectRow->addWidget(w);
    selectRow->addStretch();
    selectRow->addWidget(m_summary);
    layout->addLayout(selectRow);
    m_choice->hide();
    m_search->hide();
    m_won->hide();

    m_list = new platform::CheckList(this);
    m_list->setObjectName(u"pv1"_s);
    for (const DonorListColumn& c : yearEndDonorColumns())
        m_list->AddColumn(c.title, c.widthPixels * platform::CheckList::kTwipsPerPixel, c.alignment);
    // The columns from DonorSubinx on are hidden but stay readable through Cell();
    // currentSettings() takes the donor's number from DonorSubinx that way.
    for (int c = DonorSubinx; c < DonorColumnCount; ++c)
        m_list->setColHidden(c, true);
    m_cover = shared::listBusyPanel(this, u"span1"_s, u"데이타를 조회중입니다. 잠시만 기다려 주십시오."_s,
                                    m_coverStatus, m_coverBar, u"lblPub1"_s, u"PB2"_s);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_cover, 1);

    m_sheetGrid = new platform::FlexGrid(this);
    m_sheetGrid->setObjectName(u"MSH1"_s);
    m_sheetGrid->hide();

    auto* menuRow = new QHBoxLayout;
    m_menu = shared::addMenuButtons(menuRow, this, {u"파일 생성"_s, u"취소"_s, u"이전화면"_s}, {});
    // Each button and its key run the same step.
    const std::array<void (YearEndScreen::*)(), 3> steps = {&YearEndScreen::makeFile, &YearEndScreen::loadDonors,
                                                            &YearEndScreen::closeScreen};
    // Keys, steps and buttons pair up by position: F1 makes the file, F5 loads the donors again,
    // which also ticks them all, and F6 closes. A new button needs its entry in all three lists
    // and a higher loop bound.
    const QKeySequence keys[] = {Qt::Key_F1, Qt::Key_F5, Qt::Key_F6};
    for (int i = 0; i < 3; ++i) {
        connect(m_menu[i], &QPushButton::clicked, this, steps[i]);
        auto* key = new QShortcut(keys[i], this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, steps[i]);
    }
    menuRow->addStretch();
    layout->addLayout(menuRow);

    m_settings = buildSettingsPanel();
    m_helpPopup = buildHelpPopup();

    connect(m_criterion, &QComboBox::currentIndexChanged, this, &YearEndScreen::criterionChosen);
    connect(m_exclude, &QPushButton::clicked, this, &YearEndScreen::untickMatching);
    connect(m_all, &QCheckBox::toggled, this, &YearEndScreen::checkAllToggled);
    connect(m_date, &QDateEdit::dateChanged, this, &YearEndScreen::fileDateChanged);
    connect(m_settingsButton, &QPushButton::clicked, this, &YearEndScreen::toggleSettings);
    connect(m_helpButton, &QPushButton::clicked, this, &YearEndScreen::toggleHelpPopup);
    // Bulk changes set m_quietTicks and refresh the summary once at their end; without the check a
    // changed row could add up the whole list again each time.
    connect(m_list, &platform::CheckList::rowTicked, this, [this] {
        if (!m_quietTicks)
            ShowSelectionSummary();
    });
}

// Lays out the file settings. The radio buttons are kept in m_incentive and m_numbers by position,
// because currentSettings() turns the position of the checked one into the option number.
QFrame* YearEndScreen::buildSettingsPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(u"Pic_XlsSetting"_s);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(u"기부금영수증 파일서식 설정"_s, panel));
    head->addStretch();
    auto* closeImage = smallButton(panel, u"Image1"_s, u"X"_s);
    head->addWidget(closeImage);
    layout->addLayout(head);

    auto* grid = new QGridLayout;
    m_legalCode = comboOf(panel, u"Combo_ordinance"_s, {u"선택"_s});
    grid->addWidget(new QLabel(u"근거법령코드"_s, panel), 0, 0);
    grid->addWidget(m_legalCode, 0, 1);

    // Adds one row of exclusive options with the first one checked and returns its "？" button for
    // the caller to connect. Option names get the position as suffix: "Option3" with three texts
    // gives Option3_0, Option3_1 and Option3_2.
    const auto optionRow = [panel, grid](int row, const QString& label, const QString& name, const QStringList& texts,
                                         QList<QRadioButton*>& buttons, const QString& helpName) {
        grid->addWidget(new QLabel(label, panel), row, 0);
        auto* line = new QHBoxLayout;
        // The group limits exclusivity to this row; without it the buttons of both rows, which
        // share one parent, would exclude each other.
        auto* group = new QButtonGroup(panel);
        for (int i = 0; i < texts.size(); ++i) {
            auto* b = new QRadioButton(texts[i], panel);
            b->setObjectName(name + u"_"_s + QString::number(i));
            group->addButton(b, i);
            buttons.append(b);
            line->addWidget(b);
        }
        buttons[0]->setChecked(true);
        auto* help = smallButton(panel, helpName, u"？"_s);
        line->addWidget(help);
        line->addStretch();
        grid->addLayout(line, row, 1);
        return help;
    };
    QToolButton* incentiveHelp =
        optionRow(1, u"기부장려금"_s, u"Option3"_s, {u"안함(전체)"_s, u"신청(전액)"_s, u"직접입력"_s}, m_incentive,
                  u"Btn_GS4_PI"_s);
    QToolButton* numberHelp = optionRow(2, u"주민번호"_s, u"Option2"_s, {u"전체"_s, u"1자리 이상"_s, u"13자리 만"_s},
                                        m_numbers, u"Btn_GS3_PI"_s);
    m_name = comboOf(panel, u"Combo_name"_s, {u"고객명"_s, u"상호"_s});
    m_number = comboOf(panel, u"Combo_jumin"_s, {u"주민등록번호"_s, u"사업자번호"_s});
    auto* donorRow = new QHBoxLayout;
    donorRow->addWidget(m_name);
    donorRow->addWidget(m_number);
    donorRow->addStretch();
    grid->addWidget(new QLabel(u"기부자 정보"_s, panel), 3, 0);
    grid->addLayout(donorRow, 3, 1);
    layout->addLayout(grid);
    auto* note = new QLabel(
        u"※ 근거법령코드는 발행당시 정보가 아닌 현재 설정값이 자동 선택되므로 [파일 생성]시 주의해 주시기 바랍니다."_s,
        panel);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* close = new QPushButton(u"닫  기"_s, panel);
    close->setObjectName(u"scrBTN_XlsSetting"_s);
    layout->addWidget(close, 0, Qt::AlignRight);

    m_numberHelp = helpBox(panel, u"Pic_Info_gs3"_s, u"Lbl_PI_GS3_Close"_s,
                           {u"※ 주민번호 옵션별 안내"_s, u"* 전체 - 모든 데이터 엑셀로 변환"_s,
                            u"* 1자리 이상 - 1자리이상의 값이 있는 데이터만 엑셀로 변환"_s,
                            u"* 13자리 만 - 13자리의 주민등록번호가 온전한 경우에만 엑셀로 변환"_s});
    m_incentiveHelp = helpBox(
        panel, u"Pic_Info_gs4"_s, u"Lbl_PI_GS4_Close"_s,
        {u"※ 기부장려금 이란?"_s,
         u"기부자가 기부하는 금액을 소득공제받지 않고 기부받는 업체에게 기부자가 요청한 금액만큼 기부하는 제도이며, "
         u"기부장려금단체로 지정된 경우 기부자에게 기부장려금 신청여부를 확인하여 설정하시면 됩니다."_s,
         u"* 안함(전체) - 기부장려금단체가 아니거나 전체고객이 기부장려금 신청을 하지 않은 경우"_s,
         u"* 신청(전액) - 모든 기부자가 전액 기부장려금을 신청한 경우"_s,
         u"* 직접입력 - 전액이 아닌 금액을 신청하여 기부자별로 각각 입력해야하는 경우"_s});

    connect(closeImage, &QToolButton::clicked, panel, &QWidget::hide);
    connect(close, &QPushButton::clicked, panel, &QWidget::hide);
    // The box lies in no layout, so its place is set on each click. isHidden() makes the button a
    // toggle, and raise() puts the box above the panel's other widgets.
    connect(numberHelp, &QToolButton::clicked, this, [this] {
        m_numberHelp->setGeometry(px(2040), px(1500), px(4935), px(1590));
        m_numberHelp->setVisible(m_numberHelp->isHidden());
        m_numberHelp->raise();
    });
    connect(incentiveHelp, &QToolButton::clicked, this, [this] {
        m_incentiveHelp->setGeometry(px(2040), px(600), px(4935), px(2535));
        m_incentiveHelp->setVisible(m_incentiveHelp->isHidden());
        m_incentiveHelp->raise();
    });
    // clicked comes from the user, also on the option already chosen, so that click applies the
    // filter again; a setChecked() in code would not. The position goes along as the option
    // number.
    for (int i = 0; i < m_numbers.size(); ++i)
        connect(m_numbers[i], &QRadioButton::clicked, this, [this, i] { numberFilterClicked(i); });
    panel->hide();
    return panel;
}

QFrame* YearEndScreen::buildHelpPopup()
{
    auto* popup = new QFrame(this);
    popup->setObjectName(u"Pic_ordinancepopup"_s);
    popup->setFrameShape(QFrame::Box);
    popup->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(popup);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(u"기부금공제대상 기부금단체 근거법령 코드표"_s, popup));
    head->addStretch();
    auto* close = smallButton(popup, u"img2"_s, u"X"_s);
    head->addWidget(close);
    layout->addLayout(head);
    // Goes to closeHelpPopup() and not plainly to hide(), since the settings panel has to move
    // back down as well.
    connect(close, &QToolButton::clicked, this, &YearEndScreen::closeHelpPopup);
    popup->hide();
    return popup;
}

// Works once per screen: later calls return at once, even when the first one found no run. An
// unknown run leaves the screen open without loading donors; a run whose code is refused closes
// it.
void YearEndScreen::openRun(const QString& runNumber)
{
    if (m_opened)
        return;
    m_opened = true;
    m_run = runNumber.trimmed();
    m_runLabel->setText(m_run);

    const std::optional<YearEndRun> run = ReadYearEndRun(m_db, m_run);
    if (!run) {
        m_context.messages().show(QString::fromUtf16(kYearEndNoRun));
        return;
    }
    if (!yearEndCodeAccepted(run->code)) {
        m_context.messages().show(QString::fromUtf16(kYearEndCodeRefused), platform::Buttons::Ok,
                                  platform::MessageBox::programTitle());
        closeScreen();
        return;
    }
    const QDate fileDate = yearEndFileDate(run->repDay);
    {
        // The blocker keeps the date change from reaching fileDateChanged(), which could start a
        // load of its own before the one below. Lower and upper limit are the same day, so the
        // user can't pick another date.
        const QSignalBlocker quiet(m_date);
        m_date->setDateRange(fileDate, fileDate);
        m_date->setDate(fileDate);
    }
    loadDonors();

    m_criterion->setCurrentIndex(YearEndNothing);
    // Called directly because setCurrentIndex() sends no signal when the index was already this
    // one, and the choice and search boxes must still be set up.
    criterionChosen(YearEndNothing);
    m_kind->setCurrentIndex(0);
    m_name->setCurrentIndex(0);
    m_number->setCurrentIndex(0);

    m_legalCode->clear();
    // The key -1 marks the prompt as no real code. makeFile() recognises it by its text, so this
    // text and the one tested there must stay the same.
    m_legalCode->addItem(u"선택"_s, QVariant::fromValue<qlonglong>(-1));
    for (const LegalCodeEntry& e : ReadLegalCodes(m_db))
        m_legalCode->addItem(e.code, QVariant::fromValue<qlonglong>(e.key));
    m_legalCode->setCurrentIndex(0);
    const std::optional<LegalBasisChoice> stored = ReadLegalBasis(m_db);
    const QString clientCode = stored ? stored->code : QString();
    // Preselects the client's stored code. When the list doesn't hold it, the prompt stays, and
    // makeFile() then refuses the kinds that need a code.
    for (int i = 0; i < m_legalCode->count(); ++i) {
        if (m_legalCode->itemText(i) == clientCode) {
            m_legalCode->setCurrentIndex(i);
            break;
        }
    }
}

void YearEndScreen::loadDonors()
{
    // A second load never starts inside a running one (its yields let clicks through).
    if (m_run.trimmed().isEmpty() || m_loading)
        return;
    const FlagScope busy(m_loading);
    m_coverStatus->setText(u"데이터 로드중..."_s);
    m_cover->show();
    m_loadedDate = m_date->date().toString(u"yyyy-MM-dd"_s);
    const platform::UiYield yield({m_menu[0], m_menu[1], m_exclude, m_all, m_date, m_criterion, m_settingsButton});
    m_coverStatus->setText(u"(0 / 0 건) "_s);
    yield();
    m_list->hide();
    // Stays set over filling and ticking, so the rows don't each refresh the summary; it is
    // cleared before the select-all box is set.
    m_quietTicks = true;
    m_list->Clear();

    // The loader reports through these hooks: a row for the list, passed with its DonorSubinx
    // cell, the progress for the cover, and a yield that lets the window respond. They refer to
    // locals of this call and must not outlive it.
    DonorLoadHooks hooks;
    hooks.append = [this](const QStringList& cells) { m_list->AddRow(cells, cells.value(DonorSubinx)); };
    hooks.progress = [this](qint64 done, qint64 total) {
        m_coverBar->setRange(0, static_cast<int>(total));
        m_coverBar->setValue(static_cast<int>(done));
        m_coverStatus->setText(u"("_s + QString::number(done) + u"/"_s + QString::number(total) + u" 건) "_s);
    };
    hooks.yield = [&yield] { yield(); };
    {
        // A failed query shows the connection's box and ends the program; on its
        // way out the program first says that the list did not load.
        platform::ProgramEnd& end = m_context.programEnd();
        const int notice = end.addCleanup([this] {
            m_context.messages().show(
                u"데이터 로드에 실패 하였습니다.(인터넷연결 상태를 확인하여 주십시오.)\r\n\r\n프로그램을 종료 합니다."_s,
                platform::Buttons::Ok, u"확인"_s);
        });
        // Takes the notice back when this block is left; if it stayed, a later program end would
        // claim that the list failed to load.
        const auto forget = qScopeGuard([&end, notice] { end.removeCleanup(notice); });
        LoadYearEndDonors(m_db, m_run, hooks);
    }

    // A range of 0 to 1 gives an empty bar; 0 to 0 would make Qt show a moving busy bar.
    m_coverBar->setRange(0, 1);
    m_coverBar->setValue(0);
    m_coverStatus->setText(u"(0 / 0 건) "_s);
    m_list->show();
    m_list->setAllSelected(true);
    m_coverStatus->setText(u"데이터 로드완료..."_s);
    yield();
    m_quietTicks = false;
    // If the box was unticked this runs checkAllToggled(); if it was ticked already no signal
    // comes, which is why the rows are ticked above and the summary is refreshed below in either
    // case.
    m_all->setChecked(true);
    m_cover->hide();
    ShowSelectionSummary();
}

// Copies the whole list, hidden columns included, as text. Row r here belongs to entry r of
// listTicks(), so take both without changing the list in between.
QList<QStringList> YearEndScreen::listCells() const
{
    QList<QStringList> rows;
    rows.reserve(m_list->ListCount());
    for (int r = 0; r < m_list->ListCount(); ++r) {
        QStringList cells;
        cells.reserve(m_list->Cols());
        for (int c = 0; c < m_list->Cols(); ++c)
            cells.append(m_list->Cell(r, c));
        rows.append(cells);
    }
    return rows;
}

QList<bool> YearEndScreen::listTicks() const
{
    QList<bool> ticks;
    ticks.reserve(m_list->ListCount());
    for (int r = 0; r < m_list->ListCount(); ++r)
        ticks.append(m_list->Selected(r));
    return ticks;
}

// Writes back only the ticks that differ and stops at the shorter of the two lengths. It leaves
// the summary alone; the caller refreshes it afterwards.
void YearEndScreen::setListTicks(const QList<bool>& ticks)
{
    m_quietTicks = true;
    for (int r = 0; r < ticks.size() && r < m_list->ListCount(); ++r) {
        if (m_list->Selected(r) != ticks[r])
            m_list->setSelected(r, ticks[r]);
    }
    m_quietTicks = false;
}

int YearEndScreen::tickedCount() const
{
    int count = 0;
    for (int r = 0; r < m_list->ListCount(); ++r)
        count += m_list->Selected(r) ? 1 : 0;
    return count;
}

void YearEndScreen::ShowSelectionSummary()
{
    m_summary->setText(yearEndSelectionText(SumYearEndSelection(listCells(), listTicks())));
}

// Shows the input that fits the criterion: the choice box for the four listed ones, the search box
// for the two amounts and the name, and neither for YearEndNothing. The won sign appears with the
// amounts only.
void YearEndScreen::criterionChosen(int criterion)
{
    m_won->hide();
    m_choice->clear();
    const QList<YearEndChoice> choices = yearEndChoices(m_db, criterion);
    for (const YearEndChoice& c : choices)
        m_choice->addItem(c.text, QVariant::fromValue<qlonglong>(c.key));
    const bool listed = criterion == YearEndMemberState || criterion == YearEndBranch || criterion == YearEndAgency
                        || criterion == YearEndManager;
    const bool typed =
        criterion == YearEndAmountAtLeast || criterion == YearEndAmountAtMost || criterion == YearEndName;
    m_choice->setVisible(listed);
    m_search->setVisible(typed);
    // A single branch leaves nothing to choose, so the box is enabled from two on; the other lists
    // need just one entry. untickMatching() does nothing for a listed criterion while the box is
    // disabled.
    if (criterion == YearEndBranch)
        m_choice->setEnabled(choices.size() > 1);
    else
        m_choice->setEnabled(!choices.isEmpty());
    if (criterion == YearEndAmountAtLeast || criterion == YearEndAmountAtMost)
        m_won->show();
    if (typed)
        m_search->setFocus();
    if (listed && m_choice->count() > 0)
        m_choice->setCurrentIndex(0);
}

// Has ExcludeYearEndDonors() change a copy of the ticks by the chosen criterion and writes the
// result back at the end, so an early return leaves the list as it was.
void YearEndScreen::untickMatching()
{
    YearEndExclusion e;
    e.criterion = m_criterion->currentIndex();
    e.typed = m_search->text();
    switch (e.criterion) {
    case YearEndMemberState:
    case YearEndBranch:
    case YearEndAgency:
    case YearEndManager:
        if (!m_choice->isEnabled() || m_choice->currentIndex() < 0)
            return;
        break;
    case YearEndNothing:
        return;
    default:
        if (const QString refusal = yearEndExclusionRefusal(e.criterion, e.typed); !refusal.isEmpty()) {
            m_context.messages().show(refusal);
            return;
        }
        break;
    }
    e.choice = {m_choice->currentText(), m_choice->currentData().toLongLong()};
    QList<bool> ticks = listTicks();
    ExcludeYearEndDonors(listCells(), ticks, e);
    setListTicks(ticks);
    ShowSelectionSummary();
}

// Starts from the ticks as they are, not from a full list, so earlier exclusions go into the
// filter as well. The same option number reaches the file builders through currentSettings().
void YearEndScreen::numberFilterClicked(int option)
{
    QList<bool> ticks = listTicks();
    FilterYearEndNumbers(listCells(), ticks, option);
    setListTicks(ticks);
    ShowSelectionSummary();
}

void YearEndScreen::checkAllToggled(bool ticked)
{
    m_quietTicks = true;
    m_list->setAllSelected(ticked);
    m_quietTicks = false;
    ShowSelectionSummary();
}

void YearEndScreen::fileDateChanged()
{
    // Only the month counts: an m_loadedDate of "2024-03-31" gives "2024-03", so 2024-03-01
    // refreshes the summary and 2024-04-01 loads the donors again.
    if (m_date->date().toString(u"yyyy-MM"_s) != m_loadedDate.left(7))
        loadDonors();
    else
        ShowSelectionSummary();
}

YearEndSettings YearEndScreen::currentSettings() const
{
    YearEndSettings s;
    s.runNumber = m_run;
    s.legalCode = m_legalCode->currentText();
    s.nameChoice = m_name->currentIndex();
    s.numberChoice = m_number->currentIndex();
    s.numberFilter = 0;
    for (int i = 0; i < m_numbers.size(); ++i) {
        if (m_numbers[i]->isChecked())
            s.numberFilter = i;
    }
    s.incentive = -1;
    for (int i = 0; i < m_incentive.size(); ++i) {
        if (m_incentive[i]->isChecked())
            s.incentive = i;
    }
    s.fileDate = m_date->date();
    // Ticked donors go in by their DonorSubinx cell in list order; a cell that isn't a number
    // would become 0.
    for (int r = 0; r < m_list->ListCount(); ++r) {
        if (m_list->Selected(r))
            s.tickedDonors.append(m_list->Cell(r, DonorSubinx).toLongLong());
    }
    return s;
}

// Checks in order: no running load, at least one tick, a legal code unless the kind is KeepCopy,
// and the user's yes. The settings are read only after that, and a sheet is exported only when its
// outcome is Built.
void YearEndScreen::makeFile()
{
    // No file is made from a list that is still loading.
    if (m_loading)
        return;
    const int ticked = tickedCount();
    if (ticked == 0) {
        m_context.messages().show(QString::fromUtf16(kYearEndNoneTicked));
        return;
    }
    // currentIndex() is -1 with nothing selected, and max() turns that into the first kind. The
    // cast relies on yearEndFileKinds() listing the kinds in the order of the enum.
    const auto kind = static_cast<YearEndFileKind>(std::max(0, m_kind->currentIndex()));
    if (m_legalCode->currentText() == u"선택"_s && kind != YearEndFileKind::KeepCopy) {
        m_context.messages().show(yearEndNoCodeText());
        return;
    }
    ShowSelectionSummary();
    if (!m_context.messages().ask(yearEndConfirmText(kind, ticked)))
        return;
    const YearEndSettings settings = currentSettings();
    switch (kind) {
    case YearEndFileKind::YearEndForm:
        m_sheet = BuildYearEndForm(m_db, settings);
        break;
    case YearEndFileKind::EReceiptForm:
        m_sheet = BuildEReceiptForm(m_db, settings);
        break;
    case YearEndFileKind::KeepCopy:
        m_sheet = BuildKeepCopyList(m_db, settings);
        break;
    }
    switch (m_sheet.outcome) {
    case SheetOutcome::NoTarget:
        m_context.messages().show(QString::fromUtf16(kYearEndNoTarget), platform::Buttons::Ok,
                                  platform::MessageBox::programTitle());
        return;
    case SheetOutcome::Busy:
        m_context.messages().show(m_sheet.busyText);
        return;
    case SheetOutcome::Built:
        exportSheet(m_sheet);
        return;
    }
}

void YearEndScreen::exportSheet(const YearEndSheet& sheet)
{
    platform::FlexGrid& grid = *m_sheetGrid;
    grid.Clear();
    // Two rows come first so that a row remains beyond the header when setFixedRows(1) runs; the
    // real count follows. With 120 data rows the grid gets 121, and writeRows() begins at row 1.
    grid.setRows(2);
    grid.setCols(static_cast<int>(sheet.columns.size()));
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setRows(static_cast<int>(sheet.rows.size()) + 1);
    for (int c = 0; c < sheet.columns.size(); ++c) {
        grid.setTextMatrix(0, c, sheet.columns[c].title);
        grid.setColWidth(c, sheet.columns[c].width);
        grid.setColAlignment(c, sheet.columns[c].alignment);
    }
    grid.writeRows(1, sheet.rows);
    exporting::ExportGridToExcel(m_context, grid, sheet.title, grid.Cols() - 1, true);
}

void YearEndScreen::toggleSettings()
{
    if (m_settings->isHidden()) {
        m_settings->resize(std::max(px(7155), m_settings->sizeHint().width()),
                           std::max(px(3330), m_settings->sizeHint().height()));
        // At 15 twips to the pixel the panel sits at y 72 while the help popup is open and at 216
        // otherwise; toggleHelpPopup() and closeHelpPopup() keep to the same two heights.
        m_settings->move(m_settings->x(), m_helpPopup->isVisible() ? px(1080) : px(3240));
        m_settings->show();
        m_settings->raise();
    } else {
        m_settings->hide();
    }
}

void YearEndScreen::toggleHelpPopup()
{
    if (!m_browser) {
        m_browser = new QWebEngineView(m_helpPopup);
        m_browser->setObjectName(u"WB1"_s);
        m_helpPopup->layout()->addWidget(m_browser);
    }
    m_browser->load(QUrl(shared::legalBasisHelpUrl(m_context.install())));
    m_helpPopup->resize(px(10225), px(7695));
    m_helpPopup->setVisible(m_helpPopup->isHidden());
    m_helpPopup->raise();
    // Comes after setVisible(), since the height depends on whether the popup now shows. The
    // settings panel is raised last to stay above the popup.
    m_settings->move(m_settings->x(), m_helpPopup->isVisible() ? px(1080) : px(3240));
    m_settings->raise();
}

void YearEndScreen::closeHelpPopup()
{
    m_helpPopup->hide();
    m_settings->move(m_settings->x(), px(3240));
}

void YearEndScreen::closeScreen()
{
    shared::closeScreenWindow(this);
}

} // namespace velto::donations
