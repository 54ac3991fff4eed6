#include "settings/ui/BranchProfileWindow.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "shared/ui/WebPostWindow.h"
#include "sms/SmsSender.h"
#include "session/ui/PasswordCheckDialog.h"
#include "members/search/ui/PickerTargets.h"
#include "members/search/ui/PostcodePicker.h"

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

bool showPasswordDialog(core::AppContext& context, const QString& newPassword)
{
    session::PasswordCheckDialog dialog(context, newPassword);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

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
    for (int i = 0; i < kProfileBoxes; ++i) {
        m_boxes[i] = new QLineEdit(pan);
        m_boxes[i]->setObjectName(u"indata_"_s + QString::number(i));
        m_boxes[i]->installEventFilter(this);
        const int width = profileField(i).width;
        if (width == 7 || width == 14 || width == 30 || width == 32 || width == 255)
            m_boxes[i]->setMaxLength(width);
    }
    m_boxes[ProfileBox::Id]->setReadOnly(true);
    m_boxes[ProfileBox::Id]->setFocusPolicy(Qt::ClickFocus);
    m_boxes[ProfileBox::Password]->setEchoMode(QLineEdit::Password);
    m_boxes[ProfileBox::Password]->setMaxLength(32);
    m_boxes[ProfileBox::Password]->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_boxes[ProfileBox::Password]->setFocusPolicy(Qt::ClickFocus);

    auto makeButton = [pan](int index, const QString& caption) {
        auto* b = new QPushButton(caption, pan);
        b->setObjectName(u"scrBTN_"_s + QString::number(index));
        return b;
    };
    std::array<QPushButton*, 8> buttons{};
    const QString captions[] = {u"변경"_s, u"변경"_s, u"취소"_s,   u"조회"_s,
                                u"조회"_s, u"적용"_s, u"웹조회"_s, u"웹조회"_s};
    for (int i = 0; i < 8; ++i)
        buttons[i] = makeButton(i, captions[i]);

    auto* grid = new QGridLayout;
    int row = 0;
    auto pair = [&](int box, const QString& caption, int column, int span = 1) {
        grid->addWidget(new QLabel(caption, pan), row, column);
        grid->addWidget(m_boxes[box], row, column + 1, 1, span);
    };
    pair(0, u"아  이  디"_s, 0);
    pair(1, u"비 밀 번 호"_s, 2);
    grid->addWidget(buttons[0], row++, 4);
    grid->addWidget(heading(u"◈ 사업자 정보"_s, pan), row++, 0, 1, 5);
    pair(2, u"상       호"_s, 0);
    pair(3, u"대  표  자"_s, 2);
    ++row;
    pair(4, u"사업자번호"_s, 0);
    pair(5, u"주민/법인번호"_s, 2);
    ++row;
    pair(6, u"우 편 번 호"_s, 0);
    {
        auto* pick = new QHBoxLayout;
        pick->addWidget(buttons[4]);
        pick->addWidget(buttons[7]);
        pick->addStretch();
        grid->addLayout(pick, row, 2, 1, 3);
    }
    ++row;
    pair(9, u"업       태"_s, 0);
    pair(10, u"업       종"_s, 2);
    ++row;
    pair(7, u"주       소"_s, 0, 4);
    ++row;
    pair(8, u"상 세 주 소"_s, 0, 4);
    ++row;
    grid->addWidget(heading(u"◈ 연락처(대표자)"_s, pan), row++, 0, 1, 5);
    pair(11, u"전 화 번 호"_s, 0);
    pair(12, u"팩 스 번 호"_s, 2);
    ++row;
    pair(13, u"휴 대 번 호"_s, 0);
    ++row;
    grid->addWidget(new QLabel(u"우편물 수령지"_s, pan), row++, 0, 1, 5);
    pair(14, u"우편 번호"_s, 0);
    {
        auto* pick = new QHBoxLayout;
        pick->addWidget(buttons[3]);
        pick->addWidget(buttons[6]);
        pick->addWidget(new QLabel(u"이  메  일"_s, pan));
        pick->addWidget(m_boxes[17], 1);
        grid->addLayout(pick, row, 2, 1, 3);
    }
    ++row;
    pair(15, u"주     소"_s, 0, 4);
    ++row;
    pair(16, u"상세 주소"_s, 0, 4);
    ++row;
    grid->addWidget(heading(u"◈ 연락처(CMS 담당자)"_s, pan), row++, 0, 1, 5);
    pair(18, u"담 당 자 명"_s, 0);
    pair(19, u"휴 대 번 호"_s, 2);
    ++row;
    pair(20, u"이  메  일"_s, 0, 4);
    ++row;
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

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

    m_focusFrame = new QFrame(pan);
    m_focusFrame->setObjectName(u"infocus"_s);
    m_focusFrame->setFrameShape(QFrame::Box);
    m_focusFrame->setStyleSheet(u"QFrame#infocus { border: 2px solid #466198; }"_s);
    m_focusFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusFrame->hide();

    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->addStretch();
    centre->addWidget(pan, 100);
    centre->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(holder);
    auto* path = new QLabel(u"▶ 기초환경 > 회사기본정보"_s, this);
    path->setObjectName(u"lblPath"_s);
    path->setStyleSheet(u"background-color: #466198; color: white; font-weight: bold; padding: 4px;"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(path);
    layout->addWidget(scroll, 1);

    connect(buttons[0], &QPushButton::clicked, this, &BranchProfileWindow::changePassword);
    connect(buttons[1], &QPushButton::clicked, this, &BranchProfileWindow::saveBranchInfo);
    connect(buttons[2], &QPushButton::clicked, this, &BranchProfileWindow::loadBranchInfo);
    connect(buttons[4], &QPushButton::clicked, this, [this] { pickPostcode(ProfileBox::Zipcode, false); });
    connect(buttons[7], &QPushButton::clicked, this, [this] { pickPostcode(ProfileBox::Zipcode, true); });
    connect(buttons[3], &QPushButton::clicked, this, [this] { pickPostcode(ProfileBox::MailZipcode, false); });
    connect(buttons[6], &QPushButton::clicked, this, [this] { pickPostcode(ProfileBox::MailZipcode, true); });

    loadBranchInfo();
    m_smsBoxes[0]->setText(m_sms->SmsSenderName);
    m_smsBoxes[1]->setText(m_sms->SmsSenderNumber);
}

BranchProfileWindow::~BranchProfileWindow() = default;

void BranchProfileWindow::loadBranchInfo()
{
    const auto loaded = LoadBranchInfo(m_context.db());
    if (!loaded)
        return;
    for (int i = 0; i < kProfileBoxes; ++i) {
        if (loaded->boxes[i])
            m_boxes[i]->setText(*loaded->boxes[i]);
    }
    m_loadedPassword = loaded->boxes[ProfileBox::Password].value_or(QString());
    m_boxes[ProfileBox::Password]->setText(m_loadedPassword);
    m_maskedRegistration = loaded->maskedRegistration;
}

void BranchProfileWindow::saveBranchInfo()
{
    ProfileTexts texts;
    for (int i = 0; i < kProfileBoxes; ++i)
        texts[i] = m_boxes[i]->text();
    fillMailFromBusiness(texts);
    for (int i = ProfileBox::MailZipcode; i <= ProfileBox::MailAddressDetail; ++i)
        m_boxes[i]->setText(texts[i]);
    for (QString& t : texts)
        t = t.trimmed();

    const ProfileRefusal refusal = checkProfile(m_context.messages(), texts);
    if (refusal.box >= 0) {
        if (refusal.message.isEmpty())
            return;
        m_context.messages().show(refusal.message);
        m_boxes[refusal.box]->setFocus();
        return;
    }
    if (!m_context.messages().ask(kProfileQuestion))
        return;
    SaveBranchInfo(m_context.db(), texts, m_maskedRegistration);
    m_context.messages().show(kProfileSaved);
    loadBranchInfo();
}

void BranchProfileWindow::changePassword()
{
    QLineEdit* box = m_boxes[ProfileBox::Password];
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
    m_loadedPassword = box->text();
}

void BranchProfileWindow::pickPostcode(int first, bool web)
{
    QLineEdit* postcode = m_boxes[first];
    QLineEdit* address = m_boxes[first + 1];
    QLineEdit* detail = m_boxes[first + 2];
    if (web) {
        shared::WebPostWindow window(m_context, this);
        window.setPost(postcode, address, detail);
    } else {
        members::PostcodePicker picker(m_context, this);
        picker.setPost(members::AddressTarget{postcode, address, detail});
    }
    detail->setFocus();
}

void BranchProfileWindow::showFocusFrame(QLineEdit* box)
{
    // Twips: 120 left of and 180 above the box, the box's width plus 180, at least 2475.
    const QRect r = box->geometry();
    const int width = qMax(r.width() + 12, 165);
    m_focusFrame->setGeometry(r.x() - 8, r.y() - 4, width, r.height() + 8);
    m_focusFrame->lower();
    m_focusFrame->show();
}

bool BranchProfileWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    const int index = box ? static_cast<int>(std::find(m_boxes.begin(), m_boxes.end(), box) - m_boxes.begin()) : -1;
    if (index < 0 || index >= kProfileBoxes)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (index == ProfileBox::AdminEmail) {
                saveBranchInfo();
                m_boxes[ProfileBox::Zipcode]->setFocus();
            } else {
                focusNextChild();
            }
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (index >= ProfileBox::Company && !box->isReadOnly())
            showFocusFrame(box);
    } else if (event->type() == QEvent::FocusOut) {
        m_focusFrame->hide();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velto::settings
