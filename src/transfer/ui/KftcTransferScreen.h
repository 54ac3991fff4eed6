#pragma once

#include "core/ui/ScreenRoles.h"
#include "transfer/KftcNotices.h"
#include "transfer/KftcReceive.h"
#include "transfer/KftcSend.h"
#include "transfer/KftcSession.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class UiYield;
} // namespace velto::platform

namespace velto::transfer {

class AddServiceFrame;

// "금결원 파일 송수신": the head office's window onto KFTC's
// module. The send frame sends the request files of the work folder and
// cancels sent ones, the receive frame fetches the result files, the notice
// frame reads KFTC's notices; the monthly limit is one button. One module
// session per showing, one logout when it closes; the commands are disabled
// while a call runs.
class KftcTransferScreen final : public QDialog, public core::CloseGuardRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KftcTransferScreen)

public:
    KftcTransferScreen(core::AppContext& context, KftcModule& module, KftcSendRefresh refresh = {},
                       Eb11Export exportEb11 = {}, KftcPause pause = &sleepKftcPause, QWidget* parent = nullptr);
    ~KftcTransferScreen() override;

    // The load checks: the institution code ("99" and ten characters) and the
    // add-on table. False (after its box) when the screen must not open.
    static bool loadChecks(core::AppContext& context);

    // Opens the module session; false (after the error box) when it failed,
    // the screen then closes without showing.
    bool initKftcSession();
    // Runs the screen modally: the session, the receive frame, the user.
    void runModal();

    // The main window's EB11 summary on this window's session, without
    // showing it; the wait window shows while it runs.
    QString EB11KFTCCheck();

    // The menu: each frame shown and its list asked afresh (the add-on
    // service frame waits for its own search).
    void showSendFrame();
    void showRecvFrame();
    void showServiceFrame();
    void showNoticesFrame();

    KftcSession& session() { return m_session; }
    QTreeWidget* sendList() const { return m_sendList; }
    QTreeWidget* sendResults() const { return m_sendResults; }
    QTreeWidget* recvList() const { return m_recvList; }
    QTreeWidget* receivedList() const { return m_receivedList; }
    QComboBox* recvMode() const { return m_recvMode; }
    AddServiceFrame* addServiceFrame() const { return m_addService; }
    QTreeWidget* noticeList() const { return m_noticeList; }
    QTextEdit* noticeText() const { return m_noticeText; }
    QCheckBox* cancellableOnly() const { return m_cancellableOnly; }
    bool busy() const;

    // Refused while a call runs (unless it ended with 15), with its box: the
    // program does not end under a module call.
    bool mayClose() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // A command of a frame, under one wait and one step: the commands held
    // and the busy panel shown while it runs.
    void runCommand(const std::function<void()>& work);
    void refreshNotices();
    void refreshSendFrame();
    void refreshRecvFrame();
    void sendSelectedFile();
    void cancelSelectedFile();
    void receiveTickedFiles();
    void reverseReceiveSelected();
    void requestDepositNotice();
    // The current file of list; nothing, after its box, when none is chosen.
    const QTreeWidgetItem* chosenFile(const QTreeWidget* list) const;
    // The send frame's two lists, and the receive frame's, asked afresh.
    void querySendFrame();
    void queryRecvFrame();
    void buildControls();
    QHBoxLayout* buildMenu();
    // A command button of a frame; its number stays in its object name.
    QPushButton* commandButton(int number, const QString& caption, QWidget* parent,
                               void (KftcTransferScreen::*command)());
    QWidget* buildSendFrame();
    QWidget* buildRecvFrame();
    QWidget* buildInfoFrame();
    QFrame* buildBusyPanel();
    void showBusy(bool on);
    void tick();
    void loadSendList();
    void loadRecvList();
    void query(QTreeWidget* list, const KftcListView& view, bool checks);
    void periodFrom(const std::array<QDateEdit*, 2>& period);
    void monthLimit();
    void notices();
    void showEb11Detail();
    QList<QWidget*> commands() const;

    core::AppContext& m_context;
    KftcSession m_session;
    KftcSendRefresh m_refresh;
    Eb11Export m_exportEb11;
    QList<WorkFileRow> m_sendRows;
    KftcNotices m_notices;
    int m_loadingFrame = 0;
    platform::UiYield* m_yield = nullptr;

    std::array<QPushButton*, 5> m_menu{};
    QStackedWidget* m_frames = nullptr;
    QCheckBox* m_cancellableOnly = nullptr;
    std::array<QDateEdit*, 2> m_sendPeriod{};
    std::array<QDateEdit*, 2> m_recvPeriod{};
    QTreeWidget* m_noticeList = nullptr;
    QTreeWidget* m_sendList = nullptr;
    QTreeWidget* m_sendResults = nullptr;
    QTreeWidget* m_recvList = nullptr;
    QTreeWidget* m_receivedList = nullptr;
    QTreeWidget* m_eb11Detail = nullptr;
    QLabel* m_sendCount = nullptr;
    QLabel* m_sendDoneCount = nullptr;
    QLabel* m_recvCount = nullptr;
    QLabel* m_recvDoneCount = nullptr;
    QComboBox* m_recvMode = nullptr;
    QTextEdit* m_noticeText = nullptr;
    AddServiceFrame* m_addService = nullptr;
    QList<QPushButton*> m_buttons;
    QFrame* m_busyPanel = nullptr;
    QLabel* m_busyText = nullptr;
    QLabel* m_busyFrame = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace velto::transfer
