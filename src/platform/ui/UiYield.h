#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace velto::platform {

// Lets pending window events run inside a long loop. While a UiYield lives,
// the given controls stay disabled, so a second click cannot start the step again.
// Inside an open unit of writes a turn only repaints (platform/EventTurns.h):
// nothing else may run a statement into the unit.
class UiYield final
{
public:
    explicit UiYield(const QList<QWidget*>& commands);
    ~UiYield();
    UiYield(const UiYield&) = delete;
    UiYield& operator=(const UiYield&) = delete;

    void operator()() const;

private:
    QList<QPointer<QWidget>> m_commands;
    QList<bool> m_wasEnabled;
};

} // namespace velto::platform
