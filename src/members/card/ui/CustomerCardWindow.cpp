/*
 * Builds the customer card window and fills the lists that do not depend on a member. build makes
 * three pages in one tab widget (card, ledger, work log), enters each in m_pages at its tab's
 * index and joins the buttons to their actions. The member's boxes are made by one MemberFieldSet,
 * and some of them are moved into panels built here. startUp then runs once over the finished
 * widgets. The panel last in view is kept in the session: showEvent restores it and each later tab
 * change writes it back.
 */
#include "members/card/ui/CustomerCardWindow.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/SessionState.h"
#include "shared/MemberValueLists.h"
#include "shared/ServerClock.h"
#include "shared/WorkTables.h"
#include "shared/ui/CodeCombo.h"
#include "shared/ui/PickerTargets.h"
#include "members/card/CancelDate.h"
#include "members/card/CardLoad.h"
#include "members/registration/RegistrationLists.h"
#include "members/registration/ui/MemberFieldSet.h"
#include "members/registration/ui/MemberItemsArea.h"
#include "members/search/MemberLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::members {

CustomerCardWindow::CustomerCardWindow(core::AppContext& context, CardServices services, QWidget* parent)
    : QWidget(parent), m_context(context), m_services(std::move(services))
{
    setObjectName(u"frmDoc22"_s);
    setWindowTitle(u"고객카드"_s);
    // Settled before anything is built, so the pointer is set from here on whether or not a caller
    // gave a saver.
    if (!m_services.saver)
        m_services.saver = this;
    // startUp writes into widgets that build makes, so the two cannot change places. The signals
    // are already connected by then, which is why startUp blocks them while it fills a list.
    build();
    startUp();
}

CustomerCardWindow::~CustomerCardWindow() = default;

