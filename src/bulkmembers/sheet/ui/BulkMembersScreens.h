#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::bulkmembers {

// The bulk registration screens: the registration sheet (엑셀신규/해지).
void registerBulkMembersScreens(core::ScreenRegistry& screens);

} // namespace velto::bulkmembers
