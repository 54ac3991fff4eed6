#pragma once

#include <QString>

namespace velto::core {

// The text without the space characters at either end; line breaks, tabs and
// other blanks stay, as they belong to the value.
QString trimSpaces(const QString& text);

} // namespace velto::core
