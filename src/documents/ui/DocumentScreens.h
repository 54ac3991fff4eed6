#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::documents {

// The document screens of the extra-services menu: the issued bills, the
// address labels and the e-tax invoice sheets and module.
void registerDocumentScreens(core::ScreenRegistry& screens);

} // namespace velto::documents
