#include "sms/ui/SendScreen.h"

#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridModel.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "core/Registry.h"
#include "core/ui/WheelHook.h"
#include "shared/ByteString.h"
#include "shared/ui/FormHelpers.h"
#include "sms/QueueRows.h"
#include "sms/SendCheck.h"
#include "sms/SmsSender.h"
#include "sms/ui/PopupSms.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::sms {

namespace {

constexpr int kTwips = platform::FlexGrid::kTwipsPerPixel;
constexpr int kColMark = 0;
constexpr int kColName = 1;
constexpr int kColMessage = 2;
constexpr int kColBytes = 3;
constexpr int kColMember = 4;
constexpr int kColMobile = 5;
constexpr int kColUnpaid = 6;
constexpr int kColAmount = 7;
constexpr int kColDay = 8;
const QString kMark = u"보냄"_s;

struct Placeholder
{
    const char16_t* code;
    const char16_t* label;
};
constexpr Placeholder kPlaceholders[7] = {
    {u"[@C]", u"업체명 :"},     {u"[@U]", u"고객명 :"},          {u"[@PM]", u"매출예정액 :"}, {u"[@P]", u"미수금 :"},
    {u"[@D]", u"이체예정일 :"}, {u"[@PM0]", u"매출예정액(,) :"}, {u"[@P0]", u"미수금(,) :"},
};

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

SendScreen::SendScreen(core::AppContext& context, SmsModule& sms, Variant variant, const QString& startTemplate,
                       QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_sms(sms),
      m_variant(variant),
      m_MSH1(new platform::FlexGrid(this)),
      m_Label9(label(u"Label9"_s, {}, this)),
      m_Check1(new QCheckBox(u"전체 선택 / 해제"_s, this)),
      m_chkCellHeight(new QCheckBox(u"높이 늘리기"_s, this)),
      m_MSGTXT(new QPlainTextEdit(this)),
      m_Label8(label(u"Label8"_s, u"0 / 90 byte"_s, this)),
      m_Option1_0(new QRadioButton(u"SMS(90Byte/22원)"_s, this)),
      m_txtLmsTitle(new QLineEdit(this)),
      m_Label18(label(u"Label18"_s, u"LMS 제목"_s, this)),
      m_Label2(label(u"Label2"_s, u"※ 보낼 메세지가 SMS(90 Byte)보다 길어질 경우 LMS로 변경 후 작성바랍니다."_s, this)),
      m_btnsearch(new QPushButton(u"적용"_s, this)),
      m_btnSMS(new QPushButton(u"전송"_s, this)),
      m_btHowto(new QPushButton(u"?"_s, this)),
      m_PicHowto(new QFrame(this)),
      m_PicProcessing(label(u"Pic_processing"_s, u"고객 별 메세지를 입력 중 입니다."_s, this)),
      m_span1(new QFrame(this)),
      m_PB1(new QProgressBar(m_span1)),
      m_lblPB(label(u"lblPB"_s, u"(0/0) 건"_s, m_span1)),
      m_PicPopupMsg(new QFrame(this)),
      m_LblPopupMsg(label(u"Lbl_PopupMsg"_s, {}, m_PicPopupMsg))
{
    m_Option1_1 = new QRadioButton(u"LMS(2,000byte/44원)"_s, this);
    m_Label3 = label(u"Label3"_s, generalGuideLine(), this);
    m_Label10 =
        label(u"Label10"_s,
              u"※ 자동완성 변수나 특수문자에 따라 고객별 보낼 메세지에 표기된 내용보다 더 잘릴 수 있습니다."_s, this);
    buildLayout();

    // Loading: placement, starting template, the SMS connection, subject and SMS.
    loadPlacement();
    setTemplateText(convertOldForm(startTemplate));
    if (!m_sms.OpenSmsConnection()) {
        m_context.messages().show(u"SMS 서버에 연결하지 못했습니다. 잠시후 다시 시도 하십시오."_s);
        m_context.programEnd().now(0);
    }
    m_txtLmsTitle->setText(defaultSubject(m_sms.SmsSenderName));
    m_Option1_0->setChecked(true);
    switchType(MessageType::Sms);

    // With the hook on, the header shows the pointer that says "click to sort".
    if (m_context.session().WheelHookEnabled)
        m_MSH1->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    core::WheelHook& hook = m_context.wheelHook();
    hook.followActivation(this);
    hook.follow(m_MSH1);
}

SendScreen::~SendScreen()
{
    unload();
}

void SendScreen::buildLayout()
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setSizeGripEnabled(true);

    nameControls();
    auto* top = new QHBoxLayout;
    top->addWidget(m_Label9);
    top->addStretch();
    top->addWidget(m_chkCellHeight);
    top->addWidget(m_Check1);
    QVBoxLayout* message = buildMessageSide();
    QGridLayout* codes = buildPlaceholderSide();
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(message, 1);
    bottom->addLayout(codes);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(m_MSH1, 1);
    layout->addLayout(bottom);
    buildOverlays();
    connectControls();
}

void SendScreen::nameControls()
{
    m_MSH1->setObjectName(u"MSH1"_s);
    m_Check1->setObjectName(u"Check1"_s);
    m_chkCellHeight->setObjectName(u"chk_cell_height"_s);
    m_MSGTXT->setObjectName(u"MSGTXT"_s);
    m_MSGTXT->setTabChangesFocus(true);
    m_Option1_0->setObjectName(u"Option1_0"_s);
    m_Option1_1->setObjectName(u"Option1_1"_s);
    m_txtLmsTitle->setObjectName(u"txt_LMS_title"_s);
    m_btnsearch->setObjectName(u"btnsearch"_s);
    m_btnSMS->setObjectName(u"btnSMS"_s);
    m_btHowto->setObjectName(u"bt_SMSHowto"_s);
    m_btHowto->setFixedWidth(28);
    m_Label2->setWordWrap(true);
    m_Label10->setWordWrap(true);
    m_Label3->setWordWrap(true);
    m_Label2->setStyleSheet(u"color: #B00000;"_s);
    m_Label10->setStyleSheet(u"color: #404040;"_s);
}

// The message side: kind, subject, template with its counter, notes.
QVBoxLayout* SendScreen::buildMessageSide()
{
    m_optionArea = new QGridLayout;
    m_optionArea->addWidget(label(u"Label5"_s, u"메시지 구분"_s, this), 0, 0);
    m_optionArea->addWidget(m_Option1_0, 0, 1);
    m_optionArea->addWidget(m_Option1_1, 0, 2);
    m_optionArea->setColumnStretch(4, 1);
    auto* subject = new QHBoxLayout;
    subject->addWidget(m_Label18);
    subject->addWidget(m_txtLmsTitle, 1);
    auto* message = new QVBoxLayout;
    message->addLayout(m_optionArea);
    message->addLayout(subject);
    auto* caption = new QHBoxLayout;
    caption->addWidget(label(u"Label6"_s, u"보낼 메시지"_s, this));
    caption->addStretch();
    caption->addWidget(m_Label8);
    message->addLayout(caption);
    message->addWidget(m_MSGTXT, 1);
    message->addWidget(m_Label2);
    message->addWidget(m_Label10);
    message->addWidget(m_Label3);
    return message;
}

// The placeholder side: a button per code with what it stands for.
QGridLayout* SendScreen::buildPlaceholderSide()
{
    auto* codes = new QGridLayout;
    codes->addWidget(label(u"Label7"_s, u"자동완성 변수"_s, this), 0, 0, 1, 2);
    for (int i = 0; i < 7; ++i) {
        const QString code = QString::fromUtf16(kPlaceholders[i].code);
        auto* button = new QPushButton(code, this);
        button->setObjectName(u"SSPanel"_s + QString::number(i + 1));
        // A panel never takes the focus: the caret stays in the template.
        button->setFocusPolicy(Qt::NoFocus);
        QLabel* beside = label(u"Label1"_s + QString::number(i + 1), QString::fromUtf16(kPlaceholders[i].label), this);
        if (i == 2)
            m_Label13 = beside;
        if (i == 5)
            m_Label16 = beside;
        codes->addWidget(beside, i + 1, 0);
        codes->addWidget(button, i + 1, 1);
        connect(button, &QPushButton::clicked, this, [this, code] { insertPlaceholder(code); });
    }
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_btnsearch);
    commands->addWidget(m_btnSMS);
    commands->addWidget(m_btHowto);
    codes->setRowStretch(8, 1);
    codes->addLayout(commands, 9, 0, 1, 2);
    return codes;
}

