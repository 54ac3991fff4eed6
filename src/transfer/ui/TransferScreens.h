#pragma once

#include "shared/TransferStart.h"
#include "transfer/KftcSend.h"
#include "transfer/ui/PendingFilesScreen.h"

#include <QString>

#include <memory>

namespace velto::core {
class AppContext;
class ScreenOpener;
class ScreenRegistry;
} // namespace velto::core

namespace velto::transfer {

class KftcModule;
class KftcTransferScreen;

// The pending result files screen (30, 0), and the KFTC send and receive
// window and the relay upload window as the file panel's transfer program
// opens them on the module and relay roads.
void registerTransferScreens(core::ScreenRegistry& screens, AfterPendingLoad afterLoad = {});

// The refreshes of a send: the open EB11 (either form), EB13 and EI13 screens
// the opener finds; nothing without an opener.
KftcSendRefresh kftcSendRefresh(core::ScreenOpener* opener);

// The links a request file's "send now" hands over through: the KFTC send and
// receive window (the load checks, the module of the installation settings,
// the window modally) and the relay upload window, refreshing what the opener
// finds open after a send.
shared::TransferLinks transferLinks(core::ScreenOpener* opener = nullptr);

} // namespace velto::transfer

namespace velto::transfer {

// The main window's EB11 summary: the program's one KFTC send and receive
// window, loaded without showing (its load checks run) on the module of the
// installation settings, or on the module given. Without a module the answer
// is the one of a session that cannot open, "초기화실패".
class KftcEb11Check final
{
public:
    explicit KftcEb11Check(core::AppContext& context, KftcModule* module = nullptr);
    ~KftcEb11Check();
    KftcEb11Check(const KftcEb11Check&) = delete;
    KftcEb11Check& operator=(const KftcEb11Check&) = delete;

    QString check();
    // The hidden window, once a check loaded it.
    KftcTransferScreen* screen() const { return m_screen.get(); }

private:
    core::AppContext& m_context;
    std::unique_ptr<KftcModule> m_ownModule;
    KftcModule* m_module = nullptr;
    std::unique_ptr<KftcTransferScreen> m_screen;
};

} // namespace velto::transfer
