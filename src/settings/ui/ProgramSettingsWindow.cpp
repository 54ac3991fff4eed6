/*
 * Builds the program settings form and stores most choices the moment the user makes them, without
 * a common save button. The constructor creates the option, billing, withdrawal and folder
 * sections and then calls load(), which fills them from the session, the SMS module and the
 * company row. While load() runs, m_loaded is false, and the handlers that test it return without
 * writing. Control indexes carry meaning throughout: a check box number selects the setting to
 * write, and a combo item number is the digit stored. Only the sender name and the month limit
 * wait for an apply button.
 */
#include "settings/ui/ProgramSettingsWindow.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "shared/ui/FormHelpers.h"
#include "sms/SmsSender.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/AutoWithdrawalSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::settings {

namespace {

QComboBox* makeCombo(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    // Adding items to an empty combo box selects the first one. Going back to -1 keeps a setting
    // that was never loaded from looking like a real choice; callers connect their handlers
    // afterwards, so nothing is written here.
    combo->setCurrentIndex(-1);
    return combo;
}

// Digits are item positions counted from 0. With five items, 0 to 4 select an entry, while 5 or a
// negative digit clears the choice.
void selectDigit(QComboBox* combo, int digit)
{
    // A digit the list cannot show leaves the box without a choice.
    combo->setCurrentIndex(digit >= 0 && digit < combo->count() ? digit : -1);
}

// A label that does something when clicked: the "？" of the SMS panel and the panel itself.
class ClickLabel final : public QLabel
{
public:
    // The action is a plain callback, so the class needs no signal of its own. It is called
    // without a test and therefore must not be empty.
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> clicked)
        : QLabel(text, parent), m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

ProgramSettingsWindow::ProgramSettingsWindow(core::AppContext& context, sms::SmsModule* sms, QWidget* parent)
    : QWidget(parent), m_context(context), m_sms(sms)
{
    setObjectName(u"frmDoc15"_s);
    setWindowTitle(u"프로그램 설정"_s);
    // A module handed in belongs to the caller and has to outlive this window. Without one the
    // window owns a module itself and loads the sender at once, because load() reads the name and
    // number from m_sms without a null test.
    if (!m_sms) {
        m_ownSms = std::make_unique<sms::SmsModule>(context);
        m_ownSms->LoadSmsSender();
        m_sms = m_ownSms.get();
    }

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_pan = new QWidget;
    m_pan->setObjectName(u"rePan"_s);
    // The panel stops growing at 900 pixels. Until then its stretch of 100 beats the two side
    // stretches of 0; beyond that they share the rest, so about 150 stays free on each side of a
    // 1200 pixel view.
    m_pan->setMaximumWidth(900);
    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->addStretch();
    centre->addWidget(m_pan, 100);
    centre->addStretch();
    scroll->setWidget(holder);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* path = new QLabel(u"▶  기초환경 > 프로그램 설정"_s, this);
    path->setObjectName(u"lblPath"_s);
    path->setStyleSheet(u"background-color: #466198; color: white; font-weight: bold; padding: 4px;"_s);
    outer->addWidget(path);
    outer->addWidget(scroll, 1);

    // The build functions and the withdrawal section append themselves to this layout, the former
    // through pan->layout(). It has to exist before the first of them runs, and the order of the
    // calls is the order on screen.
    auto* layout = new QVBoxLayout(m_pan);
    auto* section = new QLabel(u"◈ 프로그램 설정"_s, m_pan);
    section->setStyleSheet(u"font-weight: bold;"_s);
    layout->addWidget(section);
    buildOptions(m_pan);
    buildBilling(m_pan);
    m_auto = new AutoWithdrawalSection(context, m_pan);
    layout->addWidget(m_auto);
    buildFolders(m_pan);
    layout->addStretch();

    // Has to stay last: it writes into controls of every section without testing whether they
    // exist.
    load();
}

// Defined here, where SmsModule is a complete type, because destroying m_ownSms needs its full
// definition.
ProgramSettingsWindow::~ProgramSettingsWindow() = default;

// The position of a caption is the number of its option, and load(), enableForLogin() and
// optionClicked() all rely on it. Moving a caption without changing them would make a box show and
// write another setting.
void ProgramSettingsWindow::buildOptions(QWidget* pan)
{
    auto* box = new QGroupBox(u"프로그램 옵션"_s, pan);
    auto* grid = new QGridLayout(box);
    const QString captions[] = {
        u"파일생성후 송신프로그램 실행"_s,
        u"프로그램 실행시 자동 로그인"_s,
        u"프로그램 실행시 수신된 화일이 있는경우 파일처리 화면으로 이동"_s,
        u"일괄매출 발생후 파일생성 화면으로 이동"_s,
        u"금월 정보만 표시 (최근매출일1,최근매출액1,최근매출일2,최근매출액2,최근수금일,최근수금액 )"_s,
        u"출금화일 생성시 건당한도금액으로 분할  (※ 미체크시 매출예정액으로 분할됨)"_s,
        u"신규등록/변경시 품목 사용안함."_s,
        u"출금신청시 생성일자 이후 매출 자동제외(도른문의바람)"_s,
        u"출금신청시 정기분 원장매출 무시하고 일괄매출 발생"_s,
        u"할부완납시 회원상태 자동 해지 처리(도른문의바람)"_s,
    };
    for (int i = 0; i < 10; ++i) {
        m_options[i] = new QCheckBox(captions[i], box);
        m_options[i]->setObjectName(u"Check1_"_s + QString::number(i));
        // clicked comes from the user alone, unlike toggled, so the setChecked() calls in load()
        // do not arrive here.
        connect(m_options[i], &QCheckBox::clicked, this, [this, i] { optionClicked(i); });
    }
    for (int i = 0; i < 7; ++i)
        grid->addWidget(m_options[i], i, 0, 1, 2);
    m_fixedColumns =
        makeCombo(box, u"Combo1"_s, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s});
    auto* fixedRow = new QHBoxLayout;
    fixedRow->addWidget(new QLabel(u"회원정보 틀고정수"_s, box));
    fixedRow->addWidget(m_fixedColumns);
    fixedRow->addStretch();
    grid->addLayout(fixedRow, 7, 0, 1, 2);
    // Grid row 7 belongs to the fixed column line, which moves options 7 to 9 down to rows 8 to
    // 10. The note placed at row 9 therefore stands beside option 8.
    for (int i = 7; i < 10; ++i)
        grid->addWidget(m_options[i], i + 1, 0, 1, 2);
    m_askNote = new QLabel(u"(도른문의바람)"_s, box);
    m_askNote->setObjectName(u"Label5"_s);
    grid->addWidget(m_askNote, 9, 1, Qt::AlignRight);
    pan->layout()->addWidget(box);