// The order of the steps matters. m_card is the parent that the helper builders use, and m_fields
// has to exist before them because the items area, the code panel and the receiver panel use its
// boxes. The connections come last, when every entry of m_buttons they name has been filled.
void CustomerCardWindow::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"panels"_s);
    // The tab widget's own bar is hidden, since the row made by buildTabs stands above the pages
    // instead.
    m_tabs->tabBar()->hide();
    outer->addWidget(buildTabs());
    outer->addWidget(m_tabs);

    // The card's own tab.
    auto* scroll = new QScrollArea(m_tabs);
    // Lets the card follow the width of the view and scroll once the view is smaller than the
    // card's minimum; resizeEvent limits how wide it may grow.
    scroll->setWidgetResizable(true);
    // Made without a parent; scroll->setWidget takes ownership of it further down.
    m_card = new QWidget;
    m_card->setObjectName(u"rePan_0"_s);
    auto* column = new QVBoxLayout(m_card);
    m_fields = new MemberFieldSet(m_context, m_card, MemberFieldSet::Variant::Card);
    column->addWidget(buildTopLine());

    auto* buttons = new QHBoxLayout;
    const std::pair<CardButton, QString> rowButtons[] = {{DeleteButton, u"삭제"_s},
                                                         {SaveButton, u"변경"_s},
                                                         {ResetButton, u"초기화"_s},
                                                         {AccountChangeButton, u"계좌변경"_s},
                                                         {StatusButton, u"상태조회"_s}};
    // The enum number is both the place in m_buttons and the end of the object name, so
    // StatusButton (12) becomes scrBTN_12. Renumbering the enum would rename the widgets.
    for (const auto& [n, caption] : rowButtons) {
        m_buttons[n] = makeButton(m_card, u"scrBTN_"_s + QString::number(n), caption);
        buttons->addWidget(m_buttons[n]);
    }
    buttons->addStretch(1);
    // The sign date box comes from the field set but stands in the button row. setParent hides a
    // widget, so show has to follow it.
    QLineEdit* signdate = m_fields->indata(Field::SignDate);
    signdate->setParent(m_card);
    signdate->show();
    // Wide enough for a cancelled member's line with both dates.
    signdate->setMinimumWidth(
        signdate->fontMetrics().horizontalAdvance(u"등록일자 : 0000-00-00, 은행해지일자 : 0000-00-00"_s) + 16);
    buttons->addWidget(signdate);
    column->addLayout(buttons);

    // The items area, the virtual account area and the address buttons are built here and then
    // handed to the field set, because their lists and buttons are members of this window.
    m_fields->setItemsArea(buildItemsArea());
    m_fields->setVirtualArea(buildVirtualArea());
    auto* address = new QWidget;
    auto* addressRow = new QHBoxLayout(address);
    addressRow->setContentsMargins(0, 0, 0, 0);
    m_buttons[AddressButton] = makeButton(address, u"scrBTN_4"_s, u"조회"_s);
    m_buttons[WebAddressButton] = makeButton(address, u"scrBTN_8"_s, u"웹조회"_s);
    addressRow->addWidget(m_buttons[AddressButton]);
    addressRow->addWidget(m_buttons[WebAddressButton]);
    m_fields->setAddressButtons(address);
    column->addWidget(m_fields);
    column->addWidget(buildCodePanel());
    column->addWidget(buildReceiverPanel());
    column->addStretch(1);
    // The field set makes this button itself. It is entered here so that scrBTN(7) and the
    // connection below find it like the others.
    m_buttons[EvidenceButton] = m_fields->evidenceButton();
    scroll->setWidget(m_card);
    // The first page added makes the tab widget move to index 0 and signal it. The handler that
    // stores the panel index is connected only at the end of build, so this move does not
    // overwrite the panel remembered in the session.
    addPage(scroll, u"고객카드"_s, this);

    // The page uses this window as its LedgerCard: it asks it for the member key and the item
    // choice, and calls it to reload or close the card.
    m_ledger = new LedgerPage(m_context, *this, m_tabs);
    addPage(m_ledger, u"매출/수금 원장"_s, m_ledger);
    // A given factory has to return a panel, since widget() is called on the result at once.
    // m_workLogPage is set only in the other branch, so workLog() returns null when a factory made
    // the panel.
    if (m_services.workLog) {
        m_workLog = m_services.workLog(m_context, m_tabs);
    } else {
        m_workLogPage = new WorkLogPage(m_tabs);
        m_workLog = m_workLogPage;
    }
    addPage(m_workLog->widget(), u"업무일지"_s, m_workLog);

    connect(m_buttons[DeleteButton], &QPushButton::clicked, this, &CustomerCardWindow::deleteMember);
    connect(m_buttons[SaveButton], &QPushButton::clicked, this, &CustomerCardWindow::saveShownMember);
    // The key is read at the click, not when the connection is made, so the reset loads the member
    // open at that time.
    connect(m_buttons[ResetButton], &QPushButton::clicked, this, [this] { loadMember(m_memberSetinx); });
    connect(m_buttons[VirtualAccountButton], &QPushButton::clicked, this,
            &CustomerCardWindow::registerOrShowVirtualAccount);
    connect(m_buttons[AddressButton], &QPushButton::clicked, this, [this] { pickAddress(false); });
    connect(m_buttons[ReleaseAccountButton], &QPushButton::clicked, this, &CustomerCardWindow::releaseAccount);
    connect(m_buttons[AccountChangeButton], &QPushButton::clicked, this, &CustomerCardWindow::openAccountChange);
    connect(m_buttons[EvidenceButton], &QPushButton::clicked, this, &CustomerCardWindow::openEvidencePopup);
    connect(m_buttons[WebAddressButton], &QPushButton::clicked, this, [this] { pickAddress(true); });
    connect(m_buttons[CodeButton], &QPushButton::clicked, this, &CustomerCardWindow::toggleCodePanel);
    connect(m_buttons[ChangeCodeButton], &QPushButton::clicked, this, &CustomerCardWindow::changeCode);
    connect(m_buttons[StatusButton], &QPushButton::clicked, this, &CustomerCardWindow::openStatusPage);
    connect(m_fields, &MemberFieldSet::addressDetailEntered, this, &CustomerCardWindow::saveShownMember);
    connect(m_fields->certificateButton(), &QPushButton::clicked, this, &CustomerCardWindow::toggleAuthPanel);
    connect(m_ledger->reloadButton(), &QPushButton::clicked, this, [this] { m_ledger->reLoad(m_memberSetinx); });
    // The panel tabs: the chosen panel is remembered for the next opening and the print.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { m_context.session().CardPanelIndex = static_cast<int16_t>(index); });
}

