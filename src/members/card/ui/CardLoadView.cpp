// The card's start-up of each member (initCard) and the load shown on its controls.

#include "platform/EventTurns.h"
#include "platform/MessageBox.h"
#include "platform/StepMarker.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/SessionState.h"
#include "shared/MemberCodes.h"
#include "shared/MemberValueLists.h"
#include "shared/ServerClock.h"
#include "shared/WorkTables.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/CodeCombo.h"
#include "shared/ui/PickerTargets.h"
#include "members/card/CancelDate.h"
#include "members/card/CardLoad.h"
#include "members/card/ui/CustomerCardWindow.h"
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
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// The twelve months of the start-month list, as on the registration screen.
void fillMonths(QComboBox* months)
{
    // Signals are held back while the list is rebuilt, so no choice handler runs on a half-filled
    // list.
    const QSignalBlocker quiet(months);
    months->clear();
    // The shown text is padded to two places while the data stays plain: March appears as " 3 월"
    // with the data "3".
    for (int m = 1; m <= 12; ++m)
        months->addItem(QString::number(m).rightJustified(2, u' ') + u" 월"_s, QString::number(m));
    // A combo box selects its first item when one is added to an empty list. Undoing that makes a
    // later choice of entry 0 a real change that sends its signal.
    months->setCurrentIndex(-1);
}

// Fills the list silently, then chooses the first entry with signals on, so its handler runs. A
// list with a single entry is left without a choice here; the first-entries loop of initCard picks
// it up later.
void fillCodes(QComboBox* combo, const QList<shared::CodeEntry>& entries)
{
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const shared::CodeEntry& e : entries)
            combo->addItem(e.text, e.code);
        combo->setCurrentIndex(-1);
    }
    if (combo->count() > 1)
        combo->setCurrentIndex(0);
}

// 1440 twips to the inch at 96 pixels to the inch.
constexpr int kTwipsPerPixel = 15;

} // namespace

// With fast search the member's number is passed to knownDays, otherwise no member at all. The
// blank entry in front makes position 0 mean that no day is chosen.
void CustomerCardWindow::fillDayLists(bool fast, qint64 member)
{
    core::Database& db = m_context.db();
    for (const auto& [n, column] : {std::pair{7, u"payday"_s}, std::pair{8, u"inday"_s}}) {
        QComboBox* days = m_fields->cbo1(n);
        const QSignalBlocker quiet(days);
        days->clear();
        days->addItem(QString());
        days->addItems(knownDays(db, column, fast ? std::optional<qint64>(member) : std::nullopt));
    }
}

void CustomerCardWindow::fillFreeFieldLists(bool fast, qint64 member)
{
    core::Database& db = m_context.db();
    for (int k = 0; k < 3; ++k) {
        // Lists 11 to 13 belong to the info values 1 to 3, so k = 2 fills list 13 with the values
        // of number 3.
        QComboBox* list = m_fields->cbo1(11 + k);
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItem(QString());
        list->addItems(knownInfoValues(db, k + 1, fast ? std::optional<qint64>(member) : std::nullopt));
    }
}

