#pragma once

#include "core/ui/PopupDialog.h"
#include "shared/RollbackPassword.h"

class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::shared {

// "롤백권한 확인": the password that opens a file screen's
// rollback window from Ctrl+F10. Dismissing hides it; the program keeps one.
class RollbackPasswordDialog final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RollbackPasswordDialog)

public:
    explicit RollbackPasswordDialog(core::AppContext& context, QWidget* parent = nullptr);
    ~RollbackPasswordDialog() override;

    core::AppContext& context() const { return m_context; }
    void setFailurePause(FailurePause pause) { m_pause = std::move(pause); }

    // Whether the dialog was last dismissed with the right password.
    bool pwdSucceeded = false;

    void confirm();
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    core::AppContext& m_context;
    FailurePause m_pause = &sleepAfterFailure;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Shows the program's one password dialog modally over owner and answers its
// pwdSucceeded. The EB13, EI13, EB21 and card file screens ask it before
// their rollback windows.
bool askRollbackPassword(core::AppContext& context, QWidget* owner);

// The dialog askRollbackPassword shows, made on first use; tests drive it.
RollbackPasswordDialog& rollbackPasswordDialog(core::AppContext& context);

} // namespace velto::shared
