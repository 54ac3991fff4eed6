#pragma once

#include <QFrame>

#include <array>

class QLabel;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::mainwin {

// viewStat: the remote-support button at the bottom of the left panel.
// Btn_Remote(0) is the button; Btn_Remote(1) only holds its two looks.
class RemoteSupportPanel final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteSupportPanel)

public:
    explicit RemoteSupportPanel(core::AppContext& context, QWidget* parent = nullptr);

    // The click on Btn_Remote(index): 0 starts remote support, 1 does nothing.
    void remoteClicked(int index);

    QLabel* button(int index) const { return m_buttons.at(index); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHighlighted(bool on);

    core::AppContext& m_context;
    std::array<QLabel*, 2> m_buttons{};
};

} // namespace velto::mainwin