    // The list starts at 1 while items count from 0: item 2 stores 3 columns, and load() subtracts
    // the 1 again. Item -1 means no choice and stores nothing.
    connect(m_fixedColumns, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (item >= 0)
            setFixedColumns(m_context, item + 1);
    });
}

// Item positions are the digits kept in the company's settings, so new items may only be added at
// the end of a list. Row i uses the positions BillingBoth + i and WithdrawalBoth + i, which ties
// the order of the rows to the stored layout too.
void ProgramSettingsWindow::buildBilling(QWidget* pan)
{
    auto* box = new QGroupBox(u"CMS 청구 처리방법"_s, pan);
    auto* grid = new QGridLayout(box);
    const QString rows[] = {u"정기분+미납분"_s, u"정기분만 청구시"_s, u"미납분만 청구시"_s};
    const QStringList billing[] = {
        {u"월단위 청구"_s, u"분할 청구"_s, u"합산 청구"_s, u"정기(합산), 미납(합산) "_s, u"정기(분할), 미납(합산)"_s},
        {u"합산 청구"_s, u"분할 청구"_s},
        {u"월단위 청구"_s, u"분할 청구"_s, u"합산 청구"_s},
    };
    // Only the first row knows a third kind. A stored digit 2 selects it there but leaves the box
    // of the other two rows without a choice.
    const QStringList withdrawal[] = {
        {u"완전출금"_s, u"부분출금"_s, u"미납분만 부분출금"_s},
        {u"완전출금"_s, u"부분출금"_s},
        {u"완전출금"_s, u"부분출금"_s},
    };
    grid->addWidget(new QLabel(u"청구 방법"_s, box), 0, 1);
    grid->addWidget(new QLabel(u"완전/부분"_s, box), 0, 2);
    for (int i = 0; i < 3; ++i) {
        m_billing[i] = makeCombo(box, u"Combo3_"_s + QString::number(i), billing[i]);
        m_withdrawal[i] = makeCombo(box, u"Combo4_"_s + QString::number(i), withdrawal[i]);
        grid->addWidget(new QLabel(rows[i], box), i + 1, 0);
        grid->addWidget(m_billing[i], i + 1, 1);
        grid->addWidget(m_withdrawal[i], i + 1, 2);
        connect(m_billing[i], &QComboBox::currentIndexChanged, this, [this, i] { billingChosen(false, i); });
        connect(m_withdrawal[i], &QComboBox::currentIndexChanged, this, [this, i] { billingChosen(true, i); });
    }

    auto* autoSalesCaption = new QLabel(u"출금신청시 자동매출"_s, box);
    autoSalesCaption->setToolTip(u"EA21 파일 생성시 생성일자 기준 미발생 매출을 일괄 생성함."_s);
    m_autoSales = makeCombo(box, u"Combo5"_s, {u"사용함"_s, u"미사용"_s});
    // Starts disabled; enableForLogin() and later monthChosen() decide whether it can be used.
    m_autoSales->setEnabled(false);
    grid->addWidget(autoSalesCaption, 4, 0);
    grid->addWidget(m_autoSales, 4, 1);
    connect(m_autoSales, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (m_loaded && item >= 0)
            writeCmsSetDigit(m_context.db(), CmsSet::AutoSales, item);
    });

    auto* monthRow = new QHBoxLayout;
    m_month[0] = new QRadioButton(u"금월"_s, box);
    m_month[1] = new QRadioButton(u"전월"_s, box);
    for (int i = 0; i < 2; ++i) {
        m_month[i]->setObjectName(u"Option1_"_s + QString::number(i));
        m_month[i]->setEnabled(false);
        monthRow->addWidget(m_month[i]);
        // Changing the month toggles both buttons, one off and one on. Reacting to the one that
        // goes on makes monthChosen() run once per change.
        connect(m_month[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                monthChosen();
        });
    }
    monthRow->addStretch();
    grid->addWidget(new QLabel(u"정기분 선택"_s, box), 4, 2);
    grid->addLayout(monthRow, 4, 3);

    m_passbook = makeCombo(box, u"Combo2"_s, {u"사용불가"_s, u"회차표기"_s, u"월분표기"_s});
    m_passbook->setEnabled(false);
    m_passbookLine = new QLineEdit(box);
    m_passbookLine->setObjectName(u"Text1"_s);
    m_passbookLine->setReadOnly(true);
    grid->addWidget(new QLabel(u"통장 추가기재내역"_s, box), 5, 0);
    grid->addWidget(m_passbook, 5, 1);
    grid->addWidget(m_passbookLine, 5, 2, 1, 2);
    // A new choice here only redraws the sample line beside it and stores nothing.
    connect(m_passbook, &QComboBox::currentIndexChanged, this, &ProgramSettingsWindow::showPassbookPreview);

    m_virtual = makeCombo(box, u"Combo7"_s, {u"신규등록시 자동등록"_s, u"관리자 지정 등록"_s});
    grid->addWidget(new QLabel(u"가상계좌 등록방식"_s, box), 6, 0);
    grid->addWidget(m_virtual, 6, 1);
    connect(m_virtual, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (m_loaded && item >= 0)
            setVirtualAccountMode(m_context.db(), item);
    });

    m_searchStyle = makeCombo(box, u"Combo8"_s, {u"조회 항목별 선택"_s, u"조회 항목내 재조회"_s});
    m_screenStyle = makeCombo(box, u"Combo9"_s, {u"분리형 화면"_s, u"통합형 화면"_s});
    m_screenStyle->setEnabled(false);
    grid->addWidget(new QLabel(u"조회/변경 화면 방식"_s, box), 7, 0);
    grid->addWidget(m_searchStyle, 7, 1);
    grid->addWidget(m_screenStyle, 7, 2);
    connect(m_searchStyle, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (m_loaded && item >= 0)
            setSearchStyle(m_context.db(), item);
    });
    grid->setColumnStretch(3, 1);
    pan->layout()->addWidget(box);
}

