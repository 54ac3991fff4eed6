/*
 * Lets the user write one template, fill it for each recipient in a grid and queue the marked rows
 * as SMS or LMS. A derived screen supplies the starting template and fills the grid; apply writes
 * each row's finished text and byte count into the grid, and send reads those cells back, so what
 * is queued is what the grid shows. The grid holds the marks and messages, m_type holds the byte
 * limit in force, and the count line's text doubles as the store for the row and mark counts. The
 * SMS connection is opened in the constructor and closed once by unload, from done or from the
 * destructor.
 */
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
// Column positions in the grid. fillGrid copies field c of the query to column c, so a recipient
// query has to return its fields in this order; the mark, message and byte columns are later
// overwritten by this screen.
constexpr int kColMark = 0;
constexpr int kColName = 1;
constexpr int kColMessage = 2;
constexpr int kColBytes = 3;
constexpr int kColMember = 4;
constexpr int kColMobile = 5;
constexpr int kColUnpaid = 6;
constexpr int kColAmount = 7;
constexpr int kColDay = 8;
// Both the text shown and the value compared: a row counts as selected only if its mark cell
// equals this exactly.
const QString kMark = u"보냄"_s;

struct Placeholder
{
    const char16_t* code;
    const char16_t* label;
};
// Order matters: buildPlaceholderSide keeps the labels at index 2 and 5 as the amount captions
// that a derived screen can rename. Moving an entry means changing those two indexes as well.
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

// Members are initialised in the order the class declares them, not in the order of this list.
// m_sendingPanel and m_preview therefore have to be declared before the progress bar and labels
// that take them as parents.
SendScreen::SendScreen(core::AppContext& context, SmsModule& sms, Variant variant, const QString& startTemplate,
                       QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_sms(sms),
      m_variant(variant),
      m_recipients(new platform::FlexGrid(this)),
      m_countLine(label(u"Label9"_s, {}, this)),
      m_selectAllBox(new QCheckBox(u"전체 선택 / 해제"_s, this)),
      m_tallRowsBox(new QCheckBox(u"높이 늘리기"_s, this)),
      m_template(new QPlainTextEdit(this)),
      m_byteCounter(label(u"Label8"_s, u"0 / 90 byte"_s, this)),
      m_smsChoice(new QRadioButton(u"SMS(90Byte/22원)"_s, this)),
      m_subject(new QLineEdit(this)),
      m_subjectCaption(label(u"Label18"_s, u"LMS 제목"_s, this)),
      m_smsLimitNote(
          label(u"Label2"_s, u"※ 보낼 메세지가 SMS(90 Byte)보다 길어질 경우 LMS로 변경 후 작성바랍니다."_s, this)),
      m_applyButton(new QPushButton(u"적용"_s, this)),
      m_sendButton(new QPushButton(u"전송"_s, this)),
      m_helpButton(new QPushButton(u"?"_s, this)),
      m_help(new QFrame(this)),
      m_fillingNotice(label(u"Pic_processing"_s, u"고객 별 메세지를 입력 중 입니다."_s, this)),
      m_sendingPanel(new QFrame(this)),
      m_sendProgress(new QProgressBar(m_sendingPanel)),
      m_sendCounter(label(u"lblPB"_s, u"(0/0) 건"_s, m_sendingPanel)),
      m_preview(new QFrame(this)),
      m_previewText(label(u"Lbl_PopupMsg"_s, {}, m_preview))
{
    // These three are created before buildLayout, which names and places them. A derived
    // constructor runs later and can replace their texts.
    m_lmsChoice = new QRadioButton(u"LMS(2,000byte/44원)"_s, this);
    m_guideLine = label(u"Label3"_s, generalGuideLine(), this);
    m_cutNote =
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
    // Has to match what subjectClicked compares with, otherwise the first click would not clear
    // the suggested subject.
    m_subject->setText(defaultSubject(m_sms.SmsSenderName));
    m_smsChoice->setChecked(true);
    // Brings the notes, subject field and byte counter in line with SMS even if the button was
    // already checked and sent no signal. A repeated call with the same type empties no messages.
    switchType(MessageType::Sms);

    // With the hook on, the header shows the pointer that says "click to sort".
    if (m_context.session().WheelHookEnabled)
        m_recipients->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    core::WheelHook& hook = m_context.wheelHook();
    hook.followActivation(this);
    hook.follow(m_recipients);
}

SendScreen::~SendScreen()
{
    // Covers a screen that was built but never run through exec, where done is not called.
    unload();
}

void SendScreen::buildLayout()
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setSizeGripEnabled(true);

    nameControls();
    auto* top = new QHBoxLayout;
    top->addWidget(m_countLine);
    top->addStretch();
    top->addWidget(m_tallRowsBox);
    top->addWidget(m_selectAllBox);
    QVBoxLayout* message = buildMessageSide();
    QGridLayout* codes = buildPlaceholderSide();
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(message, 1);
    bottom->addLayout(codes);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(m_recipients, 1);
    layout->addLayout(bottom);
    buildOverlays();
    connectControls();
}

