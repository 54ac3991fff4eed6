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

// The card registration files "신용카드 신규해지": the files of a period with
// their counts and card relay state, the lines of the selected file, the
// file creation, the result notice by SMS, the Excel exports and the file
// rollback in support mode or after the rollback password.
class CmemScreen final : public QWidget, public core::CardMemberFilesRole, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CmemScreen)

public:
    explicit CmemScreen(core::AppContext& context, sms::SmsModule* sms = nullptr, QWidget* parent = nullptr);
    ~CmemScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    void reloadList() override;
    void ListCmemDetail(int row);
    qint64 dueCount() const { return m_due; }

private:
    void fileClicked();
    void filterChosen(int filter);
    void openCreation();
    void sendSms();

    core::AppContext& m_context;
    core::Database& m_db;
    sms::SmsModule* m_sms;
    core::ScreenOpener* m_opener = nullptr;
    shared::FileScreenControls m_ui;
    qint64 m_due = 0;
    int m_filter = 0;
};

} // namespace velto::card
