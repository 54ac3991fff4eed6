#pragma once

#include "core/ui/PopupDialog.h"

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::settings {

// frmpassChk: confirms a password change. The caller gives the new password,
// shown in txtPassword(0); the user types the current password into
// txtPassword(2) and the new one again into txtPassword(1). exec() answers
// Accepted only when the current password is the login's own on the server
// and the new one was typed again correctly: anyone at an unlocked PC must
// still know the current password to change it. Cancel, the close image and
// Escape answer Rejected. The dialog hides instead of unloading, so it can be
// shown again.
class PasswordCheckDialog final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasswordCheckDialog)

public:
    // Whether the typed text is the signed-in login's current password.
    using CurrentPasswordCheck = std::function<bool(const QString& typed)>;

    // Without a check of its own the dialog asks the server (currentPasswordMatches).
    // wrongCurrentText is the refusal of a wrong current password (the caller's screen
    // chooses it; without one "기존 비밀번호가 맞지 않습니다.").
    PasswordCheckDialog(core::AppContext& context, const QString& newPassword, CurrentPasswordCheck check = {},
                        QWidget* parent = nullptr, QString wrongCurrentText = {});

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
    CurrentPasswordCheck m_check;
    QString m_wrongCurrentText;
};

} // namespace velto::settings
