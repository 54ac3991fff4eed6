#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/ui/FileScreenParts.h"
#include "kftcfiles/eb13/Eb13Detail.h"
#include "kftcfiles/eb13/Eb13List.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace velto::core {
class AppContext;
class Database;
class SplashWindow;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::shared {
class LineFindPanel;
} // namespace velto::shared

namespace velto::kftcfiles {

// The EB13 registration files of a period with their transfer status, the
// lines of the selected file, the EB14 application and, on the relay road,
// the account-holder authentication re-query. The registration request
// screen and the EB13 rollback window open through the host as catalogue
// entries.
class Eb13Screen final : public QWidget, public core::RegistrationFilesRole, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Eb13Screen)

public:
    explicit Eb13Screen(core::AppContext& context, sms::SmsModule* sms = nullptr, QWidget* parent = nullptr);
    ~Eb13Screen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }

    void reloadList() override;
    void applyWaitingEb14() override;
    void loadEb13Detail(int row);
    // The re-query of the selected detail line ("인증결과조회").
    void requery();

    const Eb13List& list() const { return m_list; }
    qint64 queryKey() const { return m_queryKey; }
    bool polling() const;
    core::SplashWindow* waitingWindow() const { return m_splash; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void fileClicked();
    void detailClicked();
    // The menu: the registration request screen (when members are due), the
    // EB14 application (when a result file waits) and the re-query.
    void openCreateScreen();
    void applyEb14Pressed();
    void sendSms();
    void exportFiles();
    void exportDetail();
    void chooseColumns();
    void openRollback();
    void rollbackShortcut();
    void resultFilterChosen(int filter);
    void pollAnswer();
    void closeWaitingWindow();
    void clearDetail();
    QString detailCell(int row, const QString& title) const;
    Eb13Period period() const;

    core::AppContext& m_context;
    core::Database& m_db;
    sms::SmsModule* m_sms;
    core::ScreenOpener* m_opener = nullptr;
    Eb13List m_list;
    Eb13Detail m_detail;
    Eb13Find m_find;
    int m_filter = 0;
    qint64 m_queryKey = 0;

    shared::FileScreenControls m_ui;
    QTimer* m_timer = nullptr;
    core::SplashWindow* m_splash = nullptr;
};

} // namespace velto::kftcfiles
