#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::channels {

// The screens of the other collection channels: the OCR giro statements
// (frmDoc37) and the phone-bill files and collections (frmDoc35, frmDoc36,
// frmDoc36_1).
void registerChannelsScreens(core::ScreenRegistry& screens);

} // namespace velto::channels