// Brings the card to the state of a fresh start before a member's values are laid over it by
// apply. The order matters: lists are filled first, then their first entries run the handlers, and
// the boxes are emptied last, which removes whatever the handlers wrote there. m_memberSetinx must
// already hold the new key.
void CustomerCardWindow::initCard()
{
    core::Database& db = m_context.db();
    const core::SessionState& s = m_context.session();
    MemberFieldSet* f = m_fields;
    const bool fast = s.FastSearchUse == u"Y"_s;
    // A key that is no number becomes -1; the value is used for the member's day and free-field
    // lists.
    const qint64 member = memberKeyValue(m_memberSetinx).value_or(-1);
    // The switches the first entries run read the stored states: those of the
    // member shown before must not lay out the next one.
    for (int n : {17, 33})
        MemberFieldSet::setTag(f->indata(n), QString());

    // Code lists.
    m_settleList = shared::ReadClientCodeList(db, u"settleacnt"_s).valueOr({});
    // A failed read counts as an empty list and does not stop the start-up. Both lists are kept in
    // members because readMember passes them on to loadCard.
    m_receiptList = shared::ReadClientCodeList(db, u"tallysheet"_s).valueOr({});
    fillCodes(f->cbo1(Combo::CollectionMethod), m_settleList);
    fillCodes(f->cbo1(Combo::ReceiptKind), m_receiptList);
    // The member state: "정상", which belongs to no member (no reactivation rule).
    {
        QComboBox* state = f->cbo1(Combo::MemberState);
        const QSignalBlocker quiet(state);
        state->clear();
        state->addItem(u"정상"_s, shared::MemberState::Normal.toInt());
        state->addItem(u"해지"_s, shared::MemberState::Cancelled.toInt());
        state->addItem(u"보류"_s, shared::MemberState::OnHold.toInt());
        state->setCurrentIndex(0);
    }
    // Branches.
    f->fillBranches();
    fillDayLists(fast, member);
    fillFreeFieldLists(fast, member);
    // Passbook texts: the first chosen only when the company has further texts.
    {
        const PassbookTexts texts = readPassbookTexts(db);
        QComboBox* passbook = f->cbo1(Combo::StatementText);
        const QSignalBlocker quiet(passbook);
        passbook->clear();
        passbook->addItems(texts.passbook);
        passbook->setCurrentIndex(-1);
        // With a single text the list keeps no choice at this point, and its enabled state is left
        // alone.
        if (passbook->count() > 1) {
            passbook->setEnabled(true);
            passbook->setCurrentIndex(0);
        }
        QComboBox* card = f->cbo1(Combo::CardStatementText);
        const QSignalBlocker quietCard(card);
        card->clear();
        // Without a stored card text the list gets the general word for credit card, so it has an
        // entry to choose in every case.
        card->addItem(texts.cardStatement.isEmpty() ? u"신용카드"_s : texts.cardStatement);
    }
    {
        // Just emptied here; the years depend on the member and are filled by apply.
        const QSignalBlocker quiet(f->cbo1(Combo::StartYear));
        f->cbo1(Combo::StartYear)->clear();
    }
    fillMonths(f->cbo1(Combo::StartMonth));
    MemberFieldSet::setTag(f->indata(Field::CertificateKind), u"0"_s);
    // First entries, each running its handler.
    for (int n : {3, 4, 5, 7, 8, 10, 11, 12, 13, 17}) {
        QComboBox* combo = f->cbo1(n);
        if (combo->count() == 0)
            continue;
        // Choosing the entry that is already chosen sends no signal, so the handler is called
        // directly. In the other case setCurrentIndex triggers it, and either way it runs. Empty
        // lists were skipped above.
        if (combo->currentIndex() == 0)
            f->followChoice(n);
        else
            combo->setCurrentIndex(0);
    }
    // The items grid.
    m_itemsArea->showRows({});
    m_codePanel->hide();
    m_receiverPanel->hide();
    // Every box of the member empty, its Tag too.
    for (int n = 0; n <= 33; ++n) {
        // Boxes 34 to 40 are not part of this loop. apply overwrites some of them, and
        // clearShownMember empties them when no member could be loaded.
        f->indata(n)->clear();
        MemberFieldSet::setTag(f->indata(n), QString());
    }
    // The giro number is no box of the set: emptied with them.
    f->giroNo()->clear();
    MemberFieldSet::setTag(f->giroNo(), QString());
    // The evidence state.
    QLabel* status = f->evidenceStatus();
    status->setText(u"미설정"_s);
    status->setProperty("Tag", QString());
    status->setToolTip(QString());
    f->evidenceKind()->clear();
    f->evidenceKind()->setProperty("Tag", QString());
}

// Called when a load has failed, after initCard has already run. Together they leave no value of
// the previous member beside the new key, and the buttons that act on a member are switched off.
void CustomerCardWindow::clearShownMember()
{
    // What initCard leaves standing, emptied too when no member comes after it.
    for (int n = 34; n <= 40; ++n) {
        m_fields->indata(n)->clear();
        MemberFieldSet::setTag(m_fields->indata(n), QString());
    }
    m_fields->giroNo()->clear();
    m_fields->mppMax()->clear();
    m_fields->txtSeday()->clear();
    m_virtualAccount->clear();
    shared::VirtualAccountTarget::setTag(m_virtualAccount, 0);
    // An empty bank list has no position 0, so it gets -1, no choice.
    m_virtualBanks->setCurrentIndex(m_virtualBanks->count() > 0 ? 0 : -1);
    m_virtualBanks->setProperty("Tag", u"0"_s);
    m_fields->indata(Field::SignDate)->setText(u"등록일자 : "_s);
    // Entries of m_buttons may be null in this group, hence the test before each use.
    for (CardButton n :
         {DeleteButton, VirtualAccountButton, ReleaseAccountButton, AccountChangeButton, CodeButton, ChangeCodeButton})
        if (m_buttons[n])
            m_buttons[n]->setEnabled(false);
    m_buttons[EvidenceButton]->setEnabled(false);
    m_buttons[CodeButton]->hide();
    m_completeCancellation->hide();
    m_memberName.clear();
    // The kept model is replaced as well, so later code cannot take values of the member shown
    // before from it.
    m_model = CardModel{};
}

