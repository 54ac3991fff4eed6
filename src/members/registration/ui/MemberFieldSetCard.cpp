// The customer card's parts of the member field set: its own boxes and
// panels, the member-state rule and the upper-cased payer code.

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "members/registration/ui/MemberFieldSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

const QString kCardHolderTip = u" 개인계좌인 경우 [생년월일] 6자리\r\n 법인 또는 사업용 계좌인 경우 [사업자번호]"_s;
// Dynamic property name shared by tagOf and setTag. Both must use the same name, or a stored value
// reads back as empty.
constexpr const char* kTagProperty = "Tag";

} // namespace

// A null control and a control whose tag was never set both give an empty string, so callers can't
// tell "no tag" from an empty one.
QString MemberFieldSet::tagOf(const QWidget* control)
{
    return control ? control->property(kTagProperty).toString() : QString();
}

void MemberFieldSet::setTag(QWidget* control, const QString& tag)
{
    if (control)
        control->setProperty(kTagProperty, tag);
}

// Adds the card's own boxes and panels to the grid the shared rows have already filled. The CMS
// state box, the evidence button and label4(24) are used without a null check, so the shared
// building steps must run first.
void MemberFieldSet::buildCardParts()
{
    // The card-cancel state after "/" beside the CMS state.
    auto* stateRow = new QWidget(this);
    auto* stateLayout = new QHBoxLayout(stateRow);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    // The CMS state box moves from its own grid cell into stateRow, which takes a single cell at
    // row 3, column 5. Taking it out of the main grid first keeps two layouts from managing the
    // same box.
    m_grid->removeWidget(indata(Field::CmsStatus));
    indata(Field::CmsStatus)->setParent(stateRow);
    stateLayout->addWidget(indata(Field::CmsStatus), 1);
    m_cardCancelSlash = new QLabel(u"/"_s, stateRow);
    m_cardCancelSlash->setObjectName(u"Label13"_s);
    stateLayout->addWidget(m_cardCancelSlash);
    stateLayout->addWidget(makeBox(Field::CardCancelStatus, 0), 1);
    indata(Field::CardCancelStatus)->setParent(stateRow);
    indata(Field::CardCancelStatus)->setReadOnly(true);
    indata(Field::CardCancelStatus)->setAlignment(Qt::AlignCenter);
    // The slash and the card-cancel box are a pair: both start hidden here, and resetCardLayout
    // hides both again.
    m_cardCancelSlash->hide();
    indata(Field::CardCancelStatus)->hide();
    m_grid->addWidget(stateRow, 3, 5);

    // The authentication button and, below it, the result panel.
    auto* authRow = new QHBoxLayout;
    m_certificate = new QPushButton(u"결과"_s, this);
    m_certificate->setObjectName(u"certificateBTN"_s);
    m_certificate->hide();
    m_certificateCaption = new QLabel(this);
    m_certificateCaption->setObjectName(u"Label16"_s);
    m_certificateCaption->hide();
    authRow->addWidget(m_certificate);
    authRow->addWidget(m_certificateCaption);
    authRow->addStretch(1);
    m_grid->addLayout(authRow, 18, 4, 1, 2);
    m_authPanel = new QWidget(this);
    m_authPanel->setObjectName(u"Pic_AuthRst"_s);
    auto* auth = new QGridLayout(m_authPanel);
    auth->setContentsMargins(0, 0, 0, 0);
    auth->addWidget(makeLabel(u"인증 구분/상태"_s), 0, 0);
    auth->addWidget(makeBox(Field::CertificateKind, 0), 0, 1);
    auth->addWidget(new QLabel(u"/"_s, m_authPanel), 0, 2);
    auth->addWidget(makeBox(Field::CertificateStatus, 0), 0, 3);
    auth->addWidget(makeLabel(u"인증오류메시지"_s), 1, 0);
    auth->addWidget(makeBox(Field::CertificateError, 0), 1, 1, 1, 3);
    for (int n : {Field::CertificateStatus, Field::CertificateError, Field::CertificateKind}) {
        indata(n)->setParent(m_authPanel);
        indata(n)->setReadOnly(true);
    }
    // A hidden widget takes no room in a grid layout, so row 19 stays collapsed until the panel is
    // shown.
    m_authPanel->hide();
    m_grid->addWidget(m_authPanel, 19, 0, 1, 6);

    // The code and receiver boxes: the card's panels take them.
    makeBox(Field::PayerCode, 0)->setReadOnly(true);
    makeBox(Field::NewPayerCode, 20);
    makeBox(Field::Recipient, 0);
    makeBox(Field::AmountCheckBasis, 0)->setReadOnly(true);
    // The loop relies on the field numbers from PayerCode to AmountCheckBasis being consecutive
    // and each having a box. A number added between them without a makeBox call would leave a
    // nullptr here.
    for (int n = Field::PayerCode; n <= Field::AmountCheckBasis; ++n)
        indata(n)->hide();
    connect(indata(Field::NewPayerCode), &QLineEdit::textChanged, this, &MemberFieldSet::newPayerCodeChanged);

    indata(Field::SignDate)->setReadOnly(true);
    indata(Field::SignDate)->setAlignment(Qt::AlignRight);
    indata(Field::PayerNumber)->setAlignment(Qt::AlignCenter);
    indata(Field::HolderName)->setMaxLength(20);
    // The limit set next is measured rather than fixed: the smallest int64_t has 19 digits plus a
    // minus sign, the longest number the type can hold, so its formatted length fits any value
    // with its separators.
    indata(Field::Unpaid)->setReadOnly(true);
    // The card shows the receivable the postings keep, of any size the column holds, whole.
    indata(Field::Unpaid)
        ->setMaxLength(static_cast<int>(shared::formatThousands(std::numeric_limits<int64_t>::min()).size()));
    m_evidenceButton->setObjectName(u"scrBTN_7"_s);
    label4(24)->setToolTip(kCardHolderTip);
}

