#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::kftcfiles {

// The registration request (frmDoc31_1), the EI13 file list (frmDoc34) and the
// EB13 and EI13 rollbacks (frmEa13roolback, frmEi13roolback).
void registerRegistrationFileScreens(core::ScreenRegistry& screens);

} // namespace velto::kftcfiles
