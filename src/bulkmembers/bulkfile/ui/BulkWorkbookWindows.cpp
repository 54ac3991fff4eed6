/*
 * Holds the two modal dialogs on the way to a bulk workbook, each run through a free function at
 * the end that returns once its dialog has closed. The first asks for the collection kind and
 * hands it back as text, empty when cancelled. The second shows a waiting text, tries once to open
 * the workbook from a timer and then closes itself. The caller writes the workbook's settings
 * between the two.
 */
#include "bulkmembers/bulkfile/ui/BulkWorkbookWindows.h"

#include "platform/MessageBox.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "core/ui/DialogFrame.h"
#include "bulkmembers/bulkfile/BulkWorkbooks.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

// The timer is started here but can fire only once an event loop runs, which exec provides. The
// half second gives the waiting text time to be painted before the opening keeps the thread busy.
ExcelOpenWindow::ExcelOpenWindow(core::AppContext& context, int excelKey, QWidget* parent)
    : PopupDialog(parent),
      m_context(context),
      m_excelKey(excelKey),
      m_message(new QLabel(bulkWorkbookOpeningText(excelKey), this)),
      m_openTimer(new QTimer(this))
{
    setObjectName(u"frmExpExcel"_s);
    setModal(true);
    auto* wait = new QLabel(u"잠시만 기다려 주십시오."_s, this);
    wait->setObjectName(u"Label1"_s);
    m_message->setObjectName(u"Label2"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addWidget(m_message);
    body->addWidget(wait);
    layout->addLayout(body);
    // Nothing to close: the window goes by itself after its one attempt.
    installFrame(u" Excel 실행"_s)->closeImage()->hide();
    resize(360, 110);

    m_openTimer->setObjectName(u"Timer1"_s);
    m_openTimer->setSingleShot(true);
    m_openTimer->setInterval(500);
    connect(m_openTimer, &QTimer::timeout, this, &ExcelOpenWindow::openWorkbook);
    m_openTimer->start();
}

// The dialog closes with accept after a failure too, so the result of exec does not tell whether
// the workbook opened. The error message is shown while the dialog is still up.
void ExcelOpenWindow::openWorkbook()
{
    m_openTimer->stop();
    const core::Result<void> opened =
        openBulkWorkbook(m_context.programs(), bulkWorkbookPath(m_context.session().AppFolder, m_excelKey));
    if (!opened) {
        m_context.messages().show(opened.error());
    } else {
        // No buttons need holding here, hence the empty list. Pending events get one turn before
        // the dialog closes.
        const platform::UiYield yield({});
        yield();
    }
    accept();
}

CollectionKindWindow::CollectionKindWindow(core::AppContext& context, QWidget* parent)
    : PopupDialog(parent),
      m_cms(new QRadioButton(u"CMS"_s, this)),
      m_giro(new QRadioButton(u"OCR지로"_s, this)),
      m_phoneBill(new QRadioButton(u"전화결제"_s, this)),
      m_ars(new QRadioButton(u"ARS결재"_s, this))
{
    setObjectName(u"frmExpExcel2"_s);
    setModal(true);
    const core::SessionState& session = context.session();
    m_cms->setObjectName(u"Option1_0"_s);
    m_giro->setObjectName(u"Option1_1"_s);
    m_phoneBill->setObjectName(u"Option1_2"_s);
    m_ars->setObjectName(u"Option1_4"_s);
    // Checked before the group is connected, so this is not reported to the handler below and
    // m_kind keeps its initial value until the user picks another option.
    m_cms->setChecked(true);
    // A kind can be chosen only when the client has an account for it. The ARS option is shown but
    // cannot be picked.
    m_giro->setEnabled(!session.GiroAccount.isEmpty());
    m_phoneBill->setEnabled(!session.PhoneBillAccount.isEmpty());
    m_ars->setEnabled(false);

    auto* group = new QButtonGroup(this);
    // The ids are the answers themselves: confirm turns them into text, and settleFilterOf later
    // recognises "3" and "4" and treats other kinds as 1.
    group->addButton(m_cms, 1);
    group->addButton(m_giro, 3);
    group->addButton(m_phoneBill, 4);
    group->addButton(m_ars, 1);
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // Changing the option reports twice, once for the button going off and once for the one
        // coming on. From CMS to giro, 1 with false is ignored and 3 with true is stored.
        if (on)
            m_kind = id;
    });

    auto* prompt = new QLabel(u"신규 등록할 대상을 선택 하십시오."_s, this);
    prompt->setObjectName(u"Label1"_s);
    auto* options = new QHBoxLayout;
    for (QRadioButton* option : {m_cms, m_giro, m_phoneBill, m_ars})
        options->addWidget(option);
    auto* confirmButton = new QToolButton(this);
    confirmButton->setObjectName(u"scrBTN_0"_s);
    confirmButton->setText(u"확인"_s);
    auto* cancelButton = new QToolButton(this);
    cancelButton->setObjectName(u"scrBTN_1"_s);
    cancelButton->setText(u"취소"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addWidget(prompt);
    body->addLayout(options);
    body->addLayout(buttons);
    layout->addLayout(body);
    core::DialogFrame* strip = installFrame(u" 회원 신규등록 (Excel) - 수금구분선택"_s);
    strip->closeImage()->setObjectName(u"img2"_s);
    resize(420, 140);

    connect(confirmButton, &QToolButton::clicked, this, &CollectionKindWindow::confirm);
    connect(cancelButton, &QToolButton::clicked, this, &CollectionKindWindow::reject);
}

// The only place that fills the answer, so cancelling the dialog leaves it empty.
void CollectionKindWindow::confirm()
{
    m_answer = QString::number(m_kind);
    accept();
}

QString CollectionKindWindow::execKind()
{
    // Cleared before each run, so that cancelling a second run cannot return the answer of the
    // first.
    m_answer.clear();
    exec();
    return m_answer;
}

QString chooseBulkRegistrationKind(core::AppContext& context, QWidget* parent)
{
    // When the session leaves nothing to choose, the CMS kind is returned without a dialog, and
    // callers get a kind just as if it had been picked.
    if (!collectionKindChoiceNeeded(context.session()))
        return kCollectionKindCms;
    CollectionKindWindow window(context, parent);
    return window.execKind();
}

void openBulkWorkbookWindow(core::AppContext& context, int excelKey, QWidget* parent)
{
    // The window lives on the stack, which works because exec returns only after the dialog has
    // finished. The excelKey chooses both the waiting text and the workbook's path.
    ExcelOpenWindow window(context, excelKey, parent);
    window.exec();
}

} // namespace velto::bulkmembers