void SendScreen::nameControls()
{
    m_recipients->setObjectName(u"MSH1"_s);
    m_selectAllBox->setObjectName(u"Check1"_s);
    m_tallRowsBox->setObjectName(u"chk_cell_height"_s);
    m_template->setObjectName(u"MSGTXT"_s);
    // Tab moves on to the next control instead of putting a tab character into the message.
    m_template->setTabChangesFocus(true);
    m_smsChoice->setObjectName(u"Option1_0"_s);
    m_lmsChoice->setObjectName(u"Option1_1"_s);
    m_subject->setObjectName(u"txt_LMS_title"_s);
    m_applyButton->setObjectName(u"btnsearch"_s);
    m_sendButton->setObjectName(u"btnSMS"_s);
    m_helpButton->setObjectName(u"bt_SMSHowto"_s);
    m_helpButton->setFixedWidth(28);
    m_smsLimitNote->setWordWrap(true);
    m_cutNote->setWordWrap(true);
    m_guideLine->setWordWrap(true);
    m_smsLimitNote->setStyleSheet(u"color: #B00000;"_s);
    m_cutNote->setStyleSheet(u"color: #404040;"_s);
}

// The message side: kind, subject, template with its counter, notes.
QVBoxLayout* SendScreen::buildMessageSide()
{
    // Columns 0 to 2 are taken and column 4 absorbs the spare width, which leaves column 3 for a
    // derived screen's own control. The area exists once the base constructor has finished.
    m_optionArea = new QGridLayout;
    m_optionArea->addWidget(label(u"Label5"_s, u"메시지 구분"_s, this), 0, 0);
    m_optionArea->addWidget(m_smsChoice, 0, 1);
    m_optionArea->addWidget(m_lmsChoice, 0, 2);
    m_optionArea->setColumnStretch(4, 1);
    auto* subject = new QHBoxLayout;
    subject->addWidget(m_subjectCaption);
    subject->addWidget(m_subject, 1);
    auto* message = new QVBoxLayout;
    message->addLayout(m_optionArea);
    message->addLayout(subject);
    auto* caption = new QHBoxLayout;
    caption->addWidget(label(u"Label6"_s, u"보낼 메시지"_s, this));
    caption->addStretch();
    caption->addWidget(m_byteCounter);
    message->addLayout(caption);
    message->addWidget(m_template, 1);
    message->addWidget(m_smsLimitNote);
    message->addWidget(m_cutNote);
    message->addWidget(m_guideLine);
    return message;
}

// The placeholder side: a button per code with what it stands for.
QGridLayout* SendScreen::buildPlaceholderSide()
{
    auto* codes = new QGridLayout;
    codes->addWidget(label(u"Label7"_s, u"자동완성 변수"_s, this), 0, 0, 1, 2);
    // Grid row 0 holds the heading, so code i goes to row i + 1 and its object names end in the
    // same number: index 0 becomes SSPanel1 in row 1, index 6 SSPanel7 in row 7. Row 8 is the
    // stretch and row 9 holds the commands.
    for (int i = 0; i < 7; ++i) {
        const QString code = QString::fromUtf16(kPlaceholders[i].code);
        auto* button = new QPushButton(code, this);
        button->setObjectName(u"SSPanel"_s + QString::number(i + 1));
        // A panel never takes the focus: the caret stays in the template.
        button->setFocusPolicy(Qt::NoFocus);
        QLabel* beside = label(u"Label1"_s + QString::number(i + 1), QString::fromUtf16(kPlaceholders[i].label), this);
        if (i == 2)
            m_amountCaption = beside;
        if (i == 5)
            m_commaAmountCaption = beside;
        codes->addWidget(beside, i + 1, 0);
        codes->addWidget(button, i + 1, 1);
        connect(button, &QPushButton::clicked, this, [this, code] { insertPlaceholder(code); });
    }
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_applyButton);
    commands->addWidget(m_sendButton);
    commands->addWidget(m_helpButton);
    codes->setRowStretch(8, 1);
    codes->addLayout(commands, 9, 0, 1, 2);
    return codes;
}

