#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::bulkpost {

// The bulk sales and collections screens: the bulk-sales runs (frmDoc24) and
// the two target screens of the bulk runs (frmDoc23, frmDoc25).
void registerBulkpostScreens(core::ScreenRegistry& screens);

} // namespace velto::bulkpost