// Adds the tab and its page together, so that m_pages[i] is the page behind tab i. A tab added or
// moved by another route would break that pairing. The window passes itself as the page of tab 0.
void CustomerCardWindow::addPage(QWidget* widget, const QString& caption, shared::CardTabPage* page)
{
    m_tabs->addTab(widget, caption);
    m_pages.append(page);
}

void CustomerCardWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const int panel = m_context.session().CardPanelIndex;
    // An index outside the tabs is ignored: with three pages 0 to 2 are restored, while -1 or 3
    // leaves the present tab in view.
    if (panel >= 0 && panel < m_tabs->count()) {
        showTab(panel);
        // The card shown again over the ledger it read, on a return to the
        // front, leaves the read to the return (cameBackToFront).
        if (panel == 1 && !m_memberSetinx.isEmpty() && !m_ledger->showsLedgerOf(m_memberSetinx))
            m_ledger->reLoad(m_memberSetinx);
    }
}

QWidget* CustomerCardWindow::buildTopLine()
{
    auto* line = new QWidget(m_card);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(u"회원조회"_s, line));
    m_searchField = new QComboBox(line);
    m_searchField->setObjectName(u"cbosearch"_s);
    m_searchField->addItems(memberSearchFields());
    row->addWidget(m_searchField);
    m_search = new QLineEdit(line);
    m_search->setObjectName(u"search"_s);
    m_search->installEventFilter(this);
    row->addWidget(m_search);
    m_searchButton = makeButton(line, u"btnsearch_0"_s, u"조회"_s);
    row->addWidget(m_searchButton);
    row->addSpacing(12);
    row->addWidget(new QLabel(u"파일조회"_s, line));
    m_fileKind = new QComboBox(line);
    m_fileKind->setObjectName(u"cbosearchfile"_s);
    // CardFileQuery carries the text of the chosen entry, not its index, so rewording an entry
    // changes what the file history is asked for.
    m_fileKind->addItems({u"신규해지 (EB13)"_s, u"출금 (EB21)"_s, u"은행접수분 (EB11)"_s});
    row->addWidget(m_fileKind);
    m_fileHistoryButton = makeButton(line, u"btnsearch_2"_s, u"조회"_s);
    row->addWidget(m_fileHistoryButton);
    m_completeCancellation = makeButton(line, u"Command1"_s, u"해지완료처리"_s);
    m_completeCancellation->hide();
    row->addWidget(m_completeCancellation);
    row->addStretch(1);

    // textChanged also fires for pasted text and for text set by code, so these are tidied as well
    // as typing.
    connect(m_search, &QLineEdit::textChanged, this, &CustomerCardWindow::tidySearchText);
    connect(m_searchButton, &QPushButton::clicked, this, &CustomerCardWindow::memberSearch);
    connect(m_fileHistoryButton, &QPushButton::clicked, this, &CustomerCardWindow::showFileHistory);
    connect(m_completeCancellation, &QPushButton::clicked, this, &CustomerCardWindow::completeMemberCancellation);
    return line;
}

// The grid stays the area's own and m_items is only a shortcut to it. The monthly amount box comes
// from the field set, so m_fields must exist by now.
QWidget* CustomerCardWindow::buildItemsArea()
{
    m_itemsArea = new MemberItemsArea(m_context, MemberItemsArea::Owner::Card, m_fields->indata(Field::MonthlyAmount));
    m_items = m_itemsArea->grid();
    return m_itemsArea;
}

