#pragma once

#include "settings/BranchProfile.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::settings {

class ProfileBoxes;

// "회사기본정보(지점/대리점)": the profile of a branch or agency
// login, its own row only, and its password.
class BranchProfileWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BranchProfileWindow)

public:
    // How the password dialog is shown: it answers whether the change was
    // confirmed (the current password checked, the new one typed again).
    using PasswordConfirm = std::function<bool(core::AppContext&, const QString& newPassword)>;

    BranchProfileWindow(core::AppContext& context, sms::SmsModule* sms, QWidget* parent = nullptr);
    ~BranchProfileWindow() override;

    // For tests: the dialog's answer instead of the dialog.
    void setPasswordConfirm(PasswordConfirm confirm) { m_confirm = std::move(confirm); }

    void loadBranchInfo();
    void saveBranchInfo();
    void changePassword();

private:
    void pickPostcode(int first, bool web);

    core::AppContext& m_context;
    std::unique_ptr<sms::SmsModule> m_ownSms;
    sms::SmsModule* m_sms = nullptr;
    ProfileBoxes* m_boxes = nullptr;
    std::array<QLineEdit*, 2> m_smsBoxes{};
    QString m_loadedPassword;
    QString m_maskedRegistration;
    PasswordConfirm m_confirm;
};

} // namespace velto::settings
