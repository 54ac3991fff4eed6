/*
 * Builds the form for one new member and drives it from the first list to the save. The
 * constructor lays out the widgets once with build() and then runs InitRegistrationScreen(), which
 * the reset button and a finished save use again to refill the same widgets. Saving gathers the
 * widgets into a MemberForm, has checkMember() judge it, writes the form back to the fields and
 * hands it to saveMember(). The virtual-account row runs beside this: the bank list decides
 * whether the note or the account lookup is shown, and the form takes its state along.
 */
#include "members/registration/ui/RegistrationWindow.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "core/ui/WheelHook.h"
#include "shared/ByteString.h"
#include "shared/EvidenceStore.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/MemberValueLists.h"
#include "shared/ServerClock.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/CodeCombo.h"
#include "members/registration/CardPrint.h"
#include "members/registration/RegistrationCheck.h"
#include "members/registration/RegistrationLists.h"
#include "members/registration/RegistrationSave.h"
#include "members/registration/ui/MemberFieldSet.h"
#include "members/registration/ui/MemberItemsArea.h"
#include "members/registration/ui/WebProssWindow.h"
#include "members/search/ui/VirtualAccountPicker.h"
#include "print/PrintCommand.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// The widest minimum, in pixels, that fillFreeFieldLists() gives the drop-down of a free field.
constexpr int kDropDownLimit = 300;
// The card statement text of a company without one of its own.
const QString kCardStatementDefault = u"카드결제"_s;

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    shared::BoldOnHover::install(button);
    return button;
}

// Chooses the first entry; when it is chosen already its handler still runs,
// as choosing it does.
void chooseFirst(MemberFieldSet* fields, int n)
{
    QComboBox* combo = fields->cbo1(n);
    if (combo->count() == 0)
        return;
    // Qt emits currentIndexChanged only when the index really changes. A list refilled with its
    // signals blocked already stands at 0, so its handler has to be called directly.
    if (combo->currentIndex() == 0)
        fields->followChoice(n);
    else
        combo->setCurrentIndex(0);
}

} // namespace

RegistrationWindow::RegistrationWindow(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(u"frmDoc21"_s);
    setWindowTitle(u"▶ 회원관리 > 신규등록"_s);
    // Has to run first: the wheel hook takes m_items, and InitRegistrationScreen() fills widgets
    // that exist only after build().
    build();
    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_items);

    InitRegistrationScreen();
    const core::SessionState& s = m_context.session();
    // The items switch and the account holder's mobile.
    m_itemsArea->setItemsUsed(!s.option(core::ProgramOption::WithoutItems));
    // Decided after InitRegistrationScreen() because it reads the collection method chosen there.
    // With the relay the mobile box is shown whatever the method is; without it the box is hidden
    // unless the method is card, and then its visibility is left as it stands.
    const bool relay = s.transfersThroughRelay();
    m_fields->label4(18)->setVisible(relay);
    if (relay)
        m_fields->indata(Field::HolderMobile)->show();
    else if (m_fields->cbo1(Combo::CollectionMethod)->currentData().toInt() != kMethodCard)
        m_fields->indata(Field::HolderMobile)->hide();
}

// Defaulted here, where WebProssWindow and the other types the header only forward-declares are
// complete.
RegistrationWindow::~RegistrationWindow() = default;