// Panels drawn over the grid.
void SendScreen::buildOverlays()
{
    m_PicHowto->setObjectName(u"Pic_SMSHowto"_s);
    m_PicHowto->setFrameShape(QFrame::Box);
    m_PicHowto->setAutoFillBackground(true);
    auto* help = new QPlainTextEdit(m_PicHowto);
    help->setReadOnly(true);
    help->setPlainText(
        u"메시지 작성 : \n[@C] 업체명 \n[@U] 고객명 \n[@PM] 매출예정액 \n[@P] 미수금  \n[@D] 이체예정일 \n"
        u"[@PM0] 매출예정액(,) \n[@P0] 미수금(,)"_s);
    (new QVBoxLayout(m_PicHowto))->addWidget(help);
    m_PicHowto->resize(220, 190);
    m_PicHowto->hide();

    m_PicProcessing->setAlignment(Qt::AlignCenter);
    m_PicProcessing->setAutoFillBackground(true);
    m_PicProcessing->setFrameShape(QFrame::Box);
    m_PicProcessing->setStyleSheet(u"background: #FFFFE0; font-weight: bold;"_s);
    m_PicProcessing->resize(320, 60);
    m_PicProcessing->hide();

    m_span1->setObjectName(u"span1"_s);
    m_span1->setAutoFillBackground(true);
    m_span1->setFrameShape(QFrame::Box);
    m_PB1->setObjectName(u"PB1"_s);
    auto* spanLayout = new QVBoxLayout(m_span1);
    spanLayout->addStretch();
    auto* wait = new QLabel(u"SMS 전송중입니다. 잠시만 기다려 주십시오."_s, m_span1);
    wait->setAlignment(Qt::AlignCenter);
    spanLayout->addWidget(wait);
    spanLayout->addWidget(m_PB1);
    m_lblPB->setAlignment(Qt::AlignCenter);
    spanLayout->addWidget(m_lblPB);
    spanLayout->addStretch();
    m_span1->hide();

    m_PicPopupMsg->setObjectName(u"Pic_PopupMsg"_s);
    m_PicPopupMsg->setFrameShape(QFrame::Box);
    m_PicPopupMsg->setAutoFillBackground(true);
    m_PicPopupMsg->setStyleSheet(u"background: #FFFFE1;"_s);
    m_LblPopupMsg->setWordWrap(true);
    m_LblPopupMsg->move(6, 5);
    m_PicPopupMsg->hide();
}

