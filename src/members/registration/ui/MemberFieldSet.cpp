/*
 * Builds the grid of member fields shared by the registration screen and the card, and keeps
 * fields that depend on each other in step. The build methods fill numbered slots of boxes and
 * lists, and later code reaches the fields by those numbers. A changed list goes through
 * followChoice to the step for that list, which relabels, hides or refills others; changed text
 * runs the period and limit calculations. Values leave through readInto and readEvidence and
 * return through writeBack and showEvidence. Signals are blocked while dependent lists are
 * refilled, so the follow-up step is then called by hand.
 */
#include "members/registration/ui/MemberFieldSet.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/MemberValueLists.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/CodeCombo.h"
#include "shared/ui/PostcodePicker.h"
#include "shared/ui/WebPostWindow.h"
#include "members/registration/RegistrationCheck.h"
#include "members/registration/RegistrationLists.h"
#include "members/registration/ui/AgreementEvidencePopup.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// The style sheet text doubles as state: hasRequiredLook compares a label's sheet with
// kRequiredLook, so a label restyled with another string no longer counts as required.
const QString kNormalLook = u"QLabel { background: #EFF3F7; color: #404040; padding: 2px; }"_s;
const QString kRequiredLook = u"QLabel { background: #FFFFC0; color: #C00000; padding: 2px; }"_s;
const QString kHolderTip = u"개인계좌인 경우 [생년월일] 6자리\r\n법인 또는 사업용 계좌인 경우 [사업자번호]"_s;
const QString kCardHolderTip = u" 개인계좌인 경우 [생년월일] 6자리\r\n 법인 또는 사업용 계좌인 경우 [사업자번호]"_s;
constexpr int kBoxWidth = 157; // 2355 twips

// The Tab sequence of the registration screen: indata(n) as n, cbo1(n) as
// 100 + n, then the named boxes.
constexpr int kTabSequence[] = {8,   9,  10,  11,  12, 104, 100, 200, 106, 23,  27,  25,  24,  114, 115, 108,
                                110, 26, 107, 105, 28, 109, 1,   101, 102, 103, 111, 112, 113, 18,  19,  20,
                                16,  2,  3,   4,   5,  6,   7,   13,  14,  15,  300, 301, 117, 31,  32};

} // namespace

// build() goes first, so the grid and the shared fields exist before the card adds its own parts.
MemberFieldSet::MemberFieldSet(core::AppContext& context, QWidget* parent, Variant variant)
    : QWidget(parent), m_context(context), m_variant(variant)
{
    setObjectName(u"MemberFieldSet"_s);
    build();
    if (isCard())
        buildCardParts();
}

QLabel* MemberFieldSet::makeLabel(const QString& caption, const QString& name)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setStyleSheet(kNormalLook);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(81);
    return label;
}

// n is both the slot in m_memberBoxes and the number in the object name, which eventFilter parses
// back, so the name must keep the form "indata_" plus number. A length of 0 leaves Qt's own
// maximum in place. A second call for the same n would replace the pointer and leave the first box
// without a slot.
QLineEdit* MemberFieldSet::makeBox(int n, int length)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(u"indata_"_s + QString::number(n));
    if (length > 0)
        box->setMaxLength(length);
    box->installEventFilter(this);
    m_memberBoxes[static_cast<size_t>(n)] = box;
    return box;
}

// The connection carries n, so followChoice can serve the lists as one handler. An editable list
// gets the event filter on its inner line edit as well, because typing and leaving the text happen
// there.
QComboBox* MemberFieldSet::makeCombo(int n, bool editable)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(u"cbo1_"_s + QString::number(n));
    combo->setEditable(editable);
    combo->setMinimumWidth(kBoxWidth);
    combo->installEventFilter(this);
    if (editable) {
        // Typed text stays as typed: no completion from the entries.
        combo->setCompleter(nullptr);
        combo->lineEdit()->installEventFilter(this);
    }
    m_memberLists[static_cast<size_t>(n)] = combo;
    connect(combo, &QComboBox::currentIndexChanged, this, [this, n] { followChoice(n); });
    return combo;
}

// Finds a label by object name among those made by switchedLabel. The switch methods use the
// answer without a null test, so a label must be built before a switch that names it can run.
QLabel* MemberFieldSet::label4(int n) const
{
    for (QLabel* label : m_switchedLabels) {
        if (label->objectName() == u"Label4_"_s + QString::number(n))
            return label;
    }
    return nullptr;
}

QLabel* MemberFieldSet::switchedLabel(int n, const QString& caption)
{
    QLabel* label = makeLabel(caption, u"Label4_"_s + QString::number(n));
    m_switchedLabels.append(label);
    return label;
}

// col counts pairs of label and box, not grid columns: pair 2 takes grid columns 4 and 5. With a
// null box the second cell stays free for the caller to fill.
void MemberFieldSet::addPair(int row, int col, QWidget* label, QWidget* box)
{
    m_grid->addWidget(label, row, col * 2);
    if (box)
        m_grid->addWidget(box, row, col * 2 + 1);
}

void MemberFieldSet::build()
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(4, 4, 4, 4);
    m_grid->setHorizontalSpacing(4);
    m_grid->setVerticalSpacing(3);
    buildCustomerRows();
    buildSalesRows();
    buildManagementRows();
    buildBusinessRows();
    buildEvidenceParts();
    buildHelpBoxes();

    // The copy runs one way: a new withdrawal day overwrites the sale day, but the sale day can
    // then be edited without changing the withdrawal day.
    connect(cbo1(Combo::WithdrawalDay), &QComboBox::editTextChanged, this,
            [this](const QString& text) { cbo1(Combo::SalesDay)->setEditText(text); });
    // The limit amount is derived from the monthly amount and the month count, so a change in
    // either box runs the same calculation.
    connect(indata(Field::MonthlyAmount), &QLineEdit::textChanged, this, &MemberFieldSet::showMonthLimit);
    connect(indata(Field::Agreement), &QLineEdit::textChanged, this, &MemberFieldSet::showPeriodEnd);
    connect(m_periodEnd, &QLineEdit::textChanged, this, &MemberFieldSet::showPeriodEnd);
    connect(m_monthLimit, &QLineEdit::textChanged, this, &MemberFieldSet::showMonthLimit);

    // Keys 300 and 301 are the two month-limit boxes, taken here directly rather than through
    // field(); a key with no widget is left out. The resulting m_tabOrder feeds both Qt's Tab
    // chain and moveToNext, so Tab and Enter follow one order.
    for (int key : kTabSequence) {
        QWidget* w = key == 300 ? m_monthLimit : key == 301 ? m_monthLimitAmount : field(key);
        if (w)
            m_tabOrder.append(w);
    }
    for (qsizetype i = 1; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
}

