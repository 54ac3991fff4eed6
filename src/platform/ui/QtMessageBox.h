#pragma once

#include "platform/MessageBox.h"

namespace velto::platform {

// Shows message boxes as Qt dialogs, with Korean button captions.
class QtMessageSink final : public MessageSink
{
public:
    Answer show(const QString& title, const QString& text, Buttons buttons, Icon icon) override;
};

} // namespace velto::platform