void RegistrationWindow::build()
{
    // The panel stays centred: stretches on both sides.
    auto* outer = new QHBoxLayout(this);
    outer->addStretch(1);
    m_panel = new QWidget(this);
    m_panel->setObjectName(u"rePan"_s);
    outer->addWidget(m_panel);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(m_panel);
    auto* title = new QLabel(u"▶ 회원관리 > 신규등록"_s, m_panel);
    title->setStyleSheet(u"font-weight: bold;"_s);
    column->addWidget(title);

    auto* buttons = new QHBoxLayout;
    auto* save = makeButton(m_panel, u"scrBTN_1"_s, u"등록"_s);
    auto* reset = makeButton(m_panel, u"scrBTN_2"_s, u"초기화"_s);
    auto* status = makeButton(m_panel, u"scrBTN_7"_s, u"상태조회"_s);
    m_resetAfterSave = new QCheckBox(u"등록후 초기화"_s, m_panel);
    m_resetAfterSave->setObjectName(u"Check1_0"_s);
    auto* print = new QToolButton(m_panel);
    print->setObjectName(u"imgSubmnu_2"_s);
    print->setText(u"인쇄"_s);
    print->setToolTip(u"고객카드출력(빈내용)"_s);
    buttons->addWidget(save);
    buttons->addWidget(reset);
    buttons->addWidget(status);
    buttons->addWidget(m_resetAfterSave);
    buttons->addStretch(1);
    buttons->addWidget(print);
    column->addLayout(buttons);

    // The field set comes before the two areas: buildItemsArea() passes several of its combos and
    // boxes on, so it would dereference a null m_fields otherwise.
    m_fields = new MemberFieldSet(m_context, m_panel);
    // The scan is on only when FastSearchUse is exactly "N"; an empty setting leaves it off.
    // fillFreeFieldLists() makes the same test, while the day lists test for "Y".
    m_fields->setManagerScan(m_context.session().FastSearchUse == u"N"_s);
    m_fields->setItemsArea(buildItemsArea());
    m_fields->setVirtualArea(buildVirtualArea());
    auto* address = new QWidget;
    auto* addressRow = new QHBoxLayout(address);
    addressRow->setContentsMargins(0, 0, 0, 0);
    auto* lookup = makeButton(address, u"scrBTN_4"_s, u"조회"_s);
    auto* web = makeButton(address, u"scrBTN_6"_s, u"웹조회"_s);
    addressRow->addWidget(lookup);
    addressRow->addWidget(web);
    m_fields->setAddressButtons(address);
    column->addWidget(m_fields);
    column->addStretch(1);

    connect(save, &QPushButton::clicked, this, &RegistrationWindow::registerMember);
    // Starts over at once, without asking about input that is not saved yet.
    connect(reset, &QPushButton::clicked, this, &RegistrationWindow::InitRegistrationScreen);
    connect(lookup, &QPushButton::clicked, this, [this] { pickAddress(false); });
    connect(m_fields->evidenceButton(), &QPushButton::clicked, this, &RegistrationWindow::openEvidencePopup);
    connect(web, &QPushButton::clicked, this, [this] { pickAddress(true); });
    connect(status, &QPushButton::clicked, this, &RegistrationWindow::openStatusPage);
    connect(print, &QToolButton::clicked, this, &RegistrationWindow::printEmptyCard);
    connect(m_fields, &MemberFieldSet::addressDetailEntered, this, &RegistrationWindow::registerMember);
}

QWidget* RegistrationWindow::buildItemsArea()
{
    // MemberItemsArea gets a plain pointer to this object, so the window keeps it as a member for
    // as long as the area may preset sale settings through it. It works directly on the field
    // set's combos and agreement box.
    m_saleDefaults = std::make_unique<shared::ComboSaleDefaults>(
        m_fields->cbo1(Combo::SalesDay), m_fields->cbo1(Combo::WithdrawalDay), m_fields->cbo1(Combo::SalesKind),
        m_fields->cbo1(Combo::CollectionMethod), m_fields->cbo1(Combo::ReceiptKind),
        m_fields->indata(Field::Agreement));
    m_itemsArea = new MemberItemsArea(m_context, MemberItemsArea::Owner::Registration,
                                      m_fields->indata(Field::MonthlyAmount), m_saleDefaults.get());
    m_items = m_itemsArea->grid();
    return m_itemsArea;
}