void SendScreen::connectControls()
{
    m_MSH1->setMouseTracking(true);
    m_MSH1->viewport()->setMouseTracking(true);
    m_MSH1->viewport()->installEventFilter(this);
    m_MSGTXT->installEventFilter(this);
    m_txtLmsTitle->installEventFilter(this);

    connect(m_Option1_0, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchType(MessageType::Sms);
    });
    connect(m_Option1_1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchType(MessageType::Lms);
    });
    connect(m_btnsearch, &QPushButton::clicked, this, &SendScreen::apply);
    connect(m_btnSMS, &QPushButton::clicked, this, &SendScreen::send);
    connect(m_btHowto, &QPushButton::clicked, this, &SendScreen::showHelp);
    connect(m_Check1, &QCheckBox::clicked, this, &SendScreen::selectAll);
    connect(m_chkCellHeight, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            adjustRowHeights();
    });
    connect(m_MSH1, &platform::FlexGrid::rowDoubleClicked, this, &SendScreen::toggleRow);
}

// --- placement -------------------------------------------------------------

void SendScreen::loadPlacement()
{
    platform::UserSettings& store = m_context.userSettings();
    using namespace core::UserSettingKeys;
    const auto px = [&store](const core::UserSettingKey& key) {
        return core::GetUserSetting(store, key).toInt() / kTwips;
    };
    setGeometry(px(SendLeft), px(SendTop), px(SendWidth), px(SendHeight));
    if (core::GetUserSetting(store, SendWindowState).toInt() == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void SendScreen::savePlacement()
{
    if (isMinimized())
        return;
    platform::UserSettings& store = m_context.userSettings();
    using namespace core::UserSettingKeys;
    const bool maximised = isMaximized();
    core::SaveUserSetting(store, SendWindowState, maximised ? u"2"_s : u"0"_s);
    const QRect normal = maximised ? normalGeometry() : geometry();
    core::SaveUserSetting(store, SendLeft, QString::number(normal.x() * kTwips));
    core::SaveUserSetting(store, SendTop, QString::number(normal.y() * kTwips));
    core::SaveUserSetting(store, SendWidth, QString::number(normal.width() * kTwips));
    core::SaveUserSetting(store, SendHeight, QString::number(normal.height() * kTwips));
}

void SendScreen::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_sms.CloseSmsConnection();
    savePlacement();
}

void SendScreen::done(int result)
{
    unload();
    QDialog::done(result);
}

void SendScreen::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Activation shows the screen maximised, as every work screen opens.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isMinimized() && !isMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void SendScreen::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (isMinimized())
        return;
    const int minHeight = 5640 / kTwips;
    const int minWidth = 12345 / kTwips;
    if (!isMaximized() && (height() < minHeight || width() < minWidth)) {
        resize(std::max(width(), minWidth), height() < minHeight ? 7680 / kTwips : height());
        return;
    }
    placeOverlays();
}