// The customer rows (고객); row 2 is the screen's items area.
void MemberFieldSet::buildCustomerRows()
{
    addPair(0, 0, makeLabel(u"고  객  명"_s), makeBox(Field::CustomerName, 32));
    addPair(0, 1, makeLabel(u"전      화"_s), makeBox(Field::Phone, 14));
    addPair(0, 2, makeLabel(u"팩      스"_s), makeBox(Field::Fax, 14));
    addPair(1, 0, makeLabel(u"휴  대  폰"_s), makeBox(Field::Mobile, 14));
    addPair(1, 1, makeLabel(u"이  메  일"_s), makeBox(Field::Email, 50));
    // Row 1, column 5 is the home cell of the mobile box. placePhoneBox puts the box back there
    // with the same numbers, so a move of this pair must be made in both places.
    addPair(1, 2, switchedLabel(18, u"계좌주휴대폰"_s), makeBox(Field::HolderMobile, 50));
}

// The sales and collection rows (매출 / 수금); the middle pair of row 9 is the
// screen's virtual account.
void MemberFieldSet::buildSalesRows()
{
    addPair(3, 0, makeLabel(u"수 금 방 식"_s), makeCombo(Combo::CollectionMethod, false));
    addPair(3, 1, makeLabel(u"회 원 상 태"_s), makeCombo(Combo::MemberState, false));
    addPair(3, 2, makeLabel(u"CMS 상태"_s), makeBox(Field::CmsStatus, 0));
    indata(Field::CmsStatus)->setReadOnly(true);
    indata(Field::CmsStatus)->setAlignment(Qt::AlignCenter);

    // The panels span rows 4 and 5 and the first four grid columns, which leaves just the third
    // pair of those rows for the amount and the start month.
    buildAccountPanels();
    addPair(4, 2, makeLabel(u"매출예정액"_s), makeBox(Field::MonthlyAmount, 13));
    indata(Field::MonthlyAmount)->setAlignment(Qt::AlignRight);
    auto* start = new QWidget(this);
    auto* startRow = new QHBoxLayout(start);
    startRow->setContentsMargins(0, 0, 0, 0);
    startRow->addWidget(makeCombo(Combo::StartYear, false), 1);
    startRow->addWidget(new QLabel(u"/"_s, start));
    startRow->addWidget(makeCombo(Combo::StartMonth, false), 1);
    // makeCombo gave both lists the full box width as their minimum; it is dropped so that year
    // and month fit side by side in one cell.
    cbo1(Combo::StartYear)->setMinimumWidth(0);
    cbo1(Combo::StartMonth)->setMinimumWidth(0);
    addPair(5, 2, makeLabel(u"이체개시월"_s), start);

    addPair(6, 0, makeLabel(u"이체예정일"_s), makeCombo(Combo::WithdrawalDay, true));
    addPair(6, 1, makeLabel(u"영수처리방식"_s), makeCombo(Combo::ReceiptKind, false));
    addPair(6, 2, makeLabel(m_variant == Variant::Card ? u"미수금"_s : u"초기미수금"_s), makeBox(Field::Unpaid, 13));
    indata(Field::Unpaid)->setAlignment(Qt::AlignRight);
    addPair(7, 0, switchedLabel(33, u"매출예정일"_s), makeCombo(Combo::SalesDay, true));
    // Shares the cell of the sale-day list. receiptKindSwitch and collectionMethodSwitch show one
    // and hide the other.
    m_grid->addWidget(makeBox(Field::CashReceiptInfo, 30), 7, 1);
    indata(Field::CashReceiptInfo)->hide();
    addPair(7, 1, makeLabel(u"매 출 구 분"_s), makeCombo(Combo::SalesKind, false));
    {
        // Qt selects the first entry added to an empty list. Without the blocker that would run
        // salesKindSwitch here, before label 32 and the Agreement box exist. Index -1 then leaves
        // no kind chosen.
        const QSignalBlocker quiet(cbo1(Combo::SalesKind));
        const QString kinds[] = {u"월매출"_s, u"수시매출"_s, u"할부매출"_s, u"기간매출"_s};
        // An entry's code is its index plus one: the third entry has index 2 and code "3".
        // salesKindSwitch tests the index, while readInto hands on both.
        for (int k = 0; k < 4; ++k)
            cbo1(Combo::SalesKind)->addItem(kinds[k], QString::number(k + 1));
        cbo1(Combo::SalesKind)->setCurrentIndex(-1);
    }
    // One cell serves two meanings: an amount for an instalment sale, a number of months for a
    // period sale. The end date and the month caption beside the box show for a period sale alone.
    auto* agreement = new QWidget(this);
    auto* agreementRow = new QHBoxLayout(agreement);
    agreementRow->setContentsMargins(0, 0, 0, 0);
    agreementRow->addWidget(makeBox(Field::Agreement, 13));
    indata(Field::Agreement)->setAlignment(Qt::AlignRight);
    m_periodEnd = new QLineEdit(agreement);
    m_periodEnd->setObjectName(u"Txt_seday"_s);
    m_periodEnd->setReadOnly(true);
    m_periodEnd->hide();
    agreementRow->addWidget(m_periodEnd, 1);
    m_monthsLabel = new QLabel(u"개월"_s, agreement);
    m_monthsLabel->setObjectName(u"Label10"_s);
    m_monthsLabel->hide();
    agreementRow->addWidget(m_monthsLabel);
    addPair(7, 2, switchedLabel(32, u"할부액/기간"_s), agreement);
    addPair(8, 0, makeLabel(u"통장기장내역"_s), makeCombo(Combo::StatementText, false));
    // Lies in the same cell as StatementText; collectionMethodSwitch shows this list for the card
    // method and the other one for the rest.
    m_grid->addWidget(makeCombo(Combo::CardStatementText, false), 8, 1);
    cbo1(Combo::CardStatementText)->hide();
    addPair(8, 1, makeLabel(u"할부수금액"_s), makeBox(Field::InstalmentPaid, 0));
    addPair(8, 2, makeLabel(u"할 부 잔 액"_s), makeBox(Field::InstalmentBalance, 0));
    addPair(9, 0, makeLabel(u"CMS 에러"_s), makeBox(Field::CmsError, 0));
    for (int n : {Field::InstalmentPaid, Field::InstalmentBalance, Field::CmsError})
        indata(n)->setReadOnly(true);
    indata(Field::InstalmentBalance)->setAlignment(Qt::AlignRight);
}

