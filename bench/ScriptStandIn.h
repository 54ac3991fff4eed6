#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace velto::bench {

// An operator's script on a loopback port (the targets scripts of the bank
// and card withdrawal lists): every request runs the work, then answers
// "처리완료". The work runs on the stand-in's thread, so it takes a
// connection of its own.
class ScriptStandIn
{
public:
    explicit ScriptStandIn(std::function<void()> work);
    ~ScriptStandIn();
    ScriptStandIn(const ScriptStandIn&) = delete;
    ScriptStandIn& operator=(const ScriptStandIn&) = delete;

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:") + QString::number(m_port); }
    bool listening() const { return m_port != 0; }

private:
    void serve();

    std::function<void()> m_work;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace velto::bench