QWidget* CustomerCardWindow::buildVirtualArea()
{
    // Three short lines, so that the card keeps to the width of its middle column.
    auto* area = new QWidget;
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(u"가 상 계 좌"_s, area), 0, 0);
    m_virtualBanks = new QComboBox(area);
    m_virtualBanks->setObjectName(u"vir_cbo"_s);
    // The width rests on four characters instead of the longest bank name, so filling the list
    // later cannot widen the column.
    m_virtualBanks->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_virtualBanks->setMinimumContentsLength(4);
    grid->addWidget(m_virtualBanks, 0, 1);
    grid->addWidget(new QLabel(u"계좌번호 :"_s, area), 1, 0);
    m_virtualAccount = new QLineEdit(area);
    m_virtualAccount->setObjectName(u"Vir_Account"_s);
    m_virtualAccount->setReadOnly(true);
    m_virtualAccount->setMinimumWidth(116); // 4-4-6 digits
    grid->addWidget(m_virtualAccount, 1, 1);
    m_buttons[VirtualAccountButton] = makeButton(area, u"scrBTN_3"_s, u"계좌등록"_s);
    m_buttons[ReleaseAccountButton] = makeButton(area, u"scrBTN_5"_s, u"계좌해지"_s);
    m_buttons[CodeButton] = makeButton(area, u"scrBTN_9"_s, u"코드"_s);
    m_buttons[CodeButton]->hide();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addStretch(1);
    for (CardButton n : {VirtualAccountButton, ReleaseAccountButton, CodeButton})
        buttons->addWidget(m_buttons[n]);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return area;
}

// The loop lays out the old code box, then the second label, then the new code box, and the change
// button follows them. The panel starts hidden, and a click on CodeButton goes to toggleCodePanel.
QWidget* CustomerCardWindow::buildCodePanel()
{
    m_codePanel = new QWidget(m_card);
    m_codePanel->setObjectName(u"Pic_CMSCode"_s);
    auto* row = new QHBoxLayout(m_codePanel);
    row->addWidget(new QLabel(u"기존 CMS코드"_s, m_codePanel));
    for (int n : {Field::PayerCode, Field::NewPayerCode}) {
        QLineEdit* box = m_fields->indata(n);
        box->setParent(m_codePanel);
        // Undoes the hiding by setParent. The box still reaches the screen only once its panel is
        // shown.
        box->show();
        if (n == Field::NewPayerCode)
            row->addWidget(new QLabel(u"변경 CMS코드"_s, m_codePanel));
        row->addWidget(box);
    }
    m_buttons[ChangeCodeButton] = makeButton(m_codePanel, u"scrBTN_10"_s, u"CMS코드 변경"_s);
    row->addWidget(m_buttons[ChangeCodeButton]);
    row->addStretch(1);
    m_codePanel->hide();
    return m_codePanel;
}

