#pragma once

#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace velto::donations {

// The look of the panels that open inside the donation receipt screen: a
// boxed frame filling the panel, and a top row with the bold heading on the
// left and the close image on the right.
struct PanelFrame
{
    QFrame* frame = nullptr;
    QLabel* heading = nullptr;
    QToolButton* close = nullptr;
    QHBoxLayout* top = nullptr; // not yet in a layout: the panel puts it first in its own
};

// Gives panel (width by height pixels) its frame; the close image takes closeName.
PanelFrame buildPanelFrame(QWidget& panel, const QString& heading, const QString& closeName, int width, int height);

} // namespace velto::donations