// Builds the row with the bank list, the note and the account lookup. Note and lookup take the
// same stretch and stand in for each other: the lookup starts hidden, and
// showVirtualAccountChoice() swaps the two. The area is returned without a parent, for build() to
// place in the field set.
QWidget* RegistrationWindow::buildVirtualArea()
{
    auto* area = new QWidget;
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(u"가 상 계 좌"_s, area);
    row->addWidget(caption);
    m_virtualBanks = new QComboBox(area);
    m_virtualBanks->setObjectName(u"vir_cbo"_s);
    row->addWidget(m_virtualBanks);
    row->addWidget(new QLabel(u"은행"_s, area));
    m_virtualNote = new QLabel(area);
    m_virtualNote->setObjectName(u"Label11"_s);
    // The note wraps rather than widening the form past a 1024-pixel screen.
    m_virtualNote->setWordWrap(true);
    m_virtualNote->setMinimumWidth(0);
    m_virtualNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_virtualNote, 1);
    // A container of its own, so that the account box and its button are shown and hidden in one
    // call.
    m_virtualLookup = new QWidget(area);
    m_virtualLookup->setObjectName(u"Vir_Create"_s);
    auto* lookup = new QHBoxLayout(m_virtualLookup);
    lookup->setContentsMargins(0, 0, 0, 0);
    m_virtualAccount = new QLineEdit(m_virtualLookup);
    m_virtualAccount->setObjectName(u"Vir_Account"_s);
    // The text belongs to a tag kept on the same box, and collectForm() reads both. Typing would
    // change the text and leave the tag at its old value.
    m_virtualAccount->setReadOnly(true);
    lookup->addWidget(m_virtualAccount, 1);
    auto* scrVir = makeButton(m_virtualLookup, u"scrVIR"_s, u"조회"_s);
    lookup->addWidget(scrVir);
    row->addWidget(m_virtualLookup, 1);
    m_virtualLookup->hide();
    connect(m_virtualBanks, &QComboBox::currentIndexChanged, this, &RegistrationWindow::showVirtualAccountChoice);
    connect(scrVir, &QPushButton::clicked, this, &RegistrationWindow::pickVirtualAccount);
    return area;
}

// Refills the lists first and runs their handlers afterwards through chooseFirst(), so a handler
// finds the other lists already filled. The text boxes are cleared after the handlers and the
// items grid, which removes whatever those wrote into them. Labels, virtual banks and evidence
// come last. It may run any number of times on the same widgets.
void RegistrationWindow::InitRegistrationScreen()
{
    core::Database& db = m_context.db();
    const core::SessionState& s = m_context.session();
    MemberFieldSet* f = m_fields;

    // Code lists.
    (void)shared::FillClientCodeCombo(db, f->cbo1(Combo::CollectionMethod), u"settleacnt"_s, false);
    (void)shared::FillClientCodeCombo(db, f->cbo1(Combo::ReceiptKind), u"tallysheet"_s, false);
    shared::FillCentralCodeCombo(db, f->cbo1(Combo::Bank), s.BankCodeKey, u"선택"_s);
    // Monthly limit.
    f->mppMax()->setText(QString::number(s.MonthMax));
    f->mppMaxExt()->clear();
    // Member state.
    if (f->cbo1(Combo::MemberState)->count() == 0) {
        // The two states are fixed here, so they are added on the first run only; later runs just
        // go back to the first.
        f->cbo1(Combo::MemberState)->addItem(u"정상"_s, shared::MemberState::Normal);
        f->cbo1(Combo::MemberState)->addItem(u"보류"_s, shared::MemberState::OnHold);
    }
    f->cbo1(Combo::MemberState)->setCurrentIndex(0);
    // The virtual-account note.
    m_virtualNote->show();
    // Put back here for both modes, since showVirtualAccountChoice() returns at once when
    // VirtualAccountUse is off.
    m_virtualLookup->hide();
    // Branches.
    f->fillBranches();
    // The day lists.
    const bool fast = s.FastSearchUse == u"Y"_s;
    // The blank entry goes in first and becomes the current one, so no day is preset. With
    // FastSearchUse "Y" the list is just blank and "5", and the query for known days is skipped.
    for (const auto& [n, column] :
         {std::pair{Combo::SalesDay, u"payday"_s}, std::pair{Combo::WithdrawalDay, u"inday"_s}}) {
        QComboBox* days = f->cbo1(n);
        const QSignalBlocker quiet(days);
        days->clear();
        days->addItem(QString());
        days->addItems(fast ? QStringList{u"5"_s} : knownDays(db, column));
    }
    // The free-field lists.
    fillFreeFieldLists();
    // Passbook texts.
    {
        const PassbookTexts texts = readPassbookTexts(db);
        QComboBox* passbook = f->cbo1(Combo::StatementText);
        const QSignalBlocker quiet(passbook);
        passbook->clear();
        passbook->addItems(texts.passbook);
        // With a single text there is nothing to choose, so the combo is locked on it; with none
        // it is locked too and has no current entry. This list is not among those given to
        // chooseFirst(), so its handler does not run here.
        passbook->setEnabled(passbook->count() > 1);
        passbook->setCurrentIndex(passbook->count() > 0 ? 0 : -1);
        QComboBox* card = f->cbo1(Combo::CardStatementText);
        const QSignalBlocker quietCard(card);
        card->clear();
        card->addItem(texts.cardStatement.isEmpty() ? kCardStatementDefault : texts.cardStatement);
    }
    // The start month, from the server's date.
    fillStartMonth(shared::ServerNow(db));
    // First entries, each running its handler.
    for (int n : {Combo::Manager, Combo::CollectionMethod, Combo::SalesKind, Combo::SalesDay, Combo::WithdrawalDay,
                  Combo::ReceiptKind, Combo::FreeA, Combo::FreeB, Combo::FreeC, Combo::CardStatementText})
        chooseFirst(f, n);
    // The items grid.
    m_itemsArea->showRows({});
    // Every box empty.
    for (int n = 0; n < kTextBoxes; ++n)
        f->indata(n)->clear();
    // The client's names of the free fields.
    for (int k = 0; k < 6; ++k) {
        // The free-field titles sit at positions 5 to 10 of the session's list: label 0 takes
        // title 5, label 5 takes title 10. An empty title leaves the label's caption as it is.
        const QString& title = s.MemberColumnTitles[static_cast<size_t>(5 + k)];
        if (!title.isEmpty())
            f->chgLBL(k)->setText(title);
    }
    // The virtual-account banks.
    buildVirtualList();
    // The evidence state.
    resetEvidence();
}

