/*
 * Asks for the rollback password and reports whether it was right. askRollbackPassword fetches the
 * context's dialog, puts it over the asking screen, runs it modally and reads pwdSucceeded.
 * confirm and cancel settle that flag before they close the dialog, and reject leads to cancel.
 * The dialog is reused, so each showing starts with an empty box.
 */
#include "shared/ui/RollbackPasswordDialog.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/ui/DialogFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::shared {

RollbackPasswordDialog::RollbackPasswordDialog(core::AppContext& context, QWidget* parent)
    : core::PopupDialog(parent, Qt::Tool), m_context(context)
{
    setObjectName(u"frmRollBack"_s);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(u"비밀번호"_s, this);
    label->setObjectName(u"Label1"_s);
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"txtPassword"_s);
    m_password->setEchoMode(QLineEdit::Password);
    row->addWidget(label);
    row->addWidget(m_password);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(u"확인"_s, this);
    m_ok->setObjectName(u"cmdOK"_s);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(u"취소"_s, this);
    m_cancel->setObjectName(u"cmdCancel"_s);
    m_cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    installFrame(u"롤백권한 확인"_s);
    connect(m_ok, &QPushButton::clicked, this, &RollbackPasswordDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &RollbackPasswordDialog::cancel);
    m_password->setFocus();
}

RollbackPasswordDialog::~RollbackPasswordDialog() = default;

void RollbackPasswordDialog::showEvent(QShowEvent* event)
{
    m_password->clear();
    m_password->setFocus();
    if (QWidget* owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
    core::PopupDialog::showEvent(event);
}

void RollbackPasswordDialog::confirm()
{
    // A wrong password keeps the dialog open with the text selected, so typing replaces it.
    // pwdSucceeded is left alone here; a later success or cancel sets it.
    if (!checkRollbackPassword(m_context.db(), m_password->text(), m_pause)) {
        m_context.messages().show(u"암호가 잘못되었습니다. 다시 시도하십시오"_s, platform::Buttons::Ok,
                                  u"비밀번호 확인"_s);
        m_password->setFocus();
        m_password->selectAll();
        return;
    }
    // Set before accept, which ends the exec whose caller reads the flag.
    pwdSucceeded = true;
    m_password->clear();
    accept();
}

void RollbackPasswordDialog::cancel()
{
    pwdSucceeded = false;
    m_password->clear();
    // Names the base class on purpose: a plain reject() would reach the override below, which
    // calls cancel again without end.
    QDialog::reject();
}

void RollbackPasswordDialog::reject()
{
    // Esc and the close image dismiss as "취소" does.
    cancel();
}

RollbackPasswordDialog& rollbackPasswordDialog(core::AppContext& context)
{
    // The context's dialog is one of the application's windows (askRollbackPassword
    // moves it under the screen that asks); a dialog of another context (a
    // finished test's) is not reused.
    RollbackPasswordDialog* found = nullptr;
    // The list is a copy, so deleting dialogs in the loop does not disturb it. References handed
    // out earlier for another context's dialog are dead after this call.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* dialog = qobject_cast<RollbackPasswordDialog*>(window);
        if (!dialog)
            continue;
        if (&dialog->context() == &context && !found)
            found = dialog;
        else
            delete dialog;
    }
    // A new dialog has no parent. Once askRollbackPassword gives it one, it is destroyed with that
    // window, and the next call makes another.
    return found ? *found : *new RollbackPasswordDialog(context);
}

bool askRollbackPassword(core::AppContext& context, QWidget* owner)
{
    RollbackPasswordDialog& dialog = rollbackPasswordDialog(context);
    if (owner && dialog.parentWidget() != owner->window()) {
        // Kept as a tool window above whichever screen asked last.
        dialog.setParent(owner->window(), dialog.windowFlags());
    }
    // A null owner leaves the dialog under its present parent.
    dialog.exec();
    return dialog.pwdSucceeded;
}

} // namespace velto::shared
