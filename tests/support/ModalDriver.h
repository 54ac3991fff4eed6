#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace velto::test {

// Acts on the first visible top-level window of type T once the code under
// test shows it modally: make it before the call that opens the window. The
// action runs inside the window's own event loop and must close it.
template<typename T>
class ModalDriver final
{
public:
    explicit ModalDriver(std::function<void(T&)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<T*>(w);
                if (window && window->isVisible()) {
                    m_timer.stop();
                    m_seen = true;
                    m_action(*window);
                    return;
                }
            }
        });
        m_timer.start();
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    bool seen() const { return m_seen; }

private:
    std::function<void(T&)> m_action;
    QTimer m_timer;
    bool m_seen = false;
};

} // namespace velto::test