void SendScreen::placeOverlays()
{
    const QRect g = m_MSH1->geometry();
    m_span1->setGeometry(g);
    m_PicProcessing->move(g.center() - QPoint(m_PicProcessing->width() / 2, m_PicProcessing->height() / 2));
    m_PicHowto->move(g.right() - m_PicHowto->width() - 8, g.bottom() - m_PicHowto->height() - 8);
}

// --- grid ------------------------------------------------------------------

void SendScreen::clearGrid()
{
    m_MSH1->setRows(2);
    m_MSH1->setCols(9);
    m_MSH1->setFixedRows(1);
    m_MSH1->setFixedCols(0);
    m_MSH1->Clear();
}

void SendScreen::fillGrid(const core::Recordset& rs, const QList<int>& widths, const QList<int>& alignments)
{
    m_MSH1->setRedraw(false);
    const int cols = std::max(9, rs.fieldCount());
    m_MSH1->setCols(cols);
    m_MSH1->setFixedCols(0);
    m_MSH1->setRows(1 + std::max(1, rs.RecordCount()));
    m_MSH1->setFixedRows(1);
    m_MSH1->Clear();
    for (int c = 0; c < rs.fieldCount(); ++c)
        m_MSH1->setTextMatrix(0, c, rs.fieldName(c));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const QList<QVariant>& values = rs.row(r);
        for (int c = 0; c < values.size(); ++c) {
            const QString text = values[c].toString();
            // The amounts as every other list shows them; the codes of the message read their digits back.
            m_MSH1->setTextMatrix(r + 1, c, c == kColUnpaid || c == kColAmount ? thousands(text) : text);
        }
    }
    for (int c = 0; c < cols; ++c) {
        if (c < widths.size())
            m_MSH1->setColWidth(c, widths[c]);
        if (c < alignments.size())
            m_MSH1->setColAlignment(c, alignments[c]);
    }
    m_MSH1->setRedraw(true);
}

void SendScreen::setCommandsEnabled(bool on)
{
    m_btnsearch->setEnabled(on);
    m_btnSMS->setEnabled(on);
}

void SendScreen::setCountLine(const QString& text)
{
    m_Label9->setText(text);
}

int SendScreen::markedRows() const
{
    int marked = 0;
    for (int r = 1; r < m_MSH1->Rows(); ++r)
        marked += m_MSH1->TextMatrix(r, kColMark) == kMark ? 1 : 0;
    return marked;
}

void SendScreen::selectAll(bool on)
{
    nudge();
    int32_t rows = 0;
    int32_t marked = 0;
    readCountLine(m_Label9->text(), rows, marked);
    for (int r = 1; r < m_MSH1->Rows(); ++r)
        m_MSH1->setTextMatrix(r, kColMark, on ? kMark : QString());
    const QString first = m_Label9->text().section(u" 건 중 "_s, 0, 0);
    m_Label9->setText(first + u" 건 중 "_s + QString::number(on ? rows : 0) + u" 건 선택됨"_s);
}

void SendScreen::toggleRow(int row)
{
    if (row < 1 || row >= m_MSH1->Rows())
        return;
    if (m_MSH1->TextMatrix(row, kColMember).trimmed().isEmpty()) {
        m_MSH1->setTextMatrix(row, kColMark, QString());
        return;
    }
    int32_t rows = 0;
    int32_t marked = 0;
    readCountLine(m_Label9->text(), rows, marked);
    const bool wasMarked = m_MSH1->TextMatrix(row, kColMark) == kMark;
    m_MSH1->setTextMatrix(row, kColMark, wasMarked ? QString() : kMark);
    marked += wasMarked ? -1 : 1;
    m_Label9->setText(countLine(rows, marked));
}