void RegistrationWindow::fillFreeFieldLists()
{
    core::Database& db = m_context.db();
    const bool scan = m_context.session().FastSearchUse == u"N"_s;
    for (int k = 0; k < 3; ++k) {
        // FreeA + k relies on the three free-field combos having consecutive indices.
        // knownInfoValues() counts the same fields from 1, hence k + 1.
        QComboBox* list = m_fields->cbo1(Combo::FreeA + k);
        // Starts from the combo's own minimum width, which this method never changes, so repeated
        // resets do not make the drop-down drift narrower.
        int width = list->minimumWidth() - 1;
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItem(QString());
        if (scan) {
            for (const QString& value : knownInfoValues(db, k + 1)) {
                list->addItem(value);
                // A rough pixel width from the value's length: 20 bytes ask for 150 pixels, 40
                // bytes ask for 310 and are cut to 300 below.
                width = std::max(width, static_cast<int>(shared::ByteLength(value)) * 8 - 10);
            }
        }
        list->view()->setMinimumWidth(std::min(width, kDropDownLimit));
    }
}

void RegistrationWindow::fillStartMonth(const QString& serverToday)
{
    // The years start at the server's year, so the server's year is always chosen.
    const int year = 2000 + serverToday.left(2).toInt();
    // The text starts with two year digits, one separator and two month digits: "24-03-15" gives
    // the year 2024 and month 3.
    const int month = serverToday.mid(3, 2).toInt();
    QComboBox* years = m_fields->cbo1(Combo::StartYear);
    QComboBox* months = m_fields->cbo1(Combo::StartMonth);
    {
        const QSignalBlocker quietYears(years);
        const QSignalBlocker quietMonths(months);
        years->clear();
        for (int k = 0; k <= 5; ++k)
            years->addItem(QString::number(year + k) + u" 년"_s, QString::number(year + k));
        months->clear();
        // The caption is padded to two places so the months line up, while the data holds the bare
        // number: March shows " 3 월" and carries "3".
        for (int m = 1; m <= 12; ++m)
            months->addItem(QString::number(m).rightJustified(2, u' ') + u" 월"_s, QString::number(m));
        years->setCurrentIndex(0);
        // Entry 0 is January, so month 3 selects entry 2. A month that cannot be read becomes 0
        // and leaves the list without a choice instead of a wrong one.
        months->setCurrentIndex(month >= 1 && month <= 12 ? month - 1 : -1);
    }
}

