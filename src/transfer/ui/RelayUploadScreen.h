#pragma once

#include "core/ui/ScreenRoles.h"
#include "transfer/RelayLists.h"

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace velto::core {
class AppContext;
class DialogFrame;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::transfer {

// "효성FMS CMS 파일 업로드": a relay client's EB13 and EB21 files that can
// still be sent (ticked) and those that cannot; "파일 전송" queues the ticked
// ones on the relay, then the 100 ms timer animates the waiting panel and
// polls the last file queued until the relay answers.
class RelayUploadScreen final : public QDialog, public core::CloseGuardRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RelayUploadScreen)

public:
    explicit RelayUploadScreen(core::AppContext& context, QWidget* parent = nullptr);

    // The window's load: false (after the code box) when the institution
    // code is not a relay code and the window must not show.
    bool load();
    // Runs the window modally after its load.
    void runModal();

    void loadRelayLists();
    // The ticked files handed to the relay, then watched until it has them.
    void sendSelected();
    // A turn of the timer: the next frame of the waiting animation and, while
    // a file is watched, a poll of the relay.
    void tick();
    // The close image: closes only while no file is watched.
    void closeUnlessWatching();

    platform::CheckList* sendList() const { return m_sendList; }
    QTreeWidget* blockedList() const { return m_blockedList; }
    QPushButton* sendButton() const { return m_send; }
    QFrame* progressPanel() const { return m_progressPanel; }
    QTimer* timer() const { return m_timer; }
    qint64 watchedInx() const { return m_watchedInx; }
    bool watching() const;

    // Refused while a queued file is watched, as the window's own close is.
    bool mayClose() override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showProgress(bool on);

    core::AppContext& m_context;
    qint64 m_watchedInx = 0;
    int m_loadingFrame = 0;

    core::DialogFrame* m_frame = nullptr;
    QFrame* m_listsPanel = nullptr;
    platform::CheckList* m_sendList = nullptr;
    QTreeWidget* m_blockedList = nullptr;
    QPushButton* m_send = nullptr;
    QFrame* m_progressPanel = nullptr;
    QLabel* m_loadingFrames = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressText = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace velto::transfer
