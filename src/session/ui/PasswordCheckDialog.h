#pragma once

#include "core/ui/PopupDialog.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::session {

// frmpassChk: confirms a new password by having it typed a second time.
// The caller gives the current and the new password, which the dialog shows
// in txtPassword(2) and txtPassword(0); exec() answers Accepted only when the
// user typed the new password again correctly. Cancel, the close image and
// Escape answer Rejected. The dialog hides instead of unloading, so it can be
// shown again.
class PasswordCheckDialog final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasswordCheckDialog)

public:
    PasswordCheckDialog(core::AppContext& context, const QString& currentPassword, const QString& newPassword,
                        QWidget* parent = nullptr);

    // 0 the new password, 1 its confirmation, 2 the current password.
    QLineEdit* txtPassword(int index) const { return m_boxes.at(static_cast<size_t>(index)); }

public Q_SLOTS:
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::AppContext& m_context;
    std::array<QLineEdit*, 3> m_boxes{};
};

} // namespace velto::session