void RegistrationWindow::resetEvidence()
{
    m_fields->setAgreeLabel();
    m_fields->evidenceStatus()->setStyleSheet(u"color: rgb(255, 0, 0);"_s);
}

// Shows the stock of virtual accounts in the bank list and the note. A negative count means the
// client cannot use them, zero that none is free, and both lock the list under a single
// placeholder. collectForm() passes the locked state on, so the placeholder is not taken for a
// bank.
void RegistrationWindow::buildVirtualList()
{
    const VirtualStock stock = readVirtualStock(m_context.db());
    const bool lookupMode = m_context.session().VirtualAccountUse;
    {
        // Clearing and adding would otherwise fire showVirtualAccountChoice() on a half-built
        // list; it is called once at the end instead.
        const QSignalBlocker quiet(m_virtualBanks);
        m_virtualBanks->clear();
        if (stock.free <= 0) {
            m_virtualBanks->addItem(u"선택불가"_s);
            m_virtualBanks->setEnabled(false);
            m_virtualNote->setText(stock.free < 0 ? u"※ 가상계좌 사용불가"_s
                                                  : u"※ 사용가능한 가상계좌가 없습니다. (사용가능업체)"_s);
        } else {
            // Needed because an earlier run may have found no stock and locked the list.
            m_virtualBanks->setEnabled(true);
            m_virtualNote->setText(lookupMode ? u"※ 은행지정후 계좌 조회 (사용가능업체)"_s
                                              : u"※ 신규등록시 계좌 자동생성 (사용가능업체)"_s);
            // The prompt takes position 0, so real banks start at 1. showVirtualAccountChoice()
            // depends on that.
            m_virtualBanks->addItem(u"은행선택"_s);
            m_virtualBanks->addItems(stock.banksWithFree);
        }
        m_virtualBanks->setCurrentIndex(0);
    }
    showVirtualAccountChoice();
}

void RegistrationWindow::showVirtualAccountChoice()
{
    // In this mode no account is looked up: the note stays up and says that one is made at
    // registration.
    if (!m_context.session().VirtualAccountUse)
        return;
    // Position 0 is the prompt and -1 an empty list, so neither names a bank. An account picked
    // earlier is dropped, its text together with its tag, so that the form cannot carry one
    // without the other.
    if (m_virtualBanks->currentIndex() <= 0) {
        m_virtualNote->show();
        m_virtualLookup->hide();
        m_virtualAccount->clear();
        shared::VirtualAccountTarget::setTag(m_virtualAccount, 0);
        return;
    }
    m_virtualNote->hide();
    m_virtualLookup->show();
}

void RegistrationWindow::pickVirtualAccount()
{
    VirtualAccountPicker picker(m_context, this);
    // The picker gets the account box as its target, so nothing has to be copied back after
    // exec().
    picker.loadBank(m_virtualBanks->currentText(), shared::VirtualAccountTarget{m_virtualAccount});
    picker.exec();
}

void RegistrationWindow::recomputeScheduledAmount()
{
    m_itemsArea->recomputeScheduledAmount();
}

QLabel* RegistrationWindow::itemsNotice() const
{
    return m_itemsArea->notice();
}

QString RegistrationWindow::customerName() const
{
    return m_fields->indata(Field::CustomerName)->text();
}

void RegistrationWindow::takeEvidence(const EvidenceChoice& choice)
{
    m_fields->showEvidence(choice);
}

