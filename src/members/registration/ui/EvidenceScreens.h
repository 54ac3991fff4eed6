#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::members {

// The bulk agreement-evidence screen (동의자료 일괄설정).
void registerEvidenceScreens(core::ScreenRegistry& screens);

} // namespace velto::members