void SendScreen::adjustRowHeights()
{
    if (!m_chkCellHeight->isChecked() || m_MSH1->Rows() < 2 || m_MSH1->TextMatrix(1, kColBytes).isEmpty())
        return;
    platform::UiYield yield({m_btnsearch, m_btnSMS, m_Check1, m_chkCellHeight});
    m_PicProcessing->show();
    m_PicProcessing->raise();
    yield();
    m_MSH1->setWordWrap(true);
    for (int r = 1; r < m_MSH1->Rows(); ++r) {
        const int text = m_MSH1->textHeightTwips(kColMessage, m_MSH1->TextMatrix(r, kColMessage));
        m_MSH1->setRowHeightTwips(r, text + 140);
    }
    m_PicProcessing->hide();
}

// --- template --------------------------------------------------------------

void SendScreen::setTemplateText(const QString& text)
{
    m_MSGTXT->setPlainText(text);
    m_Label8->setText(byteCounterText(shared::ByteLength(text), byteLimit(m_type)));
}

void SendScreen::nudge()
{
    // The result-notice screen never commits the input method's text first.
    if (m_variant == Variant::General)
        shared::NudgeCaret();
}

void SendScreen::switchType(MessageType type)
{
    const bool changed = type != m_type;
    m_type = type;
    const bool lms = type == MessageType::Lms;
    {
        const QSignalBlocker a(m_Option1_0);
        const QSignalBlocker b(m_Option1_1);
        m_Option1_0->setChecked(!lms);
        m_Option1_1->setChecked(lms);
    }
    m_Label2->setVisible(!lms);
    m_txtLmsTitle->setVisible(lms);
    m_Label18->setVisible(lms);
    m_Label8->setText(byteCounterText(shared::ByteLength(m_MSGTXT->toPlainText()), byteLimit(m_type)));
    if (!changed)
        return;
    // Texts filled for the other limit must not go out: they are emptied, and
    // only a new apply fills them for this one.
    m_lastApplied.clear();
    for (int r = 1; r < m_MSH1->Rows(); ++r) {
        m_MSH1->setTextMatrix(r, kColMessage, QString());
        m_MSH1->setTextMatrix(r, kColBytes, QString());
        m_MSH1->setCellForeColor(r, kColBytes, {});
        m_MSH1->setCellBackColor(r, kColBytes, {});
        m_MSH1->setCellFontBold(r, kColBytes, false);
    }
}

std::optional<MessageType> SendScreen::offeredType() const
{
    const qsizetype bytes = shared::ByteLength(m_MSGTXT->toPlainText());
    if (bytes > kSmsLimit && m_type == MessageType::Sms)
        return MessageType::Lms;
    if (bytes <= kSmsLimit && m_type == MessageType::Lms)
        return MessageType::Sms;
    return std::nullopt;
}

void SendScreen::templateKeyReleased()
{
    m_Label8->setText(byteCounterText(shared::ByteLength(m_MSGTXT->toPlainText()), byteLimit(m_type)));
    if (m_lengthQuestionDue || !offeredType())
        return;
    // A box raised here would take the keys typed after this one, which still
    // wait in the queue: they go into the text first, then the question comes.
    m_lengthQuestionDue = true;
    QMetaObject::invokeMethod(this, &SendScreen::askLengthQuestion, Qt::QueuedConnection);
}

void SendScreen::askLengthQuestion()
{
    // Keys released while the box stands ask nothing more: its answer decides.
    const auto answered = qScopeGuard([this] { m_lengthQuestionDue = false; });
    const std::optional<MessageType> offered = offeredType();
    if (m_unloaded || !offered)
        return;
    const bool yes =
        *offered == MessageType::Lms
            ? m_context.messages().ask(
                u"입력하신 메세지의 길이가 SMS 허용 길이(90 Byte)를 초과 하였습니다.\n"
                u"LMS(2,000 Byte)로 변경 하시겠습니까?\n\n※ LMS 이용시 추가 비용이 발생합니다."_s,
                u"LMS 변경 확인"_s)
            : m_context.messages().ask(u"입력하신 메세지의 길이가 SMS 허용 길이(90 Byte) 미만 입니다.\n"
                                       u"LMS에서 SMS로 변경 하시겠습니까?\n\n※ SMS는 LMS 보다 비용이 저렴합니다."_s,
                                       u"SMS 변경 확인"_s);
    if (yes)
        switchType(*offered);
}