QWidget* CustomerCardWindow::buildReceiverPanel()
{
    m_receiverPanel = new QWidget(m_card);
    m_receiverPanel->setObjectName(u"Pic_VIRRecvInfo"_s);
    auto* grid = new QGridLayout(m_receiverPanel);
    grid->addWidget(new QLabel(u"수취인 명"_s, m_receiverPanel), 0, 0);
    QLineEdit* recipient = m_fields->indata(Field::Recipient);
    recipient->setParent(m_receiverPanel);
    recipient->show();
    grid->addWidget(recipient, 0, 1, 1, 2);
    grid->addWidget(new QLabel(u"금액 체크"_s, m_receiverPanel), 1, 0);
    const QString checks[] = {u"사용안함"_s, u"사용함"_s};
    // Index 0 is 사용안함 and 1 is 사용함, the numbers virPaychk takes. The shared parent makes the two
    // buttons exclude each other, and neither is checked at first.
    for (int k = 0; k < 2; ++k) {
        m_amountCheckOptions[static_cast<size_t>(k)] = new QRadioButton(checks[k], m_receiverPanel);
        m_amountCheckOptions[static_cast<size_t>(k)]->setObjectName(u"Vir_paychk_"_s + QString::number(k));
        grid->addWidget(m_amountCheckOptions[static_cast<size_t>(k)], 1, 1 + k);
    }
    // The label and its box share a frame, so both can be shown or hidden in one call.
    m_amountBasisFrame = new QWidget(m_receiverPanel);
    m_amountBasisFrame->setObjectName(u"Shape1_205"_s);
    auto* third = new QHBoxLayout(m_amountBasisFrame);
    third->setContentsMargins(0, 0, 0, 0);
    third->addWidget(new QLabel(u"금액체크기준"_s, m_amountBasisFrame));
    QLineEdit* basis = m_fields->indata(Field::AmountCheckBasis);
    basis->setParent(m_amountBasisFrame);
    basis->show();
    third->addWidget(basis);
    grid->addWidget(m_amountBasisFrame, 2, 0, 1, 3);
    m_buttons[ReceiverChangeButton] = makeButton(m_receiverPanel, u"scrBTN_11"_s, u"수취정보 변경"_s);
    m_buttons[ReceiverChangeButton]->hide();
    grid->addWidget(m_buttons[ReceiverChangeButton], 0, 3);
    m_receiverPanel->hide();
    return m_receiverPanel;
}

// Runs once from the constructor, before any member is loaded, so nothing here may rely on
// m_memberSetinx.
void CustomerCardWindow::startUp()
{
    core::Database& db = m_context.db();
    const core::SessionState& s = m_context.session();
    m_searchField->setCurrentIndex(0);
    m_fileKind->setCurrentIndex(0);
    QComboBox* cbowon = m_ledger->cbowon();
    {
        // LedgerPage::chooseFilter listens to this list and uses the database. Without the blocker
        // the fill itself would set it off.
        const QSignalBlocker quiet(cbowon);
        cbowon->clear();
        // The position of an entry is its meaning: LedgerPage casts the index to
        // ledger::FilterKind, so these seven must keep the order of that enum, from 전체 at 0 to 비고
        // at 6.
        cbowon->addItems({u"전체"_s, u"구분"_s, u"처리년도"_s, u"처리월"_s, u"처리일"_s, u"수금방식"_s, u"비고"_s});
        // Left at -1 so that setCurrentIndex(0) below is a real change and runs chooseFilter once.
        // From 0 it would emit nothing.
        cbowon->setCurrentIndex(-1);
    }
    // The six free fields take titles 5 to 10: label 0 gets title 5 and label 5 gets title 10. An
    // empty title leaves the label's own caption.
    for (int k = 0; k < 6; ++k) {
        const QString& title = s.MemberColumnTitles[static_cast<size_t>(5 + k)];
        if (!title.isEmpty())
            m_fields->chgLBL(k)->setText(title);
    }
    cbowon->setCurrentIndex(0);
    // The posting date from the server's clock ("yy-mm-dd").
    const QDate serverToday = QDate::fromString(u"20"_s + shared::ServerNow(db).left(8), u"yyyy-MM-dd"_s);
    // The century is put in front of the server's two-digit year, so a year of 24 is read as 2024.
    // If the text does not parse, the date is invalid and the date box keeps the one it has.
    m_ledger->DT2()->setDate(serverToday);
    fillVirtualBanks();
    // Items.
    m_itemsArea->setItemsUsed(!s.option(core::ProgramOption::WithoutItems));
    // The account holder's mobile and its authentication.
    if (s.transfersThroughRelay()) {
        m_fields->label4(18)->setText(u"계좌주휴대폰"_s);
        m_fields->certificateButton()->show();
        // The tag decides here, not the text in the box. With another tag the mobile box is left
        // in the state it already has.
        if (MemberFieldSet::tagOf(m_fields->indata(Field::CertificateKind)).trimmed() == u"1"_s)
            m_fields->indata(Field::HolderMobile)->show();
    } else {
        m_fields->label4(18)->setText(QString());
        m_fields->certificateButton()->hide();
        m_fields->indata(Field::HolderMobile)->hide();
    }
    // The work log's search mode, dates, tables and lists.
    (void)shared::EnsureScheduleTables(db);
    // The work log starts from the PC's clock, whereas the ledger's posting date above comes from
    // the server's.
    m_workLog->frontStartUp(m_context.clock().pcNow());
    // The payer-code map the load reads, made once here rather than at every load.
    if (s.PayerNumberStyle != u"N-10"_s)
        (void)shared::EnsureWorkTable(db, shared::WorkTableKind::PayerNumberMap);
}

