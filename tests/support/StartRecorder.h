#pragma once

#include "platform/OutsideProgram.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::test {

// While it lives, every start of an outside program is recorded instead of
// made, and answered with `answer`. The one before it comes back at its end.
class StartRecorder final
{
public:
    struct Start
    {
        QString program;
        QStringList args;
    };

    StartRecorder();
    ~StartRecorder();
    StartRecorder(const StartRecorder&) = delete;
    StartRecorder& operator=(const StartRecorder&) = delete;

    QList<Start> starts;
    platform::StartResult answer = platform::StartResult::Started;

private:
    platform::OutsideProgram::Hook m_previousHook = nullptr;
    StartRecorder* m_outer = nullptr;
};

} // namespace velto::test
