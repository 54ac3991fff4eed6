#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::channels {

// The screens of the other collection channels: the OCR giro statements and
// the phone-bill registration and approval files and collections.
void registerChannelsScreens(core::ScreenRegistry& screens);

} // namespace velto::channels
