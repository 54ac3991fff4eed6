/*
 * Builds the frame and heading row shared by panels; the caller adds the layout inside the frame
 * and connects the close button, since nothing here does.
 */
#include "donations/ui/PanelFrame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::donations {

PanelFrame buildPanelFrame(QWidget& panel, const QString& heading, const QString& closeName, int width, int height)
{
    panel.setAutoFillBackground(true);
    panel.resize(width, height);
    // The size the screen gives the panel when it shows it (within the screen).
    panel.setBaseSize(width, height);
    PanelFrame parts;
    parts.frame = new QFrame(&panel);
    parts.frame->setFrameShape(QFrame::Box);
    // The layout is installed on the panel, so the panel must not have one yet.
    auto* outer = new QVBoxLayout(&panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(parts.frame);

    parts.heading = new QLabel(heading, parts.frame);
    parts.heading->setStyleSheet(u"font-weight: bold;"_s);
    parts.close = new QToolButton(parts.frame);
    parts.close->setObjectName(closeName);
    parts.close->setText(u"✕"_s);
    parts.close->setToolTip(u"닫기"_s);
    // Has no parent until the caller adds it to a layout; Qt takes ownership only then.
    parts.top = new QHBoxLayout;
    parts.top->addWidget(parts.heading);
    parts.top->addStretch();
    parts.top->addWidget(parts.close);
    return parts;
}

} // namespace velto::donations
