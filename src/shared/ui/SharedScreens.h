#pragma once

#include "shared/TransferStart.h"

#include <functional>

namespace velto::core {
class ScreenOpener;
class ScreenRegistry;
} // namespace velto::core

namespace velto::shared {

// What this subsystem runs from the menus and panels: the file panel's
// transfer program ("파일 송수신").
void registerSharedScreens(core::ScreenRegistry& screens);

// The transfer windows a start can hand over to.
enum class TransferScreen { KftcModule, Relay };

// A transfer window as the file panel's program opens it: with the host that
// ran the program, so that it can reach the open screens (nullptr when none).
using HostedTransferScreen = std::function<void(core::Database& db, core::ScreenOpener* opener)>;

// The links of a request file's "send now" as the screen the host runs sees
// them (opener: that host, nullptr when none). The transfer windows live in the
// transfer subsystem, so the composition root hands this to the subsystems that
// write request files.
using TransferLinksFor = std::function<TransferLinks(core::ScreenOpener* opener)>;

// Gives the file panel's transfer program the window of one road, which the
// subsystem that has it installs (the other road stays announced as not yet
// available).
void InstallTransferScreen(core::ScreenRegistry& screens, TransferScreen which, HostedTransferScreen open);
// Both roads at once (a second InstallTransferScreen replaces the first).
void InstallTransferScreens(core::ScreenRegistry& screens, HostedTransferScreen kftcModule, HostedTransferScreen relay);

} // namespace velto::shared
