#pragma once

#include "transfer/RelayLists.h"

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::card {

// The card file upload "신용카드 파일 업로드": the card files that can be sent
// (ticked) and those that cannot, the send of the ticked ones onto the card
// relay, and the wait on the last one queued (a 100 ms timer) until the relay
// leaves status 1. It cannot be closed while it waits.
class CardRelayDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardRelayDialog)

public:
    explicit CardRelayDialog(core::AppContext& context, QWidget* parent = nullptr);
    ~CardRelayDialog() override;

    void loadRelayLists();
    void sendFiles();
    // One tick of the wait.
    void waitTick();

    qint64 sendInx() const { return m_sendInx; }
    bool waiting() const;

public Q_SLOTS:
    void reject() override;

private:
    void endWait(bool failed);

    core::AppContext& m_context;
    core::Database& m_db;
    qint64 m_sendInx = 0;
    QList<transfer::RelayListRow> m_listed; // the rows of the sendable list, in its order
    int m_loadingFrame = 0;
    platform::CheckList* m_sendable = nullptr;
    platform::CheckList* m_blocked = nullptr;
    QPushButton* m_send = nullptr;
    QFrame* m_lists = nullptr;
    QFrame* m_wait = nullptr;
    QLabel* m_loadingPicture = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_timer = nullptr;
};

// Shows the dialog modally over the active window.
void showCardRelay(core::AppContext& context);

} // namespace velto::card
