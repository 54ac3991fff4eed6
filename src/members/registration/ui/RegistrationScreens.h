#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::members {

// The new-member registration screen (신규등록).
void registerRegistrationScreens(core::ScreenRegistry& screens);

} // namespace velto::members