// The account panel and, in its place for a giro member, the giro panel.
void MemberFieldSet::buildAccountPanels()
{
    // makeLabel, makeBox and makeCombo create their widgets as children of the whole field set;
    // adding them to this panel's layout makes the panel their parent. Hiding the panel therefore
    // hides them, and phoneBoxInAccountPanel can tell where the mobile box is by its parent.
    m_accountPanel = new QWidget(this);
    m_accountPanel->setObjectName(u"dataextPIC_0"_s);
    m_accountGrid = new QGridLayout(m_accountPanel);
    m_accountGrid->setContentsMargins(0, 0, 0, 0);
    m_accountGrid->setHorizontalSpacing(4);
    m_accountGrid->setVerticalSpacing(3);
    m_accountGrid->addWidget(switchedLabel(26, u"거 래 은 행"_s), 0, 0);
    m_accountGrid->addWidget(makeCombo(Combo::Bank, false), 0, 1);
    m_accountGrid->addWidget(switchedLabel(25, u"계 좌 번 호"_s), 0, 2);
    m_accountGrid->addWidget(makeBox(Field::AccountNumber, 16), 0, 3);
    m_accountGrid->addWidget(switchedLabel(29, u"예 금 주 명"_s), 1, 0);
    m_accountGrid->addWidget(makeBox(Field::HolderName, 16), 1, 1);
    m_accountGrid->addWidget(switchedLabel(24, u"예금주 번호"_s), 1, 2);
    m_accountGrid->addWidget(makeBox(Field::HolderNumber, 16), 1, 3);
    label4(24)->setToolTip(kHolderTip);
    m_giroPanel = new QWidget(this);
    m_giroPanel->setObjectName(u"dataextPIC_1"_s);
    auto* giro = new QGridLayout(m_giroPanel);
    giro->setContentsMargins(0, 0, 0, 0);
    giro->addWidget(makeLabel(u"고객조회번호"_s), 0, 0);
    m_giroNo = new QLineEdit(m_giroPanel);
    m_giroNo->setObjectName(u"Giro_No"_s);
    m_giroNo->setMaxLength(20);
    m_giroNo->installEventFilter(this);
    giro->addWidget(m_giroNo, 0, 1);
    giro->setColumnStretch(2, 1);
    m_giroPanel->hide();
    // Both panels occupy the same cells, so whichever one is shown, the other must be hidden.
    m_grid->addWidget(m_accountPanel, 4, 0, 2, 4);
    m_grid->addWidget(m_giroPanel, 4, 0, 2, 4);
}

// The management rows (관리).
void MemberFieldSet::buildManagementRows()
{
    addPair(10, 0, makeLabel(u"납부자번호"_s), makeBox(Field::PayerNumber, 0));
    indata(Field::PayerNumber)->setReadOnly(true);
    addPair(10, 1, makeLabel(u"외부참조키"_s), makeBox(Field::ExternalKey, 32));
    auto* limit = new QWidget(this);
    auto* limitRow = new QHBoxLayout(limit);
    limitRow->setContentsMargins(0, 0, 0, 0);
    // This box has no indata number, so the loops over numbered boxes pass it by; readInto and
    // writeBack handle it by name.
    m_monthLimit = new QLineEdit(limit);
    m_monthLimit->setObjectName(u"mppMax"_s);
    m_monthLimit->setMaxLength(32);
    m_monthLimit->setAlignment(Qt::AlignRight);
    m_monthLimit->setMaximumWidth(40);
    limitRow->addWidget(m_monthLimit);
    limitRow->addWidget(new QLabel(u"개월치"_s, limit));
    m_monthLimitAmount = new QLineEdit(limit);
    m_monthLimitAmount->setObjectName(u"mppMax_ext"_s);
    m_monthLimitAmount->setReadOnly(true);
    limitRow->addWidget(m_monthLimitAmount, 1);
    addPair(10, 2, makeLabel(u"월 청구제한"_s), limit);
    addPair(11, 0, makeLabel(u"지      사"_s), makeCombo(Combo::Branch, false));
    addPair(11, 1, makeLabel(u"대  리  점"_s), makeCombo(Combo::Agency, false));
    addPair(11, 2, makeLabel(u"담  당  자"_s), makeCombo(Combo::Manager, true));
    const QString free[] = {u"관 리 (A)"_s, u"관 리 (B)"_s, u"관 리 (C)"_s,
                            u"관 리 (D)"_s, u"관 리 (E)"_s, u"관 리 (F)"_s};
    // The first three free fields are editable lists, the last three plain boxes, laid out three
    // to a row. For k = 4 the box is FreeD + 1, the row 12 + 4 / 3 = 13 and the pair 4 % 3 = 1.
    for (int k = 0; k < 6; ++k) {
        m_freeFieldCaptions[static_cast<size_t>(k)] = makeLabel(free[k], u"chgLBL_"_s + QString::number(k));
        QWidget* box =
            k < 3 ? static_cast<QWidget*>(makeCombo(Combo::FreeA + k, true)) : makeBox(Field::FreeD + k - 3, 32);
        addPair(12 + k / 3, k % 3, m_freeFieldCaptions[static_cast<size_t>(k)], box);
    }
    m_grid->addWidget(makeLabel(u"비      고"_s), 14, 0);
    m_grid->addWidget(makeBox(Field::Note, 255), 14, 1, 1, 5);
}

// The business rows (사업자), then the boxes no row shows.
void MemberFieldSet::buildBusinessRows()
{
    addPair(15, 0, makeLabel(u"상      호"_s), makeBox(Field::CompanyName, 32));
    addPair(15, 1, makeLabel(u"대  표  자"_s), makeBox(Field::President, 24));
    addPair(15, 2, makeLabel(u"사업자번호"_s), makeBox(Field::CompanyNumber, 20));
    addPair(16, 0, makeLabel(u"업      태"_s), makeBox(Field::BusinessCondition, 16));
    addPair(16, 1, makeLabel(u"업      종"_s), makeBox(Field::Industry, 16));
    addPair(16, 2, makeLabel(u"주민/법인번호"_s), makeBox(Field::ResidentNumber, 15));
    addPair(17, 0, makeLabel(u"우 편 번 호"_s), makeBox(Field::Postcode, 0));
    indata(Field::Postcode)->setReadOnly(true);
    indata(Field::Postcode)->setAlignment(Qt::AlignCenter);
    addPair(17, 1, makeLabel(u"주      소"_s), makeBox(Field::Address, 255));
    addPair(17, 2, makeLabel(u"상 세 주 소"_s), makeBox(Field::AddressDetail, 255));
    makeBox(Field::SignDate, 0)->hide();
    // Gives a hidden box to each number that has none yet, so readInto and other callers can use
    // indata(n) over the whole range up to kTextBoxes without a null test. It must come after the
    // visible rows, or it would take their slots.
    for (int n = 0; n < kTextBoxes; ++n) {
        if (!m_memberBoxes[static_cast<size_t>(n)])
            makeBox(n, 0)->hide();
    }
    // The mobile box and its caption start out empty of purpose: they appear when
    // collectionMethodSwitch meets a method that needs them.
    indata(Field::HolderMobile)->hide();
    label4(18)->setText(QString());
}

void MemberFieldSet::buildEvidenceParts()
{
    // The evidence button and its labels (the evidence popup fills them).
    m_evidenceButton = new QPushButton(u"동의자료설정"_s, this);
    m_evidenceButton->setObjectName(u"scrBTN_5"_s);
    shared::BoldOnHover::install(m_evidenceButton);
    // These two labels are also the store for the chosen evidence. Text, Tag and tooltip together
    // hold the state, date, path, kind and extension, which readEvidence takes back out. The kind
    // label stays hidden and is in no layout.
    m_evidenceStatus = new QLabel(u"미설정"_s, this);
    m_evidenceStatus->setObjectName(u"Lbl_EIstatus"_s);
    m_evidenceKind = new QLabel(this);
    m_evidenceKind->setObjectName(u"Lbl_EIFileKind"_s);
    m_evidenceKind->hide();
    auto* evidence = new QHBoxLayout;
    evidence->addWidget(m_evidenceButton);
    evidence->addWidget(m_evidenceStatus);
    evidence->addStretch(1);
    m_grid->addLayout(evidence, 9, 4, 1, 2);
    m_evidenceButton->hide();
    m_evidenceStatus->hide();
}

