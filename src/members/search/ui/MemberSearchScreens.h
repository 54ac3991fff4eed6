#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::members {

// The member search screens (both styles) and the duplicate-member check.
void registerMemberSearchScreens(core::ScreenRegistry& screens);

} // namespace velto::members
