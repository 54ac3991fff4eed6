#pragma once

#include "shared/WorkFolders.h"

#include <QString>

#include <functional>

namespace velto::shared {

// How a load of withdrawal targets (the bank's or the card's) tells its
// screen where it is, and how it ended.
struct TargetHooks
{
    shared::YieldTurn yield;
    std::function<void(const QString& status)> status;
    std::function<void(int done, int total)> progress;
};

enum class TargetLoadOutcome {
    Loaded,
    ScriptFailed, // the screen closes
    Busy,         // another login of the client is listing its targets
};

} // namespace velto::shared
