/*
 * Shows the head office its own profile and saves changes to it, with the password on a path of
 * its own. LoadCompanyInfo() fills the boxes and keeps the three manager contacts in m_remembered.
 * SaveCompanyInfo() checks the trimmed texts, stores them, copies any difference from the
 * remembered contacts to the register databases, then loads again. That last load replaces the
 * contacts being compared against, so it has to stay last.
 */
#include "settings/ui/CompanyProfileWindow.h"

#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/SessionState.h"
#include "shared/ui/BoldOnHover.h"
#include "shared/ui/WebPostWindow.h"
#include "session/SignIn.h"
#include "settings/ui/PasswordCheckDialog.h"
#include "settings/ui/ProfileBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace velto::settings {

namespace {

// frmpassChk with the current password compared against the head office's
// own row, as the sign-in compares it.
bool showPasswordDialog(core::AppContext& context, const QString& newPassword)
{
    // The check borrows context by reference; exec() blocks until the dialog closes, so the
    // reference outlives each call.
    PasswordCheckDialog dialog(
        context, newPassword,
        [&context](const QString& typed) { return session::currentPasswordMatches(context.db(), typed); }, nullptr,
        u"암호가 잘못되었습니다. 다시 시도하십시오"_s);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

CompanyProfileWindow::CompanyProfileWindow(core::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_confirm(&showPasswordDialog)
{
    setObjectName(u"frmDoc10"_s);
    setWindowTitle(u"회사기본정보"_s);

    auto* pan = new QWidget;
    pan->setObjectName(u"rePan"_s);
    pan->setMaximumWidth(820);
    // saveClicked() is the callback, so a save started from the boxes asks the same question as
    // the save button.
    m_boxes = new ProfileBoxes(pan, [this] { saveClicked(); });
    // The identity and registration data are the operator's to change.
    for (int box = ProfileBox::Company; box <= ProfileBox::RegistrationNumber; ++box)
        m_boxes->box(box)->setReadOnly(true);

    std::array<QPushButton*, 7> buttons{};
    // Two buttons read 변경: 0 changes the password and 1 saves the profile. Slots 3 and 4 of the
    // array stay null.
    const std::pair<int, QString> captions[] = {
        {0, u"변경"_s}, {1, u"변경"_s}, {2, u"취소"_s}, {5, u"웹조회"_s}, {6, u"웹조회"_s},
    };
    for (const auto& [index, caption] : captions) {
        auto* b = new QPushButton(caption, pan);
        b->setObjectName(u"scrBTN_"_s + QString::number(index));
        b->setAutoDefault(false);
        shared::BoldOnHover::install(b);
        buttons[static_cast<size_t>(index)] = b;
    }
    QGridLayout* grid = m_boxes->layout({buttons[0], {buttons[6]}, {buttons[5]}});

    auto* title = new QLabel(u"회사기본정보"_s, pan);
    title->setStyleSheet(u"font-size: 14pt; font-weight: bold;"_s);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(buttons[1]);
    saveRow->addWidget(buttons[2]);
    saveRow->addStretch();

    auto* panLayout = new QVBoxLayout(pan);
    panLayout->addWidget(title);
    panLayout->addLayout(grid);
    panLayout->addLayout(saveRow);
    panLayout->addStretch();

    ProfileBoxes::placePanel(this, pan);

    connect(buttons[0], &QPushButton::clicked, this, &CompanyProfileWindow::changePassword);
    connect(buttons[1], &QPushButton::clicked, this, &CompanyProfileWindow::saveClicked);
    connect(buttons[2], &QPushButton::clicked, this, &CompanyProfileWindow::LoadCompanyInfo);
    // The numbers run against the order of the boxes: 6 serves the Zipcode boxes and 5 the
    // MailZipcode ones.
    connect(buttons[6], &QPushButton::clicked, this, [this] { pickPostcode(ProfileBox::Zipcode); });
    connect(buttons[5], &QPushButton::clicked, this, [this] { pickPostcode(ProfileBox::MailZipcode); });

    LoadCompanyInfo();
}

CompanyProfileWindow::~CompanyProfileWindow() = default;

void CompanyProfileWindow::LoadCompanyInfo()
{
    // The prefix is needed, as the plain name would find this method and not the free function.
    // When nothing is loaded, the boxes and m_remembered keep what they had; a contact missing
    // from the row also leaves the remembered one as it was.
    if (const auto loaded = settings::LoadCompanyInfo(m_context.db())) {
        m_boxes->fill(*loaded);
        if (loaded->boxes[ProfileBox::AdminName])
            m_remembered.name = *loaded->boxes[ProfileBox::AdminName];
        if (loaded->boxes[ProfileBox::AdminPhone])
            m_remembered.phone = *loaded->boxes[ProfileBox::AdminPhone];
        if (loaded->boxes[ProfileBox::AdminEmail])
            m_remembered.email = *loaded->boxes[ProfileBox::AdminEmail];
    }
    // Emptied even when nothing was loaded, so a typed password does not outlive a cancel or a
    // save.
    m_boxes->box(ProfileBox::Password)->clear();
}

void CompanyProfileWindow::saveClicked()
{
    if (m_context.messages().ask(kProfileQuestion))
        SaveCompanyInfo();
}

void CompanyProfileWindow::SaveCompanyInfo()
{
    const ProfileTexts texts = m_boxes->trimmedTexts();
    const ProfileRefusal refusal = checkCompanyProfile(m_context.messages(), texts);
    // A box number of 0 or more stops the save. With an empty message it stops without a word or a
    // change of focus from here.
    if (refusal.box >= 0) {
        if (!refusal.message.isEmpty())
            msgFocus(refusal.message, refusal.box);
        return;
    }
    settings::SaveCompanyInfo(m_context.db(), texts);
    const ManagerContacts typed{texts[ProfileBox::AdminName], texts[ProfileBox::AdminPhone],
                                texts[ProfileBox::AdminEmail]};
    // m_remembered still holds the contacts as last loaded. After the reload below it would hold
    // the new ones, and no change would be found.
    if (contactChange(m_remembered, typed).any()) {
        m_context.messages().show(
            contactNotice(m_context.session().TransferMode, kftcHostName(m_context.install().kftcCmsSite)),
            platform::Buttons::Ok, QString());
        copyContactChange(m_context.db(), registerDatabases(m_context.install()), m_remembered, typed,
                          m_context.clock().pcNow());
    }
    m_context.messages().show(kProfileSaved);
    LoadCompanyInfo();
}

void CompanyProfileWindow::changePassword()
{
    QLineEdit* box = m_boxes->box(ProfileBox::Password);
    const QString password = box->text().trimmed();
    if (const auto refusal = passwordRefusal(password, QString())) {
        msgFocus(*refusal, ProfileBox::Password);
        return;
    }
    // The dialog opens only for a password that passed the check above, and a "no" from it leaves
    // the stored password alone.
    if (!m_confirm(m_context, password)) {
        m_context.messages().show(kPasswordCancelled);
        return;
    }
    changeCompanyPassword(m_context.db(), password);
}

void CompanyProfileWindow::msgFocus(const QString& message, int box)
{
    m_context.messages().show(message);
    m_boxes->box(box)->setFocus();
}

void CompanyProfileWindow::pickPostcode(int first)
{
    shared::WebPostWindow window(m_context, this);
    // Relies on ProfileBox numbering three boxes in a row from Zipcode and from MailZipcode; a
    // value put between them would pass the wrong box.
    window.setPost(m_boxes->box(first), m_boxes->box(first + 1), m_boxes->box(first + 2));
    m_boxes->box(first + 2)->setFocus();
}

} // namespace velto::settings