// Panels drawn over the grid.
void SendScreen::buildOverlays()
{
    // None of these panels is in the main layout, so their positions come from placeOverlays, or
    // from hover for the preview. Each starts hidden and is raised when shown, because it shares
    // its space with the grid.
    m_help->setObjectName(u"Pic_SMSHowto"_s);
    m_help->setFrameShape(QFrame::Box);
    m_help->setAutoFillBackground(true);
    auto* help = new QPlainTextEdit(m_help);
    help->setReadOnly(true);
    help->setPlainText(
        u"메시지 작성 : \n[@C] 업체명 \n[@U] 고객명 \n[@PM] 매출예정액 \n[@P] 미수금  \n[@D] 이체예정일 \n"
        u"[@PM0] 매출예정액(,) \n[@P0] 미수금(,)"_s);
    (new QVBoxLayout(m_help))->addWidget(help);
    m_help->resize(220, 190);
    m_help->hide();

    m_fillingNotice->setAlignment(Qt::AlignCenter);
    m_fillingNotice->setAutoFillBackground(true);
    m_fillingNotice->setFrameShape(QFrame::Box);
    m_fillingNotice->setStyleSheet(u"background: #FFFFE0; font-weight: bold;"_s);
    m_fillingNotice->resize(320, 60);
    m_fillingNotice->hide();

    m_sendingPanel->setObjectName(u"span1"_s);
    m_sendingPanel->setAutoFillBackground(true);
    m_sendingPanel->setFrameShape(QFrame::Box);
    m_sendProgress->setObjectName(u"PB1"_s);
    auto* spanLayout = new QVBoxLayout(m_sendingPanel);
    spanLayout->addStretch();
    auto* wait = new QLabel(u"SMS 전송중입니다. 잠시만 기다려 주십시오."_s, m_sendingPanel);
    wait->setAlignment(Qt::AlignCenter);
    spanLayout->addWidget(wait);
    spanLayout->addWidget(m_sendProgress);
    m_sendCounter->setAlignment(Qt::AlignCenter);
    spanLayout->addWidget(m_sendCounter);
    spanLayout->addStretch();
    m_sendingPanel->hide();

    m_preview->setObjectName(u"Pic_PopupMsg"_s);
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setAutoFillBackground(true);
    m_preview->setStyleSheet(u"background: #FFFFE1;"_s);
    m_previewText->setWordWrap(true);
    // A fixed offset without a layout; hover sizes the frame around the label to match it.
    m_previewText->move(6, 5);
    m_preview->hide();
}

void SendScreen::connectControls()
{
    // Without tracking, move events would arrive only while a mouse button is held, and the
    // preview could not follow the pointer.
    m_recipients->setMouseTracking(true);
    m_recipients->viewport()->setMouseTracking(true);
    m_recipients->viewport()->installEventFilter(this);
    m_template->installEventFilter(this);
    m_subject->installEventFilter(this);

    // A switch makes both radio buttons emit toggled, one going off and one going on. Acting only
    // on the one going on runs switchType once per switch.
    connect(m_smsChoice, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchType(MessageType::Sms);
    });
    connect(m_lmsChoice, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchType(MessageType::Lms);
    });
    connect(m_applyButton, &QPushButton::clicked, this, &SendScreen::apply);
    connect(m_sendButton, &QPushButton::clicked, this, &SendScreen::send);
    connect(m_helpButton, &QPushButton::clicked, this, &SendScreen::showHelp);
    // clicked reports only the user's own action, so setting this box from code would leave the
    // marks alone.
    connect(m_selectAllBox, &QCheckBox::clicked, this, &SendScreen::selectAll);
    connect(m_tallRowsBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            adjustRowHeights();
    });
    connect(m_recipients, &platform::FlexGrid::rowDoubleClicked, this, &SendScreen::toggleRow);
}

// --- placement -------------------------------------------------------------