void SendScreen::insertPlaceholder(const QString& code)
{
    nudge();
    QTextCursor cursor = m_MSGTXT->textCursor();
    cursor.insertText(code);
    m_MSGTXT->setTextCursor(cursor);
}

void SendScreen::subjectClicked()
{
    nudge();
    if (m_txtLmsTitle->text() == defaultSubject(m_sms.SmsSenderName))
        m_txtLmsTitle->clear();
}

void SendScreen::showHelp()
{
    m_PicHowto->setVisible(!m_PicHowto->isVisible());
    if (m_PicHowto->isVisible()) {
        placeOverlays();
        m_PicHowto->raise();
    }
}

// --- apply -----------------------------------------------------------------

void SendScreen::apply()
{
    nudge();
    const QString raised = raiseCase(m_MSGTXT->toPlainText());
    if (raised != m_MSGTXT->toPlainText())
        setTemplateText(raised);
    const QString trimmed = raised.trimmed();
    if (m_variant == Variant::ResultNotice || trimmed != m_lastApplied.trimmed()) {
        m_lastApplied = raised;
        fillRecipientMessages();
    }
    adjustRowHeights();
}

void SendScreen::fillRecipientMessages()
{
    if (m_MSH1->Rows() < 2 || m_MSH1->TextMatrix(1, kColMember).isEmpty())
        return;
    platform::UiYield yield({m_btnsearch, m_btnSMS, m_Check1, m_chkCellHeight});
    m_PicProcessing->show();
    m_PicProcessing->raise();
    yield();
    core::SessionState& session = m_context.session();
    if (m_sms.SmsSenderName.isEmpty())
        m_sms.SmsSenderName = session.CompanyName;
    const int limit = byteLimit(m_type);
    const MessageFiller filler(m_MSGTXT->toPlainText(), m_sms.SmsSenderName, limit);
    int32_t over = 0;
    m_MSH1->setRedraw(false);
    for (int r = 1; r < m_MSH1->Rows(); ++r) {
        const RecipientFields fields{m_MSH1->TextMatrix(r, kColName), m_MSH1->TextMatrix(r, kColUnpaid),
                                     m_MSH1->TextMatrix(r, kColAmount), m_MSH1->TextMatrix(r, kColDay)};
        const FilledMessage filled = filler.fill(fields);
        m_MSH1->setTextMatrix(r, kColMessage, filled.text);
        m_MSH1->setTextMatrix(r, kColBytes, QString::number(filled.bytes));
        if (filled.over) {
            m_MSH1->setCellForeColor(r, kColBytes, QColor(255, 0, 0));
            m_MSH1->setCellBackColor(r, kColBytes, QColor(192, 255, 192));
            m_MSH1->setCellFontBold(r, kColBytes, true);
            ++over;
        } else if (m_MSH1->CellForeColor(r, kColBytes) == QColor(255, 0, 0)) {
            m_MSH1->setCellForeColor(r, kColBytes, QColor(Qt::black));
            m_MSH1->setCellBackColor(r, kColBytes, QColor(Qt::white));
            m_MSH1->setCellFontBold(r, kColBytes, false);
        }
    }
    m_MSH1->setRedraw(true);
    if (over > 0)
        m_context.messages().show(overLimitMessage(over, limit), platform::Buttons::Ok, u"메세지 길이 초과 안내"_s);
    m_PicProcessing->hide();
}

// --- send ------------------------------------------------------------------