void RegistrationWindow::collectForm(MemberForm& form) const
{
    m_fields->readInto(form);
    // Blank rows are included: straight after a reset the form carries one empty item, not an
    // empty list.
    form.items = m_itemsArea->rows();
    // The bank's text alone is not enough, because "선택불가" and "은행선택" are texts of the same list.
    // The enabled state and the position tell them from a bank.
    form.virtualListEnabled = m_virtualBanks->isEnabled();
    form.virtualBankPosition = m_virtualBanks->currentIndex();
    form.virtualBank = m_virtualBanks->currentText();
    form.virtualAccount = m_virtualAccount->text();
    form.virtualAccountTag = shared::VirtualAccountTarget::tag(m_virtualAccount);
    m_fields->readEvidence(form);
}

// Takes the form through check, write-back and save. Each verdict other than Passed ends here with
// the focus on the field concerned and nothing saved.
bool RegistrationWindow::saveNewMember()
{
    MemberForm form;
    collectForm(form);
    const MemberVerdict verdict = checkMember(m_context, form);
    // Comes before the verdict is acted on, so the fields show the form as the check left it even
    // when the save is refused.
    m_fields->writeBack(form);
    switch (verdict.kind) {
    case MemberVerdict::Kind::Refused:
        m_fields->msgFocus(verdict.text, verdict.field);
        return false;
    case MemberVerdict::Kind::Box:
        m_context.messages().show(verdict.text);
        m_fields->focusField(verdict.field);
        return false;
    // Only the focus moves; this kind shows no message of its own here.
    case MemberVerdict::Kind::Asked:
        m_fields->focusField(verdict.field);
        return false;
    case MemberVerdict::Kind::Passed:
        break;
    }
    if (m_context.session().option(core::ProgramOption::WithoutItems) && !form.items.isEmpty()) {
        const QStringList cells = form.items.first().cells();
        // One header row and one item row. In this mode the notice covers the grid, which is
        // brought in line with the form's first item; cells() has to give at least five values for
        // the loop.
        m_items->setRows(2);
        for (int c = 0; c < 5; ++c)
            m_items->setTextMatrix(1, c, cells[c]);
    }
    // A notice does not stop a form that passed: it is shown and the save goes on.
    if (!verdict.notice.isEmpty())
        m_fields->msgFocus(verdict.notice, verdict.noticeField);

    shared::EvidenceStore store(m_context);
    const MemberSaveResult result = saveMember(m_context, store, form);
    if (!result.evidenceCaption.isEmpty())
        m_fields->evidenceStatus()->setText(result.evidenceCaption);
    // Registered although the save answers False: a second "등록" must not register it again.
    if (!result.saved && result.memberInx > 0)
        InitRegistrationScreen();
    // Still false after the reset above, so registerMember() does not reset a second time.
    return result.saved;
}

void RegistrationWindow::registerMember()
{
    // Asked before the checks run, so a refused form brings the question again at the next try.
    if (!m_context.messages().ask(u"신규회원을 등록 하시겠습니까?"_s)) {
        m_fields->focusField(Field::CustomerName);
        return;
    }
    // A form that was not saved skips this reset whatever the check box says, so the user can
    // correct the input and try again.
    if (saveNewMember() && m_resetAfterSave->isChecked())
        InitRegistrationScreen();
}

void RegistrationWindow::pickAddress(bool web)
{
    m_fields->pickAddress(web);
}

void RegistrationWindow::openEvidencePopup()
{
    AgreementEvidencePopup::open(m_context, *this);
}

void RegistrationWindow::openStatusPage()
{
    // The box is read at every click, but the number counts only when a new window is made.
    // m_statusPage turns null by itself once the window is closed and deleted.
    WebProssWindow* page = WebProssWindow::openIn(
        m_statusPage, m_context, shared::businessNumberDigits(m_fields->indata(Field::CompanyNumber)->text()), this);
    page->showWindow();
}

void RegistrationWindow::printEmptyCard()
{
    const core::SessionState& s = m_context.session();
    // The hand-off gets the company name and nothing from the fields, so input on the form does
    // not reach the printed card.
    const core::Result<void> printed = print::handOffToPrint(m_context.programs(), m_context.install(), s.AppFolder,
                                                             kCardTemplate, emptyCardHandOff(s.CompanyName));
    if (!printed)
        m_context.messages().show(printed.error());
}

} // namespace velto::members
