#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::bulkpost {

// The screens of bulk sales and collections.
void registerBulkpostScreens(core::ScreenRegistry& screens);

} // namespace velto::bulkpost