// The loop goes over the addresses of the two members so that it can set the pointers themselves.
// The boxes are children of this widget and in no layout, so showHelp is free to place them.
void MemberFieldSet::buildHelpBoxes()
{
    // The help boxes float over the grid.
    for (QLabel** help : {&m_holderNumberHelp, &m_holderMobileHelp}) {
        *help = new QLabel(this);
        (*help)->setStyleSheet(u"QLabel { background: #FFFFE1; border: 1px solid #808080; padding: 2px; }"_s);
        (*help)->hide();
    }
    m_holderNumberHelp->setObjectName(u"Pic_indata24info"_s);
    m_holderMobileHelp->setObjectName(u"Pic_indata31info"_s);
}

void MemberFieldSet::setItemsArea(QWidget* area)
{
    m_grid->addWidget(area, 2, 0, 1, 6);
}

void MemberFieldSet::setVirtualArea(QWidget* area)
{
    m_grid->addWidget(area, 9, 2, 1, 2);
}

// The postcode box leaves its own grid cell for a small row that holds it and the buttons, and
// that row takes over the cell. The box keeps its number, so indata(Field::Postcode) works as
// before.
void MemberFieldSet::setAddressButtons(QWidget* buttons)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid->removeWidget(indata(Field::Postcode));
    indata(Field::Postcode)->setParent(row);
    layout->addWidget(indata(Field::Postcode), 1);
    buttons->setParent(row);
    layout->addWidget(buttons);
    m_grid->addWidget(row, 17, 1);
}

// Turns one field number into a widget: the giro box first, then the lists above kComboField, then
// the text boxes up to a bound that differs between card and registration. A number outside these
// ranges gives null, which build() and focusField both allow for.
QWidget* MemberFieldSet::field(int number) const
{
    if (number == kGiroNoField)
        return m_giroNo;
    if (number > kComboField && number - kComboField < kCombos)
        return cbo1(number - kComboField);
    if (number >= 0 && number < (isCard() ? kCardTextBoxes : kTextBoxes))
        return indata(number);
    return nullptr;
}

