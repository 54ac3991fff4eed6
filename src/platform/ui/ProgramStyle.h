#pragma once

#include <QProxyStyle>

namespace velto::platform {

// The desktop style with the program's own few rules: password boxes show
// "*" for every character typed, as the program always has (Qt's default is
// the style's round bullet), and a drop-down list's rows are at least
// kDropDownRowHeight pixels high, as easy to hit as the box itself.
class ProgramStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    static constexpr int kDropDownRowHeight = 20;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
};

} // namespace velto::platform
