#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::documents {

// The bill and label screens: the issued bills (frmDoc54) and the address
// labels (frmDoc56).
void registerDocumentScreens(core::ScreenRegistry& screens);

} // namespace velto::documents
