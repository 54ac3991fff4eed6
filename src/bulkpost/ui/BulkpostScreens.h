#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::bulkpost {

// The bulk sales and collections screens: the lists of the bulk-sales and
// bulk-collection runs, the two target screens of the bulk runs, and the text
// file of sales and collections (its batches and its import).
void registerBulkpostScreens(core::ScreenRegistry& screens);

} // namespace velto::bulkpost
