#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::documents {

// The document screens of the extra-services menu: the issued bills (frmDoc54),
// the address labels (frmDoc56) and the e-tax invoice sheets and module
// (frmDoc59, frmDoc59_1).
void registerDocumentScreens(core::ScreenRegistry& screens);

} // namespace velto::documents
