#pragma once

#include "shared/TransferStart.h"
#include "transfer/KftcSend.h"
#include "transfer/ui/PendingFilesScreen.h"

namespace velto::core {
class ScreenOpener;
class ScreenRegistry;
} // namespace velto::core

namespace velto::transfer {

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
