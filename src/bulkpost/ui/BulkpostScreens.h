#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::bulkpost {

// The bulk sales and collections screens: the bulk-sales and bulk-collection
// runs (frmDoc24, frmDoc26), the two target screens of the bulk runs (frmDoc23, frmDoc25) and the text file of
// sales and collections (frmDoc58, frmDoc58_1).
void registerBulkpostScreens(core::ScreenRegistry& screens);

} // namespace velto::bulkpost