// The numbers tie boxes to buttons: boxes 0 to 2 are the folders with their browse buttons, box 3
// is the sender name with button 3, and box 4 is the read-only sender number without a button.
// Slot 4 of m_buttons is not filled here, so a loop over the buttons must not run through it.
void ProgramSettingsWindow::buildFolders(QWidget* pan)
{
    auto* box = new QGroupBox(u"폴더 및 SMS 설정"_s, pan);
    auto* grid = new QGridLayout(box);
    const QString captions[] = {u"엑셀저장 폴더"_s, u"CMS파일 백업폴더"_s, u"DIRUve2 실행폴더"_s, u"회   사   명"_s,
                                u"발 신 번 호"_s};
    for (int i = 0; i < 5; ++i) {
        m_ini[i] = new QLineEdit(box);
        m_ini[i]->setObjectName(u"inidta_"_s + QString::number(i));
        // Row 3 is kept for the note about the folders, so box 3 goes to row 4 and box 4 to row 5.
        const int row = i < 3 ? i : i + 1;
        grid->addWidget(new QLabel(captions[i], box), row, 0);
        grid->addWidget(m_ini[i], row, 1);
    }
    m_ini[4]->setReadOnly(true);
    // The sender name's column holds 40 characters: the box takes no more.
    m_ini[3]->setMaxLength(40);
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QPushButton(i < 3 ? u"변경"_s : u"적용"_s, box);
        m_buttons[i]->setObjectName(u"scrBTN_"_s + QString::number(i));
        grid->addWidget(m_buttons[i], i < 3 ? i : i + 1, 2);
    }
    grid->addWidget(new QLabel(u"※ 폴더의 위치는 가급적 변경하지 마십시오."_s, box), 3, 1);
    m_smsHelp = new ClickLabel(u"？"_s, box, [this] { toggleSmsInfo(); });
    m_smsHelp->setObjectName(u"Btn_SMS_PI"_s);
    grid->addWidget(m_smsHelp, 4, 3);

    m_monthLimit = new QLineEdit(box);
    m_monthLimit->setObjectName(u"mx_max"_s);
    m_monthLimit->setMaximumWidth(60);
    m_buttons[5] = new QPushButton(u"적용"_s, box);
    m_buttons[5]->setObjectName(u"scrBTN_5"_s);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(new QLabel(u"신규등록시 월청구 제한 기본값 :"_s, box));
    limitRow->addWidget(m_monthLimit);
    limitRow->addWidget(new QLabel(u"개월치"_s, box));
    limitRow->addWidget(m_buttons[5]);
    limitRow->addWidget(new QLabel(u"※ 0인 경우 제한 하지 않습니다. "_s, box));
    limitRow->addWidget(new QLabel(u"※ 본사, 지점, 대리점 각각 별도 지정"_s, box));
    limitRow->addStretch();
    grid->addLayout(limitRow, 6, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    pan->layout()->addWidget(box);

    // The SMS information panel lies over the screen; a click anywhere on it hides it.
    m_smsInfo = new QFrame(this);
    m_smsInfo->setObjectName(u"Pic_Info_smsSet"_s);
    m_smsInfo->setFrameShape(QFrame::Box);
    m_smsInfo->setStyleSheet(u"QFrame#Pic_Info_smsSet { background-color: #FFFFE1; }"_s);
    auto* info = new QVBoxLayout(m_smsInfo);
    auto* close = new ClickLabel(u"※ SMS 발송시 사용되는 정보                                             X"_s
                                     + u"\n\n* 회사명 - SMS 발송화면에서 메세지 작성시 [@C] : 업체명에 해당하는 값"_s
                                     + u"\n   상호와 다르게 입력가능합니다.(따옴표 등의 일부 특수문자는 설정 불가)"_s
                                     + u"\n* 발신번호 - SMS 발송화면에서 발송직전 확인되는 발신번호"_s
                                     + u"\n   수정을 원하실 경우 도른Kelt(1600-0000)으로 연락바랍니다."_s,
                                 m_smsInfo, [this] { m_smsInfo->hide(); });
    close->setObjectName(u"Lbl_PI_Close"_s);
    info->addWidget(close);
    m_smsInfo->hide();

    for (int i = 0; i < 3; ++i)
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { browseFolder(i); });
    connect(m_buttons[3], &QPushButton::clicked, this, &ProgramSettingsWindow::applySenderName);
    connect(m_buttons[5], &QPushButton::clicked, this, &ProgramSettingsWindow::applyMonthLimit);
}

