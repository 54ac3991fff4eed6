/*
 * Fills a fixed tool bar with one button per menu group and turns each click into groupClicked
 * with that group's index.
 */
#include "mainwin/ui/TopBar.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

TopBar::TopBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(u"Picture2"_s);
    setMovable(false);
    setFloatable(false);
    // Stops a right click from passing to the parent, whose menu could hide the bar.
    setContextMenuPolicy(Qt::PreventContextMenu);
    for (int g = 0; g < kMenuGroups; ++g) {
        auto* button = new QToolButton(this);
        button->setObjectName(u"topmenu_%1"_s.arg(g));
        button->setText(GroupTitle(g));
        button->setMinimumWidth(100);
        addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, g] { Q_EMIT groupClicked(g); });
        m_buttons[g] = button;
    }
}

// A group outside 0 to kMenuGroups - 1 gives nullptr.
QToolButton* TopBar::button(int group) const
{
    return group >= 0 && group < kMenuGroups ? m_buttons[group] : nullptr;
}

} // namespace velto::mainwin
