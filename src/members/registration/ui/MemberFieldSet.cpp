#include "members/registration/ui/MemberFieldSet.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/CodeCombo.h"
#include "shared/ui/PostcodePicker.h"
#include "shared/ui/WebPostWindow.h"
#include "members/registration/RegistrationCheck.h"
#include "members/registration/RegistrationLists.h"
#include "members/registration/ui/AgreementEvidencePopup.h"
#include "members/search/MemberValueLists.h"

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

QLineEdit* MemberFieldSet::makeBox(int n, int length)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(u"indata_"_s + QString::number(n));
    if (length > 0)
        box->setMaxLength(length);
    box->installEventFilter(this);
    m_indata[static_cast<size_t>(n)] = box;
    return box;
}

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
    m_cbo1[static_cast<size_t>(n)] = combo;
    connect(combo, &QComboBox::currentIndexChanged, this, [this, n] { cbo1_Click(n); });
    return combo;
}

QLabel* MemberFieldSet::label4(int n) const
{
    for (QLabel* label : m_label4) {
        if (label->objectName() == u"Label4_"_s + QString::number(n))
            return label;
    }
    return nullptr;
}

void MemberFieldSet::build()
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(4, 4, 4, 4);
    m_grid->setHorizontalSpacing(4);
    m_grid->setVerticalSpacing(3);
    const auto switched = [this](int n, const QString& caption) {
        QLabel* label = makeLabel(caption, u"Label4_"_s + QString::number(n));
        m_label4.append(label);
        return label;
    };
    const auto pair = [this](int row, int col, QWidget* label, QWidget* box) {
        m_grid->addWidget(label, row, col * 2);
        if (box)
            m_grid->addWidget(box, row, col * 2 + 1);
    };

    // 고객
    pair(0, 0, makeLabel(u"고  객  명"_s), makeBox(8, 32));
    pair(0, 1, makeLabel(u"전      화"_s), makeBox(9, 14));
    pair(0, 2, makeLabel(u"팩      스"_s), makeBox(10, 14));
    pair(1, 0, makeLabel(u"휴  대  폰"_s), makeBox(11, 14));
    pair(1, 1, makeLabel(u"이  메  일"_s), makeBox(12, 50));
    pair(1, 2, switched(18, u"계좌주휴대폰"_s), makeBox(31, 50));
    // Row 2 is the screen's items area.

    // 매출 / 수금
    pair(3, 0, makeLabel(u"수 금 방 식"_s), makeCombo(4, false));
    pair(3, 1, makeLabel(u"회 원 상 태"_s), makeCombo(0, false));
    pair(3, 2, makeLabel(u"CMS 상태"_s), makeBox(17, 0));
    indata(17)->setReadOnly(true);
    indata(17)->setAlignment(Qt::AlignCenter);

    m_accountPanel = new QWidget(this);
    m_accountPanel->setObjectName(u"dataextPIC_0"_s);
    m_accountGrid = new QGridLayout(m_accountPanel);
    m_accountGrid->setContentsMargins(0, 0, 0, 0);
    m_accountGrid->setHorizontalSpacing(4);
    m_accountGrid->setVerticalSpacing(3);
    m_accountGrid->addWidget(switched(26, u"거 래 은 행"_s), 0, 0);
    m_accountGrid->addWidget(makeCombo(6, false), 0, 1);
    m_accountGrid->addWidget(switched(25, u"계 좌 번 호"_s), 0, 2);
    m_accountGrid->addWidget(makeBox(23, 16), 0, 3);
    m_accountGrid->addWidget(switched(29, u"예 금 주 명"_s), 1, 0);
    m_accountGrid->addWidget(makeBox(25, 16), 1, 1);
    m_accountGrid->addWidget(switched(24, u"예금주 번호"_s), 1, 2);
    m_accountGrid->addWidget(makeBox(24, 16), 1, 3);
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
    m_grid->addWidget(m_accountPanel, 4, 0, 2, 4);
    m_grid->addWidget(m_giroPanel, 4, 0, 2, 4);
    pair(4, 2, makeLabel(u"매출예정액"_s), makeBox(27, 13));
    indata(27)->setAlignment(Qt::AlignRight);
    auto* start = new QWidget(this);
    auto* startRow = new QHBoxLayout(start);
    startRow->setContentsMargins(0, 0, 0, 0);
    startRow->addWidget(makeCombo(14, false), 1);
    startRow->addWidget(new QLabel(u"/"_s, start));
    startRow->addWidget(makeCombo(15, false), 1);
    cbo1(14)->setMinimumWidth(0);
    cbo1(15)->setMinimumWidth(0);
    pair(5, 2, makeLabel(u"이체개시월"_s), start);

    pair(6, 0, makeLabel(u"이체예정일"_s), makeCombo(8, true));
    pair(6, 1, makeLabel(u"영수처리방식"_s), makeCombo(10, false));
    pair(6, 2, makeLabel(m_variant == Variant::Card ? u"미수금"_s : u"초기미수금"_s), makeBox(26, 13));
    indata(26)->setAlignment(Qt::AlignRight);
    pair(7, 0, switched(33, u"매출예정일"_s), makeCombo(7, true));
    m_grid->addWidget(makeBox(32, 30), 7, 1);
    indata(32)->hide();
    pair(7, 1, makeLabel(u"매 출 구 분"_s), makeCombo(5, false));
    {
        const QSignalBlocker quiet(cbo1(5));
        const QString kinds[] = {u"월매출"_s, u"수시매출"_s, u"할부매출"_s, u"기간매출"_s};
        for (int k = 0; k < 4; ++k)
            cbo1(5)->addItem(kinds[k], QString::number(k + 1));
        cbo1(5)->setCurrentIndex(-1);
    }
    auto* agreement = new QWidget(this);
    auto* agreementRow = new QHBoxLayout(agreement);
    agreementRow->setContentsMargins(0, 0, 0, 0);
    agreementRow->addWidget(makeBox(28, 13));
    indata(28)->setAlignment(Qt::AlignRight);
    m_txtSeday = new QLineEdit(agreement);
    m_txtSeday->setObjectName(u"Txt_seday"_s);
    m_txtSeday->setReadOnly(true);
    m_txtSeday->hide();
    agreementRow->addWidget(m_txtSeday, 1);
    m_monthsLabel = new QLabel(u"개월"_s, agreement);
    m_monthsLabel->setObjectName(u"Label10"_s);
    m_monthsLabel->hide();
    agreementRow->addWidget(m_monthsLabel);
    pair(7, 2, switched(32, u"할부액/기간"_s), agreement);
    pair(8, 0, makeLabel(u"통장기장내역"_s), makeCombo(9, false));
    m_grid->addWidget(makeCombo(17, false), 8, 1);
    cbo1(17)->hide();
    pair(8, 1, makeLabel(u"할부수금액"_s), makeBox(21, 0));
    pair(8, 2, makeLabel(u"할 부 잔 액"_s), makeBox(29, 0));
    pair(9, 0, makeLabel(u"CMS 에러"_s), makeBox(30, 0));
    for (int n : {21, 29, 30})
        indata(n)->setReadOnly(true);
    indata(29)->setAlignment(Qt::AlignRight);
    // The middle pair of row 9 is the screen's virtual account.

    // 관리
    pair(10, 0, makeLabel(u"납부자번호"_s), makeBox(0, 0));
    indata(0)->setReadOnly(true);
    pair(10, 1, makeLabel(u"외부참조키"_s), makeBox(1, 32));
    auto* limit = new QWidget(this);
    auto* limitRow = new QHBoxLayout(limit);
    limitRow->setContentsMargins(0, 0, 0, 0);
    m_mppMax = new QLineEdit(limit);
    m_mppMax->setObjectName(u"mppMax"_s);
    m_mppMax->setMaxLength(32);
    m_mppMax->setAlignment(Qt::AlignRight);
    m_mppMax->setMaximumWidth(40);
    limitRow->addWidget(m_mppMax);
    limitRow->addWidget(new QLabel(u"개월치"_s, limit));
    m_mppMaxExt = new QLineEdit(limit);
    m_mppMaxExt->setObjectName(u"mppMax_ext"_s);
    m_mppMaxExt->setReadOnly(true);
    limitRow->addWidget(m_mppMaxExt, 1);
    pair(10, 2, makeLabel(u"월 청구제한"_s), limit);
    pair(11, 0, makeLabel(u"지      사"_s), makeCombo(1, false));
    pair(11, 1, makeLabel(u"대  리  점"_s), makeCombo(2, false));
    pair(11, 2, makeLabel(u"담  당  자"_s), makeCombo(3, true));
    const QString free[] = {u"관 리 (A)"_s, u"관 리 (B)"_s, u"관 리 (C)"_s,
                            u"관 리 (D)"_s, u"관 리 (E)"_s, u"관 리 (F)"_s};
    for (int k = 0; k < 6; ++k) {
        m_chgLbl[static_cast<size_t>(k)] = makeLabel(free[k], u"chgLBL_"_s + QString::number(k));
        QWidget* box = k < 3 ? static_cast<QWidget*>(makeCombo(11 + k, true)) : makeBox(18 + k - 3, 32);
        pair(12 + k / 3, k % 3, m_chgLbl[static_cast<size_t>(k)], box);
    }
    m_grid->addWidget(makeLabel(u"비      고"_s), 14, 0);
    m_grid->addWidget(makeBox(16, 255), 14, 1, 1, 5);

    // 사업자
    pair(15, 0, makeLabel(u"상      호"_s), makeBox(2, 32));
    pair(15, 1, makeLabel(u"대  표  자"_s), makeBox(3, 24));
    pair(15, 2, makeLabel(u"사업자번호"_s), makeBox(4, 20));
    pair(16, 0, makeLabel(u"업      태"_s), makeBox(5, 16));
    pair(16, 1, makeLabel(u"업      종"_s), makeBox(6, 16));
    pair(16, 2, makeLabel(u"주민/법인번호"_s), makeBox(7, 15));
    pair(17, 0, makeLabel(u"우 편 번 호"_s), makeBox(13, 0));
    indata(13)->setReadOnly(true);
    indata(13)->setAlignment(Qt::AlignCenter);
    pair(17, 1, makeLabel(u"주      소"_s), makeBox(14, 255));
    pair(17, 2, makeLabel(u"상 세 주 소"_s), makeBox(15, 255));
    makeBox(22, 0)->hide();
    for (int n = 0; n < kTextBoxes; ++n) {
        if (!m_indata[static_cast<size_t>(n)])
            makeBox(n, 0)->hide();
    }
    indata(31)->hide();
    label4(18)->setText(QString());

    // The evidence button and its labels (the evidence popup fills them).
    m_evidenceButton = new QPushButton(u"동의자료설정"_s, this);
    m_evidenceButton->setObjectName(u"scrBTN_5"_s);
    shared::BoldOnHover::install(m_evidenceButton);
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

    // The help boxes float over the grid.
    for (QLabel** help : {&m_help24, &m_help31}) {
        *help = new QLabel(this);
        (*help)->setStyleSheet(u"QLabel { background: #FFFFE1; border: 1px solid #808080; padding: 2px; }"_s);
        (*help)->hide();
    }
    m_help24->setObjectName(u"Pic_indata24info"_s);
    m_help31->setObjectName(u"Pic_indata31info"_s);

    connect(cbo1(8), &QComboBox::editTextChanged, this, [this](const QString& text) { cbo1(7)->setEditText(text); });
    connect(indata(27), &QLineEdit::textChanged, this, &MemberFieldSet::mppMax_Change);
    connect(indata(28), &QLineEdit::textChanged, this, &MemberFieldSet::Txt_seday_Change);
    connect(m_txtSeday, &QLineEdit::textChanged, this, &MemberFieldSet::Txt_seday_Change);
    connect(m_mppMax, &QLineEdit::textChanged, this, &MemberFieldSet::mppMax_Change);

    for (int key : kTabSequence) {
        QWidget* w = key == 300 ? m_mppMax : key == 301 ? m_mppMaxExt : field(key);
        if (w)
            m_tabOrder.append(w);
    }
    for (qsizetype i = 1; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
}

