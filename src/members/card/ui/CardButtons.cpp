// The customer card's buttons, its member search box and its cancellation
// completion: the window asks and shows, CardActions and CardSearch write.

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/ui/PickerTargets.h"
#include "members/card/CardActions.h"
#include "members/card/CardLoad.h"
#include "members/card/CardSearch.h"
#include "members/card/ui/AccountChangeDialog.h"
#include "members/card/ui/CustomerCardWindow.h"
#include "members/registration/ui/AgreementEvidencePopup.h"
#include "members/registration/ui/MemberFieldSet.h"
#include "members/registration/ui/WebProssWindow.h"
#include "members/search/ui/MemberPicker.h"
#include "members/search/ui/VirtualAccountPicker.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// Takes the member from the controls at the moment of the call: the names are the texts as they
// stand in the boxes, edits included, while the state comes from the Tag as it was loaded. A key
// that cannot be read as a number gives member 0.
CardMember shownMember(const QString& memberSetinx, const MemberFieldSet& f)
{
    CardMember m;
    m.memberInx = memberKeyValue(memberSetinx).value_or(0);
    m.businessName = f.indata(Field::CompanyName)->text();
    m.customerName = f.indata(Field::CustomerName)->text();
    m.removeAsLoaded = MemberFieldSet::tagOf(f.cbo1(Combo::MemberState));
    return m;
}

} // namespace

// The reload runs after a successful save and shows what was stored. Without a saver service the
// confirmed question has no further effect.
void CustomerCardWindow::saveShownMember()
{
    if (!m_context.messages().ask(u"회원정보를 변경 하시겠습니까?"_s))
        return;
    // A refused save keeps what the user typed.
    if (m_services.saver && m_services.saver->saveData(false))
        loadMember(m_memberSetinx);
}

void CustomerCardWindow::openEvidencePopup()
{
    // No popup means there is nothing to title. The title label is found by its object name, so
    // renaming that label would leave the popup with its standard title and no customer name.
    if (AgreementEvidencePopup* popup = AgreementEvidencePopup::open(m_context, *this)) {
        if (auto* title = popup->findChild<QLabel*>(u"Label2"_s))
            title->setText(u"CMS 출금동의자료 설정 ["_s + m_fields->indata(Field::CustomerName)->text() + u"]"_s);
    }
}

void CustomerCardWindow::deleteMember()
{
    if (!m_context.messages().ask(u"삭제된 회원은 복구 하실 수 없습니다. 삭제하시겠습니까?"_s))
        return;
    // The namespace must be written out: inside the class the plain name finds this method, which
    // hides the free function.
    const DeleteResult result =
        members::deleteMember(m_context.db(), shownMember(m_memberSetinx, *m_fields), m_virtualAccount->text());
    // Any outcome but Deleted keeps the card open. An empty message means the refusal is silent.
    if (result.outcome != DeleteOutcome::Deleted) {
        if (!result.message.isEmpty())
            m_context.messages().show(result.message);
        return;
    }
    closeCard();
}

