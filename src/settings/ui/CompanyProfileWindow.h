#pragma once

#include "settings/CompanyProfile.h"

#include <QWidget>

#include <functional>

class QLineEdit;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::settings {

class ProfileBoxes;

// The head office's profile "회사기본정보": its own company row, its CMS
// manager's contacts (copied into the operator's register when they change)
// and its password.
class CompanyProfileWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompanyProfileWindow)

public:
    // How the password dialog is shown: whether the user confirmed the new
    // password with the current one.
    using PasswordConfirm = std::function<bool(core::AppContext&, const QString& newPassword)>;

    explicit CompanyProfileWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~CompanyProfileWindow() override;

    // For tests: the dialog's answer instead of the dialog.
    void setPasswordConfirm(PasswordConfirm confirm) { m_confirm = std::move(confirm); }

    void LoadCompanyInfo();
    // Asks "변경하시겠습니까?" first, as the save button does.
    void saveClicked();
    void changePassword();

private:
    void SaveCompanyInfo();
    void msgFocus(const QString& message, int box);
    void pickPostcode(int first);

    core::AppContext& m_context;
    ProfileBoxes* m_boxes = nullptr;
    ManagerContacts m_remembered;
    PasswordConfirm m_confirm;
};

} // namespace velto::settings