// isVisibleTo(window()) asks whether the box would show once its window does, so the test also
// works before the window itself is visible.
void MemberFieldSet::focusField(int number)
{
    QWidget* w = field(number);
    // A box that cannot take the focus is passed over.
    if (w && w->isVisibleTo(window()) && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

void MemberFieldSet::msgFocus(const QString& text, int number)
{
    m_context.messages().show(text);
    focusField(number);
}

bool MemberFieldSet::hasRequiredLook(const QLabel* label)
{
    return label && label->styleSheet() == kRequiredLook;
}

void MemberFieldSet::setRequiredLook(QLabel* label, bool required)
{
    label->setStyleSheet(required ? kRequiredLook : kNormalLook);
}

// The parent widget is the record of where the box is, so no separate flag can fall out of step
// with the layout.
bool MemberFieldSet::phoneBoxInAccountPanel() const
{
    return indata(Field::HolderMobile)->parentWidget() == m_accountPanel;
}

// Does nothing when the box is already in place, so the reset in collectionMethodSwitch can call
// it on each run. Inside the panel the box takes cell (0, 1), the cell of the bank list, which the
// card method hides.
void MemberFieldSet::placePhoneBox(bool inAccountPanel)
{
    if (phoneBoxInAccountPanel() == inAccountPanel)
        return;
    QLineEdit* box = indata(Field::HolderMobile);
    if (inAccountPanel) {
        m_grid->removeWidget(box);
        m_accountGrid->addWidget(box, 0, 1);
    } else {
        m_accountGrid->removeWidget(box);
        m_grid->addWidget(box, 1, 5);
    }
}

// With nothing chosen the data is empty and the result is 0.
int MemberFieldSet::chosenMethod() const
{
    return cbo1(Combo::CollectionMethod)->currentData().toString().toInt();
}

// With nothing chosen this is an empty string. Callers therefore test that a session code is not
// empty before they compare, since an unset code would otherwise match a missing choice.
QString MemberFieldSet::chosenReceipt() const
{
    return cbo1(Combo::ReceiptKind)->currentData().toString();
}

// Runs on changes made by the user and by code alike, unless the list's signals are blocked. The
// member state matters on the card alone; lists without a case need no follow-up.
void MemberFieldSet::followChoice(int index)
{
    // A list emptied chooses nothing.
    if (cbo1(index)->currentIndex() < 0)
        return;
    switch (index) {
    case Combo::MemberState:
        if (isCard())
            memberStateChosen();
        break;
    case Combo::Branch:
        branchStep();
        break;
    case Combo::Agency:
        agencyStep();
        break;
    case Combo::CollectionMethod:
        collectionMethodSwitch();
        break;
    case Combo::SalesKind:
        salesKindSwitch();
        break;
    case Combo::WithdrawalDay:
        withdrawalDayChosen();
        break;
    case Combo::ReceiptKind:
        receiptKindSwitch();
        break;
    default:
        break;
    }
}

// Refills the agencies for the chosen branch, then lets agencyStep refill the managers. The agency
// list is blocked meanwhile, so agencyStep runs once at the end and not for each change of the
// list.
void MemberFieldSet::branchStep()
{
    QComboBox* branch = cbo1(Combo::Branch);
    QComboBox* agency = cbo1(Combo::Agency);
    if (branch->currentIndex() < 0)
        return;
    const core::SessionState& s = m_context.session();
    // Entry 0 is the head office and is passed on as no branch; the other entries pass their own
    // number.
    const std::optional<int> under =
        branch->currentIndex() != 0 ? std::optional<int>(branch->currentData().toInt()) : std::nullopt;
    const QList<shared::OrgUnit> agencies = shared::readAgencies(m_context.db(), under);
    const QSignalBlocker quiet(agency);
    agency->clear();
    agency->addItem(u"없음"_s, 0);
    agency->setCurrentIndex(-1);
    bool chosen = false;
    // With no agency to offer, the list is locked on the "none" entry.
    if (agencies.isEmpty()) {
        agency->setEnabled(false);
        agency->setCurrentIndex(0);
        chosen = true;
    } else {
        agency->setEnabled(true);
        for (const shared::OrgUnit& unit : agencies) {
            agency->addItem(unit.name, unit.index);
            // A user bound to an agency gets it chosen and locked. Entry 0 is "none", so the
            // second agency read stands at index 2. If the bound agency is not among those read,
            // the list stays open and falls back to entry 0.
            if (s.AgencyIndex != 0 && unit.index == s.AgencyIndex) {
                agency->setCurrentIndex(agency->count() - 1);
                agency->setEnabled(false);
                chosen = true;
            }
        }
    }
    if (!chosen)
        agency->setCurrentIndex(0);
    agencyStep();
}

// Rebuilds the manager list from the chosen branch and agency. It starts with a blank entry, which
// is chosen at the end, so an earlier manager choice or typed name is lost whenever the branch or
// agency changes.
void MemberFieldSet::agencyStep()
{
    QComboBox* manager = cbo1(Combo::Manager);
    const QSignalBlocker quiet(manager);
    manager->clear();
    manager->addItem(QString());
    if (isCard()) {
        // The card always reads its managers; a fast-selection client only the shown member's.
        const auto shown = [this]() -> std::optional<qint64> {
            // A member key that is not a number gives -1 rather than an empty optional, so the
            // query is still tied to one member.
            bool ok = false;
            const qint64 key = m_shownMember.trimmed().toLongLong(&ok);
            return ok ? std::optional<qint64>(key) : std::optional<qint64>(-1);
        };
        QStringList names;
        if (m_context.session().FastSearchUse == u"Y"_s) {
            names = knownManagers(m_context.db(), 0, 0, shown());
        } else {
            // Entry 0 and no choice both count as 0 here, so the query gets a number in either
            // case.
            const int agency = cbo1(Combo::Agency)->currentIndex() > 0 ? cbo1(Combo::Agency)->currentData().toInt() : 0;
            const int branch = cbo1(Combo::Branch)->currentIndex() > 0 ? cbo1(Combo::Branch)->currentData().toInt() : 0;
            names = knownManagers(m_context.db(), branch, agency);
        }
        for (const QString& name : names)
            manager->addItem(name.isEmpty() ? u"없음"_s : name);
    } else if (m_managerScan) {
        // The registration screen reads names only when m_managerScan is set; otherwise the list
        // keeps just the blank entry and the name is typed.
        const int agency = cbo1(Combo::Agency)->currentIndex() > 0 ? cbo1(Combo::Agency)->currentData().toInt() : 0;
        const int branch = cbo1(Combo::Branch)->currentIndex() > 0 ? cbo1(Combo::Branch)->currentData().toInt() : 0;
        for (const QString& name : knownManagers(m_context.db(), branch, agency))
            manager->addItem(name);
    }
    manager->setCurrentIndex(0);
}

// First undoes what an earlier method may have changed, then sets up the layout for the new one:
// giro, phone, card, or bank for the rest. A branch that changes another widget needs its
// counterpart in the reset, or the change stays after the next switch. On leaving CMS with a cash
// receipt chosen, the receipt list goes back to entry 0, which in turn runs receiptKindSwitch.
void MemberFieldSet::collectionMethodSwitch()
{
    const core::SessionState& s = m_context.session();
    const int m = chosenMethod();
    // Reset.
    cbo1(Combo::StatementText)->show();
    cbo1(Combo::CardStatementText)->hide();
    setRequiredLook(label4(18), false);
    label4(18)->setText(QString());
    indata(Field::HolderMobile)->hide();
    placePhoneBox(false);
    m_holderMobileHelp->hide();
    setRequiredLook(label4(29), false);
    cbo1(Combo::Bank)->show();
    label4(24)->setToolTip(isCard() ? kCardHolderTip : kHolderTip);
    m_evidenceButton->hide();
    m_evidenceStatus->hide();
    if (isCard())
        resetCardLayout();
    // The CMS box keeps the stored code in its Tag, apart from the text it shows; the decisions
    // below use the code.
    const QString storedCms = tagOf(indata(Field::CmsStatus)).trimmed();
    const bool storedNew = storedCms == shared::CmsStatus::New || storedCms == shared::CmsStatus::Refused;
    // The withdrawal day fixed by a phone bill is free again for any other method.
    if (m != kMethodPhone)
        cbo1(Combo::WithdrawalDay)->setEnabled(true);

    if (m == kMethodGiro) {
        m_giroPanel->show();
        m_accountPanel->hide();
    } else if (m == kMethodPhone) {
        label4(26)->setText(u"결제 통신사"_s);
        label4(25)->setText(u"전 화 번 호"_s);
        label4(29)->setText(u"명의자 성명"_s);
        label4(24)->setText(u"주민등록번호"_s);
        setRequiredLook(label4(29), true);
        {
            const QSignalBlocker quiet(cbo1(Combo::Bank));
            cbo1(Combo::Bank)->clear();
            // The carriers have replaced the banks in this list, so the next switch to a bank
            // method has to read the banks again.
            m_bankListHeld = false;
            for (const QString& carrier : {u"선택"_s, u"KT  : 00"_s, u"SKT : 11"_s, u"KTF : 16"_s, u"LGT : 19"_s})
                cbo1(Combo::Bank)->addItem(carrier, carrier.right(2));
            if (isCard()) {
                // The loop above stores the last two characters, so "KT  : 00" carries "00". The
                // card replaces these with numbers, where the same entry carries 0 and the prompt
                // -1.
                const int codes[] = {-1, 0, 11, 16, 19};
                for (int k = 0; k < 5; ++k)
                    cbo1(Combo::Bank)->setItemData(k, codes[k]);
            }
        }
        cbo1(Combo::Bank)->setCurrentIndex(0);
        m_accountPanel->show();
        m_giroPanel->hide();
        // Setting the text also sets the sale day to 15, through the connection made in build().
        // The list then stays locked until another method is chosen.
        cbo1(Combo::WithdrawalDay)->setEditText(u"15"_s);
        cbo1(Combo::WithdrawalDay)->setEnabled(false);
    } else if (m == kMethodCard) {
        label4(18)->setText(QString());
        label4(26)->setText(u"카드주휴대폰"_s);
        label4(25)->setText(u"카 드 번 호"_s);
        label4(29)->setText(u"카 드 주 명"_s);
        label4(24)->setText(u"유 효 년 월"_s);
        label4(24)->setToolTip(u"입력방식(YYMM), Y:년,M:월 [예시) 카드 07/19 > 유효년월 1907 기입]"_s);
        cbo1(Combo::Bank)->hide();
        m_accountPanel->show();
        m_giroPanel->hide();
        cbo1(Combo::StatementText)->hide();
        cbo1(Combo::CardStatementText)->show();
        // The box moves into the cell the hidden bank list leaves free. It is shown after the
        // move, because a change of parent hides a widget.
        placePhoneBox(true);
        indata(Field::HolderMobile)->show();
        if (isCard()) {
            // On the card the number can be changed only while the stored CMS status is new or
            // refused.
            indata(Field::HolderMobile)->setEnabled(storedNew);
            indata(Field::CmsStatus)->setFixedWidth(79); // 1185 twips
            m_cardCancelSlash->show();
            indata(Field::CardCancelStatus)->show();
        }
        // The same swap is in receiptKindSwitch. It is needed in both places because either the
        // method or the receipt kind can be the one chosen last.
        if (!s.ReceiptCode.isEmpty() && chosenReceipt() == s.ReceiptCode) {
            cbo1(Combo::SalesDay)->hide();
            indata(Field::CashReceiptInfo)->show();
            label4(33)->setText(u"영수증상품명"_s);
        }
    } else {
        label4(26)->setText(u"거 래 은 행"_s);
        label4(25)->setText(u"계 좌 번 호"_s);
        label4(29)->setText(u"예 금 주 명"_s);
        label4(24)->setText(u"예금주 번호"_s);
        // The card reads the bank list once per member; a switch back to the
        // banks within the same load finds it in place.
        if (!isCard() || !m_bankListHeld) {
            // The registration screen reads the banks on each switch. The card reads them when
            // they are not held, which is also the case after the phone method has put carriers in
            // the list.
            shared::FillCentralCodeCombo(m_context.db(), cbo1(Combo::Bank), s.BankCodeKey, u"선택"_s);
            m_bankListHeld = true;
        } else if (cbo1(Combo::Bank)->count() > 0) {
            cbo1(Combo::Bank)->setCurrentIndex(0);
        }
        m_accountPanel->show();
        m_giroPanel->hide();
        // The account holder's mobile number is asked for when CMS transfers go through the relay;
        // the session setting decides whether it is marked as required.
        if (s.transfersThroughRelay() && m == kMethodCms) {
            if (s.AccountPhoneUse)
                setRequiredLook(label4(18), true);
            label4(18)->setText(u"계좌주휴대폰"_s);
            if (!isCard()) {
                indata(Field::HolderMobile)->show();
            } else {
                m_certificate->show();
                if (tagOf(indata(Field::CertificateKind)).trimmed() == u"1"_s) {
                    indata(Field::HolderMobile)->show();
                    const QString auth = tagOf(indata(Field::CertificateStatus)).trimmed();
                    if (auth == u"Y"_s || auth == u"I"_s || auth == u"P"_s)
                        indata(Field::HolderMobile)->setEnabled(false);
                }
                const QString auth = tagOf(indata(Field::CertificateStatus)).trimmed();
                // Status F or Z brings up the authentication panel and colours the certificate,
                // unless the stored CMS status is refused.
                if (storedCms != shared::CmsStatus::Refused && (auth == u"F"_s || auth == u"Z"_s)) {
                    m_certificate->setStyleSheet(u"color: #FF8080;"_s);
                    m_authPanel->show();
                }
            }
        }
        if (s.AgreementFilesEnabled && m == kMethodCms) {
            m_evidenceButton->show();
            m_evidenceStatus->show();
        }
    }
    // Cash receipts exist for CMS members only.
    if (m != kMethodCms && !s.CashReceiptCode.isEmpty() && chosenReceipt() == s.CashReceiptCode)
        cbo1(Combo::ReceiptKind)->setCurrentIndex(0);
}

// Adapts the Agreement box to the sale kind. It can also be called with no kind chosen, which
// takes the default case: the box is emptied and locked.
void MemberFieldSet::salesKindSwitch()
{
    QLineEdit* box = indata(Field::Agreement);
    // The period case fixes the width at 37, which sets both the minimum and the maximum, so both
    // are released before a kind is applied.
    box->setMaximumWidth(QWIDGETSIZE_MAX);
    box->setMinimumWidth(0);
    m_periodEnd->hide();
    m_monthsLabel->hide();
    switch (cbo1(Combo::SalesKind)->currentIndex()) {
    case SalesInstalment:
        label4(32)->setText(u"할 부 총 액"_s);
        box->setEnabled(true);
        // The Tags hold what was loaded for the card: the kind on the list, the figure on the box.
        // With a stored instalment total of 120000, a switch to the period kind shows 0 and a
        // switch back shows 120000 again. The registration screen has no stored figure and moves
        // the focus to the box.
        if (isCard())
            box->setText(tagOf(cbo1(Combo::SalesKind)).trimmed() == shared::SalesKind::Instalment ? tagOf(box)
                                                                                                  : u"0"_s);
        else
            box->setFocus(Qt::OtherFocusReason);
        break;
    case SalesPeriod:
        label4(32)->setText(u"할 부 기 간"_s);
        box->setFixedWidth(37);
        box->setEnabled(true);
        m_monthsLabel->show();
        m_periodEnd->show();
        // The stored figure is a number of months only if the stored kind is the period kind; an
        // amount must not turn up here as months.
        if (isCard())
            box->setText(tagOf(cbo1(Combo::SalesKind)).trimmed() == shared::SalesKind::Period ? tagOf(box) : u"0"_s);
        else
            box->setFocus(Qt::OtherFocusReason);
        break;
    default:
        label4(32)->setText(u"할부액/기간"_s);
        // Clearing the box also runs showPeriodEnd, which empties the end date.
        box->clear();
        box->setEnabled(false);
        break;
    }
}

// Decides whether the cell at row 7 holds the sale-day list or the receipt text, and captions
// label 33 to match. The cash receipt depends on the CMS method, the other receipt on the card
// method.
void MemberFieldSet::receiptKindSwitch()
{
    const core::SessionState& s = m_context.session();
    const QString r = chosenReceipt();
    const int m = chosenMethod();
    if (cbo1(Combo::ReceiptKind)->currentIndex() < 0)
        return;
    if (!s.CashReceiptCode.isEmpty() && r == s.CashReceiptCode) {
        if (m != kMethodCms) {
            msgFocus(u"CMS를 이용하는 경우만 현금영수증을 이용할 수 있습니다."_s, Field::CashReceiptInfo);
            // Going back to entry 0 runs this method again through the signal, and that inner run
            // sets the layout, so the outer run has nothing left to do.
            if (cbo1(Combo::ReceiptKind)->currentIndex() != 0)
                cbo1(Combo::ReceiptKind)->setCurrentIndex(0);
            return;
        }
        cbo1(Combo::SalesDay)->hide();
        indata(Field::CashReceiptInfo)->show();
        label4(33)->setText(u"영수발행정보"_s);
    } else if (isCard() && cbo1(Combo::CollectionMethod)->currentIndex() < 0) {
        // Until the card has a collection method, the choice cannot be judged and the layout stays
        // as it is; collectionMethodSwitch makes the swap once the method is set.
        return;
    } else if (!s.ReceiptCode.isEmpty() && r == s.ReceiptCode && m == kMethodCard) {
        cbo1(Combo::SalesDay)->hide();
        indata(Field::CashReceiptInfo)->show();
        label4(33)->setText(u"영수증상품명"_s);
        if (!isCard())
            indata(Field::CashReceiptInfo)->setFocus(Qt::OtherFocusReason);
    } else {
        cbo1(Combo::SalesDay)->show();
        indata(Field::CashReceiptInfo)->hide();
        label4(33)->setText(u"매출예정일"_s);
    }
}

// setEditText changes the text of a list but not its index. Choosing the entry as well matters
// because readInto takes the index and data along with the text.
void MemberFieldSet::withdrawalDayChosen()
{
    // The text has followed already; the entry of the same text is chosen
    // when the sale-day list holds one.
    if (cbo1(Combo::WithdrawalDay)->currentIndex() >= 0)
        shared::SelectComboByText(cbo1(Combo::SalesDay), cbo1(Combo::WithdrawalDay)->currentText());
}

// Shows the last month of a period sale from the start year, the start month and the number of
// months. Text that is no number is removed from the box; an empty box, a zero or another sale
// kind just empties the end date.
void MemberFieldSet::showPeriodEnd()
{
    // Writing the period's end runs this again.
    if (m_periodEndRunning)
        return;
    // Covers both boxes: clearing the Agreement text and writing the end date each send a signal
    // that leads back here.
    m_periodEndRunning = true;
    const QString text = indata(Field::Agreement)->text();
    const NumberReading reading = readNumberText(text);
    const std::optional<double> value = reading.isNumber() ? std::optional<double>(reading.value) : std::nullopt;
    // A figure too large to read stays for the save to refuse, naming the box.
    if (!text.isEmpty() && reading.kind == NumberReading::Kind::NotANumber) {
        indata(Field::Agreement)->clear();
        m_periodEnd->clear();
    } else if (value && static_cast<int64_t>(std::floor(*value)) != 0
               && cbo1(Combo::SalesKind)->currentIndex() == SalesPeriod) {
        // Fractions are rounded down: 12.7 counts as 12 months. A figure such as 0.5 gives 0 and
        // takes the branch below, the same as no period.
        const int64_t count = static_cast<int64_t>(std::floor(*value));
        // The accepted range is 1 to 998. A count outside it brings the message and leaves both
        // texts as they were.
        if (count < 1 || count >= 999) {
            m_context.messages().show(u"1개월 이상 999개월 미만의 값만 입력할 수 있습니다."_s, platform::Buttons::Ok,
                                      platform::MessageBox::programTitle());
            focusField(Field::Agreement);
        } else {
            // When no last month can be worked out from the start lists, the end date stays blank.
            const std::optional<QDate> last = periodLastMonth(cbo1(Combo::StartYear)->currentData().toString(),
                                                              cbo1(Combo::StartMonth)->currentData().toString(), count);
            m_periodEnd->setText(last ? last->toString(u"yyyy년 MM월 까지"_s) : QString());
        }
    } else {
        m_periodEnd->clear();
    }
    m_periodEndRunning = false;
}

// Shows the monthly charge limit in won, as the month count times the scheduled amount, or the
// words for no limit.
void MemberFieldSet::showMonthLimit()
{
    const NumberReading reading = readNumberText(m_monthLimit->text());
    // A limit too large to read stays for the save to refuse, naming the box; only text that is
    // no number at all counts as no limit.
    if (reading.tooLarge()) {
        m_monthLimitAmount->clear();
        return;
    }
    if (!reading.isNumber()) {
        // Writing 0 runs this method once more through the text signal. That run finds a number
        // and stops, so the chain ends there.
        m_monthLimit->setText(u"0"_s);
        m_monthLimitAmount->setText(u"제한없음"_s);
        return;
    }
    const double limit = reading.value;
    // A count below one whole month means no limit: 0.5 is cut to 0.
    if (static_cast<int64_t>(std::trunc(limit)) == 0) {
        m_monthLimitAmount->setText(u"제한없음"_s);
        return;
    }
    const std::optional<int64_t> amount = wholePart(indata(Field::MonthlyAmount)->text());
    // Without a readable scheduled amount the product is shown as 0, which is different from
    // having no limit.
    if (!amount) {
        m_monthLimitAmount->setText(u"0"_s);
        return;
    }
    // The fraction of the count does take part here, unlike in the test for zero: 1.5 months of
    // 10000 give 15000, rounded to the nearest won.
    m_monthLimitAmount->setText(shared::formatThousands(std::llround(limit * static_cast<double>(*amount))) + u"원"_s);
}

// The text must be set before the call, since the box is sized to it. The position is mapped from
// the field because the field may sit inside a panel with its own origin; raise() puts the help
// above the widgets of the grid.
void MemberFieldSet::showHelp(QLabel* help, QWidget* under)
{
    help->adjustSize();
    help->move(under->mapTo(this, QPoint(0, under->height())));
    help->raise();
    help->show();
}

// Does for Enter what Tab does: goes on from the given widget and passes over those hidden or
// disabled by the current method. A widget outside the order leaves the focus alone.
void MemberFieldSet::moveToNext(QWidget* from)
{
    qsizetype at = m_tabOrder.indexOf(from);
    if (at < 0)
        return;
    // The remainder wraps the search from the last field to the first. k stops short of the full
    // size, so the search ends before it returns to the starting field, and the focus stays there
    // if no other can take it.
    for (qsizetype k = 1; k < m_tabOrder.size(); ++k) {
        QWidget* next = m_tabOrder[(at + k) % m_tabOrder.size()];
        if (next->isVisibleTo(window()) && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Tidies a box when the focus leaves it. The text is written only if it changed, to spare the
// handlers a needless change signal.
void MemberFieldSet::boxLeft(int n)
{
    QLineEdit* box = indata(n);
    const QString cleaned = withoutBreaks(box->text());
    if (cleaned != box->text())
        box->setText(cleaned);
    // The customer name is a first guess for the company and the account holder. It goes only into
    // boxes that are still empty, so a name entered there is kept, and a blank customer name is
    // not copied.
    if (n == Field::CustomerName && !cleaned.trimmed().isEmpty()) {
        if (indata(Field::CompanyName)->text().isEmpty())
            indata(Field::CompanyName)->setText(cleaned);
        if (indata(Field::HolderName)->text().isEmpty())
            indata(Field::HolderName)->setText(cleaned);
    }
    if (n == Field::HolderNumber)
        m_holderNumberHelp->hide();
    if (n == Field::HolderMobile)
        m_holderMobileHelp->hide();
}

// Watches the boxes and lists for Enter, for help on entering a field and for tidying on leaving
// it. Apart from Enter, events are passed on after the work here.
bool MemberFieldSet::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    QComboBox* combo = qobject_cast<QComboBox*>(watched);
    // The line edit inside an editable list is traced to its list by its parent, so both count as
    // the list, and box is set for free-standing line edits alone.
    if (!combo && widget)
        combo = qobject_cast<QComboBox*>(widget->parentWidget());
    auto* box = combo ? nullptr : qobject_cast<QLineEdit*>(watched);
    // "indata_24" gives 24, but "Giro_No" gives 0, because "No" is not a number. n is therefore
    // used only together with indataBox, or the giro box would pass for box 0.
    const int n = box ? box->objectName().section(u'_', 1).toInt() : -1;
    const bool indataBox = box && box->objectName().startsWith(u"indata_"_s);

    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The detail address ends the sequence of Enter keys: the owner of the field set is
            // told by a signal and the focus is not moved here.
            if (indataBox && n == Field::AddressDetail)
                Q_EMIT addressDetailEntered();
            else
                moveToNext(combo ? static_cast<QWidget*>(combo) : widget);
            // The key is used up, so neither the box nor a default button of the window acts on
            // it.
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && indataBox) {
        // Both boxes are hidden first, so that at most one help text is open after the focus
        // moves.
        m_holderNumberHelp->hide();
        m_holderMobileHelp->hide();
        // The holder number and the mobile number mean different things for a credit card, so the
        // help follows the method chosen at this moment.
        const bool card = chosenMethod() == kMethodCard;
        if (n == Field::HolderNumber) {
            m_holderNumberHelp->setText(
                card ? (isCard() ? u"입력방식(YYMM), Y:년,M:월\n예시) 카드 07/29 > 유효년월 2907 기입"_s
                                 : u"입력방식(YYMM), Y:년, M:월\n예시) 카드 07/29 > 유효년월 2907 기입"_s)
                     : u"개인계좌인 경우 [생년월일] 6자리\n법인 또는 사업용 계좌인 경우 [사업자번호]"_s);
            showHelp(m_holderNumberHelp, box);
        } else if (n == Field::HolderMobile) {
            m_holderMobileHelp->setText(card ? u"신용카드결제시 카드주휴대폰 필수\n조회화면 항목명 [계좌주휴대폰]"_s
                                             : u"CMS결제시 계좌주휴대폰 "_s
                                                   + (m_context.session().AccountPhoneUse ? u"필수"_s
                                                      : isCard()                          ? u"선택"_s
                                                                                          : u"선택(필수아님)"_s)
                                                   + u" 입력"_s);
            showHelp(m_holderMobileHelp, box);
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (indataBox) {
            boxLeft(n);
        } else if (combo && combo->isEditable() && watched == combo->lineEdit()) {
            // For an editable list the typed text is cleaned the same way. A change to the
            // withdrawal day here also reaches the sale day.
            const QString cleaned = withoutBreaks(combo->currentText());
            if (cleaned != combo->currentText())
                combo->setEditText(cleaned);
        } else if (box == m_giroNo) {
            const QString cleaned = withoutBreaks(box->text());
            if (cleaned != box->text())
                box->setText(cleaned);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Copies the screen as it stands, without checks. buildBusinessRows has made certain that the
// boxes exist; a number without a list is skipped and leaves its entry in the form untouched.
void MemberFieldSet::readInto(MemberForm& form) const
{
    for (int n = 0; n < kTextBoxes; ++n)
        form.box(n) = indata(n)->text();
    for (int n = 0; n < kCombos; ++n) {
        if (QComboBox* c = cbo1(n))
            form.combo(n) = {c->currentText(), c->currentData().toString(), c->currentIndex()};
    }
    form.giroNo = m_giroNo->text();
    form.monthLimit = m_monthLimit->text();
}

// The counterpart of showEvidence: the status word, the date format and the use of Tag and tooltip
// must be the same in both. With nothing chosen the date is invalid and the kind is 0.
void MemberFieldSet::readEvidence(MemberForm& form) const
{
    form.evidenceChosen = m_evidenceStatus->text() == u"선택함"_s;
    form.evidenceDate = QDate::fromString(m_evidenceStatus->property("Tag").toString(), u"yyyy-MM-dd"_s);
    form.evidencePath = m_evidenceStatus->toolTip();
    form.evidenceKind = m_evidenceKind->text().toInt();
    form.evidenceExt = m_evidenceKind->property("Tag").toString();
}

// Takes back everything showEvidence writes, so that the file of one member cannot be read as the
// choice for the next.
void MemberFieldSet::setAgreeLabel()
{
    m_evidenceStatus->setText(u"미설정"_s);
    m_evidenceStatus->setToolTip(QString());
    m_evidenceStatus->setProperty("Tag", QString());
    m_evidenceKind->clear();
    m_evidenceKind->setProperty("Tag", QString());
}

// Puts texts adjusted by the check back on the screen, limited to the boxes listed here, the giro
// number and the month limit. Equal texts are skipped, since a write would run the text handlers
// and move the cursor.
void MemberFieldSet::writeBack(const MemberForm& form)
{
    for (int n : {Field::CustomerName, Field::AccountNumber, Field::HolderNumber, Field::HolderName, Field::Unpaid,
                  Field::MonthlyAmount, Field::Agreement, Field::HolderMobile, Field::CashReceiptInfo}) {
        // The check leaves the scheduled amount as bare digits; the box shows it as the other amounts stand.
        const QString text = n == Field::MonthlyAmount ? shared::thousands(form.box(n)) : form.box(n);
        if (indata(n)->text() != text)
            indata(n)->setText(text);
    }
    if (m_giroNo->text() != form.giroNo)
        m_giroNo->setText(form.giroNo);
    if (m_monthLimit->text() != form.monthLimit)
        m_monthLimit->setText(form.monthLimit);
}

// Fills the branches with the head office as entry 0 and locks a user bound to a branch onto it.
// As the list is blocked during this, branchStep has to be called at the end to bring the agencies
// and managers into line.
void MemberFieldSet::fillBranches()
{
    QComboBox* branch = cbo1(Combo::Branch);
    {
        const QSignalBlocker quiet(branch);
        branch->clear();
        branch->addItem(u"본사"_s, 0);
        branch->setCurrentIndex(0);
        const QList<shared::OrgUnit> branches = shared::readBranches(m_context.db());
        // This comes before the loop, because the loop may lock the list again for a bound user.
        branch->setEnabled(!branches.isEmpty());
        const int own = m_context.session().BranchIndex;
        for (const shared::OrgUnit& unit : branches) {
            branch->addItem(unit.name, unit.index);
            if (own != 0 && unit.index == own) {
                branch->setCurrentIndex(branch->count() - 1);
                branch->setEnabled(false);
            }
        }
    }
    branchStep();
}

// Both pickers are given the three address boxes themselves as their target. Whether or not an
// address was chosen, the focus goes to the detail address.
void MemberFieldSet::pickAddress(bool web)
{
    QLineEdit* postcode = indata(Field::Postcode);
    QLineEdit* address = indata(Field::Address);
    QLineEdit* detail = indata(Field::AddressDetail);
    if (web) {
        shared::WebPostWindow window(m_context, this);
        window.setPost(postcode, address, detail);
    } else {
        shared::PostcodePicker picker(m_context, this);
        picker.setPost(shared::AddressTarget{postcode, address, detail});
    }
    focusField(Field::AddressDetail);
}

// Only the day of the choice is kept; the time is dropped. Any earlier choice is overwritten as a
// whole.
void MemberFieldSet::showEvidence(const EvidenceChoice& choice)
{
    m_evidenceStatus->setText(u"선택함"_s);
    m_evidenceStatus->setProperty("Tag", choice.date.date().toString(u"yyyy-MM-dd"_s));
    m_evidenceStatus->setToolTip(choice.path);
    m_evidenceKind->setText(QString::number(choice.kind));
    m_evidenceKind->setProperty("Tag", choice.ext);
}

} // namespace velto::members
