/*
 * Holds two dialogs of the text import: one asks which key the file identifies members by, the
 * other makes a single server call behind a progress note. KeyKindDialog hands its answer over
 * through keyKind(). TextBatchDialog starts its timer in the constructor, but ticks arrive only
 * while an event loop runs, normally the one run() enters with exec(). The tick that makes the
 * call also reports the answer and closes the dialog, after which called() and result() tell the
 * caller what happened.
 */
#include "bulkpost/ui/TextDialogs.h"

#include "platform/MessageBox.h"
#include "platform/StepMarker.h"
#include "core/AppContext.h"
#include "core/ui/DialogFrame.h"
#include "bulkpost/TextImport.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

KeyKindDialog::KeyKindDialog(core::AppContext& context, TextKeyKind current, QWidget* parent)
    : PopupDialog(parent), m_context(context)
{
    setObjectName(u"popupFrm58"_s);
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(u"※ TEXT화일의 회원코드를 반드시 확인 하십시오."_s, this);
    layout->addWidget(note);
    auto* options = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const QString texts[] = {u"납부자번호"_s, u"외부참조키"_s};
    for (int i = 0; i < 2; ++i) {
        m_options[i] = new QRadioButton(texts[i], this);
        m_options[i]->setObjectName(u"Option1_"_s + QString::number(i));
        group->addButton(m_options[i], i);
        options->addWidget(m_options[i]);
    }
    layout->addLayout(options);
    auto* buttons = new QHBoxLayout;
    const QString captions[] = {u"확인"_s, u"취소"_s};
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        m_buttons[i] = new QPushButton(captions[i], this);
        m_buttons[i]->setObjectName(u"scrBTN_"_s + QString::number(i));
        buttons->addWidget(m_buttons[i]);
    }
    layout->addLayout(buttons);
    core::DialogFrame* strip = installFrame(u"TEXT 처리기준 정보 선택"_s);
    strip->setObjectName(u"Image1"_s);
    strip->closeImage()->setObjectName(u"img2"_s);

    // Any value other than PayerNumber, None included, opens with the second option. One option is
    // thus checked from the start, and confirm() can decide by looking at the first button alone.
    m_options[current == TextKeyKind::PayerNumber ? 0 : 1]->setChecked(true);
    m_keyKind = TextKeyKind::None;
    connect(m_buttons[0], &QPushButton::clicked, this, &KeyKindDialog::confirm);
    connect(m_buttons[1], &QPushButton::clicked, this, &QDialog::reject);
}

KeyKindDialog::~KeyKindDialog() = default;

void KeyKindDialog::confirm()
{
    m_keyKind = m_options[0]->isChecked() ? TextKeyKind::PayerNumber : TextKeyKind::ExternalKey;
    storeKeyKind(m_context.db(), m_keyKind);
    accept();
}

TextBatchDialog::TextBatchDialog(core::AppContext& context, TextBatchAction action, const QString& stamp,
                                 const QString& fileName, QWidget* parent)
    : PopupDialog(parent, Qt::Tool), m_context(context), m_action(action), m_stamp(stamp), m_fileName(fileName)
{
    const bool apply = action == TextBatchAction::Apply;
    setObjectName(apply ? u"popupFrm58_1"_s : u"popupFrm58_2"_s);
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(u"※ 완료 될때까지 기다려 주십시요. (많은 시간이 소요 될 수 있음)"_s, this);
    layout->addWidget(note);
    // The service's progress page stands here as a plain note.
    auto* progress =
        new QLabel(apply ? u"TEXT화일을 서버에 적용하고 있습니다."_s : u"일괄취소를 처리하고 있습니다."_s, this);
    progress->setObjectName(u"WB1"_s);
    progress->setAlignment(Qt::AlignCenter);
    progress->setMinimumSize(400, 80);
    progress->setStyleSheet(u"background: white"_s);
    layout->addWidget(progress);
    core::DialogFrame* strip =
        installFrame(apply ? u"TEXT화일을 적용 하고 있습니다.."_s : u"일괄취소 ("_s + fileName + u") "_s);
    strip->setObjectName(u"Image1"_s);
    // With the close image hidden, the strip offers no way to end the dialog before the call;
    // accept() in tick() closes it.
    strip->closeImage()->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TextBatchDialog::tick);
    // An empty stamp leaves the timer stopped, matching run(), which then refuses to open the
    // dialog.
    if (!m_stamp.isEmpty())
        m_timer->start();
}

TextBatchDialog::~TextBatchDialog() = default;

bool TextBatchDialog::run()
{
    // Without the marker nothing is shown and no call is made. Once held, it lives until run()
    // returns and so covers the whole of exec(), including the message box tick() opens.
    const platform::StepMarker oneStep(m_context.messages());
    if (!oneStep.held())
        return false;
    if (m_stamp.isEmpty())
        return false;
    const platform::StepWindow window;
    exec();
    // True means the server call was made, not that it succeeded: a Failed answer also returns
    // true. Callers who need the difference read result().
    return m_called;
}

void TextBatchDialog::tick()
{
    // tick() is public, so it checks for itself that a stamp exists and that the one call has not
    // been made.
    if (m_called || m_stamp.isEmpty())
        return;
    // Ticks 1 to 3 return here and the fourth goes on, about four seconds after the timer starts.
    // That leaves time for the note to be painted before the call below keeps the event loop from
    // running.
    if (++m_ticks < 4)
        return;
    // Stopped first: no tick may start a second call while the call or its box is open.
    m_timer->stop();
    // Set ahead of the call, so a tick() entered during the call or under the message box returns
    // at the first check.
    m_called = true;
    m_outcome = RunTextBatch(m_context.db(), m_action, m_stamp, m_fileName);
    const platform::MessageBox messages = m_context.messages();
    // Only Failed appears as an error box; Unknown has a text that depends on whether the batch
    // was being applied or cancelled. No branch retries: all four results lead to accept(), so the
    // dialog code does not tell them apart.
    switch (m_outcome.result) {
    case TextBatchResult::Done:
        messages.show(kTextBatchDone);
        break;
    case TextBatchResult::StampShared:
        messages.show(textStampSharedText());
        break;
    case TextBatchResult::Failed:
        messages.show(textBatchFailureText(), platform::Buttons::Ok, u"오류"_s, platform::Icon::Error);
        break;
    case TextBatchResult::Unknown:
        messages.show(textBatchUnknownText(m_action));
        break;
    }
    accept();
}

} // namespace velto::bulkpost
