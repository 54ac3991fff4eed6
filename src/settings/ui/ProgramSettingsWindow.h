#pragma once

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::settings {

class AutoWithdrawalSection;

// The program settings "프로그램 설정": the PC's options and folders, the client's
// switches, the SMS sender name, the monthly limit of new members and the
// automatic withdrawal days. Every control saves when it changes; there is no
// save button.
class ProgramSettingsWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramSettingsWindow)

public:
    // sms: the running program's SMS module, whose sender name a change
    // updates; without one the window reads the sender itself.
    ProgramSettingsWindow(core::AppContext& context, sms::SmsModule* sms, QWidget* parent = nullptr);
    ~ProgramSettingsWindow() override;

private:
    void buildOptions(QWidget* pan);
    void buildBilling(QWidget* pan);
    void buildFolders(QWidget* pan);
    void load();
    void enableForLogin();

    void optionClicked(int index);
    void billingChosen(bool withdrawalBox, int index);
    void monthChosen();
    void browseFolder(int index);
    void applySenderName();
    void applyMonthLimit();
    void showPassbookPreview();
    void toggleSmsInfo();

    core::AppContext& m_context;
    std::unique_ptr<sms::SmsModule> m_ownSms;
    sms::SmsModule* m_sms = nullptr;
    bool m_loaded = false;
    QString m_accountTitle;

    QWidget* m_pan = nullptr;
    std::array<QCheckBox*, 10> m_options{};
    QComboBox* m_fixedColumns = nullptr;
    std::array<QComboBox*, 3> m_billing{};
    std::array<QComboBox*, 3> m_withdrawal{};
    QComboBox* m_autoSales = nullptr;
    QComboBox* m_passbook = nullptr;
    QLineEdit* m_passbookLine = nullptr;
    QComboBox* m_virtual = nullptr;
    QComboBox* m_searchStyle = nullptr;
    QComboBox* m_screenStyle = nullptr;
    std::array<QRadioButton*, 2> m_month{};
    QLabel* m_askNote = nullptr;
    std::array<QLineEdit*, 5> m_ini{};
    std::array<QPushButton*, 6> m_buttons{};
    QLineEdit* m_monthLimit = nullptr;
    QLabel* m_smsHelp = nullptr;
    QFrame* m_smsInfo = nullptr;
    AutoWithdrawalSection* m_auto = nullptr;
};

} // namespace velto::settings