// Compares the state now chosen with the one kept in the tag, and acts only when the stored state
// is Cancelled. With Cancelled stored, Normal chosen and Instalment as the stored sales kind, the
// sales kind list goes to entry 0 and the message appears. The tags are left unchanged, so
// choosing Normal again repeats this.
void MemberFieldSet::memberStateChosen()
{
    const QString stored = tagOf(cbo1(Combo::MemberState));
    if (stored.isEmpty() || stored != shared::MemberState::Cancelled)
        return;
    if (cbo1(Combo::MemberState)->currentData().toString() == shared::MemberState::Normal
        && tagOf(cbo1(Combo::SalesKind)) == shared::SalesKind::Instalment) {
        // Entry 0 has to remain the monthly sale the message announces; reordering the list would
        // make the two disagree.
        cbo1(Combo::SalesKind)->setCurrentIndex(0);
        m_context.messages().show(u"할부매출 고객이 해지에서 정상으로 이동되면 월매출 고객으로 변경됩니다."_s);
    }
}

// Runs on textChanged, so text set from code passes through here as well as typing. "ab1" becomes
// "AB1", and the focus and cursor then go behind the last character.
void MemberFieldSet::newPayerCodeChanged()
{
    QLineEdit* box = indata(Field::NewPayerCode);
    const QString upper = box->text().toUpper();
    if (upper != box->text()) {
        // setText would emit textChanged and enter this slot again. The blocker ends with this
        // block, so later typing is still noticed.
        const QSignalBlocker quiet(box);
        box->setText(upper);
    }
    box->setFocus(Qt::OtherFocusReason);
    box->setCursorPosition(static_cast<int>(box->text().size()));
}

// Puts the switch-dependent parts back to their hidden starting state. The authentication panel
// and the caption beside the button are not touched, so their visibility carries over.
void MemberFieldSet::resetCardLayout()
{
    m_certificate->hide();
    m_certificate->setStyleSheet(u"color: #FFFFFF;"_s);
    indata(Field::CmsStatus)->setMinimumWidth(0);
    indata(Field::CmsStatus)->setMaximumWidth(QWIDGETSIZE_MAX);
    // At 15 twips to a pixel, 2505 / 15 = 167. A fixed width sets both the minimum and the
    // maximum, so the box ends at this width whatever it had before.
    indata(Field::CmsStatus)->setFixedWidth(167); // 2505 twips
    m_cardCancelSlash->hide();
    indata(Field::CardCancelStatus)->hide();
}

} // namespace velto::members
