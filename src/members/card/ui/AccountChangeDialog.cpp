/*
 * Takes a new bank account or credit card for one member and hands it, with the current values, to
 * changeAccountOrCard. One grid serves both modes: the constructor builds the widgets, applyMode
 * writes the mode's texts and the member's values into them, and runChange collects them again for
 * the request. The opening data is not kept, so the widgets are the state: the mode lives in the
 * title label's Tag property and the stored codes in the Tags of the current-value labels. A
 * refusal leaves the dialog open with the cleaned input; a change stores the new number and then
 * accepts.
 */
#include "members/card/ui/AccountChangeDialog.h"

#include "core/AppContext.h"
#include "core/SessionState.h"
#include "core/ui/DialogFrame.h"
#include "shared/EvidenceStore.h"
#include "shared/ui/CodeCombo.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// The same property name serves the writes in applyMode and the reads in runChange and
// copyCurrentValue. A differing name would read back as an empty string, and the mode and the
// stored codes would be lost without an error.
const char* const kTag = "Tag";

// The wording that differs between the two modes; the widgets themselves are shared and merely
// shown or hidden.
struct ModeTexts
{
    QString title;
    // Not for display: it is put on the title label, travels to changeAccountOrCard as modeTag and
    // is compared with kChangeModeCard when a current value is copied.
    QString tag;
    QString notice;
    QString currentHead;
    QString newHead;
    std::array<QString, 4> rows; // by UsrInfo(4) to UsrInfo(7) and by the entry boxes
    // Shown on caption 24, the last entry row. In card mode that row takes the expiry as year then
    // month, so a card marked 07/19 is typed 1907.
    QString holderTip;
};

// Both sets are built once, at the first call, and live until the program ends, so the returned
// reference stays valid for every dialog made later.
const ModeTexts& modeTexts(bool card)
{
    static const ModeTexts cms{u"CMS 계좌변경"_s,
                               kChangeModeCms,
                               u"※ 주의 : CMS계좌정보를 변경하시면 납부자번호를 재 발급합니다."_s,
                               u"현재 계좌정보"_s,
                               u"변경할 계좌정보"_s,
                               {u"거 래 은 행"_s, u"계 좌 번 호"_s, u"예 금 주 명"_s, u"예금주 번호"_s},
                               u"개인계좌인 경우 [생년월일] 6자리\r\n법인 또는 사업용 계좌인 경우 [사업자번호]"_s};
    static const ModeTexts creditCard{u"신용카드 변경"_s,
                                      kChangeModeCard,
                                      u"※ 주의 : 신용카드정보를 변경하시면 납부자번호를 재 발급합니다."_s,
                                      u"현재 신용카드정보"_s,
                                      u"변경할 신용카드정보"_s,
                                      {u"카드주휴대폰"_s, u"카 드 번 호"_s, u"카 드 주 명"_s, u"유 효 년 월"_s},
                                      u"입력방식(YYMM), Y:년,M:월 [예시) 카드 07/19 > 유효년월 1907 기입]"_s};
    return card ? creditCard : cms;
}

// The label belongs to the parent, and its object name follows the UsrInfo_n pattern. Text
// interaction is off because the double-click is handled by the dialog's event filter as a copy
// into the entry box.
QLabel* valueLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(150);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

