#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::documents {

// The document screens of the extra-services menu.
void registerDocumentScreens(core::ScreenRegistry& screens);

} // namespace velto::documents
