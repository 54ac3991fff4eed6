#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/LineFind.h"
#include "shared/ui/FileScreenParts.h"
#include "kftcfiles/eb13/Eb13Detail.h"
#include "kftcfiles/withdrawal/Eb21List.h"

#include <QWidget>

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::kftcfiles {

// The EB21 withdrawal files of a period with their request and
// result figures, the lines of the selected file, the withdrawal request
// (through the bulk-sales popup and the target screen), the EB22 application,
// the result notices and the EB21 rollback. The popup, the target screen and
// the rollback open through the host as catalogue entries.
class WithdrawalFilesScreen final : public QWidget, public core::WithdrawalFilesRole, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WithdrawalFilesScreen)

public:
    explicit WithdrawalFilesScreen(core::AppContext& context, sms::SmsModule* sms = nullptr, QWidget* parent = nullptr);
    ~WithdrawalFilesScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    QString withdrawalDate() const override { return m_withdrawalDate; }
    QString transferMonth() const override { return m_transferMonth; }
    QString transferDay() const override { return m_transferDay; }
    void setBulkSalesChoice(const QString& withdrawDate, const QString& transferMonth,
                            const QString& transferDay) override;
    QString bulkSalesStatus() const override { return m_bulkSalesStatus; }
    void setBulkSalesStatus(const QString& status) override { m_bulkSalesStatus = status; }

    void reloadList() override;
    // The month's sales first where the client raises them at the request,
    // then the target screen; a message when nothing is due.
    void requestWithdrawals();
    // The results waiting applied, its button held while they are.
    void applyWaitingResults();
    void openTargetsAfterBulkSales() override;
    bool requestOffered() const override;
    void applyWaitingEb22() override;
    void loadEb21Detail(int row);

    const Eb21List& list() const { return m_list; }
    qint64 waitingResultCount() const { return m_waitingResults; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void fileClicked();
    void resultFilterChosen(int filter);
    void openTargets();
    void sendSms();
    void exportFiles();
    void exportDetail();
    void chooseColumns();
    void openRollback();
    void rollbackShortcut();
    void clearDetail();
    Eb21Period period() const;

    core::AppContext& m_context;
    core::Database& m_db;
    sms::SmsModule* m_sms;
    core::ScreenOpener* m_opener = nullptr;
    Eb21List m_list;
    Eb13Detail m_detail;
    shared::LineFind m_find;
    int m_filter = 0;
    qint64 m_waitingResults = 0; // result files waiting in the work folder
    QString m_withdrawalDate;
    QString m_transferMonth;
    QString m_transferDay;
    QString m_bulkSalesStatus;

    shared::FileScreenControls m_ui;
};

} // namespace velto::kftcfiles
