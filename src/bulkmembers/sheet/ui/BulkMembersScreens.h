#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::bulkmembers {

// The bulk registration screens: the bulk file (엑셀일괄등록(VLX)) and the
// registration sheet (엑셀신규/해지).
void registerBulkMembersScreens(core::ScreenRegistry& screens);

} // namespace velto::bulkmembers
