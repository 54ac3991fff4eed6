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

// frmDoc15 "프로그램 설정": the PC's options and folders, the client's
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

    QWidget* m_pan = nullptr; // rePan
    std::array<QCheckBox*, 10> m_check{};
    QComboBox* m_fixedColumns = nullptr; // Combo1
    std::array<QComboBox*, 3> m_billing{};
    std::array<QComboBox*, 3> m_withdrawal{};
    QComboBox* m_autoSales = nullptr;    // Combo5
    QComboBox* m_passbook = nullptr;     // Combo2
    QLineEdit* m_passbookLine = nullptr; // Text1
    QComboBox* m_virtual = nullptr;      // Combo7
    QComboBox* m_searchStyle = nullptr;  // Combo8
    QComboBox* m_screenStyle = nullptr;  // Combo9
    std::array<QRadioButton*, 2> m_month{};
    QLabel* m_askNote = nullptr; // Label5
    std::array<QLineEdit*, 5> m_ini{};
    std::array<QPushButton*, 6> m_buttons{};
    QLineEdit* m_monthLimit = nullptr; // mx_max
    QLabel* m_smsHelp = nullptr;       // Btn_SMS_PI
    QFrame* m_smsInfo = nullptr;       // Pic_Info_smsSet
    AutoWithdrawalSection* m_auto = nullptr;
};

} // namespace velto::settings
