#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::session {

// frmpassChk: confirms a new password by having it typed a second time.
// The caller fills txtPassword(2) with the current and txtPassword(0) with the
// new password, shows the dialog modally and then reads pwdSucceeded. The
// dialog hides instead of unloading, so both stay readable afterwards.
class PasswordCheckDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasswordCheckDialog)

public:
    explicit PasswordCheckDialog(core::AppContext& context, QWidget* parent = nullptr);

    // True when the user confirmed the new password correctly.
    bool pwdSucceeded = false;

    // 0 the new password, 1 its confirmation, 2 the current password.
    QLineEdit* txtPassword(int index) const { return m_boxes.at(static_cast<size_t>(index)); }

public Q_SLOTS:
    void confirm();
    // Cancel, the close image and Escape.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::AppContext& m_context;
    std::array<QLineEdit*, 3> m_boxes{};
};

} // namespace velto::session