// Shows the stored state without storing it again. The first seven options come from the session
// and the last three from the company row; if that row cannot be read, its controls keep what they
// showed before.
void ProgramSettingsWindow::load()
{
    m_loaded = false;
    core::SessionState& s = m_context.session();
    m_ini[0]->setText(s.ExcelFolder);
    m_ini[1]->setText(s.BackupFolder);
    m_ini[2]->setText(s.CmsProFolder);
    m_ini[3]->setText(m_sms->SmsSenderName);
    m_ini[4]->setText(m_sms->SmsSenderNumber);
    m_monthLimit->setText(QString::number(s.MonthMax));
    selectDigit(m_fixedColumns, s.FixedGridColumns - 1);
    m_auto->prepare();
    for (int i = 0; i < 7; ++i)
        m_options[i]->setChecked(s.ProgramOptions[i] == 1);
    enableForLogin();

    if (const auto row = readCompanySettings(m_context.db())) {
        // Must be set before the passbook box is selected below, since that selection already
        // draws the preview from this title.
        m_accountTitle = row->accountTitle;
        // A stored mode that is not a number converts to 0 and selects the first item.
        selectDigit(m_virtual, row->virtualAccountMode.toInt());
        // With neither way of transfer active, the boxes fed from cmsSet are not touched, so after
        // construction they show no choice.
        if (s.transfersDirectToKftc() || s.transfersThroughRelay()) {
            for (int i = 0; i < 3; ++i) {
                selectDigit(m_billing[i], cmsSetDigit(row->cmsSet, CmsSet::BillingBoth + i));
                if (s.transfersDirectToKftc()) {
                    selectDigit(m_withdrawal[i], cmsSetDigit(row->cmsSet, CmsSet::WithdrawalBoth + i));
                } else {
                    // The relay withdraws in full: the stored digits stay as they are.
                    m_withdrawal[i]->setCurrentIndex(0);
                }
            }
            selectDigit(m_autoSales, cmsSetDigit(row->cmsSet, CmsSet::AutoSales));
            selectDigit(m_passbook, cmsSetDigit(row->cmsSet, CmsSet::PassbookNote));
            selectDigit(m_searchStyle, cmsSetDigit(row->cmsSet, CmsSet::SearchStyle));
            selectDigit(m_screenStyle, cmsSetDigit(row->cmsSet, CmsSet::ScreenStyle));
        }
        m_auto->showCompany(*row);
        // Only an exact capital Y switches the option on; an empty or different value leaves it
        // off.
        m_options[7]->setChecked(row->checkExceptUse == u"Y"_s);
        m_options[8]->setChecked(row->ignoreNonpayUse == u"Y"_s);
        m_options[9]->setChecked(row->installmentCheckUse == u"Y"_s);
    }
    // Selecting the item that is already current emits no signal, so a changed account title would
    // not show without this direct call.
    showPassbookPreview();
    // This may run monthChosen(), which returns at once because m_loaded is still false. Raising
    // the flag any earlier would store the month again and override the enabling of the automatic
    // sales box.
    m_month[s.MonthDivide ? 0 : 1]->setChecked(true);
    m_loaded = true;
}

