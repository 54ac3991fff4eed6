#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/ui/FileScreenParts.h"

#include <QWidget>

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::card {

// The card withdrawal files "신용카드 출금파일": the files of a period with
// their amounts, results and card relay state, the lines of the selected file,
// the card-information page of an approval, the result notice by SMS, the
// Excel exports, and the door to the card sales popup, the withdrawal file
// creation, the cancellations and the file rollback. Closing it closes the
// file creation and the cancellations.
class CpayScreen final : public QWidget, public core::CardWithdrawalFilesRole, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CpayScreen)

public:
    explicit CpayScreen(core::AppContext& context, sms::SmsModule* sms = nullptr, QWidget* parent = nullptr);
    ~CpayScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    // CardWithdrawalFilesRole
    QString withdrawalDate() const override { return m_withdrawalDate; }
    QString billingMonth() const override { return m_billingMonth; }
    void setCardSalesChoice(const QString& withdrawDate, const QString& billingMonth) override;
    void reloadList() override;

    void ListCpayDetail(int row);
    // The card sales first where the client posts them before the withdrawal,
    // then the file creation; a message when nothing is due.
    void requestWithdrawals();
    // The cancellations screen, its exclusion set to the cancelled approvals.
    void openCancellations();
    // The card-information page of the selected line's approval.
    void openCardInfo();
    qint64 dueCount() const { return m_due; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fileClicked();
    void filterChosen(int filter);
    void sendSms();
    void openBuilder();

    core::AppContext& m_context;
    core::Database& m_db;
    sms::SmsModule* m_sms;
    core::ScreenOpener* m_opener = nullptr;
    shared::FileScreenControls m_ui;
    QString m_cmsSet;
    QString m_withdrawalDate;
    QString m_billingMonth;
    qint64 m_due = 0;
    int m_filter = 0;
};

} // namespace velto::card