// A card that is not held in an MDI frame closes itself instead.
void CustomerCardWindow::closeCard()
{
    // The card's frame in the client area goes with it.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

// One button with three jobs, picked by accountButtonCase from the account shown and the session's
// setting: open or close the receiver panel, let the user pick an account and register it, or have
// one assigned. The member is read from the controls once, before any of the branches changes
// them.
void CustomerCardWindow::registerOrShowVirtualAccount()
{
    const CardMember member = shownMember(m_memberSetinx, *m_fields);
    switch (accountButtonCase(m_virtualAccount->text(), m_context.session().VirtualAccountUse)) {
    case AccountButtonCase::ReceiverPanel: {
        // The argument is whether the panel is open now, and the answer describes the state after
        // the press. The panel, frame width, change button, recipient lock and amount options are
        // all set from that one answer, so they cannot drift apart.
        const ReceiverPanelView view = toggleReceiverPanel(!m_receiverPanel->isHidden());
        m_receiverPanel->setVisible(view.shown);
        // The width arrives in twips, 15 to a pixel: 3000 twips become 200 pixels.
        m_amountBasisFrame->setFixedWidth(view.frameWidthTwips / 15);
        m_buttons[ReceiverChangeButton]->setVisible(view.changeButtonVisible);
        m_fields->indata(Field::Recipient)->setReadOnly(view.recipientLocked);
        for (QRadioButton* option : m_amountCheckOptions)
            option->setEnabled(view.amountCheckEnabled);
        return;
    }
    case AccountButtonCase::Lookup: {
        // Takes back a pick that was not registered, either because the user declined or because
        // the registration failed. The tag has to go with the text, since the tag is what
        // registerPickedAccount receives.
        const auto clearPick = [this] {
            m_virtualBanks->setCurrentIndex(0);
            m_virtualAccount->clear();
            shared::VirtualAccountTarget::setTag(m_virtualAccount, 0);
        };
        {
            VirtualAccountPicker picker(m_context, this);
            // The picker is given the account box as its target, so the result is read from that
            // box after exec(). The block ends the picker before the question below appears.
            picker.loadBank(m_virtualBanks->currentText(), shared::VirtualAccountTarget{m_virtualAccount});
            picker.exec();
        }
        // Still empty after the picker closed: nothing was chosen, so there is nothing to ask or
        // to undo.
        if (m_virtualAccount->text().isEmpty())
            return;
        if (!m_context.messages().ask(m_fields->indata(Field::CustomerName)->text() + u" 고객의 가상계좌("_s
                                      + m_virtualAccount->text() + u") 를 등록하시겠습니까?"_s)) {
            clearPick();
            return;
        }
        const AccountRegistration r = registerPickedAccount(
            m_context.db(), member, shared::VirtualAccountTarget::tag(m_virtualAccount), m_virtualBanks->currentText());
        if (r.outcome != AccountOutcome::Registered) {
            if (!r.message.isEmpty())
                m_context.messages().show(r.message);
            clearPick();
            return;
        }
        m_fields->indata(Field::Recipient)->setText(r.recipient);
        m_context.messages().show(r.message);
        return;
    }
    case AccountButtonCase::Automatic: {
        // Carries both the bank chosen now and the position remembered in the list's Tag. A Tag
        // that was not set reads as 0, the first entry.
        AutomaticChoice choice;
        choice.chosenPosition = m_virtualBanks->currentIndex();
        choice.rememberedPosition = m_virtualBanks->property("Tag").toString().toInt();
        choice.bankText = m_virtualBanks->currentText();
        const AccountRegistration r = registerAutomaticAccount(m_context.db(), member, choice);
        switch (r.outcome) {
        case AccountOutcome::NoBank:
            return;
        // The list returns to the remembered position, so it does not go on showing a bank from
        // which no account was obtained.
        case AccountOutcome::NoneFree:
            m_context.messages().show(r.message);
            m_virtualBanks->setCurrentIndex(choice.rememberedPosition);
            return;
        case AccountOutcome::Registered:
            break;
        default:
            if (!r.message.isEmpty())
                m_context.messages().show(r.message);
            return;
        }
        m_virtualAccount->setText(r.account);
        m_fields->indata(Field::Recipient)->setText(r.recipient);
        // The list is filled again before the bank is looked up, because a position found in the
        // old list need not fit the new one.
        fillVirtualBanks();
        const int at = m_virtualBanks->findText(r.bank);
        // A bank that is not found gives -1 and falls back to the first entry; a match at 3 stays
        // 3.
        m_virtualBanks->setCurrentIndex(at > 0 ? at : 0);
        // Remembers the position just set, so the next automatic registration compares with it and
        // can return to it.
        m_virtualBanks->setProperty("Tag", QString::number(m_virtualBanks->currentIndex()));
        // From here the account can be released, and the button changes from registering to
        // receiver details. releaseAccount sets both back.
        m_buttons[ReleaseAccountButton]->setEnabled(true);
        m_buttons[VirtualAccountButton]->setText(u"수취정보"_s);
        m_context.messages().show(r.message);
        return;
    }
    }
}

// The bank and account texts go into the call first and are cleared afterwards; the other order
// would release with empty values. The list, its Tag and the two buttons then return to the state
// of a member without an account.
void CustomerCardWindow::releaseAccount()
{
    if (!m_context.messages().ask(u"등록된 가상계좌를 해지 하시겠습니까?"_s))
        return;
    releaseVirtualAccount(m_context.db(), shownMember(m_memberSetinx, *m_fields), m_virtualBanks->currentText(),
                          m_virtualAccount->text());
    m_virtualAccount->clear();
    fillVirtualBanks();
    m_virtualBanks->setCurrentIndex(0);
    m_virtualBanks->setProperty("Tag", u"0"_s);
    m_buttons[ReleaseAccountButton]->setEnabled(false);
    m_buttons[VirtualAccountButton]->setText(u"계좌등록"_s);
}

void CustomerCardWindow::pickAddress(bool web)
{
    m_fields->pickAddress(web);
}

// Opening the panel reads the code from the database each time, so an abandoned edit does not come
// back. Both boxes start with the same code: one stands for the current code, the other is there
// to be edited.
void CustomerCardWindow::toggleCodePanel()
{
    if (!m_codePanel->isHidden()) {
        m_codePanel->hide();
        return;
    }
    m_codePanel->show();
    const QString code = readPayerCode(m_context.db(), memberKeyValue(m_memberSetinx).value_or(0));
    m_fields->indata(Field::PayerCode)->setText(code);
    m_fields->indata(Field::NewPayerCode)->setText(code);
    m_fields->indata(Field::NewPayerCode)->setFocus(Qt::OtherFocusReason);
}

void CustomerCardWindow::changeCode()
{
    if (!m_context.messages().ask(u"CMS코드(파일내 납부자번호)를 변경 하시겠습니까?"_s))
        return;
    const PayerCodeChange r =
        changePayerCode(m_context.db(), shownMember(m_memberSetinx, *m_fields),
                        m_fields->indata(Field::PayerCode)->text(), m_fields->indata(Field::NewPayerCode)->text());
    // The code as changePayerCode returned it is shown even when the change was refused, so the
    // user sees the form that was checked.
    if (m_fields->indata(Field::NewPayerCode)->text() != r.code)
        m_fields->indata(Field::NewPayerCode)->setText(r.code);
    switch (r.outcome) {
    // The box of the current code follows after a success and becomes the old code of the next
    // change. On other outcomes it keeps its value.
    case PayerCodeOutcome::Added:
    case PayerCodeOutcome::Changed:
        m_fields->indata(Field::PayerCode)->setText(r.code);
        m_context.messages().show(r.message, platform::Buttons::Ok, platform::MessageBox::programTitle());
        break;
    default:
        if (!r.message.isEmpty())
            m_context.messages().show(r.message);
        break;
    }
}

void CustomerCardWindow::openAccountChange()
{
    if (m_memberSetinx.isEmpty())
        return;
    // The change dialog shows the member as loaded, beside the bank or mobile number
    // and the external key as the card shows them now.
    const MemberFieldSet& f = *m_fields;
    AccountChangeOpening opening;
    // Settle-method code 5 opens the dialog in card mode; every other code opens it for a bank
    // account.
    opening.cardMode = f.cbo1(Combo::CollectionMethod)->currentData().toString().trimmed() == u"5"_s;
    // The order is that of UsrInfo(0) to UsrInfo(7) and must not change, as the dialog addresses
    // the values by position. The member number is padded to ten digits, so 123 is shown as
    // 0000000123.
    opening.captions = {MemberFieldSet::tagOf(f.indata(Field::CustomerName)),
                        MemberFieldSet::tagOf(f.indata(Field::CompanyName)),
                        m_memberSetinx.trimmed().rightJustified(10, u'0'),
                        f.indata(Field::ExternalKey)->text(),
                        opening.cardMode ? f.indata(Field::HolderMobile)->text() : f.cbo1(Combo::Bank)->currentText(),
                        MemberFieldSet::tagOf(f.indata(Field::AccountNumber)),
                        MemberFieldSet::tagOf(f.indata(Field::HolderName)),
                        MemberFieldSet::tagOf(f.indata(Field::HolderNumber))};
    // Three tags carry codes beside the visible texts; the remaining ones stay empty. The bank
    // code is added for the account mode alone, since in card mode that row shows a mobile number.
    opening.tags[UsrInfo::StateTag] = MemberFieldSet::tagOf(f.cbo1(Combo::MemberState)).trimmed();
    opening.tags[UsrInfo::CmsStatusTag] = MemberFieldSet::tagOf(f.indata(Field::CmsStatus)).trimmed();
    if (!opening.cardMode)
        opening.tags[UsrInfo::BankCodeTag] = f.cbo1(Combo::Bank)->currentData().toString();
    AccountChangeDialog dialog(m_context, opening, m_services.evidenceLinks, this);
    // The change gives the member a new number, so the card goes on with that one and not with the
    // key it held before. A cancelled dialog leaves the card untouched.
    if (dialog.exec() == QDialog::Accepted && dialog.newMember() > 0)
        loadMember(QString::number(dialog.newMember()));
}

void CustomerCardWindow::openStatusPage()
{
    WebProssWindow* page = WebProssWindow::openIn(
        m_statusPage, m_context, shared::businessNumberDigits(m_fields->indata(Field::CompanyNumber)->text()), this);
    page->showWindow();
}

// Runs when the box loses focus and again from memberSearch, because Enter searches while the
// focus is still in the box. The text is set just when it differs, so the cursor does not jump
// without need.
void CustomerCardWindow::tidySearchText()
{
    const QString cleaned = cleanSearchText(m_search->text());
    if (cleaned != m_search->text())
        m_search->setText(cleaned);
}

bool CustomerCardWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search) {
        // Both the main Enter key and the keypad's start the search. Leaving the box merely tidies
        // the text, and that event still goes on to the normal handling.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                memberSearch();
                return true; // no character, no beep
            }
        } else if (event->type() == QEvent::FocusOut) {
            tidySearchText();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CustomerCardWindow::showFileHistory()
{
    if (!m_services.fileHistory)
        return;
    // A function is passed instead of finished values: each call reads the number, key and file
    // kind as the card shows them at that moment.
    m_services.fileHistory(m_context, this, [this] {
        return CardFileQuery{m_fields->indata(Field::PayerNumber)->text(), m_fields->indata(Field::ExternalKey)->text(),
                             m_fileKind->currentText()};
    });
}

void CustomerCardWindow::memberSearch()
{
    // Tidied first, so the test for an empty search and the picker both see the cleaned text.
    tidySearchText();
    if (m_search->text().trimmed().isEmpty()) {
        m_context.messages().show(emptySearchMessage());
        m_search->setFocus(Qt::OtherFocusReason);
        return;
    }
    {
        MemberPicker picker(m_context, *this, this);
        // A search answering false returns the user to the box without opening the picker. The
        // ledger and the work log are then left as they are.
        if (!picker.searchUser(m_searchField->currentText(), m_search->text())) {
            m_search->setFocus(Qt::OtherFocusReason);
            return;
        }
        picker.exec();
    }
    // For the member picked, or the one still shown.
    m_ledger->reLoad(m_memberSetinx);
    m_card->update();
    m_workLog->widget()->update();
    m_workLog->listEntries();
}

void CustomerCardWindow::toggleAuthPanel()
{
    QWidget* panel = m_fields->authPanel();
    // Tests the panel's own hidden flag, not whether it is on screen, so the toggle also works
    // while a parent is out of view.
    panel->setVisible(panel->isHidden());
}

void CustomerCardWindow::completeMemberCancellation()
{
    const core::SessionState& s = m_context.session();
    // The button's own conditions, checked again when it is pressed.
    if (!cancellationCompletionAllowed(s.SupportMode, s.TransferMode,
                                       MemberFieldSet::tagOf(m_fields->cbo1(Combo::CollectionMethod)),
                                       MemberFieldSet::tagOf(m_fields->indata(Field::CmsStatus))))
        return;
    // When nothing was completed the card stays as it is. Otherwise the card and the ledger are
    // both read again, as loadMember does not reload the ledger.
    if (!completeCancellation(m_context.db(), m_memberSetinx, m_memberName))
        return;
    loadMember(m_memberSetinx);
    m_ledger->reLoad(m_memberSetinx);
}

} // namespace velto::members
