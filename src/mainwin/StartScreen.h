#pragma once

#include "core/ScreenCatalogue.h"

#include <QString>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::mainwin {

enum class StartKind { PendingFiles, MemberSearch };

struct StartChoice
{
    StartKind kind = StartKind::MemberSearch;
    core::ScreenId id = core::ScreenId::MemberSearch;
    QString screen; // its window name: the pending files' or one of the two member searches'
};

// True when the login's EB14 or EB22 work folder holds a file whose name
// begins with "E" (in either letter case, as Windows matches). A missing
// folder holds nothing; other kinds' folders never count.
bool resultFileWaiting(const core::AppContext& context);

// The first screen of the main window: the pending result files for a head
// office with OPENFILEMAIN on and a result file waiting, else the member
// search of the login's chosen variant.
StartChoice chooseStartScreen(const core::AppContext& context);

} // namespace velto::mainwin