// An empty key leaves the card as it stands. The answer can be dropped because readMember has
// already shown the error in this mode.
void CustomerCardWindow::loadMember(const QString& memberKey)
{
    if (memberKey.isEmpty())
        return;
    (void)readMember(memberKey, CardReading::Shown);
}

// The single way a member gets onto the card: start-up, load, apply. Shown reports a failure in a
// message; Quiet, used when the window comes back to the front, reports nothing and restores the
// chosen item row. The answer is false when the load failed and the card was emptied.
bool CustomerCardWindow::readMember(const QString& memberKey, CardReading how)
{
    // Read quietly, the item row chosen stays chosen.
    const int itemRow = how == CardReading::Quiet ? m_items->Row() : -1;
    // Set ahead of initCard, which takes the member number from it. It keeps the new key even if
    // the load then fails.
    m_memberSetinx = memberKey;
    m_fields->setShownMember(memberKey);
    initCard();
    m_completeCancellation->hide();

    CardLoadInputs in;
    in.key = memberKey;
    in.settleList = m_settleList;
    in.receiptList = m_receiptList;
    // The entries go along in list order, because the model answers with a position in this list
    // and not with a bank name.
    for (int k = 0; k < m_virtualBanks->count(); ++k)
        in.virtualBankEntries.append(m_virtualBanks->itemText(k));
    in.today = m_context.clock().pcNow().date();
    core::Database& db = m_context.db();
    // The cancel date is handed over as a function, so loadCard can ask for it when it needs it.
    // The captured reference lives until this method ends, which covers the call.
    in.cancelDate = [&db](const QString& number) { return readCancelDate(db, number); };
    const core::Result<CardModel> loaded = loadCard(db, in);
    if (!loaded) {
        clearShownMember();
        if (how == CardReading::Shown)
            m_context.messages().show(loaded.error());
        return false;
    }
    m_model = *loaded;
    apply(m_model);
    // The row is restored when it is still a data row of the reloaded grid. With one fixed row and
    // four rows in all, 1 to 3 pass; the -1 of a Shown read does not.
    if (itemRow >= m_items->FixedRows() && itemRow < m_items->Rows())
        m_items->setRow(itemRow);
    // Taken last, so it sees the controls with the loaded values and the restored row already in
    // place.
    m_readInputs.take();
    return true;
}

QStringList CustomerCardWindow::shownValues() const
{
    // The evidence chosen shows in labels only.
    return shared::shownInputs(m_card) << m_fields->evidenceStatus()->text() << m_fields->evidenceKind()->text();
}

void CustomerCardWindow::cameBackToFront()
{
    // A step's own statements come first; what the user changed on any tab is not thrown away.
    if (m_memberSetinx.isEmpty() || platform::eventturns::unitOpen() || platform::StepMarker::running())
        return;
    // One changed page is enough to give up the whole refresh, since reading the member again
    // starts with initCard, which empties the boxes.
    if (std::any_of(m_pages.cbegin(), m_pages.cend(),
                    [](const shared::CardTabPage* p) { return p->holdsUserChanges(); }))
        return;
    // After a failed read the card is already cleared, so the open tab is not read for it. Tab 0
    // is left out of the second step as well.
    if (!readMember(m_memberSetinx, CardReading::Quiet))
        return;
    // The tab in view is read again as well; the others are read when they open.
    if (const int tab = m_tabs->currentIndex(); tab > 0 && tab < m_pages.size())
        m_pages[tab]->readAgainQuietly();
}

// Puts one loaded choice on its list. Untouched changes nothing; Typed writes free text and its
// tag and leaves before the handler step; the other kinds choose an entry and then make sure its
// handler has run.
void CustomerCardWindow::choose(int n, const CardChoice& c)
{
    QComboBox* combo = m_fields->cbo1(n);
    // Remembered to tell at the end whether the choice really changed. If it did, the signal has
    // run the handler already.
    const int before = combo->currentIndex();
    switch (c.kind) {
    case CardChoice::Kind::Untouched:
        return;
    case CardChoice::Kind::Typed:
        combo->setEditText(c.value);
        MemberFieldSet::setTag(combo, c.tag);
        return;
    // The tag is left alone here, unlike in the other kinds that set a value.
    case CardChoice::Kind::ByCode:
        shared::SelectComboByData(combo, c.value);
        break;
    case CardChoice::Kind::First:
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
        MemberFieldSet::setTag(combo, c.tag);
        break;
    // In a list of three entries, position 5 becomes 0; an empty list gets -1.
    case CardChoice::Kind::AtPosition:
        // A stored position past the list takes the first entry.
        combo->setCurrentIndex(c.position >= 0 && c.position < combo->count() ? c.position
                                                                              : (combo->count() > 0 ? 0 : -1));
        MemberFieldSet::setTag(combo, c.tag);
        break;
    }
    // Choosing the entry already chosen runs its handler all the same where
    // the handler reads the member's stored values; the branch and agency
    // steps depend on the choice alone, which stands.
    if (combo->currentIndex() == before && before >= 0 && n != 1 && n != 2)
        m_fields->followChoice(n);
}

