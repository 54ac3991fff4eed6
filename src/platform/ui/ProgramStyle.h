#pragma once

#include <QProxyStyle>

namespace velto::platform {

// The desktop style with the program's own few rules: password boxes show
// "*" for every character typed, as the program always has (Qt's default is
// the style's round bullet).
class ProgramStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace velto::platform