// The widgets must exist before applyMode runs at the end, since it reaches into the captions,
// value labels, entry boxes, bank list and title without testing them for null.
AccountChangeDialog::AccountChangeDialog(core::AppContext& context, const AccountChangeOpening& opening,
                                         shared::EvidenceLinkFactory links, QWidget* parent)
    : PopupDialog(parent), m_context(context), m_links(std::move(links))
{
    setObjectName(u"popupFrm22"_s);
    setModal(true);
    // The opener keeps the dialog on its stack and reads newMember() after exec() returns, so
    // closing must not delete the object.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_notice = new QLabel(this);
    m_notice->setObjectName(u"Label5"_s);
    m_notice->setStyleSheet(u"color: #c00000;"_s);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(captionLabel(8), 0, 0, 1, 2);
    grid->addWidget(captionLabel(9), 0, 2, 1, 2);
    // The current values, UsrInfo(0) to UsrInfo(7), with their row captions.
    const int leftCaptions[] = {0, 2, 1, 3, 4, 5, 6, 7};
    // The first four rows have the same captions in both modes. The captions of rows 4 to 7 are
    // created empty and get their text from applyMode.
    const QString fixed[] = {u"고  객  명"_s, u"상       호"_s, u"납부자 번호"_s, u"외부 참조키"_s};
    // Value n sits in grid row n + 1, below the headings. For n = 1 that is caption 2, the company
    // name, with UsrInfo_1 in row 2.
    for (int n = 0; n < kUsrInfoLabels; ++n) {
        QLabel* caption = captionLabel(leftCaptions[n], n < 4 ? fixed[n] : QString());
        m_currentValues[static_cast<size_t>(n)] = valueLabel(this, u"UsrInfo_"_s + QString::number(n));
        // Labels have no double-click signal, so the dialog watches them and eventFilter turns the
        // event into copyCurrentValue.
        m_currentValues[static_cast<size_t>(n)]->installEventFilter(this);
        grid->addWidget(caption, n + 1, 0);
        grid->addWidget(m_currentValues[static_cast<size_t>(n)], n + 1, 1);
    }
    // The new values beside UsrInfo(4) to UsrInfo(7).
    m_banks = new QComboBox(this);
    m_banks->setObjectName(u"cbo1"_s);
    for (int n = 0; n < kChangeBoxes; ++n) {
        auto* box = new QLineEdit(this);
        box->setObjectName(u"indata_"_s + QString::number(n));
        box->setMinimumWidth(150);
        m_changeBoxes[static_cast<size_t>(n)] = box;
    }
    // The bank list and the card holder's mobile box share one cell beside UsrInfo(4). applyMode
    // shows exactly one of them.
    auto* bankCell = new QHBoxLayout;
    bankCell->setContentsMargins(0, 0, 0, 0);
    bankCell->addWidget(m_banks, 1);
    bankCell->addWidget(indata(ChangeBox::CardMobile), 1);
    grid->addWidget(captionLabel(26), 5, 2);
    grid->addLayout(bankCell, 5, 3);
    // Boxes 0 to 2 go to rows 6 to 8, level with UsrInfo(5) to UsrInfo(7); box 0, for instance,
    // stands in row 6 beside UsrInfo(5).
    const int rightCaptions[] = {25, 29, 24};
    for (int n = 0; n < 3; ++n) {
        grid->addWidget(captionLabel(rightCaptions[n]), n + 6, 2);
        grid->addWidget(indata(n), n + 6, 3);
    }

    // The account holder's mobile number of relay clients, in its frames.
    m_mobileFrame = new QFrame(this);
    m_mobileFrame->setObjectName(u"Shape1_18"_s);
    m_mobileFrame->setFrameShape(QFrame::Box);
    m_mobilePanel = new QFrame(m_mobileFrame);
    m_mobilePanel->setObjectName(u"Shape1_19"_s);
    m_mobilePanel->setAutoFillBackground(true);
    // Adding the caption and the box to this layout makes them children of the panel, so hiding
    // the outer frame in applyMode hides them too.
    auto* phoneRow = new QHBoxLayout(m_mobilePanel);
    phoneRow->setContentsMargins(4, 2, 4, 2);
    phoneRow->addWidget(captionLabel(10, u"계좌주휴대폰"_s));
    phoneRow->addWidget(indata(ChangeBox::AccountMobile), 1);
    auto* outer = new QHBoxLayout(m_mobileFrame);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->addWidget(m_mobilePanel);
    grid->addWidget(m_mobileFrame, 9, 2, 1, 2);

    auto* change = new QPushButton(u"변경"_s, this);
    change->setObjectName(u"scrBTN_0"_s);
    auto* close = new QPushButton(u"닫기"_s, this);
    close->setObjectName(u"scrBTN_1"_s);
    // Qt makes push buttons in a dialog auto-default, so Enter in an entry box could press one of
    // them. With both properties off, the change needs a deliberate press.
    for (QPushButton* b : {change, close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 4, 10, 10);
    buttons->addStretch(1);
    buttons->addWidget(change);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* notice = new QHBoxLayout;
    notice->setContentsMargins(10, 8, 10, 2);
    notice->addWidget(m_notice);
    layout->addLayout(notice);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The strip gets no title yet; applyMode writes the text, and the mode tag with it, to the
    // label fetched here.
    core::DialogFrame* strip = installFrame(QString());
    m_title = strip->titleLabel();
    m_title->setObjectName(u"Label2"_s);
    strip->closeImage()->setObjectName(u"img2"_s);

    connect(change, &QPushButton::clicked, this, &AccountChangeDialog::runChange);
    connect(close, &QPushButton::clicked, this, &AccountChangeDialog::reject);
    applyMode(opening);
}

// Creates the label at its first use and afterwards returns the same one, so the constructor can
// place a caption that applyMode fills later. The caption argument counts at creation and is
// ignored for an existing label. n must stay within 0 to 29, the size of m_captions.
QLabel* AccountChangeDialog::captionLabel(int n, const QString& caption)
{
    // A reference to the array slot, so the assignment below stores the new label for later calls.
    QLabel*& label = m_captions[static_cast<size_t>(n)];
    if (!label) {
        label = new QLabel(caption, this);
        label->setObjectName(u"Label4_"_s + QString::number(n));
    }
    return label;
}

void AccountChangeDialog::applyMode(const AccountChangeOpening& opening)
{
    const core::SessionState& s = m_context.session();
    const ModeTexts& texts = modeTexts(opening.cardMode);
    for (int n = 0; n < kUsrInfoLabels; ++n) {
        m_currentValues[static_cast<size_t>(n)]->setText(opening.captions[static_cast<size_t>(n)]);
        m_currentValues[static_cast<size_t>(n)]->setProperty(kTag, opening.tags[static_cast<size_t>(n)]);
    }
    // The relay's mobile box, with the optional field's colours when the client does not require it.
    const bool relay = s.transfersThroughRelay();
    m_mobileFrame->setVisible(relay);
    if (relay && !s.AccountPhoneUse) {
        m_mobilePanel->setStyleSheet(u"QFrame#Shape1_19 { background: rgb(239, 243, 247); }"_s);
        captionLabel(10)->setStyleSheet(u"color: rgb(64, 64, 64);"_s);
    }

    setWindowTitle(texts.title);
    m_title->setText(texts.title);
    m_title->setProperty(kTag, texts.tag);
    m_notice->setText(texts.notice);
    captionLabel(8)->setText(texts.currentHead);
    captionLabel(9)->setText(texts.newHead);
    // The two arrays run in step: the text of one row goes to the caption on the current side and
    // to its partner on the new side, so rows[0] lands on captions 4 and 26 and rows[3] on 7 and
    // 24.
    const int left[] = {4, 5, 6, 7};
    const int right[] = {26, 25, 29, 24};
    for (int n = 0; n < 4; ++n) {
        captionLabel(left[n])->setText(texts.rows[static_cast<size_t>(n)]);
        captionLabel(right[n])->setText(texts.rows[static_cast<size_t>(n)]);
    }
    captionLabel(24)->setToolTip(texts.holderTip);
    m_banks->setVisible(!opening.cardMode);
    indata(ChangeBox::CardMobile)->setVisible(opening.cardMode);
    // In card mode the hidden bank list stays empty, and runChange then sends position -1, value 0
    // and an empty text for it.
    if (!opening.cardMode) {
        shared::FillCentralCodeCombo(m_context.db(), m_banks, s.BankCodeKey, u"선택"_s);
        m_banks->setCurrentIndex(0);
    }
}

// Collects the request from the widgets, runs the change and acts on the outcome. The current
// values come from the labels and not from the entry boxes, so the old and the new data reach
// changeAccountOrCard separately.
void AccountChangeDialog::runChange()
{
    AccountChangeRequest request;
    request.modeTag = m_title->property(kTag).toString();
    for (int n = 0; n < kUsrInfoLabels; ++n) {
        request.usrInfo[static_cast<size_t>(n)] = m_currentValues[static_cast<size_t>(n)]->text();
        request.usrInfoTags[static_cast<size_t>(n)] =
            m_currentValues[static_cast<size_t>(n)]->property(kTag).toString();
    }
    request.bankPosition = m_banks->currentIndex();
    request.bankValue = m_banks->currentData().toInt();
    request.bankText = m_banks->currentText();
    for (int n = 0; n < kChangeBoxes; ++n)
        request.box(n) = indata(n)->text();

    shared::EvidenceStore store(m_context, m_links);
    const AccountChangeResult result = changeAccountOrCard(m_context, store, request);

    // The checks' cleaning shows in the boxes, also after a refusal.
    for (int n = 0; n < kChangeBoxes; ++n) {
        if (indata(n)->text() != request.box(n))
            indata(n)->setText(request.box(n));
    }
    // A refusal keeps the dialog open and moves the focus to the bank list or to the box named by
    // its index; any other focus value leaves the focus where it is. Closed ends the dialog as a
    // cancel, so the opener does not reload.
    switch (result.outcome) {
    case AccountChangeResult::Outcome::Refused:
        if (result.focus == kChangeFocusBank)
            m_banks->setFocus();
        else if (result.focus >= 0 && result.focus < kChangeBoxes)
            indata(result.focus)->setFocus();
        break;
    case AccountChangeResult::Outcome::Closed:
        reject();
        break;
    case AccountChangeResult::Outcome::Changed:
        // Stored before accept(), because the opener reads it as soon as exec() returns.
        m_newMember = result.newMember;
        accept();
        break;
    }
}

// The boxes for the number, the holder's name and the holder's number are found by one offset,
// which holds as long as UsrInfo and ChangeBox list these three in the same order. In CMS mode the
// bank is not copied, since it is chosen from a list; other indexes do nothing.
void AccountChangeDialog::copyCurrentValue(int index)
{
    const bool cardMode = m_title->property(kTag).toString() == kChangeModeCard;
    // The number, the holder's name and the holder's number copy into the box of the same value.
    if (index >= UsrInfo::Number && index <= UsrInfo::HolderNumber)
        indata(ChangeBox::Number + index - UsrInfo::Number)->setText(usrInfo(index)->text());
    else if (index == UsrInfo::Bank && cardMode)
        indata(ChangeBox::CardMobile)->setText(usrInfo(UsrInfo::Bank)->text());
}

// A double-click on any current value is consumed, also on the first four rows, where
// copyCurrentValue has nothing to copy. All other events go on to PopupDialog.
bool AccountChangeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int n = 0; n < kUsrInfoLabels; ++n) {
            if (watched == m_currentValues[static_cast<size_t>(n)]) {
                copyCurrentValue(n);
                return true;
            }
        }
    }
    return PopupDialog::eventFilter(watched, event);
}

} // namespace velto::members
