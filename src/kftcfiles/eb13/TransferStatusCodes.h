#pragma once

#include "shared/TransferStatusCodes.h"

namespace velto::kftcfiles {

// The file lists of this subsystem name the shared status texts as their own.
namespace TransferStatusCodes = shared::TransferStatusCodes;

} // namespace velto::kftcfiles
