#pragma once

#include <QString>

#include <functional>

class QPushButton;

namespace velto::platform {
class MessageBox;
} // namespace velto::platform

namespace velto::kftcfiles {

// The apply button of a request-file screen pressed: with result files
// waiting, the button held and the screen painted before and after apply
// runs; with none, the box that says so (noneText).
void pressApplyWaiting(QPushButton* button, qint64 waiting, const std::function<void()>& apply,
                       const platform::MessageBox& messages, const QString& noneText);

} // namespace velto::kftcfiles