// programSettingsEnabling() derives the permissions from the session, and this method only hands
// them to the controls. Options 1, 4 and 6 are absent from the lists and so stay usable for every
// login.
void ProgramSettingsWindow::enableForLogin()
{
    const ProgramSettingsEnabling e = programSettingsEnabling(m_context.session());
    // The list names its element type because check boxes and combo boxes have no common type the
    // compiler would deduce by itself.
    for (QWidget* w : std::initializer_list<QWidget*>{m_options[0], m_options[2], m_options[3], m_options[5], m_virtual,
                                                      m_searchStyle, m_billing[0], m_billing[1], m_billing[2]})
        w->setEnabled(e.headOfficeSwitches);
    for (QComboBox* box : m_withdrawal)
        box->setEnabled(e.withdrawalKinds);
    for (int i = 7; i < 10; ++i)
        m_options[i]->setEnabled(e.supportSwitches);
    m_autoSales->setEnabled(e.supportSwitches);
    m_month[0]->setEnabled(e.monthChoice);
    m_month[1]->setEnabled(e.monthChoice);
    m_askNote->setStyleSheet(e.supportSwitches ? u"color: rgb(64, 64, 64);"_s : u"color: palette(dark);"_s);
}

// Three ranges go to three stores: 0 to 5 are program options, 6 is the item switch, and 7 to 9
// become the CompanySwitch values 0 to 2. Option 8, for example, writes switch 1, so that
// enumeration must keep the order of the captions.
void ProgramSettingsWindow::optionClicked(int index)
{
    if (!m_loaded)
        return;
    const bool on = m_options[index]->isChecked();
    if (index < 6)
        setProgramOption(m_context, index, on);
    else if (index == 6)
        setItemsUnused(m_context.db(), on);
    else
        writeCompanySwitch(m_context.db(), static_cast<CompanySwitch>(index - 7), on);
}