// Lays the loaded model over the card that initCard prepared. Choosing list entries runs handlers
// that may change boxes and looks, so several values and all looks are written again after the
// lists.
void CustomerCardWindow::apply(const CardModel& m)
{
    MemberFieldSet* f = m_fields;
    m_workLog->showMember(m_memberSetinx, m.workLogCaption);
    m_memberName = m.memberName;
    for (int n = 0; n <= 30; ++n) {
        // The tag goes in before the text, so whatever reacts to the text change already finds
        // this member's stored value.
        MemberFieldSet::setTag(f->indata(n), m.box(n).tag);
        f->indata(n)->setText(m.box(n).text);
    }
    MemberFieldSet::setTag(f->indata(Field::SignDate), m.box(Field::SignDate).tag);
    f->mppMax()->setText(m.mppMax.text);
    MemberFieldSet::setTag(f->mppMax(), m.mppMax.tag);
    MemberFieldSet::setTag(f->indata(Field::CmsStatus), m.box(Field::CmsStatus).tag);
    for (int n : {31, 32, 33, 34, 35, 36}) {
        MemberFieldSet::setTag(f->indata(n), m.box(n).tag);
        f->indata(n)->setText(m.box(n).text);
    }
    // A first pass, so the handlers of the lists below start from this member's looks; the pass at
    // the end settles what they changed.
    applyLooks(m);
    f->placePhoneBoxAt(m.phonePlace);
    // The lists in order; each choice runs its handler.
    {
        QComboBox* years = f->cbo1(Combo::StartYear);
        // The years are exchanged silently and left without a choice, so the choice made in the
        // loop below counts as a change.
        const QSignalBlocker quiet(years);
        years->clear();
        for (int y : m.startYears)
            years->addItem(QString::number(y) + u" 년"_s, QString::number(y));
        years->setCurrentIndex(-1);
    }
    // A choice's place in the array is the number of its list, and the lists are worked through in
    // that order. Just before list 9, an untouched statement text makes the card statement list
    // take its first entry.
    for (int n = 0; n < kCardChosenLists; ++n) {
        if (n == 9 && m.choice(Combo::StatementText).kind == CardChoice::Kind::Untouched
            && f->cbo1(Combo::CardStatementText)->count() > 0)
            f->cbo1(Combo::CardStatementText)->setCurrentIndex(0);
        choose(n, m.choices[static_cast<size_t>(n)]);
    }
    // Written after the lists, so a stored end of the period wins over anything their handlers put
    // there. An empty one leaves the box as it is.
    if (!m.periodEnd.isEmpty())
        f->txtSeday()->setText(m.periodEnd);
    f->evidenceStatus()->setText(m.evidenceCaption);
    // A position past the end of the list falls back to the first entry, and the position really
    // taken is remembered in the list's Tag below.
    m_virtualBanks->setCurrentIndex(m.virtualPosition < m_virtualBanks->count() ? m.virtualPosition : 0);
    m_virtualAccount->setText(m.virtualAccount);
    // Zero because this account was loaded and not picked: the tag is what a later registration
    // would pass on.
    shared::VirtualAccountTarget::setTag(m_virtualAccount, 0);
    m_virtualBanks->setProperty("Tag", QString::number(m_virtualBanks->currentIndex()));
    // A member without an account keeps nothing of the receiver settings shown before.
    for (int n : {39, 40}) {
        f->indata(n)->setText(m.box(n).text);
        MemberFieldSet::setTag(f->indata(n), m.box(n).tag);
    }
    // Option 1 stands for the check being on and option 0 for off. The stored value is kept on
    // option 0 whichever is chosen.
    m_amountCheckOptions[m.amountCheckOn ? 1 : 0]->setChecked(true);
    m_amountCheckOptions[0]->setProperty("Tag", m.amountCheckTag);
    m_itemsArea->showRows(m.items);
    // The state list.
    {
        QComboBox* state = f->cbo1(Combo::MemberState);
        const QString stored = m.choice(Combo::MemberState).value;
        {
            // The three standard states of initCard give way to the entries decided for this
            // member. The inner block ends the silence, so the selection below runs the handler,
            // which then finds the stored state already in the Tag.
            const QSignalBlocker quiet(state);
            state->clear();
            for (const auto& [text, code] : m.stateEntries)
                state->addItem(text, code);
            state->setCurrentIndex(-1);
        }
        MemberFieldSet::setTag(state, stored);
        shared::SelectComboByData(state, stored);
    }
    // Giro.
    if (!m.giroNo.text.isEmpty() || m.lookOf(u"dataextPIC_1"_s).visible.value_or(false)) {
        // Reached with a giro number or when the model makes the giro picture visible. Boxes 24,
        // 25 and 23 were written in the first loop; the second writing restores them after the
        // list handlers.
        f->giroNo()->setText(m.giroNo.text);
        MemberFieldSet::setTag(f->giroNo(), m.giroNo.tag);
        for (int n : {24, 25, 23})
            f->indata(n)->setText(m.box(n).text);
    }
    // The registration date with the cancellation date.
    f->indata(Field::SignDate)->setText(m.box(Field::SignDate).text);
    // Repeated after the handlers for the same reason, so the loaded payer code is what remains.
    f->indata(Field::PayerCode)->setText(m.box(Field::PayerCode).text);
    MemberFieldSet::setTag(f->indata(Field::PayerCode), m.box(Field::PayerCode).tag);
    // Every look the load decided, over what the handlers did.
    applyLooks(m);
}