void MemberFieldSet::setItemsArea(QWidget* area)
{
    m_grid->addWidget(area, 2, 0, 1, 6);
}

void MemberFieldSet::setVirtualArea(QWidget* area)
{
    m_grid->addWidget(area, 9, 2, 1, 2);
}

void MemberFieldSet::setAddressButtons(QWidget* buttons)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid->removeWidget(indata(13));
    indata(13)->setParent(row);
    layout->addWidget(indata(13), 1);
    buttons->setParent(row);
    layout->addWidget(buttons);
    m_grid->addWidget(row, 17, 1);
}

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

bool MemberFieldSet::phoneBoxInAccountPanel() const
{
    return indata(31)->parentWidget() == m_accountPanel;
}

void MemberFieldSet::placePhoneBox(bool inAccountPanel)
{
    if (phoneBoxInAccountPanel() == inAccountPanel)
        return;
    QLineEdit* box = indata(31);
    if (inAccountPanel) {
        m_grid->removeWidget(box);
        m_accountGrid->addWidget(box, 0, 1);
    } else {
        m_accountGrid->removeWidget(box);
        m_grid->addWidget(box, 1, 5);
    }
}

int MemberFieldSet::chosenMethod() const
{
    return cbo1(4)->currentData().toString().toInt();
}