// Stores the digit of one billing or withdrawal box. Only row 0 can hold a conflicting pair, and
// its test needs both boxes, whichever of them was changed.
void ProgramSettingsWindow::billingChosen(bool withdrawalBox, int index)
{
    if (!m_loaded)
        return;
    if (index == 0 && billingConflicts(m_billing[0]->currentIndex(), m_withdrawal[0]->currentIndex())) {
        m_context.messages().show(kBillingConflictMessage);
        // If this changes the item, the box's signal calls this method again and the inner call
        // stores the 0. The outer call then goes on to store its own box, which it reads only now,
        // so a refused withdrawal kind is never written.
        m_withdrawal[0]->setCurrentIndex(0);
    }
    QComboBox* box = withdrawalBox ? m_withdrawal[index] : m_billing[index];
    if (box->currentIndex() < 0)
        return;
    // Row 2 of the withdrawal boxes, for example, goes to position WithdrawalBoth + 2.
    const int position = (withdrawalBox ? CmsSet::WithdrawalBoth : CmsSet::BillingBoth) + index;
    writeCmsSetDigit(m_context.db(), position, box->currentIndex());
}

// Runs when one of the month buttons goes on. Choosing the previous month sets the automatic sales
// to item 1, not used, and locks the box; returning to this month unlocks it but leaves that item
// selected.
void ProgramSettingsWindow::monthChosen()
{
    if (!m_loaded)
        return;
    const bool thisMonth = m_month[0]->isChecked();
    {
        // The logic turns the automatic sales off itself.
        const QSignalBlocker quiet(m_autoSales);
        if (!thisMonth)
            m_autoSales->setCurrentIndex(1);
    }
    m_autoSales->setEnabled(thisMonth);
    if (auto built = setMonthDivide(m_context.db(), thisMonth); !built)
        m_context.messages().show(built.error());
}

void ProgramSettingsWindow::browseFolder(int index)
{
    // The dialog helper works on the box itself, so the old path has to be read before it runs.
    // The Excel and backup folders are stored with both paths, the third with the new one only.
    const QString before = m_ini[index]->text();
    shared::BrowseFolderInto(m_context, m_ini[index]);
    const QString now = m_ini[index]->text();
    if (index == 0) {
        setExcelFolder(m_context, before, now);
    } else if (index == 1) {
        if (auto made = setBackupFolder(m_context, before, now); !made)
            m_context.messages().show(made.error());
    } else {
        setCmsProFolder(m_context, now);
    }
}

void ProgramSettingsWindow::applySenderName()
{
    const QString name = cleanSenderName(m_ini[3]->text());
    // The cleaned name also goes into the module in memory. When the caller supplied that module,
    // its other users see the new name without loading it again.
    m_sms->SmsSenderName = name;
    saveSenderName(m_context, name);
    m_context.messages().show(kAppliedMessage);
}

void ProgramSettingsWindow::applyMonthLimit()
{
    const auto months = parseMonthLimit(m_monthLimit->text());
    // A text that cannot be read as a limit stores nothing. The box falls back to 0, which means
    // no limit, but that takes effect only when the user applies it.
    if (!months) {
        m_context.messages().show(kBadMonthLimitMessage);
        m_monthLimit->setText(u"0"_s);
        return;
    }
    saveMonthLimit(m_context.db(), *months);
    m_context.messages().show(kAppliedMessage);
}

void ProgramSettingsWindow::toggleSmsInfo()
{
    if (m_smsInfo->isVisible()) {
        m_smsInfo->hide();
        return;
    }
    // The height is used on the next step, so the panel must have its final size first. At 15
    // twips a pixel the corner is 140 by 472; a window 600 high with a panel of 150 moves it up to
    // 450, and a window lower than the panel puts it at 0.
    m_smsInfo->adjustSize();
    // 2100 by 7080 twips from the form's corner, kept inside the window.
    m_smsInfo->move(140, qMax(0, qMin(472, height() - m_smsInfo->height())));
    // The panel shares its parent with the scroll area and has to be on top of it to be seen.
    m_smsInfo->raise();
    m_smsInfo->show();
}

void ProgramSettingsWindow::showPassbookPreview()
{
    const int item = m_passbook->currentIndex();
    // Without a choice the line keeps its last text.
    if (item >= 0)
        m_passbookLine->setText(passbookPreview(m_accountTitle, item));
}

} // namespace velto::settings