void CustomerCardWindow::applyLooks(const CardModel& m)
{
    for (auto it = m.looks.cbegin(); it != m.looks.cend(); ++it)
        applyLook(it.key(), it.value());
}

// Carries one named look to its widget. Each part of a look is optional, and a missing part leaves
// that property of the widget as it is, so several looks can add up on one widget.
void CustomerCardWindow::applyLook(const QString& name, const CardLook& look)
{
    // The frames behind two label cells are the cells' own backgrounds here.
    QString target = name;
    if (name == u"Shape1_36"_s)
        target = u"Label4_18"_s;
    else if (name == u"Shape1_56"_s)
        target = u"Label4_29"_s;
    QWidget* w = nullptr;
    // These two are reached through the field set; all other names are looked up by object name
    // among the card's children.
    if (target == u"scrBTN_7"_s)
        w = m_fields->evidenceButton();
    else if (target == u"Pic_AuthRst"_s)
        w = m_fields->authPanel();
    else
        w = findChild<QWidget*>(target);
    // A name without a widget on this card is passed over silently.
    if (!w)
        return;
    if (look.enabled)
        w->setEnabled(*look.enabled);
    if (look.visible)
        w->setVisible(*look.visible);
    // Twips again, by whole-number division: 1500 becomes 100 pixels, and a remainder is dropped.
    if (look.width)
        w->setFixedWidth(*look.width / kTwipsPerPixel);
    if (look.toolTip)
        w->setToolTip(*look.toolTip);
    if (look.caption) {
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(*look.caption);
        else if (auto* button = qobject_cast<QPushButton*>(w))
            button->setText(*look.caption);
    }
    if (look.color || look.background) {
        // The border colour is a marker, replaced by the dark shade of the current palette; other
        // colours pass unchanged.
        const auto colour = [this](const QString& c) {
            return c == kBorderColour ? palette().color(QPalette::Active, QPalette::Dark).name().toUpper() : c;
        };
        // A new style sheet replaces the old one completely, so both colours are kept as
        // properties. A look that brings just a background thus keeps the text colour set by an
        // earlier look.
        if (look.color)
            w->setProperty("cardColor", colour(*look.color));
        if (look.background)
            w->setProperty("cardBackground", *look.background);
        const QString fg = w->property("cardColor").toString();
        const QString bg = w->property("cardBackground").toString();
        // The label cells get both colours, with defaults for a missing one: a white background
        // alone gives text in #404040. Other widgets take the text colour and nothing else, and
        // without one their style stays as it was.
        if (qobject_cast<QLabel*>(w) && target.startsWith(u"Label4_"_s)) {
            w->setStyleSheet(u"QLabel { background: "_s + (bg.isEmpty() ? u"#EFF3F7"_s : bg) + u"; color: "_s
                             + (fg.isEmpty() ? u"#404040"_s : fg) + u"; padding: 2px; }"_s);
        } else if (!fg.isEmpty()) {
            w->setStyleSheet(u"color: "_s + fg + u";"_s);
        }
    }
}

} // namespace velto::members