void CustomerCardWindow::resizeEvent(QResizeEvent* event)
{
    // The panels stay centred; the tab widget's layout centres
    // the card's page, whose width is its content's.
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    // The card grows no wider than its size hint and is not capped below its minimum. With a hint
    // of 900 and a minimum of 700, a window of 1200 gives 900, one of 800 gives 800 and one of 500
    // gives 700, which then scrolls.
    const int panel = std::min(width, m_card->sizeHint().width());
    m_card->setMaximumWidth(std::max(panel, m_card->minimumSizeHint().width()));
    // setWidget puts the card inside the scroll area's viewport, so the scroll area is the
    // parent's parent.
    if (auto* scroll = qobject_cast<QScrollArea*>(m_card->parentWidget()->parentWidget()))
        scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

// Can be called again at any time: each branch sets the state of the list and of both account
// buttons, so a later successful read undoes the lock of a failed one.
void CustomerCardWindow::fillVirtualBanks()
{
    const std::optional<QStringList> banks = readCardVirtualBanks(m_context.db());
    const QSignalBlocker quiet(m_virtualBanks);
    m_virtualBanks->clear();
    // No value means that there is no list to offer, which differs from an empty list: that one
    // still unlocks the controls and shows only the prompt.
    if (!banks) {
        m_virtualBanks->addItem(u"선택불가"_s);
        m_virtualBanks->setCurrentIndex(0);
        m_virtualBanks->setEnabled(false);
        m_buttons[VirtualAccountButton]->setEnabled(false);
        m_buttons[ReleaseAccountButton]->hide();
        return;
    }
    m_buttons[VirtualAccountButton]->setEnabled(true);
    m_buttons[ReleaseAccountButton]->show();
    m_virtualBanks->setEnabled(true);
    // Index 0 is the prompt and not a bank, so the banks read from the database start at index 1.
    m_virtualBanks->addItem(u"은행선택"_s);
    m_virtualBanks->addItems(*banks);
    m_virtualBanks->setCurrentIndex(0);
}

QString CustomerCardWindow::cardNumber() const
{
    return m_fields->indata(Field::PayerNumber)->text();
}

QString CustomerCardWindow::customerName() const
{
    return m_fields->indata(Field::CustomerName)->text();
}

QString CustomerCardWindow::agreeStateCaption() const
{
    return m_fields->evidenceStatus()->text();
}

// Returns what the box holds at the time of the call, as cardNumber does; no separate copy from
// the load is kept for it.
QString CustomerCardWindow::loadedPayerNumber() const
{
    return m_fields->indata(Field::PayerNumber)->text();
}

// The code is taken from the list's tag, so it does not depend on the text the list shows.
QString CustomerCardWindow::loadedBankCode() const
{
    return MemberFieldSet::tagOf(m_fields->cbo1(Combo::Bank));
}

QString CustomerCardWindow::loadedAccountNo() const
{
    return MemberFieldSet::tagOf(m_fields->indata(Field::AccountNumber));
}

// The choice goes straight to the field set, and the window keeps no copy. agreeStateCaption reads
// the caption back from the field set's status label.
void CustomerCardWindow::takeEvidence(const EvidenceChoice& choice)
{
    m_fields->showEvidence(choice);
}

} // namespace velto::members
