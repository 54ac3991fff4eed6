#pragma once

#include "mainwin/MenuLayout.h"

#include <QToolBar>

#include <array>

class QToolButton;

namespace velto::mainwin {

// Picture2: the seven group buttons topmenu(0) to topmenu(6) across the top.
class TopBar final : public QToolBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopBar)

public:
    explicit TopBar(QWidget* parent = nullptr);

    QToolButton* button(int group) const;

Q_SIGNALS:
    void groupClicked(int group);

private:
    std::array<QToolButton*, kMenuGroups> m_buttons{};
};

} // namespace velto::mainwin