QString MemberFieldSet::chosenReceipt() const
{
    return cbo1(10)->currentData().toString();
}

void MemberFieldSet::cbo1_Click(int index)
{
    // A list emptied chooses nothing.
    if (cbo1(index)->currentIndex() < 0)
        return;
    switch (index) {
    case 0:
        if (isCard())
            memberStateChosen();
        break;
    case 1:
        branchStep();
        break;
    case 2:
        agencyStep();
        break;
    case 4:
        collectionMethodSwitch();
        break;
    case 5:
        salesKindSwitch();
        break;
    case 8:
        withdrawalDayChosen();
        break;
    case 10:
        receiptKindSwitch();
        break;
    default:
        break;
    }
}

void MemberFieldSet::branchStep()
{
    QComboBox* branch = cbo1(1);
    QComboBox* agency = cbo1(2);
    if (branch->currentIndex() < 0)
        return;
    const core::SessionState& s = m_context.session();
    const std::optional<int> under =
        branch->currentIndex() != 0 ? std::optional<int>(branch->currentData().toInt()) : std::nullopt;
    const QList<OrgUnit> agencies = readAgencies(m_context.db(), under);
    const QSignalBlocker quiet(agency);
    agency->clear();
    agency->addItem(u"없음"_s, 0);
    agency->setCurrentIndex(-1);
    bool chosen = false;
    if (agencies.isEmpty()) {
        agency->setEnabled(false);
        agency->setCurrentIndex(0);
        chosen = true;
    } else {
        agency->setEnabled(true);
        for (const OrgUnit& unit : agencies) {
            agency->addItem(unit.name, unit.index);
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

void MemberFieldSet::agencyStep()
{
    QComboBox* manager = cbo1(3);
    const QSignalBlocker quiet(manager);
    manager->clear();
    manager->addItem(QString());
    if (isCard()) {
        // The card always reads its managers; a fast-selection client only the shown member's.
        const auto shown = [this]() -> std::optional<qint64> {
            bool ok = false;
            const qint64 key = m_shownMember.trimmed().toLongLong(&ok);
            return ok ? std::optional<qint64>(key) : std::optional<qint64>(-1);
        };
        QStringList names;
        if (m_context.session().FastSearchUse == u"Y"_s) {
            names = knownManagers(m_context.db(), 0, 0, shown());
        } else {
            const int agency = cbo1(2)->currentIndex() > 0 ? cbo1(2)->currentData().toInt() : 0;
            const int branch = cbo1(1)->currentIndex() > 0 ? cbo1(1)->currentData().toInt() : 0;
            names = knownManagers(m_context.db(), branch, agency);
        }
        for (const QString& name : names)
            manager->addItem(name.isEmpty() ? u"없음"_s : name);
    } else if (m_managerScan) {
        const int agency = cbo1(2)->currentIndex() > 0 ? cbo1(2)->currentData().toInt() : 0;
        const int branch = cbo1(1)->currentIndex() > 0 ? cbo1(1)->currentData().toInt() : 0;
        for (const QString& name : knownManagers(m_context.db(), branch, agency))
            manager->addItem(name);
    }
    manager->setCurrentIndex(0);
}

void MemberFieldSet::collectionMethodSwitch()
{
    const core::SessionState& s = m_context.session();
    const int m = chosenMethod();
    // 1. Reset.
    cbo1(9)->show();
    cbo1(17)->hide();
    setRequiredLook(label4(18), false);
    label4(18)->setText(QString());
    indata(31)->hide();
    placePhoneBox(false);
    m_help31->hide();
    setRequiredLook(label4(29), false);
    cbo1(6)->show();
    label4(24)->setToolTip(isCard() ? kCardHolderTip : kHolderTip);
    m_evidenceButton->hide();
    m_evidenceStatus->hide();
    if (isCard())
        resetCardLayout();
    const QString storedCms = tagOf(indata(17)).trimmed();
    const bool storedNew = storedCms == u"0"_s || storedCms == u"2"_s;
    // The withdrawal day fixed by a phone bill is free again for any other method.
    if (m != kMethodPhone)
        cbo1(8)->setEnabled(true);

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
            const QSignalBlocker quiet(cbo1(6));
            cbo1(6)->clear();
            m_bankListHeld = false;
            for (const QString& carrier : {u"선택"_s, u"KT  : 00"_s, u"SKT : 11"_s, u"KTF : 16"_s, u"LGT : 19"_s})
                cbo1(6)->addItem(carrier, carrier.right(2));
            if (isCard()) {
                const int codes[] = {-1, 0, 11, 16, 19};
                for (int k = 0; k < 5; ++k)
                    cbo1(6)->setItemData(k, codes[k]);
            }
        }
        cbo1(6)->setCurrentIndex(0);
        m_accountPanel->show();
        m_giroPanel->hide();
        cbo1(8)->setEditText(u"15"_s);
        cbo1(8)->setEnabled(false);
    } else if (m == kMethodCard) {
        label4(18)->setText(QString());
        label4(26)->setText(u"카드주휴대폰"_s);
        label4(25)->setText(u"카 드 번 호"_s);
        label4(29)->setText(u"카 드 주 명"_s);
        label4(24)->setText(u"유 효 년 월"_s);
        label4(24)->setToolTip(u"입력방식(YYMM), Y:년,M:월 [예시) 카드 07/19 > 유효년월 1907 기입]"_s);
        cbo1(6)->hide();
        m_accountPanel->show();
        m_giroPanel->hide();
        cbo1(9)->hide();
        cbo1(17)->show();
        placePhoneBox(true);
        indata(31)->show();
        if (isCard()) {
            indata(31)->setEnabled(storedNew);
            indata(17)->setFixedWidth(79); // 1185 twips
            m_label13->show();
            indata(35)->show();
        }
        if (!s.ReceiptCode.isEmpty() && chosenReceipt() == s.ReceiptCode) {
            cbo1(7)->hide();
            indata(32)->show();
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
            shared::FillCentralCodeCombo(m_context.db(), cbo1(6), s.BankCodeKey, u"선택"_s);
            m_bankListHeld = true;
        } else if (cbo1(6)->count() > 0) {
            cbo1(6)->setCurrentIndex(0);
        }
        m_accountPanel->show();
        m_giroPanel->hide();
        if (s.TransferMode == u"2"_s && m == kMethodCms) {
            if (s.AccountPhoneUse)
                setRequiredLook(label4(18), true);
            label4(18)->setText(u"계좌주휴대폰"_s);
            if (!isCard()) {
                indata(31)->show();
            } else {
                m_certificate->show();
                if (tagOf(indata(36)).trimmed() == u"1"_s) {
                    indata(31)->show();
                    const QString auth = tagOf(indata(33)).trimmed();
                    if (auth == u"Y"_s || auth == u"I"_s || auth == u"P"_s)
                        indata(31)->setEnabled(false);
                }
                const QString auth = tagOf(indata(33)).trimmed();
                if (storedCms != u"2"_s && (auth == u"F"_s || auth == u"Z"_s)) {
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
        cbo1(10)->setCurrentIndex(0);
}

void MemberFieldSet::salesKindSwitch()
{
    QLineEdit* box = indata(28);
    box->setMaximumWidth(QWIDGETSIZE_MAX);
    box->setMinimumWidth(0);
    m_txtSeday->hide();
    m_monthsLabel->hide();
    switch (cbo1(5)->currentIndex()) {
    case SalesInstalment:
        label4(32)->setText(u"할 부 총 액"_s);
        box->setEnabled(true);
        if (isCard())
            box->setText(tagOf(cbo1(5)).trimmed() == u"3"_s ? tagOf(box) : u"0"_s);
        else
            box->setFocus(Qt::OtherFocusReason);
        break;
    case SalesPeriod:
        label4(32)->setText(u"할 부 기 간"_s);
        box->setFixedWidth(37);
        box->setEnabled(true);
        m_monthsLabel->show();
        m_txtSeday->show();
        if (isCard())
            box->setText(tagOf(cbo1(5)).trimmed() == u"4"_s ? tagOf(box) : u"0"_s);
        else
            box->setFocus(Qt::OtherFocusReason);
        break;
    default:
        label4(32)->setText(u"할부액/기간"_s);
        box->clear();
        box->setEnabled(false);
        break;
    }
}

void MemberFieldSet::receiptKindSwitch()
{
    const core::SessionState& s = m_context.session();
    const QString r = chosenReceipt();
    const int m = chosenMethod();
    if (cbo1(10)->currentIndex() < 0)
        return;
    if (!s.CashReceiptCode.isEmpty() && r == s.CashReceiptCode) {
        if (m != kMethodCms) {
            msgFocus(u"CMS를 이용하는 경우만 현금영수증을 이용할 수 있습니다."_s, 32);
            if (cbo1(10)->currentIndex() != 0)
                cbo1(10)->setCurrentIndex(0);
            return;
        }
        cbo1(7)->hide();
        indata(32)->show();
        label4(33)->setText(u"영수발행정보"_s);
    } else if (isCard() && cbo1(4)->currentIndex() < 0) {
        return;
    } else if (!s.ReceiptCode.isEmpty() && r == s.ReceiptCode && m == kMethodCard) {
        cbo1(7)->hide();
        indata(32)->show();
        label4(33)->setText(u"영수증상품명"_s);
        if (!isCard())
            indata(32)->setFocus(Qt::OtherFocusReason);
    } else {
        cbo1(7)->show();
        indata(32)->hide();
        label4(33)->setText(u"매출예정일"_s);
    }
}

void MemberFieldSet::withdrawalDayChosen()
{
    // The text has followed already; the entry of the same text is chosen
    // when the sale-day list holds one.
    if (cbo1(8)->currentIndex() >= 0)
        shared::SelectComboByText(cbo1(7), cbo1(8)->currentText());
}

void MemberFieldSet::Txt_seday_Change()
{
    // Writing Txt_seday runs this again.
    if (m_sedayRunning)
        return;
    m_sedayRunning = true;
    const QString text = indata(28)->text();
    const std::optional<double> value = readNumber(text);
    if (!text.isEmpty() && !value) {
        indata(28)->clear();
        m_txtSeday->clear();
    } else if (value && static_cast<int64_t>(std::floor(*value)) != 0 && cbo1(5)->currentIndex() == SalesPeriod) {
        const int64_t count = static_cast<int64_t>(std::floor(*value));
        if (count < 1 || count >= 999) {
            m_context.messages().show(u"1개월 이상 999개월 미만의 값만 입력할 수 있습니다."_s, platform::Buttons::Ok,
                                      platform::MessageBox::programTitle());
            focusField(28);
        } else {
            const std::optional<QDate> last =
                periodLastMonth(cbo1(14)->currentData().toString(), cbo1(15)->currentData().toString(), count);
            m_txtSeday->setText(last ? last->toString(u"yyyy년 MM월 까지"_s) : QString());
        }
    } else {
        m_txtSeday->clear();
    }
    m_sedayRunning = false;
}

void MemberFieldSet::mppMax_Change()
{
    const std::optional<double> limit = readNumber(m_mppMax->text());
    if (!limit) {
        m_mppMax->setText(u"0"_s);
        m_mppMaxExt->setText(u"제한없음"_s);
        return;
    }
    if (static_cast<int64_t>(std::trunc(*limit)) == 0) {
        m_mppMaxExt->setText(u"제한없음"_s);
        return;
    }
    const std::optional<int64_t> amount = wholePart(indata(27)->text());
    if (!amount) {
        m_mppMaxExt->setText(u"0"_s);
        return;
    }
    m_mppMaxExt->setText(shared::formatThousands(std::llround(*limit * static_cast<double>(*amount))) + u"원"_s);
}

void MemberFieldSet::showHelp(QLabel* help, QWidget* under)
{
    help->adjustSize();
    help->move(under->mapTo(this, QPoint(0, under->height())));
    help->raise();
    help->show();
}

void MemberFieldSet::moveToNext(QWidget* from)
{
    qsizetype at = m_tabOrder.indexOf(from);
    if (at < 0)
        return;
    for (qsizetype k = 1; k < m_tabOrder.size(); ++k) {
        QWidget* next = m_tabOrder[(at + k) % m_tabOrder.size()];
        if (next->isVisibleTo(window()) && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void MemberFieldSet::boxLeft(int n)
{
    QLineEdit* box = indata(n);
    const QString cleaned = withoutBreaks(box->text());
    if (cleaned != box->text())
        box->setText(cleaned);
    if (n == 8 && !cleaned.trimmed().isEmpty()) {
        if (indata(2)->text().isEmpty())
            indata(2)->setText(cleaned);
        if (indata(25)->text().isEmpty())
            indata(25)->setText(cleaned);
    }
    if (n == 24)
        m_help24->hide();
    if (n == 31)
        m_help31->hide();
}

bool MemberFieldSet::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    QComboBox* combo = qobject_cast<QComboBox*>(watched);
    if (!combo && widget)
        combo = qobject_cast<QComboBox*>(widget->parentWidget());
    auto* box = combo ? nullptr : qobject_cast<QLineEdit*>(watched);
    const int n = box ? box->objectName().section(u'_', 1).toInt() : -1;
    const bool indataBox = box && box->objectName().startsWith(u"indata_"_s);

    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (indataBox && n == 15)
                Q_EMIT button1Requested();
            else
                moveToNext(combo ? static_cast<QWidget*>(combo) : widget);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && indataBox) {
        m_help24->hide();
        m_help31->hide();
        const bool card = chosenMethod() == kMethodCard;
        if (n == 24) {
            m_help24->setText(card ? (isCard() ? u"입력방식(YYMM), Y:년,M:월\n예시) 카드 07/29 > 유효년월 2907 기입"_s
                                               : u"입력방식(YYMM), Y:년, M:월\n예시) 카드 07/29 > 유효년월 2907 기입"_s)
                                   : u"개인계좌인 경우 [생년월일] 6자리\n법인 또는 사업용 계좌인 경우 [사업자번호]"_s);
            showHelp(m_help24, box);
        } else if (n == 31) {
            m_help31->setText(card ? u"신용카드결제시 카드주휴대폰 필수\n조회화면 항목명 [계좌주휴대폰]"_s
                                   : u"CMS결제시 계좌주휴대폰 "_s
                                         + (m_context.session().AccountPhoneUse ? u"필수"_s
                                            : isCard()                          ? u"선택"_s
                                                                                : u"선택(필수아님)"_s)
                                         + u" 입력"_s);
            showHelp(m_help31, box);
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (indataBox) {
            boxLeft(n);
        } else if (combo && combo->isEditable() && watched == combo->lineEdit()) {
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

void MemberFieldSet::readInto(MemberForm& form) const
{
    for (int n = 0; n < kTextBoxes; ++n)
        form.box(n) = indata(n)->text();
    for (int n = 0; n < kCombos; ++n) {
        if (QComboBox* c = cbo1(n))
            form.combo(n) = {c->currentText(), c->currentData().toString(), c->currentIndex()};
    }
    form.giroNo = m_giroNo->text();
    form.monthLimit = m_mppMax->text();
}

void MemberFieldSet::readEvidence(MemberForm& form) const
{
    form.evidenceChosen = m_evidenceStatus->text() == u"선택함"_s;
    form.evidenceDate = QDate::fromString(m_evidenceStatus->property("Tag").toString(), u"yyyy-MM-dd"_s);
    form.evidencePath = m_evidenceStatus->toolTip();
    form.evidenceKind = m_evidenceKind->text().toInt();
    form.evidenceExt = m_evidenceKind->property("Tag").toString();
}

void MemberFieldSet::setAgreeLabel()
{
    m_evidenceStatus->setText(u"미설정"_s);
    m_evidenceStatus->setToolTip(QString());
    m_evidenceStatus->setProperty("Tag", QString());
    m_evidenceKind->clear();
    m_evidenceKind->setProperty("Tag", QString());
}

void MemberFieldSet::writeBack(const MemberForm& form)
{
    for (int n : {8, 23, 24, 25, 26, 27, 28, 31, 32}) {
        if (indata(n)->text() != form.box(n))
            indata(n)->setText(form.box(n));
    }
    if (m_giroNo->text() != form.giroNo)
        m_giroNo->setText(form.giroNo);
    if (m_mppMax->text() != form.monthLimit)
        m_mppMax->setText(form.monthLimit);
}

void MemberFieldSet::fillBranches()
{
    QComboBox* branch = cbo1(1);
    {
        const QSignalBlocker quiet(branch);
        branch->clear();
        branch->addItem(u"본사"_s, 0);
        branch->setCurrentIndex(0);
        const QList<OrgUnit> branches = readBranches(m_context.db());
        branch->setEnabled(!branches.isEmpty());
        const int own = m_context.session().BranchIndex;
        for (const OrgUnit& unit : branches) {
            branch->addItem(unit.name, unit.index);
            if (own != 0 && unit.index == own) {
                branch->setCurrentIndex(branch->count() - 1);
                branch->setEnabled(false);
            }
        }
    }
    branchStep();
}

void MemberFieldSet::pickAddress(bool web)
{
    QLineEdit* postcode = indata(13);
    QLineEdit* address = indata(14);
    QLineEdit* detail = indata(15);
    if (web) {
        shared::WebPostWindow window(m_context, this);
        window.setPost(postcode, address, detail);
    } else {
        shared::PostcodePicker picker(m_context, this);
        picker.setPost(shared::AddressTarget{postcode, address, detail});
    }
    focusField(15);
}

void MemberFieldSet::showEvidence(const EvidenceChoice& choice)
{
    m_evidenceStatus->setText(u"선택함"_s);
    m_evidenceStatus->setProperty("Tag", choice.date.date().toString(u"yyyy-MM-dd"_s));
    m_evidenceStatus->setToolTip(choice.path);
    m_evidenceKind->setText(QString::number(choice.kind));
    m_evidenceKind->setProperty("Tag", choice.ext);
}

} // namespace velto::members
