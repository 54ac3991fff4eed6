/*
 * Shows and saves the profile of a branch, with its password change and postcode search, and
 * displays the SMS sender beside it. The texts live in the boxes of ProfileBoxes; loadBranchInfo
 * fills them and also remembers the password and the masked registration number, which later steps
 * need for comparison or saving. Saving passes through completion, trimming, checks and a question
 * before it writes, then loads again so that those remembered values match the stored ones. The
 * password has its own path and its own confirmation.
 */
#include "settings/ui/BranchProfileWindow.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "shared/ui/PickerTargets.h"
#include "shared/ui/PostcodePicker.h"
#include "shared/ui/WebPostWindow.h"
#include "sms/SmsSender.h"
#include "settings/ui/PasswordCheckDialog.h"
#include "settings/ui/ProfileBoxes.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::settings {

namespace {

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(u"font-weight: bold;"_s);
    return label;
}

// Runs the dialog modally and is true only when it was accepted. It is the initial value of
// m_confirm, through which changePassword calls it.
bool showPasswordDialog(core::AppContext& context, const QString& newPassword)
{
    PasswordCheckDialog dialog(context, newPassword);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// Accepts a null SMS module; the window then creates, loads and owns one itself, so m_sms can be
// used without a check afterwards.
BranchProfileWindow::BranchProfileWindow(core::AppContext& context, sms::SmsModule* sms, QWidget* parent)
    : QWidget(parent), m_context(context), m_sms(sms), m_confirm(&showPasswordDialog)
{
    setObjectName(u"frmDoc10_1"_s);
    setWindowTitle(u"회사기본정보(지점/대리점)"_s);
    if (!m_sms) {
        m_ownSms = std::make_unique<sms::SmsModule>(context);
        m_ownSms->LoadSmsSender();
        m_sms = m_ownSms.get();
    }

    auto* pan = new QWidget;
    pan->setObjectName(u"rePan"_s);
    pan->setMaximumWidth(820);
    // The boxes get a callback into saveBranchInfo, the same method the save button runs.
    m_boxes = new ProfileBoxes(pan, [this] { saveBranchInfo(); });

    auto makeButton = [pan](int index, const QString& caption) {
        auto* b = new QPushButton(caption, pan);
        b->setObjectName(u"scrBTN_"_s + QString::number(index));
        return b;
    };
    // The positions matter, as layout and connections below refer to them: 0 changes the password,
    // 1 saves, 2 cancels, 4 and 7 search the business postcode, 3 and 6 the mailing postcode, 5
    // belongs to the SMS row.
    std::array<QPushButton*, 8> buttons{};
    const QString captions[] = {u"변경"_s, u"변경"_s, u"취소"_s,   u"조회"_s,
                                u"조회"_s, u"적용"_s, u"웹조회"_s, u"웹조회"_s};
    for (int i = 0; i < 8; ++i)
        buttons[i] = makeButton(i, captions[i]);
    QGridLayout* grid = m_boxes->layout({buttons[0], {buttons[4], buttons[7]}, {buttons[3], buttons[6]}});

    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(buttons[1]);
    saveRow->addWidget(buttons[2]);
    saveRow->addStretch();

    auto* smsRow = new QHBoxLayout;
    smsRow->addWidget(heading(u"SMS 관련 설정"_s, pan));
    const QString smsCaptions[] = {u"회   사   명"_s, u"발 신 번 호"_s};
    for (int i = 0; i < 2; ++i) {
        m_smsBoxes[i] = new QLineEdit(pan);
        m_smsBoxes[i]->setObjectName(u"inidta_"_s + QString::number(i + 3));
        smsRow->addWidget(new QLabel(smsCaptions[i], pan));
        smsRow->addWidget(m_smsBoxes[i], 1);
    }
    // The sender name is the client's and set in the program settings: here it is shown only.
    m_smsBoxes[0]->setReadOnly(true);
    m_smsBoxes[1]->setReadOnly(true);
    buttons[5]->setEnabled(false);
    smsRow->addWidget(buttons[5]);

    auto* panLayout = new QVBoxLayout(pan);
    panLayout->addLayout(grid);
    panLayout->addLayout(saveRow);
    panLayout->addSpacing(10);
    panLayout->addLayout(smsRow);
    panLayout->addStretch();

    ProfileBoxes::placePanel(this, pan);

    connect(buttons[0], &QPushButton::clicked, this, &BranchProfileWindow::changePassword);
    connect(buttons[1], &QPushButton::clicked, this, &BranchProfileWindow::saveBranchInfo);
    // Cancelling is a fresh load, which replaces whatever was typed with the stored values.
    connect(buttons[2], &QPushButton::clicked, this, &BranchProfileWindow::loadBranchInfo);
    connect(buttons[4], &QPushButton::clicked, this, [this] { pickPostcode(ProfileBox::Zipcode, false); });
    connect(buttons[7], &QPushButton::clicked, this, [this] { pickPostcode(ProfileBox::Zipcode, true); });
    connect(buttons[3], &QPushButton::clicked, this, [this] { pickPostcode(ProfileBox::MailZipcode, false); });
    connect(buttons[6], &QPushButton::clicked, this, [this] { pickPostcode(ProfileBox::MailZipcode, true); });

    // Needs the finished boxes, so it comes after the layout.
    loadBranchInfo();
    m_smsBoxes[0]->setText(m_sms->SmsSenderName);
    m_smsBoxes[1]->setText(m_sms->SmsSenderNumber);
}

// Defined here, where SmsModule is a complete type, as deleting it through the unique_ptr
// requires.
BranchProfileWindow::~BranchProfileWindow() = default;

// When nothing can be loaded it returns before touching anything, so the boxes and the remembered
// values keep their previous state. A missing password counts as empty.
void BranchProfileWindow::loadBranchInfo()
{
    const auto loaded = LoadBranchInfo(m_context.db());
    if (!loaded)
        return;
    m_boxes->fill(*loaded);
    m_loadedPassword = loaded->boxes[ProfileBox::Password].value_or(QString());
    m_boxes->box(ProfileBox::Password)->setText(m_loadedPassword);
    // Kept for saveBranchInfo, which hands it to SaveBranchInfo together with the box texts.
    m_maskedRegistration = loaded->maskedRegistration;
}

void BranchProfileWindow::saveBranchInfo()
{
    ProfileTexts texts;
    for (int i = 0; i < kProfileBoxes; ++i)
        texts[i] = m_boxes->box(i)->text();
    // Runs on the untrimmed texts, and its result goes back into the mailing boxes at once. The
    // operator therefore sees the completed address before the question, and it stays there even
    // if the check refuses or the answer is no.
    fillMailFromBusiness(texts);
    for (int i = ProfileBox::MailZipcode; i <= ProfileBox::MailAddressDetail; ++i)
        m_boxes->box(i)->setText(texts[i]);
    // Trims only the copy that is checked and saved; the boxes change when the data is loaded
    // again.
    for (QString& t : texts)
        t = t.trimmed();

    const ProfileRefusal refusal = checkProfile(m_context.messages(), texts);
    // A negative box means the profile passed. A box without a message stops the save with nothing
    // further shown here; with a message, the focus moves to the box concerned.
    if (refusal.box >= 0) {
        if (refusal.message.isEmpty())
            return;
        m_context.messages().show(refusal.message);
        m_boxes->box(refusal.box)->setFocus();
        return;
    }
    if (!m_context.messages().ask(kProfileQuestion))
        return;
    SaveBranchInfo(m_context.db(), texts, m_maskedRegistration);
    m_context.messages().show(kProfileSaved);
    loadBranchInfo();
}

// passwordRefusal has three outcomes: no value lets the change go on, an empty text stops it
// silently, and any other text is shown with the focus put back on the box.
void BranchProfileWindow::changePassword()
{
    QLineEdit* box = m_boxes->box(ProfileBox::Password);
    if (const auto refusal = passwordRefusal(box->text(), m_loadedPassword)) {
        if (!refusal->isEmpty()) {
            m_context.messages().show(*refusal);
            box->setFocus();
        }
        return;
    }
    if (!m_confirm(m_context, box->text().trimmed())) {
        m_context.messages().show(kPasswordCancelled);
        return;
    }
    changeProfilePassword(m_context.db(), box->text());
    // The next change is compared with this value, so it has to follow the password just set
    // without waiting for a reload.
    m_loadedPassword = box->text();
}

// Expects the postcode, address and detail boxes to have consecutive numbers starting at first, so
// the order of ProfileBox matters here.
void BranchProfileWindow::pickPostcode(int first, bool web)
{
    QLineEdit* postcode = m_boxes->box(first);
    QLineEdit* address = m_boxes->box(first + 1);
    QLineEdit* detail = m_boxes->box(first + 2);
    if (web) {
        // Either picker is a local object that ends with its block, so its work on the three boxes
        // belongs inside setPost.
        shared::WebPostWindow window(m_context, this);
        window.setPost(postcode, address, detail);
    } else {
        shared::PostcodePicker picker(m_context, this);
        picker.setPost(shared::AddressTarget{postcode, address, detail});
    }
    // The detail is the part left to type by hand; the focus goes there whether or not an address
    // was picked.
    detail->setFocus();
}

} // namespace velto::settings
