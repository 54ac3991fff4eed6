#pragma once

#include <QIODevice>

namespace velto::test {

// Passes bytes on to its target until its budget is spent, then refuses: a
// device that fails after N bytes.
class FailingDevice final : public QIODevice
{
public:
    FailingDevice(QIODevice& target, qint64 budget) : m_target(target), m_budget(budget) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (len > m_budget)
            return -1;
        m_budget -= len;
        return m_target.write(data, len);
    }

private:
    QIODevice& m_target;
    qint64 m_budget;
};

} // namespace velto::test