void SendScreen::send()
{
    SendState state;
    state.dataRows = m_MSH1->Rows() - 1;
    state.firstBytes = m_MSH1->TextMatrix(1, kColBytes);
    state.firstMessage = m_MSH1->TextMatrix(1, kColMessage);
    state.marked = markedRows();
    state.noMessageText =
        m_variant == Variant::General ? u"전송할 메시지가 없습니다."_s : u"전송할 SMS메시지가 없습니다."_s;
    state.senderNumber = m_sms.SmsSenderNumber;
    state.senderName = m_sms.SmsSenderName;
    state.type = m_type;
    for (;;) {
        state.subject = m_txtLmsTitle->text();
        const SendVerdict v = checkSend(state);
        if (v.step == SendStep::Go)
            break;
        if (v.step == SendStep::Refuse) {
            m_context.messages().show(v.text, platform::Buttons::Ok, v.title);
            if (v.focusSubject)
                m_txtLmsTitle->setFocus();
            return;
        }
        if (v.step == SendStep::Confirm) {
            PopupSms confirm(m_context, this);
            confirm.setCount(state.marked);
            confirm.setNumber(m_sms.SmsSenderNumber);
            if (!confirm.confirm())
                return;
            state.confirmed = true;
            continue;
        }
        // AskSubject
        if (!m_context.messages().ask(v.text, v.title)) {
            m_txtLmsTitle->setFocus();
            return;
        }
        m_txtLmsTitle->setText(defaultSubject(m_sms.SmsSenderName));
    }
    const QString subject = m_txtLmsTitle->text().trimmed();
    if (m_type == MessageType::Lms)
        m_context.loginIni().write(core::LoginIniKeys::SmsLmsSubject, subject);

    QList<OutgoingRow> rows;
    rows.reserve(m_MSH1->Rows() - 1);
    for (int r = 1; r < m_MSH1->Rows(); ++r) {
        rows.append({m_MSH1->TextMatrix(r, kColMark) == kMark, m_MSH1->TextMatrix(r, kColName),
                     m_MSH1->TextMatrix(r, kColMessage), m_MSH1->TextMatrix(r, kColMember),
                     m_MSH1->TextMatrix(r, kColMobile)});
    }
    platform::UiYield yield({m_btnsearch, m_btnSMS, m_Check1, m_chkCellHeight, m_MSH1});
    m_PB1->setRange(0, state.marked + 1);
    m_PB1->setValue(0);
    m_lblPB->setText(u"(0 / "_s + QString::number(state.marked) + u") 건 처리"_s);
    placeOverlays();
    m_span1->show();
    m_span1->raise();
    yield();
    const QueueOutcome outcome = queueMessages(m_sms, rows, m_type, subject, [&](int32_t done, int32_t marked) {
        m_PB1->setValue(done);
        m_lblPB->setText(u"("_s + QString::number(done) + u" / "_s + QString::number(marked) + u") 건 처리"_s);
        yield();
    });
    m_span1->hide();
    m_context.messages().show(QString::number(outcome.marked) + u"건 중 "_s + QString::number(outcome.accepted)
                              + u" 건을 전송 하였습니다."_s);
    accept();
}

// --- events ----------------------------------------------------------------

bool SendScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_MSGTXT) {
        if (event->type() == QEvent::KeyRelease)
            templateKeyReleased();
        else if (event->type() == QEvent::FocusOut && m_variant == Variant::General)
            shared::NudgeCaret();
    } else if (watched == m_txtLmsTitle && event->type() == QEvent::MouseButtonPress) {
        subjectClicked();
    } else if (watched == m_MSH1->viewport()) {
        if (event->type() == QEvent::MouseMove)
            hover(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            m_PicPopupMsg->hide();
    }
    return QDialog::eventFilter(watched, event);
}

void SendScreen::hover(const QPoint& at)
{
    if (!m_context.session().WheelHookEnabled) {
        m_PicPopupMsg->hide();
        return;
    }
    const QModelIndex index = m_MSH1->indexAt(at);
    const QString text = index.isValid() && index.column() >= 1
                             ? m_MSH1->TextMatrix(m_MSH1->gridModel()->toGridRow(index.row()), index.column())
                             : QString();
    if (text.isEmpty()) {
        m_PicPopupMsg->hide();
        return;
    }
    m_LblPopupMsg->setText(text);
    m_LblPopupMsg->setMaximumWidth(width() / 2);
    m_LblPopupMsg->adjustSize();
    m_PicPopupMsg->resize(m_LblPopupMsg->width() + 180 / kTwips, m_LblPopupMsg->height() + 160 / kTwips);
    QPoint place = m_MSH1->viewport()->mapTo(this, at) + QPoint(360 / kTwips, 2080 / kTwips);
    place.setX(std::min(place.x(), width() - m_PicPopupMsg->width()));
    place.setY(std::min(place.y(), height() - m_PicPopupMsg->height()));
    m_PicPopupMsg->move(place);
    m_PicPopupMsg->show();
    m_PicPopupMsg->raise();
}

} // namespace velto::sms