void SendScreen::loadPlacement()
{
    platform::UserSettings& store = m_context.userSettings();
    using namespace core::UserSettingKeys;
    // Positions are stored in twips and used in pixels; the division drops any remainder.
    const auto px = [&store](const core::UserSettingKey& key) {
        return core::GetUserSetting(store, key).toInt() / kTwips;
    };
    setGeometry(px(SendLeft), px(SendTop), px(SendWidth), px(SendHeight));
    // 2 is the value savePlacement writes for a maximised window. The geometry is set first, so
    // leaving the maximised state has a normal size to return to.
    if (core::GetUserSetting(store, SendWindowState).toInt() == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void SendScreen::savePlacement()
{
    // A minimised window saves nothing, so the placement stored earlier stays valid.
    if (isMinimized())
        return;
    platform::UserSettings& store = m_context.userSettings();
    using namespace core::UserSettingKeys;
    const bool maximised = isMaximized();
    core::SaveUserSetting(store, SendWindowState, maximised ? u"2"_s : u"0"_s);
    // For a maximised window the normal geometry is stored, not the full-screen one; otherwise
    // restoring it next time would give a window as large as the screen.
    const QRect normal = maximised ? normalGeometry() : geometry();
    core::SaveUserSetting(store, SendLeft, QString::number(normal.x() * kTwips));
    core::SaveUserSetting(store, SendTop, QString::number(normal.y() * kTwips));
    core::SaveUserSetting(store, SendWidth, QString::number(normal.width() * kTwips));
    core::SaveUserSetting(store, SendHeight, QString::number(normal.height() * kTwips));
}

void SendScreen::unload()
{
    // Closing through done and then destroying the screen both lead here; the flag keeps the
    // connection from being closed and the placement from being saved twice.
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_sms.CloseSmsConnection();
    savePlacement();
}

void SendScreen::done(int result)
{
    // Runs before the base class hides the dialog, so the placement is read from the window as the
    // user left it. accept and reject both pass through done.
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
    // A window below the minimum is grown, and a height that is too small jumps to 7680 twips, not
    // just to the minimum. With 15 twips to a pixel the minimum is 823 by 376, so a window of 700
    // by 300 becomes 823 by 512. The new size brings another resize event, and that one places the
    // overlays.
    if (!isMaximized() && (height() < minHeight || width() < minWidth)) {
        resize(std::max(width(), minWidth), height() < minHeight ? 7680 / kTwips : height());
        return;
    }
    placeOverlays();
}

void SendScreen::placeOverlays()
{
    const QRect g = m_recipients->geometry();
    // The sending panel covers the whole grid, while the other two keep their size: the filling
    // notice is centred by subtracting half its width and height, and the help sits 8 pixels
    // inside the bottom right corner.
    m_sendingPanel->setGeometry(g);
    m_fillingNotice->move(g.center() - QPoint(m_fillingNotice->width() / 2, m_fillingNotice->height() / 2));
    m_help->move(g.right() - m_help->width() - 8, g.bottom() - m_help->height() - 8);
}

// --- grid ------------------------------------------------------------------

void SendScreen::clearGrid()
{
    // One heading row plus one blank data row. Code that reads row 1, such as send and
    // adjustRowHeights, relies on that row being there even when the list is empty.
    m_recipients->setRows(2);
    m_recipients->setCols(9);
    m_recipients->setFixedRows(1);
    m_recipients->setFixedCols(0);
    m_recipients->Clear();
}

void SendScreen::fillGrid(const core::Recordset& rs, const QList<int>& widths, const QList<int>& alignments)
{
    m_recipients->setRedraw(false);
    // At least nine columns, so the column constants stay valid even if the query returns fewer
    // fields.
    const int cols = std::max(9, rs.fieldCount());
    m_recipients->setCols(cols);
    m_recipients->setFixedCols(0);
    // The heading row plus one per record, with at least one data row: three records give four
    // rows, and none still gives two.
    m_recipients->setRows(1 + std::max(1, rs.RecordCount()));
    m_recipients->setFixedRows(1);
    m_recipients->Clear();
    for (int c = 0; c < rs.fieldCount(); ++c)
        m_recipients->setTextMatrix(0, c, rs.fieldName(c));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const QList<QVariant>& values = rs.row(r);
        for (int c = 0; c < values.size(); ++c) {
            const QString text = values[c].toString();
            // The amounts as every other list shows them; the codes of the message read their digits back.
            m_recipients->setTextMatrix(r + 1, c, c == kColUnpaid || c == kColAmount ? thousands(text) : text);
        }
    }
    // Either list may be shorter than the grid; columns beyond its end keep their present width or
    // alignment.
    for (int c = 0; c < cols; ++c) {
        if (c < widths.size())
            m_recipients->setColWidth(c, widths[c]);
        if (c < alignments.size())
            m_recipients->setColAlignment(c, alignments[c]);
    }
    m_recipients->setRedraw(true);
}

void SendScreen::setCommandsEnabled(bool on)
{
    m_applyButton->setEnabled(on);
    m_sendButton->setEnabled(on);
}

void SendScreen::setCountLine(const QString& text)
{
    m_countLine->setText(text);
}

int SendScreen::markedRows() const
{
    // Counts the marks in the grid itself. send uses this number and not the count line, so the
    // confirmation matches the rows that will be queued.
    int marked = 0;
    for (int r = 1; r < m_recipients->Rows(); ++r)
        marked += m_recipients->TextMatrix(r, kColMark) == kMark ? 1 : 0;
    return marked;
}

void SendScreen::selectAll(bool on)
{
    nudge();
    int32_t rows = 0;
    int32_t marked = 0;
    // Only the row count is needed here; the mark count becomes either all rows or 0. The part of
    // the line before the separator is kept as it stands.
    readCountLine(m_countLine->text(), rows, marked);
    for (int r = 1; r < m_recipients->Rows(); ++r)
        m_recipients->setTextMatrix(r, kColMark, on ? kMark : QString());
    const QString first = m_countLine->text().section(u" 건 중 "_s, 0, 0);
    m_countLine->setText(first + u" 건 중 "_s + QString::number(on ? rows : 0) + u" 건 선택됨"_s);
}

void SendScreen::toggleRow(int row)
{
    // Row 0 is the heading and cannot be marked.
    if (row < 1 || row >= m_recipients->Rows())
        return;
    // A row without a member, such as the blank one of an empty list, cannot be selected. Its mark
    // is removed and the counts stay as they are.
    if (m_recipients->TextMatrix(row, kColMember).trimmed().isEmpty()) {
        m_recipients->setTextMatrix(row, kColMark, QString());
        return;
    }
    int32_t rows = 0;
    int32_t marked = 0;
    readCountLine(m_countLine->text(), rows, marked);
    const bool wasMarked = m_recipients->TextMatrix(row, kColMark) == kMark;
    m_recipients->setTextMatrix(row, kColMark, wasMarked ? QString() : kMark);
    // The line's old count is adjusted by one: with 5 rows and 5 marked, a double click on a
    // marked row gives 5 and 4, and a second one brings back 5.
    marked += wasMarked ? -1 : 1;
    m_countLine->setText(countLine(rows, marked));
}

void SendScreen::adjustRowHeights()
{
    // An empty byte cell in the first row means no messages have been filled in yet, so there is
    // no text to measure.
    if (!m_tallRowsBox->isChecked() || m_recipients->Rows() < 2 || m_recipients->TextMatrix(1, kColBytes).isEmpty())
        return;
    platform::UiYield yield({m_applyButton, m_sendButton, m_selectAllBox, m_tallRowsBox});
    m_fillingNotice->show();
    m_fillingNotice->raise();
    // Comes after show and raise so that the notice can appear before the loop below keeps the
    // thread busy.
    yield();
    m_recipients->setWordWrap(true);
    for (int r = 1; r < m_recipients->Rows(); ++r) {
        const int text = m_recipients->textHeightTwips(kColMessage, m_recipients->TextMatrix(r, kColMessage));
        // The measured text height is in twips, and so is the extra 140 that gives the row some
        // room.
        m_recipients->setRowHeightTwips(r, text + 140);
    }
    m_fillingNotice->hide();
}

// --- template --------------------------------------------------------------

void SendScreen::setTemplateText(const QString& text)
{
    m_template->setPlainText(text);
    // The counter is updated here because setting text from code brings no key release, which is
    // what updates it while typing.
    m_byteCounter->setText(byteCounterText(shared::ByteLength(text), byteLimit(m_type)));
}

void SendScreen::nudge()
{
    // The result-notice screen never commits the input method's text first.
    if (m_variant == Variant::General)
        shared::NudgeCaret();
}

void SendScreen::switchType(MessageType type)
{
    // Taken before m_type is overwritten; it decides below whether the filled messages are still
    // valid.
    const bool changed = type != m_type;
    m_type = type;
    const bool lms = type == MessageType::Lms;
    {
        // Setting the buttons would otherwise emit toggled and lead back into this method.
        const QSignalBlocker a(m_smsChoice);
        const QSignalBlocker b(m_lmsChoice);
        m_smsChoice->setChecked(!lms);
        m_lmsChoice->setChecked(lms);
    }
    m_smsLimitNote->setVisible(!lms);
    m_subject->setVisible(lms);
    m_subjectCaption->setVisible(lms);
    // The same text is measured against the new limit, so the counter changes although the
    // template does not.
    m_byteCounter->setText(byteCounterText(shared::ByteLength(m_template->toPlainText()), byteLimit(m_type)));
    if (!changed)
        return;
    // Texts filled for the other limit must not go out: they are emptied, and
    // only a new apply fills them for this one.
    m_lastApplied.clear();
    for (int r = 1; r < m_recipients->Rows(); ++r) {
        m_recipients->setTextMatrix(r, kColMessage, QString());
        m_recipients->setTextMatrix(r, kColBytes, QString());
        m_recipients->setCellForeColor(r, kColBytes, {});
        m_recipients->setCellBackColor(r, kColBytes, {});
        m_recipients->setCellFontBold(r, kColBytes, false);
    }
}

std::optional<MessageType> SendScreen::offeredType() const
{
    // A text of exactly kSmsLimit bytes still counts as SMS. With a limit of 90, 91 bytes in SMS
    // mode offer LMS, 90 bytes in LMS mode offer SMS, and a text that fits its current kind offers
    // nothing.
    const qsizetype bytes = shared::ByteLength(m_template->toPlainText());
    if (bytes > kSmsLimit && m_type == MessageType::Sms)
        return MessageType::Lms;
    if (bytes <= kSmsLimit && m_type == MessageType::Lms)
        return MessageType::Sms;
    return std::nullopt;
}

void SendScreen::templateKeyReleased()
{
    m_byteCounter->setText(byteCounterText(shared::ByteLength(m_template->toPlainText()), byteLimit(m_type)));
    // One question at a time: while one is queued or on screen, further key releases only update
    // the counter.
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
    // Worked out again, because keys handled since the question was queued may have brought the
    // text back within the limit. The screen may also have been closed by then.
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
    // After a no the type stays, and the next key release asks again if the length still does not
    // fit it.
    if (yes)
        switchType(*offered);
}

void SendScreen::insertPlaceholder(const QString& code)
{
    nudge();
    QTextCursor cursor = m_template->textCursor();
    // Replaces a selection if there is one; setTextCursor then puts the visible caret behind the
    // inserted code, so typing goes on from there.
    cursor.insertText(code);
    m_template->setTextCursor(cursor);
}

void SendScreen::subjectClicked()
{
    nudge();
    // Only the untouched suggestion is cleared; a subject the user has typed survives the click.
    if (m_subject->text() == defaultSubject(m_sms.SmsSenderName))
        m_subject->clear();
}

void SendScreen::showHelp()
{
    m_help->setVisible(!m_help->isVisible());
    if (m_help->isVisible()) {
        // Placed again on opening, so the panel follows the grid's present geometry.
        placeOverlays();
        m_help->raise();
    }
}

// --- apply -----------------------------------------------------------------

void SendScreen::apply()
{
    nudge();
    const QString raised = raiseCase(m_template->toPlainText());
    // The text is set again only if raiseCase changed it, since setting it moves the caret to the
    // start and drops the undo history.
    if (raised != m_template->toPlainText())
        setTemplateText(raised);
    const QString trimmed = raised.trimmed();
    // The general screen skips refilling when only outer blanks differ from the last applied text.
    // The result notice always refills, because choosing another result type reloads its grid
    // without touching m_lastApplied. switchType clears that text, so the next apply of a
    // non-blank template fills the rows again.
    if (m_variant == Variant::ResultNotice || trimmed != m_lastApplied.trimmed()) {
        m_lastApplied = raised;
        fillRecipientMessages();
    }
    adjustRowHeights();
}

void SendScreen::fillRecipientMessages()
{
    // The blank row of an empty list has no member, so there is nobody to fill a message for.
    if (m_recipients->Rows() < 2 || m_recipients->TextMatrix(1, kColMember).isEmpty())
        return;
    platform::UiYield yield({m_applyButton, m_sendButton, m_selectAllBox, m_tallRowsBox});
    m_fillingNotice->show();
    m_fillingNotice->raise();
    yield();
    core::SessionState& session = m_context.session();
    // The company name stands in for a missing sender name and is kept in the module, so send
    // later checks and uses the same name.
    if (m_sms.SmsSenderName.isEmpty())
        m_sms.SmsSenderName = session.CompanyName;
    const int limit = byteLimit(m_type);
    // Built once for all rows, since template, sender name and limit are the same; only the four
    // recipient fields change from row to row.
    const MessageFiller filler(m_template->toPlainText(), m_sms.SmsSenderName, limit);
    int32_t over = 0;
    m_recipients->setRedraw(false);
    for (int r = 1; r < m_recipients->Rows(); ++r) {
        const RecipientFields fields{m_recipients->TextMatrix(r, kColName), m_recipients->TextMatrix(r, kColUnpaid),
                                     m_recipients->TextMatrix(r, kColAmount), m_recipients->TextMatrix(r, kColDay)};
        const FilledMessage filled = filler.fill(fields);
        m_recipients->setTextMatrix(r, kColMessage, filled.text);
        m_recipients->setTextMatrix(r, kColBytes, QString::number(filled.bytes));
        // A row over the limit gets a red, bold count on green. If a later fill brings it back
        // within the limit, the red text colour is the sign that the cell has to be reset; cells
        // that were never flagged are left alone.
        if (filled.over) {
            m_recipients->setCellForeColor(r, kColBytes, QColor(255, 0, 0));
            m_recipients->setCellBackColor(r, kColBytes, QColor(192, 255, 192));
            m_recipients->setCellFontBold(r, kColBytes, true);
            ++over;
        } else if (m_recipients->CellForeColor(r, kColBytes) == QColor(255, 0, 0)) {
            m_recipients->setCellForeColor(r, kColBytes, QColor(Qt::black));
            m_recipients->setCellBackColor(r, kColBytes, QColor(Qt::white));
            m_recipients->setCellFontBold(r, kColBytes, false);
        }
    }
    // Turned on again before the message box, so the filled texts are visible behind it while the
    // user reads.
    m_recipients->setRedraw(true);
    if (over > 0)
        m_context.messages().show(overLimitMessage(over, limit), platform::Buttons::Ok, u"메세지 길이 초과 안내"_s);
    m_fillingNotice->hide();
}

// --- send ------------------------------------------------------------------

void SendScreen::send()
{
    // A snapshot for checkSend, which never sees the grid itself. An empty list still gives one
    // data row, so the first row's cells are passed along to show whether anything was filled in.
    SendState state;
    state.dataRows = m_recipients->Rows() - 1;
    state.firstBytes = m_recipients->TextMatrix(1, kColBytes);
    state.firstMessage = m_recipients->TextMatrix(1, kColMessage);
    state.marked = markedRows();
    state.noMessageText =
        m_variant == Variant::General ? u"전송할 메시지가 없습니다."_s : u"전송할 SMS메시지가 없습니다."_s;
    state.senderNumber = m_sms.SmsSenderNumber;
    state.senderName = m_sms.SmsSenderName;
    state.type = m_type;
    // checkSend names one step at a time, and the loop carries it out and asks again with the
    // updated state. It is left only by Go, a refusal or a user's no; the last two return with
    // nothing queued and the screen still open.
    for (;;) {
        // Read anew on each turn, because the subject question below may have just filled the
        // field.
        state.subject = m_subject->text();
        const SendVerdict v = checkSend(state);
        if (v.step == SendStep::Go)
            break;
        if (v.step == SendStep::Refuse) {
            m_context.messages().show(v.text, platform::Buttons::Ok, v.title);
            if (v.focusSubject)
                m_subject->setFocus();
            return;
        }
        if (v.step == SendStep::Confirm) {
            PopupSms confirm(m_context, this);
            confirm.setCount(state.marked);
            confirm.setNumber(m_sms.SmsSenderNumber);
            if (!confirm.confirm())
                return;
            // Recorded so that the next check knows the user has already agreed.
            state.confirmed = true;
            continue;
        }
        // AskSubject
        if (!m_context.messages().ask(v.text, v.title)) {
            m_subject->setFocus();
            return;
        }
        // The user accepted the default subject; the next turn reads it from the field like one
        // typed by hand.
        m_subject->setText(defaultSubject(m_sms.SmsSenderName));
    }
    const QString subject = m_subject->text().trimmed();
    // An SMS has no subject field on screen, so a plain SMS leaves the stored LMS subject alone.
    if (m_type == MessageType::Lms)
        m_context.loginIni().write(core::LoginIniKeys::SmsLmsSubject, subject);

    QList<OutgoingRow> rows;
    rows.reserve(m_recipients->Rows() - 1);
    // Copies all data rows, marked or not, with the mark as a flag. The copy is complete before
    // the first yield, so queueing does not depend on the grid while events are being handled.
    for (int r = 1; r < m_recipients->Rows(); ++r) {
        rows.append({m_recipients->TextMatrix(r, kColMark) == kMark, m_recipients->TextMatrix(r, kColName),
                     m_recipients->TextMatrix(r, kColMessage), m_recipients->TextMatrix(r, kColMember),
                     m_recipients->TextMatrix(r, kColMobile)});
    }
    platform::UiYield yield({m_applyButton, m_sendButton, m_selectAllBox, m_tallRowsBox, m_recipients});
    // The range ends one above the number of marked rows: with 3 marked it runs from 0 to 4, so
    // the bar is not yet full when the third row is reported.
    m_sendProgress->setRange(0, state.marked + 1);
    m_sendProgress->setValue(0);
    m_sendCounter->setText(u"(0 / "_s + QString::number(state.marked) + u") 건 처리"_s);
    placeOverlays();
    m_sendingPanel->show();
    m_sendingPanel->raise();
    yield();
    const QueueOutcome outcome = queueMessages(m_sms, rows, m_type, subject, [&](int32_t done, int32_t marked) {
        m_sendProgress->setValue(done);
        m_sendCounter->setText(u"("_s + QString::number(done) + u" / "_s + QString::number(marked) + u") 건 처리"_s);
        // Called for each progress report, so the bar and counter can be redrawn while
        // queueMessages is still running.
        yield();
    });
    m_sendingPanel->hide();
    // Marked and accepted can differ: 5 marked with 4 accepted is reported as 4 out of 5.
    m_context.messages().show(QString::number(outcome.marked) + u"건 중 "_s + QString::number(outcome.accepted)
                              + u" 건을 전송 하였습니다."_s);
    // Closes the screen whatever number was accepted; done then closes the SMS connection, which
    // queueing needed until now.
    accept();
}

// --- events ----------------------------------------------------------------

bool SendScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Events are only observed here. The base class result is returned at the end, so typing,
    // clicks and focus changes still reach their widgets.
    if (watched == m_template) {
        if (event->type() == QEvent::KeyRelease)
            templateKeyReleased();
        else if (event->type() == QEvent::FocusOut && m_variant == Variant::General)
            shared::NudgeCaret();
    } else if (watched == m_subject && event->type() == QEvent::MouseButtonPress) {
        // Handled on the press, before the field itself gets the event, so the suggestion is gone
        // when the caret is placed.
        subjectClicked();
    } else if (watched == m_recipients->viewport()) {
        if (event->type() == QEvent::MouseMove)
            hover(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            m_preview->hide();
    }
    return QDialog::eventFilter(watched, event);
}

void SendScreen::hover(const QPoint& at)
{
    // The preview is tied to the same session setting as the pointing-hand cursor on the header.
    if (!m_context.session().WheelHookEnabled) {
        m_preview->hide();
        return;
    }
    const QModelIndex index = m_recipients->indexAt(at);
    // Column 0 holds only the mark and gets no preview. The index counts rows as the model does,
    // so its row is converted to the grid's own numbering before the cell is read.
    const QString text =
        index.isValid() && index.column() >= 1
            ? m_recipients->TextMatrix(m_recipients->gridModel()->toGridRow(index.row()), index.column())
            : QString();
    if (text.isEmpty()) {
        m_preview->hide();
        return;
    }
    m_previewText->setText(text);
    // Set before adjustSize, so a long message wraps at half the window's width instead of making
    // one very wide line.
    m_previewText->setMaximumWidth(width() / 2);
    m_previewText->adjustSize();
    // The frame adds the label's offset on both sides: with 15 twips to a pixel this is 12 and 10
    // pixels, twice the 6 and 5 set in buildOverlays.
    m_preview->resize(m_previewText->width() + 180 / kTwips, m_previewText->height() + 160 / kTwips);
    QPoint place = m_recipients->viewport()->mapTo(this, at) + QPoint(360 / kTwips, 2080 / kTwips);
    // Keeps the right and bottom edges inside the window. In a window 1000 pixels wide, a 300
    // pixel preview starts at 700 at the latest, however far right the pointer is.
    place.setX(std::min(place.x(), width() - m_preview->width()));
    place.setY(std::min(place.y(), height() - m_preview->height()));
    m_preview->move(place);
    m_preview->show();
    m_preview->raise();
}

} // namespace velto::sms
